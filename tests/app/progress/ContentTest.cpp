// The shipped table asset: the right tables with exactly the columns the modules read, complete rows in
// all three languages, numbers that work with the way play reads them, and a start without one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/AppWiring.h"
#include "app/ClientModules.h"
#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "engine/screen/Screen.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"
#include "platform/native/NativeModule.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "support/DesktopTestSeams.h"
#include "support/ProgressWorld.h"
#include "support/ScratchDataDir.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::JsonLiteDB;
using testsupport::ProgressWorld;

// Counts digit characters, not numbers: "{0}" gives 1, "{0} {1}" gives 2, but "10" gives 2 as
// well. The bytes of a Chinese character in UTF-8 all lie above the ASCII range, so they never add
// to the count.
int AsciiDigits(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; }));
}

TEST(Content, TablesHaveExactlyTheColumnsTheModulesRead) {
    JsonLiteDB db;
    db.Load(testsupport::ShippedTables());
    const std::vector<std::pair<const char*, std::set<std::string>>> expected = {
        {"Skin",
         {"ID", "Name_zh", "ImageName", "TrailName", "ShareName", "ExplodeName", "Describe",
          "UnlockCondition", "UnlockValue", "GameBgName", "BlockBgName", "SkinColor", "SoundName", "Name_zht",
          "Name_en"}},
        {"Skill",
         {"ID", "Name_zh", "Name_zht", "Name_en", "IconName", "UnlockType", "UnlockValue", "DuraTime",
          "SkillValue", "TrigerCondition", "Description_zh", "Description_zht", "Description_en"}},
        {"Gift",
         {"ID", "Name_zh", "Name_en", "Name_zht", "IconName", "Description_zh", "Description_zht",
          "Description_en", "MaxLevel", "UnlockCondition", "GiftValue", "ConsumCondition"}},
        {"Debuff", {"ID", "Name", "Description", "Duration", "TrigerRatio", "buffValue"}},
        {"RandomTip", {"ID", "Tip_zh", "Tip_en", "Tip_zht"}},
    };
    // The loop below visits only the expected names, so this size check is what catches an
    // additional table.
    ASSERT_EQ(db.TableNames().size(), expected.size());
    for (const auto& [name, columns] : expected) {
        auto table = db[name];
        ASSERT_TRUE(table) << name;
        const auto& names = table->ColumeNames();
        // Compared as sets, so the order of the columns in the asset does not matter, while a
        // missing or an additional one fails.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), columns) << name;
        // A row with a cell too few or too many would give columns no value or the wrong one, so
        // each row is held against the header's length and reported by its number.
        for (int row = 0; row < table->RowsCount(); ++row) {
            EXPECT_EQ(table->GetRow(row)->Count(), static_cast<int>(names.size())) << name << " row " << row;
        }
    }
}

TEST(Content, EveryModuleStartsFromTheShippedTablesWithoutAWarning) {
    ProgressWorld world;
    world.Start();
    // Comparing with an empty list instead of asking for emptiness makes a failure print the
    // problems themselves.
    EXPECT_EQ(world.Problems(), std::vector<std::string>{});
    // An empty problem list would also come from a start that did nothing; this line in the log
    // shows that the gifts were reached.
    EXPECT_TRUE(world.Log().Contains("gifts:"));
}

// The real start-up path: the client registers all its modules, loads "Data" through the resource
// loader into its table database and starts every module.
TEST(Content, TheClientStartsAllModulesFromTheShippedAsset) {
    // Declared first and so destroyed last: the folder outlives everything below that may still
    // write to it.
    testsupport::ScratchDataDir data;
    eng::Clock clock;
    auto timers = Utility::Create(clock);  // the scene object the host makes before the client
    eng::LogCapture log;
    // The menu loads the texts before it makes the client; the reminder module reads two of them.
    const auto language = KaloPlugin::Localization::Localization::Language();
    // The language is state shared by the whole process, so the value read just above is put back
    // at the end of the test.
    KaloPlugin::Localization::Localization::Init(KaloPlugin::Localization::LanguageEnum::zh);
    KaloPlugin::Localization::LString::Load_ScriptText();
    GameApp::WirePlatform(eng::Screen::Main());
    NativeModule::SetPlugin(std::make_unique<DesktopPlugin>(testsupport::DesktopTestSeams()));
    // The hook is a static member, so it can be set without an instance; it has to be in place
    // before the client starts its modules.
    GameClient::Client::registerModules = GameApp::RegisterGameModules;
    Client& client = Client::Create();
    bool done = false;
    std::exception_ptr failure;
    // The callback writes to two locals by reference and may run as late as the poll below. The
    // flag is needed beside the exception pointer, because a null pointer alone cannot tell
    // "finished without failure" from "never called".
    client.Init([&](std::exception_ptr e) {
        done = true;
        failure = e;
    });
    client.Update();
    NativeModule::Poll();  // the platform plug-in answers "init" from the frame loop
    // An assertion that ends the test, because the module pointers read below mean nothing before
    // the start has finished.
    ASSERT_TRUE(done);
    EXPECT_FALSE(failure);
    for (const auto& line : log.Lines()) {
        EXPECT_FALSE(line.starts_with("WARN ") || line.starts_with("ERROR ")) << line;
    }
    ASSERT_NE(client.Skin, nullptr);
    EXPECT_GE(client.Skin->GetSkins().size(), 6u);
    EXPECT_EQ(client.Gift->GetGifts().size(), 13u);
    client.SaveData();
    const std::string save = data.ReadFile("SaveData");
    // Looks only for each module's key somewhere in the saved text; what is stored under it is not
    // judged here.
    for (const char* key :
         {"GiftModule", "SkillModule", "ModGame", "SkinModule", "ModDailySign", "ModLuckyTurn"}) {
        EXPECT_NE(save.find(key), std::string::npos) << key;
    }
    // The client goes before the timer object its modules registered with, the reverse of the
    // order they were made in. The flush must come before the count, since destruction is
    // completed there.
    client.Destroy();
    Client::FlushDestroyed();
    EXPECT_EQ(timers->UpdateTimerCount(), 0u) << "the modules took their timers with them";
    timers->Destroy();
    KaloPlugin::Localization::LocalizedDict::Instance().UnLoad();
    KaloPlugin::Localization::Localization::SetLanguage(language);
}

