// Storage of the save document "SaveData" (one JSON object, a member per saving module) in two
// generations with their digests beside them (eng::FileGenerations): before each write the current file,
// if it is good, becomes "SaveData.bak", and "SaveData.sum" records what was written. A current file that
// is missing, unreadable, not a JSON object or changed on the disk makes reading fall back to the backup,
// then to the empty object; a damaged one is kept as "SaveData.corrupt-<stamp>". Nothing the player had is
// ever deleted by a read or write.
#pragma once

#include <string>
#include <string_view>

#include "engine/fs/FileGenerations.h"

namespace KaloPlugin::Data {

class SaveStore {
  public:
    static constexpr std::string_view kFileName = "SaveData";

    // The text of the save document, or of the backup when the document is unreadable, or "{}".
    static std::string ReadSaveText();
    // Keeps the current good document as the backup, then replaces it with `text`; a document that already
    // holds exactly `text` is left as it is. False when the new text could not be written (logged); the
    // previous document is then still in place.
    static bool WriteSaveText(std::string_view text);

    // Whether `text` parses as a JSON object (the only form a save document can take).
    static bool IsDocument(std::string_view text);
    // The document's generations in the data folder (for looking at them without changing anything).
    static eng::FileGenerations Generations();
};

// The full reset: every file in the data folder and every preference, plain and encrypted. The next
// start behaves as a first start.
void ResetAllPlayerData();

}  // namespace KaloPlugin::Data
