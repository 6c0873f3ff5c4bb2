#include "platform/analytics/AnalytcsModule.h"

#include "engine/log/Log.h"

namespace GameClient {

void AnalytcsModule::OnStart() {
    sessionOpen_ = true;
    eng::Log::Info("[Analytics] session start");
}

void AnalytcsModule::OnEnd() {
    sessionOpen_ = false;
    eng::Log::Info("[Analytics] session end");
}

}  // namespace GameClient
