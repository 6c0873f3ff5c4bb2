// The whole game, headless, told by SDL's event queue what a phone tells it: Back as the Android key,
// going to the background and coming back, memory running short and the system ending the process.
// Each must leave the player's progress written at once, end or start the analytics session and
// schedule or cancel the daily reminder, through the real frame loop and start-up wiring.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "client/Client.h"
#include "data/prefs/PlayerPrefsAES.h"
#include "data/prefs/PrefKeys.h"
#include "support/EngineTestSupport.h"
#include "support/WholeGame.h"
#include "ui/daily/DailySignDialog.h"
#include "ui/menu/MainBoard.h"

namespace {

namespace fs = std::filesystem;

class AppLifecycleTest : public testing::Test, protected testsupport::WholeGame {
  protected:
    AppLifecycleTest() : WholeGame(testsupport::HeadlessOptions(0), Plugin::Recording) {
        KaloPlugin::Security::PlayerPrefsAES::SetString(KaloPlugin::Data::PrefKeys::kLanguage, "en");
    }

    static void Push(std::initializer_list<Uint32> types) {
        for (Uint32 type : types) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        }
    }
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    // The save file is removed, so the next check sees only what the event under test wrote.
    void ForgetSave() {
        fs::remove(data / "SaveData");
        fs::remove(data / "SaveData.bak");
    }
    bool Saved() const { return fs::exists(data / "SaveData"); }
    // How many analytics calls of this name the desktop SDK stand-in wrote.
    size_t AnalyticsCalls(const std::string& call) const {
        const std::string log = fs::exists(data / "analytics.jsonl") ? data.ReadFile("analytics.jsonl") : "";
        const std::string needle = "\"call\":\"" + call + "\"";
        size_t count = 0;
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++count;
        return count;
    }

    const testsupport::ScratchDataDir& data = Data();
    testsupport::RecordingPlugin* const plugin = recording;
};

TEST_F(AppLifecycleTest, BackgroundSavesAndSchedulesForegroundResumesAndTheSystemsEndSaves) {
    host.Start();  // the game's own wiring, with the recording plug-in
    for (int i = 0; i < 90 && !GameClient::MainBoard::Ins(); ++i) ASSERT_TRUE(app.Step(host));
    ASSERT_TRUE(GameClient::Client::IsInited());
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));

    // Android's Back key (SDL's AC_BACK) is the game's Back: it closes the fresh player's sign-in dialog.
    ASSERT_NE(GameClient::DailySignDialog::Ins(), nullptr);
    PushKey(SDL_KEYDOWN, SDLK_AC_BACK);
    ASSERT_TRUE(app.Step(host));
    PushKey(SDL_KEYUP, SDLK_AC_BACK);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app.Step(host));
    EXPECT_EQ(GameClient::DailySignDialog::Ins(), nullptr);

    ForgetSave();
    const size_t starts = AnalyticsCalls("OnStart");
    plugin->ClearCalls();
    Push({SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND});
    ASSERT_TRUE(app.Step(host));
    EXPECT_TRUE(Saved()) << "a backgrounded app may be ended without another word";
    EXPECT_EQ(AnalyticsCalls("OnEnd"), 1u) << "the session ends once for the pair of events";
    EXPECT_EQ(plugin->Count("localNotification"), 1u) << "the daily reminder is scheduled";
    EXPECT_EQ(plugin->Count("cleanNotification"), 0u);

    ForgetSave();
    plugin->ClearCalls();
    Push({SDL_APP_WILLENTERFOREGROUND, SDL_APP_DIDENTERFOREGROUND});
    ASSERT_TRUE(app.Step(host));
    EXPECT_TRUE(Saved());
    EXPECT_EQ(AnalyticsCalls("OnStart"), starts + 1);
    EXPECT_EQ(plugin->Count("cleanNotification"), 1u) << "reminders are cancelled while the player plays";
    EXPECT_EQ(plugin->Count("localNotification"), 0u);

    ForgetSave();
    Push({SDL_APP_LOWMEMORY});
    ASSERT_TRUE(app.Step(host));
    EXPECT_TRUE(Saved()) << "short of memory, the system ends backgrounded apps next";

    ForgetSave();
    Push({SDL_APP_TERMINATING});
    EXPECT_FALSE(app.Step(host)) << "the frame loop ends";
    EXPECT_TRUE(Saved()) << "written before the loop ends, not after";
}

}  // namespace
