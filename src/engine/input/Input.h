// What the player is doing this frame, filled from SDL events by the frame loop: the first touch
// (left mouse button or first finger) with its phase, keys with their down and up edges and held state,
// typed text, window focus and minimise changes, and a quit request. Escape is the Android Back key. Input
// can also be injected (scripted runs, the autoplay player) and then behaves exactly like the real thing. A
// key press can be taken (Consume): the UI takes the arrows, OK and Back for menu navigation, and a taken key
// no longer reads as down for anyone else in that frame, so one press never acts twice.
//
// Held arrows repeat at a steady rate of the game's own (a first repeat after kRepeatDelay, then one every
// kRepeatInterval): remotes and keyboards autorepeat at rates of their own, or not at all, so the system's
// repeats are ignored and each of ours reads as a fresh down edge.
//
// F11 and Alt+Enter are the window's own: they ask for fullscreen (FullscreenToggled) and never read as
// key presses, so Alt+Enter cannot press the focused button. The mouse wheel is counted in notches with
// the pointer's place, for the scroll area under it.
//
// LIMITATIONS: one touch only (further fingers are ignored until the first lifts); a press and release
// inside one frame are seen on two frames (Began, then Ended) so no tap is lost; key names cover the
// keys the game binds (see KeyFromName). Losing focus ends the touch and releases held keys, because
// their release events go to another window.
// DEPENDENCIES: SDL2 event structures (no SDL calls; tests feed synthetic events).
#pragma once

#include <SDL_events.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/render/Renderer.h"

namespace eng {

enum class TouchPhase { None, Began, Moved, Stationary, Ended };

struct Touch {
    TouchPhase phase = TouchPhase::None;
    Vec2 window;     // window pixels
    Vec2 reference;  // the UI's reference coordinates (see SetReferenceMapping)
    bool Active() const { return phase != TouchPhase::None; }
};

// SDL keycode for a name such as "Escape", "Space", "Return", "Left", "1", "D" (case-insensitive);
// SDLK_UNKNOWN for a name we do not know.
SDL_Keycode KeyFromName(std::string_view name);
// The table's name of a keycode, or "" when it has none.
std::string KeyName(SDL_Keycode key);

class Input {
  public:
    // The process's input state, driven by the frame loop.
    static Input& Main();

    // Starts a frame: edges of the last frame are cleared, phases move on (Began/Moved to Stationary,
    // Ended to None) and held-back or injected input for this frame is applied.
    void BeginFrame();
    // After this frame's events: held arrows whose repeat falls due within `realSeconds` go down again.
    void RepeatHeldKeys(double realSeconds);
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.1;
    void HandleEvent(const SDL_Event& event);

    // --- touch ---
    const Touch& FirstTouch() const { return touch_; }
    bool TouchBegan() const { return touch_.phase == TouchPhase::Began; }
    bool TouchEnded() const { return touch_.phase == TouchPhase::Ended; }
    // Window pixels to reference coordinates; identity until the UI layer sets one.
    void SetReferenceMapping(std::function<Vec2(Vec2)> windowToReference);

    // --- keys ---
    // The down edge this frame, unless something took the press (Consume).
    bool KeyDown(SDL_Keycode key) const { return down_.contains(key) && !consumed_.contains(key); }
    bool KeyUp(SDL_Keycode key) const { return up_.contains(key); }
    bool KeyHeld(SDL_Keycode key) const { return held_.contains(key); }
    bool KeyDown(std::string_view name) const { return KeyDown(KeyFromName(name)); }
    bool KeyUp(std::string_view name) const { return KeyUp(KeyFromName(name)); }
    bool KeyHeld(std::string_view name) const { return KeyHeld(KeyFromName(name)); }
    bool ShiftHeld() const { return shift_; }
    bool AnyKeyDown() const { return down_.size() > consumed_.size(); }
    // Takes this frame's press of `key`: true when it went down this frame and nothing took it yet.
    bool Consume(SDL_Keycode key);
    // Whether the key went down this frame, taken or not (the one that takes presses asks this).
    bool KeyWentDown(SDL_Keycode key) const { return down_.contains(key); }
    // Text typed this frame (UTF-8 from the system's text input, SDL_TEXTINPUT), in order.
    const std::string& TypedText() const { return typed_; }
    // The Back key (Escape): pressed is the down edge, released the up edge, this frame.
    bool BackPressed() const { return KeyDown(SDLK_ESCAPE); }
    bool BackReleased() const { return KeyUp(SDLK_ESCAPE); }

