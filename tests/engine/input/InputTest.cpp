// Input state from synthetic SDL events: touch phases, key edges, injection and window events.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"

namespace {

using eng::Input;
using eng::TouchPhase;

// Motion and button events lie in different members of the SDL_Event union, so the position must
// be written to the one that matches the type. A which of SDL_TOUCH_MOUSEID marks a mouse event
// that SDL made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels as for the
// mouse, so Input needs the window size to convert them.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero repeat marks a key-down that the system generated because the key is still held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Each inner list is one frame's events; returns the touch phase seen in each frame.
std::vector<TouchPhase> Phases(Input& input, const std::vector<std::vector<SDL_Event>>& frames) {
    std::vector<TouchPhase> seen;
    // Set before any event, since finger positions are scaled by the window size.
    input.SetWindowSize(540, 960);
    for (const auto& events : frames) {
        // BeginFrame comes before the frame's events: it ends what lasted one frame only and
        // brings out touch changes held back from earlier frames. The phase is read after the
        // events, as a game's update would see it.
        input.BeginFrame();
        for (const auto& e : events) input.HandleEvent(e);
        seen.push_back(input.FirstTouch().phase);
    }
    return seen;
}

// frames and expected have the same length, since Phases returns one phase for each frame,
// including frames without events.
struct PhaseCase {
    const char* name;
    std::vector<std::vector<SDL_Event>> frames;
    std::vector<TouchPhase> expected;
};

TEST(InputTest, TouchPhasesFollowTheEvents) {
    using enum TouchPhase;
    // Empty lists are frames in which nothing arrives; they give held-back changes time to appear.
    // Two taps in one frame hold four changes, and a frame shows only one phase, so Began, Ended,
    // Began, Ended take four frames and the fifth shows None. In the two-finger case the second
    // finger's down and up leave the first finger Stationary, and only the first finger's own
    // release ends the touch.
    const std::vector<PhaseCase> cases = {
        {"press, hold, release",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)}, {}, {Mouse(SDL_MOUSEBUTTONUP, 10, 10)}, {}},
         {Began, Stationary, Ended, None}},
        {"drag",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)},
          {Mouse(SDL_MOUSEMOTION, 20, 10)},
          {},
          {Mouse(SDL_MOUSEBUTTONUP, 20, 10)}},
         {Began, Moved, Stationary, Ended}},
        {"press and release in one frame is still seen as both",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 10, 10)}, {}, {}},
         {Began, Ended, None}},
        {"two quick taps in one frame become two taps",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), Mouse(SDL_MOUSEBUTTONUP, 1, 1), Mouse(SDL_MOUSEBUTTONDOWN, 2, 2),
           Mouse(SDL_MOUSEBUTTONUP, 2, 2)},
          {},
          {},
          {},
          {}},
         {Began, Ended, Began, Ended, None}},
        {"motion without a press is no touch", {{Mouse(SDL_MOUSEMOTION, 5, 5)}, {}}, {None, None}},
        {"mouse events made from touches are ignored",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)}, {}},
         {None, None}},
        {"a finger works like the mouse",
         {{Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)},
          {Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f)},
          {Finger(SDL_FINGERUP, 7, 0.6f, 0.5f)}},
         {Began, Moved, Ended}},
        {"a second finger is ignored",
         {{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)},
          {Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)},
          {Finger(SDL_FINGERUP, 2, 0.9f, 0.9f)},
          {Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)}},
         {Began, Stationary, Stationary, Ended}},
        {"losing focus ends the touch",
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10)}, {Window(SDL_WINDOWEVENT_FOCUS_LOST)}, {}},
         {Began, Ended, None}},
    };
    for (const auto& c : cases) {
        // A new Input for each case, so no touch or held-back change leaks into the next one.
        Input input;
        EXPECT_EQ(Phases(input, c.frames), c.expected) << c.name;
    }
}

