// The credential store without a keyring: a JSON object of text values in one file that only the
// player's account can read. Written atomically (temporary file created 0600, fsync, rename, fsync of
// the folder); a file found readable by others is set back to 0600 with a log line; a file that cannot
// be read or parsed is kept beside as "credentials.json.corrupt-<unix seconds>" and the store starts
// empty.
//
// What it cannot do: it does not encrypt (anyone with the player's account, or root, can read it), it
// does not lock against a second game process writing at the same time (the last writer wins), and it
// holds only small text values (the whole file is rewritten on every change).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/credentials/CredentialStore.h"

namespace eng {

class FileCredentialStore : public CredentialStore {
  public:
    static constexpr const char* kFileName = "credentials.json";

    explicit FileCredentialStore(std::filesystem::path file);
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;
    std::string_view Backend() const override { return "file"; }

    // Whether the file holds anything (without creating it).
    bool Empty();

  private:
    using Entries = std::map<std::string, std::string, std::less<>>;
    void LoadOnce();
    void KeepCorruptFile(const char* reason);
    bool Save(const Entries& entries);

    std::filesystem::path file_;
    Entries entries_;
    bool loaded_ = false;
};

}  // namespace eng
