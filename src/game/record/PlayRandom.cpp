/*
 * Holds the single stream behind PlayRandom, created on first use with seed 1.
 */
#include "game/record/PlayRandom.h"

namespace GameClient {

eng::RandomStream& PlayRandom::Stream() {
    static eng::RandomStream stream{1};
    return stream;
}

}  // namespace GameClient
