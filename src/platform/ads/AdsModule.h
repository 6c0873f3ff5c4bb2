// Rewarded videos, interstitials and banners through the platform plug-in.
#pragma once

#include "client/BaseModule.h"

namespace GameClient {

class AdsModule : public StatelessModule {
public:
};

}  // namespace GameClient
