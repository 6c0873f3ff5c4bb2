// The settings board: switches set from the stored settings, each switch's effect on the stored value,
// the audio players and the reminder schedule, the buttons that show only while configured, and the
// other buttons and Back.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UISelectable.h"
#include "progress/common/CommonDefine.h"
#include "support/ShopSettingsFixture.h"
#include "ui/settings/LanguageBoard.h"
#include "ui/settings/SettingBoard.h"

namespace {

using GameClient::CommonDefine;
using GameClient::SettingBoard;

class SettingBoardTest : public testsupport::ShopSettingsFixture {
  protected:
    // A missing node also reads as false, so a false result alone does not prove that the row
    // exists. A node that is found must carry a UIToggle.
    bool Switch(const std::string& row) const {
        eng::Node* node = Find("SettingBoard", "Content/" + row + "/Switch");
        return node && node->GetBehaviour<eng::UIToggle>()->IsOn();
    }
    // Flips a row's switch as a tap would.
    void Flip(const std::string& row) {
        // The frame after the click gives the pictures time to follow the toggle before a test
        // reads them. The helper returns void because ASSERT_TRUE needs that.
        ASSERT_TRUE(Click("SettingBoard", "Content/" + row + "/Switch"));
        Frame(0.05);
    }
    // Which picture each row shows: "on" (feature on) or "off", and which switch look.
    std::string Look(const std::string& row) const {
        // The pictures are read separately, so a row showing both at once gives onoff and a row
        // showing neither gives an empty part; neither result matches on/on or off/off.
        const std::string base = "Content/" + row + "/";
        std::string icon = ActiveAt("SettingBoard", base + "Icon/On") ? "on" : "";
        if (ActiveAt("SettingBoard", base + "Icon/Off")) icon += "off";
        std::string knob = ActiveAt("SettingBoard", base + "Switch/SwitchOn") ? "on" : "";
        if (ActiveAt("SettingBoard", base + "Switch/SwitchOff")) knob += "off";
        return icon + "/" + knob;
    }
    bool MusicMuted() { return audio.MusicTrack().Muted(); }
    bool EffectsMuted() { return audio.Effects().Muted(); }
};

TEST_F(SettingBoardTest, TheSwitchesShowTheStoredSettingsInverted) {
    struct Case {
        bool isMute, soundOn, pushOn;
    };
    // IsMute holds true while the music is on, and a switch that is on means its feature is off.
    // Case{false, true, false} therefore expects Sound on, Voice off and Push on, the music muted,
    // and cleanNotifications without readyNotifications.
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.isMute << c.soundOn << c.pushOn);
        CommonDefine::SetIsMute(c.isMute);
        CommonDefine::SetSound_On(c.soundOn);
        CommonDefine::SetPush_On(c.pushOn);
        // Earlier rounds leave entries in the shared list, so it is emptied right before Show,
        // whose own calls are compared below.
        calls.clear();
        SettingBoard::Show();
        Frame(0.05);
        EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/SettingBoard"}));
        EXPECT_EQ(Switch("Sound"), !c.isMute);
        EXPECT_EQ(Switch("Voice"), !c.soundOn);
        EXPECT_EQ(Switch("Push"), !c.pushOn);
        EXPECT_EQ(Look("Sound"), c.isMute ? "on/on" : "off/off");
        EXPECT_EQ(Look("Voice"), c.soundOn ? "on/on" : "off/off");
        EXPECT_EQ(Look("Push"), c.pushOn ? "on/on" : "off/off");
        EXPECT_EQ(MusicMuted(), !c.isMute);
        EXPECT_EQ(EffectsMuted(), !c.soundOn);
        // Applying the reminder setting cancels the schedule and, with reminders on, sets it up again.
        std::vector<std::string> expected{"cleanNotifications"};
        if (c.pushOn) expected.push_back("readyNotifications");
        EXPECT_EQ(calls, expected);
        // The stored values are unchanged by showing them.
        EXPECT_EQ(CommonDefine::IsMute(), c.isMute);
        EXPECT_EQ(CommonDefine::Sound_On(), c.soundOn);
        EXPECT_EQ(CommonDefine::Push_On(), c.pushOn);
        SettingBoard::Ins()->OnClose();
        ASSERT_EQ(GroupCount(), 0u);
    }
}