TEST(InputTest, TouchPositionsInWindowAndReferenceCoordinates) {
    Input input;
    input.SetWindowSize(540, 960);
    // The mapping doubles both coordinates, which makes window and reference positions easy to
    // tell apart.
    input.SetReferenceMapping([](eng::Vec2 p) { return eng::Vec2{p.x * 2, p.y * 2}; });
    input.BeginFrame();
    // 0.5 of 540 is 270 and 0.25 of 960 is 240 in the window; the mapping then gives 540 and 480.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));
    EXPECT_FLOAT_EQ(input.FirstTouch().window.x, 270);
    EXPECT_FLOAT_EQ(input.FirstTouch().window.y, 240);
    EXPECT_FLOAT_EQ(input.FirstTouch().reference.x, 540);
    EXPECT_FLOAT_EQ(input.FirstTouch().reference.y, 480);
}

TEST(InputTest, KeyEdgesAndHeldState) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_d));
    // Key names are matched without regard to case: "D" and "d" both mean SDLK_d.
    EXPECT_TRUE(input.KeyDown("D"));
    EXPECT_TRUE(input.KeyHeld("d"));
    EXPECT_FALSE(input.KeyUp("D"));

    input.BeginFrame();
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_d, 0, 1));  // auto-repeat is not a new press
    EXPECT_FALSE(input.KeyDown("D"));
    EXPECT_TRUE(input.KeyHeld("D"));

    input.BeginFrame();
    input.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_d));
    EXPECT_TRUE(input.KeyUp("D"));
    EXPECT_FALSE(input.KeyHeld("D"));

    // The release edge lasts one frame, so a BeginFrame with no events clears it.
    input.BeginFrame();
    EXPECT_FALSE(input.KeyUp("D"));
    input.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_f));  // a release never pressed is no edge
    EXPECT_FALSE(input.KeyUp("F"));
}

// A second of holding each key at 60 frames a second, the system's own repeats arriving every other frame.
int DownFramesWhileHeldForASecond(SDL_Keycode key) {
    Input input;
    int downs = 0;
    for (int frame = 0; frame < 60; ++frame) {
        input.BeginFrame();
        // Only frame 0 carries a real press; the later events are flagged as repeats. Any further
        // press counted must therefore come from RepeatHeldKeys.
        input.HandleEvent(KeyEvent(SDL_KEYDOWN, key, 0, frame == 0 ? 0 : 1));
        // Called after the frame's events, so it already knows which keys were pressed or released
        // in this frame.
        input.RepeatHeldKeys(1.0 / 60);
        // The bool adds 1 for each frame in which the key counts as newly pressed.
        downs += input.KeyDown(key);
    }
    input.BeginFrame();
    input.HandleEvent(KeyEvent(SDL_KEYUP, key));
    input.RepeatHeldKeys(1.0 / 60);
    EXPECT_FALSE(input.KeyDown(key)) << "a release ends the repeats";
    return downs;
}

// Arrows give 7: the press and six repeats, at 0.4, 0.5, 0.6, 0.7, 0.8 and 0.9 s. The press frame
// counts no time, so 60 frames reach only 59/60 s of holding and a repeat at 1.0 s is not yet due.
TEST(InputTest, HeldArrowsRepeatAtTheGamesOwnSteadyRate) {
    // The press, then repeats at 0.4 s, 0.5 s ... 0.9 s: whatever the system's repeat rate.
    for (SDL_Keycode arrow : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN})
        EXPECT_EQ(DownFramesWhileHeldForASecond(arrow), 7);
    // Column keys and OK fire once a press: holding them never fires again.
    for (SDL_Keycode key : {SDLK_1, SDLK_d, SDLK_RETURN, SDLK_ESCAPE})
        EXPECT_EQ(DownFramesWhileHeldForASecond(key), 1);

    Input input;
    input.BeginFrame();
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_DOWN));
    input.RepeatHeldKeys(0.1);  // the frame of the press counts no time held
    // Four frames of 0.1 s bring the time held to the 0.4 s at which the first repeat is due.
    for (int frame = 0; frame < 4; ++frame) {
        input.BeginFrame();
        input.RepeatHeldKeys(0.1);
    }
    EXPECT_TRUE(input.KeyDown(SDLK_DOWN)) << "the first repeat is due 0.4 s after the press";
    input.BeginFrame();
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // A whole second would be more than enough for another repeat if the key still counted as
    // held.
    input.RepeatHeldKeys(1.0);
    EXPECT_FALSE(input.KeyDown(SDLK_DOWN)) << "losing focus releases the key, and its repeats stop";
}

