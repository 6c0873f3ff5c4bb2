// Drawing through the real SDL back end (headless, software renderer): retained frames, best fit, and a
// screenshot of a small layout in the generated UI atlas (kept with GAPRUSH_KEEP_TEST_FILES=1).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/App.h"
#include "engine/fs/Paths.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "support/EngineTestSupport.h"
#include "support/UiFixture.h"

namespace {

using eng::Vec2;

// Fixture that draws the UI fixture's world through a headless App and reads pixels back to judge
// the result. The window is 540 x 960 pixels and the canvas 1080 x 1920 units, so every canvas
// length is halved on the way to a pixel: a box of 200 units covers 100 pixels.
class RenderTest : public testsupport::UiFixture {
  protected:
    RenderTest() {
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, std::string(GAPRUSH_BINARY_DIR) + "/assets"});
        // The scene gets the App's renderer, atlases and text, and draws the world that the base
        // fixture owns, so boxes made by a test show up without being registered.
        scene =
            std::make_unique<eng::SceneRenderer>(world, app.GetRenderer(), &app.GetAtlases(), &app.GetText());
        scene->SetClearColor({10, 20, 30, 255});
    }
    // Reads a single pixel of the current output in window coordinates, with y running down from
    // the top edge. Canvas positions run upwards instead, so a box moved up by 600 units is found
    // at y = 480 - 300.
    eng::Color Pixel(int x, int y) {
        eng::Image image = app.GetRenderer().ReadPixels(eng::IntRect{x, y, 1, 1});
        return image.At(0, 0);
    }
    // Draws to the window and passes on the scene's answer: true when the frame was drawn anew,
    // false when the kept one was presented again. The tests check this answer as closely as the
    // pixels.
    bool Render() {
        app.GetRenderer().SetRenderTarget(nullptr);
        return scene->Render();
    }

    // Must stay declared before the scene. Members are destroyed in reverse order, so the scene,
    // which was handed the App's renderer, goes first.
    eng::App app{testsupport::HeadlessOptions()};
    std::unique_ptr<eng::SceneRenderer> scene;
};

// Walks one box through a colour change, a move, a fade and hiding, and checks after each step
// that the scene noticed it by itself. The box covers x 220..320 and y 430..530 at first, so (270,
// 480) is its middle and (10, 10) shows the clear colour.
TEST_F(RenderTest, IdleFramesArePresentedAgainAndChangesRedraw) {
    eng::Node& box = Box("Box", {0, 0}, {200, 200});
    auto& image = *box.GetBehaviour<eng::UIImage>();
    image.SetColor({1, 0, 0, 1});
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(270, 480), (eng::Color{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(10, 10), (eng::Color{10, 20, 30, 255}));

    // A frame of the world passes with nothing changed, so only the renderer's own change tracking
    // decides the answer below.
    Frame();
    EXPECT_FALSE(Render()) << "nothing changed: the last frame is shown again";
    EXPECT_EQ(Pixel(270, 480), (eng::Color{255, 0, 0, 255}));
    EXPECT_EQ(scene->Stats().represented, 1u);

    // From here on each change is followed directly by Render, without a Frame between, so the
    // setters alone must be enough to mark the picture as outdated.
    image.SetColor({0, 0, 1, 1});
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(270, 480), (eng::Color{0, 0, 255, 255}));

    // The box now covers x 70..170: the old middle must be cleared and (120, 480) is the new
    // middle. Checking both catches a box that is drawn at its new place but left standing at the
    // old one.
    eng::RectTransform::Of(box)->SetAnchoredPosition({-300, 0});  // moves 150 px left
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(270, 480), (eng::Color{10, 20, 30, 255}));
    EXPECT_EQ(Pixel(120, 480), (eng::Color{0, 0, 255, 255}));

    box.SetAlpha(0.5f);
    EXPECT_TRUE(Render());
    EXPECT_NEAR(Pixel(120, 480).b, 5 * 0.5 + 255 * 0.5 * 0.5 + 30 * 0.5, 2.0 * 64) << "blended";
    EXPECT_LT(Pixel(120, 480).b, 255);
    // Hiding the node removes its pixels, so the clear colour must return where the box was.
    box.SetActive(false);
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(120, 480), (eng::Color{10, 20, 30, 255}));
    EXPECT_GT(scene->Stats().direct, 0u) << "a run of changing frames is drawn straight into the output";
    // The first still frame after such a run is drawn off-screen once more; from then on it is presented
    // again.
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(120, 480), (eng::Color{10, 20, 30, 255}));
    EXPECT_FALSE(Render());
    EXPECT_EQ(Pixel(120, 480), (eng::Color{10, 20, 30, 255}));
}

