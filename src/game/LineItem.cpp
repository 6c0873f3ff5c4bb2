/*
 * Carries one board row from the gathering of its cells to its return to the pool. Init sets
 * place, kind and hit count, Show or SetBlock opens the gap, and FillLineItem closes it when a
 * block arrives, marking the row Filled once every cell is shown. Cells are child nodes reached by
 * column number, so GatherCells has to run before the other methods. DestroyItem and ClearItem are
 * the two ways out.
 */
#include "game/LineItem.h"

#include "client/EventManager.h"
#include "engine/scene/Node.h"
#include "game/MoveBoardController.h"
#include "game/ObjectPoolManager.h"
#include "game/ShooterController.h"
#include "game/SkillType.h"
#include "game/record/PlayRandom.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

void LineItem::GatherCells() {
    lineItems.clear();
    eng::Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (Item* cell = node.Child(i)->GetBehaviour<Item>()) lineItems.push_back(cell);
    // Cell() indexes the list without a check, so a row with another number of cells must stop
    // here.
    if (lineItems.size() != kCells)
        throw std::logic_error("a row needs exactly four cells, \"" + node.Name() + "\" has " +
                               std::to_string(lineItems.size()));
}

void LineItem::CopyTo(eng::Node& target) const {
    auto& copy = target.AddBehaviour<LineItem>();
    // Only the tuned values are copied. The cell pointers lead to this row's own children, so the
    // copy has to gather its own.
    copy.energy = energy;
    copy.coinOnCell = coinOnCell;
}

void LineItem::Init(int index, LineItemType type) {
    lineItemState = LineItemState::Unfilled;
    lineItemType = type;
    lineIndex = index;
    desCount = type == LineItemType::Red ? 2 : 1;
    coin.Reset();
    for (Item* cell : lineItems) {
        cell->lineIndex = index;
        cell->ShowItemType(type);
    }
    AddExplodeParticle();
    // A row from the pool may still hold the gap column of its last use.
    lastShootColumn = -1;
}

void LineItem::Show(bool isCreateCoin) {
    for (Item* cell : lineItems) cell->SetShown(false);
    tempValue = PlayRandom::Range(0, static_cast<int>(lineItems.size()));
    for (int k = 0; k < kCells; ++k)
        if (k != tempValue) Cell(k).SetShown(true);
    if (CommonDefine::isSameType || !isCreateCoin) return;
    int column = PlayRandom::Range(0, kCells);
    while (column == tempValue) column = PlayRandom::Range(0, kCells);
    // The column is drawn before the chance, so a row that gets no coin uses up those random
    // numbers too. Swapping the two would shift what later draws receive.
    if (PlayRandom::Value() >= kCoinChance) return;
    ObjectPoolManager* pools = ObjectPoolManager::Ins();
    eng::Node* coinNode = pools ? pools->GetPooled(PoolType::CoinPool) : nullptr;
    if (!coinNode) return;
    Coin* placed = coinNode->GetBehaviour<Coin>();
    if (!placed) {
        pools->ReturnPooled(PoolType::CoinPool, coinNode);
        return;
    }
    coinNode->SetParent(&Cell(column).GetNode(), false);
    coinNode->SetLocalPosition(coinOnCell);
    coinNode->SetLocalScale({1, 1, 1});
    placed->Init();
    coinNode->SetActive(true);
    coin = placed;
}

void LineItem::SetBlock(int columnIndex) {
    // Kept so that the next row can choose a different gap.
    tempValue = columnIndex;
    for (int k = 0; k < kCells; ++k) Cell(k).SetShown(k != columnIndex);
}

void LineItem::ShowLineItem(int index, int columnIndex) {
    lineIndex = index;
    for (Item* cell : lineItems) {
        cell->lineIndex = index;
        if (cell->columnIndex == columnIndex) {
            cell->SetShown(true);
            cell->itemType = ItemState::Stand;
        }
    }
}

bool LineItem::IsFull() const {
    for (const Item* cell : lineItems)
        if (!cell->IsShown()) return false;
    return true;
}