TEST(InputTest, BackKeyShiftAndFocusLoss) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK));  // Android's Back button
    EXPECT_TRUE(input.BackPressed());
    // The event carries the shift key and its modifier bit together, as a real press of left shift
    // does.
    input.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT));
    EXPECT_TRUE(input.ShiftHeld());
    input.BeginFrame();
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(input.FocusLost());
    EXPECT_TRUE(input.BackReleased()) << "held keys are released when focus goes";
    EXPECT_FALSE(input.KeyHeld("Escape"));
    EXPECT_FALSE(input.ShiftHeld());
    input.BeginFrame();
    input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(input.FocusGained());
    EXPECT_TRUE(input.HasFocus());
}

TEST(InputTest, MinimiseRestoreAndQuit) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.Minimised());
    // Minimised() tells of the change and lasts one frame; IsMinimised() tells of the state and
    // stays true until the window is restored.
    input.BeginFrame();
    EXPECT_FALSE(input.Minimised());
    EXPECT_TRUE(input.IsMinimised());
    input.HandleEvent(Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(input.Restored());
    EXPECT_FALSE(input.IsMinimised());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.HandleEvent(quit);
    // A new frame clears the one-frame edges but must not drop the quit request, or a loop that
    // looks for it later would miss it.
    input.BeginFrame();
    EXPECT_TRUE(input.QuitRequested()) << "a quit request stays until handled";
}

TEST(InputTest, InjectedTapBeginsNextFrameAndEndsTheFrameAfter) {
    Input input;
    input.BeginFrame();
    input.InjectTap(100, 200);
    // The current frame has already begun, so the injected tap leaves it untouched and waits for
    // the next BeginFrame.
    EXPECT_EQ(input.FirstTouch().phase, TouchPhase::None);
    input.BeginFrame();
    EXPECT_TRUE(input.TouchBegan());
    EXPECT_FLOAT_EQ(input.FirstTouch().window.x, 100);
    EXPECT_FLOAT_EQ(input.FirstTouch().window.y, 200);
    input.BeginFrame();
    EXPECT_TRUE(input.TouchEnded());
    input.BeginFrame();
    EXPECT_FALSE(input.FirstTouch().Active());
}

// Injected keys are queued and overlap by one frame: Escape goes down in the first, Escape goes up
// and 1 goes down in the second, 1 goes up in the third, and the fourth is quiet. An unknown name
// is refused with false and takes no place in that sequence.
TEST(InputTest, InjectedKeysPressOnOneFrameAndReleaseOnTheNext) {
    Input input;
    EXPECT_FALSE(input.InjectKey("NoSuchKey"));
    ASSERT_TRUE(input.InjectKey("Escape"));
    ASSERT_TRUE(input.InjectKey("1"));
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_FALSE(input.BackReleased());
    input.BeginFrame();
    EXPECT_TRUE(input.BackReleased());
    EXPECT_TRUE(input.KeyDown("1"));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyUp("1"));
    EXPECT_FALSE(input.AnyKeyDown());
    input.BeginFrame();
    EXPECT_FALSE(input.KeyUp("1"));
}