// Covers partial redraws: when only something on top changes, the scene keeps what lies below and
// draws the changed part over it. The dialog covers x 170..370 and y 380..580, so (20, 20) shows
// nothing but the screen.
TEST_F(RenderTest, AStillScreenUnderAChangingDialogIsKeptAndComesBackWhole) {
    eng::Node& screenBox = Box("Screen", {0, 0}, {1080, 1920});
    screenBox.GetBehaviour<eng::UIImage>()->SetColor({1, 0, 0, 1});
    // Gives the scene a complete frame of the screen alone, which the dialog is then drawn over.
    // Without it the first partial draw counted below would have nothing to build on.
    Render();
    eng::Node& dialog = Box("Dialog", {0, 0}, {400, 400});
    dialog.GetBehaviour<eng::UIImage>()->SetColor({0, 0, 1, 1});
    EXPECT_TRUE(Render());
    EXPECT_EQ(scene->Stats().partial, 1u) << "drawn over the last frame";
    EXPECT_EQ(Pixel(270, 480), (eng::Color{0, 0, 255, 255}));
    const eng::Color red{255, 0, 0, 255};
    EXPECT_EQ(Pixel(20, 20), red);

    // The dialog moves from x 170..370 to x 270..470. Pixel 200 lies only in the old area and must
    // turn red again, while 330 lies in both and stays blue.
    eng::RectTransform::Of(dialog)->SetAnchoredPosition({200, 0});  // 100 px right
    EXPECT_TRUE(Render());
    EXPECT_EQ(scene->Stats().partial, 2u) << "the screen below is reused";
    EXPECT_EQ(Pixel(200, 480), red) << "where the dialog was, the screen shows again";
    EXPECT_EQ(Pixel(330, 480), (eng::Color{0, 0, 255, 255}));

    // Pixel 330 was inside the dialog until now, so red there proves that the area below was
    // restored and not just left as it was.
    dialog.Destroy();
    Frame();
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(330, 480), red);
    // The screen box is the lowest thing drawn, so a kept picture of it is of no use after this
    // change. Green at 330 shows that no stale copy was used.
    screenBox.GetBehaviour<eng::UIImage>()->SetColor({0, 1, 0, 1});
    EXPECT_TRUE(Render());
    EXPECT_EQ(Pixel(330, 480), (eng::Color{0, 255, 0, 255})) << "a change at the bottom redraws everything";
}

