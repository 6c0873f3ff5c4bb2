// The kinds of skill a full energy bar fires; the selected skill id (CommonDefine::SelectedSkillID) uses
// the same numbers. The board asks about Block (it lets a red row fill with one hit) and leaves the rest
// to the energy and skill code through its hooks.
#pragma once

namespace GameClient {

enum class SkillType : int {
    Explode = 0,
    MultiCoin = 1,
    Block = 2,
    SpeedLow = 3,
    Score = 4,
    Same = 5,
    Auto = 6,
    Immune = 7
};

}  // namespace GameClient
