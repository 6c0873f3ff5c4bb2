/*
 * Maps each advert kind to a lower-case word for messages; a value outside the enum gives
 * "advert".
 */
#include "ui/ads/AdPresenter.h"

namespace GameClient {

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::RewardedVideo:
            return "video";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Banner:
            return "banner";
    }
    return "advert";
}

}  // namespace GameClient
