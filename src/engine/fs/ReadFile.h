// Reads a whole file into memory, telling "not there" apart from "there but unreadable".
#pragma once

#include <filesystem>
#include <string>

namespace eng {

enum class ReadStatus { Ok, Missing, Failed };

struct ReadOutcome {
    ReadStatus status = ReadStatus::Missing;
    std::string bytes;  // the content when Ok
    std::string error;  // why, when Failed
};

ReadOutcome ReadWholeFile(const std::filesystem::path& file);

}  // namespace eng
