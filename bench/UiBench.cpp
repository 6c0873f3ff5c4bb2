// UI frame costs on the headless software renderer at 540x960, beside a bare peer frame that only clears
// and presents:
//   idle main-menu-like screen (full-screen background, 27 images of which 9 are 9-sliced, 12 texts):
//   update + render with retained frames (the normal case), and with a redraw forced every frame (one
//   button breathing), and with retained frames turned off;
//   opening a dialog over that menu: template parse + instantiate + the first drawn frame, with the
//   dialog's texts and sprite copies not yet cached (the menu's are), and its second (settling) frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/fs/Paths.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/SceneRuntime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/UISystem.h"

namespace {

// Builds the JSON of one square image node. Both anchors get the same value, so the node keeps its
// fixed size whatever its parent measures. The anchor and pos arguments are ready JSON arrays
// pasted in unchanged, and the caller adds the comma between siblings. With sprite icon_coin and
// size 80 the node shows UI/icon_coin at [80, 80].
std::string Icon(const char* name, const char* sprite, const char* anchor, const char* pos, int size) {
    return std::string(R"({"name": ")") + name + R"(", "rect": {"anchorMin": )" + anchor +
           R"(, "anchorMax": )" + anchor + R"(, "pos": )" + pos + R"(, "size": [)" + std::to_string(size) +
           ", " + std::to_string(size) + R"(]}, "components": [{"type": "Image", "sprite": "UI/)" + sprite +
           R"("}]})";
}

// A text node stretched over its parent. The extra argument is raw JSON placed right after the
// font size, so it must begin with its own comma; left empty, the component ends at fontSize.
std::string Label(const char* name, const char* text, int size, const char* extra = "") {
    return std::string(R"({"name": ")") + name +
           R"(", "rect": {"stretch": true}, "components": [{"type": "Text", "text": ")" + text +
           R"(", "fontSize": )" + std::to_string(size) + extra + "}]}";
}

// A button at the left edge with three children: icon, caption and red dot. Only y differs between
// the callers: at 300, 100 and -100 with a height of 160, neighbouring buttons keep a gap of 40.
std::string SideButton(const char* name, const char* icon, const char* text, int y) {
    return std::string(R"({"name": ")") + name +
           R"(", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pos": [110, )" + std::to_string(y) +
           R"(], "size": [150, 160]}, "components": [{"type": "Image", "sprite": "UI/btn_round_blue", "imageType": "Sliced"}, {"type": "Button"}], "children": [)" +
           Icon("Icon", icon, "[0.5, 0.5]", "[0, 14]", 96) + "," +
           R"({"name": "T", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pos": [0, 20], "size": [0, 40]}, "components": [{"type": "Text", "text": ")" +
           text + R"(", "fontSize": 28, "bestFit": true, "minSize": 16}]},)" +
           Icon("Dot", "red_dot", "[1, 1]", "[-12, -12]", 36) + "]}";
}

