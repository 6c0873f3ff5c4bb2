// The one place that picks the plug-in back end of this build: the Java plug-in through the JNI bridge on
// Android, the desktop plug-in (given what the game draws and opens for it) everywhere else.
#pragma once

#include <memory>

#include "platform/native/INativePlugin.h"
#include "platform/native/desktop/DesktopPlugin.h"

namespace GameClient {

// `desktop` is what the desktop plug-in is given; the Java plug-in needs none of it.
std::unique_ptr<INativePlugin> MakeNativePlugin(DesktopPluginSeams desktop);

}  // namespace GameClient
