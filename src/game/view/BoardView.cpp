/*
 * Gives the nodes of the board's scene their pictures and draws them. AttachBoardView finds or
 * adds the BoardView on the root, and its Refresh walks the tree, choosing a style for a bare node
 * from the behaviours beside it or from its name. From then on a BoardSprite works by itself:
 * Awake looks up the node's BoardVisual and makes a seed, and Draw reads the visual's present
 * values, so a change to the visual shows without any call to the sprite. Bursts are computed
 * afresh from progress and seed; no particle state is kept between frames.
 */
#include "game/view/BoardView.h"

#include <cmath>
#include <functional>

#include "engine/log/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/Node.h"
#include "game/BoardSkin.h"
#include "game/BulletExplode.h"
#include "game/ExplodeParticle.h"
#include "game/MoveBoardController.h"
#include "game/MoveTrail.h"

namespace GameClient {
namespace {

constexpr float kTwoPi = 6.2831853f;

// The pure colours the row logic tints its kinds with, by the pattern each kind carries.
eng::ColorF LogicKindColour(BoardPattern pattern) {
    switch (pattern) {
        case BoardPattern::Stripes:
            return {1, 0, 0, 1};
        case BoardPattern::Waves:
            return {0, 1, 0, 1};
        case BoardPattern::Dots:
            return {0, 0, 1, 1};
        case BoardPattern::Chevrons:
            return {1, 0.92f, 0.016f, 1};
        case BoardPattern::None:
            break;
    }
    return {1, 1, 1, 1};
}

// Alpha is left out, so a kind colour is still recognised while it fades.
bool SameColour(eng::ColorF p, eng::ColorF q) {
    return std::abs(p.r - q.r) < 0.01f && std::abs(p.g - q.g) < 0.01f && std::abs(p.b - q.b) < 0.01f;
}

// The shifts fold high bits into the low ones, which matter most because Unit keeps just the low
// 24. Unsigned overflow wraps by definition.
uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// A deterministic number in [0, 1) for particle k of an effect.
float Unit(uint32_t seed, int k, int salt) {
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below 1. A
    // different salt gives the same particle an independent-looking number.
    return static_cast<float>(
               Mix32(seed * 31u + static_cast<uint32_t>(k) * 977u + static_cast<uint32_t>(salt)) & 0xFFFFFF) /
           16777216.f;
}

// Fast at first, then slowing: 0 gives 0, 0.5 gives 0.75, 1 gives 1.
float EaseOut(float t) {
    return 1 - (1 - t) * (1 - t);
}

// Draws `sprite` with its centre at `offset` (node-local units), turned `degrees`, `size` big.
void DrawPiece(eng::SpriteRenderer& piece, eng::DrawContext& context, const eng::DrawItem& item,
               eng::Vec2 offset, float degrees, eng::Vec2 size, eng::ColorF colour) {
    if (size.x <= 0 || size.y <= 0 || colour.a <= 0.003f) return;
    piece.SetSize(size);
    piece.SetColor(colour);
    eng::DrawItem at = item;
    // The offset is applied inside the node's own transform, so pieces move, turn and scale with
    // the node. The caller's item stays unchanged for the next piece.
    at.world = item.world * eng::Affine2D::Compose(offset, degrees, 0, {1, 1});
    piece.Draw(context, at);
}

}  // namespace

std::string_view PatternSprite(BoardPattern pattern) {
    switch (pattern) {
        case BoardPattern::Stripes:
            return "UI/Board/Cell/Stripes";
        case BoardPattern::Dots:
            return "UI/Board/Cell/Dots";
        case BoardPattern::Waves:
            return "UI/Board/Cell/Waves";
        case BoardPattern::Chevrons:
            return "UI/Board/Cell/Chevrons";
        case BoardPattern::None:
            break;
    }
    return {};
}

eng::ColorF PatternColour(BoardPattern pattern, const BoardPalette& palette) {
    switch (pattern) {
        case BoardPattern::Stripes:
            return palette.red;
        case BoardPattern::Waves:
            return palette.green;
        case BoardPattern::Dots:
            return palette.blue;
        case BoardPattern::Chevrons:
            return palette.orange;
        case BoardPattern::None:
            break;
    }
    return {1, 1, 1, 1};
}

// A tint is replaced only if it matches the pure colour of its own pattern: Stripes with {1, 0, 0,
// 0.5} becomes the palette's red at alpha 0.5, while Stripes tinted pure green stays green.
eng::ColorF DisplayTint(const BoardVisual& visual, const BoardPalette& palette) {
    if (visual.pattern == BoardPattern::None || !SameColour(visual.tint, LogicKindColour(visual.pattern)))
        return visual.tint;
    eng::ColorF colour = PatternColour(visual.pattern, palette);
    colour.a = visual.tint.a;
    return colour;
}

BoardSprite::BoardSprite(std::string fixedSprite, eng::Vec2 size)
    : style_(Style::Fixed), fixedSprite_(std::move(fixedSprite)), fixedSize_(size) {}

void BoardSprite::Awake() {
    visual_ = GetNode().GetBehaviour<BoardVisual>();
    // Seeding from the name makes a node's burst scatter the same way on each frame and each
    // replay; nodes that share a name share the scatter.
    seed_ = static_cast<uint32_t>(std::hash<std::string>{}(GetNode().Name()));
}

// The visual pointer and the seed are not carried over, since they belong to the source node; the
// copy gets its own in Awake.
void BoardSprite::CopyTo(eng::Node& target) const {
    BoardSprite& copy = style_ == Style::Fixed ? target.AddBehaviour<BoardSprite>(fixedSprite_, fixedSize_)
                                               : target.AddBehaviour<BoardSprite>(style_);
    copy.fallback_ = fallback_;
}

const std::string& BoardSprite::FullName(const BoardVisual& visual) {
    // Built again only when the visual names another picture, so drawing a frame builds no string.
    if (visual.atlas != nameAtlas_ || visual.sprite != nameSprite_) {
        nameAtlas_ = visual.atlas;
        nameSprite_ = visual.sprite;
        // Textures are named by path ("Texture/Skin/0/Trail"): the "Texture" atlas holds them.
        fullName_.clear();
        // An atlas without a sprite still gives an empty name, which callers take as nothing to
        // draw.
        if (!visual.sprite.empty()) {
            if (!visual.atlas.empty()) fullName_.append(visual.atlas).append("/");
            fullName_.append(visual.sprite);
        }
    }
    return fullName_;
}

uint64_t BoardSprite::DrawSignature() const {
    uint64_t hash = eng::MixHash(Drawable::DrawSignature(), static_cast<uint64_t>(style_));
    hash = eng::MixHash(hash, main_.DrawSignature());
    hash = eng::MixHash(hash, extra_.DrawSignature());
    // Draw reads these fields straight from the visual, so they must be hashed here for a change
    // in them to alter the signature. A new field that affects drawing belongs in this block too.
    if (const BoardVisual* v = visual_) {
        hash = eng::MixHash(hash, static_cast<uint64_t>(std::hash<std::string>{}(v->sprite)));
        hash = eng::MixHash(hash, static_cast<uint64_t>(std::hash<std::string>{}(v->atlas)));
        for (float f : {v->tint.r, v->tint.g, v->tint.b, v->tint.a, v->size.x, v->size.y, v->progress})
            hash = eng::MixHash(hash, f);
        hash = eng::MixHash(hash, static_cast<uint64_t>(v->pattern));
    }
    return hash;
}

void BoardSprite::Draw(eng::DrawContext& context, const eng::DrawItem& item) {
    if (style_ == Style::Fixed) {
        drawnSprite_ = fixedSprite_;
        main_.SetSprite(fixedSprite_);
        DrawPiece(main_, context, item, {0, 0}, 0, fixedSize_, {1, 1, 1, 1});
        return;
    }
    const BoardVisual* visual = visual_;
    if (!visual) return;
    switch (style_) {
        case Style::CellBurst:
        case Style::ImpactBurst:
            return DrawBurst(context, item, *visual);
        case Style::Trail:
            return DrawTrail(context, item, *visual);
        default:
            return DrawPicture(context, item, *visual);
    }
}

void BoardSprite::DrawPicture(eng::DrawContext& context, const eng::DrawItem& item,
                              const BoardVisual& visual) {
    // A pattern takes precedence over the sprite the visual names; the fallback is used when
    // neither gives a name.
    std::string_view name =
        visual.pattern != BoardPattern::None ? PatternSprite(visual.pattern) : FullName(visual);
    if (name.empty()) name = fallback_;
    drawnSprite_ = name;
    if (name.empty()) return;
    main_.SetSprite(name);
    DrawPiece(main_, context, item, {0, 0}, 0, visual.size, DisplayTint(visual));
}

void BoardSprite::DrawBurst(eng::DrawContext& context, const eng::DrawItem& item, const BoardVisual& visual) {
    const float p = std::clamp(visual.progress, 0.f, 1.f);
    const std::string& name = FullName(visual);
    drawnSprite_ = name;
    if (p >= 1 || name.empty()) return;
    const bool cell = style_ == Style::CellBurst;
    const float extent = std::max(visual.size.x, visual.size.y);
    // A ring of light that opens and fades first.
    extra_.SetSprite("UI/Board/Flash");
    // The ring lives in the first 60% of the burst. At p = 0.3 flash is 0.5, so a cell's ring is
    // 0.45 × (0.35 + 0.65 × 0.75) ≈ 0.38 of the extent at alpha 0.375; from p = 0.6 its alpha is 0
    // and DrawPiece skips it.
    const float flash = std::clamp(p / 0.6f, 0.f, 1.f);
    const float ring = extent * (cell ? 0.45f : 0.55f) * (0.35f + 0.65f * EaseOut(flash));
    DrawPiece(extra_, context, item, {0, 0}, 0, {ring, ring}, {1, 1, 1, 0.75f * (1 - flash)});
    main_.SetSprite(name);
    // The fragments spin fast and small: unfiltered turns cost a fraction of filtered ones.
    main_.SetUnfilteredTurn(true);
    const int pieces = cell ? 9 : 7;
    for (int k = 0; k < pieces; ++k) {
        // Each fragment stays in its own slice of the circle. With 9 pieces a slice is 40° and the
        // jitter is below 24°, so neighbours keep at least about 16° apart.
        const float angle =
            kTwoPi * (static_cast<float>(k) + 0.6f * Unit(seed_, k, 1)) / static_cast<float>(pieces);
        const float reach = extent * (cell ? 0.38f : 0.45f) * (0.6f + 0.4f * Unit(seed_, k, 2));
        // Growing with p squared, the drop imitates gravity: an eighth of the extent at p = 0.5,
        // approaching half of it at the end. Impact bursts fly straight.
        const float fall = cell ? 0.5f * extent * p * p : 0;
        eng::Vec2 at{std::cos(angle) * reach * EaseOut(p), std::sin(angle) * reach * EaseOut(p) - fall};
        const float spin = (Unit(seed_, k, 3) - 0.5f) * 720 * p;
        const float grow = cell ? 0.2f * (1 - 0.6f * p) : 0.3f * (1 - p * 0.7f);
        const float side = extent * grow * (0.7f + 0.5f * Unit(seed_, k, 4));
        DrawPiece(main_, context, item, at, spin, {side, side}, {1, 1, 1, 1 - p * p});
    }
    main_.SetUnfilteredTurn(false);
}

void BoardSprite::DrawTrail(eng::DrawContext& context, const eng::DrawItem& item, const BoardVisual& visual) {
    const std::string& name = FullName(visual);
    drawnSprite_ = name;
    // Progress serves only as a cut-off here: the trail keeps a constant alpha until it reaches 1,
    // and its shape comes from the visual's size.
    if (visual.progress >= 1 || name.empty()) return;
    main_.SetSprite(name);
    DrawPiece(main_, context, item, {0, 0}, 0, visual.size, {1, 1, 1, 0.85f});
}

// Nodes that already have a sprite are passed over but their children are still visited, so
// repeated calls add just what is missing. A BoardVisual outranks the name checks.
size_t BoardView::Attach(eng::Node& node) {
    size_t added = 0;
    if (!node.GetBehaviour<BoardSprite>()) {
        if (node.GetBehaviour<BoardVisual>()) {
            BoardSprite::Style style = BoardSprite::Style::Picture;
            if (node.GetBehaviour<ExplodeParticle>())
                style = BoardSprite::Style::CellBurst;
            else if (node.GetBehaviour<BulletExplode>())
                style = BoardSprite::Style::ImpactBurst;
            else if (node.GetBehaviour<MoveTrail>())
                style = BoardSprite::Style::Trail;
            node.AddBehaviour<BoardSprite>(style);
            ++added;
        } else if (node.Name() == "Shoot" && node.GetBehaviour<eng::BoxCollider2D>()) {
            const auto& v = board_->values;
            node.AddBehaviour<BoardSprite>("UI/Board/ShootLine", eng::Vec2{v.shootLineSize.x, 0.24f});
            ++added;
        } else if (node.Name().starts_with("Launch") && node.Parent() && node.Parent()->Name() == "Shooter") {
            node.AddBehaviour<BoardSprite>("UI/Board/Launcher", eng::Vec2{2.0f, 0.8f});
            ++added;
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (eng::Node* child = node.Child(i)) added += Attach(*child);
    return added;
}

size_t BoardView::Refresh() {
    eng::Node& root = board_->GetNode().Root();
    size_t added = Attach(root);
    if (eng::Node* bg = board_->gameBgRaw.Get())
        if (auto* sprite = bg->GetBehaviour<BoardSprite>()) {
            // The name is built once and kept, so later calls reuse the skin that was selected at
            // the first one.
            if (background_.empty()) background_ = "Texture/" + BoardSkin::Selected().GameBgName;
            sprite->SetFallback(background_);
        }
    return added;
}

BoardView& AttachBoardView(eng::World& world, MoveBoardController& board) {
    if (&board.GetNode().GetWorld() != &world)
        eng::Log::Warning("BoardView: the board lives in another world; drawing it where it is");
    // The board's own root is used even after the warning, so the world argument serves only for
    // that check.
    eng::Node& root = board.GetNode().Root();
    BoardView* view = root.GetBehaviour<BoardView>();
    if (!view) view = &root.AddBehaviour<BoardView>(board);
    view->Refresh();
    return *view;
}

}  // namespace GameClient
