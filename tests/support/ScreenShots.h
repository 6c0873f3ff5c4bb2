// What the headless screen tests share: the next frame of a running game, also written to
// test-shots/<name> in the build folder for people to look at; the loose checks every such test makes (no
// pixel of the layouts' magenta fallback, which a layout or sprite that failed to load draws; a panel's
// brightness; the QR code a picture holds); and a press of a button by its path under a screen.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/GameHost.h"
#include "engine/app/App.h"
#include "engine/render/Image.h"

namespace testsupport {

// Where CaptureShot writes the picture called `name` (its folder made).
std::filesystem::path ShotPath(const std::string& name);
std::optional<eng::Image> CaptureShot(eng::App& app, GameApp::GameHost& host, const std::string& name);
// Pixels of the magenta fallback, every second pixel of every second line.
int MagentaPixels(const eng::Image& image);
int Brightness(eng::Color c);
// What zbarimg reads in the PNG ("" when it finds no code); nullopt when zbarimg is not installed.
std::optional<std::string> ReadQrCode(const std::filesystem::path& png);
// Clicks the button at `path` (Node::Find) under `screen`; false when there is none.
bool PressButton(const eng::Node& screen, std::string_view path);

}  // namespace testsupport