TEST(Content, SkinsAreCompleteThemes) {
    ProgressWorld world;
    world.Start();
    const auto& skins = world.Skin().GetSkins();
    ASSERT_GE(skins.size(), 6u);
    std::set<std::string> artNames;
    for (size_t i = 0; i < skins.size(); ++i) {
        const Skin& skin = skins[i];
        // IDs run 0, 1, 2 and on without a gap, so a position in the list and an ID are the same
        // number.
        EXPECT_EQ(skin.ID, static_cast<int>(i));
        for (const std::string* text : {&skin.Name_zh, &skin.Name_zht, &skin.Name_en, &skin.Describe})
            EXPECT_FALSE(text->empty()) << skin.ID;
        // The closing slash matters: for skin 1 the prefix is "Skin/1/", which "Skin/12/" does not
        // match.
        const std::string prefix = "Skin/" + std::to_string(skin.ID) + "/";
        for (const std::string* art :
             {&skin.ImageName, &skin.BlockBgName, &skin.GameBgName, &skin.TrailName, &skin.ExplodeName,
              &skin.SoundName, &skin.ShareName, &skin.SkinColor}) {
            EXPECT_TRUE(art->starts_with(prefix)) << *art;
            // The set lives outside the loop, so a name repeated within one skin fails just as one
            // shared by two skins does.
            EXPECT_TRUE(artNames.insert(*art).second) << *art << " is used twice";
        }
        // Skin 0 is exempt from having a price; its texts and art have been checked by this point.
        if (skin.ID == 0) continue;
        auto price = SkinModule::PriceOf(skin);
        ASSERT_TRUE(price) << "skin " << skin.ID << " can be bought";
        EXPECT_GT(price->cost, 0);
    }
}

TEST(Content, SkillsAreTheEightKindsAndWorthTheirPrice) {
    ProgressWorld world;
    world.Start();
    const auto& skills = world.Skill().GetSkills();
    ASSERT_EQ(skills.size(), 8u);
    // Only these IDs must have a positive duration; for the others the test makes no demand on
    // DuraTime.
    const std::set<int> timed = {1, 3, 4, 5, 7};  // MultiCoin, SpeedLow, Score, Same, Immune
    for (const Skill& skill : skills) {
        for (const std::string* text :
             {&skill.Name_zh, &skill.Name_zht, &skill.Name_en, &skill.Description_zh, &skill.Description_zht,
              &skill.Description_en, &skill.IconName})
            EXPECT_FALSE(text->empty()) << skill.ID;
        if (timed.contains(skill.ID)) {
            EXPECT_GT(skill.DuraTime, 0.0f) << skill.ID;
        }
        if (skill.ID == 0) continue;
        auto price = SkillModule::PriceOf(skill);
        ASSERT_TRUE(price) << skill.ID;
        EXPECT_GT(price->cost, 0) << skill.ID;
    }
    // Play truncates the multipliers of MultiCoin and Score: anything below 2 would do nothing.
    EXPECT_GE(std::trunc(skills[1].SkillValue), 2.0f);
    // A value of 1.9 is cut to 1 and would leave the amount unchanged, while 2.5 counts as 2 and
    // passes. Positions 1 and 4 exist because the list was asserted to hold eight skills.
    EXPECT_GE(std::trunc(skills[4].SkillValue), 2.0f);
}