// The tree is joined by hand: every container opens its children list and closes it with "]}", and
// commas go between siblings but not after the last. The names MainBoard and Start are also used
// as a path by the breathing benchmark, so renaming them here means changing that lookup.
std::string Menu() {
    return std::string(
               R"({"name": "MainBoard", "rect": {"stretch": true}, "components": [{"type": "Image", "sprite": "UI/menu_bg"}], "children": [)") +
           R"({"name": "Coins", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "pos": [30, -40], "size": [300, 90]}, "components": [{"type": "Image", "sprite": "UI/counter", "imageType": "Sliced"}], "children": [)" +
           Icon("I", "icon_coin", "[0, 0.5]", "[45, 0]", 80) + "," +
           Label("V", "12,345", 44, R"(, "bold": true)") + "]}," +
           R"({"name": "Gems", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "pos": [360, -40], "size": [260, 90]}, "components": [{"type": "Image", "sprite": "UI/counter", "imageType": "Sliced"}], "children": [)" +
           Icon("I", "icon_diamond", "[0, 0.5]", "[45, 0]", 80) + "," +
           Label("V", "88", 44, R"(, "bold": true)") + "]}," +
           Icon("Settings", "icon_settings", "[1, 1]", "[-90, -90]", 110) + "," +
           R"({"name": "Title", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pos": [0, -420], "size": [900, 200]}, "components": [{"type": "Text", "text": "GAP RUSH", "fontSize": 120, "bold": true, "outline": {"size": 6, "color": "#2B1F66"}}]},)" +
           R"({"name": "Best", "rect": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pos": [0, -560], "size": [700, 70]}, "components": [{"type": "Text", "text": "最高分 9999", "fontSize": 48, "shadow": {"offset": [3, -3]}}]},)" +
           SideButton("Sign", "icon_calendar", "签到", 300) + "," +
           SideButton("Wheel", "icon_wheel", "转盘", 100) + "," +
           SideButton("Shop", "icon_cart", "商店", -100) + "," +
           R"({"name": "Start", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 420], "size": [560, 170]}, "components": [{"type": "Image", "sprite": "UI/btn_green", "imageType": "Sliced"}, {"type": "Button"}], "children": [)" +
           Label("L", "开始游戏", 64, R"(, "bold": true, "outline": {"size": 4, "color": "#2E7D22"})") +
           "]}," +
           R"({"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 30], "size": [-60, 180]}, "components": [{"type": "Image", "sprite": "UI/panel_dark", "imageType": "Sliced"}], "children": [)" +
           Icon("Skin", "icon_skins", "[0.15, 0.55]", "[0, 0]", 100) + "," +
           Icon("Skill", "icon_skill", "[0.38, 0.55]", "[0, 0]", 100) + "," +
           Icon("Rule", "icon_star", "[0.62, 0.55]", "[0, 0]", 100) + "," +
           Icon("Rank", "icon_trophy", "[0.85, 0.55]", "[0, 0]", 100) + "," +
           R"({"name": "Caption", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 6], "size": [0, 40]}, "components": [{"type": "Text", "text": "皮肤      技能      规则      排行", "fontSize": 28}]})" +
           "]}]}";
}

std::string Dialog() {
    std::string days;
    for (int i = 1; i <= 7; ++i) {
        // One icon per day, read as icons[i - 1] because i runs from 1 to 7. More days need more
        // entries here.
        const char* icons[] = {"icon_coin", "icon_coin", "icon_diamond", "icon_coin",
                               "icon_gift", "icon_coin", "icon_star"};
        // The comma goes in front of each day but the first, so the list never ends in one.
        days +=
            std::string(i > 1 ? "," : "") + R"({"name": "D)" + std::to_string(i) +
            R"(", "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced"}], "children": [)" +
            Icon("I", icons[i - 1], "[0.5, 0.5]", "[0, 10]", 80) + "," +
            R"({"name": "T", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pos": [0, 22], "size": [0, 36]}, "components": [{"type": "Text", "text": "第)" +
            std::to_string(i) + R"(天", "fontSize": 26, "color": "#5A3B1E"}]}]})";
    }
    // The grid is sized for its cells: four columns take 4 * 170 + 3 * 26 = 758 of 760 across, and
    // seven days fill two rows, 2 * 210 + 30 = 450 of 460 down.
    return std::string(
               R"({"name": "DailySignDialog", "rect": {"stretch": true}, "components": [{"type": "Image", "sprite": "UI/dim"}], "children": [)") +
           R"({"name": "Frame", "rect": {"size": [940, 1000]}, "components": [{"type": "Image", "sprite": "UI/dialog_frame", "imageType": "Sliced"}], "children": [)" +
           R"({"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -60], "size": [-160, 100]}, "components": [{"type": "Text", "text": "每日签到", "fontSize": 64, "bold": true, "color": "#5A3B1E", "bestFit": true, "minSize": 30}]},)" +
           R"({"name": "Grid", "rect": {"size": [760, 460], "pos": [0, 60]}, "components": [{"type": "GridLayout", "cellSize": [170, 210], "spacing": [26, 30], "constraint": "FixedColumnCount", "constraintCount": 4}], "children": [)" +
           days + "]}," +
           R"({"name": "Claim", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 130], "size": [420, 132]}, "components": [{"type": "Image", "sprite": "UI/btn_yellow", "imageType": "Sliced"}, {"type": "Button"}], "children": [)" +
           Label("L", "领取", 56, R"(, "bold": true, "outline": {"size": 3, "color": "#9A5B00"})") + "]}," +
           Icon("Close", "btn_close", "[1, 1]", "[-36, -36]", 110) + "]}]}";
}

