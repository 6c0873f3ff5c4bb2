/*
 * Checks how rows of the gift table turn into levels, prices, effect texts and stored parameters,
 * how list cells are parsed, and how debuffs and the save document behave. The gift tests put
 * their own rows into the shipped tables and start a ProgressWorld on them. A purchase takes three
 * steps in order: ask NextStepPrice, pay with Game().Buy, then call OnUnlocked or OnUpgraded. The
 * last step does not take the coins itself; it raises the level, writes the level's numbers into
 * CommonDefine and saves.
 */
#include <gtest/gtest.h>

#include "data/json/Json.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/ProgressServices.h"
#include "progress/common/StoredValues.h"
#include "support/ProgressWorld.h"

namespace {

using namespace GameClient;
using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JToken;
using KaloPlugin::Localization::LanguageEnum;
using testsupport::ProgressWorld;

// The shipped tables with the "Gift" table replaced by the given rows (column order below).
std::string TablesWithGifts(std::string_view rows) {
    auto tables = JObject::Parse(testsupport::ShippedTables());
    // Cells are matched to columns by position, so Row must add its twelve cells in exactly this
    // order. The rows are pasted in as raw JSON and have to be separated by commas.
    auto gift =
        JObject::Parse(R"({"Columes":["ID","Name_zh","Name_zht","Name_en","IconName","Description_zh",)"
                       R"("Description_zht","Description_en","MaxLevel","UnlockCondition","GiftValue",)"
                       R"("ConsumCondition"],"Values":[)" +
                       std::string(rows) + "]}");
    tables->Set("Gift", gift);
    return tables->ToString();
}

// Builds one row as JSON text. The value and price lists are added as strings, so the cell holds a
// list written inside a string, such as "[100,200]". The suffixes |zh and |zht let a test see
// which language column was used; English has none.
std::string Row(int id, int maxLevel, std::string_view values, std::string_view prices,
                std::string_view description = "{0}") {
    auto row = KaloPlugin::Data::Json::JArray::New();
    row->Add(id);
    // Fills the three name columns and the icon name.
    for (int i = 0; i < 4; ++i) row->Add("g" + std::to_string(id));
    row->Add(std::string(description) + "|zh");
    row->Add(std::string(description) + "|zht");
    row->Add(description);
    row->Add(maxLevel);
    row->Add(0);
    row->Add(values);
    row->Add(prices);
    return row->ToString();
}

// A number below 1 is shown as a percentage and a larger one as it stands: 0.999 gives 99.9% while
// 1.5 stays 1.5. Gift 3 holds two numbers per level, all the first ones and then all the second
// ones, so level 1 uses positions 0 and 3 (0.1 and 0.3) and level 2 positions 1 and 4.
TEST(Gift, EffectTextPerLevel) {
    ProgressWorld world(TablesWithGifts(
        Row(0, 3, "[0.05,0.1,0.15]", "[100,200,300]") + "," + Row(1, 1, "[12]", "[100]", "every {0} rows") +
        "," + Row(2, 2, "[0.999,1.5]", "[1,2]") + "," +
        Row(3, 3, "[0.1,0.2,0.3,0.3,0.4,0.5]", "[1,2,3]", "{1} keep {0}") + "," +
        Row(4, 1, "[0.333333333]", "[1]") + "," + Row(5, 1, "[0.5]", "[1]") + "," +
        Row(6, 1, "[0.5]", "[1]", "+{0}s")));
    world.Start();
    GiftModule& gifts = world.Gift();
    // Looks the gift up on each call, so the text follows the current level.
    auto text = [&](int id) { return GiftModule::EffectText(*gifts.GetGiftByID(id), LanguageEnum::en); };
    EXPECT_EQ(text(0), "5%") << "a locked gift shows its first level";
    EXPECT_EQ(text(1), "every 12 rows");
    EXPECT_EQ(text(2), "99.9%");
    EXPECT_EQ(text(3), "30% keep 10%");
    EXPECT_EQ(text(4), "33.33334%") << "seven significant digits of the float product";
    EXPECT_EQ(text(6), "+0.5s") << "gift 6 writes its number plainly";
    EXPECT_EQ(GiftModule::EffectText(*gifts.GetGiftByID(0), LanguageEnum::zht), "5%|zht");
    // French has no column in this table, so the zh text is used.
    EXPECT_EQ(GiftModule::EffectText(*gifts.GetGiftByID(0), LanguageEnum::fr), "5%|zh");

    world.Game().SetCoin(10000);
    ASSERT_TRUE(gifts.OnUnlocked(0));
    // Unlocking moves the level from 0 to 1, and the locked gift already showed level 1, so the
    // text stays the same.
    EXPECT_EQ(text(0), "5%");
    ASSERT_TRUE(gifts.OnUpgraded(0));
    EXPECT_EQ(text(0), "10%");
    ASSERT_TRUE(gifts.OnUnlocked(3));
    ASSERT_TRUE(gifts.OnUpgraded(3));
    EXPECT_EQ(text(3), "40% keep 20%");
    ASSERT_TRUE(gifts.OnUnlocked(2));
    ASSERT_TRUE(gifts.OnUpgraded(2));
    EXPECT_EQ(text(2), "1.5");
}

TEST(Gift, PricesPerLevelSpendingAndAppliedValues) {
    ProgressWorld world(
        TablesWithGifts(Row(0, 3, "[0.05,0.1,0.15]", "[100,200,300]") + "," + Row(1, 1, "[0.2]", "[50]") +
                        "," + Row(2, 1, "[0.1]", "[50]") + "," +
                        Row(3, 3, "[0.1,0.2,0.3,0.3,0.4,0.5]", "[10,20,30]", "{1} keep {0}")));
    world.Start();
    GiftModule& gifts = world.Gift();
    // The three steps cost 100, 100 and 200, which leaves 50.
    world.Game().SetCoin(450);

    // Unlock: position 0. First upgrade: position 0 again. Second upgrade: position 1.
    const std::vector<int> expectedPrices = {100, 100, 200};
    const std::vector<float> expectedValues = {0.05f, 0.1f, 0.15f};
    for (size_t step = 0; step < expectedPrices.size(); ++step) {
        auto price = gifts.NextStepPrice(0);
        ASSERT_TRUE(price);
        EXPECT_EQ(*price, expectedPrices[step]) << "step " << step;
        ASSERT_TRUE(world.Game().Buy(0, *price));
        ASSERT_TRUE(step == 0 ? gifts.OnUnlocked(0) : gifts.OnUpgraded(0));
        EXPECT_EQ(gifts.GetGiftByID(0)->GiftLevel, static_cast<int>(step + 1));
        EXPECT_EQ(CommonDefine::FirstSpeedMinus(), expectedValues[step]);
    }
    EXPECT_EQ(world.Game().Coin(), 50);
    EXPECT_EQ(CommonDefine::TotalConsumInGift(), 400);
    EXPECT_EQ(world.Events().back(), "天赋花费金币总额|天赋花费金币总额400|1");
    // One event per step, each carrying the running total; the refused calls further down are not
    // purchases.
    EXPECT_EQ(world.Events().size(), 3u);

    // At the highest level there is no next step and the module refuses.
    EXPECT_TRUE(gifts.GetGiftByID(0)->IsMaxLevel());
    EXPECT_FALSE(gifts.NextStepPrice(0));
    EXPECT_FALSE(gifts.OnUpgraded(0));
    EXPECT_EQ(gifts.GetGiftByID(0)->GiftLevel, 3);
    // A refused upgrade must leave the spending total alone.
    EXPECT_EQ(CommonDefine::TotalConsumInGift(), 400);

    // Gift 3 applies both numbers of its level.
    ASSERT_TRUE(gifts.OnUnlocked(3));
    EXPECT_EQ(CommonDefine::RecoverEnegyPercentage(), 0.1f);
    EXPECT_EQ(CommonDefine::RevoverEnegyRate(), 0.3f);
    ASSERT_TRUE(gifts.OnUpgraded(3));
    EXPECT_EQ(CommonDefine::RecoverEnegyPercentage(), 0.2f);
    EXPECT_EQ(CommonDefine::RevoverEnegyRate(), 0.4f);

    EXPECT_FALSE(gifts.OnUnlocked(3)) << "already unlocked";
    EXPECT_FALSE(gifts.OnUpgraded(1)) << "still locked";
    // An id without a row is refused like any other impossible step.
    EXPECT_FALSE(gifts.OnUnlocked(99));
}

TEST(Gift, UnlockAndUpgradeSaveAtOnce) {
    ProgressWorld world(TablesWithGifts(Row(0, 3, "[0.05,0.1,0.15]", "[100,200,300]")));
    world.Start();
    // Succeeds without any coins being set, because paying is the caller's part. The file is read
    // straight afterwards, with no separate save call in between.
    ASSERT_TRUE(world.Gift().OnUnlocked(0));
    EXPECT_NE(world.Data().ReadFile("SaveData").find(R"("GiftModule":{"GiftInfo":{"0":{"GiftLevel":1}}})"),
              std::string::npos);
    ASSERT_TRUE(world.Gift().OnUpgraded(0));
    EXPECT_NE(world.Data().ReadFile("SaveData").find(R"("GiftModule":{"GiftInfo":{"0":{"GiftLevel":2}}})"),
              std::string::npos);
    world.Restart();
    EXPECT_EQ(world.Gift().GetGiftByID(0)->GiftLevel, 2);
    // The parameters are the play values' own; they are not recomputed from the levels.
    EXPECT_EQ(CommonDefine::FirstSpeedMinus(), 0.1f);
}

// The usable maximum is the smallest of what MaxLevel, the values and the prices allow: row 0
// promises 5 but has 3 values, and row 1 has 4 values but only 2 prices. In row 3 the second
// numbers begin at position 3, the promised maximum, so level 1 finds 0.1 and 0.4 but level 2
// would need a position 4 that isn't there.
TEST(Gift, TableThatPromisesMoreLevelsThanItHasCapsTheLevels) {
    ProgressWorld world(TablesWithGifts(
        Row(0, 5, "[0.1,0.2,0.3]", "[1,2,3,4,5]") + "," + Row(1, 4, "[0.1,0.2,0.3,0.4]", "[1,2]") + "," +
        Row(2, 2, "[0.1,0.2]", "[5,-2]") + "," + Row(3, 3, "[0.1,0.2,0.3,0.4]", "[1,2,3]", "{1} {0}")));
    world.Start(R"({"GiftModule":{"GiftInfo":{"0":{"GiftLevel":5}}}})");
    EXPECT_EQ(world.Gift().GetGiftByID(0)->MaxLevel, 3);
    EXPECT_EQ(world.Gift().GetGiftByID(0)->GiftLevel, 3) << "saved level clamped to what the table offers";
    EXPECT_EQ(world.Gift().GetGiftByID(1)->MaxLevel, 2);
    // One negative price rules out the whole gift, even though its first price, 5, is valid.
    EXPECT_EQ(world.Gift().GetGiftByID(2)->MaxLevel, 0) << "a negative price makes it unbuyable";
    EXPECT_FALSE(world.Gift().OnUnlocked(2));
    EXPECT_EQ(world.Gift().GetGiftByID(3)->MaxLevel, 1)
        << "two numbers per level: four values give one level";
    EXPECT_TRUE(world.Log().Contains("[GiftModule] table \"Gift\" row 0: MaxLevel 5"));
}

TEST(Gift, ListCells) {
    struct Case {
        const char* cell;  // JSON of the cell
        std::vector<float> numbers;
        size_t problems;
    };
    // An element may itself be text holding several numbers, which are spliced in at its place. A
    // bad element is dropped and reported while its neighbours are kept, and missing brackets are
    // reported but the numbers still read. An empty list is valid and reports nothing; null and
    // objects give an empty list and one problem.
    const std::vector<Case> cases = {
        {R"("[0.1,0.2,0.3]")", {0.1f, 0.2f, 0.3f}, 0},
        {R"("[\"0.1,0.2,0.3\"]")", {0.1f, 0.2f, 0.3f}, 0},
        {R"("[\"0.1, 0.2\", 0.3]")", {0.1f, 0.2f, 0.3f}, 0},
        {R"([0.1,"0.2,0.3"])", {0.1f, 0.2f, 0.3f}, 0},
        {R"("[]")", {}, 0},
        {R"(5)", {5}, 0},
        {R"("[0.1,\"x\",0.3]")", {0.1f, 0.3f}, 1},
        {R"("0.1,0.2")", {0.1f, 0.2f}, 1},
        {R"("[0.1,0.2")", {0.1f, 0.2f}, 1},
        {R"(null)", {}, 1},
        {R"({"a":1})", {}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        auto cell = JToken::Parse(c.cell);
        EXPECT_EQ(ParseFloatList(cell, problems), c.numbers) << c.cell;
        EXPECT_EQ(problems.size(), c.problems) << c.cell;
    }
    std::vector<std::string> problems;
    EXPECT_EQ(ParseIntList(JToken::Parse(R"("[100,\"200,300\"]")"), problems),
              (std::vector<int>{100, 200, 300}));
    // A fraction is dropped from an integer list, not truncated to 1.
    EXPECT_EQ(ParseIntList(JToken::Parse(R"("[1.5,2]")"), problems), (std::vector<int>{2}));
    // Both calls share this list, so a total of 1 also shows that the first call reported nothing.
    EXPECT_EQ(problems.size(), 1u);
}

TEST(Debuff, RowsAreHandedOutAndNothingIsSaved) {
    ProgressWorld world;
    world.Start();
    // Uses the shipped tables, so adding or removing a debuff row there means updating this count
    // and the ids below.
    ASSERT_EQ(world.Debuff().GetDebuffs().size(), 3u);
    for (int id = 0; id < 3; ++id) {
        const Debuff* debuff = world.Debuff().GetDebuffByID(id);
        ASSERT_NE(debuff, nullptr);
        EXPECT_GT(debuff->Duration, 0.0f);
    }
    EXPECT_EQ(world.Debuff().GetDebuffByID(3), nullptr);
    const std::string save = world.SaveText();
    EXPECT_EQ(save.find("DebuffModule"), std::string::npos);
    // The document's members follow the registration order.
    std::vector<size_t> at;
    for (const char* key : {"\"GiftModule\"", "\"SkillModule\"", "\"ModGame\"", "\"SkinModule\"",
                            "\"ModDailySign\"", "\"ModLuckyTurn\""}) {
        at.push_back(save.find(key));
        // A missing key gives npos, the largest size_t, so without this check a missing last key
        // would still look sorted.
        ASSERT_NE(at.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

}  // namespace
