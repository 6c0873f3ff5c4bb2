// Save documents and tables the modules cannot fully read: each module keeps what it can, starts from
// its defaults for the rest, says what it dropped, and the game goes on.
#include <gtest/gtest.h>

#include "data/json/Json.h"
#include "support/ProgressWorld.h"
#include "util/SUtility.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
using testsupport::ProgressWorld;

// Looks for a fragment inside each line, so a test can name the part that matters and leave out
// the rest of the message.
bool AnyLineHas(const std::vector<std::string>& lines, std::string_view fragment) {
    for (const auto& line : lines) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST(BadSave, ModuleMembersOfTheWrongKindGiveDefaults) {
    ProgressWorld world;
    // Six module members, each of a kind other than the object its module expects: null, number,
    // array, text, boolean and an empty array.
    world.Start(R"({"GiftModule":null,"SkillModule":5,"ModGame":[1,2],"SkinModule":"x",)"
                R"("ModDailySign":true,"ModLuckyTurn":[]})");
    EXPECT_EQ(world.Game().Coin(), 0);
    EXPECT_EQ(world.Game().TodayTime235959(), SUtility::Stamp_Today_23_59_59());
    // The one owned skin is the first, which a player has even when the save gives nothing.
    EXPECT_EQ(world.Skin().OwnSkins().size(), 1u);
    EXPECT_EQ(world.Sign().DayNum(), 0);
    EXPECT_EQ(world.Wheel().UpgradeTimes(), 1.0f);
    const auto problems = world.Problems();
    // The log tags are not in every case the save keys: ModDailySign reports as [DailySign] and
    // ModLuckyTurn as [LuckyTurn].
    for (const char* module :
         {"[GiftModule]", "[SkillModule]", "[ModGame]", "[SkinModule]", "[DailySign]", "[LuckyTurn]"}) {
        EXPECT_TRUE(AnyLineHas(problems, module)) << module << " said nothing";
    }
    // What is written next is a sound document again.
    auto written = JObject::Parse(world.SaveText());
    ASSERT_TRUE(written);
    EXPECT_TRUE((*written)["ModGame"]->IsObject());
    // The key appears twice because the module's member holds an object of the same name, in which
    // the entries are keyed by skin id.
    EXPECT_EQ((*written)["SkinModule"]["SkinModule"]["0"]["UnlockFlag"]->OptInt(0), 1);
}

TEST(BadSave, FieldsThatDoNotReadAreDroppedOneByOne) {
    // One save, the state it must lead to, and a fragment of the message expected for it. A null
    // logged means that the save must be read without any complaint.
    struct Case {
        const char* save;
        std::function<void(ProgressWorld&)> check;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {R"({"ModGame":{"Coin":"12","Diamond":{"a":1},"TodayTime235959":"soon"}})",
         [](ProgressWorld& w) {
             EXPECT_EQ(w.Game().Coin(), 12) << "a number written as text is kept";
             EXPECT_EQ(w.Game().Diamond(), 0);
             EXPECT_EQ(w.Game().TodayTime235959(), SUtility::Stamp_Today_23_59_59());
         },
         "\"Diamond\" is not a number"},
        {R"({"ModGame":{"Coin":-40,"Diamond":5000000000}})",
         [](ProgressWorld& w) {
             // Numbers out of range are moved to the nearest limit rather than dropped: -40
             // becomes 0 and 5000000000 becomes the largest 32-bit value.
             EXPECT_EQ(w.Game().Coin(), 0);
             EXPECT_EQ(w.Game().Diamond(), 2147483647);
         },
         "\"Coin\" = -40 is outside"},
        {R"({"SkinModule":{"SkinModule":{"99":{"UnlockFlag":1},"abc":{"UnlockFlag":1},"2":{"UnlockFlag":1},"3":7}}})",
         [](ProgressWorld& w) {
             // Four entries, of which one is good: 99 is no known skin, abc is no id and the value
             // of 3 is not an object. Skin 2 must be read although it stands among them.
             EXPECT_TRUE(w.Skin().GetSkinByID(2)->IsUnlock());
             EXPECT_FALSE(w.Skin().GetSkinByID(3)->IsUnlock());
             EXPECT_EQ(w.SaveText().find("\"99\""), std::string::npos)
                 << "unknown skins are not written back";
             EXPECT_EQ(w.SaveText().find("abc"), std::string::npos);
         },
         "no skin has the id 99"},
        {R"({"SkinModule":{"SkinModule":{"0":{"UnlockFlag":0}}},"SkillModule":{"SkillInfo":{"0":{"UnlockFlag":-1}}}})",
         [](ProgressWorld& w) {
             // Neither a 0 nor a -1 in the save can lock the first skin or the first skill.
             EXPECT_TRUE(w.Skin().GetSkinByID(0)->IsUnlock());
             EXPECT_TRUE(w.Skill().GetSkillByID(0)->IsUnlock());
         },
         "the first skin stays owned"},
        {R"({"SkillModule":{"SkillInfo":{"2":{"UnlockFlag":"yes"},"4":{"UnlockFlag":1},"12":{"UnlockFlag":1}}}})",
         [](ProgressWorld& w) {
             // The unreadable flag costs skill 2 alone; skill 4 in the same object is still read.
             EXPECT_FALSE(w.Skill().GetSkillByID(2)->IsUnlock());
             EXPECT_TRUE(w.Skill().GetSkillByID(4)->IsUnlock());
         },
         "no skill has the id 12"},
        {R"({"GiftModule":{"GiftInfo":{"0":{"GiftLevel":99},"1":{"GiftLevel":-3},"2":{"GiftLevel":2},"40":{"GiftLevel":1}}}})",
         [](ProgressWorld& w) {
             // Levels are held between 0 and the gift's own MaxLevel: 99 comes down to that
             // maximum, -3 goes up to 0 and 2 stays as it is.
             EXPECT_EQ(w.Gift().GetGiftByID(0)->GiftLevel, w.Gift().GetGiftByID(0)->MaxLevel);
             EXPECT_EQ(w.Gift().GetGiftByID(1)->GiftLevel, 0);
             EXPECT_EQ(w.Gift().GetGiftByID(2)->GiftLevel, 2);
         },
         "gift 0 level 99 is outside"},
        {R"({"GiftModule":{"GiftInfo":[1,2]}})",
         [](ProgressWorld& w) { EXPECT_FALSE(w.Gift().GetGiftByID(0)->IsUnlock()); },
         "\"GiftInfo\" is not an object"},
        {R"({"ModDailySign":{"DayNum":9,"LastSignTime":-5}})",
         [](ProgressWorld& w) {
             EXPECT_EQ(w.Sign().LastSignTime(), 0);
             EXPECT_EQ(w.Sign().DayNum(), 0) << "clamped to a finished cycle, which then starts again";
             // With the last sign time back at 0 no sign counts for today, so signing gives a
             // reward, where null would mean that none is due.
             ASSERT_NE(w.Sign().Sign(false), nullptr);
         },
         "\"DayNum\" = 9 is outside"},
        {R"({"ModDailySign":{"DayNum":2.9,"LastSignTime":"17e8"}})",
         [](ProgressWorld& w) {
             // A fraction is cut, not rounded, so 2.9 gives 2, and a text in exponent form is read
             // as a number: 17e8 is 1700000000. Both count as readable, so nothing is logged.
             EXPECT_EQ(w.Sign().DayNum(), 2);
             EXPECT_EQ(w.Sign().LastSignTime(), 1700000000);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A new world for each case, so neither state nor log lines carry over from the save
        // before.
        ProgressWorld world;
        world.Start(c.save);
        c.check(world);
        if (c.logged) {
            EXPECT_TRUE(AnyLineHas(world.Problems(), c.logged)) << c.save;
        } else {
            // A save holding one module's member names the others as missing; nothing else is a problem.
            std::vector<std::string> problems;
            for (const std::string& line : world.Problems())
                if (line.find("the save has no member") == std::string::npos) problems.push_back(line);
            EXPECT_TRUE(problems.empty()) << c.save;
        }
    }
}

TEST(BadSave, ClockMovedBackPaysNoRewardTwice) {
    ProgressWorld world;
    world.Start();
    ASSERT_NE(world.Sign().Sign(false), nullptr);
    // Three turns use up the day's allowance; the loop below relies on this when it expects a
    // further turn to be refused.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(world.Wheel().Turn());
    const int coins = world.Game().Coin();

    // Back a day and a half, restart, let the timers run, forward again to the same day.
    for (int64_t now : {testsupport::kNoonMarch10 - 36 * 3600, testsupport::kNoonMarch10 + 3600}) {
        // The clock is set before the restart, so the modules load the save under the moved time.
        // In the first pass the stored times lie in the future; in the second it is an hour after
        // the rewards were taken.
        world.SetNow(now);
        world.Restart();
        world.RunTimers(5);
        EXPECT_EQ(world.Sign().Sign(true), nullptr);
        EXPECT_FALSE(world.Wheel().Turn());
        // The count must stay at 3 in the first pass too: a day that differs because it is earlier
        // must not count as a new day and hand out fresh turns.
        EXPECT_EQ(world.Wheel().TodayTurnTimes(), 3);
    }
    EXPECT_EQ(world.Game().Coin(), coins);
}

// A table with faults of every kind: the modules log each, keep the readable rows and start.
TEST(BadTables, FaultyRowsAreLoggedAndLeftOutOrFilledIn) {
    // Columes names the columns and each row in Values is matched to them by position, so a short
    // row lacks its last columns. Here Skin has no ImageName column at all, and Skill, Gift,
    // Debuff and RandomTip leave out columns as well or hold values of the wrong kind.
    const std::string tables = R"({
      "Skin": {"Columes": ["ID","Name_zh","Name_zht","Name_en","BlockBgName","GameBgName","TrailName","ExplodeName",
                           "SoundName","ShareName","SkinColor","UnlockCondition","UnlockValue","Describe"],
               "Values": [[0,"a","a","a","b","c","d","e","f","g","h",0,0,"x"],
                          ["one","a"],
                          [1,"a","a","a","b","c","d","e","f","g","h",0,"lots","x"],
                          [1,"dup"],
                          [2,"short"]]},
      "Skill": {"Columes": ["ID","Name_zh"], "Values": [[0,"boom"],[1,"gold"]]},
      "Gift": {"Columes": ["ID","MaxLevel","GiftValue","ConsumCondition"],
               "Values": [[0,3,"[0.1,oops,0.3]","[10,20,30]"],[1,2,{"x":1},"[1,2]"]]},
      "Debuff": {"Columes": ["ID","Duration"], "Values": [[0,"long"],[1,-4]]},
      "RandomTip": {"Columes": ["ID","Tip_zh"], "Values": [[0,"提示"]]}
    })";
    ProgressWorld world(tables);
    // The save unlocks skin 1, whose row has an unreadable UnlockValue, to show that such a row
    // still makes a usable skin that takes its saved state.
    world.Start(R"({"SkinModule":{"SkinModule":{"1":{"UnlockFlag":1}}}})");
    const auto problems = world.Problems();

    // Five rows give three skins: the row with the id "one" and the second row with id 1 are left
    // out, which leaves 0, 1 and 2.
    ASSERT_EQ(world.Skin().GetSkins().size(), 3u);
    EXPECT_EQ(world.Skin().GetSkinByID(0)->ImageName, "") << "a missing column reads as empty";
    EXPECT_EQ(world.Skin().GetSkinByID(1)->UnlockValue, 0);
    EXPECT_TRUE(world.Skin().GetSkinByID(1)->IsUnlock());
    EXPECT_EQ(world.Skin().GetSkinByID(2)->Name_zh, "short");
    EXPECT_TRUE(AnyLineHas(problems, R"(column "ImageName" is not a text (missing))"));
    // Rows are counted from 0 in the messages, so row 1 is the second one, with the id "one".
    EXPECT_TRUE(AnyLineHas(problems, R"(row 1: column "ID" is not a whole number)"));
    EXPECT_TRUE(AnyLineHas(problems, "skin id 1 occurs twice"));
    EXPECT_TRUE(AnyLineHas(problems, R"(column "UnlockValue" is not a whole number (String "lots"))"));

    ASSERT_EQ(world.Skill().GetSkills().size(), 2u);
    EXPECT_EQ(world.Skill().GetSkillByID(1)->DuraTime, 0.0f);

    // The usable levels are limited by the lists, not just by the MaxLevel cell. Gift 0 says 3,
    // but dropping "oops" leaves two values, hence 2. Gift 1 says 2, but its GiftValue is an
    // object and gives no values, hence 0.
    const Gift* first = world.Gift().GetGiftByID(0);
    EXPECT_EQ(first->GiftValue, (std::vector<float>{0.1f, 0.3f}));
    EXPECT_EQ(first->MaxLevel, 2) << "two readable numbers: two levels";
    EXPECT_EQ(world.Gift().GetGiftByID(1)->MaxLevel, 0);
    EXPECT_TRUE(AnyLineHas(problems, "piece \"oops\" is not a number"));
    EXPECT_TRUE(AnyLineHas(problems, R"(list column "GiftValue" is not a list)"));

    // A text and a negative number both end as a duration of 0, and both rows are kept.
    EXPECT_EQ(world.Debuff().GetDebuffByID(0)->Duration, 0.0f);
    EXPECT_EQ(world.Debuff().GetDebuffByID(1)->Duration, 0.0f);
    EXPECT_EQ(world.Tips().getRandomTips().size(), 1u);

    // Every fault is a logged error of the module that met it; and the game plays on.
    for (const auto& line : problems)
        EXPECT_TRUE(line.starts_with("ERROR [") || line.starts_with("WARN [")) << line;
    // The ten coins match the first number in gift 0's ConsumCondition, so the purchase works
    // although the table was repaired while loading.
    world.Game().AddCoin(10);
    EXPECT_TRUE(world.Gift().OnUnlocked(0));
}

// A player with level-3 gifts, bought skills and skins, as the modules write it.
constexpr std::string_view kPlayerItems =
    R"({"GiftModule":{"GiftInfo":{"2":{"GiftLevel":3}}},)"
    R"("SkillModule":{"SkillInfo":{"0":{"UnlockFlag":1},"3":{"UnlockFlag":1}}},)"
    R"("SkinModule":{"SkinModule":{"0":{"UnlockFlag":1},"4":{"UnlockFlag":1}}}})";

// Compares the three item modules with what kPlayerItems holds. Both sides are parsed and printed
// again, so spacing does not matter, but a lost, added or changed entry does.
void ExpectItemsWrittenUnchanged(ProgressWorld& world) {
    auto before = JObject::Parse(kPlayerItems);
    auto written = JObject::Parse(world.SaveText());
    ASSERT_TRUE(written);
    for (const char* key : {"GiftModule", "SkillModule", "SkinModule"})
        EXPECT_EQ((*written)[key]->ToString(), (*before)[key]->ToString()) << key;
}

TEST(BadTables, MissingTablesLeaveEmptyModulesThatKeepTheSavedItems) {
    // No table at all: the start must still complete, the lists are empty and the selected skin
    // and skill are null, so callers have to allow for that.
    ProgressWorld world("{}");
    world.Start(kPlayerItems);
    EXPECT_TRUE(world.Client().Inited);
    EXPECT_TRUE(world.Skin().GetSkins().empty());
    EXPECT_EQ(world.Skin().GetSelectedSkin(), nullptr);
    EXPECT_EQ(world.Skill().GetSelectedSkill(), nullptr);
    EXPECT_TRUE(world.Gift().GetGifts().empty());
    EXPECT_EQ(world.Tips().GetRandomTip(), "");
    for (const char* table : {"\"Skin\"", "\"Skill\"", "\"Gift\"", "\"Debuff\"", "\"RandomTip\""}) {
        EXPECT_TRUE(AnyLineHas(world.Problems(), std::string("table ") + table + " is missing")) << table;
    }
    // An unknown id is dropped from the save when the table has rows, as with skin 99 above. With
    // no rows every id would be unknown, and dropping them would wipe the player's items on the
    // next save, so here they are written back.
    ExpectItemsWrittenUnchanged(world);
}

TEST(BadTables, ATableWithoutOneUsableRowKeepsTheSavedItems) {
    // Starts from the full shipped tables and swaps Gift alone, so the other modules load
    // normally. Of its two rows one has a text as its id and the other is empty, which must be
    // treated like a missing table.
    auto tables = JObject::Parse(testsupport::ShippedTables());
    tables->Set("Gift", JObject::Parse(R"({"Columes":["ID"],"Values":[["x"],[]]})"));
    ProgressWorld world(tables->ToString());
    world.Start(kPlayerItems);
    EXPECT_TRUE(world.Gift().GetGifts().empty());
    EXPECT_TRUE(AnyLineHas(world.Problems(), "table \"Gift\" has no usable row"));
    ExpectItemsWrittenUnchanged(world);
}

TEST(BadTables, ABrokenDownloadedTableAssetGivesWayToTheShippedOne) {
    // Two ways for the download to be unusable: text that breaks off and does not parse, and sound
    // JSON whose Skin is not a table.
    for (const char* replacement : {"{\"Skin\":[{", R"({"Skin":5})"}) {
        SCOPED_TRACE(replacement);
        ProgressWorld world;
        // The file has to be in place before Start, which is when the tables are loaded.
        world.Data().WriteFile("Update/Data", replacement);
        world.Start(kPlayerItems);
        // These levels and flags are those of kPlayerItems. They can be looked up by id because
        // the shipped tables supplied the rows, so the broken file cost the player nothing.
        EXPECT_EQ(world.Gift().GetGiftByID(2)->GiftLevel, 3);
        EXPECT_TRUE(world.Skill().GetSkillByID(3)->IsUnlock());
        EXPECT_TRUE(world.Skin().GetSkinByID(4)->IsUnlock());
        EXPECT_TRUE(AnyLineHas(world.Problems(), "Update/Data cannot be used"));
        ExpectItemsWrittenUnchanged(world);
    }
}

}  // namespace