void LineItem::FillAndCheck(int columnIndex) {
    Cell(columnIndex).SetShown(true);
    // A red row can have all its cells shown and stay Unfilled, because some branches of
    // FillLineItem show the cell without coming here.
    if (IsFull()) lineItemState = LineItemState::Filled;
}

void LineItem::FillLineItem(int columnIndex, bool isBlock) {
    if (columnIndex < 0 || columnIndex >= kCells) return;
    MoveBoardController* board = MoveBoardController::instance;
    const bool red = lineItemType == LineItemType::Red;
    // The order of the branches matters: immunity and a ready Block skill fill a red row with one
    // block, so they are tried before the two-hit rules.
    if (CommonDefine::isImmune && isBlock) {
        FillAndCheck(columnIndex);
    } else if (red && board && board->IsBlockSkillReady()) {
        FillAndCheck(columnIndex);
        // The energy is spent only if this block completed the row.
        if (lineItemState == LineItemState::Filled) board->ResetEnergy();
    } else if (red && lineIndex != 0) {
        Cell(columnIndex).SetShown(true);
    } else if (red && columnIndex != lastShootColumn) {
        Cell(columnIndex).SetShown(true);
    } else if (red) {
        Cell(columnIndex).SetShown(false);
        // At the bottom desCount goes from 2 to 1 on the first hit: the cell is hidden again, the
        // row turns grey and the gap stays open. The second hit takes it to 0 and fills the row.
        desCount -= 1;
        if (desCount > 0) {
            SetColor({0.5f, 0.5f, 0.5f, 1});
            return;
        }
        FillAndCheck(columnIndex);
    } else {
        FillAndCheck(columnIndex);
    }
}

void LineItem::RemoveRedColumn() {
    if (lastShootColumn >= 0 && lastShootColumn < kCells) Cell(lastShootColumn).SetShown(false);
}

void LineItem::SetColor(eng::ColorF color) {
    for (Item* cell : lineItems) cell->SetColor(color);
}

void LineItem::ResetLineItem(int index) {
    lineIndex = index;
    // Goes from column 3 down to 0, so with several hidden cells the leftmost becomes
    // lastShootColumn. With none hidden the earlier value stays.
    for (auto it = lineItems.rbegin(); it != lineItems.rend(); ++it) {
        Item* cell = *it;
        if (!cell->IsShown()) lastShootColumn = cell->columnIndex;
        cell->lineIndex = index;
    }
}

void LineItem::AddItemsImage(const BoardSkin& skin) {
    for (Item* cell : lineItems) cell->AddItemImg(skin);
}

void LineItem::AddExplodeParticle() {
    for (Item* cell : lineItems) cell->AddExplodeParticle();
}

void LineItem::ClearItem() {
    for (Item* cell : lineItems) {
        cell->ReleaseExplodeParticle(true);
        cell->SetShown(false);
    }
    // A discarded coin is destroyed without OnReleaseCoin, so nothing is gained from it.
    if (Coin* held = coin.Get()) held->GetNode().Destroy();
    coin.Reset();
    ReturnToPool();
}

void LineItem::DestroyItem() {
    // Raised while the cells are still shown and the coin is still attached, so listeners see the
    // row as it was filled.
    if (EventManager* events = EventManager::Ins()) events->OnGainEnergy.Raise(this);
    ReleaseCoin();
    for (Item* cell : lineItems) {
        cell->ReleaseExplodeParticle(false);
        cell->SetShown(false);
    }
    ReturnToPool();
}

void LineItem::ReleaseCoin() {
    Coin* held = coin.Get();
    coin.Reset();
    if (!held) return;
    if (EventManager* events = EventManager::Ins()) events->OnReleaseCoin.Raise(held);
    // The coin leaves the row's node before that node goes back to the pool, and so can finish its
    // move without the row.
    if (ShooterController* shooter = ShooterController::instance)
        held->GetNode().SetParent(&shooter->GetNode(), true);
    held->StartMove();
}

void LineItem::ReturnToPool() {
    if (ObjectPoolManager* pools = ObjectPoolManager::Ins())
        pools->ReturnPooled(PoolType::LineItemPool, &GetNode());
    else
        GetNode().Destroy();
}

}  // namespace GameClient
