// The meta-game modules' ways out to services that live elsewhere: analytics events and the "is a
// rewarded video ready" question of the advert module. The app provides both when it wires the game.
#pragma once

#include <string_view>

#include "client/RequiredService.h"

namespace GameClient {

class ProgressServices {
  public:
    // An analytics event: its id, its label text and its value.
    static inline RequiredService<void(std::string_view eventId, std::string_view label, int value)>
        reportEvent{"ProgressServices::reportEvent"};
    // Whether a rewarded video of that placement ("" = the default one) can be shown now.
    static inline RequiredService<bool(std::string_view placement)> isVideoReady{
        "ProgressServices::isVideoReady"};
};

}  // namespace GameClient
