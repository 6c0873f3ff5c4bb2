// The build's settings: StreamingAssets/Settings.json (server addresses, app ids, the desktop plug-in's
// answers), each key overridable from the command line with --set key=value. An override's text is
// used as a string, except true/false (booleans) and {…}/[…] (JSON).
#pragma once

#include <string>
#include <string_view>

#include "data/json/Json.h"

namespace GameClient {

class Settings {
  public:
    static std::string Get(std::string_view key, std::string_view def = {});
    static KaloPlugin::Data::Json::JTokenPtr GetToken(std::string_view key);
    static void Override(std::string_view key, std::string_view value);
    // Forgets the loaded file and all overrides (tests).
    static void Reset();

  private:
    static KaloPlugin::Data::Json::JObjectPtr& Values();
};

}  // namespace GameClient
