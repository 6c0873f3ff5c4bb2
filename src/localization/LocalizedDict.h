// The text dictionary: key -> text pairs from the per-language dictionary assets ("ScriptText",
// "UIPrefabText"). Stored texts write a line break as "$$$" and may hold composite format items
// ("{0}", "{1}") that the arguments of a lookup fill in.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace KaloPlugin::Localization {

class LocalizedDict {
  public:
    static LocalizedDict& Instance();

    // Adds the pairs of the dictionary asset at `dictionaryPath` (looked up through LResources).
    // A missing asset, or one that is not a JSON object, logs an error and adds nothing; a key that is
    // already present logs an error and takes the new text.
    void Load(std::string_view dictionaryPath);
    // The same from JSON text already read (`source` names it in the log).
    void LoadText(std::string_view source, std::string_view jsonText);
    void UnLoad();

    // The key's text with `args` substituted (when there are any) and "$$$" turned into line breaks.
    // A missing or empty text logs an error and gives the key itself; a text whose format items do not
    // fit the arguments logs an error and is given unformatted.
    std::string Localized(std::string_view key, std::span<const std::string> args = {}) const;

    const std::map<std::string, std::string, std::less<>>& Dict() const { return dict_; }
    void Set(std::string key, std::string text);

  private:
    std::map<std::string, std::string, std::less<>> dict_;
};

}  // namespace KaloPlugin::Localization
