/*
 * Gives engine tests a folder of their own on disk, options for a headless run of a set number of
 * frames, and small input files written on demand. The two writers create missing parent folders
 * first, so a test can name a nested path straight away.
 */
#include "support/EngineTestSupport.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

namespace testsupport {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // The process id keeps test programs running side by side apart; the random part is drawn
    // again while the name is taken.
    do {
        path_ = base / ("gaprush-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // GAPRUSH_KEEP_TEST_FILES=1 keeps the folder for a look at what a test wrote (screenshots).
    if (const char* keep = std::getenv("GAPRUSH_KEEP_TEST_FILES"); keep && *keep == '1') return;
    // With an error code a failed removal is ignored, where a throw from a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

eng::AppOptions HeadlessOptions(uint64_t frames) {
    eng::AppOptions options;
    options.headless = true;
    options.frames = frames;
    return options;
}

void WriteWav(const std::filesystem::path& file, double seconds, int rate) {
    std::filesystem::create_directories(file.parent_path());
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> data(samples);
    for (uint32_t i = 0; i < samples; ++i)
        data[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts what follows this field: 36 header bytes plus two per sample, so 11025
    // samples give 22086.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    out.write(reinterpret_cast<const char*>(data.data()), samples * 2);
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace testsupport
