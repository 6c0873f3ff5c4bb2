/*
 * Turns SDL events and injected input into per-frame state: key edges, one pointer with a phase,
 * wheel, typed text and window changes. Real and injected input meet in Pointer and Key, so both
 * follow the same rules. BeginFrame has to run before a frame's events are handled, because it
 * clears the edges they set; it then replays steps held back earlier. RepeatHeldKeys adds to the
 * same key edges, so it belongs after the events. Steps that would hide one another within a frame
 * are spread over several frames.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace eng {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Order matters where two names share a key: KeyName returns the first match, so SDLK_RETURN is
// named "Return" although "Enter" is also accepted as input.
const std::vector<std::pair<std::string, SDL_Keycode>>& KeyTable() {
    static const auto table = [] {
        std::vector<std::pair<std::string, SDL_Keycode>> t = {
            {"Escape", SDLK_ESCAPE},
            {"Space", SDLK_SPACE},
            {"Return", SDLK_RETURN},
            {"Enter", SDLK_RETURN},
            {"Backspace", SDLK_BACKSPACE},
            {"Tab", SDLK_TAB},
            {"Delete", SDLK_DELETE},
            {"Left", SDLK_LEFT},
            {"Right", SDLK_RIGHT},
            {"Up", SDLK_UP},
            {"Down", SDLK_DOWN},
            {"Home", SDLK_HOME},
            {"End", SDLK_END},
            {"PageUp", SDLK_PAGEUP},
            {"PageDown", SDLK_PAGEDOWN},
            {"LeftShift", SDLK_LSHIFT},
            {"RightShift", SDLK_RSHIFT},
            {"KeypadEnter", SDLK_KP_ENTER},
            {"Select", SDLK_SELECT},
        };
        for (char c = '0'; c <= '9'; ++c) t.emplace_back(std::string(1, c), static_cast<SDL_Keycode>(c));
        // SDL's letter keycodes are the lowercase characters, so "A" maps to 'a'.
        for (char c = 'A'; c <= 'Z'; ++c)
            t.emplace_back(std::string(1, c), static_cast<SDL_Keycode>(c - 'A' + 'a'));
        for (int i = 1; i <= 12; ++i) t.emplace_back("F" + std::to_string(i), SDLK_F1 + i - 1);
        return t;
    }();
    return table;
}

}  // namespace

SDL_Keycode KeyFromName(std::string_view name) {
    std::string wanted = Lower(name);
    for (const auto& [n, key] : KeyTable()) {
        if (Lower(n) == wanted) return key;
    }
    return SDLK_UNKNOWN;
}

std::string KeyName(SDL_Keycode key) {
    for (const auto& [n, k] : KeyTable()) {
        if (k == key) return n;
    }
    return {};
}

Input& Input::Main() {
    static Input input;
    return input;
}

void Input::SetReferenceMapping(std::function<Vec2(Vec2)> windowToReference) {
    mapping_ = std::move(windowToReference);
    // Remaps the current touch as well, so a touch held across a mapping change does not keep a
    // position from the old one.
    touch_.reference = ToReference(touch_.window);
}

void Input::BeginFrame() {
    down_.clear();
    consumed_.clear();
    up_.clear();
    typed_ = std::move(injectedText_);
    // A moved-from string has no guaranteed content, so it is cleared explicitly or old text could
    // be typed again.
    injectedText_.clear();
    focusLost_ = focusGained_ = minimisedEdge_ = restoredEdge_ = false;
    fullscreenToggled_ = false;
    wheel_ = {};
    if (injectedWheel_) {
        wheelAt_ = injectedWheel_->first;
        wheel_ = {0, injectedWheel_->second};
        injectedWheel_.reset();
    }
    phaseChanged_ = false;
    // Ages the phase left from the last frame: Began and Moved settle to Stationary, and Ended
    // lasts one frame before becoming None.
    if (touch_.phase == TouchPhase::Began || touch_.phase == TouchPhase::Moved)
        touch_.phase = TouchPhase::Stationary;
    if (touch_.phase == TouchPhase::Ended) touch_.phase = TouchPhase::None;

    while (!pointerQueue_.empty()) {
        const PointerStep& step = pointerQueue_.front();
        // At most one press or release is applied per frame, while moves pass freely. An injected
        // tap queues Down and Up: this frame shows Began, the Up stops the loop, and the next
        // frame shows Ended.
        if (step.kind != PointerKind::Move && phaseChanged_) break;
        ApplyPointer(step);
        pointerQueue_.pop_front();
    }
    // An injected key gets at most one edge a frame, so its down and up land on consecutive frames.
    while (!injectedKeys_.empty()) {
        KeyStep step = injectedKeys_.front();
        // Stopping, rather than skipping to another key, keeps the injected order. With A and then
        // B queued: frame 1 has A down, frame 2 has A up and B down, frame 3 has B up.
        if (down_.contains(step.key) || up_.contains(step.key)) break;
        injectedKeys_.pop_front();
        Key(step.key, step.down, false, step.alt);
    }
}

// The mark lasts until the next BeginFrame clears it.
bool Input::Consume(SDL_Keycode key) {
    if (!KeyDown(key)) return false;
    consumed_.insert(key);
    return true;
}

void Input::Pointer(PointerKind kind, Vec2 at, bool injected) {
    // Follows the newest step even when that step is queued, so HandleEvent judges the next event
    // by the real button state and not by the delayed touch phase.
    if (kind == PointerKind::Down) pressed_ = true;
    if (kind == PointerKind::Up) pressed_ = false;
    // Once anything is queued, later steps must queue too or they would overtake it. A real click
    // whose down and up arrive in one frame applies the Down now and leaves the Up for the next
    // BeginFrame.
    bool holdBack = injected || !pointerQueue_.empty() || (kind != PointerKind::Move && phaseChanged_);
    if (holdBack) {
        pointerQueue_.push_back({kind, at});
    } else {
        ApplyPointer({kind, at});
    }
}

void Input::ApplyPointer(const PointerStep& step) {
    switch (step.kind) {
        case PointerKind::Down:
            touch_.phase = TouchPhase::Began;
            phaseChanged_ = true;
            break;
        case PointerKind::Move:
            // A move without a live touch is hover and changes nothing, not even the position.
            if (touch_.phase == TouchPhase::None || touch_.phase == TouchPhase::Ended) return;
            if (step.at.x == touch_.window.x && step.at.y == touch_.window.y) return;
            // A move in the same frame as the press updates the position but keeps Began, so the
            // start of the touch is not lost.
            if (touch_.phase != TouchPhase::Began) touch_.phase = TouchPhase::Moved;
            break;
        case PointerKind::Up:
            if (touch_.phase == TouchPhase::None) return;
            touch_.phase = TouchPhase::Ended;
            phaseChanged_ = true;
            break;
    }
    touch_.window = step.at;
    touch_.reference = ToReference(step.at);
}

namespace {

bool Repeats(SDL_Keycode key) {
    return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

bool IsFullscreenChord(SDL_Keycode key, bool alt) {
    return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

}  // namespace

void Input::Key(SDL_Keycode key, bool down, bool repeat, bool alt) {
    // SDL reports the Android Back button as AC_BACK; the game knows it as Escape.
    if (key == SDLK_AC_BACK) key = SDLK_ESCAPE;
    if (down && IsFullscreenChord(key, alt)) {
        // Never held, so its release is no key edge either.
        if (!repeat) fullscreenToggled_ = true;
        return;
    }
    if (down) {
        // System repeats are dropped here; RepeatHeldKeys produces the repeats from its own timer.
        if (repeat || held_.contains(key)) return;
        down_.insert(key);
        held_.insert(key);
        if (Repeats(key)) heldFor_[key] = 0;
    } else {
        // A release without a matching press makes no edge. This covers the real key-up that
        // arrives after ReleaseEverything has already let the key go.
        if (!held_.erase(key)) return;
        up_.insert(key);
        heldFor_.erase(key);
    }
}

// Compares how many repeats were due before and after this frame. If the delay were 0.4 and the
// interval 0.1, going from 0.35 to 0.52 seconds raises the count from 0 to 2. That still gives one
// down edge, since down_ is a set, so a long frame does not cause a burst.
void Input::RepeatHeldKeys(double realSeconds) {
    for (auto& [key, seconds] : heldFor_) {
        if (down_.contains(key)) continue;  // went down this frame
        const double before = seconds;
        seconds += realSeconds;
        // Repeats due by a time t: none before the delay, then one per interval begun.
        auto due = [](double t) {
            return t < kRepeatDelay ? 0 : static_cast<long>((t - kRepeatDelay) / kRepeatInterval) + 1;
        };
        if (due(seconds) > due(before)) down_.insert(key);
    }
}

// Ends the touch and all held keys through the normal paths, so the game sees ordinary releases.
// Needed on focus loss, when the real releases may go to another window.
void Input::ReleaseEverything() {
    if (pressed_) Pointer(PointerKind::Up, touch_.window);
    finger_.reset();
    // Iterates over a copy because Key erases from held_.
    for (SDL_Keycode key : std::set<SDL_Keycode>(held_)) Key(key, false, false);
    shift_ = false;
}

void Input::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as mouse events; the finger events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pressed_) return;
            Pointer(PointerKind::Down, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !pressed_ || finger_) return;
            Pointer(PointerKind::Move, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !pressed_ ||
                finger_)
                return;
            Pointer(PointerKind::Up, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
            // One pointer at a time: a second finger, or a finger while the mouse button is down,
            // is ignored until the first is released.
            if (pressed_) return;
            finger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so 0.5 in a window 800 wide
            // becomes 400.
            Pointer(PointerKind::Down, {e.tfinger.x * windowW_, e.tfinger.y * windowH_});
            break;
        case SDL_FINGERMOTION:
            if (!finger_ || *finger_ != e.tfinger.fingerId) return;
            Pointer(PointerKind::Move, {e.tfinger.x * windowW_, e.tfinger.y * windowH_});
            break;
        case SDL_FINGERUP:
            if (!finger_ || *finger_ != e.tfinger.fingerId) return;
            finger_.reset();
            Pointer(PointerKind::Up, {e.tfinger.x * windowW_, e.tfinger.y * windowH_});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            shift_ = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            Key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0,
                (e.key.keysym.mod & KMOD_ALT) != 0);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // With a flipped direction SDL reports the values reversed; the sign restores the
            // usual meaning.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            // Several wheel events in one frame add up, while the position is that of the last
            // one.
            wheel_ = wheel_ + Vec2{e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            wheelAt_ = {static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)};
            break;
        }
        case SDL_TEXTINPUT:
            typed_ += e.text.text;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Edges are set only on a real change of state, so a repeated window event
                    // does not report a second one.
                    if (hasFocus_) focusLost_ = true;
                    hasFocus_ = false;
                    ReleaseEverything();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!hasFocus_) focusGained_ = true;
                    hasFocus_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimised_) minimisedEdge_ = true;
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) restoredEdge_ = true;
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SetWindowSize(e.window.data1, e.window.data2);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:  // the first of the pair: the earliest moment to save
        case SDL_APP_DIDENTERBACKGROUND:
            // The second event of the pair finds minimised_ already set and adds no edge.
            if (!minimised_) minimisedEdge_ = true;
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:  // not WILL: the drawing surface is back only now
            if (minimised_) restoredEdge_ = true;
            minimised_ = false;
            break;
        case SDL_QUIT:
            // BeginFrame leaves this set, so a quit request is not lost between frames.
            quit_ = true;
            break;
        default:
            break;
    }
}

void Input::InjectTap(float x, float y) {
    Pointer(PointerKind::Down, {x, y}, true);
    Pointer(PointerKind::Up, {x, y}, true);
}

// Queues a press and a release for BeginFrame to play, or returns false and queues nothing for an
// unknown name. "Alt+Return" has its first four characters stripped and sends Return with alt set;
// "alt+" alone is not longer than the prefix, so it is looked up whole and fails.
bool Input::InjectKey(std::string_view name) {
    constexpr std::string_view kAlt = "alt+";
    const bool alt = name.size() > kAlt.size() && Lower(name.substr(0, kAlt.size())) == kAlt;
    if (alt) name.remove_prefix(kAlt.size());
    SDL_Keycode key = KeyFromName(name);
    if (key == SDLK_UNKNOWN) return false;
    injectedKeys_.push_back({key, true, alt});
    injectedKeys_.push_back({key, false, alt});
    return true;
}

// Holds a single step: a second call before the next BeginFrame replaces the first.
void Input::InjectWheel(float x, float y, float notches) {
    injectedWheel_ = {{x, y}, notches};
}

// Returns everything to its initial state, queued steps included, without reporting releases. The
// mapping and window size are carried over because they describe the window, not the input.
void Input::Reset() {
    auto mapping = std::move(mapping_);
    int w = windowW_, h = windowH_;
    *this = Input();
    mapping_ = std::move(mapping);
    windowW_ = w;
    windowH_ = h;
}

}  // namespace eng