// The effect (the wave) is given the finished frame only while it is on; a changing screen is drawn
// straight into the output the rest of the time, and drawing every frame whole keeps the effect.
TEST_F(RenderTest, APresentEffectSeesEveryFrameWhileOnAndCostsNothingOff) {
    eng::Node& box = Box("Box", {0, 0}, {200, 200});
    bool on = false;
    int presented = 0;
    // Both functions hold references to this test's local variables, so flipping `on` later
    // switches the effect without setting it again. It also means that the scene must not call
    // them after the test body has ended.
    scene->SetPresentEffect({.active = [&] { return on; },
                             .draw =
                                 [&](eng::Renderer& r, const eng::Texture& frame) {
                                     ++presented;
                                     // Shows the frame turned upside down, so it is seen to be used.
                                     eng::QuadStyle style;
                                     style.flip = eng::Flip::Vertical;
                                     r.DrawTexture(frame, {0, 0, 540, 960}, style);
                                 }});
    auto moveTo = [&](float y) { eng::RectTransform::Of(box)->SetAnchoredPosition({0, y}); };
    // With the effect off, a run of changing frames must go straight to the output: the draw
    // function is not called once, and the count of direct frames rises.
    for (int i = 0; i < 5; ++i) {
        moveTo(600.f + i);  // 300 px above the middle, changing every frame
        Render();
    }
    EXPECT_EQ(presented, 0);
    EXPECT_GT(scene->Stats().direct, 0u);
    const eng::Color clear{10, 20, 30, 255}, white{255, 255, 255, 255};
    on = true;
    // The box sits about 305 pixels above the middle, around y 175, and is 100 pixels high. Turned
    // upside down it lands around y 785, so 780 must be white and 180 clear. An effect that was
    // skipped would give exactly the opposite.
    for (int i = 0; i < 3; ++i) {
        moveTo(610.f + i);
        Render();
        EXPECT_EQ(Pixel(270, 480 + 300), white) << "frame " << i << " shown through the effect";
        EXPECT_EQ(Pixel(270, 480 - 300), clear);
    }
    // Nothing moved, so the scene is not drawn again, but the kept frame still passes through the
    // effect on its way to the output. That is why the count goes from 3 to 4 although Render
    // returns false.
    EXPECT_FALSE(Render()) << "a still frame is not redrawn for the effect";
    EXPECT_EQ(presented, 4);
    // Without retained frames the scene is drawn whole each time, and the finished frame must
    // still go through the effect: the count reaches 5 and the picture stays turned.
    scene->SetRetained(false);
    Render();
    EXPECT_EQ(presented, 5);
    EXPECT_EQ(Pixel(270, 480 + 300), white);
    // With the effect off again the box shows at its true place above the middle, so no turned
    // frame is left over.
    on = false;
    Render();
    EXPECT_EQ(Pixel(270, 480 - 300), white);
}

// Checks that a world sprite follows its parent's rotation and is still drawn when it is seen from
// behind. An unknown sprite name draws as magenta, which makes it easy to tell from the clear
// colour and needs no atlas.
TEST_F(RenderTest, TurnedSpritesDrawMirroredInWorldUnits) {
    // A 2 x 1 unit sprite whose left half is a missing (magenta) sprite and right half plain: use two
    // nodes under one parent and turn the parent round the y axis.
    eng::Node& board = world.CreateNode("Board");
    eng::Node& left = world.CreateNode("Left", &board);
    left.SetLocalPosition({-0.5f, 0, 0});
    auto& sprite = left.AddBehaviour<eng::SpriteRenderer>();
    sprite.SetSprite("NoSuchAtlas/none");
    sprite.SetSize(Vec2{1, 1});
    Render();
    // One unit is 50 pixels at 540 x 960; the left cell covers x 220..270 around the centre.
    EXPECT_EQ(Pixel(240, 480), eng::Color::Magenta());
    EXPECT_EQ(Pixel(300, 480), (eng::Color{10, 20, 30, 255}));
    // A half turn round y takes the sprite's centre from x = -0.5 to x = 0.5, so it now covers x
    // 270..320. The two sample points must therefore swap their colours.
    board.SetRotationY(180);
    Render();
    EXPECT_EQ(Pixel(240, 480), (eng::Color{10, 20, 30, 255}));
    EXPECT_EQ(Pixel(300, 480), eng::Color::Magenta());
}

