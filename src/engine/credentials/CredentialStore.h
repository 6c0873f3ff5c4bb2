// Where the game keeps secrets such as the account password: the desktop's Secret Service (GNOME
// Keyring, KWallet) when one answers, otherwise a file only the player can read
// (<data>/credentials.json, mode 0600). Never the preference store. Values are never logged.
//
// What it cannot do: values are text without NUL bytes; a store chosen at start stays for the run (a
// keyring that appears later is used from the next start, and takes over the file's entries as they are
// read); it does not follow a player who moves between machines. Every call may wait for the Secret
// Service, but never longer than a short time-out, after which it fails with a log line.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class CredentialStore {
  public:
    virtual ~CredentialStore() = default;

    // The value, or nothing when absent or unreadable (logged).
    virtual std::optional<std::string> Get(std::string_view key) = 0;
    // False (logged) when the value could not be stored; the old value then stays.
    virtual bool Set(std::string_view key, std::string_view value) = 0;
    // True when the key is gone afterwards, also when it was never there.
    virtual bool Delete(std::string_view key) = 0;
    // "secret-service" or "file".
    virtual std::string_view Backend() const = 0;

    // Probes the Secret Service once (at most probeTimeout) and opens the store for this data folder.
    // GAPRUSH_CREDENTIAL_STORE=file in the environment skips the probe (tests, headless runs).
    static std::unique_ptr<CredentialStore> Open(
        const std::filesystem::path& dataDir,
        std::chrono::milliseconds probeTimeout = std::chrono::milliseconds(500));
    // The game's store, opened on first use in the data folder.
    static CredentialStore& Main();
};

}  // namespace eng
