// The SDL_Renderer back end of Renderer: accelerated with vsync when the platform offers it, SDL's software
// renderer otherwise (and always in headless runs, so screenshots are the same pixels on every machine).
//
// LIMITATIONS: a quad whose destination is skewed (its edges not at right angles), or turned with
// QuadStyle::unfilteredTurn, goes through SDL_RenderGeometry, which samples without filtering in the
// software renderer; what lies wholly outside
// the target is not handed to SDL at all; tint alpha and the quad's
// alpha multiply into one 8-bit alpha modulation; render targets keep no logical size (SDL's behaviour);
// textures outliving the renderer become inert handles instead of freeing twice.
// DEPENDENCIES: SDL2 (SDL_Renderer, SDL_RenderGeometry from 2.0.18), engine/render/Image for PNG files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/sdl/SdlDrawLog.h"

namespace eng {

class SdlRenderer final : public Renderer {
  public:
    // nullptr (logged) when SDL cannot make any renderer for the window.
    static std::unique_ptr<SdlRenderer> Create(SDL_Window* window, bool forceSoftware, bool vsync);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Present();
    // SDL's name of the driver in use ("software", "opengl", ...).
    const std::string& DriverName() const { return driverName_; }

    TexturePtr CreateTexture(const Image& pixels, TextureFilter filter = TextureFilter::Linear) override;
    TexturePtr CreateTextureFilled(int width, int height, const PixelFill& fill,
                                   TextureFilter filter = TextureFilter::Linear) override;
    TexturePtr LoadTexture(const std::string& file, TextureFilter filter = TextureFilter::Linear) override;
    TexturePtr CreateRenderTarget(int width, int height) override;
    TexturePtr CreateScreenTarget(int width, int height) override;
    void SetRenderTarget(Texture* target) override;
    void Clear(Color color) override;
    void DrawQuad(const Texture& texture, const Affine& dst, const QuadStyle& style) override;
    void FillRect(const Rect& rect, Color color, Blend blend = Blend::Alpha) override;
    void SetClip(const std::optional<IntRect>& clip) override;
    void SetLogicalSize(int width, int height) override;
    std::pair<int, int> LogicalSize() const override;
    std::pair<int, int> OutputSize() const override;
    Image ReadPixels(const std::optional<IntRect>& area = std::nullopt) override;
    Image ReadTexture(const Texture& texture, const IntRect& area) override;
    bool VisitTexture(const Texture& texture, const IntRect& area, const PixelVisitor& visit) override;
    bool TintsCheaply() const override { return driverName_ != "software"; }

    // Every SDL drawing call from now on is also appended to `log` (nullptr stops): the frame's floor.
    void RecordInto(SdlDrawLog* log) { log_ = log; }
    SDL_Renderer* NativeRenderer() const { return renderer_; }

  private:
    SdlRenderer(SDL_Renderer* renderer, std::string driverName);
    bool FitsTextureSize(int width, int height) const;
    // The software renderer's textures are surfaces in memory, in the format of its targets.
    bool InMemory() const { return driverName_ == "software"; }
    TexturePtr CreateTarget(int width, int height, uint32_t format);
    // True when the box x0..x1, y0..y1 lies wholly outside the current target.
    bool OffOutput(float x0, float y0, float x1, float y1) const;
    void Record(SdlDrawCall::Kind kind, const Texture& source, SDL_Texture* texture, const QuadStyle& style,
                const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip);
    TexturePtr Finish(SDL_Texture* texture, int width, int height, TextureFilter filter,
                      bool inMemory = false);

    SDL_Renderer* renderer_;
    std::string driverName_;
    std::shared_ptr<SDL_Renderer*> alive_;  // textures watch it, so none is freed after the renderer
    Texture* target_ = nullptr;
    int maxTextureSize_ = 0;  // 0: no limit
    SdlDrawLog* log_ = nullptr;
};

}  // namespace eng