// The fitted size is in canvas units, not pixels: "OK" gives 48 although it is drawn at 24 pixels
// with the scale of 0.5. The sizes allowed run from 12, given to SetBestFit, up to the normal size
// of 48.
TEST_F(RenderTest, BestFitShrinksLongTextsUntilTheyFit) {
    ASSERT_TRUE(app.GetText().HasFont());
    eng::Node& node = Box("Label", {0, 0}, {300, 60}, nullptr, false);
    auto& text = node.AddBehaviour<eng::UIText>();
    text.SetFontSize(48);
    text.SetBestFit(12);
    text.SetText("OK");
    EXPECT_EQ(text.ComputeFontSize(app.GetText(), canvas->ScaleFactor()), 48);
    text.SetText("A much longer translation of the same label");
    int size = text.ComputeFontSize(app.GetText(), canvas->ScaleFactor());
    EXPECT_LT(size, 48);
    EXPECT_GE(size, 12);
    eng::TextStyle style;
    // Measures the text the way it is drawn, at the rounded pixel size, and compares it with the
    // box width of 300 x 0.5 = 150 pixels. Half a pixel is allowed for rounding.
    style.size = static_cast<int>(std::lround(size * canvas->ScaleFactor()));
    EXPECT_LE(app.GetText().MeasureOnly(text.Text(), style).x, 300 * canvas->ScaleFactor() + 0.5f);
    // The extra 1 makes sure that a larger pixel size is really tried. For a fitted size of 21 the
    // text is drawn at 11 pixels, and 22 units would give 11 again; with the 1 added it is
    // measured at 12.
    style.size = static_cast<int>(std::lround((size + 1) * canvas->ScaleFactor())) + 1;
    EXPECT_GT(app.GetText().MeasureOnly(text.Text(), style).x, 300 * canvas->ScaleFactor())
        << "the largest that fits";

    // With wrapping on, the height of 60 units becomes the limit too. At size 48 a line of 300
    // units holds about six full-width characters, so this text needs more lines than the box has
    // room for and must shrink.
    text.SetWrap(true);
    text.SetText("这是一段很长的中文说明文字，需要换行显示才能完整地放进这个小框里面去");
    int wrapped = text.ComputeFontSize(app.GetText(), canvas->ScaleFactor());
    EXPECT_LT(wrapped, 48);
    EXPECT_GE(wrapped, 12);
}

