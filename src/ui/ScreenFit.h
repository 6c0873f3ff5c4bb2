// Fits the UI to the screen. The layout is made for a reference resolution (1080×1920 portrait); a
// screen taller than `Tall` allows gets bars above and below the game area, one wider than `Wide` allows
// gets bars left and right, and the SafeArea node is fitted into the device's safe area. The fit runs
// when the behaviour is enabled and again whenever the screen size changes (the window may be resized at
// any time).
//
// Worked example: a 1080×2340 screen against 1080×1920 with Tall (1125, 2436): the screen is taller than
// the reference, so s = 1080/1080 = 1 and the scaled screen is 1080×2340; 2340/1080 = 2.1667 is at least
// 2436/1125 = 2.1653, so bars of ceiling((2340 − 2338.56) × 0.5) = 1 unit are shown at the top and the
// bottom, and the game area is 1080×2338.56. A 1920×1080 screen is wider: s = 1920/1080, the scaled
// screen is 3413.3×1920, and side bars of ceiling((3413.3 − 1440) × 0.5) = 987 leave a 1440×1920 area.
//
// Layout units here are centred on the screen centre, y up like the canvas; the device's safe area comes
// in pixels with a top-left origin, as the screen reports it.
#pragma once

#include <optional>

#include "client/Singleton.h"
#include "engine/math/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/screen/Screen.h"

namespace KaloUI {

struct ScreenFitInput {
    eng::Vec2 screen;     // pixels
    eng::Vec2 reference;  // layout units
    eng::Vec2 tall{1125, 2436};
    eng::Vec2 wide{3, 4};
    eng::IntRect safeArea;  // pixels, top-left origin
    bool bottomMargin = true;
};

struct ScreenFitResult {
    float scale = 1;         // layout units per pixel
    eng::Vec2 scaledScreen;  // the screen in layout units
    eng::Vec2 gameArea;      // size of GameArea
    float topBottomBar = 0;  // height of TopEdge and BottomEdge (0: hidden)
    float leftRightBar = 0;  // width of LeftEdge and RightEdge (0: hidden)
    eng::Rect safeRect;      // the safe area within GameArea: (x, y) its bottom-left corner
    eng::Vec2 safeCentre;    // where SafeArea goes
    float safeScale = 1;     // SafeArea's uniform scale
    eng::Vec2 safeSize;      // SafeArea's size
};

// Nothing when the limits contradict each other (Tall flatter than Wide) or a size is not positive.
std::optional<ScreenFitResult> ComputeScreenFit(const ScreenFitInput& input);

class ScreenFit : public GameClient::Singleton<ScreenFit, eng::Behaviour> {
  public:
    static constexpr const char* kRatioError = "ScreenFit: Tall rate < Wide rate!";

    // The node of the root canvas, whose reference resolution the layout is made for (required).
    eng::NodeRef Canvas;
    eng::Vec2 Tall{1125, 2436};
    eng::Vec2 Wide{3, 4};
    bool BottomMargin = true;
    eng::NodeRef GameArea;
    eng::NodeRef SafeArea;  // optional
    eng::NodeRef LeftEdge, RightEdge, TopEdge, BottomEdge;
    eng::Vec2 lastSize;
    // The screen to fit to (the process's screen unless a test gives its own).
    eng::Screen* screen = &eng::Screen::Main();

    // Fits now (skipped before the first frame or when a reference is missing); logs as the game does.
    void Fit();
    const std::optional<ScreenFitResult>& LastFit() const { return last_; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    std::optional<ScreenFitResult> last_;
};

}  // namespace KaloUI