// The menu scene and the frame client in one: app.Step(s) calls back into Update, LateUpdate and
// Render below. The order of the members is part of the design, since ui and scene are built from
// references into runtime and app. Those two must be declared first, so that they are constructed
// earlier and destroyed later.
struct UiScene : eng::FrameClient {
    eng::App app;
    eng::SceneRuntime runtime;
    eng::UISystem ui{runtime.world};
    eng::SceneRenderer scene{runtime.world, app.GetRenderer(), &app.GetAtlases(), &app.GetText()};
    eng::Node* canvas;
    // Null means no node is animated and the idle menu can come to rest. It is set only after the
    // constructor has settled the scene.
    eng::Node* breathing = nullptr;

    UiScene() : app(Options()) {
        // The asset folders must be known before the template is instantiated and the first frame
        // is drawn, because the layout refers to its sprites by name. Both the source tree and the
        // build tree are given.
        eng::Paths::SetAssetDirs(
            {std::string(GAPRUSH_SOURCE_DIR) + "/assets", std::string(GAPRUSH_BINARY_DIR) + "/assets"});
        canvas = &runtime.world.CreateNode("Canvas");
        canvas->AddBehaviour<eng::Canvas>();
        eng::LayoutTemplate::Parse(Menu(), "UI/MainBoard")->Instantiate(runtime.world, canvas);
        Settle();
    }
    // Frames until the scene stops redrawing (every scaled copy made).
    void Settle() {
        // The loop ends at the first step that leaves the redrawn count as it was: with counts 5,
        // 6, 7, 7 the third step is the last. The limit of 120 ends it for a scene that redraws on
        // every frame.
        for (int i = 0; i < 120; ++i) {
            uint64_t redrawn = scene.Stats().redrawn;
            app.Step(*this);
            if (scene.Stats().redrawn == redrawn) break;
        }
    }
    // Static, because the constructor calls it to build app, when no other member exists yet.
    static eng::AppOptions Options() {
        eng::AppOptions options;
        options.headless = true;
        options.audio = false;
        return options;
    }
    void Update(eng::App&) override {
        ui.Update();
        runtime.BeforeRender();
        // The scale is set after BeforeRender, so nothing done to the node in that call can
        // overwrite it in this frame. It swings between 0.97 and 1.03, and one breath takes 2π /
        // 4, about 1.57 seconds of clock time.
        if (breathing) {
            float s = 1 + 0.03f * std::sin(static_cast<float>(eng::Clock::Main().Time()) * 4);
            breathing->SetLocalScale({s, s, 1});
        }
    }
    // The counterpart of BeforeRender in Update: each step has to run both, once.
    void LateUpdate(eng::App&) override { runtime.AfterRender(); }
    void Render(eng::Renderer&) override { scene.Render(); }
};

void BM_UiIdleMenu_BareClearPresentPeer(benchmark::State& state) {
    UiScene s;  // same process state; the peer draws nothing but a clear
    struct Peer : eng::FrameClient {
        void Update(eng::App&) override {}
        void Render(eng::Renderer& r) override { r.Clear({24, 28, 40, 255}); }
    } peer;
    // The app is stepped with the peer as its client, so neither the UI update nor the scene's
    // Render runs in the timed loop, although the menu stays loaded.
    for (auto _ : state) s.app.Step(peer);
}
BENCHMARK(BM_UiIdleMenu_BareClearPresentPeer)->Unit(benchmark::kMillisecond);

void BM_UiIdleMenu_Retained(benchmark::State& state) {
    UiScene s;
    for (auto _ : state) s.app.Step(s);
    // A running total that already includes the frames drawn while settling. When retained frames
    // are reused, it does not grow with the number of iterations.
    state.counters["redrawn"] = static_cast<double>(s.scene.Stats().redrawn);
    state.counters["drawables"] = static_cast<double>(s.scene.Stats().lastDrawables);
}
BENCHMARK(BM_UiIdleMenu_Retained)->Unit(benchmark::kMillisecond);