// Saves the fitted sizes of one text system, changes a size in the file and lets a second system
// read it. Only a size that measuring would not give can show that the file was used.
TEST_F(RenderTest, BestFitSizesAreRememberedForTheNextStart) {
    testsupport::TempDir dir;
    const auto file = dir / "textfits.txt";
    const auto font = app.GetText().Font();
    ASSERT_TRUE(font);
    // Builds the same label each time, so the box width and the text system asked are the only
    // things that differ between the calls.
    auto fitted = [&](eng::TextSystem& system, float width) {
        eng::Node& node = Box("Label", {0, 0}, {width, 60}, nullptr, false);
        auto& text = node.AddBehaviour<eng::UIText>();
        text.SetFontSize(48);
        text.SetBestFit(12);
        text.SetText("A much longer translation of the same label");
        return text.ComputeFontSize(system, canvas->ScaleFactor());
    };
    int measured = 0;
    {
        // The block ends the first system's life before the file is read and changed, much as a
        // program that closes before its next start.
        eng::TextSystem first(app.GetRenderer(), font, {}, {.fits = file});
        measured = fitted(first, 300);
        first.SaveForNextStart();
    }
    // A size below 48 shows that the text really had to be fitted, so there is a result worth
    // saving.
    ASSERT_LT(measured, 48);
    // The next start takes the size from the file: one planted there is what it uses.
    std::string saved;
    {
        std::ifstream in(file);
        saved.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A saved entry starts on a new line with its size, followed by a tab. Searching with both,
    // such as a newline, 18 and a tab, keeps the number from matching inside a longer one or
    // elsewhere in the entry.
    const std::string line = "\n" + std::to_string(measured) + "\t";
    ASSERT_NE(saved.find(line), std::string::npos);
    // The planted size must differ from the measured one, or the check below would pass without
    // the file. It is 13, or 14 when 13 was measured, and both lie within the allowed 12 to 48.
    const int planted = measured == 13 ? 14 : 13;
    saved.replace(saved.find(line), line.size(), "\n" + std::to_string(planted) + "\t");
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely written before the next system opens the file.
    std::ofstream(file) << saved;
    eng::TextSystem next(app.GetRenderer(), font, {}, {.fits = file});
    EXPECT_EQ(fitted(next, 300), planted);
    EXPECT_GT(fitted(next, 600), measured) << "another box is measured, not taken from the file";
}

// A menu screen in the layout format, with anchored, stretched, sliced and filled images, texts
// and a grid. The grid has five cells in four columns, so the last one starts a second row: 4 x
// 160 + 3 x 26 = 718 fits the width of 720, and 2 x 140 + 20 = 300 fills the height. The test
// below samples a pixel of "Start", so moving or resizing that button means adjusting the sample
// point.
constexpr const char* kSample = R"({
  "name": "Sample", "rect": {"stretch": true},
  "components": [{"type": "Image", "sprite": "UI/menu_bg"}],
  "children": [
    {"name": "Coins", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "pos": [40, -50], "size": [320, 96]},
     "components": [{"type": "Image", "sprite": "UI/counter", "imageType": "Sliced"}],
     "children": [
       {"name": "Icon", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pos": [48, 0], "size": [88, 88]},
        "components": [{"type": "Image", "sprite": "UI/icon_coin"}]},
       {"name": "Value", "rect": {"stretch": true, "pos": [40, 0], "size": [-100, 0]},
        "components": [{"type": "Text", "text": "12,345", "fontSize": 48, "bold": true, "outline": {"size": 3, "color": "#1A1D3D"}}]}]},
    {"name": "Settings", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "pos": [-40, -44], "size": [120, 128]},
     "components": [{"type": "Image", "sprite": "UI/btn_round_blue", "imageType": "Sliced"}, {"type": "Button"}],
     "children": [{"name": "Gear", "rect": {"size": [84, 84], "pos": [0, 4]}, "components": [{"type": "Image", "sprite": "UI/icon_settings"}]},
                  {"name": "Dot", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pos": [-10, -10], "size": [40, 40]},
                   "components": [{"type": "Image", "sprite": "UI/red_dot"}]}]},
    {"name": "Dialog", "rect": {"size": [900, 780], "pos": [0, 80]},
     "components": [{"type": "Image", "sprite": "UI/dialog_frame", "imageType": "Sliced"}],
     "children": [
       {"name": "Title", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "pos": [0, -60], "size": [-160, 100]},
        "components": [{"type": "Text", "text": "每日签到 Daily Reward", "fontSize": 60, "bestFit": true, "minSize": 30, "color": "#5A3B1E"}]},
       {"name": "Grid", "rect": {"size": [720, 300], "pos": [0, 20]},
        "components": [{"type": "GridLayout", "cellSize": [160, 140], "spacing": [26, 20], "constraint": "FixedColumnCount", "constraintCount": 4}],
        "children": [
          {"name": "D1", "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced"}],
           "children": [{"name": "I", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "UI/icon_coin"}]}]},
          {"name": "D2", "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced"}],
           "children": [{"name": "I", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "UI/icon_diamond"}]}]},
          {"name": "D3", "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced"}],
           "children": [{"name": "I", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "UI/icon_gift"}]}]},
          {"name": "D4", "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced"}],
           "children": [{"name": "I", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "UI/icon_star"}]}]},
          {"name": "D5", "components": [{"type": "Image", "sprite": "UI/panel", "imageType": "Sliced", "color": "#D0D0D0"}],
           "children": [{"name": "I", "rect": {"size": [80, 80]}, "components": [{"type": "Image", "sprite": "UI/icon_lock"}]}]}]},
       {"name": "Energy", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 230], "size": [600, 44]},
        "components": [{"type": "Image", "sprite": "UI/bar_bg", "imageType": "Sliced"}],
        "children": [{"name": "Fill", "rect": {"stretch": true, "size": [-8, -8]},
                      "components": [{"type": "Image", "sprite": "UI/bar_fill", "imageType": "Filled", "fillAmount": 0.65}]}]},
       {"name": "Claim", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 110], "size": [420, 132]},
        "components": [{"type": "Image", "sprite": "UI/btn_green", "imageType": "Sliced"}, {"type": "Button"}],
        "children": [{"name": "Label", "rect": {"stretch": true, "pos": [0, 6]},
                      "components": [{"type": "Text", "text": "领取 Claim", "fontSize": 56, "bold": true, "outline": {"size": 3, "color": "#2E7D22"}}]}]},
       {"name": "Close", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pos": [-30, -30], "size": [110, 110]},
        "components": [{"type": "Image", "sprite": "UI/btn_close"}, {"type": "Button"}]}]},
    {"name": "Start", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pos": [0, 360], "size": [560, 170]},
     "components": [{"type": "Image", "sprite": "UI/btn_yellow", "imageType": "Sliced"}, {"type": "Button"}],
     "children": [{"name": "Play", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pos": [100, 6], "size": [90, 90]},
                   "components": [{"type": "Image", "sprite": "UI/icon_play"}]},
                  {"name": "Label", "rect": {"stretch": true, "pos": [50, 6], "size": [-160, 0]},
                   "components": [{"type": "Text", "text": "开始游戏", "fontSize": 64, "bold": true, "outline": {"size": 4, "color": "#9A5B00"}}]}]},
    {"name": "Bar", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "pos": [0, 40], "size": [-80, 170]},
     "components": [{"type": "Image", "sprite": "UI/panel_dark", "imageType": "Sliced"}],
     "children": [
       {"name": "Skin", "rect": {"anchorMin": [0.15, 0.5], "anchorMax": [0.15, 0.5], "size": [110, 110]}, "components": [{"type": "Image", "sprite": "UI/icon_skins"}]},
       {"name": "Skill", "rect": {"anchorMin": [0.38, 0.5], "anchorMax": [0.38, 0.5], "size": [110, 110]}, "components": [{"type": "Image", "sprite": "UI/icon_skill"}]},
       {"name": "Wheel", "rect": {"anchorMin": [0.62, 0.5], "anchorMax": [0.62, 0.5], "size": [110, 110]}, "components": [{"type": "Image", "sprite": "UI/icon_wheel"}]},
       {"name": "Trophy", "rect": {"anchorMin": [0.85, 0.5], "anchorMax": [0.85, 0.5], "size": [110, 110]}, "components": [{"type": "Image", "sprite": "UI/icon_trophy"}]}]}
  ]})";

