/*
 * Fills one key-to-text map from JSON dictionaries and answers lookups from it. Load finds the
 * asset text, LoadText parses it and Set stores each pair, so successive loads add up until UnLoad
 * clears the map. Localized reads a text, fills in the arguments and restores line breaks last.
 * Problems are logged and worked around, so a lookup still gives something to display.
 */
#include "localization/LocalizedDict.h"

#include "data/json/Json.h"
#include "engine/log/Log.h"
#include "localization/CompositeFormat.h"
#include "localization/LResources.h"
#include "localization/LocalizedUtil.h"

namespace KaloPlugin::Localization {
namespace Json = KaloPlugin::Data::Json;

namespace {

// "发现重复的key{0},将替换该key对应的值" with the key in place of {0}.
std::string DuplicateKeyMessage(std::string_view key) {
    return "发现重复的key" + std::string(key) + ",将替换该key对应的值";
}

Json::JObjectPtr ParseDictionary(std::string_view source, std::string_view text) {
    try {
        // A null result means the JSON is valid but not an object; it is logged and, like a parse
        // exception, ends in the nullptr below.
        if (auto object = Json::JObject::Parse(text)) return object;
        eng::Log::Error("本地化资源不是JSON对象:" + std::string(source));
    } catch (const Json::JsonException& e) {
        eng::Log::Exception("本地化资源解析失败:" + std::string(source), e);
    }
    return nullptr;
}

}  // namespace

LocalizedDict& LocalizedDict::Instance() {
    static LocalizedDict instance;
    return instance;
}

void LocalizedDict::Load(std::string_view dictionaryPath) {
    auto text = LResources::Load(dictionaryPath);
    if (!text) {
        eng::Log::Error("没有找到当前语言对应的资源" + std::string(dictionaryPath));
        return;
    }
    LoadText(dictionaryPath, *text);
}

void LocalizedDict::LoadText(std::string_view source, std::string_view jsonText) {
    auto object = ParseDictionary(source, jsonText);
    if (!object) return;
    for (const Json::JTokenPtr& member : *object) {
        // Skips just this member, so one nested object or array does not cost the rest of the
        // dictionary.
        if (member->IsCollection() || !member->IsValid()) {
            eng::Log::Error("本地化字符串不是文本:" + member->Name());
            continue;
        }
        Set(member->Name(), member->OptString());
    }
}

void LocalizedDict::Set(std::string key, std::string text) {
    auto found = dict_.find(key);
    if (found != dict_.end()) {
        eng::Log::Error(DuplicateKeyMessage(key));
        found->second = std::move(text);
        return;
    }
    dict_.emplace(std::move(key), std::move(text));
}

void LocalizedDict::UnLoad() {
    dict_.clear();
}

std::string LocalizedDict::Localized(std::string_view key, std::span<const std::string> args) const {
    auto found = dict_.find(key);
    std::string text = found != dict_.end() ? found->second : std::string();
    // Without arguments the formatter is not run, so a text holding "{0}" is returned with its
    // braces.
    if (!text.empty() && !args.empty()) {
        try {
            // The assignment happens only when formatting succeeds; after an exception text still
            // holds the unformatted version.
            text = FormatComposite(text, args);
        } catch (const FormatError& e) {
            eng::Log::Error("本地化字符串格式错误:" + std::string(key) + " (" + e.what() + ")");
        }
    }
    // Tested after formatting, so a text that formatting left empty also falls back to its key.
    if (text.empty()) {
        eng::Log::Error("没有找到相应的本地化字符串:" + std::string(key));
        return std::string(key);
    }
    // Runs after substitution, so a "$$$" inside an argument becomes a line break as well.
    return LocalizedUtil::RecoverNewLine(text);
}

}  // namespace KaloPlugin::Localization
