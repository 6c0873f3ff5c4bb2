// The save loader on arbitrary bytes: whatever lies in SaveData (and its backup), reading it never
// crashes, always yields a JSON object, and never deletes what was there: a bad document is set aside.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/json/Json.h"
#include "data/save/SaveStore.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        eng::Log::SetEcho(false);
        fs::path d = fs::temp_directory_path() / ("gaprush-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(d);
        eng::Paths::SetDataDir(d);
        return d;
    }();
    // Half the input is the document, half its backup, so every fallback path is reached.
    size_t half = size / 2;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "SaveData", std::ios::binary).write(reinterpret_cast<const char*>(data), half);
    std::ofstream(dir / "SaveData.bak", std::ios::binary)
        .write(reinterpret_cast<const char*>(data + half), size - half);

    std::string text = KaloPlugin::Data::SaveStore::ReadSaveText();
    if (!KaloPlugin::Data::Json::JObject::OptParse(text, nullptr)) std::abort();
    size_t files = 0;
    for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++files;
    if (files < 2) std::abort();  // both inputs are still there, under their own or a set-aside name
    return 0;
}
