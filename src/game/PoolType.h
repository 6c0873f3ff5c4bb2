// The board's six object pools, one per template.
#pragma once

#include <string_view>

namespace GameClient {

// The values are indexes into the pool manager's array of six, so they must stay within 0 to 5
// unless that array grows too.
enum class PoolType : int {
    CoinPool = 0,
    ExplodeParticlePool = 1,
    BulletExplodePool = 2,
    MoveTrailPool = 3,
    ItemPool = 4,
    LineItemPool = 5,
};

constexpr std::string_view PoolTypeName(PoolType type) {
    switch (type) {
        case PoolType::CoinPool:
            return "CoinPool";
        case PoolType::ExplodeParticlePool:
            return "ExplodeParticlePool";
        case PoolType::BulletExplodePool:
            return "BulletExplodePool";
        case PoolType::MoveTrailPool:
            return "MoveTrailPool";
        case PoolType::ItemPool:
            return "ItemPool";
        case PoolType::LineItemPool:
            return "LineItemPool";
    }
    // Reached only by a number cast to PoolType that matches no enumerator.
    return "UnknownPool";
}

}  // namespace GameClient
