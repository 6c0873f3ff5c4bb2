// The frame loop in headless mode: frame count, fixed time step, quit path, pause, injected input.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "support/EngineTestSupport.h"

namespace {

TEST(AppTest, HeadlessRunsTheFrameCountWithTheFixedStep) {
    auto options = testsupport::HeadlessOptions(5);
    // Five steps of 0.02 s add up to the 0.1 s expected of the clock below.
    options.dt = 0.02;
    eng::App app(options);
    // The main clock is shared by the whole process and may already have advanced, so time and
    // frames are compared as differences from here.
    double start = eng::Clock::Main().RealTime();
    uint64_t startFrame = eng::Clock::Main().FrameCount();
    int updates = 0, renders = 0;
    std::vector<float> deltas;
    testsupport::LambdaClient client;
    client.update = [&](eng::App&) {
        ++updates;
        deltas.push_back(eng::Clock::Main().UnscaledDeltaTime());
    };
    client.render = [&](eng::Renderer&) { ++renders; };
    EXPECT_EQ(app.Run(client), 0);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(renders, 5);
    EXPECT_EQ(client.quits, 1);
    EXPECT_NEAR(eng::Clock::Main().RealTime() - start, 0.1, 1e-9) << "never paced to the wall clock";
    EXPECT_EQ(eng::Clock::Main().FrameCount() - startFrame, 5u);
    for (float d : deltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

TEST(AppTest, QuitRequestFinishesTheFrameAndTakesTheScreenshot) {
    testsupport::TempDir temp;
    // A frame count of 0 sets no limit, so only the quit request in the update ends this run.
    auto options = testsupport::HeadlessOptions(0);
    options.screenshot = temp / "last.png";
    eng::App app(options);
    int renders = 0;
    testsupport::LambdaClient client;
    client.update = [&](eng::App& a) {
        // FramesRun() counts finished frames: it is 0 in the first update and 2 in the third. The
        // third frame still renders after the request, which makes 3 renders.
        if (a.FramesRun() == 2) a.RequestQuit();
    };
    client.render = [&](eng::Renderer& r) {
        ++renders;
        // Each frame clears to its own red, 50, 100, then 150, so the saved picture tells which
        // frame it was taken from.
        r.Clear({static_cast<uint8_t>(renders * 50), 0, 0, 255});
    };
    EXPECT_EQ(app.Run(client), 0);
    EXPECT_EQ(renders, 3);
    auto shot = eng::Image::Load(temp / "last.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->At(10, 10).r, 150) << "the screenshot is of the last frame";
}

TEST(AppTest, UnwritableScreenshotIsReportedByTheExitCode) {
    auto options = testsupport::HeadlessOptions(1);
    // No directory can be created under /proc, so saving fails whatever rights the test runs with.
    options.screenshot = "/proc/no/such/dir/shot.png";
    eng::App app(options);
    testsupport::LambdaClient client;
    EXPECT_EQ(app.Run(client), 1);
}

TEST(AppTest, WindowEventsReachInputAndPause) {
    eng::App app(testsupport::HeadlessOptions(0));
    std::vector<bool> pauses;
    std::vector<eng::TouchPhase> phases;
    testsupport::LambdaClient client;
    client.pause = [&](bool paused) { pauses.push_back(paused); };
    client.update = [&](eng::App& a) { phases.push_back(a.GetInput().FirstTouch().phase); };

    // The events go through SDL's own queue, so Step has to poll them itself and pass them on to
    // Input and to the client.
    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT_MINIMIZED);
    app.Step(client);
    push(SDL_WINDOWEVENT_RESTORED);
    app.Step(client);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // The two steps above recorded phases as well; they are dropped so that only the tap is
    // compared.
    phases.clear();
    // A tap injected between steps begins in the next one: the three steps see Began, Ended and
    // None.
    app.GetInput().InjectTap(270, 480);
    for (int i = 0; i < 3; ++i) app.Step(client);
    using enum eng::TouchPhase;
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{Began, Ended, None}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(app.Step(client)) << "closing the window ends the loop after this frame";
}

// Android stops the main thread inside the poll that follows its background event, so the game must
// hear of it while the rest of the queue is still waiting.
TEST(AppTest, AndroidLifecycleEventsReachTheGameAsTheyArrive) {
    eng::App app(testsupport::HeadlessOptions(0));
    std::vector<bool> pauses;
    std::vector<bool> queueStillWaiting;
    testsupport::LambdaClient client;
    client.pause = [&](bool paused) {
        pauses.push_back(paused);
        // With a null buffer SDL only counts the matching events and leaves them in the queue, so
        // looking does not disturb the poll in progress.
        const int waiting = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT);
        queueStillWaiting.push_back(waiting > 0);
    };
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };

    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERBACKGROUND);
    // Queued last as a marker. If the pause were reported only after the queue had been drained,
    // the count taken in the callback would be 0.
    push(SDL_USEREVENT);
    EXPECT_TRUE(app.Step(client));
    EXPECT_EQ(pauses, (std::vector<bool>{true})) << "the pair of background events pauses once";
    EXPECT_EQ(queueStillWaiting, (std::vector<bool>{true}));
    EXPECT_TRUE(app.GetInput().IsMinimised());

