// Arbitrary text as a screen layout file: parse it and instantiate it twice under a canvas, then lay it
// out, the way the UI pool does. Nothing may throw out of the layout code or crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/UISystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::LogCapture quiet;
    eng::Clock clock;
    eng::Input input;
    eng::Screen screen;
    screen.OverrideSize(std::make_pair(540, 960));
    eng::SceneRuntime runtime(clock);
    eng::UISystem ui(runtime.world, input, screen);
    eng::Node& canvas = runtime.world.CreateNode("Canvas");
    canvas.AddBehaviour<eng::Canvas>();
    auto layout = eng::LayoutTemplate::Parse(text, "UI/Fuzz");
    layout->Instantiate(runtime.world, &canvas);
    layout->Instantiate(runtime.world, &canvas).Destroy();
    ui.Update();
    runtime.BeforeRender();
    ui.RefreshLayout();
    return 0;
}
