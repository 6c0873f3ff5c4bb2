/*
 * Shows simulated advert cards in a small scene without a window and checks when each one ends,
 * what its finish callback hears and who receives the touches meanwhile. Time moves only by
 * explicit steps: a frame advances the clock, then updates the presenter, the UI and the scene.
 * The tests show a card, step frames and read the result from the card's node and from an Outcome.
 * One test puts a second presenter inside the desktop plug-in and polls that instead, and the last
 * one checks the layout and text files without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/json/Json.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UISystem.h"
#include "localization/LString.h"
#include "localization/Localization.h"
#include "localization/LocalizedUtil.h"
#include "platform/native/desktop/DesktopPlugin.h"
#include "support/DesktopTestSeams.h"
#include "support/LocalizationFixtures.h"
#include "support/SceneFixture.h"
#include "support/ScratchDataDir.h"
#include "ui/MenuScene.h"
#include "ui/UIRegistry.h"
#include "ui/ads/DrawnAdPresenter.h"
#include "ui/ads/SimulatedAdCard.h"

namespace L10n = KaloPlugin::Localization;
namespace Json = KaloPlugin::Data::Json;
using GameClient::AdKind;
using KaloUI::DrawnAdPresenter;
using KaloUI::SimulatedAdCard;

namespace {

// A file that cannot be opened gives an empty string and no error here, so it is up to the
// caller's parsing and checks to notice.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(GAPRUSH_TEST_ASSETS) + "/Resources/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One finish callback's record: how often it ran and what it was told.
struct Outcome {
    int calls = 0;
    // Empty until the callback has run. An empty optional equals neither true nor false, so a
    // comparison with false also proves that an answer came.
    std::optional<bool> watched;
    // The returned function keeps a pointer to this object, so the Outcome must stay where it is
    // until its card has ended; the tests end their card before the local goes out of scope.
    DrawnAdPresenter::Finished Callback() {
        return [this](bool w) {
            ++calls;
            watched = w;
        };
    }
};

// A 540x960 screen with the shipped layouts and English texts; the cards go on a root canvas above a
// full-screen button at the tip layer's order, which counts the touches that get through.
class DrawnAdPresenterTest : public testsupport::SceneFixture {
  protected:
    DrawnAdPresenterTest() : savedAssets(eng::Paths::AssetDirs()) {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS});
        // The texts exist once per language in the asset folder, so both the folder and the
        // language are set before the loads that follow.
        L10n::Localization::Init(L10n::LanguageEnum::en);
        L10n::LString::Load_ScriptText();
        L10n::LString::Load_UIPrefabText();
        ui.SetLocalizer([](std::string_view key) { return L10n::LocalizedUtil::T(key); });
        KaloUI::RegisterUIBehaviours();
        screen.OverrideSize(std::pair{540, 960});

        eng::Node& root = world.CreateNode("UIRoot");
        root.AddBehaviour<eng::Canvas>();
        host = &world.CreateNode("SafeArea", &root);
        eng::RectTransform::Ensure(*host).SetSize(eng::Canvas::kDefaultReference);
        eng::Node& below = world.CreateNode("Below", host);
        eng::RectTransform::Ensure(below).Stretch();
        below.AddBehaviour<eng::UIImage>();
        below.AddBehaviour<eng::Canvas>().SetSorting(0, KaloUI::kTipOrder);
        auto& button = below.AddBehaviour<eng::UIButton>();
        button.pressedScale = 1;  // a shrinking probe would miss releases near the screen's edge
        button.onClick.Add([this] { ++clicksBelow; });
        // A frame of zero length runs the UI and the scene once over the new nodes without using
        // up any time.
        Frame(0);
    }
    // Asset folders and localization are shared by the process, so both are put back for the tests
    // that follow.
    ~DrawnAdPresenterTest() override {
        eng::Paths::SetAssetDirs(savedAssets);
        l10n_test::ResetLocalization();
    }

    // One frame as the game runs it: input, the plug-in's poll (the presenter), the UI, the scene.
    void Frame(double dt = 0.1) {
        clock.Advance(dt);
        input.BeginFrame();
        screen.BeginFrame();
        // The presenter updates ahead of the UI, so after a click that the UI delivers in this
        // frame its next update comes only in the following one. Tests that close a card by input
        // therefore step a frame more.
        presenter.Update();
        ui.Update();
        runtime.BeforeRender();
        runtime.AfterRender();
    }
    void Seconds(double seconds, double dt = 0.1) {
        // The small allowance absorbs rounding: ten additions of 0.1 give slightly less than 1,
        // and without it Seconds(1) would run an eleventh frame.
        for (double t = 0; t + 1e-9 < seconds; t += dt) Frame(dt);
    }
    // A tap at window pixels, pressed and released over the next two frames.
    void Tap(float x, float y) {
        // The third frame gives the presenter an update after the release has reached the UI.
        input.InjectTap(x, y);
        Frame();
        Frame();
        Frame();
    }
    void Back() {
        ASSERT_TRUE(input.InjectKey("Escape"));
        Frame();
    }
    // Null while no card is drawn and after it has ended. Looked up afresh on each call, because a
    // card can be drawn again on a new node; do not keep the pointer across frames.
    SimulatedAdCard* Card(AdKind kind) const {
        eng::Node* node = presenter.CardNode(kind);
        return node ? node->GetBehaviour<SimulatedAdCard>() : nullptr;
    }
    // The bar grows by its right anchor, so that anchor is the elapsed share: 0.2 after one second
    // of five. A missing bar gives -1, which no share can be.
    float Progress(AdKind kind) const {
        eng::Node* node = presenter.CardNode(kind);
        eng::Node* fill = node ? node->Find("Panel/Progress/Fill") : nullptr;
        return fill ? eng::RectTransform::Ensure(*fill).AnchorMax().x : -1;
    }

    std::vector<std::filesystem::path> savedAssets;
    eng::Input input;
    eng::Screen screen;
    // Built from the input and the screen, so it has to be declared after them.
    eng::UISystem ui{world, input, screen};
    eng::Node* host = nullptr;
    int clicksBelow = 0;
    // The presenter gets a function, not the node, so a test can set host to null and back and the
    // presenter sees the change. Declared last, it is destroyed before the members it depends on.
    DrawnAdPresenter presenter{clock, [this] { return host; }};
};

TEST_F(DrawnAdPresenterTest, TheVideoCountsDownOnRealTimeWhileTheGameIsStoppedAndEndsWatched) {
    clock.SetTimeScale(0);
    Outcome outcome;
    presenter.Show(AdKind::RewardedVideo, 5, outcome.Callback());
    ASSERT_NE(Card(AdKind::RewardedVideo), nullptr);
    EXPECT_TRUE(Card(AdKind::RewardedVideo)->HasCloseButton());
    EXPECT_EQ(Card(AdKind::RewardedVideo)->CountdownText(), "Reward in 5s");

    const double gameTimeBefore = clock.Time();
    Seconds(1.0);
    EXPECT_EQ(Card(AdKind::RewardedVideo)->CountdownText(), "Reward in 4s");
    EXPECT_NEAR(Progress(AdKind::RewardedVideo), 0.2f, 1e-3);
    Seconds(3.5);
    // 4.5 of 5 seconds are gone; the half second left is rounded up, so the text does not reach 0
    // while the card is still open.
    EXPECT_EQ(Card(AdKind::RewardedVideo)->CountdownText(), "Reward in 1s");
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(clock.Time(), gameTimeBefore);  // only real time moved

    Seconds(0.5);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.watched, true);
    EXPECT_FALSE(presenter.IsShowing(AdKind::RewardedVideo));
    EXPECT_EQ(presenter.CardNode(AdKind::RewardedVideo), nullptr);
    EXPECT_EQ(host->FindChild("SimulatedVideoAd"), nullptr);  // freed at the frame's safe point
    // Another second after the end shows that the callback is not run a second time.
    Seconds(1);
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(DrawnAdPresenterTest, ClosingAFullScreenCardEarlyEndsItUnwatched) {
    struct Case {
        const char* name;
        AdKind kind;
        std::function<void()> close;
    };
    // Each function looks the card up when it runs, since no card exists while this table is
    // built.
    const std::vector<Case> cases = {
        {"video close button", AdKind::RewardedVideo,
         [this] { ASSERT_TRUE(Card(AdKind::RewardedVideo)->ClickClose()); }},
        {"video Back key", AdKind::RewardedVideo, [this] { Back(); }},
        {"video close button tapped", AdKind::RewardedVideo,
         [this] {
             const eng::Vec3 at =
                 presenter.CardNode(AdKind::RewardedVideo)->Find("Panel/CloseBtn")->WorldPosition();
             Tap(at.x, at.y);
         }},
        {"interstitial close button", AdKind::Interstitial,
         [this] { ASSERT_TRUE(Card(AdKind::Interstitial)->ClickClose()); }},
        {"interstitial Back key", AdKind::Interstitial, [this] { Back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        // One second later both kinds are still running, with four seconds and one second left, so
        // the end that follows can only come from closing.
        presenter.Show(c.kind, c.kind == AdKind::RewardedVideo ? 5 : 2, outcome.Callback());
        Seconds(1);
        ASSERT_NE(Card(c.kind), nullptr);
        c.close();
        Frame();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.watched, false);
        EXPECT_FALSE(presenter.IsShowing(c.kind));
        EXPECT_EQ(presenter.CardNode(c.kind), nullptr);
        // Longer than what was left of either countdown: a closed card must not run out later and
        // answer again.
        Seconds(5);
        EXPECT_EQ(outcome.calls, 1);
    }
}

TEST_F(DrawnAdPresenterTest, TheInterstitialClosesItselfAfterTwoSeconds) {
    Outcome outcome;
    presenter.Show(AdKind::Interstitial, 2, outcome.Callback());
    ASSERT_NE(Card(AdKind::Interstitial), nullptr);
    EXPECT_EQ(Card(AdKind::Interstitial)->CountdownText(), "Back to the game in 2s");
    // A tenth of a second is left, shown as 1s by rounding up; the next single frame completes the
    // two seconds.
    Seconds(1.9);
    EXPECT_TRUE(presenter.IsShowing(AdKind::Interstitial));
    EXPECT_EQ(Card(AdKind::Interstitial)->CountdownText(), "Back to the game in 1s");
    Seconds(0.1);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.watched, true);
    EXPECT_EQ(presenter.CardNode(AdKind::Interstitial), nullptr);
}

TEST_F(DrawnAdPresenterTest, AFullScreenCardTakesEveryTouchAndTheGameGetsThemBackAfterIt) {
    Tap(270, 480);
    ASSERT_EQ(clicksBelow, 1);  // the probe works

    Outcome outcome;
    presenter.Show(AdKind::RewardedVideo, 5, outcome.Callback());
    // The centre and two opposite corners. Three taps of three frames each take 0.9 seconds, so
    // the five-second card is still open when the counts are read.
    for (auto [x, y] : {std::pair{270.f, 480.f}, {10.f, 10.f}, {530.f, 950.f}}) Tap(x, y);
    EXPECT_EQ(clicksBelow, 1);
    EXPECT_EQ(outcome.calls, 0);  // a tap beside the close button does not close the card

    Seconds(5);
    ASSERT_EQ(outcome.calls, 1);
    Tap(270, 480);
    EXPECT_EQ(clicksBelow, 2);
}

TEST_F(DrawnAdPresenterTest, TheBannerStaysAlongTheBottomUntilClosedAndTakesTheTouchesOverIt) {
    Outcome outcome;
    presenter.Show(AdKind::Banner, 0, outcome.Callback());
    // A duration of 0 means no countdown for the banner, so it must outlast 30 seconds and also
    // the Back key. Steps of half a second keep this to 60 frames.
    Seconds(30, 0.5);
    Back();
    ASSERT_TRUE(presenter.IsShowing(AdKind::Banner));
    ASSERT_NE(presenter.CardNode(AdKind::Banner), nullptr);

    // The window is half the reference height, so the strip covers y from 870 to 960: 940 lies on
    // it and 860 ten pixels above.
    Tap(270, 940);  // on the strip: 180 of 1920 reference units is the bottom 90 pixels
    EXPECT_EQ(clicksBelow, 0);
    Tap(270, 860);  // just above it the game still takes touches
    EXPECT_EQ(clicksBelow, 1);

    // Closing a banner counts as watched, unlike closing a full-screen card early.
    presenter.Close(AdKind::Banner);
    Frame();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.watched, true);
    EXPECT_EQ(presenter.CardNode(AdKind::Banner), nullptr);
    EXPECT_EQ(host->FindChild("SimulatedBanner"), nullptr);
    Tap(270, 940);
    EXPECT_EQ(clicksBelow, 2);
}

TEST_F(DrawnAdPresenterTest, ACardWithoutASceneStillRunsOutAndIsDrawnOnceASceneIsThere) {
    // With no host the presenter has nowhere to draw, but the countdown goes on.
    eng::Node* savedHost = std::exchange(host, nullptr);
    eng::LogCapture capture;
    Outcome outcome;
    presenter.Show(AdKind::RewardedVideo, 5, outcome.Callback());
    Seconds(2);
    EXPECT_EQ(presenter.CardNode(AdKind::RewardedVideo), nullptr);
    // Twenty frames pass without a scene, yet the message may appear only once.
    EXPECT_EQ(
        std::count_if(capture.Lines().begin(), capture.Lines().end(),
                      [](const std::string& line) { return line.find("runs out unseen") != line.npos; }),
        1);

    host = savedHost;  // the scene is there now, as after a scene load
    Frame();
    ASSERT_NE(Card(AdKind::RewardedVideo), nullptr);
    // Two seconds ran unseen and the frame that drew the card added 0.1, so 2.9 are left and shown
    // as 3s.
    EXPECT_EQ(Card(AdKind::RewardedVideo)->CountdownText(), "Reward in 3s");

    world.Destroy(presenter.CardNode(AdKind::RewardedVideo));  // its scene goes away
    Frame();
    Frame();
    ASSERT_NE(Card(AdKind::RewardedVideo), nullptr);  // drawn again, same countdown
    // 2.3 seconds have passed by now, so 2.8 more reach 5.1 and end the card. Had the countdown
    // begun anew with the new node, it would still be running.
    Seconds(2.8);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.watched, true);
}

TEST_F(DrawnAdPresenterTest, ThroughTheDesktopPluginTheGameStopsForTheCardAndHearsHowItEnded) {
    testsupport::ScratchDataDir data;
    struct Heard final : GameClient::INativeCallbacks {
        std::vector<std::pair<int, std::string>> answers;
        void onCallback(int id, std::string_view content) override { answers.emplace_back(id, content); }
        void onEvent(std::string_view, std::string_view) override {}
    };
    GameClient::DesktopPluginSeams seams = testsupport::DesktopTestSeams(clock);
    // Uses the clock that the test advances, the same one given to the plug-in, so the card's
    // countdown and the stopped game time can be followed together. The fixture's own presenter
    // takes no part in this test.
    seams.presenter = std::make_unique<DrawnAdPresenter>(clock, [this] { return host; });
    GameClient::DesktopPlugin plugin(std::move(seams));
    auto heard = std::make_shared<Heard>();
    plugin.SetCallback(heard);
    // Like the fixture's Frame, but with the plug-in's poll in the presenter's place, because the
    // plug-in owns the presenter here.
    auto step = [&](double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += 0.1) {
            clock.Advance(0.1);
            input.BeginFrame();
            plugin.Poll();
            ui.Update();
            runtime.BeforeRender();
            runtime.AfterRender();
        }
    };
    // The cast holds because the presenter handed over in the seams above is of this type.
    auto presenterOf = [&] { return static_cast<DrawnAdPresenter*>(&plugin.Presenter()); };

    // A scale other than 1, so the check after the card proves that the earlier value comes back
    // and not just a fixed 1.
    clock.SetTimeScale(1.5f);
    plugin.Call("showVideoAds", {std::string("gaincoin"), 1, 2}, GameClient::NativeReturn::Void);
    EXPECT_EQ(clock.TimeScale(), 0);
    step(2);
    ASSERT_NE(presenterOf()->CardNode(AdKind::RewardedVideo), nullptr);
    ASSERT_TRUE(
        presenterOf()->CardNode(AdKind::RewardedVideo)->GetBehaviour<SimulatedAdCard>()->ClickClose());
    step(0.2);
    EXPECT_EQ(clock.TimeScale(), 1.5f);
    ASSERT_EQ(heard->answers.size(), 2u);
    EXPECT_EQ(heard->answers[0], (std::pair<int, std::string>{1, "{}"}));
    // The fallback is the opposite of the expected value, here and in the second round, so an
    // answer without a Status fails instead of passing by default.
    EXPECT_EQ(Json::JToken::Parse(heard->answers[1].second)["Status"]->OptBool(true), false);

    plugin.Call("showVideoAds", {std::string(""), 3, 4}, GameClient::NativeReturn::Void);
    step(5.2);
    EXPECT_EQ(clock.TimeScale(), 1.5f);
    // The list keeps growing: entries 0 and 1 belong to the first call, 2 and 3 to this one.
    ASSERT_EQ(heard->answers.size(), 4u);
    EXPECT_EQ(heard->answers[3].first, 4);
    EXPECT_EQ(Json::JToken::Parse(heard->answers[3].second)["Status"]->OptBool(false), true);
}

TEST(SimulatedAdLayouts, ParseCleanlyAndTheirTextsAreScreenTextsInEveryLanguage) {
    // Group 1 is the text key itself. The raw string needs its own delimiter, because the pattern
    // contains a bracket followed by a quote, which would end a plain one.
    static const std::regex keyItem(R"re("(?:key|countdownKey)"\s*:\s*"([^"]+)")re");
    for (AdKind kind : {AdKind::RewardedVideo, AdKind::Interstitial, AdKind::Banner}) {
        const std::string name(DrawnAdPresenter::LayoutOf(kind));
        const std::string text = ReadAsset(name + ".json");
        auto layout = eng::LayoutTemplate::Parse(text, name);
        EXPECT_TRUE(layout->Ok()) << name << ": " << layout->Error();
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(layout->Warnings().empty()) << name << ": " << layout->Warnings().front();
        // The iterator refers to the layout text instead of copying it, so the string has to be a
        // named variable that outlives the loop.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), keyItem); it != std::sregex_iterator();
             ++it) {
            const std::string key = (*it)[1];
            for (const char* lang : {"zh", "zht", "en"}) {
                // Each key must be in the screen texts and not in the script texts as well,
                // because the game loads both files and a key in both would have two definitions.
                auto script = Json::JObject::Parse(ReadAsset(std::string(lang) + "/ScriptText.json"));
                auto prefab = Json::JObject::Parse(ReadAsset(std::string(lang) + "/UIPrefabText.json"));
                EXPECT_TRUE(prefab->Contains(key)) << name << " " << lang << " " << key;
                EXPECT_FALSE(script->Contains(key)) << name << " " << lang << " " << key << " twice";
            }
        }
    }
}

}  // namespace
