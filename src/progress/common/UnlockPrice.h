// The price of a locked item: the payment kind GameModule::Buy takes (0 coins, 1 diamonds) and amount.
#pragma once

namespace GameClient {

struct UnlockPrice {
    int consumType = 0;
    int cost = 0;
    friend bool operator==(const UnlockPrice&, const UnlockPrice&) = default;
};

}  // namespace GameClient
