#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <set>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"

namespace eng {
namespace {

// What SdlTexture hands Texture as its back end's tag.
const char kSdlBackEnd = 0;

class SdlTexture final : public Texture {
  public:
    SdlTexture(SDL_Texture* texture, int w, int h, bool target, std::weak_ptr<SDL_Renderer*> owner,
               bool inMemory = false)
        : Texture(&kSdlBackEnd),
          texture_(texture),
          width_(w),
          height_(h),
          target_(target),
          inMemory_(inMemory),
          owner_(std::move(owner)) {}
    ~SdlTexture() override {
        // SDL frees every texture with its renderer; freeing one again afterwards would be a double free.
        if (!owner_.expired()) SDL_DestroyTexture(texture_);
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool IsRenderTarget() const override { return target_; }
    SDL_Texture* Native() const { return owner_.expired() ? nullptr : texture_; }
    // A software renderer's streaming texture: locking it hands out the very surface it is drawn from,
    // with its pixels, so they can be read as well as written.
    bool InMemory() const { return inMemory_; }

  private:
    SDL_Texture* texture_;
    int width_, height_;
    bool target_;
    bool inMemory_;
    std::weak_ptr<SDL_Renderer*> owner_;
};

// The texture as this back end's own, or nullptr when another back end made it.
template <class T>
auto* AsSdl(T* texture) {
    using Sdl = std::conditional_t<std::is_const_v<T>, const SdlTexture, SdlTexture>;
    return texture && texture->BackEnd() == &kSdlBackEnd ? static_cast<Sdl*>(texture) : nullptr;
}

// Keyed by the whole text, so a message with a different SDL error is logged once more. The set is
// shared by all renderers in the process and is not locked.
void WarnOnce(const std::string& message) {
    static std::set<std::string> said;
    if (said.insert(message).second) Log::Warning(message);
}

SDL_BlendMode ToSdl(Blend blend) {
    switch (blend) {
        case Blend::None:
            return SDL_BLENDMODE_NONE;
        case Blend::Additive:
            return SDL_BLENDMODE_ADD;
        case Blend::Multiply:
            return SDL_BLENDMODE_MUL;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

// Straight RGBA bytes to the software renderer's texture format, ARGB8888 (B, G, R, A bytes on a
// little-endian machine) and back: the same swap both ways.
uint32_t SwappedRedBlue(uint32_t pixel) {
    return (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
}

void SwapRedBlue(uint8_t* pixels, int pitch, int width, int height) {
    // Whole pixels as little-endian words (every machine we build for), in blocks of a fixed length so
    // that the compiler makes vector operations of them even at -O2: a start swaps atlas pages of several
    // megabytes.
    constexpr int kBlock = 16;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * pitch;
        int x = 0;
        for (; x + kBlock <= width; x += kBlock) {
            uint32_t block[kBlock];
            std::memcpy(block, row + 4 * x, sizeof block);
            for (uint32_t& pixel : block) pixel = SwappedRedBlue(pixel);
            std::memcpy(row + 4 * x, block, sizeof block);
        }
        for (; x < width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + 4 * x, 4);
            pixel = SwappedRedBlue(pixel);
            std::memcpy(row + 4 * x, &pixel, 4);
        }
    }
}

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in eight bits; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t Alpha8(float a) {
    return static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Window* window, bool forceSoftware, bool vsync) {
    SDL_Renderer* renderer = nullptr;
    if (!forceSoftware) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(window, -1, flags);
        if (!renderer)
            Log::Warning(std::string("no accelerated renderer, using software: ") + SDL_GetError());
    }
    // Reached when software was asked for and also when the accelerated attempt failed, so one
    // path serves both. Vsync is not requested here.
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    auto result = std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, info.name ? info.name : "unknown"));
    // The smaller of the two limits holds for both sides. If the driver reports 0 for either, the
    // result is 0 and FitsTextureSize lets every size through.
    result->maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    return result;
}

// alive_ is the only strong reference to the token, since textures take weak ones; keeping another
// shared_ptr to it elsewhere would make textures free themselves after the renderer.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string driverName)
    : renderer_(renderer),
      driverName_(std::move(driverName)),
      alive_(std::make_shared<SDL_Renderer*>(renderer)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // Expires the token the textures watch. SDL_DestroyRenderer then frees their SDL textures, and
    // their own destructors no longer touch them.
    alive_.reset();
    SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::FitsTextureSize(int width, int height) const {
    if (maxTextureSize_ > 0 && (width > maxTextureSize_ || height > maxTextureSize_)) {
        Log::Warning("texture " + std::to_string(width) + "x" + std::to_string(height) +
                     " is larger than the renderer allows");
        return false;
    }
    return true;
}

// The returned object takes over the SDL texture, so the caller must not destroy it afterwards.
// The result is not a render target; CreateRenderTarget builds its own.
TexturePtr SdlRenderer::Finish(SDL_Texture* texture, int width, int height, TextureFilter filter,
                               bool inMemory) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture,
                            filter == TextureFilter::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return std::make_unique<SdlTexture>(texture, width, height, false, alive_, inMemory);
}

TexturePtr SdlRenderer::CreateTexture(const Image& pixels, TextureFilter filter) {
    if (pixels.Empty() || pixels.rgba.size() < static_cast<size_t>(pixels.width) * pixels.height * 4) {
        Log::Warning("cannot create a texture from an empty image");
        return nullptr;
    }
    if (InMemory()) {
        // Written straight into the texture's own memory, in its format.
        const size_t row = static_cast<size_t>(pixels.width) * 4;
        return CreateTextureFilled(
            pixels.width, pixels.height,
            [&](uint8_t* into, int pitch) {
                for (int y = 0; y < pixels.height; ++y)
                    std::memcpy(into + static_cast<size_t>(y) * pitch, pixels.rgba.data() + y * row, row);
                return true;
            },
            filter);
    }
    if (!FitsTextureSize(pixels.width, pixels.height)) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             pixels.width, pixels.height);
    if (!texture) {
        Log::Warning(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, pixels.rgba.data(), pixels.width * 4);
    return Finish(texture, pixels.width, pixels.height, filter);
}

TexturePtr SdlRenderer::CreateTextureFilled(int width, int height, const PixelFill& fill,
                                            TextureFilter filter) {
    if (width <= 0 || height <= 0 || !FitsTextureSize(width, height)) return nullptr;
    // The software renderer's texture is a surface in memory; locking a streaming one hands out that
    // surface itself, so the pixels land where they are drawn from. Other renderers would keep a shadow
    // copy of a streaming texture for its whole life, so they get a transient buffer and a static one.
    // It is kept in the format of the targets it is drawn onto, so SDL blends it without swapping channels
    // pixel by pixel.
    const bool inMemory = InMemory();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, inMemory ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                          inMemory ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Warning(std::string("cannot create a texture: ") + SDL_GetError());
        return nullptr;
    }
    bool filled = false;
    if (inMemory) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            filled = fill(static_cast<uint8_t*>(pixels), pitch);
            if (filled) SwapRedBlue(static_cast<uint8_t*>(pixels), pitch, width, height);
            SDL_UnlockTexture(texture);
        }
    } else {
        // Left uninitialised on purpose: `fill` writes every byte or the texture is dropped.
        const size_t bytes = static_cast<size_t>(width) * height * 4;
        std::unique_ptr<uint8_t[]> staging(new (std::nothrow) uint8_t[bytes]);
        filled = staging && fill(staging.get(), width * 4) &&
                 SDL_UpdateTexture(texture, nullptr, staging.get(), width * 4) == 0;
    }
    if (!filled) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return Finish(texture, width, height, filter, inMemory);
}

