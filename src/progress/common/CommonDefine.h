// The play parameters shared by the board, the menus and the meta-game: persisted player values and
// switches, the numbers the gifts write, the per-run modifiers that skills and debuffs switch, and the
// per-day counters. One process-wide set of values; the class is never instantiated.
//
// Where each value lives is part of the stored format: some in the encrypted store (PlayerPrefsAES),
// some in the engine's plain preferences, the rest in memory only. Stored getters read the store on
// every call (except PlayTimesOneDay and SelectedSkinID, which keep a memory copy loaded on first use);
// setters write the store at once. An absent or unreadable stored value reads as its default.
#pragma once

#include <array>
#include <string_view>

namespace GameClient {

enum class OperateType : int { Auto = 0, Manual = 1 };

class CommonDefine {
  public:
    CommonDefine() = delete;

    // ---- encrypted store (PlayerPrefsAES) ----
    static constexpr std::string_view kMaxScoreKey = "_maxScore";
    static constexpr std::string_view kTotalConsumInGiftKey = "_totalConsumInGift";
    static constexpr std::string_view kSoundOnKey = "_sound_on";
    static constexpr std::string_view kIsMuteKey = "_isMute";
    static constexpr std::string_view kHitExtraTimeKey = "_hitExtraTime";
    static constexpr std::string_view kPlayTimesOneDayKey = "_playtimesOneDay";
    static constexpr std::string_view kSelectedSkinIDKey = "_selectedSkinID";
    static constexpr std::string_view kReviveTimeOneDayKey = "_reviveTime";
    // Every encrypted key above, in table order (tools name the stored entries with it).
    static constexpr std::array<std::string_view, 8> kEncryptedKeys = {
        kMaxScoreKey,     kTotalConsumInGiftKey, kSoundOnKey,        kIsMuteKey,
        kHitExtraTimeKey, kPlayTimesOneDayKey,   kSelectedSkinIDKey, kReviveTimeOneDayKey};

    // Best final score.
    static int MaxScore();
    static void SetMaxScore(int value);
    // Coins ever spent on gift levels.
    static int TotalConsumInGift();
    static void SetTotalConsumInGift(int value);
    // Sound effects enabled (default true).
    static bool Sound_On();
    static void SetSound_On(bool value);
    // Background music enabled: true means the music plays (default true; the name is historical).
    static bool IsMute();
    static void SetIsMute(bool value);
    // Extra seconds of the hit counter's combo window.
    static float HitExtraTime();
    static void SetHitExtraTime(float value);
    // Runs finished today (memory copy, written through).
    static int PlayTimesOneDay();
    static void SetPlayTimesOneDay(int value);
    // Selected skin id (memory copy, written through).
    static int SelectedSkinID();
    static void SetSelectedSkinID(int value);
    // Revives bought with coins today; sets the price of the next one.
    static int ReviveTimeOneDay();
    static void SetReviveTimeOneDay(int value);

    // ---- plain preferences (eng::Preferences) ----
    static constexpr std::string_view kADExtraCoinTimesKey = "_ADExtraCoinTimesInSkillPage";
    static constexpr std::string_view kFirstSpeedKey = "_firstSpeed";
    static constexpr std::string_view kEnegyGainRateKey = "_enegyGainRate";
    static constexpr std::string_view kSpeedAddSlowKey = "_clearAfterRowRate";
    static constexpr std::string_view kRecoverEnegyPercentageKey = "_recoverEnegyPercentage";
    static constexpr std::string_view kRecoverEnegyRateKey = "_recoverEnegyRate";
    static constexpr std::string_view kCoinExtraPercentageKey = "_coinExtraPercentage";
    static constexpr std::string_view kAddExtraScoreKey = "_noSpeBlockRate";
    static constexpr std::string_view kHitTimeAddKey = "_hitTimeAdd";
    static constexpr std::string_view kClearScreenNumKey = "_clearScreenNum";
    static constexpr std::string_view kSpeBlockRateReduceKey = "_speBlockRateReduce";
    static constexpr std::string_view kBuffUpPercentageKey = "_buffUpPercentage";
    static constexpr std::string_view kResistKey = "_resist";
    static constexpr std::string_view kResurrectionCountKey = "_resurrenctionCount";
    static constexpr std::string_view kCurResuCountKey = "_CurResuCount";
    static constexpr std::string_view kSpeedDownAfterReviveKey = "_speedDownAfterRevive";
    static constexpr std::string_view kPushOnKey = "_push_on";
    static constexpr std::string_view kSelectedSkillKey = "_selectedSkill";
    static constexpr std::string_view kFirstRunTaughtKey = "_firstRunTaught";

