/*
 * Holds the current language and its listeners in one process-wide state, and derives asset
 * prefixes, locale codes and the number format from it. SetLanguage is the only writer of the
 * language: it stores the value, installs the number format and then calls the listeners. At a
 * start, ChooseStartLanguage picks a language but does not set it, so the caller has to pass the
 * result to Init or SetLanguage.
 */
#include "localization/Localization.h"

#include <vector>

#include "engine/log/Log.h"
#include "localization/AssetAccess.h"
#include "localization/SystemLanguage.h"

namespace KaloPlugin::Localization {
namespace {

struct Listener {
    int id;
    Localization::LanguageChanged callback;
};

struct State {
    LanguageEnum language = LanguageEnum::unkonwn;
    std::vector<Listener> listeners;
    // Ids count up from 1, so 0 is never handed out first and can mark the lack of a listener.
    int nextListenerId = 1;
};

std::string TrimSpaces(std::string_view text) {
    constexpr std::string_view kSpaces = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kSpaces);
    return std::string(text.substr(first, last - first + 1));
}

State& GetState() {
    static State state;
    return state;
}

}  // namespace

LanguageEnum Localization::Language() {
    return GetState().language;
}

void Localization::SetLanguage(LanguageEnum language) {
    eng::Log::Info("设置语言:" + LanguageName(language));
    State& state = GetState();
    LanguageEnum old = state.language;
    state.language = language;
    // Done before the listeners run, so numbers they write already use the new culture, and
    // Language() already gives the new value.
    AssetAccess::InstallNumberFormat(CultureFor(language));
    auto listeners = state.listeners;  // a listener may add or remove listeners
    // A listener that calls SetLanguage starts a complete inner round; the outer round then
    // continues with its own old and new values.
    for (const auto& listener : listeners) listener.callback(old, language);
}

int Localization::AddLanguageChangedListener(LanguageChanged listener) {
    State& state = GetState();
    int id = state.nextListenerId++;
    state.listeners.push_back({id, std::move(listener)});
    return id;
}

void Localization::RemoveLanguageChangedListener(int id) {
    auto& listeners = GetState().listeners;
    // An id that is not registered removes nothing.
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
    static const std::map<LanguageEnum, std::string> paths = [] {
        std::map<LanguageEnum, std::string> map;
        for (LanguageEnum language : kAllLanguages)
            map[language] = language == LanguageEnum::unkonwn ? "" : LanguageName(language) + "/";
        return map;
    }();
    return paths;
}

std::string Localization::LanguageStr() {
    switch (Language()) {
        case LanguageEnum::zh:
            return "zh_CN";
        case LanguageEnum::zht:
            return "zh_TW";
        default:
            return "en_US";
    }
}

std::string Localization::CurrentPath() {
    const auto& paths = LanguagePath();
    auto found = paths.find(Language());
    // A value outside kAllLanguages has no entry and gets the empty prefix, which leads to the
    // plain asset path.
    return found != paths.end() ? found->second : std::string();
}

std::string Localization::ConvertAssetPath(std::string_view path) {
    return CurrentPath() + std::string(path);
}

LanguageEnum Localization::SystemLang() {
    auto file = AssetAccess::LoadStreaming("language.txt");
    if (file.Ok()) {
        std::string text = TrimSpaces(file.text);
        // "unkonwn" and "0" parse successfully too, so this method can return unkonwn;
        // ChooseStartLanguage then turns it into en.
        if (auto language = TryParseLanguage(text)) {
            eng::Log::Info("使用StreamingAsset中的语言:" + text + " => " + LanguageName(*language));
            return *language;
        }
        // An unrecognised text is no dead end: the device locale below decides instead.
        eng::Log::Warning("StreamingAsset中的语言无法识别:" + text);
    }
    std::string device = DeviceLocale();
    LanguageEnum language = LanguageFromLocale(device);
    eng::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + device + " => " + LanguageName(language));
    return language;
}

LanguageEnum Localization::ChooseStartLanguage(std::optional<std::string_view> storedLang) {
    if (storedLang) {
        auto stored = TryParseLanguage(*storedLang);
        if (stored && *stored != LanguageEnum::unkonwn) return *stored;
    }
    LanguageEnum system = SystemLang();
    // The limit also covers a language named in "language.txt": "fr" there makes SystemLang return
    // fr, and the game still starts in en. Only a stored preference can start the other languages.
    bool offered = system == LanguageEnum::zh || system == LanguageEnum::zht || system == LanguageEnum::en;
    return offered ? system : LanguageEnum::en;
}

}  // namespace KaloPlugin::Localization
