#include <gtest/gtest.h>

#include "data/prefs/PlayerPrefsAES.h"
#include "localization/Localization.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/PlayerLanguage.h"
#include "progress/common/ProgressServices.h"
#include "support/ProgressWorld.h"

namespace {

using namespace GameClient;
using KaloPlugin::Localization::LanguageEnum;
using KaloPlugin::Security::PlayerPrefsAES;
using testsupport::ProgressWorld;

// Keeps the order of the table, so the expected vectors in the tests fix the order as well as the
// ownership.
std::vector<int> OwnedSkins(const SkinModule& module) {
    std::vector<int> ids;
    for (const Skin& skin : module.GetSkins()) {
        if (skin.IsUnlock()) ids.push_back(skin.ID);
    }
    return ids;
}

std::vector<int> OwnedSkills(const SkillModule& module) {
    std::vector<int> ids;
    for (const Skill& skill : module.GetSkills()) {
        if (skill.IsUnlock()) ids.push_back(skill.ID);
    }
    return ids;
}

TEST(Skin, FreshSaveOwnsOnlyTheFirstSkinAndSelectsIt) {
    ProgressWorld world;
    world.Start();
    EXPECT_EQ(OwnedSkins(world.Skin()), std::vector<int>{0});
    ASSERT_EQ(world.Skin().OwnSkins().size(), 1u);
    ASSERT_NE(world.Skin().GetSelectedSkin(), nullptr);
    EXPECT_EQ(world.Skin().GetSelectedSkin()->ID, 0);
    EXPECT_NE(world.SaveText().find(R"("SkinModule":{"SkinModule":{"0":{"UnlockFlag":1}}})"),
              std::string::npos);
}

TEST(Skin, SavedFlagsComeBackAndAreWrittenTheSameWay) {
    ProgressWorld world;
    // The same string is loaded and then searched for in the written save, so a change of key
    // order or spacing on writing fails the test.
    const std::string members = R"({"SkinModule":{"0":{"UnlockFlag":1},"4":{"UnlockFlag":1}}})";
    world.Start(R"({"SkinModule":)" + members + "}");
    EXPECT_EQ(OwnedSkins(world.Skin()), (std::vector<int>{0, 4}));
    EXPECT_EQ(world.Skin().OwnSkins().size(), 2u);
    EXPECT_NE(world.SaveText().find(R"("SkinModule":)" + members), std::string::npos);
}

TEST(Skin, PricesByUnlockCondition) {
    ProgressWorld world;
    world.Start();
    for (const Skin& skin : world.Skin().GetSkins()) {
        auto price = SkinModule::PriceOf(skin);
        if (skin.IsUnlock()) {
            EXPECT_FALSE(price) << skin.ID;
            continue;
        }
        ASSERT_TRUE(price) << skin.ID;
        switch (skin.UnlockCondition) {
            case -1:
                // Condition -1 ignores the row's UnlockValue and charges the fixed kAdSkinCost in
                // currency 1, which is diamonds.
                EXPECT_EQ(*price, (UnlockPrice{1, SkinModule::kAdSkinCost}));
                break;
            case 0:
                EXPECT_EQ(*price, (UnlockPrice{0, skin.UnlockValue}));
                break;
            case 1:
                EXPECT_EQ(*price, (UnlockPrice{1, skin.UnlockValue}));
                break;
            default:
                ADD_FAILURE() << "skin " << skin.ID << " cannot be bought";
        }
    }
    Skin odd;
    odd.UnlockCondition = 5;
    EXPECT_FALSE(SkinModule::PriceOf(odd));
}

TEST(Skin, BuyingAnAdSkinTakesTwelveDiamondsOwnsCountsAndSavesIt) {
    ProgressWorld world;
    world.Start();
    const std::vector<std::string>& events = world.Events();
    const Skin* adSkin = nullptr;
    for (const Skin& skin : world.Skin().GetSkins()) {
        if (skin.UnlockCondition == -1) adSkin = &skin;
    }
    ASSERT_NE(adSkin, nullptr) << "the table has a skin sold for the fixed diamond price";
    world.Game().SetDiamond(12);
    auto price = SkinModule::PriceOf(*adSkin);
    ASSERT_TRUE(world.Game().Buy(price->consumType, price->cost));
    EXPECT_EQ(world.Game().Diamond(), 0);
    ASSERT_TRUE(world.Skin().Unlock(adSkin->ID));
    EXPECT_TRUE(world.Skin().Select(adSkin->ID));
    EXPECT_EQ(CommonDefine::SelectedSkinID(), adSkin->ID);
    EXPECT_EQ(world.Skin().OwnSkins().size(), 2u);
    EXPECT_EQ(events, std::vector<std::string>{"玩家拥有皮肤数量|玩家拥有皮肤数量2|1"});
    EXPECT_NE(
        world.Data().ReadFile("SaveData").find("\"" + std::to_string(adSkin->ID) + "\":{\"UnlockFlag\":1}"),
        std::string::npos);

    EXPECT_FALSE(world.Skin().Unlock(adSkin->ID));
    world.Skin().AddUnlockSkins(*adSkin);
    EXPECT_TRUE(world.Log().Contains("已拥有该皮肤"));
    EXPECT_EQ(events.size(), 1u);

    const int adSkinId = adSkin->ID;
    world.Restart();
    EXPECT_EQ(world.Skin().GetSelectedSkin()->ID, adSkinId);
}

TEST(Skin, UnknownOrLockedSelectionFallsBackToTheFirstSkin) {
    ProgressWorld world;
    world.Start();
    EXPECT_FALSE(world.Skin().Select(5)) << "locked";
    EXPECT_FALSE(world.Skin().Select(99)) << "unknown";
    EXPECT_EQ(CommonDefine::SelectedSkinID(), 0);

    for (int stored : {99, -3, 5}) {
        // Setting the id here goes round the checks in Select, so GetSelectedSkin itself has to
        // cope with an id that cannot be used.
        CommonDefine::SetSelectedSkinID(stored);
        world.Log().Clear();
        const Skin* shown = world.Skin().GetSelectedSkin();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ID, 0) << stored;
        EXPECT_EQ(world.Problems().size(), 1u) << stored;
        // Asking again with the same selection must leave the count at 1; the Clear at the top of
        // the round lets each stored id start from zero.
        world.Skin().GetSelectedSkin();
        EXPECT_EQ(world.Problems().size(), 1u) << "said once per selection";
    }
}

