// Headless screenshots for people to look at: the next frame of a running game, also written to
// test-shots/<name> in the build folder, and the loose check every such test makes (no pixel of the
// layouts' magenta fallback, which a layout or sprite that failed to load draws).
#pragma once

#include <optional>
#include <string>

#include "app/GameHost.h"
#include "engine/app/App.h"
#include "engine/render/Image.h"

namespace testsupport {

std::optional<eng::Image> CaptureShot(eng::App& app, GameApp::GameHost& host, const std::string& name);
// Pixels of the magenta fallback, every second pixel of every second line.
int MagentaPixels(const eng::Image& image);

}  // namespace testsupport
