/*
 * Drives the prize wheel and its multiplier upgrade through a simulated screen and checks texts,
 * balances and animation. A test starts the game from a JSON save, opens the wheel and clicks
 * buttons by path. A spin press queues a video, watching it counts the spin and sets the wheel
 * going, and the prize is checked after the wheel has stopped. Frames and the clock are advanced
 * by hand, so the time scale can be 0 while the wheel still turns. The upgrade fixture builds on
 * the wheel fixture, because the upgrade opens from the wheel's button and changes the multiplier
 * shown there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ui/UIImage.h"
#include "support/DailyScreenFixture.h"
#include "ui/daily/LuckyTurnDialog.h"
#include "ui/daily/LuckyTurnUpgradeDialog.h"
#include "ui/daily/TurnItem.h"

namespace {

using GameClient::LuckyTurnDialog;
using GameClient::LuckyTurnModule;
using GameClient::LuckyTurnUpgradeDialog;
using KaloPlugin::Localization::LString;
using testsupport::kDay;
using testsupport::kNoonMarch10;

// std::to_string writes the float with six decimals, so 1.5 goes into the JSON as 1.500000. The
// save holds the wheel's module and no balances.
std::string WheelSave(int spins, float multiplier) {
    return R"({"ModLuckyTurn":{"TodayTurnTimes":)" + std::to_string(spins) +
           R"(,"LastTurnTime":1,"UpgradeTimes":)" + std::to_string(multiplier) + "}}";
}

class LuckyTurnDialogTest : public testsupport::DailyScreenFixture {
  protected:
    LuckyTurnDialog& Open(const std::string& save = "{}") {
        game.Start(save);
        LuckyTurnDialog::Show();
        EXPECT_NE(LuckyTurnDialog::Ins(), nullptr);
        return *LuckyTurnDialog::Ins();
    }
    const eng::Node& Screen() const { return LuckyTurnDialog::Ins()->GetNode(); }
    bool PressSpin() { return Click(Screen(), "Content/Panel/SpinBtn"); }
    // Watches the video and lets the wheel run until it stops (real time only).
    void SpinToTheEnd() {
        // Watching the video is what releases the wheel. The loop allows 60 frames of 0.1 s, six
        // seconds for a turn of four, and its bound keeps a wheel that fails to stop from hanging
        // the test.
        WatchVideo();
        clock.SetTimeScale(0);
        for (int i = 0; i < 60 && LuckyTurnDialog::Ins()->IsBusy(); ++i) Frame(0.1);
        clock.SetTimeScale(1);
        EXPECT_FALSE(LuckyTurnDialog::Ins()->IsBusy());
    }
    std::string FreeTimes() const { return TextAt(Screen(), "Content/Panel/Info/FreeTimes"); }
    std::string Multiplier() const { return TextAt(Screen(), "Content/Panel/Info/UpgradeTimes"); }
};

TEST_F(LuckyTurnDialogTest, AFreshSaveShowsThreeFreeSpinsTheBaseMultiplierAndThePrizes) {
    Open();
    EXPECT_EQ(FreeTimes(), T(LString::U_FREE, 3, 3));
    EXPECT_EQ(Multiplier(), "x1.0");
    EXPECT_TRUE(game.Wheel().Mark().IsNotify());
    EXPECT_EQ(bannersShown, 1);
    const char* counts[] = {"x20", "x88", "x40", "x8", "x88", "x18"};
    const char* icons[] = {"UI/i_coin",    "UI/i_diamond", "UI/i_coin",
                           "UI/i_diamond", "UI/i_coin",    "UI/i_diamond"};
    for (int i = 0; i < 6; ++i) {
        const eng::Node& item = LuckyTurnDialog::Ins()->TurnItems[static_cast<size_t>(i)]->GetNode();
        EXPECT_EQ(TextAt(item, "Count"), counts[i]) << i;
        EXPECT_EQ(item.Find("Icon")->GetBehaviour<eng::UIImage>()->SpriteName(), icons[i]) << i;
    }
}

TEST_F(LuckyTurnDialogTest, EachSectorStopsUnderThePointer) {
    Open();
    LuckyTurnDialog& dialog = *LuckyTurnDialog::Ins();
    const eng::Vec3 centre = dialog.goCircle->WorldPosition();
    for (size_t i = 0; i < 6; ++i) {
        // A spin ends on the sector's angle plus 1800, five whole turns, so the test sets that
        // angle directly. The label must then lie within half a unit of the centre's x and over
        // 100 above it.
        dialog.goCircle->SetRotationZ(LuckyTurnDialog::_sectorsAngles[i] + 1800);
        const eng::Vec3 label = dialog.TurnItems[i]->GetNode().WorldPosition();
        EXPECT_NEAR(label.x, centre.x, 0.5f) << "sector " << i;
        EXPECT_GT(label.y, centre.y + 100) << "sector " << i;
        // The label reads upright there.
        EXPECT_NEAR(std::remainder(dialog.TurnItems[i]->GetNode().WorldRotationZ(), 360.0f), 0, 0.01f) << i;
    }
}

TEST_F(LuckyTurnDialogTest, ASpinTurnsFiveTimesOnRealTimeAndPaysTheSectorItStopsOn) {
    Open();
    ASSERT_TRUE(PressSpin());
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(game.Wheel().TodayTurnTimes(), 0);  // nothing counted before the video

    WatchVideo();
    LuckyTurnDialog& dialog = *LuckyTurnDialog::Ins();
    EXPECT_EQ(game.Wheel().TodayTurnTimes(), 1);
    EXPECT_EQ(FreeTimes(), T(LString::U_FREE, 2, 3));
    const int sector = dialog.currentIndex;
    EXPECT_FLOAT_EQ(dialog.finalAngle, LuckyTurnDialog::_sectorsAngles[static_cast<size_t>(sector)] + 1800);
    EXPECT_FALSE(dialog.isStarted);  // starts after the end of this frame
    // A zero-length frame lets the delayed start happen without using up turning time.
    Frame(0.0);
    EXPECT_TRUE(dialog.isStarted);

    // The game's time scale is 0 while the wheel turns (as behind a pause): it turns all the same.
    clock.SetTimeScale(0);
    Frames(20, 0.1);  // two seconds: half-way in time, most of the way in angle
    EXPECT_GT(dialog.goCircle->RotationZ(), 900);
    EXPECT_LT(dialog.goCircle->RotationZ(), dialog.finalAngle);
    // With the 20 frames before, these 21 make 4.1 s, one frame past the four-second turn, which
    // leaves room for rounding in the sum of the steps.
    Frames(21, 0.1);
    EXPECT_FALSE(dialog.isStarted);
    EXPECT_NEAR(dialog.goCircle->RotationZ(), dialog.finalAngle, 0.5f);
    // The next spin starts from the resting angle with whole turns removed: with a sector angle of
    // 60 the wheel ends at 1860 and startAngle becomes 60.
    EXPECT_FLOAT_EQ(dialog.startAngle, std::fmod(dialog.finalAngle, 360.0f));

    const auto& prize = LuckyTurnModule::arrTurnData[static_cast<size_t>(sector)];
    const bool coin = prize.CurrencyType == GameClient::CurrencyType::Coin;
    // The save was empty and the multiplier is 1, so the balance in the prize's currency must
    // equal the plain count.
    EXPECT_EQ(coin ? game.Game().Coin() : game.Game().Diamond(), prize.Count);
    EXPECT_EQ(Tip(), T(coin ? LString::U_CONGRATULATIONGAINCOIN : LString::U_CONGRATULATIONGAINDIAMOND,
                       std::to_string(prize.Count)));
}

TEST_F(LuckyTurnDialogTest, TheMultiplierInForceWhenTheWheelStopsScalesThePrize) {
    Open(WheelSave(0, 1.5f));
    EXPECT_EQ(Multiplier(), "x1.5");
    ASSERT_TRUE(PressSpin());
    SpinToTheEnd();
    const int sector = LuckyTurnDialog::Ins()->currentIndex;
    const auto& prize = LuckyTurnModule::arrTurnData[static_cast<size_t>(sector)];
    // The payment is a whole number, so the product is cut to int: at 1.5 a prize of 18 pays 27
    // and one of 88 pays 132.
    const int paid = static_cast<int>(1.5f * static_cast<float>(prize.Count));
    const bool coin = prize.CurrencyType == GameClient::CurrencyType::Coin;
    EXPECT_EQ(coin ? game.Game().Coin() : game.Game().Diamond(), paid);
    EXPECT_NE(Tip().find(std::to_string(paid)), std::string::npos) << Tip();
}

TEST_F(LuckyTurnDialogTest, WhileTheWheelTurnsSpinsAndClosingAreRefusedButTheUpgradeOpens) {
    Open();
    ASSERT_TRUE(PressSpin());
    WatchVideo();
    Frame(0.1);
    ASSERT_TRUE(LuckyTurnDialog::Ins()->IsBusy());

    // The click itself still succeeds while the wheel turns, so a refusal is seen in its effects:
    // no new video is queued, the dialog stays and the banner is not hidden.
    ASSERT_TRUE(PressSpin());
    EXPECT_TRUE(videos.empty());
    ASSERT_TRUE(Click(Screen(), "Content/Panel/CloseBtn"));
    PressBack();
    EXPECT_NE(LuckyTurnDialog::Ins(), nullptr);
    EXPECT_EQ(bannersHidden, 0);

    ASSERT_TRUE(Click(Screen(), "Content/Panel/UpgradeBtn"));
    EXPECT_NE(LuckyTurnUpgradeDialog::Ins(), nullptr);
    EXPECT_EQ(StackDepth(), 2u);
}

TEST_F(LuckyTurnDialogTest, AfterThreeSpinsTheMarkGoesOutAndAFourthPressSaysNoTimes) {
    Open();
    for (int spin = 0; spin < 3; ++spin) {
        ASSERT_TRUE(PressSpin());
        SpinToTheEnd();
    }
    EXPECT_EQ(FreeTimes(), T(LString::U_FREE, 0, 3));
    EXPECT_FALSE(game.Wheel().Mark().IsNotify());
    ASSERT_TRUE(PressSpin());
    EXPECT_TRUE(videos.empty());
    EXPECT_EQ(Tip(), T(LString::U_NOTIMES));

    // The next day the count and the multiplier are back.
    game.SetNow(kNoonMarch10 + kDay);
    game.RunTimers(2);
    LuckyTurnDialog::Ins()->RefreshInfo();
    EXPECT_EQ(FreeTimes(), T(LString::U_FREE, 3, 3));
    EXPECT_EQ(Multiplier(), "x1.0");
}

TEST_F(LuckyTurnDialogTest, AVideoNotWatchedOrNotReadyGivesNoSpin) {
    Open();
    // Both failures run on the same open dialog, so the second press also shows that an unfinished
    // video leaves the wheel ready for another try.
    for (bool ready : {true, false}) {
        ASSERT_TRUE(PressSpin());
        if (ready)
            VideoUnfinished();
        else
            VideoNotReady();
        EXPECT_FALSE(LuckyTurnDialog::Ins()->IsBusy());
        EXPECT_EQ(game.Wheel().TodayTurnTimes(), 0);
        EXPECT_EQ(Tip(), T(ready ? LString::U_ADNOTCOMPLETE : LString::U_ADNOTREADY));
    }
}

TEST_F(LuckyTurnDialogTest, TheLampsAlternateSlowlyAtRestAndQuicklyWhileTurning) {
    Open();
    LuckyTurnDialog& dialog = *LuckyTurnDialog::Ins();
    ASSERT_EQ(dialog.goLight.size(), 16u);
    auto lit = [&](size_t k) { return dialog.goLight[k]->Child(0)->ActiveSelf(); };
    EXPECT_TRUE(lit(0));
    EXPECT_FALSE(lit(1));
    Frames(6, 0.1);  // 0.6 s: one slow step
    EXPECT_EQ(dialog.LampStep(), 1);
    EXPECT_FALSE(lit(0));
    EXPECT_TRUE(lit(1));

    ASSERT_TRUE(PressSpin());
    WatchVideo();
    const int before = dialog.LampStep();
    // What is left of the slow step, then a step every tenth of a second.
    Frames(15, 0.1);
    // If up to 0.6 s goes to the slow step still under way, 0.9 s remain for nine quick steps. The
    // slow pace would bring far fewer in the same 1.5 s.
    EXPECT_GE(dialog.LampStep() - before, 9);
}

TEST_F(LuckyTurnDialogTest, TheCloseButtonAndTheBackKeyCloseAnIdleWheel) {
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "Back key" : "close button");
        Open();
        if (useKey)
            PressBack();
        else
            ASSERT_TRUE(Click(Screen(), "Content/Panel/CloseBtn"));
        EXPECT_EQ(LuckyTurnDialog::Ins(), nullptr);
        EXPECT_EQ(StackDepth(), 0u);
        Frame();
    }
    EXPECT_EQ(bannersHidden, 2);
}

TEST(LuckyTurnSpinAngle, EasesFromStartToEnd) {
    EXPECT_FLOAT_EQ(LuckyTurnDialog::SpinAngle(30, 1830, 0), 30);
    // The turn lasts four seconds, and at 2 s exactly half of the 1800 degrees are done: 30 + 900
    // = 930.
    EXPECT_FLOAT_EQ(LuckyTurnDialog::SpinAngle(30, 1830, 2), 930);
    EXPECT_FLOAT_EQ(LuckyTurnDialog::SpinAngle(30, 1830, 4), 1830);
    float last = 30;
    for (float t = 0.1f; t <= 4; t += 0.1f) {
        const float angle = LuckyTurnDialog::SpinAngle(30, 1830, t);
        EXPECT_GT(angle, last);
        last = angle;
    }
}

// ---- the multiplier upgrade ----

class LuckyTurnUpgradeTest : public LuckyTurnDialogTest {
  protected:
    void OpenUpgrade(const std::string& save, int diamonds) {
        Open(save);
        // Diamonds are set after Open, because Open starts the game from a save without a diamond
        // balance. ASSERT macros need a void function, and a failure leaves this helper but not
        // the test that called it.
        game.Game().SetDiamond(diamonds);
        ASSERT_TRUE(Click(Screen(), "Content/Panel/UpgradeBtn"));
        ASSERT_NE(LuckyTurnUpgradeDialog::Ins(), nullptr);
    }
    const eng::Node& Upgrade() const { return LuckyTurnUpgradeDialog::Ins()->GetNode(); }
    bool PressOk() { return Click(Upgrade(), "Content/Panel/OkBtn"); }
};

TEST_F(LuckyTurnUpgradeTest, ShowsTheStepAndItsPrice) {
    OpenUpgrade("{}", 10);
    EXPECT_EQ(TextAt(Upgrade(), "Content/Panel/BeforeBox/Before"), "1");
    EXPECT_EQ(TextAt(Upgrade(), "Content/Panel/AfterBox/After"), "1.5");
    EXPECT_EQ(TextAt(Upgrade(), "Content/Panel/Price/Cost"), "x1");
}

TEST_F(LuckyTurnUpgradeTest, BuyingAtTheExactPriceRaisesTheMultiplierRefreshesTheWheelAndCloses) {
    OpenUpgrade("{}", 1);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(game.Game().Diamond(), 0);
    EXPECT_FLOAT_EQ(game.Wheel().UpgradeTimes(), 1.5f);
    EXPECT_EQ(Tip(), T(LString::U_GAINITEMTIMES, "0.5"));
    EXPECT_EQ(LuckyTurnUpgradeDialog::Ins(), nullptr);
    // The test does not call RefreshInfo, so the purchase itself must redraw the wheel's text.
    EXPECT_EQ(Multiplier(), "x1.5");
    EXPECT_EQ(StackDepth(), 1u);
}

TEST_F(LuckyTurnUpgradeTest, RefusalsChangeNothing) {
    // The step from 1.5 costs 3, so 2 diamonds fall one short. The last two rows fix the order of
    // the checks: at 3.0 with 20 diamonds the limit is reported, but with 0 the lack of diamonds
    // comes first.
    const struct {
        const char* name;
        float multiplier;
        int diamonds;
        std::string tip;
    } cases[] = {
        {"one diamond short", 1.5f, 2, T(LString::U_LACKDIAMOND)},
        {"at the top", 3.0f, 20, T(LString::U_UPGRADE_UPPERLIMIT)},
        {"at the top and short", 3.0f, 0, T(LString::U_LACKDIAMOND)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenUpgrade(WheelSave(0, c.multiplier), c.diamonds);
        ASSERT_TRUE(PressOk());
        EXPECT_EQ(Tip(), c.tip);
        EXPECT_EQ(game.Game().Diamond(), c.diamonds);
        EXPECT_FLOAT_EQ(game.Wheel().UpgradeTimes(), c.multiplier);
        EXPECT_NE(LuckyTurnUpgradeDialog::Ins(), nullptr);
        // The refused upgrade stays open, so the first Back removes it and the second removes the
        // wheel, which clears the stack for the next case.
        menu->Back(true);
        menu->Back(true);
    }
}

TEST_F(LuckyTurnUpgradeTest, FourStepsCostOneThreeFiveAndEightDiamondsAndReachThree) {
    Open();
    // 17 is 1 + 3 + 5 + 8, so the last purchase empties the balance, and four steps of 0.5 lead
    // from 1.0 to 3.0.
    game.Game().SetDiamond(17);
    for (int cost : {1, 3, 5, 8}) {
        const int before = game.Game().Diamond();
        ASSERT_TRUE(Click(Screen(), "Content/Panel/UpgradeBtn"));
        EXPECT_EQ(TextAt(Upgrade(), "Content/Panel/Price/Cost"), "x" + std::to_string(cost));
        ASSERT_TRUE(PressOk());
        EXPECT_EQ(before - game.Game().Diamond(), cost);
    }
    EXPECT_EQ(Multiplier(), "x3.0");
    EXPECT_EQ(game.Game().Diamond(), 0);
}

TEST_F(LuckyTurnUpgradeTest, TheBackKeyClosesOnlyTheUpgradeAbovetheWheel) {
    OpenUpgrade("{}", 0);
    PressBack();
    EXPECT_EQ(LuckyTurnUpgradeDialog::Ins(), nullptr);
    EXPECT_NE(LuckyTurnDialog::Ins(), nullptr);
    EXPECT_EQ(StackDepth(), 1u);
    Frame();
    PressBack();
    EXPECT_EQ(LuckyTurnDialog::Ins(), nullptr);
}

}  // namespace
