// What the platform centre needs to know about the game it reports for: the platform app id, the
// device, the package and the device description. The client supplies its own implementation.
#pragma once

#include <string>

#include "data/json/Json.h"

namespace KaloPlugin {

class KaloGameConfig {
  public:
    virtual ~KaloGameConfig() = default;
    virtual std::string AppID() const = 0;
    virtual std::string UDID() const = 0;
    virtual std::string PkgType() const = 0;
    virtual std::string PkgVersion() const = 0;
    virtual Data::Json::JObjectPtr DeviceInfo() const = 0;
};

}  // namespace KaloPlugin