    // --- wheel: notches turned this frame (positive: away from the player, to see what lies above) ---
    Vec2 Wheel() const { return wheel_; }
    Vec2 WheelAt() const { return wheelAt_; }  // window pixels

    // --- window and application ---
    // F11 or Alt+Enter went down this frame.
    bool FullscreenToggled() const { return fullscreenToggled_; }
    bool FocusLost() const { return focusLost_; }
    bool FocusGained() const { return focusGained_; }
    bool HasFocus() const { return hasFocus_; }
    bool Minimised() const { return minimisedEdge_; }
    bool Restored() const { return restoredEdge_; }
    bool IsMinimised() const { return minimised_; }
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // --- injection: what is injected during frame N is seen from frame N+1 ---
    // A tap at window pixels (x, y): Began on the next frame, Ended on the one after.
    void InjectTap(float x, float y);
    // A key press: down on the next frame, up on the one after. "Alt+Return" presses it with Alt held.
    // False for an unknown name.
    bool InjectKey(std::string_view name);
    // The wheel turned `notches` over window pixels (x, y), seen on the next frame.
    void InjectWheel(float x, float y, float notches);
    // Typed text, seen as TypedText() on the next frame.
    void InjectText(std::string_view utf8) { injectedText_ += utf8; }

    // Forgets everything (tests, scene restarts); the reference mapping stays.
    void Reset();
    // Finger positions arrive normalised (0..1); the frame loop tells input the window size to scale them.
    void SetWindowSize(int w, int h) {
        windowW_ = w;
        windowH_ = h;
    }

  private:
    enum class PointerKind { Down, Move, Up };
    struct PointerStep {
        PointerKind kind;
        Vec2 at;
    };
    struct KeyStep {
        SDL_Keycode key;
        bool down;
        bool alt = false;
    };

    void Pointer(PointerKind kind, Vec2 at, bool injected = false);
    void ApplyPointer(const PointerStep& step);
    void Key(SDL_Keycode key, bool down, bool repeat, bool alt = false);
    void ReleaseEverything();
    Vec2 ToReference(Vec2 p) const { return mapping_ ? mapping_(p) : p; }

    Touch touch_;
    bool phaseChanged_ = false;             // the touch began or ended this frame
    std::optional<SDL_FingerID> finger_;    // the finger that owns the touch, if it is a finger
    std::deque<PointerStep> pointerQueue_;  // steps held back to later frames, in arrival order
    bool pressed_ = false;                  // the pointer is down, counting held-back steps
    std::deque<KeyStep> injectedKeys_;
    std::function<Vec2(Vec2)> mapping_;
    int windowW_ = 0, windowH_ = 0;  // for finger coordinates, which SDL gives as 0..1

    std::set<SDL_Keycode> down_, up_, held_;
    std::set<SDL_Keycode> consumed_;         // a subset of down_
    std::map<SDL_Keycode, double> heldFor_;  // held arrows: seconds since they went down
    std::string typed_, injectedText_;
    bool shift_ = false;
    bool fullscreenToggled_ = false;
    Vec2 wheel_, wheelAt_;
    std::optional<std::pair<Vec2, float>> injectedWheel_;
    bool focusLost_ = false, focusGained_ = false, hasFocus_ = true;
    bool minimisedEdge_ = false, restoredEdge_ = false, minimised_ = false;
    bool quit_ = false;
};

}  // namespace eng
