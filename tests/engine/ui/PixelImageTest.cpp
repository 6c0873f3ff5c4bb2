// The picture of in-memory pixels: when its texture is made, how it fits its rectangle, its hard or
// smooth edges on the real (headless SDL) back end, and its layout settings.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/app/App.h"
#include "engine/fs/Paths.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/LayoutTemplate.h"
#include "engine/ui/UIPixelImage.h"
#include "support/EngineTestSupport.h"
#include "support/UiFixture.h"

namespace {

using eng::Color;
using eng::Image;
using eng::UIPixelImage;

// Records the textures asked for and the quads drawn; fails to make textures when told to.
struct RecordingRenderer : eng::Renderer {
    // Holds a size and no pixels, which is enough here because the tests look at where a quad goes
    // and not at its colours.
    struct FakeTexture : eng::Texture {
        FakeTexture(int w, int h) : w(w), h(h) {}
        int w, h;
        int Width() const override { return w; }
        int Height() const override { return h; }
        bool IsRenderTarget() const override { return false; }
    };
    // One entry for each request, in order. It is written before the failure check, so a refused
    // texture counts as asked for, and the test of failing textures depends on that.
    std::vector<std::tuple<int, int, eng::TextureFilter>> made;
    std::vector<eng::Affine> quads;
    bool failing = false;

    eng::TexturePtr CreateTexture(const Image& pixels, eng::TextureFilter filter) override {
        made.emplace_back(pixels.width, pixels.height, filter);
        if (failing) return nullptr;
        return std::make_unique<FakeTexture>(pixels.width, pixels.height);
    }
    eng::TexturePtr LoadTexture(const std::string&, eng::TextureFilter) override { return nullptr; }
    eng::TexturePtr CreateRenderTarget(int, int) override { return nullptr; }
    void SetRenderTarget(eng::Texture*) override {}
    void Clear(Color) override {}
    // Keeps the destination alone; which texture was drawn and in what style is not checked in
    // these tests.
    void DrawQuad(const eng::Texture&, const eng::Affine& dst, const eng::QuadStyle&) override {
        quads.push_back(dst);
    }
    void FillRect(const eng::Rect&, Color, eng::Blend) override {}
    void SetClip(const std::optional<eng::IntRect>&) override {}
    void SetLogicalSize(int, int) override {}
    std::pair<int, int> LogicalSize() const override { return {0, 0}; }
    std::pair<int, int> OutputSize() const override { return {0, 0}; }
    Image ReadPixels(const std::optional<eng::IntRect>&) override { return {}; }
};

// Draws pictures by hand into a recorder, so texture requests and quads can be counted one draw at
// a time.
class PixelImageTest : public testsupport::UiFixture {
  protected:
    // The frame gives the new node a turn in the fixture before its rectangle is used. It does not
    // draw into the recorder, so the counts stay at zero.
    UIPixelImage& Picture(eng::Vec2 size) {
        eng::Node& node = Box("Picture", {0, 0}, size, nullptr, false);
        auto& picture = node.AddBehaviour<UIPixelImage>();
        Frame();
        return picture;
    }
    // This is the one way into the recorder. The context is built with null for its other
    // services, so the pictures drawn here must manage with pixels and a renderer.
    void Draw(UIPixelImage& picture) {
        eng::DrawContext context{renderer, nullptr, nullptr, nullptr, {}, 0, nullptr, std::nullopt};
        picture.Draw(context, eng::DrawItem{&picture.GetNode(), {}, {1, 1, 1, 1}, 0, 0, 0});
    }

    RecordingRenderer renderer;
};

// Setting pixels merely stores them, and the texture is made by the next draw. That lets game code
// fill a picture before there is any renderer, and several changes between two draws need one
// texture.
TEST_F(PixelImageTest, MakesItsTextureAtTheFirstDrawAfterEachChange) {
    using Filter = eng::TextureFilter;
    UIPixelImage& picture = Picture({200, 100});
    picture.SetPixels(Image(4, 2, {255, 0, 0, 255}));
    EXPECT_TRUE(renderer.made.empty()) << "no renderer before the first draw";
    EXPECT_FALSE(picture.Uploaded());

    Draw(picture);
    Draw(picture);
    ASSERT_EQ(renderer.made.size(), 1u) << "once, not every frame";
    EXPECT_EQ(renderer.made[0], std::make_tuple(4, 2, Filter::Linear));
    EXPECT_TRUE(picture.Uploaded());
    EXPECT_EQ(renderer.quads.size(), 2u);

    // Passing a shared pointer hands over the same image, which the address comparison below
    // proves. The image is const because the picture and its other owners read the same pixels.
    auto shared = std::make_shared<const Image>(6, 3, Color{0, 0, 255, 255});
    picture.SetPixels(shared);
    EXPECT_EQ(picture.Pixels(), shared.get()) << "shared pixels are not copied";
    EXPECT_FALSE(picture.Uploaded());
    Draw(picture);
    // The filter belongs to the texture, so changing it forces a new one from the same pixels.
    // That is the third entry in the list below.
    picture.SetNearest(true);
    Draw(picture);
    EXPECT_EQ(renderer.made, (std::vector<std::tuple<int, int, Filter>>{
                                 {4, 2, Filter::Linear}, {6, 3, Filter::Linear}, {6, 3, Filter::Nearest}}));

    // No pixels (cleared, or an empty image) and no sprite: nothing is drawn.
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear);
        // Gives the picture pixels and draws them first, so that the second half tests a picture
        // losing its content and not one that never had any.
        picture.SetPixels(Image(4, 2));
        Draw(picture);
        clear ? picture.ClearPixels() : picture.SetPixels(Image());
        EXPECT_FALSE(picture.HasPixels());
        // Taken after that draw, so any later growth must come from the draw without pixels.
        const size_t made = renderer.made.size(), drawn = renderer.quads.size();
        Draw(picture);
        EXPECT_EQ(renderer.made.size(), made);
        EXPECT_EQ(renderer.quads.size(), drawn);
    }
}

