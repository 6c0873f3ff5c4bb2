#include "localization/AssetAccess.h"

#include <fstream>
#include <sstream>

#include "engine/fs/Paths.h"
#include "util/NumberFormat.h"

namespace KaloPlugin::Localization::AssetAccess {
namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::string> LoadText(std::string_view path) {
    for (const char* extension : {".json", ".txt"}) {
        if (auto file = eng::Paths::FindAsset("Resources/" + std::string(path) + extension))
            return ReadFile(*file);
    }
    return std::nullopt;
}

StreamingFile LoadStreaming(std::string_view path) {
    auto file = eng::Paths::FindAsset("StreamingAssets/" + std::string(path));
    if (!file) return {{}, "no streaming asset " + std::string(path)};
    auto text = ReadFile(*file);
    if (!text) return {{}, "cannot read " + file->string()};
    return {std::move(*text), {}};
}

void InstallNumberFormat(const Culture& culture) {
    GameClient::NumberFormat::SetCurrent({culture.decimalSeparator, culture.groupSeparator});
}

}  // namespace KaloPlugin::Localization::AssetAccess
