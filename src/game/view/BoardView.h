// Draws the play board: every node under the board's scene root that carries a BoardVisual gets a
// BoardSprite, which draws the picture the visual names through the engine's SpriteRenderer (row kinds
// with their pattern and a skin-friendly colour, effects as small particle bursts that follow their
// progress), plus pictures for the launch points and the "Shoot" line, which the play logic leaves bare.
// The board's turn about the y axis needs nothing here: the scene renderer mirrors turned nodes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/BoardVisual.h"
#include "game/NodeCopy.h"

namespace GameClient {

class MoveBoardController;

// Colours the row kinds are drawn in (the logic's pure tints stand for these) and the matching patterns.
struct BoardPalette {
    eng::ColorF red{0.95f, 0.33f, 0.36f, 1};
    eng::ColorF orange{1.0f, 0.66f, 0.18f, 1};
    eng::ColorF green{0.38f, 0.80f, 0.40f, 1};
    eng::ColorF blue{0.26f, 0.56f, 1.0f, 1};
};

// The sprite drawn for a cell with `pattern` ("UI/Board/Cell/Stripes" ...), empty for BoardPattern::None.
std::string_view PatternSprite(BoardPattern pattern);
// The colour a row kind with `pattern` is drawn in (white for BoardPattern::None).
eng::ColorF PatternColour(BoardPattern pattern, const BoardPalette& palette = {});
// The tint a visual is drawn with: the logic's pure kind colours become the palette's, others pass.
eng::ColorF DisplayTint(const BoardVisual& visual, const BoardPalette& palette = {});

// The drawable that stands beside a BoardVisual. Copies itself with its node (pools copy templates).
class BoardSprite : public eng::Drawable, public CopyableBehaviour {
  public:
    enum class Style { Picture, CellBurst, ImpactBurst, Trail, Fixed };

    explicit BoardSprite(Style style = Style::Picture) : style_(style) {}
    // A sprite that does not come from a BoardVisual (launch points, the "Shoot" line).
    BoardSprite(std::string fixedSprite, eng::Vec2 size);

    Style GetStyle() const { return style_; }
    // Drawn while the visual names no sprite yet (the background before the first run sets it up).
    void SetFallback(std::string sprite) { fallback_ = std::move(sprite); }
    // The sprite name drawn last ("Atlas/Sprite"), for tests.
    const std::string& DrawnSprite() const { return drawnSprite_; }

    void Draw(eng::DrawContext& context, const eng::DrawItem& item) override;
    uint64_t DrawSignature() const override;
    void CopyTo(eng::Node& target) const override;

  protected:
    void Awake() override;

  private:
    void DrawPicture(eng::DrawContext& context, const eng::DrawItem& item, const BoardVisual& visual);
    void DrawBurst(eng::DrawContext& context, const eng::DrawItem& item, const BoardVisual& visual);
    void DrawTrail(eng::DrawContext& context, const eng::DrawItem& item, const BoardVisual& visual);
    // "Atlas/Sprite" of the visual ("" while it names none).
    const std::string& FullName(const BoardVisual& visual);

    Style style_;
    std::string fixedSprite_;
    std::string fallback_;
    eng::Vec2 fixedSize_;
    BoardVisual* visual_ = nullptr;
    uint32_t seed_ = 0;
    eng::SpriteRenderer main_, extra_;
    std::string drawnSprite_;
    std::string nameAtlas_, nameSprite_, fullName_;  // FullName's last answer and what it was built from
};

// Makes every BoardVisual node under the board's scene root drawable: sprites are attached once, when the
// board is built, to the scene and its templates. Nodes made later are copies of those templates and
// carry their sprites from the start, so nothing walks the board while it plays.
class BoardView : public eng::Behaviour {
  public:
    explicit BoardView(MoveBoardController& board) : board_(&board) {}
    // Attaches sprites wherever they are missing; returns how many were added.
    size_t Refresh();

  protected:
    void Start() override { Refresh(); }

  private:
    size_t Attach(eng::Node& node);
    MoveBoardController* board_;
    std::string background_;  // the selected skin's background, for a board not yet dressed
};

// Makes the board drawn: adds a BoardView to the board's scene root ("Play") and attaches sprites now.
BoardView& AttachBoardView(eng::World& world, MoveBoardController& board);

}  // namespace GameClient
