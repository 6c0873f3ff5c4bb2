// A file of the player's that must survive whatever happens to the disk, kept in two generations:
// "<file>" (the current one) and "<file>.bak" (the one before it), with "<file>.sum" beside them, the
// SHA-256 digests of the generations this game wrote. The file's own text is never changed by this: tools
// and other programs read it as it is.
//
// A generation is good when it reads as a regular file and its digest is among those recorded (or, with
// no usable digest file, its owner's check accepts the text). Anything else there, a folder, a FIFO, a
// symbolic link to nothing, a file that cannot be read, a text that does not parse or bytes changed on
// the disk, is set aside as "<name>.corrupt-<stamp>" and never replaced; reading falls back to the
// backup. Each of these is said once in the log.
//
// Crash safety: a write records the new digest beside the digests of both generations on disk before it
// touches them, so a kill at any moment leaves only generations whose digests are recorded.
// A digest file that is missing (saves of older versions, folders made by hand) or damaged is ignored:
// the generations are then judged by their owner's check alone, and the next write records them again.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/fs/AtomicFile.h"

namespace eng {

class FileGenerations {
  public:
    // Why a text cannot be this file's content ("is not a JSON object"), or nothing when it can.
    using Check = std::function<std::optional<std::string>(std::string_view text)>;

    // `logPrefix` starts every log line ("[Save Data] ").
    FileGenerations(std::filesystem::path file, std::string logPrefix, Check check);

    const std::filesystem::path& File() const { return file_; }
    std::filesystem::path Backup() const;
    std::filesystem::path Digests() const;

    // What one generation holds, judged without changing anything on disk.
    struct Generation {
        enum class State { Missing, Good, Damaged } state = State::Missing;
        std::string text;  // when Good
        std::string why;   // when Damaged: "cannot be read (Permission denied)", "is not a JSON object"...
        bool Good() const { return state == State::Good; }
    };
    // Whether the file or its backup is there at all (false on a first start).
    bool AnyGenerationThere() const;
    Generation InspectCurrent() const { return Inspect(file_, LoadDigests()); }
    Generation InspectBackup() const { return Inspect(Backup(), LoadDigests()); }

    // The text of the newest good generation, or nothing when neither is good. Damaged generations are
    // set aside; a current file that is missing while the backup is there is logged.
    std::optional<std::string> Load();
    // Records the digest, keeps the current good generation as the backup and replaces the file with
    // `text`. Refuses (and changes nothing) while a damaged generation cannot be set aside.
    FileResult Save(std::string_view text);

  private:
    struct KnownDigests {
        bool known = false;  // false: no usable digest file; generations are judged by the check alone
        std::set<std::string> digests;
    };
    KnownDigests LoadDigests() const;
    Generation Inspect(const std::filesystem::path& which, const KnownDigests& known) const;
    // Moves a damaged generation out of the way; false when it could not be moved (logged once).
    bool SetAside(const std::filesystem::path& which, const Generation& generation);
    FileResult KeepAsBackup(const std::string& currentText);
    std::filesystem::path BackupStaging() const;
    FileResult RecordDigests(const std::set<std::string>& digests);
    // Logs `line` as an error unless it is what was last said about this file.
    void SayOnce(const std::string& line);

    std::filesystem::path file_;
    std::string logPrefix_;
    Check check_;
};

}  // namespace eng
