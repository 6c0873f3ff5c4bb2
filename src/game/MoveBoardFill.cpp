// The board's play logic of a landed block: filling, the chain of clears, the ten-row clear, the miss
// row, and automatic fire.
#include "client/EventManager.h"
#include "game/AudioManager.h"
#include "game/FloatTip.h"
#include "game/Item.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/ShooterController.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

// Rows already full at the bottom go first, one a pass, and only then does the landing count. With
// lineIndex 1, a fill that completes row 0 leads to a pass that clears it and another that fills
// the new bottom row in the same column.
void MoveBoardController::DetectIsFilled(int lineIndex, int columnIndex) {
    // Each pass either takes out a full bottom row or fills one more cell; a pass that leaves the
    // bottom row full goes round again with the same arguments.
    for (;;) {
        if (state_ == GameState::Over || lineItems.empty()) return;
        if (lineItems.front()->lineItemState == LineItemState::Filled) {
            RemoveBottomRow(true);
            continue;
        }
        LineItem& bottom = *lineItems.front();
        if (!CommonDefine::isImmune && bottom.lineItemType == LineItemType::Red) bottom.RemoveRedColumn();
        // Must stay ahead of the resets below: when the hook takes the miss, comboHit and multyHit
        // keep their counts and no miss row is added.
        if (lineIndex == 0 && IsEnergyFull() && hooks.missSkill(lineIndex, columnIndex)) return;
        // Reads multyHit before it is zeroed: two or more clears since the last fill push the red
        // line to the bottom cell, or to a margin past limitYTop when that cell is not below it.
        if (multyHit > 1) {
            const float c = BottomCellWorldY();
            PushRedLineTo(c >= limitYTop ? limitYTop + values.redLinePushMargin : c, 0.2f);
        }
        multyHit = 0;
        if (lineIndex == 0) {
            comboHit = 0;
            if (AudioManager* audio = AudioManager::Ins()) audio->SfxPlayer.Play(wrongClip);
        }
        FilledLineItems(lineIndex, columnIndex, false);
        if (!lineItems.empty() && lineItems.front()->lineItemState == LineItemState::Filled) continue;
        return;
    }
}

void MoveBoardController::FilledLineItems(int index, int columnIndex, bool isBlock) {
    if (index != 0) {
        // The filled cell lies one row below index: with 16 rows, index 16 fills row 15 and index
        // 17 does nothing.
        if (index - 1 < static_cast<int>(lineItems.size()))
            lineItems[static_cast<size_t>(index - 1)]->FillLineItem(columnIndex, isBlock);
        return;
    }
    if (FloatTip* tip = FloatTip::instance) tip->BreakHit();
    InsertLine(0, columnIndex);
    lesson_.OnMiss();
}

void MoveBoardController::InsertLine(int index, int columnIndex) {
    LineItem* row = TakeRow();
    if (!row) return;
    row->Init(0, LineItemType::Normal);
    row->ShowLineItem(index, columnIndex);
    lineItems.insert(lineItems.begin(), row);
    InsertFirstItem(*row);
    eng::Vec3 at{0, itemInterval, 0};
    // The new row is already in front, so the old bottom row is lineItems[1]; with that at y 300
    // and an interval of 153, the new one sits at 147.
    if (lineItems.size() > 1) {
        at = lineItems[1]->GetNode().LocalPosition();
        at.y -= itemInterval;
    }
    row->GetNode().SetLocalPosition(at);
    ResetLineItems();
}

void MoveBoardController::RemoveBottomRow(bool isCombo) {
    if (lineItems.empty()) return;
    LineItem* row = lineItems.front();
    // The row leaves both lists before DeleteLine, which can call back here and must find the next
    // row in front.
    lineItems.erase(lineItems.begin());
    RemoveFirstItem();
    DeleteLine(*row, isCombo);
    ResetLineItems();
}

void MoveBoardController::DeleteLine(LineItem& lineItem, bool isCombo) {
    multyHit += 1;
    lesson_.OnRowCleared();
    PlayClearSound();
    if (isCombo) {
        const int clearScreenNum = CommonDefine::ClearScreenNum();
        if (clearScreenNum >= 1) {
            // With clearScreenNum 3, the third combo clear without a miss takes up to ten more
            // rows; passing false keeps those out of the next streak, though each still raises
            // multyHit.
            comboHit += 1;
            if (comboHit >= clearScreenNum) {
                comboHit = 0;
                for (int i = 0; i < kTenRowClear; ++i) RemoveBottomRow(false);
            }
        }
    }
    // Counted with the cleared row already out: 24 rows left still ask for a new one, 25 do not.
    if (static_cast<int>(lineItems.size()) <= kMaxRowsForNewLine) AddLine();
    JudgeDistanceTop();
    if (FloatTip* tip = FloatTip::instance)
        tip->Show(lineItem.Cell(lineItem.tempValue).GetNode().WorldPosition());
    if (EventManager* events = EventManager::Ins()) events->OnGainScore.Raise();
    lineItem.DestroyItem();
    StartShortPause();
    hooks.applyDebuff(lineItem);
    // Has to follow applyDebuff, because it judges by the debuff state whether this row's debuff
    // started.
    ReleaseSkippedDisturbance(lineItem.lineItemType);
}

void MoveBoardController::ReleaseSkippedDisturbance(LineItemType cleared) {
    // A green or blue row whose debuff did not start (immunity, the Block skill) frees the draw now;
    // one that started frees it when its time is up.
    const bool started = isActiveSpecial && lastLineItemType == cleared;
    if (cleared == LineItemType::Green && !started) isRandomDisturb = false;
    if (cleared == LineItemType::Blue && !started) alreadyMirror = false;
}

void MoveBoardController::AutoShoot() {
    ShooterController* shooter = ShooterController::instance;
    if (shooter) {
        int column = -1;
        for (int k = 0; k < 4 && column < 0; ++k) {
            const auto& cells = columnItems[static_cast<size_t>(k)];
            // Takes the lowest-numbered column whose bottom cell is not shown; empty columns are
            // passed over, and with no match the shot goes to row 0, column 0.
            if (!cells.empty() && !cells.front()->IsShown()) column = k;
        }
        if (column >= 0)
            shooter->ShootMulty(GetFirstElementIndex(column), column);
        else
            shooter->ShootMulty(0, 0);
    }
    isShortActive = false;
}

void MoveBoardController::AutoFireTick(float dt) {
    shortActiveInterval -= dt;
    // Under a millisecond left counts as elapsed. The interval then restarts in full, so one long
    // frame fires a single shot.
    if (shortActiveInterval >= 0.001f) return;
    isShortActive = true;
    shortActiveInterval = maxShortActiveInterval;
    AutoShoot();
    if (AudioManager* audio = AudioManager::Ins()) audio->SfxPlayer.Play(values.autoShootSound);
}

}  // namespace GameClient
