#include "client/Settings.h"

#include "engine/log/Log.h"
#include "engine/resources/ResourceLoader.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JToken;
using KaloPlugin::Data::Json::JTokenPtr;

namespace {
JObjectPtr LoadSettingsFile() {
    auto file = eng::resources::LoadStreamingAsset("Settings.json");
    if (!file.error.empty()) {
        eng::Log::Warning("Settings.json not loaded: " + file.error);
        return JObject::New();
    }
    auto values = JObject::OptParse(file.text, nullptr);
    if (!values) {
        eng::Log::Error("Settings.json is not a JSON object; built-in settings used");
        return JObject::New();
    }
    return values;
}
}  // namespace

JObjectPtr& Settings::Values() {
    static JObjectPtr values;
    // A failed load gives an empty object, not null, so the file is not tried again on every read.
    if (!values) values = LoadSettingsFile();
    return values;
}

std::string Settings::Get(std::string_view key, std::string_view def) {
    auto token = Values()[std::string(key)];
    if (!token->IsValid()) return std::string(def);
    // Strings are returned raw; going through ToString() would give them as JSON text.
    if (token->IsString()) return token->AsString();
    return token->IsCollection() ? token->ToString() : token->OptString(def);
}

JTokenPtr Settings::GetToken(std::string_view key) {
    return Values()[std::string(key)];
}

void Settings::Override(std::string_view key, std::string_view value) {
    // Only booleans and objects or arrays are taken as JSON: a number-like text such as a version
    // or an address stays the text it was typed as.
    if (value == "true" || value == "false") {
        Values()->Set(key, value == "true");
        return;
    }
    if (!value.empty() && (value.front() == '{' || value.front() == '[')) {
        // OptParse answers null on malformed text instead of throwing, so a bad value falls
        // through to the warning and is stored as a string.
        if (JTokenPtr parsed = JToken::OptParse(value, nullptr); parsed && parsed->IsCollection()) {
            Values()->Set(key, parsed);
            return;
        }
        eng::Log::Warning("setting " + std::string(key) + " is not valid JSON; kept as text");
    }
    Values()->Set(key, std::string(value));
}

void Settings::Reset() {
    Values() = nullptr;
}

}  // namespace GameClient
