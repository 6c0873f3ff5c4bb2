/*
 * Hands both callbacks on to the provided video call, with no start callback.
 */
#include "ui/daily/ScreenAds.h"

#include <utility>

namespace GameClient {

void ScreenAds::ShowVideo(Action finish, Action notReady) {
    showVideo(std::move(finish), "", {}, std::move(notReady));
}

}  // namespace GameClient
