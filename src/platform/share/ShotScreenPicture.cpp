/*
 * Cuts a rectangle out of the drawn frame and saves it as a PNG, in a routine spread over several
 * frames. CutImage starts CutImageSteps, which asks readScreen for the pixels, waits for the end
 * of the frame, places them in a black picture and writes the file a frame later. The caller hears
 * the result from RunningCapture, either through Finish or through its destructor when the routine
 * is dropped, and from CutImage when the routine cannot start.
 */
#include "platform/share/ShotScreenPicture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/screen/Screen.h"
#include "engine/ui/UISystem.h"

namespace GameClient {

namespace {

constexpr const char* kLog = "[ShotScreen] ";

// Copies `read` (the on-screen part of the area, which starts at `offset` inside it) into `picture`,
// every pixel opaque.
void Place(eng::Image& picture, const eng::Image& read, int offsetX, int offsetY) {
    for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x) {
            eng::Color c = read.At(x, y);
            c.a = 255;
            picture.Set(x + offsetX, y + offsetY, c);
        }
}

// Keeps the count of running captures, and tells the caller of a capture that ended early (its card
// was closed or hidden) that nothing came of it.
class RunningCapture {
  public:
    // Keeps references, not copies: the callback is the routine's own parameter, which outlives
    // this local, and the count belongs to the component.
    RunningCapture(int& running, ShotScreenPicture::Callback& callback)
        : running_(running), callback_(callback) {
        ++running_;
    }
    ~RunningCapture() {
        if (finished_) return;
        --running_;
        if (callback_) callback_(false);
    }
    // The capture is over before its caller hears of it.
    void Finish(bool ok) {
        // finished_ keeps the destructor from answering a second time. The count drops before the
        // call, so a callback that asks IsCapturing() no longer sees this capture.
        finished_ = true;
        --running_;
        if (callback_) callback_(ok);
    }

  private:
    int& running_;
    ShotScreenPicture::Callback& callback_;
    bool finished_ = false;
};

}  // namespace

std::filesystem::path ShotScreenPicture::CaptureFile() {
    return eng::Paths::DataDir() / kFileName;
}

void ShotScreenPicture::CaptureScreen(eng::Vec3 pos1, eng::Vec3 pos2, Callback callback) {
    CutImage(pos1, pos2, std::move(callback));
}

void ShotScreenPicture::CutImage(eng::Vec3 pos1, eng::Vec3 pos2, Callback callback) {
    // The callback is copied into the routine, not moved, because it is still needed below when
    // the start fails.
    if (eng::StartRoutine(*this, CutImageSteps(pos1, pos2, callback)) == 0) {
        eng::Log::Error(std::string(kLog) + "the capture cannot run here (no routines, or an inactive card)");
        if (callback) callback(false);
    }
}

int ShotScreenPicture::ScreenHeight() const {
    if (const eng::UISystem* ui = eng::UISystem::Of(GetWorld())) return ui->GetScreen().Height();
    return eng::Screen::Main().Height();
}

eng::Vec2 ShotScreenPicture::ToScreenPoint(eng::Vec3 world) const {
    return {world.x, static_cast<float>(ScreenHeight()) - world.y};
}

eng::Routine ShotScreenPicture::CutImageSteps(eng::Vec3 pos1, eng::Vec3 pos2, Callback callback) {
    RunningCapture running(running_, callback);
    // In a window 1000 high, corners (100, 200) and (400, 700) become the points (100, 800) and
    // (400, 300), so the area has x 100, y 300, width 300 and height 500. topDown turns y back:
    // 1000 - (300 + 500) = 200.
    const eng::Vec2 p1 = ToScreenPoint(pos1);
    const eng::Vec2 p2 = ToScreenPoint(pos2);
    const int width = static_cast<int>(p2.x - p1.x);
    const int height = static_cast<int>(p1.y - p2.y);
    eng::Image picture(width, height, eng::Color::Black());
    const eng::IntRect area{static_cast<int>(p1.x), static_cast<int>(p2.y), width, height};

    // The read-back works from the top-left of the window.
    const eng::IntRect topDown{area.x, ScreenHeight() - (area.y + area.h), area.w, area.h};
    // Shared with the reader's callback, which can therefore still store its pixels after the
    // routine has been dropped.
    auto read = std::make_shared<std::optional<eng::Image>>();
    if (picture.Empty()) {
        eng::Log::Error(std::string(kLog) + "the corners give no area (" + std::to_string(width) + "x" +
                        std::to_string(height) + ")");
    } else {
        readScreen(topDown, [read](eng::Image pixels) { *read = std::move(pixels); });
    }

    // An empty area goes through the same waits without a read, so its caller hears false at the
    // same point as after any other failed capture.
    co_await eng::EndOfFrame{};
    bool ok = read->has_value() && !(*read)->Empty();
    if (ok) {
        // With topDown.x at -30 the pixels read start 30 columns into the picture, and the columns
        // before them stay black.
        Place(picture, **read, std::max(0, -topDown.x), std::max(0, -topDown.y));
        // The picture and its rectangle change here even if the file then cannot be written;
        // Path_save changes only after a successful write.
        cutImage = picture;
        rect = area;
    } else if (!picture.Empty()) {
        eng::Log::Error(std::string(kLog) + "the screen could not be read");
    }

    co_await eng::NextFrame{};
    ok = ok && WriteFile(picture);

    co_await eng::EndOfFrame{};
    running.Finish(ok);
}

bool ShotScreenPicture::WriteFile(const eng::Image& picture) {
    const std::filesystem::path file = CaptureFile();
    // Written beside and renamed over, so a reader never sees half a picture.
    const std::filesystem::path temporary = file.parent_path() / ("." + std::string(kFileName) + ".tmp");
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!picture.SavePng(temporary)) {
        std::filesystem::remove(temporary, ec);
        eng::Log::Error(std::string(kLog) + "cannot write " + file.string());
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        eng::Log::Error(std::string(kLog) + "cannot replace " + file.string() + ": " + ec.message());
        return false;
    }
    Path_save = file.string();
    return true;
}

}  // namespace GameClient
