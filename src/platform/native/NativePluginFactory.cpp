// The one place that picks the plug-in back end of this build.
#include "platform/native/INativePlugin.h"
#include "platform/native/desktop/DesktopPlugin.h"

namespace GameClient {

std::unique_ptr<INativePlugin> MakeDefaultNativePlugin() {
    return std::make_unique<DesktopPlugin>();
}

}  // namespace GameClient
