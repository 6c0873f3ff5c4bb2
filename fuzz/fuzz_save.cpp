// The save loader on arbitrary bytes: whatever lies in SaveData (its backup and digests), reading it never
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
    // A third of the input is the document, a third its backup, a third the digest file beside them, so
    // every fallback path is reached.
    const size_t third = size / 3;
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](const char* name, size_t from, size_t count) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(data + from), count);
    };
    write("SaveData", 0, third);
    write("SaveData.bak", third, third);
    write("SaveData.sum", 2 * third, size - 2 * third);

    std::string text = KaloPlugin::Data::SaveStore::ReadSaveText();
    if (!KaloPlugin::Data::Json::JObject::OptParse(text, nullptr)) std::abort();
    size_t files = 0;
    for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it)
        files += it->path().filename() != "SaveData.sum";
    if (files < 2) std::abort();  // both generations are still there, under their own or a set-aside name
    return 0;
}
