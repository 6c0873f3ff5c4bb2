/*
 * Holds the one shared set of services, created empty on the first Main() call, and routes tips to
 * showTip or the log.
 */
#include "game/screen/SessionServices.h"

#include "engine/log/Log.h"

namespace GameClient {

void SessionServices::Tip(const std::string& text, std::string_view screen) const {
    if (showTip)
        showTip(text);
    else
        eng::Log::Info("[" + std::string(screen) + "] tip " + text);
}

SessionServices& SessionServices::Main() {
    static SessionServices services;
    return services;
}

}  // namespace GameClient