TexturePtr SdlRenderer::LoadTexture(const std::string& file, TextureFilter filter) {
    auto image = Image::Load(file);
    if (!image) return nullptr;
    return CreateTexture(*image, filter);
}

TexturePtr SdlRenderer::CreateTarget(int width, int height, uint32_t format) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        Log::Warning(std::string("cannot create a render target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlTexture>(texture, width, height, true, alive_);
}

TexturePtr SdlRenderer::CreateRenderTarget(int width, int height) {
    return CreateTarget(width, height, SDL_PIXELFORMAT_ARGB8888);
}

TexturePtr SdlRenderer::CreateScreenTarget(int width, int height) {
    // The software renderer draws into the window's surface, whose format is what a copy of the frame
    // would otherwise be converted to pixel by pixel. Other renderers keep their usual target format.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const uint32_t format = window ? SDL_GetWindowPixelFormat(window) : uint32_t{SDL_PIXELFORMAT_UNKNOWN};
    if (driverName_ != "software" || format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format))
        return CreateRenderTarget(width, height);
    return CreateTarget(width, height, format);
}

void SdlRenderer::SetRenderTarget(Texture* target) {
    auto* sdl = AsSdl(target);
    if (target && (!sdl || !sdl->IsRenderTarget() || !sdl->Native())) {
        WarnOnce(
            "SetRenderTarget: the texture is not a render target of this renderer; drawing to the window");
        sdl = nullptr;
    }
    if (SDL_SetRenderTarget(renderer_, sdl ? sdl->Native() : nullptr) != 0) {
        WarnOnce(std::string("SetRenderTarget failed: ") + SDL_GetError());
        return;
    }
    target_ = sdl;
    if (log_) log_->push_back({.kind = SdlDrawCall::Kind::Target, .toWindow = sdl == nullptr});
}