    // The foreground pair must likewise resume only once, adding a single false to the list.
    push(SDL_APP_WILLENTERFOREGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_TRUE(app.Step(client));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    push(SDL_APP_LOWMEMORY);
    EXPECT_TRUE(app.Step(client)) << "low memory alone does not end the game";
    EXPECT_EQ(client.lowMemory, 1);

    push(SDL_APP_TERMINATING);
    EXPECT_FALSE(app.Step(client)) << "the system ending the game ends the loop after this frame";
    EXPECT_EQ(client.terminating, 1);
}

TEST(AppTest, ScreenFollowsTheWindowAndCanBeOverridden) {
    auto options = testsupport::HeadlessOptions(0);
    options.width = 600;
    options.height = 800;
    eng::App app(options);
    eng::Screen& screen = app.GetScreen();
    EXPECT_EQ(screen.Width(), 600);
    EXPECT_EQ(screen.Height(), 800);
    // Without an override the safe area is the whole window.
    EXPECT_EQ(screen.SafeArea(), (eng::IntRect{0, 0, 600, 800}));
    // Starts a new frame so that the change seen below comes from the override. Overriding the
    // safe area alone already counts as a size change.
    screen.BeginFrame();
    screen.OverrideSafeArea(eng::IntRect{0, 40, 600, 720});
    EXPECT_TRUE(screen.SizeChangedThisFrame());
    EXPECT_EQ(screen.SafeArea().y, 40);
    screen.OverrideSize(std::make_pair(1080, 1920));
    EXPECT_EQ(screen.Width(), 1080);
    // An empty override gives control back to the window, so the width returns from 1080 to 600.
    screen.OverrideSize(std::nullopt);
    screen.OverrideSafeArea(std::nullopt);
    EXPECT_EQ(screen.Width(), 600);
    // The change flag covers one frame only, and nothing has changed since this one began.
    screen.BeginFrame();
    EXPECT_FALSE(screen.SizeChangedThisFrame());
}

// A window asked for smaller than the least usable size opens at that size, and says so.
TEST(AppTest, TheWindowIsNeverSmallerThanItsLeastSize) {
    auto options = testsupport::HeadlessOptions(0);
    options.width = 250;
    options.height = 300;
    // The capture must exist before the App is built, because the line it looks for is logged
    // while the window opens.
    eng::LogCapture log;
    eng::App app(options);
    EXPECT_EQ(app.GetScreen().Width(), eng::kMinWindowWidth);
    EXPECT_EQ(app.GetScreen().Height(), eng::kMinWindowHeight);
    EXPECT_TRUE(log.Contains("window grown from 250x300"));
}

// F11 turns desktop fullscreen on and the next F11 off again, through the frame loop's own input.
TEST(AppTest, F11TogglesFullscreen) {
    eng::App app(testsupport::HeadlessOptions(0));
    // A client that does nothing, so the switch to fullscreen can only come from the frame loop
    // itself.
    struct Idle : eng::FrameClient {
        void Update(eng::App&) override {}
        void Render(eng::Renderer&) override {}
    } client;
    eng::LogCapture log;
    for (const char* expected : {"window fullscreen", "window windowed"}) {
        // Forgets the lines of the previous pass, so each pass must log its own message.
        log.Clear();
        ASSERT_TRUE(app.GetInput().InjectKey("F11"));
        // An injected key goes down in one frame and up in the next, so three steps finish the
        // first F11 before the second is injected.
        for (int i = 0; i < 3; ++i) app.Step(client);
        EXPECT_TRUE(log.Contains(expected)) << expected;
    }
    EXPECT_EQ(app.GetScreen().Width(), 540) << "windowed again at the size it had";
}

}  // namespace
