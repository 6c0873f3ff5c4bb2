// The game's file store in the player's data folder ("<data>/"): whole-file reads and writes of the save
// document and other small files by name. A name may contain sub-folders but must stay inside the data
// folder: absolute names and ".." segments are refused. Saves replace files atomically and durably.
// Errors never reach the caller: they are logged and give false.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace KaloPlugin::Data {

class CacheFile {
  public:
    // "<data folder>/": eng::Paths::DataDir() as it is now.
    static const std::string& Root();
    // The full path of a file name, or nothing (logged) when the name would leave the root.
    static std::optional<std::filesystem::path> PathOf(std::string_view file);

    // The whole text of the file into `content`; false and an empty `content` when it does not exist.
    static bool Read(std::string_view file, std::optional<std::string>& content);
    static std::optional<std::string> Read(std::string_view file);
    // Replaces the file's content, creating missing folders.
    static bool Save(std::string_view file, std::string_view content);
    static bool Save(std::string_view file, std::span<const uint8_t> bytes);

    static bool IsFileExist(std::string_view file);
    // True when the file is gone afterwards (also when it was never there); false when it cannot be
    // removed or is a folder.
    static bool DeleteFile(std::string_view file);
    static bool IsDirExist(std::string_view dir);
    // Removes the folder with its contents; false when it is missing, is not a folder or cannot be removed.
    static bool DeleteDir(std::string_view dir);
    // Removes the whole data folder and creates it again empty; errors are ignored.
    static void Clear();
};

}  // namespace KaloPlugin::Data