TEST(Skin, NamesAndTitlePicturesFollowTheLanguage) {
    ProgressWorld world;
    world.Start();
    const Skin& skin = world.Skin().GetSkins().at(1);
    // Comparing addresses shows that Name returns the row's own field, and the check cannot pass
    // merely because two languages share the same text.
    EXPECT_EQ(&skin.Name(LanguageEnum::zh), &skin.Name_zh);
    EXPECT_EQ(&skin.Name(LanguageEnum::zht), &skin.Name_zht);
    EXPECT_EQ(&skin.Name(LanguageEnum::en), &skin.Name_en);
    EXPECT_EQ(&skin.Name(LanguageEnum::fr), &skin.Name_en);
    EXPECT_EQ(skin.TitleImage(LanguageEnum::zht), skin.ImageName + "_zht");
    EXPECT_EQ(skin.TitleImage(LanguageEnum::de), skin.ImageName + "_en");
}

TEST(Skill, FreshSaveOwnsSkillZeroAndSavedFlagsAddToIt) {
    ProgressWorld world;
    world.Start();
    EXPECT_EQ(OwnedSkills(world.Skill()), std::vector<int>{0});
    ASSERT_NE(world.Skill().GetSelectedSkill(), nullptr);
    EXPECT_EQ(world.Skill().GetSelectedSkill()->ID, 0);

    // This save lists skill 3 alone, yet skill 0 is owned as well and is written back beside it.
    world.Start(R"({"SkillModule":{"SkillInfo":{"3":{"UnlockFlag":1}}}})");
    EXPECT_EQ(OwnedSkills(world.Skill()), (std::vector<int>{0, 3}));
    EXPECT_NE(
        world.SaveText().find(R"("SkillModule":{"SkillInfo":{"0":{"UnlockFlag":1},"3":{"UnlockFlag":1}}})"),
        std::string::npos);
}

TEST(Skill, BuyingDoesNotSelectAndOnlyOwnedSkillsCanBeSelected) {
    ProgressWorld world;
    world.Start();
    const Skill* score = world.Skill().GetSkillByID(4);
    ASSERT_NE(score, nullptr);
    auto price = SkillModule::PriceOf(*score);
    ASSERT_TRUE(price);
    EXPECT_FALSE(world.Skill().Select(4));
    // Only the currency named by the price is filled, with exactly its cost. The other is set to
    // 0, so charging the wrong one would make Buy fail.
    world.Game().SetCoin(price->consumType == 0 ? price->cost : 0);
    world.Game().SetDiamond(price->consumType == 1 ? price->cost : 0);
    ASSERT_TRUE(world.Game().Buy(price->consumType, price->cost));
    ASSERT_TRUE(world.Skill().Unlock(4));
    EXPECT_EQ(CommonDefine::SelectedSkillID(), 0) << "the previous selection stays";
    // score still points at the same row: Unlock changed it in place, so the skill has no price
    // any more.
    EXPECT_FALSE(SkillModule::PriceOf(*score));
    EXPECT_TRUE(world.Skill().Select(4));
    EXPECT_EQ(world.Skill().GetSelectedSkill()->ID, 4);
    EXPECT_EQ(world.Skill().GetSkillByID(8), nullptr);
}

TEST(Skill, UnknownOrLockedSelectionPlaysWithoutASkill) {
    ProgressWorld world;
    world.Start();
    for (int stored : {42, 7}) {
        CommonDefine::SetSelectedSkillID(stored);
        world.Log().Clear();
        // Skins fall back to the first row, but for skills null is a valid result, so callers must
        // be ready for it.
        EXPECT_EQ(world.Skill().GetSelectedSkill(), nullptr) << stored;
        EXPECT_EQ(world.Problems().size(), 1u);
    }
}

TEST(PlayerLanguage, StoredChoiceFirstThenTheLocalization) {
    ProgressWorld world;
    world.Start();
    const Skill& skill = world.Skill().GetSkills().at(1);
    // The localization's language is shared by the whole process, so it is kept here and put back
    // at the end.
    const LanguageEnum before = KaloPlugin::Localization::Localization::Language();
    KaloPlugin::Localization::Localization::SetLanguage(LanguageEnum::en);
    EXPECT_EQ(PlayerLanguage(), LanguageEnum::en);
    PlayerPrefsAES::SetString("lang", "ZHT");
    EXPECT_EQ(PlayerLanguage(), LanguageEnum::zht);
    EXPECT_EQ(skill.Description(PlayerLanguage()), skill.Description_zht);
    PlayerPrefsAES::SetString("lang", "fr");
    EXPECT_EQ(skill.Description(PlayerLanguage()), skill.Description_zh) << "skills fall back to Chinese";
    // A text that names no known language counts as no choice, which brings back the en set in the
    // localization above.
    PlayerPrefsAES::SetString("lang", "klingon");
    EXPECT_EQ(PlayerLanguage(), LanguageEnum::en);
    KaloPlugin::Localization::Localization::SetLanguage(before);
}

}  // namespace
