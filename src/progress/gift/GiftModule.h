// Gifts (talents): permanent levels bought with coins, read from the table "Gift". Each level has one
// number (gift 3 has two) that goes into the play parameter of the gift's ID through
// CommonDefine::SetGiftParams when the level is reached; the parameters are kept by CommonDefine, the
// levels here.
//
// Level L uses GiftValue[L−1] (and, for two numbers, GiftValue[L+2]). Prices come from ConsumCondition:
// the unlock costs [0] and the upgrade from level L to L+1 costs [L−1], so the unlock and the first
// upgrade cost the same.
//
// Saved as "GiftModule": {"GiftInfo": {"<id>": {"GiftLevel": n}, ...}} with one member per unlocked gift.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "localization/LanguageEnum.h"

namespace GameClient {

struct Gift {
    int ID = 0;
    std::string Name_zh;
    std::string Name_zht;
    std::string Name_en;
    // "UI" atlas sprite.
    std::string IconName;
    // Effect texts with {0} (and {1} for two numbers).
    std::string Description_zh;
    std::string Description_zht;
    std::string Description_en;
    // Not filled from the table.
    std::string Description;
    int MaxLevel = 0;
    int UnlockCondition = 0;
    std::vector<float> GiftValue;
    std::vector<int> ConsumCondition;
    // 0 = locked.
    int GiftLevel = 0;

    bool IsUnlock() const { return GiftLevel > 0; }
    bool IsMaxLevel() const { return GiftLevel >= MaxLevel; }
    // Gift 3 has a second number per level.
    bool HasSecondValue() const { return ID == 3; }
    // zht and en choose their own column; any other language the zh one.
    const std::string& Name(KaloPlugin::Localization::LanguageEnum language) const;
    const std::string& DescriptionText(KaloPlugin::Localization::LanguageEnum language) const;
    // The coins the gift's button asks for now: the unlock price while locked, else the next upgrade's.
    int ShownPrice() const;
};

class GiftModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "GiftModule";
    static constexpr std::string_view kTable = "Gift";
    static constexpr std::string_view kSpendEvent = "天赋花费金币总额";

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    const std::vector<Gift>& GetGifts() const { return gifts_; }
    // The first gift with that ID, or null.
    const Gift* GetGiftByID(int _id) const;

    // The coins the next step costs (unlock or upgrade); nothing at the highest level or for an unknown gift.
    std::optional<int> NextStepPrice(int id) const;
    // After the unlock price has been paid: level 1, spending counted and reported, the level applied.
    // Saved with the next save. False (nothing changes) for an unknown or unlocked gift.
    bool OnUnlocked(int id);
    // After the upgrade price has been paid: one level up, spending counted and reported, the level
    // applied, saved at once. False (nothing changes) when locked, at the highest level or unknown.
    bool OnUpgraded(int id);

    // The effect text of the gift's current level (level 1 while locked) in that language.
    static std::string EffectText(const Gift& gift, KaloPlugin::Localization::LanguageEnum language);
    // The same from a description text `d`.
    static std::string EffectText(const Gift& gift, std::string_view d);
    // A gift number as the effect texts write it: up to 7 significant digits, no trailing zeros.
    static std::string NumberText(float value);

  private:
    void ReadTable(JsonLiteDB& db);
    Gift* FindGift(int id);
    void CountSpending(int price);
    static void ApplyLevel(const Gift& gift);

    std::vector<Gift> gifts_;
};

}  // namespace GameClient
