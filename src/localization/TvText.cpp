#include "localization/TvText.h"

#include "client/Client.h"
#include "localization/LocalizedDict.h"
#include "localization/LocalizedUtil.h"

namespace KaloUI::TvText {

bool IsTvMode() {
    const GameClient::Client* client = GameClient::Client::Ins();
    return client && client->Config.TVMode;
}

std::string KeyFor(std::string_view key) {
    if (!IsTvMode()) return std::string(key);
    std::string tv = std::string(key) + std::string(kSuffix);
    const auto& dict = KaloPlugin::Localization::LocalizedDict::Instance().Dict();
    return dict.contains(tv) ? tv : std::string(key);
}

std::string T(std::string_view key) {
    return KaloPlugin::Localization::LocalizedUtil::T(KeyFor(key));
}

}  // namespace KaloUI::TvText
