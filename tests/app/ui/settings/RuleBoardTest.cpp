// The rules board: shown with the banner, closed with the banner hidden before the caller's callback,
// the remote's wording on TV boxes, and Back.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "localization/LocalizedUtil.h"
#include "support/ShopSettingsFixture.h"
#include "ui/settings/RuleBoard.h"

namespace {

using GameClient::RuleBoard;
using KaloPlugin::Localization::LocalizedUtil;

class RuleBoardTest : public testsupport::ShopSettingsFixture {};

TEST_F(RuleBoardTest, ShowsTheRulesWithTheBannerAndHidesItBeforeTheCallbackRuns) {
    // The callback writes into the same list as the banner hooks, so a single comparison proves
    // that hideBanner comes before callBack.
    RuleBoard::Show([&] { calls.push_back("callBack"); });
    EXPECT_EQ(TopGroup(), std::vector<std::string>{"UI/RuleBoard"});
    EXPECT_EQ(TextAt("RuleBoard", "Content/Rules"), LocalizedUtil::T("U_RULEINSTRUCTION"));
    // Checked apart from the equality above, which would also hold if both sides still had the raw
    // marks.
    EXPECT_NE(TextAt("RuleBoard", "Content/Rules").find('\n'), std::string::npos);  // "$$$" are line breaks
    EXPECT_EQ(TextAt("RuleBoard", "Content/Red/Text"), LocalizedUtil::T("U_REDBLOCK"));
    EXPECT_EQ(TextAt("RuleBoard", "Content/Blue/Text"), LocalizedUtil::T("U_BLUEBLOCK"));
    EXPECT_EQ(calls, std::vector<std::string>{"showBanner"});
    ASSERT_TRUE(Click("RuleBoard", "Content/CloseBtn"));
    EXPECT_EQ(calls, (std::vector<std::string>{"showBanner", "hideBanner", "callBack"}));
    EXPECT_EQ(GroupCount(), 0u);
}

TEST_F(RuleBoardTest, OnATvBoxTheTextsSpeakOfTheRemote) {
    // The mode is set before Show so that the board opens with the remote's texts.
    progress.Client().Config.TVMode = true;
    RuleBoard::Show({});
    const std::string rules = TextAt("RuleBoard", "Content/Rules");
    EXPECT_EQ(rules, LocalizedUtil::T(RuleBoard::kTvRulesKey));
    EXPECT_EQ(TextAt("RuleBoard", "Content/Blue/Text"), LocalizedUtil::T(RuleBoard::kTvBlueRowKey));
    // The search is case-sensitive, hence both spellings. Equality with the translated key alone
    // would not notice a TV text that still speaks of tapping.
    for (const char* word : {"Tap", "tap"}) {
        EXPECT_EQ(rules.find(word), std::string::npos);
        EXPECT_EQ(TextAt("RuleBoard", "Content/Blue/Text").find(word), std::string::npos);
    }
}

TEST_F(RuleBoardTest, BackClosesItAndRunsTheCallback) {
    int closed = 0;
    RuleBoard::Show([&] { ++closed; });
    Frame(0.05);
    PressBack();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GroupCount(), 0u);
    // Back must have the same effects as the close button: the banner hidden once and the callback
    // run once.
    EXPECT_EQ(Count("hideBanner"), 1);
}

}  // namespace