bool SdlRenderer::OffOutput(float x0, float y0, float x1, float y1) const {
    // Compared with the whole output rather than the clip: SDL clips cheaply, but every call it is handed
    // still costs its setup. Drawing coordinates into the window are in its logical size when it has one.
    auto [w, h] = target_ ? std::pair{target_->Width(), target_->Height()} : LogicalSize();
    return x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h;
}

void SdlRenderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    if (log_) log_->push_back({.kind = SdlDrawCall::Kind::Clear, .colour = {c.r, c.g, c.b, c.a}});
}

void SdlRenderer::DrawQuad(const Texture& texture, const Affine& m, const QuadStyle& style) {
    auto* sdl = AsSdl(&texture);
    SDL_Texture* native = sdl ? sdl->Native() : nullptr;
    if (!native) {
        WarnOnce("DrawQuad: the texture does not belong to this renderer");
        return;
    }
    IntRect src = style.src.Empty() ? IntRect{0, 0, texture.Width(), texture.Height()} : style.src;
    SDL_SetTextureColorMod(native, style.tint.r, style.tint.g, style.tint.b);
    SDL_SetTextureAlphaMod(native, Alpha8(style.tint.a / 255.f * style.alpha));
    SDL_SetTextureBlendMode(native, ToSdl(style.blend));

    Vec2 o{m.tx, m.ty}, u{m.a, m.b}, v{m.c, m.d};
    float ulen = std::hypot(u.x, u.y), vlen = std::hypot(v.x, v.y);
    if (ulen < 1e-6f || vlen < 1e-6f) return;
    const float x0 = o.x + std::min(0.f, u.x) + std::min(0.f, v.x),
                x1 = o.x + std::max(0.f, u.x) + std::max(0.f, v.x);
    const float y0 = o.y + std::min(0.f, u.y) + std::min(0.f, v.y),
                y1 = o.y + std::max(0.f, u.y) + std::max(0.f, v.y);
    if (OffOutput(x0, y0, x1, y1)) return;
    int flip = (HasFlip(style.flip, Flip::Horizontal) ? SDL_FLIP_HORIZONTAL : 0) |
               (HasFlip(style.flip, Flip::Vertical) ? SDL_FLIP_VERTICAL : 0);
    bool rightAngled = std::abs(u.x * v.x + u.y * v.y) <= 1e-4f * ulen * vlen;
    // Upright quads (mirrored ones too) are plain copies. SDL_RenderCopyEx turns a quad filtered, through
    // temporary surfaces made and freed on every call; where filtering may go (unfilteredTurn), a turned
    // quad goes through SDL_RenderGeometry like a skewed one.
    bool upright = rightAngled && std::abs(u.y) <= 1e-4f * ulen;
    if (upright) {
        // A mirrored quad is the same quad drawn from its other edge with the texture flipped.
        if (u.x < 0) {
            o = {o.x + u.x, o.y + u.y};
            u = {-u.x, -u.y};
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        if (v.y < 0) {
            o = {o.x + v.x, o.y + v.y};
            v = {-v.x, -v.y};
            flip ^= SDL_FLIP_VERTICAL;
        }
        SDL_Rect s{src.x, src.y, src.w, src.h};
        SDL_FRect d{o.x, o.y, u.x, v.y};
        if (flip == 0) {
            SDL_RenderCopyF(renderer_, native, &s, &d);
        } else {
            SDL_RenderCopyExF(renderer_, native, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        Record(flip == 0 ? SdlDrawCall::Kind::Copy : SdlDrawCall::Kind::CopyEx, texture, native, style, s, d,
               0, flip);
        return;
    }
    if (rightAngled && !style.unfilteredTurn) {
        if (u.x * v.y - u.y * v.x < 0) {
            o = {o.x + u.x, o.y + u.y};
            u = {-u.x, -u.y};
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        SDL_Rect s{src.x, src.y, src.w, src.h};
        float angle = std::atan2(u.y, u.x) * 180.f / std::numbers::pi_v<float>;
        SDL_FRect d{o.x + (u.x + v.x - ulen) / 2, o.y + (u.y + v.y - vlen) / 2, ulen, vlen};
        SDL_RenderCopyExF(renderer_, native, &s, &d, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        Record(SdlDrawCall::Kind::CopyEx, texture, native, style, s, d, angle, flip);
        return;
    }
    float u0 = static_cast<float>(src.x) / texture.Width(),
          u1 = static_cast<float>(src.x + src.w) / texture.Width();
    float v0 = static_cast<float>(src.y) / texture.Height(),
          v1 = static_cast<float>(src.y + src.h) / texture.Height();
    if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    SDL_Color colour{style.tint.r, style.tint.g, style.tint.b, Alpha8(style.tint.a / 255.f * style.alpha)};
    auto corner = [&](float s, float t, float tu, float tv) {
        Vec2 p = m.Apply({s, t});
        return SDL_Vertex{{p.x, p.y}, colour, {tu, tv}};
    };
    SDL_Vertex vertices[4] = {corner(0, 0, u0, v0), corner(1, 0, u1, v0), corner(1, 1, u1, v1),
                              corner(0, 1, u0, v1)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, native, vertices, 4, indices, 6);
    if (log_) {
        Record(SdlDrawCall::Kind::Geometry, texture, native, style, {}, {}, 0, 0);
        std::copy(std::begin(vertices), std::end(vertices), log_->back().vertices.begin());
    }
}

void SdlRenderer::Record(SdlDrawCall::Kind kind, const Texture& source, SDL_Texture* texture,
                         const QuadStyle& style, const SDL_Rect& src, const SDL_FRect& dst, double angle,
                         int flip) {
    if (!log_) return;
    const bool fromTarget = source.IsRenderTarget();
    log_->push_back(
        {.kind = kind,
         .texture = texture,
         .colour = {style.tint.r, style.tint.g, style.tint.b, Alpha8(style.tint.a / 255.f * style.alpha)},
         .blend = ToSdl(style.blend),
         .src = src,
         .dst = dst,
         .angle = angle,
         .flip = static_cast<SDL_RendererFlip>(flip),
         .fromTarget = fromTarget});
}

void SdlRenderer::FillRect(const Rect& r, Color c, Blend blend) {
    if (r.w <= 0 || r.h <= 0 || OffOutput(r.x, r.y, r.x + r.w, r.y + r.h)) return;
    // An opaque colour blended draws what a plain fill draws, and the plain fill is a memset.
    if (blend == Blend::Alpha && c.a == 255) blend = Blend::None;
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect rect{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &rect);
    if (log_)
        log_->push_back({.kind = SdlDrawCall::Kind::Fill,
                         .colour = {c.r, c.g, c.b, c.a},
                         .blend = ToSdl(blend),
                         .dst = rect});
}

void SdlRenderer::SetClip(const std::optional<IntRect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (log_) log_->push_back({.kind = SdlDrawCall::Kind::Clip});
        return;
    }
    // SDL treats an empty clip rectangle as "no clipping"; a clip of nothing must hide everything.
    SDL_Rect rect{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    if (clip->Empty()) rect = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &rect);
    if (log_) log_->push_back({.kind = SdlDrawCall::Kind::Clip, .clip = rect});
}

// A size of 0 turns SDL's logical scaling off, and negative values are raised to 0. LogicalSize
// then reports the output size instead.
void SdlRenderer::SetLogicalSize(int width, int height) {
    SDL_RenderSetLogicalSize(renderer_, std::max(0, width), std::max(0, height));
}

std::pair<int, int> SdlRenderer::LogicalSize() const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w == 0 || h == 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

std::pair<int, int> SdlRenderer::OutputSize() const {
    if (target_) return {target_->Width(), target_->Height()};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

bool SdlRenderer::VisitTexture(const Texture& texture, const IntRect& area, const PixelVisitor& visit) {
    auto* sdl = AsSdl(&texture);
    if (!sdl || !sdl->InMemory() || !sdl->Native()) return Renderer::VisitTexture(texture, area, visit);
    // The texture's own bytes are not RGBA: they are handed out as a converted copy.
    Image image = ReadTexture(texture, area);
    if (image.Empty()) return false;
    visit(image.rgba.data(), image.width * 4);
    return true;
}

Image SdlRenderer::ReadTexture(const Texture& texture, const IntRect& area) {
    auto* sdl = AsSdl(&texture);
    if (!sdl || !sdl->InMemory() || !sdl->Native()) return Renderer::ReadTexture(texture, area);
    if (area.Empty() || area.x < 0 || area.y < 0 || area.x > texture.Width() - area.w ||
        area.y > texture.Height() - area.h)
        return {};
    SDL_Rect rect{area.x, area.y, area.w, area.h};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(sdl->Native(), &rect, &locked, &pitch) != 0)
        return Renderer::ReadTexture(texture, area);
    Image image;
    // Rows appended as they are read: a picture-sized buffer filled with zeros first would cost as much
    // again (and its fresh pages their faults).
    const size_t row = static_cast<size_t>(area.w) * 4;
    image.rgba.reserve(row * area.h);
    for (int y = 0; y < area.h; ++y) {
        const uint8_t* from = static_cast<const uint8_t*>(locked) + static_cast<size_t>(y) * pitch;
        image.rgba.insert(image.rgba.end(), from, from + row);
    }
    SDL_UnlockTexture(sdl->Native());
    image.width = area.w;
    image.height = area.h;
    SwapRedBlue(image.rgba.data(), static_cast<int>(row), area.w, area.h);
    return image;
}

// Reads from the current target and crops the area to it, so the image can be smaller than asked.
// On a 100 x 100 output, an area of 50 x 50 at (-10, 20) gives 40 x 50 pixels starting at (0, 20).
Image SdlRenderer::ReadPixels(const std::optional<IntRect>& area) {
    auto [w, h] = OutputSize();
    IntRect want = area.value_or(IntRect{0, 0, w, h});
    int x0 = std::max(0, want.x), y0 = std::max(0, want.y);
    int x1 = std::min(w, want.x + want.w), y1 = std::min(h, want.y + want.h);
    if (x1 <= x0 || y1 <= y0) {
        Log::Warning("ReadPixels: the area lies outside the output");
        return {};
    }
    Image image(x1 - x0, y1 - y0);
    SDL_Rect rect{x0, y0, image.width, image.height};
    if (SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) !=
        0) {
        Log::Warning(std::string("ReadPixels failed: ") + SDL_GetError());
        return {};
    }
    return image;
}

}  // namespace eng
