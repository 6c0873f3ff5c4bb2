/*
 * Folds the state of a run into one 64-bit number by feeding it field by field to a running
 * digest. The order and the set of fields are part of the result: changing either makes hashes
 * stored in existing records stop matching.
 */
#include "game/record/BoardHash.h"

#include <bit>
#include <cstring>

#include "game/Item.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/RunScore.h"
#include "game/skills/EnergyBars.h"

namespace GameClient {

namespace {

// FNV-1a over the values' own bits: a replay on the same build reaches the same floats exactly.
class Digest {
  public:
    // Takes the bytes lowest first by shifting, so the result does not depend on the machine's
    // byte order.
    void Add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xFF;
            hash_ *= 0x100000001b3ull;
        }
    }
    void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
    void Add(bool v) { Add(static_cast<uint64_t>(v)); }
    // Uses the exact bit pattern, so even 0.0 and -0.0 hash differently.
    void Add(float v) { Add(static_cast<uint64_t>(std::bit_cast<uint32_t>(v))); }
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

uint64_t HashBoard(const MoveBoardController& board, const RunScore& score, const EnergyBars& energy) {
    Digest d;
    d.Add(static_cast<int>(board.curGameState));
    d.Add(board.Score);
    d.Add(board.GetNode().LocalPosition().y);
    d.Add(board.realMoveSpeed);
    d.Add(board.playSeconds);
    d.Add(board.isActiveSkill);
    d.Add(board.duraTime);
    d.Add(board.isActiveSpecial);
    d.Add(board.specialDuration);
    d.Add(board.comboHit);
    d.Add(board.multyHit);
    d.Add(static_cast<int>(board.lineItems.size()));
    for (const LineItem* row : board.lineItems) {
        d.Add(static_cast<int>(row->lineItemType));
        d.Add(static_cast<int>(row->lineItemState));
        d.Add(row->desCount);
        d.Add(row->GetNode().LocalPosition().y);
        int shown = 0;
        // Packs the shown cells into one number, bit k for cell k: cells 0 and 2 shown give 1 + 4
        // = 5.
        for (size_t k = 0; k < row->lineItems.size(); ++k)
            if (row->lineItems[k]->IsShown()) shown |= 1 << k;
        d.Add(shown);
    }
    d.Add(score.scoreNumber);
    d.Add(score.coinNumber);
    d.Add(energy.bottomLeft.CurrentHP());
    d.Add(energy.bottomLeft.LayerNum());
    return d.Value();
}

}  // namespace GameClient
