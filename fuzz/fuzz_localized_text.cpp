// Dictionary texts come from shipped or downloaded assets: loading any bytes as a dictionary and asking
// every key with arguments must never crash, only log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "localization/CompositeFormat.h"
#include "localization/LocalizedDict.h"
#include "localization/LocalizedUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace KaloPlugin::Localization;

    const std::string args[] = {"1", "two", "三"};
    try {
        FormatComposite(text, args);
    } catch (const FormatError&) {
    }
    LocalizedUtil::ContainChineseOrEnglish(text);
    LocalizedUtil::RecoverNewLine(LocalizedUtil::ReplaceNewLine(text));

    auto& dict = LocalizedDict::Instance();
    dict.UnLoad();
    dict.LoadText("fuzz", text);
    for (const auto& [key, value] : dict.Dict()) {
        LocalizedUtil::T(key);
        LocalizedUtil::T(key, 1, 2.5, "x");
    }
    return 0;
}