// Without a memory of the failure, a picture whose texture is refused would ask for it again in
// every frame. New pixels clear that memory, even at the same size as here, and the next draw
// tries once more.
TEST_F(PixelImageTest, ATextureThatCannotBeMadeIsNotAskedForAgainUntilThePixelsChange) {
    UIPixelImage& picture = Picture({200, 100});
    renderer.failing = true;
    picture.SetPixels(Image(4, 2, {255, 0, 0, 255}));
    Draw(picture);
    Draw(picture);
    EXPECT_EQ(renderer.made.size(), 1u);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_FALSE(picture.Uploaded());
    // Lifting the failure alone is not what brings the picture back; the new pixels on the next
    // line are what allow another request.
    renderer.failing = false;
    picture.SetPixels(Image(4, 2, {0, 255, 0, 255}));
    Draw(picture);
    EXPECT_EQ(renderer.made.size(), 2u);
    EXPECT_TRUE(picture.Uploaded());
    EXPECT_EQ(renderer.quads.size(), 1u);
}

// With the aspect kept, the scale is the smaller of 200 / w and 100 / h. For 1 by 2 that is
// min(200, 50) = 50, a picture of 50 by 100; for 8 by 1 it is min(25, 100) = 25, a picture of 200
// by 25.
TEST_F(PixelImageTest, PreserveAspectCentresThePictureInItsRectangleOnBothPaths) {
    struct Case {
        int w, h;
        bool preserve;
        float drawnW, drawnH;
    };
    const Case cases[] = {
        {4, 2, true, 200, 100},   // the rectangle's own aspect
        {1, 2, true, 50, 100},    // tall: bars left and right
        {8, 1, true, 200, 25},    // wide: bars above and below
        {1, 2, false, 200, 100},  // stretched
    };
    for (bool nearest : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.w << "x" << c.h << " preserve " << c.preserve << " nearest " << nearest);
            // The recorder lives through all eight combinations, so it is emptied for each one and
            // the single quad found is the current one.
            renderer.made.clear();
            renderer.quads.clear();
            UIPixelImage& picture = Picture({200, 100});
            picture.SetNearest(nearest);
            picture.SetPreserveAspect(c.preserve);
            picture.SetPixels(Image(c.w, c.h, {255, 255, 255, 255}));
            Draw(picture);
            ASSERT_EQ(renderer.quads.size(), 1u);
            const eng::Affine& quad = renderer.quads[0];
            const eng::LocalRect r = picture.Rect().Rect();
            // The matrix maps a unit square, so a and d are the drawn width and height. Either may
            // be negative for a flipped axis, hence the absolute values.
            EXPECT_NEAR(std::abs(quad.a), c.drawnW, 0.5f);
            EXPECT_NEAR(std::abs(quad.d), c.drawnH, 0.5f);
            // On a flipped axis the translation is the far edge, so the smaller end is taken as
            // the left or bottom one. For the 50 by 100 picture it must lie (200 - 50) / 2 = 75 in
            // from the rectangle's left.
            const float left = std::min(quad.tx, quad.tx + quad.a);
            const float bottom = std::min(quad.ty, quad.ty + quad.d);
            EXPECT_NEAR(left - r.x, (r.w - c.drawnW) / 2, 0.5f) << "centred across";
            EXPECT_NEAR(bottom - r.y, (r.h - c.drawnH) / 2, 0.5f) << "centred up and down";
            // Removes the picture and runs a frame, so that the next case does not share the
            // canvas with it.
            picture.GetNode().Destroy();
            Frame();
        }
    }
}

