#include "progress/common/CommonDefine.h"

#include <cmath>
#include <string>

#include "data/prefs/PlayerPrefsAES.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace GameClient {
namespace {

using KaloPlugin::Security::PlayerPrefsAES;

eng::Preferences& Plain() {
    return eng::Preferences::Main();
}

// The two values kept in memory, loaded from the encrypted store the first time the class is used.
struct CachedValues {
    bool loaded = false;
    int playTimesOneDay = 0;
    int selectedSkinID = 0;
};

CachedValues& Cache() {
    static CachedValues cache;
    if (!cache.loaded) {
        cache.loaded = true;
        cache.playTimesOneDay = PlayerPrefsAES::GetInt(CommonDefine::kPlayTimesOneDayKey, 0);
        cache.selectedSkinID = PlayerPrefsAES::GetInt(CommonDefine::kSelectedSkinIDKey, 0);
    }
    return cache;
}

// Toward zero, saturating, NaN as 0 (a gift number is a float in the table).
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace

int CommonDefine::MaxScore() {
    return PlayerPrefsAES::GetInt(kMaxScoreKey, 0);
}
void CommonDefine::SetMaxScore(int value) {
    PlayerPrefsAES::SetInt(kMaxScoreKey, value);
}
int CommonDefine::TotalConsumInGift() {
    return PlayerPrefsAES::GetInt(kTotalConsumInGiftKey, 0);
}
void CommonDefine::SetTotalConsumInGift(int value) {
    PlayerPrefsAES::SetInt(kTotalConsumInGiftKey, value);
}
bool CommonDefine::Sound_On() {
    return PlayerPrefsAES::GetBool(kSoundOnKey, true);
}
void CommonDefine::SetSound_On(bool value) {
    PlayerPrefsAES::SetBool(kSoundOnKey, value);
}
bool CommonDefine::IsMute() {
    return PlayerPrefsAES::GetBool(kIsMuteKey, true);
}
void CommonDefine::SetIsMute(bool value) {
    PlayerPrefsAES::SetBool(kIsMuteKey, value);
}
float CommonDefine::HitExtraTime() {
    return PlayerPrefsAES::GetFloat(kHitExtraTimeKey, 0);
}
void CommonDefine::SetHitExtraTime(float value) {
    PlayerPrefsAES::SetFloat(kHitExtraTimeKey, value);
}

int CommonDefine::PlayTimesOneDay() {
    return Cache().playTimesOneDay;
}
void CommonDefine::SetPlayTimesOneDay(int value) {
    Cache().playTimesOneDay = value;
    PlayerPrefsAES::SetInt(kPlayTimesOneDayKey, value);
}
int CommonDefine::SelectedSkinID() {
    return Cache().selectedSkinID;
}
void CommonDefine::SetSelectedSkinID(int value) {
    Cache().selectedSkinID = value;
    PlayerPrefsAES::SetInt(kSelectedSkinIDKey, value);
}

int CommonDefine::ReviveTimeOneDay() {
    return PlayerPrefsAES::GetInt(kReviveTimeOneDayKey, 0);
}
void CommonDefine::SetReviveTimeOneDay(int value) {
    PlayerPrefsAES::SetInt(kReviveTimeOneDayKey, value);
}

int CommonDefine::ADExtraCoinTimesInSkillPage() {
    return Plain().GetInt(kADExtraCoinTimesKey, 2);
}
void CommonDefine::SetADExtraCoinTimesInSkillPage(int value) {
    Plain().SetInt(kADExtraCoinTimesKey, value);
}
float CommonDefine::FirstSpeedMinus() {
    return Plain().GetFloat(kFirstSpeedKey, 0);
}
void CommonDefine::SetFirstSpeedMinus(float value) {
    Plain().SetFloat(kFirstSpeedKey, value);
}
float CommonDefine::EnegyGainRate() {
    return Plain().GetFloat(kEnegyGainRateKey, 0);
}
void CommonDefine::SetEnegyGainRate(float value) {
    Plain().SetFloat(kEnegyGainRateKey, value);
}
float CommonDefine::SpeedAddSlow() {
    return Plain().GetFloat(kSpeedAddSlowKey, 0);
}
void CommonDefine::SetSpeedAddSlow(float value) {
    Plain().SetFloat(kSpeedAddSlowKey, value);
}
float CommonDefine::RecoverEnegyPercentage() {
    return Plain().GetFloat(kRecoverEnegyPercentageKey, 0);
}
void CommonDefine::SetRecoverEnegyPercentage(float value) {
    Plain().SetFloat(kRecoverEnegyPercentageKey, value);
}
float CommonDefine::RevoverEnegyRate() {
    return Plain().GetFloat(kRecoverEnegyRateKey, 0);
}
void CommonDefine::SetRevoverEnegyRate(float value) {
    Plain().SetFloat(kRecoverEnegyRateKey, value);
}
float CommonDefine::CoinExtraPercentage() {
    return Plain().GetFloat(kCoinExtraPercentageKey, 0);
}
void CommonDefine::SetCoinExtraPercentage(float value) {
    Plain().SetFloat(kCoinExtraPercentageKey, value);
}
float CommonDefine::AddExtraScore() {
    return Plain().GetFloat(kAddExtraScoreKey, 0);
}
void CommonDefine::SetAddExtraScore(float value) {
    Plain().SetFloat(kAddExtraScoreKey, value);
}
float CommonDefine::HitTimeAdd() {
    return Plain().GetFloat(kHitTimeAddKey, 0);
}
void CommonDefine::SetHitTimeAdd(float value) {
    Plain().SetFloat(kHitTimeAddKey, value);
}
int CommonDefine::ClearScreenNum() {
    return Plain().GetInt(kClearScreenNumKey, -1);
}
void CommonDefine::SetClearScreenNum(int value) {
    Plain().SetInt(kClearScreenNumKey, value);
}
float CommonDefine::SpeBlockRateReduce() {
    return Plain().GetFloat(kSpeBlockRateReduceKey, 0);
}
void CommonDefine::SetSpeBlockRateReduce(float value) {
    Plain().SetFloat(kSpeBlockRateReduceKey, value);
}
float CommonDefine::BuffUpPercentage() {
    return Plain().GetFloat(kBuffUpPercentageKey, 0);
}
void CommonDefine::SetBuffUpPercentage(float value) {
    Plain().SetFloat(kBuffUpPercentageKey, value);
}
float CommonDefine::Resist() {
    return Plain().GetFloat(kResistKey, 0);
}
void CommonDefine::SetResist(float value) {
    Plain().SetFloat(kResistKey, value);
}
int CommonDefine::ResurrectionCount() {
    return Plain().GetInt(kResurrectionCountKey, 0);
}
void CommonDefine::SetResurrectionCount(int value) {
    Plain().SetInt(kResurrectionCountKey, value);
}
int CommonDefine::CurResuCount() {
    return Plain().GetInt(kCurResuCountKey, 0);
}
void CommonDefine::SetCurResuCount(int value) {
    Plain().SetInt(kCurResuCountKey, value);
}
float CommonDefine::SpeedDownAfterRevive() {
    return Plain().GetFloat(kSpeedDownAfterReviveKey, 0);
}
void CommonDefine::SetSpeedDownAfterRevive(float value) {
    Plain().SetFloat(kSpeedDownAfterReviveKey, value);
}
bool CommonDefine::FirstRunTaught() {
    return Plain().GetInt(kFirstRunTaughtKey, 0) == 1;
}
void CommonDefine::SetFirstRunTaught(bool value) {
    Plain().SetInt(kFirstRunTaughtKey, value ? 1 : 0);
}
bool CommonDefine::Push_On() {
    return Plain().GetInt(kPushOnKey, 1) == 1;
}
void CommonDefine::SetPush_On(bool value) {
    Plain().SetInt(kPushOnKey, value ? 1 : 0);
}
int CommonDefine::SelectedSkillID() {
    return Plain().GetInt(kSelectedSkillKey, 0);
}
void CommonDefine::SetSelectedSkillID(int value) {
    Plain().SetInt(kSelectedSkillKey, value);
}

void CommonDefine::SetGiftParams(int _index, float _value, float secondvalue) {
    eng::Log::Info("方法 ：" + std::to_string(_index));
    switch (_index) {
        case 0:
            SetFirstSpeedMinus(_value);
            break;
        case 1:
            SetEnegyGainRate(_value);
            break;
        case 2:
            SetSpeedAddSlow(_value);
            break;
        case 3:
            SetRecoverEnegyPercentage(_value);
            SetRevoverEnegyRate(secondvalue);
            break;
        case 4:
            SetCoinExtraPercentage(_value);
            break;
        case 5:
            SetAddExtraScore(static_cast<float>(TruncateToInt(_value)));
            break;
        case 6:
            SetHitTimeAdd(static_cast<float>(TruncateToInt(_value)));
            break;
        case 7:
            SetClearScreenNum(TruncateToInt(_value));
            break;
        case 8:
            SetSpeBlockRateReduce(_value);
            break;
        case 9:
            SetBuffUpPercentage(_value);
            break;
        case 10:
            SetResist(_value);
            break;
        case 11:
            SetResurrectionCount(TruncateToInt(_value));
            SetCurResuCount(ResurrectionCount());
            break;
        case 12:
            SetSpeedDownAfterRevive(_value);
            break;
        default:
            break;
    }
}

void CommonDefine::Reload() {
    Cache().loaded = false;
    Cache();
    ResultADTime = 0;
    PauseTime = 0;
    isSameType = false;
    isImmune = false;
    GainCoinExtra = 1;
    GainEnergyExtra = 0;
    GainScoreExtra = 0;
    curOperateType = OperateType::Manual;
    ShootSpeed = 0;
    IsMirror = false;
    ScoreTimes = 1;
}

}  // namespace GameClient
