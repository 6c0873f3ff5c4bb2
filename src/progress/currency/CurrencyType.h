// The kinds of reward and price the meta-game deals in. Payment kinds of prices (`consumType`: 0 coins,
// 1 diamonds) are a different numbering and are never converted into these.
#pragma once

namespace GameClient {

enum class CurrencyType : int { None = 0, Coin = 1, Diamond = 2, Ads = 3, CoinAndDiamond = 4 };

}  // namespace GameClient