// Draws through the real scene renderer and reads the pixels back, for what a recorder cannot
// show: which colours the edges take.
class PixelImageRenderTest : public testsupport::UiFixture {
  protected:
    PixelImageRenderTest() {
        // The App member already exists when this body runs, but the asset directories are set
        // before the scene is built and before anything is drawn.
        eng::Paths::SetAssetDirs({GAPRUSH_TEST_ASSETS, std::string(GAPRUSH_BINARY_DIR) + "/assets"});
        scene =
            std::make_unique<eng::SceneRenderer>(world, app.GetRenderer(), &app.GetAtlases(), &app.GetText());
        scene->SetClearColor(kBackground);
    }
    // The colours along the middle row of the screen, drawn twice so that steady pictures come from
    // their scaled copies.
    std::set<std::tuple<int, int, int>> MiddleRowColours() {
        for (int i = 0; i < 2; ++i) {
            // Sends the drawing to the window, where ReadPixels below looks for it, whatever
            // target was set before.
            app.GetRenderer().SetRenderTarget(nullptr);
            scene->Render();
            Frame();
        }
        // Row 480 is halfway down a window 960 high. Collecting the colours in a set drops their
        // positions and counts, so a sharp picture gives just a few entries and each blended shade
        // adds one.
        Image row = app.GetRenderer().ReadPixels(eng::IntRect{0, 480, 540, 1});
        std::set<std::tuple<int, int, int>> colours;
        for (int x = 0; x < row.width; ++x) {
            const Color c = row.At(x, 0);
            colours.emplace(c.r, c.g, c.b);
        }
        return colours;
    }

    static constexpr Color kBackground{10, 20, 30, 255};
    // Declared before the scene because members are destroyed in reverse order, and the scene uses
    // this App's renderer, atlases and text.
    eng::App app{testsupport::HeadlessOptions()};
    std::unique_ptr<eng::SceneRenderer> scene;
};

// At two canvas units per pixel the 700 units become 350 pixels, and a third of that is 116.67, so
// the borders between stripes fall inside pixels. The outer edges lie at 95 and 445, whole pixels,
// so the background does not mix in.
TEST_F(PixelImageRenderTest, NearestKeepsHardPixelEdgesWhereSmoothBlendsThem) {
    eng::Node& node = Box("Picture", {0, 0}, {700, 200}, nullptr, false);
    auto& picture = node.AddBehaviour<UIPixelImage>();
    const std::set<std::tuple<int, int, int>> background = {{10, 20, 30}};
    EXPECT_EQ(MiddleRowColours(), background) << "no pixels, no sprite: nothing shows";

    // Three columns into a width that is no multiple of three: smooth edges fall between pixels.
    Image stripes(3, 1, {255, 0, 0, 255});
    // Blue goes in the middle column, so there are two borders between red and blue for the smooth
    // filter to blend.
    stripes.Set(1, 0, {0, 0, 255, 255});
    picture.SetPixels(stripes);
    picture.SetNearest(true);
    const std::set<std::tuple<int, int, int>> sharp = {{10, 20, 30}, {255, 0, 0}, {0, 0, 255}};
    EXPECT_EQ(MiddleRowColours(), sharp);

    picture.SetNearest(false);
    auto smooth = MiddleRowColours();
    EXPECT_GT(smooth.size(), sharp.size()) << "blended edges between red and blue";
    // The background is the one expected colour with green in it. With it removed, any green left
    // would mean that the picture had blended with what lies around it.
    smooth.erase({10, 20, 30});
    for (const auto& [r, g, b] : smooth) EXPECT_EQ(g, 0) << "only red and blue mix";
}

TEST_F(PixelImageTest, LayoutsNameItPixelImageWithItsSettings) {
    // Comes before the layout is used, because the template refers to the component by the name
    // PixelImage.
    UIPixelImage::Register();
    auto layout = eng::LayoutTemplate::Parse(R"({"name": "Card", "children": [
        {"name": "Code", "rect": {"size": [300, 300]}, "components": [
            {"type": "PixelImage", "sprite": "UI/white", "nearest": true, "preserveAspect": true,
             "raycastTarget": false, "color": "#80FF80"}]},
        {"name": "Plain", "components": [{"type": "PixelImage"}]}]})",
                                             "UI/Card");
    eng::Node& root = layout->Instantiate(world, canvasNode);
    auto* code = root.Find("Code")->GetBehaviour<UIPixelImage>();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->SpriteName(), "UI/white");
    EXPECT_TRUE(code->Nearest());
    EXPECT_TRUE(code->PreserveAspect());
    EXPECT_FALSE(code->RaycastTarget());
    // Hex 80 is 128, so the red channel is 128 / 255, about 0.502.
    EXPECT_NEAR(code->Color().r, 128 / 255.f, 1e-3);
    // The second child gives no settings, so it pins down the defaults: no sprite, smooth,
    // stretched, and open to touches.
    auto* plain = root.Find("Plain")->GetBehaviour<UIPixelImage>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->SpriteName(), "");
    EXPECT_FALSE(plain->Nearest());
    EXPECT_FALSE(plain->PreserveAspect());
    EXPECT_TRUE(plain->RaycastTarget());
}

}  // namespace
