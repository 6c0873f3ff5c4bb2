/*
 * Turns a screen size and safe area into bar sizes, a game area and a safe-area placement, then
 * writes them to the scene nodes. ComputeScreenFit does the arithmetic on plain values, with
 * SafeRect supplying the safe area cut to the game area. Fit gathers the inputs from the screen
 * and the canvas, keeps the result in last_ and applies it. OnEnable and Update both go through
 * Fit, where lastSize stops the work while the size is unchanged.
 */
#include "ui/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "ui/WidgetGlue.h"

namespace KaloUI {

namespace {

std::string SafeAreaText(const eng::IntRect& r) {
    return "(x:" + std::to_string(r.x) + ", y:" + std::to_string(r.y) + ", width:" + std::to_string(r.w) +
           ", height:" + std::to_string(r.h) + ")";
}

// The device's safe area in centred layout units (y up, like the canvas), cut to the game area; empty
// when they do not meet.
eng::Rect SafeRect(const ScreenFitInput& in, double s, eng::Vec2 gameArea) {
    // The y axis flips here: the pixel origin is at the top, the layout's at the centre with y up.
    // On a 1080×2340 screen with s = 1, a safe area with y 100 and height 2200 gives bottom = 2340
    // − 2300 = 40.
    const double screenW = in.screen.x, screenH = in.screen.y;
    const eng::IntRect& px = in.safeArea;
    double bottom = screenH - (px.y + px.h);  // distance of the safe area from the screen's bottom
    double height = px.h;
    // Without a bottom margin the area is stretched down to the screen edge while its top stays
    // put: in the example above the height grows from 2200 to 2240 and bottom becomes 0.
    if (!in.bottomMargin && bottom > 0) {
        height += bottom;
        bottom = 0;
    }
    const double x = (px.x - screenW * 0.5) * s, y = (bottom - screenH * 0.5) * s;
    const double w = px.w * s, h = height * s;
    const double gx = -gameArea.x * 0.5, gy = -gameArea.y * 0.5;
    const double left = std::max(x, gx), low = std::max(y, gy);
    const double right = std::min(x + w, gx + gameArea.x), high = std::min(y + h, gy + gameArea.y);
    if (right <= left || high <= low) return {};
    return {static_cast<float>(left), static_cast<float>(low), static_cast<float>(right - left),
            static_cast<float>(high - low)};
}

}  // namespace

std::optional<ScreenFitResult> ComputeScreenFit(const ScreenFitInput& in) {
    if (in.screen.x <= 0 || in.screen.y <= 0 || in.reference.x <= 0 || in.reference.y <= 0 ||
        in.tall.x <= 0 || in.wide.x <= 0)
        return std::nullopt;
    const double w = in.screen.x, h = in.screen.y;
    const double refW = in.reference.x, refH = in.reference.y;
    const double tallRatio = static_cast<double>(in.tall.y) / in.tall.x;
    const double wideRatio = static_cast<double>(in.wide.y) / in.wide.x;
    if (tallRatio < wideRatio) return std::nullopt;

    ScreenFitResult out;
    double s;
    // Ratios are height over width, so the larger one is the taller screen. The side that matches
    // the reference exactly sets s, and the other side comes out at least as long as the
    // reference.
    if (refH / refW < h / w) {
        s = refW / w;
        const double scaledH = h * s;
        out.scaledScreen = {static_cast<float>(refW), static_cast<float>(scaledH)};
        if (h / w >= tallRatio) {
            // Rounding up makes the bar cover the whole leftover strip; it may overlap the game
            // area by less than one unit, but leaves no gap.
            out.topBottomBar = static_cast<float>(std::ceil((scaledH - tallRatio * refW) * 0.5));
            out.gameArea = {static_cast<float>(refW), static_cast<float>(tallRatio * refW)};
        } else {
            out.gameArea = out.scaledScreen;
        }
    } else {
        s = refH / h;
        const double scaledW = w * s;
        out.scaledScreen = {static_cast<float>(scaledW), static_cast<float>(refH)};
        // A screen exactly at the limit gets no bars: 1536×2048 against Wide 3:4 gives s =
        // 1920/2048 = 0.9375 and a game area of the full 1440×1920.
        if (h / w < wideRatio) {
            out.leftRightBar = static_cast<float>(std::ceil((scaledW - refH / wideRatio) * 0.5));
            out.gameArea = {static_cast<float>(refH / wideRatio), static_cast<float>(refH)};
        } else {
            out.gameArea = out.scaledScreen;
        }
    }
    out.scale = static_cast<float>(s);

    out.safeRect = SafeRect(in, s, out.gameArea);
    const eng::Rect& r = out.safeRect;
    out.safeCentre = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // The zero size tells Fit to leave the SafeArea node as it is.
    if (r.w <= 0 || r.h <= 0) {
        out.safeScale = 1;
        out.safeSize = {0, 0};
    } else if (refW <= r.w && refH <= r.h) {
        out.safeScale = 1;
        out.safeSize = {r.w, r.h};
    } else {
        // The smaller ratio makes the whole reference layout fit, and the size is divided by it so
        // that size times scale still fills the rectangle. For 1080×1800 against 1080×1920, sy =
        // 0.9375 is the smaller, so the size is 1152×1920, which scales back to 1080×1800.
        const double sx = r.w / refW, sy = r.h / refH;
        if (sx < sy) {
            out.safeScale = static_cast<float>(sx);
            out.safeSize = {static_cast<float>(refW), static_cast<float>(r.h / sx)};
        } else {
            out.safeScale = static_cast<float>(sy);
            out.safeSize = {static_cast<float>(r.w / sy), static_cast<float>(refH)};
        }
    }
    return out;
}

void ScreenFit::OnEnable() {
    Fit();
}

// Polling picks up a resize, and also makes the fit that OnEnable had to skip before the first
// frame.
void ScreenFit::Update() {
    Fit();
}

void ScreenFit::Fit() {
    if (GetWorld().GetClock().FrameCount() == 0 || !screen) return;
    if (!Canvas || !GameArea || !LeftEdge || !RightEdge || !TopEdge || !BottomEdge) return;
    const double tallRatio = static_cast<double>(Tall.y) / Tall.x;
    const double wideRatio = static_cast<double>(Wide.y) / Wide.x;
    if (tallRatio < wideRatio) {
        eng::Log::Error(kRatioError);
        return;
    }
    const eng::Vec2 size{static_cast<float>(screen->Width()), static_cast<float>(screen->Height())};
    if (size.x <= 0 || size.y <= 0) return;  // a minimised window: keep the last layout
    if (size == lastSize) return;
    lastSize = size;
    eng::Log::Info("ScreenFit: " + std::to_string(screen->Width()) + " x " +
                   std::to_string(screen->Height()));

    // All bars are hidden first, so that one needed for the previous size does not stay on screen.
    for (eng::NodeRef* edge : {&LeftEdge, &RightEdge, &TopEdge, &BottomEdge}) (*edge)->SetActive(false);
    const eng::IntRect safe = screen->SafeArea();
    if (SafeArea) eng::Log::Info("SafeArea: " + SafeAreaText(safe));
    last_ = ComputeScreenFit({size, ReferenceResolutionOf(*Canvas), Tall, Wide, safe, BottomMargin});
    if (!last_) return;

    if (last_->topBottomBar > 0) {
        for (eng::NodeRef* edge : {&TopEdge, &BottomEdge}) {
            // Only the thickness changes; the bar's length is read back and kept.
            SetRectSize(**edge, {RectSize(**edge).x, last_->topBottomBar});
            (*edge)->SetActive(true);
        }
    }
    if (last_->leftRightBar > 0) {
        for (eng::NodeRef* edge : {&LeftEdge, &RightEdge}) {
            SetRectSize(**edge, {last_->leftRightBar, RectSize(**edge).y});
            (*edge)->SetActive(true);
        }
    }
    SetRectSize(*GameArea, last_->gameArea);
    if (SafeArea && last_->safeSize.x > 0) {
        SetRectPosition(*SafeArea, last_->safeCentre);
        SafeArea->SetLocalScale({last_->safeScale, last_->safeScale, 1});
        SetRectSize(*SafeArea, last_->safeSize);
    }
}

}  // namespace KaloUI
