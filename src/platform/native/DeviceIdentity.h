// Device identifiers worked out on this machine, for when the platform plug-in has none to give.
// EngineDeviceId is stable for one machine: an app-specific digest of the system's machine id (the raw
// id is never handed out), or, on a machine without one, a random id that lasts for the process.
#pragma once

#include <string>

namespace GameClient::DeviceIdentity {

// 32 lowercase hexadecimal digits.
std::string EngineDeviceId();
// A fresh random identifier in the 8-4-4-4-12 form (version 4 UUID, lowercase).
std::string RandomUuid();

}  // namespace GameClient::DeviceIdentity