TEST(Content, GiftsHaveEveryLevelAndReadWell) {
    ProgressWorld world;
    world.Start();
    const auto& gifts = world.Gift().GetGifts();
    ASSERT_EQ(gifts.size(), 13u);
    long long allLevels = 0;
    for (const Gift& gift : gifts) {
        SCOPED_TRACE("gift " + std::to_string(gift.ID));
        for (const std::string* text : {&gift.Name_zh, &gift.Name_zht, &gift.Name_en, &gift.IconName})
            EXPECT_FALSE(text->empty());
        // Checked before the loops below, which would run over no level at all if this were zero.
        ASSERT_GE(gift.MaxLevel, 1);
        // A second value sits three places after the first one of its level. With MaxLevel 3 the
        // last level reads positions 2 and 5, so six entries are needed; with one value per level
        // three are enough.
        EXPECT_GE(static_cast<int>(gift.GiftValue.size()), gift.MaxLevel + (gift.HasSecondValue() ? 3 : 0));
        EXPECT_EQ(static_cast<int>(gift.ConsumCondition.size()), gift.MaxLevel);
        // A fixed number in a description would spoil the count: one slot such as {0} beside a
        // written "10" gives three digits instead of one.
        for (const std::string* d : {&gift.Description_zh, &gift.Description_zht, &gift.Description_en}) {
            // The effect text decides by the digits it holds whether a second number is filled in.
            EXPECT_EQ(AsciiDigits(*d), gift.HasSecondValue() ? 2 : 1) << *d;
        }
        // Every level's text is complete, and the price of each step never falls.
        Gift walk = gift;
        // Starts at zero for each gift, so prices are compared only within one gift and not with
        // the gift before it.
        int lastPrice = 0;
        // The walk includes MaxLevel, because a fully raised gift still shows a text, though it
        // has no further price. A gift with MaxLevel 3 gets four levels of text in each language
        // and three prices.
        for (walk.GiftLevel = 0; walk.GiftLevel <= walk.MaxLevel; ++walk.GiftLevel) {
            for (auto language :
                 {KaloPlugin::Localization::LanguageEnum::zh, KaloPlugin::Localization::LanguageEnum::zht,
                  KaloPlugin::Localization::LanguageEnum::en}) {
                const std::string text = GiftModule::EffectText(walk, language);
                // A brace left in the text means a slot that was not filled in.
                EXPECT_EQ(text.find('{'), std::string::npos) << text;
            }
            if (walk.GiftLevel < walk.MaxLevel) {
                EXPECT_GE(walk.ShownPrice(), lastPrice);
                EXPECT_GE(walk.ShownPrice(), 200) << "no level is bought in minutes";
                lastPrice = walk.ShownPrice();
                allLevels += walk.ShownPrice();
            }
        }
        for (int level = 0; level < gift.MaxLevel; ++level) {
            const float v = gift.GiftValue[static_cast<size_t>(level)];
            // Two kinds of value: these four gifts hold whole numbers from 1 up, so 2.5 fails for
            // them, and the rest hold fractions strictly between 0 and 1, so 1.0 fails there.
            switch (gift.ID) {
                case 5:
                case 6:
                case 7:
                case 11:  // stored as whole numbers
                    EXPECT_EQ(v, std::trunc(v));
                    EXPECT_GE(v, 1.0f);
                    break;
                default:
                    EXPECT_TRUE(v > 0 && v < 1) << v;
            }
            if (gift.HasSecondValue()) {
                // For level 0 this is entry 3, for level 2 entry 5. Unlike the fractions above,
                // the chance may be exactly 1.
                const float chance = gift.GiftValue[static_cast<size_t>(level + 3)];
                EXPECT_TRUE(chance > 0 && chance <= 1) << chance;
            }
        }
    }
    // A free revive is offered only while exactly one is left: gift 11 grants exactly one.
    EXPECT_EQ(gifts[11].MaxLevel, 1);
    EXPECT_EQ(gifts[11].GiftValue[0], 1.0f);
    // Gift 7 needs fewer chained rows with each level.
    EXPECT_TRUE(std::is_sorted(gifts[7].GiftValue.rbegin(), gifts[7].GiftValue.rend()));
    // All gift levels together are weeks of play, not an afternoon.
    EXPECT_GE(allLevels, 30000);
}

TEST(Content, DebuffsAndTips) {
    ProgressWorld world;
    world.Start();
    ASSERT_EQ(world.Debuff().GetDebuffs().size(), 3u);
    for (const Debuff& debuff : world.Debuff().GetDebuffs()) {
        EXPECT_FALSE(debuff.Name.empty());
        EXPECT_GT(debuff.Duration, 0.0f);
    }
    const auto& tips = world.Tips().getRandomTips();
    ASSERT_GE(tips.size(), 20u);
    std::set<std::string> english;
    int traditionalDiffers = 0;
    for (const RandomTip& tip : tips) {
        EXPECT_FALSE(tip.Tip_zh.empty());
        EXPECT_FALSE(tip.Tip_zht.empty());
        EXPECT_FALSE(tip.Tip_en.empty());
        // Only the English text is compared for repeats; insert reports false when the same
        // sentence is already in the set.
        EXPECT_TRUE(english.insert(tip.Tip_en).second) << "repeated tip: " << tip.Tip_en;
        if (tip.Tip_zht != tip.Tip_zh) ++traditionalDiffers;
    }
    // More than half must differ, not all, because a short sentence can be written the same way in
    // both scripts. With 20 tips at least 11 have to differ.
    EXPECT_GT(traditionalDiffers, static_cast<int>(tips.size()) / 2) << "traditional texts are not copies";
}

}  // namespace
