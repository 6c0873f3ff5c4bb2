// Remote and keyboard control of the UI: the one place that reads the arrow keys, OK (Return, keypad Enter,
// Select) and Back (Escape, the Android Back key), once a frame, before any behaviour runs.
//
// Scope. The keys act on the part of the UI the player sees on top: the topmost layer pushed with
// PushLayer (a full-screen advert) while one is up, else the roots the scope source names (the menu
// stack's top group). A root whose node carries an IFocusArea narrows itself: it names the parts whose
// controls may take focus now (or none: the game board keeps its own keys in play) and its first control.
// Inside a scroll area the arrows go on through its cells (also those scrolled out of view) and leave
// it only at its end.
// Controls are the interactable, visible buttons, toggles and input fields under those roots; inside a
// scroll area only the cells in view count when the focus comes from outside it, and focusing a cell
// scrolls it into view.
//
// Focus. One control of the scope is focused while the scope has any: when a scope opens, the control that
// was focused when the player last left it (a dialog closed over it), else its area's first control, else
// the first in reading order. Arrows move it to the nearest control in their direction, or leave it where
// it is when there is none (SpatialNavigation: never round to the other end; on a screen that keeps one
// pair of arrows for itself, the other pair walks its controls in reading order, stopping at the ends),
// OK presses it (a button clicks, a toggle
// flips, an input field starts taking text). A press of the pointer moves the focus to the control it hit
// and hides the focus frame; the next arrow shows the frame again where the focus is, without moving it,
// so the player sees the focus before it moves (OK presses and shows it). The frame is hidden until the
// first navigation key (or Reveal, which TV builds call at start).
//
// Back. Each down edge goes to exactly one IBackHandler in the scope: the layers' and roots' topmost first,
// on each root the root's own behaviours, then its active descendants in tree order; the first that takes
// it owns the press and alone hears its release. A press nothing takes goes to the unhandled-Back hook.
// Keys taken here no longer read as down for others this frame (Input::Consume); keys an area keeps for
// itself, and every key while an input field takes text (except Back), are left alone.
#pragma once

#include <SDL_keycode.h>

#include <functional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/SpatialNavigation.h"

namespace eng {

class UISystem;

// A behaviour that takes the Back key while its part of the UI is on top.
class IBackHandler {
  public:
    virtual ~IBackHandler() = default;
    // The Back key went down. True takes the press (also when the handler does nothing with it now, to
    // keep it from others); false passes it on.
    virtual bool OnBackPressed() = 0;
    // The press this handler took came up.
    virtual void OnBackReleased() {}
};

// A behaviour on a scope root that decides which of its parts the arrows move between.
class IFocusArea {
  public:
    virtual ~IFocusArea() = default;
    // Roots of the parts whose controls may take focus now; empty: none, the screen uses the keys itself.
    virtual std::vector<Node*> FocusRoots() = 0;
    // The control focused when the area opens (a node with a control on it), or nullptr.
    virtual Node* DefaultFocus() { return nullptr; }
    // A key the screen handles itself while it is on top (left to it, not navigated with).
    virtual bool KeepsKey(SDL_Keycode) const { return false; }
};

class UINavigation {
  public:
    explicit UINavigation(UISystem& ui) : ui_(ui) {}

    // Appends the roots of what the player sees on top, topmost last (nullptr entries are skipped), to a
    // list the navigation keeps between frames, so asking every frame costs no allocation.
    using ScopeSource = std::function<void(std::vector<Node*>& roots)>;
    void SetScopeSource(ScopeSource source) { source_ = std::move(source); }
    // Runs when a Back press finds no handler in the scope.
    void SetUnhandledBack(std::function<void()> onBack) { unhandledBack_ = std::move(onBack); }
    // A layer above everything else; while it is active it is the whole scope. Removing a layer that was
    // never pushed does nothing.
    void PushLayer(Node& root);
    void RemoveLayer(const Node& root);

    // Reads the keys and acts (the UI system calls it once a frame, after the pointer).
    void Update();
    // The pointer pressed on `hit`'s control (or elsewhere): the focus follows it and the frame hides.
    void PointerPressed(Node* hit);

    // The focused control's node, or nullptr (no scope, or a scope without controls).
    Node* Current() const;
    // Focuses the control on `node` when it is one of the scope's; false otherwise.
    bool Focus(Node& node);
    // The frame shows: a control is focused and the keys have been used (or Reveal) since the last press
    // of the pointer.
    bool FrameVisible() const { return frameShown_ && Current() != nullptr; }
    void Reveal() { frameShown_ = true; }

    // What the keys would act on now: the scope's controls, refreshed (tests and the frame).
    std::vector<Node*> Controls();
    // Every control of the scope the arrows could ever reach: Controls(), and the cells of its lists that
    // are scrolled out of view (the focus check's set).
    std::vector<Node*> AllControls();
    // The screen on top keeps this arrow for itself (the skin board's Left and Right turn its carousel).
    bool KeepsDirection(NavDirection direction);
    // These arrows walk the controls in reading order, because the screen keeps the other pair.
    bool WalksAsList(NavDirection direction);
    // The same moves the keys make; false when nothing changed.
    bool Move(NavDirection direction);
    bool Press();

  private:
    struct Scope {
        std::vector<Node*> roots;      // topmost last
        std::vector<Node*> areaParts;  // after IFocusArea narrowing
        Node* preferred = nullptr;
        NodeRef key;
        std::vector<const IFocusArea*> areas;
    };
    struct Memory {
        NodeRef key;
        NodeRef focus;
    };

    Scope CurrentScope();
    void FillScope(Scope& scope);
    void Refresh(const Scope& scope);
    bool Keeps(const Scope& scope, SDL_Keycode key) const;
    bool RouteBack(const Scope& scope);
    void FocusNode(Node* node);
    std::vector<Node*> ControlsOf(const Scope& scope, const Node* from) const;
    Input& GetInput() const;

    UISystem& ui_;
    ScopeSource source_;
    std::function<void()> unhandledBack_;
    std::vector<NodeRef> layers_;
    NodeRef scopeKey_;
    NodeRef current_;
    Scope frameScope_;                // the scope of the current frame's keys
    std::vector<Node*> sourceRoots_;  // what the scope source gave, before the checks
    std::vector<Memory> memory_;
    Handle<Behaviour> backOwner_;
    bool frameShown_ = false;
};

}  // namespace eng
