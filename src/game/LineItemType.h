// The kinds of board rows and the two small states of rows and cells. A row's kind decides its tint,
// its pattern and what clearing it does; red rows need their gap hit twice at the bottom.
#pragma once

namespace GameClient {

enum class LineItemType : int { Normal = 0, Red = 1, Green = 2, Blue = 3, Orange = 4 };

// Whether all four cells of a row are shown (recorded only when a block fills the row).
enum class LineItemState : int { Filled = 0, Unfilled = 1 };

// Moby: a shot block in flight; Stand: a cell standing in a row.
enum class ItemState : int { Moby = 0, Stand = 1 };

}  // namespace GameClient