void BM_UiIdleMenu_OneButtonBreathing(benchmark::State& state) {
    UiScene s;
    // Set once the constructor has settled the menu, so the sprite copies exist and the timed
    // frames show the cost of redrawing. The new scale in each frame is what forces the redraw.
    s.breathing = s.canvas->Find("MainBoard/Start");
    for (auto _ : state) s.app.Step(s);
    state.counters["redrawn"] = static_cast<double>(s.scene.Stats().redrawn);
}
BENCHMARK(BM_UiIdleMenu_OneButtonBreathing)->Unit(benchmark::kMillisecond);

void BM_UiIdleMenu_RetainedOff(benchmark::State& state) {
    UiScene s;
    // Switched off after the constructor has settled, since Settle relies on frames that are not
    // redrawn to know when to stop.
    s.scene.SetRetained(false);
    for (auto _ : state) s.app.Step(s);
}
BENCHMARK(BM_UiIdleMenu_RetainedOff)->Unit(benchmark::kMillisecond);

// Template parse + instantiate + first frame of a dialog over the idle menu. range(0): 0 = the dialog's
// texts and sprite copies cold (first opening), 1 = the second frame after a cold opening (copies the
// first frame's budget put off are made), 2 = warm (opened before: texts and copies cached).
void BM_UiOpenDialog(benchmark::State& state) {
    UiScene s;
    const std::string text = Dialog();
    const bool second = state.range(0) == 1;
    const bool warm = state.range(0) == 2;
    // Carries the dialog over to the next iteration, which removes it while the timer is paused.
    // It is null only in the first.
    eng::Node* open = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        // The step after Destroy runs a whole frame without the old dialog before the caches are
        // prepared for the next opening.
        if (open) {
            open->Destroy();
            s.app.Step(s);
        }
        // In the warm case the caches are left alone, so the texts and copies made by earlier
        // openings serve the later ones.
        if (!warm) {
            // The dialog comes cold: its texts and sprite copies are not cached; the menu's are made again.
            s.app.GetText().ClearCache();
            s.scene.Sprites().Clear();
            // Without this the retained frame could be shown again, and Settle would stop at its
            // first step with the menu's copies still missing. Their making would then fall into
            // the timed part.
            s.scene.Invalidate();
        }
        s.Settle();
        // For the second frame, opening the dialog and drawing its first frame happen while the
        // timer is paused, so only the single step at the end is measured. In the other two cases
        // parse, instantiate and first frame are all timed.
        if (second) {
            open = &eng::LayoutTemplate::Parse(text, "UI/DailySignDialog")
                        ->Instantiate(s.runtime.world, s.canvas);
            s.app.Step(s);
        }
        state.ResumeTiming();
        if (!second)
            open = &eng::LayoutTemplate::Parse(text, "UI/DailySignDialog")
                        ->Instantiate(s.runtime.world, s.canvas);
        s.app.Step(s);
    }
    state.counters["sprite_copies"] = static_cast<double>(s.scene.Sprites().Stats().entries);
}
// The iteration count is fixed because an automatic one goes by timed work only, while the paused
// part of each iteration may step up to 120 frames in Settle.
BENCHMARK(BM_UiOpenDialog)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_UiTemplateParseInstantiate(benchmark::State& state) {
    UiScene s;
    const std::string text = Dialog();
    for (auto _ : state) {
        // Parsing stays inside the loop, so each iteration pays for reading the JSON as well as
        // for making the nodes. No frame is stepped, which leaves drawing out of this figure.
        auto layout = eng::LayoutTemplate::Parse(text, "UI/DailySignDialog");
        eng::Node& node = layout->Instantiate(s.runtime.world, s.canvas);
        // The nodes are destroyed and flushed in each iteration with the timer paused; otherwise
        // dialogs would pile up under the canvas. The template itself is released at the end of
        // the loop body, after timing has resumed.
        state.PauseTiming();
        node.Destroy();
        s.runtime.world.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UiTemplateParseInstantiate)->Unit(benchmark::kMicrosecond);

}  // namespace