TEST_F(SettingBoardTest, TheMusicSwitchSilencesOnlyTheMusicAndStoresIt) {
    SettingBoard::Show();
    // Music and effects start out on, so the first flip turns the music off: the switch goes on
    // and IsMute becomes false.
    Flip("Sound");
    EXPECT_FALSE(CommonDefine::IsMute());
    EXPECT_TRUE(MusicMuted());
    EXPECT_FALSE(EffectsMuted());
    EXPECT_EQ(Look("Sound"), "off/off");

    // Both off, then the effects back on while the music stays off.
    Flip("Voice");
    EXPECT_TRUE(EffectsMuted());
    // Turning the effects back on must not lift the music's mute, so the two have to be muted
    // separately and not through one shared flag.
    Flip("Voice");
    EXPECT_TRUE(CommonDefine::Sound_On());
    EXPECT_FALSE(EffectsMuted());
    EXPECT_TRUE(MusicMuted());

    Flip("Sound");
    EXPECT_TRUE(CommonDefine::IsMute());
    EXPECT_FALSE(MusicMuted());
    EXPECT_FALSE(EffectsMuted());
    EXPECT_EQ(Look("Sound"), "on/on");
}

TEST_F(SettingBoardTest, TheEffectsSwitchSilencesOnlyTheEffects) {
    SettingBoard::Show();
    Flip("Voice");
    EXPECT_FALSE(CommonDefine::Sound_On());
    EXPECT_TRUE(EffectsMuted());
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(Look("Voice"), "off/off");
    Flip("Voice");
    EXPECT_TRUE(CommonDefine::Sound_On());
    EXPECT_FALSE(EffectsMuted());
}

TEST_F(SettingBoardTest, TheReminderSwitchCancelsTheScheduleAndSetsItUpAgainWhenTurnedBack) {
    SettingBoard::Show();
    // Showing the board already records cleanNotifications and, with reminders on,
    // readyNotifications, so the list is cleared to leave just the calls made by the flip.
    calls.clear();
    Flip("Push");
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(eng::Preferences::Main().GetInt(CommonDefine::kPushOnKey, -1), 0);
    EXPECT_EQ(calls, std::vector<std::string>{"cleanNotifications"});
    EXPECT_EQ(Look("Push"), "off/off");
    calls.clear();
    Flip("Push");
    EXPECT_EQ(eng::Preferences::Main().GetInt(CommonDefine::kPushOnKey, -1), 1);
    // Cancelling comes first here too, so the new schedule is not added on top of an old one.
    EXPECT_EQ(calls, (std::vector<std::string>{"cleanNotifications", "readyNotifications"}));
}

TEST_F(SettingBoardTest, RedeemAndReviewButtonsShowFromTheFrameAfterTheConfigurationAllowsThem) {
    // The reference reaches the live configuration, so the changes below take effect on the open
    // board without showing it again. The two flags change in separate steps, which shows that the
    // review button does not follow the redeem flag.
    GameClient::ClientConfig& config = progress.Client().Config;
    config.SupportCDKey = false;
    config.SupportReview = false;
    SettingBoard::Show();
    Frame(0.05);
    EXPECT_FALSE(ActiveAt("SettingBoard", "Content/CodeBtn"));
    EXPECT_FALSE(ActiveAt("SettingBoard", "Content/ReviewBtn"));
    config.SupportCDKey = true;  // the server's configuration arrives
    Frame(0.05);
    EXPECT_TRUE(ActiveAt("SettingBoard", "Content/CodeBtn"));
    EXPECT_FALSE(ActiveAt("SettingBoard", "Content/ReviewBtn"));
    config.SupportReview = true;
    Frame(0.05);
    EXPECT_TRUE(ActiveAt("SettingBoard", "Content/ReviewBtn"));
}

TEST_F(SettingBoardTest, TheButtonsOpenTheLanguageBoardTheReviewPageAndTheRedeemBoard) {
    progress.Client().Config.SupportCDKey = true;
    progress.Client().Config.SupportReview = true;
    SettingBoard::Show();
    // The two buttons appear from the frame after Show, so this frame has to pass before they can
    // be clicked.
    Frame(0.05);
    calls.clear();
    ASSERT_TRUE(Click("SettingBoard", "Content/ReviewBtn"));
    ASSERT_TRUE(Click("SettingBoard", "Content/CodeBtn"));
    EXPECT_EQ(calls, (std::vector<std::string>{"review", "openRedeemBoard"}));
    ASSERT_TRUE(Click("SettingBoard", "Content/Language/LanguageBtn"));
    EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/LanguageBoard"}));
    Frame(0.05);
    PressBack();  // closes the language board only
    EXPECT_EQ(TopGroup(), (std::vector<std::string>{"UI/AlphaBlack", "UI/SettingBoard"}));
    // The language board lay above this one, so a second Back is needed to close the settings and
    // empty the stack.
    PressBack();
    EXPECT_EQ(GroupCount(), 0u);
    EXPECT_EQ(SettingBoard::Ins(), nullptr);
}

}  // namespace
