// The cost of saving: the whole durable write of a ~4 KB save document (temporary file, fsync, rename,
// folder fsync) and the save store's write with its backup generation and digests, beside a plain
// std::ofstream write that promises nothing after a crash (the peer).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/save/SaveStore.h"
#include "engine/fs/AtomicFile.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

namespace fs = std::filesystem;

namespace {

// A save document shaped like the game's, about 4 KB.
std::string SaveDocument() {
    std::string doc = R"({"GiftModule":{"levels":[)";
    for (int i = 0; i < 13; ++i) doc += (i ? "," : "") + std::to_string(i % 5);
    doc += R"(]},"SkillModule":{"unlocked":[0,1,2,5],"selected":2},"ModGame":{"coin":123456,"diamond":789,)";
    doc += R"("days":[)";
    while (doc.size() < 3900) doc += R"({"day":20240611,"games":12,"best":98765},)";
    doc.back() = ']';
    doc += R"(},"SkinModule":{"skin":3},"ModDailySign":{"day":4},"ModLuckyTurn":{"left":2}})";
    return doc;
}

struct BenchFolder {
    fs::path dir = fs::temp_directory_path() / ("gaprush-bench-" + std::to_string(getpid()));
    BenchFolder() {
        eng::Log::SetEcho(false);
        fs::create_directories(dir);
        eng::Paths::SetDataDir(dir);
    }
    ~BenchFolder() { fs::remove_all(dir); }
};

void BM_SaveDurableAtomicFile(benchmark::State& state) {
    BenchFolder folder;
    const std::string doc = SaveDocument();
    for (auto _ : state) {
        if (!eng::AtomicFile::Write(folder.dir / "SaveData", doc)) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_SaveDurableAtomicFile)->Unit(benchmark::kMicrosecond);

void BM_SaveStoreWriteWithBackup(benchmark::State& state) {
    BenchFolder folder;
    // Two documents in turn, so every write changes the file (an unchanged document is not written).
    const std::string docs[2] = {SaveDocument(), SaveDocument() + " "};
    const std::string& doc = docs[0];
    int turn = 0;
    for (auto _ : state) {
        if (!KaloPlugin::Data::SaveStore::WriteSaveText(docs[turn ^= 1])) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_SaveStoreWriteWithBackup)->Unit(benchmark::kMicrosecond);

void BM_PreferencesFlush(benchmark::State& state) {
    BenchFolder folder;
    eng::Preferences prefs(folder.dir / "prefs.json");
    for (int i = 0; i < 30; ++i) prefs.SetString("key" + std::to_string(i), "kP3dVd1yb0qv4uQPOp2v8w==");
    int turn = 0;
    for (auto _ : state) {
        prefs.SetInt("turn", turn ^= 1);  // an unchanged store is not written again
        if (!prefs.Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_PreferencesFlush)->Unit(benchmark::kMicrosecond);

// Peer: what a save costs without any crash safety.
void BM_SavePlainOfstream(benchmark::State& state) {
    BenchFolder folder;
    const std::string doc = SaveDocument();
    for (auto _ : state) {
        std::ofstream out(folder.dir / "SaveData", std::ios::binary | std::ios::trunc);
        out.write(doc.data(), static_cast<std::streamsize>(doc.size()));
        out.close();
        if (!out) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_SavePlainOfstream)->Unit(benchmark::kMicrosecond);

}  // namespace