    // Rewarded-video coin bonuses the shop still grants (default 2).
    static int ADExtraCoinTimesInSkillPage();
    static void SetADExtraCoinTimesInSkillPage(int value);
    // Gift 0: the board's base speed × (1 − value) from the next run start.
    static float FirstSpeedMinus();
    static void SetFirstSpeedMinus(float value);
    // Gift 1: energy from every cleared row × (1 + value).
    static float EnegyGainRate();
    static void SetEnegyGainRate(float value);
    // Gift 2: board speed × (1 − value).
    static float SpeedAddSlow();
    static void SetSpeedAddSlow(float value);
    // Gift 3: fraction of a full bar the energy bar may keep after a skill...
    static float RecoverEnegyPercentage();
    static void SetRecoverEnegyPercentage(float value);
    // ... and the probability (0..1) that it does.
    static float RevoverEnegyRate();
    static void SetRevoverEnegyRate(float value);
    // Gift 4: extra fraction of the run's coins paid at the result.
    static float CoinExtraPercentage();
    static void SetCoinExtraPercentage(float value);
    // Gift 5: final score × (1 + value).
    static float AddExtraScore();
    static void SetAddExtraScore(float value);
    // Gift 6: seconds added to the combo window of the hit streak.
    static float HitTimeAdd();
    static void SetHitTimeAdd(float value);
    // Gift 7: chained clears that trigger a ten-row clear; 0 or less is off (default −1).
    static int ClearScreenNum();
    static void SetClearScreenNum(int value);
    // Gift 8: the share of coloured rows in the row draw × (1 − value).
    static float SpeBlockRateReduce();
    static void SetSpeBlockRateReduce(float value);
    // Gift 9: timed skills last × (1 + value).
    static float BuffUpPercentage();
    static void SetBuffUpPercentage(float value);
    // Gift 10: debuffs last × (1 − value).
    static float Resist();
    static void SetResist(float value);
    // Gift 11: free revives granted per day.
    static int ResurrectionCount();
    static void SetResurrectionCount(int value);
    // Free revives left today.
    static int CurResuCount();
    static void SetCurResuCount(int value);
    // Gift 12: board speed × (1 − value) for a stretch of play after a revive, then easing back.
    static float SpeedDownAfterRevive();
    static void SetSpeedDownAfterRevive(float value);
    // Local notifications enabled: stored as 1 or 0, true only for exactly 1 (absent reads as 1).
    static bool Push_On();
    static void SetPush_On(bool value);
    // Selected skill id (the skill's kind in play).
    static int SelectedSkillID();
    static void SetSelectedSkillID(int value);
    // The guided first run has been played to its end (1); absent reads as not yet.
    static bool FirstRunTaught();
    static void SetFirstRunTaught(bool value);

    // Writes a gift level's numbers into the tunable of gift `_index` (0..12); any other index only logs.
    // `secondvalue` is used by gift 3 alone.
    static void SetGiftParams(int _index, float _value, float secondvalue);

    // ---- memory only (start values at process start) ----
    // Game results shown since the last interstitial.
    static inline int ResultADTime = 0;
    // Pauses since the last interstitial.
    static inline int PauseTime = 0;
    // The Same skill runs: plain rows, no coins, one point per row.
    static inline bool isSameType = false;
    // The Immune skill runs: no debuffs, red rows keep their gap.
    static inline bool isImmune = false;
    // Multiplier on coins picked up (MultiCoin skill).
    static inline int GainCoinExtra = 1;
    // Multiplier on energy per cleared row; every run start sets 1.
    static inline float GainEnergyExtra = 0;
    // Multiplier on a cleared row's score (Score skill); every run start sets 1.
    static inline int GainScoreExtra = 0;
    // Manual: touches shoot; Auto: the board shoots by itself.
    static inline OperateType curOperateType = OperateType::Manual;
    // Speed factor of shot blocks; every run start sets 1, the Auto skill 2.
    static inline float ShootSpeed = 0;
    // Touch columns read right to left (blue-row debuff).
    static inline bool IsMirror = false;
    // Combo multiplier of the hit counter, 1 to 4.
    static inline int ScoreTimes = 1;

    // Returns every memory value to its start value and loads the two cached stored values again:
    // what a new process sees (tests, and a store that was replaced underneath).
    static void Reload();
};

}  // namespace GameClient
