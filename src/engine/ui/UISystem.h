// The UI of one world: it fits the root canvases to the screen, lays out rectangles, turns the first
// touch into pointer events for widgets, answers "what is under this point" (topmost raycast target by
// draw order, active nodes only, respecting canvas groups and masks), holds the keyboard focus of input
// fields, the remote's focus and the Back key (UINavigation) and the localization hook that texts with a key
// use. It registers itself as a world service.
// The frame loop calls Update() once a frame after input has been read and before the behaviours' Update
// (and the scene renderer refreshes layout once more before drawing, for changes made during the frame).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Drawable.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UINavigation.h"

namespace eng {

class Canvas;
class UIInputField;

class UISystem final : public DrawPreparer {
  public:
    explicit UISystem(World& world, Input& input = Input::Main(), Screen& screen = Screen::Main());
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The UI system registered with the world, or nullptr.
    static UISystem* Of(const World& world);

    World& GetWorld() const { return world_; }
    Input& GetInput() const { return input_; }
    Screen& GetScreen() const { return screen_; }

    // Fit, layout, pointer events, then the navigation keys and Back.
    void Update();
    // Fits every root canvas to the screen and lays out all rectangles, when the screen size or the
    // world's layout generation moved since the last pass (a setter of a rectangle lays out its own
    // subtree at once; this pass catches the rest: new rectangles, activation, moves, groups).
    void RefreshLayout();
    void PrepareDraw() override { RefreshLayout(); }

    // The topmost node whose graphic takes raycasts at a window point, or nullptr.
    Node* Raycast(Vec2 windowPoint);
    // Whether any raycast target is under the point ("is this touch over a button").
    bool IsPointerOverUI(Vec2 windowPoint) { return Raycast(windowPoint) != nullptr; }
    // Whether the topmost target under the point is `node` or inside it.
    bool IsOver(Vec2 windowPoint, const Node& node);
    // The control a tap at the point presses (the nearest live press handler at or above the topmost
    // target, as a press event bubbles), or nullptr.
    Behaviour* ControlAt(Vec2 windowPoint);

    // Texts that name a localization key get their text here; Relocalize() refreshes them all.
    using Localizer = std::function<std::string(std::string_view key)>;
    void SetLocalizer(Localizer localizer);
    // The key's text, or the key itself without a localizer.
    std::string Localize(std::string_view key) const;
    uint64_t LocalizationGeneration() const { return localeGeneration_; }
    void Relocalize() { ++localeGeneration_; }

    // Keyboard focus (input fields).
    UIInputField* Focused() const;
    void SetFocus(UIInputField* field);

    // The remote's focus among the controls on top, and where Back goes.
    UINavigation& Navigation() { return navigation_; }
    const UINavigation& Navigation() const { return navigation_; }

    // Pointer movement (window pixels) that turns a press into a drag.
    float dragThreshold = 10;

    // Root canvases register themselves while enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

  private:
    void ProcessPointer();
    void ProcessWheel();
    void CancelPress();

    World& world_;
    Input& input_;
    Screen& screen_;
    std::vector<Handle<Canvas>> canvases_;
    uint64_t laidOutGeneration_ = 0;  // the world's layout generation at the last pass (0: none yet)
    std::pair<int, int> laidOutScreen_;
    Localizer localizer_;
    uint64_t localeGeneration_ = 1;
    Handle<UIInputField> focus_;
    UINavigation navigation_{*this};

    struct Press {
        Handle<Behaviour> pressOwner;
        PointerHandler* press = nullptr;
        Handle<Behaviour> dragOwner;
        PointerHandler* drag = nullptr;
        bool dragging = false;
        bool eligibleForClick = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool active = false;
    } press_;
};

}  // namespace eng
