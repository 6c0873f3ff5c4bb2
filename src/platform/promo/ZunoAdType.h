// What a cross-promotion advert asks of the player: to install another app, or to look at a page. The
// numbers are the ad server's "type" values.
#pragma once

namespace GameClient {

enum class ZunoAdType { Install = 1, View = 2 };

}  // namespace GameClient
