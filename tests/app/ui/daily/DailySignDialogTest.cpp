/*
 * Plays the seven-day sign-in calendar through its dialog at a fixed noon and checks coins, ticks,
 * tips and the save. Open starts a game from a save text and shows the dialog, whose status
 * follows from the calendar day of the last sign: today, yesterday or earlier. The plain button
 * pays at once, while the video button pays nothing until the test plays the video's outcome. A
 * dialog is closed before the next one is opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UIImage.h"
#include "support/DailyScreenFixture.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/daily/SignItem.h"

namespace {

using GameClient::DailySignDialog;
using GameClient::DailyStatus;
using GameClient::SignItem;
using KaloPlugin::Localization::LString;
using testsupport::kDay;
using testsupport::kNoonMarch10;

// 2024-03-10 00:00:00 in UTC+8, the fixture's today.
constexpr int64_t kMidnightMarch10 = kNoonMarch10 - 12 * 3600;

// With dayNum 3 the save says that days 1 to 3 are signed, the last of them at lastSign, a time in
// seconds.
std::string SaveWith(int dayNum, int64_t lastSign) {
    return R"({"ModDailySign":{"LastSignTime":)" + std::to_string(lastSign) + R"(,"DayNum":)" +
           std::to_string(dayNum) + "}}";
}

class DailySignDialogTest : public testsupport::DailyScreenFixture {
  protected:
    // Each call starts the game afresh from the save, so coins and sign state do not carry over
    // from one call to the next.
    DailySignDialog& Open(const std::string& save = "{}") {
        game.Start(save);
        DailySignDialog::Show();
        EXPECT_NE(DailySignDialog::Ins(), nullptr);
        return *DailySignDialog::Ins();
    }
    const eng::Node& Screen() const { return DailySignDialog::Ins()->GetNode(); }
    // Days count from 1 and SignItems from 0, so day 7 is index 6; at() throws for a day outside
    // the list.
    SignItem& Cell(int day) const {
        return *DailySignDialog::Ins()->SignItems.at(static_cast<size_t>(day - 1));
    }
    // "T" ticked, "*" highlighted (today), "." plain, one character per day.
    std::string Calendar() const {
        // The tick is tested first, so a day signed today reads T and not *. After three signs the
        // text is TTT*... while today can still be signed, and TTT.... if the third sign was made
        // today.
        std::string out;
        for (int day = 1; day <= 7; ++day)
            out += Cell(day).IsTicked() ? 'T' : Cell(day).IsToday() ? '*' : '.';
        return out;
    }
    bool ButtonsShown() const { return Shown(Screen(), "Content/Panel/Buttons"); }
    bool SignedTipShown() const { return Shown(Screen(), "Content/Panel/SignedTip"); }
};

TEST_F(DailySignDialogTest, AFreshSaveHighlightsDayOneAndThePlainSignPaysThirtyCoins) {
    Open();
    EXPECT_EQ(game.Sign().Status(), DailyStatus::CanGet);
    EXPECT_EQ(Calendar(), "*......");
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(SignedTipShown());
    EXPECT_EQ(bannersShown, 1);
    // Each cell shows its reward and the calendar's day labels.
    EXPECT_EQ(TextAt(Cell(1).GetNode(), "NoSigned/Count"), "x30");
    EXPECT_EQ(TextAt(Cell(7).GetNode(), "NoSigned/Count"), "x30");
    EXPECT_EQ(Cell(3).imgCurrency->GetBehaviour<eng::UIImage>()->SpriteName(), "UI/i_diamond");
    EXPECT_EQ(Cell(4).imgCurrency->GetBehaviour<eng::UIImage>()->SpriteName(), "UI/i_coin");
    EXPECT_EQ(TextAt(Cell(4).GetNode(), "DayText"), "Day 4");

    ASSERT_TRUE(Click(Screen(), "Content/Panel/Buttons/SignBtn"));
    EXPECT_EQ(game.Game().Coin(), 30);
    EXPECT_EQ(game.Sign().DayNum(), 1);
    EXPECT_EQ(Tip(), T(LString::U_CONGRATULATIONGAINCOIN, 30));
    EXPECT_EQ(Calendar(), "T......");
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(SignedTipShown());
    EXPECT_FALSE(game.Sign().Mark().IsNotify());
    EXPECT_NE(game.Data().ReadFile("SaveData").find(R"("DayNum":1)"), std::string::npos);

    // A second press (the button is hidden, but a key or a stale tap could still reach it) pays nothing.
    DailySignDialog::Ins()->BtnSign();
    EXPECT_EQ(game.Game().Coin(), 30);
}

TEST_F(DailySignDialogTest, TheTickPopsFromOneAndAHalfToItsOwnScale) {
    Open();
    ASSERT_TRUE(Click(Screen(), "Content/Panel/Buttons/SignBtn"));
    eng::Node& tick = *Cell(1).imgTick;
    EXPECT_FLOAT_EQ(tick.LocalScale().x, 1.5f);
    clock.SetTimeScale(0);  // the pop runs on real time
    // 0.4 s of real time pass while game time stands still; a pop driven by scaled time would stay
    // at 1.5.
    Frames(4, 0.1);
    EXPECT_FLOAT_EQ(tick.LocalScale().x, 1.0f);
}

TEST_F(DailySignDialogTest, TheVideoSignPaysDoubleOnlyWhenWatched) {
    const struct {
        const char* name;
        int outcome;  // 0 watched, 1 unfinished, 2 not ready
        int coins;
        bool plainWorksAfter;
        std::string tip;
    } cases[] = {
        {"watched", 0, 60, false, T(LString::U_CONGRATULATIONGAINCOIN, 60)},
        {"unfinished", 1, 0, false, T(LString::U_ADNOTCOMPLETE)},
        {"not ready", 2, 0, true, T(LString::U_ADNOTREADY)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ASSERT_TRUE(Click(Screen(), "Content/Panel/Buttons/DoubleSign"));
        ASSERT_EQ(videos.size(), 1u);
        EXPECT_TRUE(DailySignDialog::Ins()->isSignAD);
        // While the video is out the plain button does nothing.
        DailySignDialog::Ins()->BtnSign();
        EXPECT_EQ(game.Game().Coin(), 0);

        if (c.outcome == 0) WatchVideo();
        if (c.outcome == 1) VideoUnfinished();
        if (c.outcome == 2) VideoNotReady();
        EXPECT_EQ(game.Game().Coin(), c.coins);
        EXPECT_EQ(Tip(), c.tip);
        // The flag must be off after a watched video or one that was not ready. After an
        // unfinished one this condition is false whatever the flag holds; the refused plain sign
        // below covers that case.
        EXPECT_FALSE(DailySignDialog::Ins()->isSignAD && c.outcome != 1);

        DailySignDialog::Ins()->BtnSign();
        // Watched stays at 60 and unfinished at 0, since neither lets the plain sign pay; only a
        // video that was not ready leaves the player the plain 30.
        EXPECT_EQ(game.Game().Coin(), c.plainWorksAfter ? 30 : c.coins);
        menu->Back(true);
    }
}

TEST_F(DailySignDialogTest, ReopeningOnTheDaySignedShowsTheNoteAndEverySignedDayTicked) {
    Open(SaveWith(3, kNoonMarch10 - 3600));
    EXPECT_EQ(game.Sign().Status(), DailyStatus::AlreadyGet);
    EXPECT_EQ(Calendar(), "TTT....");
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(SignedTipShown());
    EXPECT_EQ(DailySignDialog::Ins()->todayItem, nullptr);
}

TEST_F(DailySignDialogTest, DaySevenPaysThirtyDiamondsAndTheNextDayStartsAgain) {
    Open(SaveWith(6, kNoonMarch10 - kDay));
    EXPECT_EQ(Calendar(), "TTTTTT*");
    ASSERT_TRUE(Click(Screen(), "Content/Panel/Buttons/SignBtn"));
    EXPECT_EQ(game.Game().Diamond(), 30);
    EXPECT_EQ(Tip(), T(LString::U_CONGRATULATIONGAINDIAMOND, 30));
    EXPECT_EQ(Calendar(), "TTTTTTT");
    menu->Back(true);

    game.SetNow(kNoonMarch10 + kDay);
    // Show is used and not Open, which would restart the game from a save and lose the sign just
    // made. The count goes from 7 back to 0 only once the next day has come; on the day itself all
    // seven stay ticked.
    DailySignDialog::Show();
    EXPECT_EQ(game.Sign().DayNum(), 0);
    EXPECT_EQ(Calendar(), "*......");
}

TEST_F(DailySignDialogTest, MissedDaysDoNotResetTheCycle) {
    // Day 3 signed three days ago: a break, but the next sign pays day 4.
    Open(SaveWith(3, kNoonMarch10 - 3 * kDay));
    EXPECT_EQ(game.Sign().Status(), DailyStatus::Break);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_EQ(Calendar(), "TTT*...");
    ASSERT_TRUE(Click(Screen(), "Content/Panel/Buttons/SignBtn"));
    // 66 coins are the reward of day 4; a cycle set back to day 1 would have paid 30.
    EXPECT_EQ(game.Game().Coin(), 66);
}

TEST_F(DailySignDialogTest, TheDayBoundariesOfTheLastSign) {
    // Calendar days decide, not elapsed hours: at noon this sign is 36 hours old and still counts
    // as yesterday's, while one second more makes it a break.
    Open(SaveWith(1, kMidnightMarch10 - kDay));  // yesterday 00:00:00
    EXPECT_EQ(game.Sign().Status(), DailyStatus::CanGet);
    menu->Back(true);
    Open(SaveWith(1, kMidnightMarch10 - kDay - 1));  // the day before yesterday 23:59:59
    EXPECT_EQ(game.Sign().Status(), DailyStatus::Break);
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(DailySignDialogTest, TheCloseButtonAndTheBackKeyTakeTheBannerDownAndClose) {
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "Back key" : "close button");
        Open();
        const int hiddenBefore = bannersHidden;
        ASSERT_EQ(StackDepth(), 1u);
        if (useKey)
            PressBack();
        else
            ASSERT_TRUE(Click(Screen(), "Content/Panel/CloseBtn"));
        EXPECT_EQ(StackDepth(), 0u);
        EXPECT_EQ(DailySignDialog::Ins(), nullptr);
        EXPECT_EQ(bannersHidden, hiddenBefore + 1);
        Frame();
    }
}

TEST_F(DailySignDialogTest, AVideoThatEndsAfterTheDialogHasGoneStillPays) {
    Open();
    ASSERT_TRUE(Click(Screen(), "Content/Panel/Buttons/DoubleSign"));
    menu->Back(true);
    Frame();
    // The dialog is gone by now, so the finished video must pay into the game data without needing
    // it.
    WatchVideo();
    EXPECT_EQ(game.Game().Coin(), 60);
    EXPECT_EQ(game.Sign().DayNum(), 1);
}

}  // namespace