// F11 and Alt+Enter belong to the window: they ask for fullscreen once per press and are no key press,
// so Alt+Enter never presses the focused button; Enter alone still is one.
TEST(InputTest, FullscreenChordsAreTheWindowsAndNoKeyPress) {
    // fullscreen says whether the chord belongs to the window; the key edges are expected to be
    // exactly the opposite, so no chord counts both ways.
    struct Case {
        const char* name;
        SDL_Keycode key;
        // Either Alt key must do, so the cases use the left one and the right one.
        Uint16 mod;
        bool fullscreen;
    } cases[] = {
        {"F11", SDLK_F11, 0, true},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, true},
        {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, true},
        {"Enter", SDLK_RETURN, 0, false},
    };
    for (const auto& c : cases) {
        Input input;
        input.BeginFrame();
        input.HandleEvent(KeyEvent(SDL_KEYDOWN, c.key, c.mod));
        EXPECT_EQ(input.FullscreenToggled(), c.fullscreen) << c.name;
        EXPECT_EQ(input.KeyDown(c.key), !c.fullscreen) << c.name;
        input.BeginFrame();
        input.HandleEvent(KeyEvent(SDL_KEYDOWN, c.key, c.mod, 1));  // held: the system repeats it
        EXPECT_FALSE(input.FullscreenToggled()) << c.name << ": a held chord toggles once";
        // The release of a swallowed chord is no edge either, because its press was never
        // recorded; plain Enter does give one.
        input.HandleEvent(KeyEvent(SDL_KEYUP, c.key, c.mod));
        EXPECT_EQ(input.KeyUp(c.key), !c.fullscreen) << c.name;
        input.BeginFrame();
        EXPECT_FALSE(input.FullscreenToggled()) << c.name;
    }
    Input injected;
    // A name may carry a modifier before a plus sign, and the injected chord takes the same path
    // as a typed one.
    ASSERT_TRUE(injected.InjectKey("Alt+Return"));
    injected.BeginFrame();
    EXPECT_TRUE(injected.FullscreenToggled());
    EXPECT_FALSE(injected.KeyDown(SDLK_RETURN));
}

// The wheel is counted in notches with the pointer's place, for this frame only; a flipped wheel (natural
// scrolling) is turned back, so positive always means "show what lies above".
TEST(InputTest, WheelNotchesAndPlaceLastOneFrame) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only preciseY is set and the whole-number y stays 0, so the fractional part has to be read.
    // Two such events in a frame add up to 3 notches, not just the last 1.5.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.mouseX = 120;
    wheel.wheel.mouseY = 400;
    Input input;
    input.BeginFrame();
    input.HandleEvent(wheel);
    input.HandleEvent(wheel);
    EXPECT_FLOAT_EQ(input.Wheel().y, 3);
    EXPECT_FLOAT_EQ(input.WheelAt().x, 120);
    EXPECT_FLOAT_EQ(input.WheelAt().y, 400);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.Wheel().y, 0);
    // SDL reports a flipped wheel with its sign reversed, so Input negates it: 1.5 becomes -1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.HandleEvent(wheel);
    EXPECT_FLOAT_EQ(input.Wheel().y, -1.5f);

    // The injected notches wait for the next BeginFrame, which also clears the -1.5 above, so the
    // result is -2 and not -3.5.
    input.InjectWheel(10, 20, -2);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.Wheel().y, -2);
    EXPECT_FLOAT_EQ(input.WheelAt().y, 20);
}

TEST(InputTest, KeyNamesMapToSdlKeycodes) {
    // Letters are found in either case, as are longer names such as "escape"; a name that is not
    // known gives SDLK_UNKNOWN and no error.
    const std::vector<std::pair<const char*, SDL_Keycode>> table = {
        {"Escape", SDLK_ESCAPE}, {"Space", SDLK_SPACE},  {"Return", SDLK_RETURN}, {"Left", SDLK_LEFT},
        {"Right", SDLK_RIGHT},   {"1", SDLK_1},          {"4", SDLK_4},           {"D", SDLK_d},
        {"f", SDLK_f},           {"J", SDLK_j},          {"K", SDLK_k},           {"P", SDLK_p},
        {"escape", SDLK_ESCAPE}, {"Nope", SDLK_UNKNOWN}, {"", SDLK_UNKNOWN}};
    for (const auto& [name, key] : table) EXPECT_EQ(eng::KeyFromName(name), key) << name;
    // The way back from a keycode gives a letter in upper case, though SDL's keycode stands for
    // the lower-case one.
    EXPECT_EQ(eng::KeyName(SDLK_k), "K");
}

}  // namespace
