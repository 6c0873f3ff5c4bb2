// One row of the board: four cells in column order (cell k is column k, column 0 at the left of the
// unturned board), one of which is the gap when the row is made. The row knows how a block fills it
// (red rows need their gap hit twice while at the bottom), may carry one coin, and either clears with
// its rewards (energy, coin, explosions) or is discarded without them; both return it to the row pool
// with every cell hidden.
#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/random/Random.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/Coin.h"
#include "game/Item.h"
#include "game/LineItemType.h"
#include "game/NodeCopy.h"

namespace GameClient {

struct BoardSkin;

class LineItem : public eng::Behaviour, public CopyableBehaviour {
  public:
    static constexpr int kCells = 4;
    static constexpr float kCoinChance = 0.2f;

    std::vector<Item*> lineItems;
    LineItemState lineItemState = LineItemState::Unfilled;
    LineItemType lineItemType = LineItemType::Normal;
    int lineIndex = 0;
    eng::Handle<Coin> coin;
    float energy = 2.5f;
    int desCount = 1;
    int tempValue = 0;
    int lastShootColumn = -1;
    // Where a coin sits on its cell (reference pixels; a scene value).
    eng::Vec3 coinOnCell = {0, 10, 100};

    void Init(int index, LineItemType type);
    // Chooses the gap and, when allowed, perhaps a coin, drawing from the board's row generator.
    void Show(bool isCreateCoin);
    // The gap at `columnIndex`, every other cell shown.
    void SetBlock(int columnIndex);
    // The one-cell row a miss inserts: only `columnIndex` is shown, and it stands.
    void ShowLineItem(int index, int columnIndex);
    void FillLineItem(int columnIndex, bool isBlock);
    void RemoveRedColumn();
    void SetColor(eng::ColorF color);
    void ResetLineItem(int index);
    void AddItemsImage(const BoardSkin& skin);
    void AddExplodeParticle();
    // Discard without reward (restart, leaving).
    void ClearItem();
    // Clear with reward.
    void DestroyItem();
    void ReleaseCoin();
    int GetBlockValue() const { return tempValue; }

    bool IsFull() const;
    Item& Cell(int column) const { return *lineItems[static_cast<size_t>(column)]; }
    // Re-reads the four cells from the children (after the row was copied from its template).
    void GatherCells();

    void CopyTo(eng::Node& target) const override;

  protected:
    void Awake() override { GatherCells(); }

  private:
    void FillAndCheck(int columnIndex);
    void ReturnToPool();
};

}  // namespace GameClient