TEST_F(RenderTest, SampleLayoutInTheGeneratedAtlas) {
    ASSERT_TRUE(eng::Paths::FindAsset("Atlas/UI.png")) << "the build draws the atlas (gaprush-assets)";
    // Must exist before the layout is parsed, so that messages about sprites from then on are
    // caught and can fail the test by name.
    eng::LogCapture log;
    auto layout = eng::LayoutTemplate::Parse(kSample, "UI/Sample");
    ASSERT_TRUE(layout->Ok());
    layout->Instantiate(world, canvasNode);
    Frame();
    Render();
    Render();
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("has no sprite"), std::string::npos) << line;
    testsupport::TempDir dir;
    // Reads the whole output once, for the saved picture and for the check of the button.
    eng::Image shot = app.GetRenderer().ReadPixels();
    ASSERT_TRUE(shot.SavePng(dir / "ui-sample.png"));
    // The start button's yellow face sits where its rectangle says (bottom centre, 275..445 units up),
    // right of its label.
    eng::Color start = shot.At(390, 960 - 330 / 2);
    // Yellow is high red and green with little blue. The limits are loose, so shading on the
    // button's face does not matter.
    EXPECT_GT(start.r, 200);
    EXPECT_GT(start.g, 150);
    EXPECT_LT(start.b, 120);
    EXPECT_EQ(Pixel(270, 480).a, 255);
}

}  // namespace
