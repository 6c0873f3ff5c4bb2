// Captures a rectangle of the screen into a picture and a PNG file, over a few frames so that the frame
// read is fully drawn: CutImage projects the two corners (world positions; top-left, bottom-right) to
// screen points, reads that rectangle of the finished frame, writes "<data>/ScreenShot.png" (each
// capture replaces it) one frame later, and calls back at the end of the frame after that.
//
// Screen points have their origin at the bottom-left of the window, y up, in pixels; `rect` is kept in
// them (x, y = its left and bottom edges). UI corners are under a root canvas, whose world positions are
// window pixels from the top-left, so the default projection only turns y over.
//
// The frame is read through readScreen, which the app provides from its read-back of the frame before it
// is presented. With an empty rectangle, or when the file cannot be written, the capture fails:
// the callback hears false (logged) and the previous file is left as it was. Parts of the rectangle that
// lie off the screen are black in the picture.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "client/RequiredService.h"
#include "engine/math/Vec.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace GameClient {

class ShotScreenPicture : public eng::Behaviour {
  public:
    static constexpr const char* kType = "ShotScreenPicture";
    static constexpr const char* kFileName = "ScreenShot.png";

    // ok: the picture was read and the file written.
    using Callback = std::function<void(bool ok)>;
    // Reads `area` (window pixels from the top-left, y down) of the frame being drawn once it is complete,
    // and hands the pixels to `done` before the end of that frame.
    using ScreenReader = std::function<void(eng::IntRect area, std::function<void(eng::Image)> done)>;
    static inline RequiredService<void(eng::IntRect area, std::function<void(eng::Image)> done)> readScreen{
        "ShotScreenPicture::readScreen"};

    // "<data folder>/ScreenShot.png".
    static std::filesystem::path CaptureFile();

    // Path of the last saved capture.
    std::string Path_save;
    // The last capture (opaque RGB in RGBA pixels).
    eng::Image cutImage;
    // The screen rectangle of the last capture (screen points, see above).
    eng::IntRect rect;

    void CaptureScreen(eng::Vec3 pos1, eng::Vec3 pos2, Callback callback);
    void CutImage(eng::Vec3 pos1, eng::Vec3 pos2, Callback callback);
    const eng::Image& ScreenShot() const { return cutImage; }
    bool IsCapturing() const { return running_ > 0; }

    // The screen point of a world position (see the header comment).
    eng::Vec2 ToScreenPoint(eng::Vec3 world) const;

  private:
    eng::Routine CutImageSteps(eng::Vec3 pos1, eng::Vec3 pos2, Callback callback);
    int ScreenHeight() const;
    bool WriteFile(const eng::Image& picture);

    int running_ = 0;
};

}  // namespace GameClient
