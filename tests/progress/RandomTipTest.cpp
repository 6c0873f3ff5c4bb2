/*
 * Draws random tips from a started ProgressWorld and compares them with the tip table: the stored
 * "lang" value picks the column, and an empty table gives an empty text plus a log entry.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/prefs/PlayerPrefsAES.h"
#include "engine/random/Random.h"
#include "support/ProgressWorld.h"

namespace {

using namespace GameClient;
using KaloPlugin::Security::PlayerPrefsAES;
using testsupport::ProgressWorld;

TEST(RandomTip, TipsComeInThePlayersLanguageFromAcrossTheTable) {
    ProgressWorld world;
    world.Start();
    const auto& tips = world.Tips().getRandomTips();
    ASSERT_GE(tips.size(), 20u);
    struct Case {
        const char* lang;
        const std::string RandomTip::*column;
    };
    for (const Case& c : {Case{"zht", &RandomTip::Tip_zht}, Case{"zh", &RandomTip::Tip_zh},
                          Case{"fr", &RandomTip::Tip_en}, Case{"EN", &RandomTip::Tip_en}}) {
        PlayerPrefsAES::SetString("lang", c.lang);
        // Both sets hold distinct texts, so two rows with the same wording count once on each side
        // of the size comparison.
        std::set<std::string> column;
        for (const RandomTip& tip : tips) column.insert(tip.*(c.column));
        std::set<std::string> drawn;
        // A fixed seed makes the draws repeatable, so the coverage check after the loop does not
        // pass or fail by chance.
        eng::Random::Seed(3);
        for (int i = 0; i < 400; ++i) {
            std::string tip = world.Tips().GetRandomTip();
            EXPECT_TRUE(column.contains(tip)) << c.lang << ": " << tip;
            drawn.insert(tip);
        }
        EXPECT_EQ(drawn.size(), column.size()) << "every tip comes up in 400 draws";
    }
    EXPECT_EQ(world.Tips().ToJsonKey(), "");
}

TEST(RandomTip, NoTipsGiveAnEmptyText) {
    ProgressWorld world(R"({"RandomTip":{"Columes":["ID","Tip_zh","Tip_en","Tip_zht"],"Values":[]}})");
    world.Start();
    EXPECT_EQ(world.Tips().GetRandomTip(), "");
    EXPECT_TRUE(world.Log().Contains("no tips"));
}

}  // namespace
