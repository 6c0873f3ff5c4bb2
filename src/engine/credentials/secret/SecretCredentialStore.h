// The credential store on the desktop's Secret Service (libsecret over D-Bus): one item per key, in
// the default collection, told apart by the data folder so that two data folders never share a
// password. Entries that an earlier run had to keep in credentials.json move into the keyring the first
// time they are read.
//
// What it cannot do: it does not unlock a locked keyring for long (a prompt that is not answered within
// the call time-out fails the call, logged), it does not notice the service going away (calls then fail,
// logged), and it is only built when libsecret-1's headers were found (GAPRUSH_HAVE_LIBSECRET); the
// library itself is opened by the first probe, and a system without it is a system without the service.
#pragma once

#ifdef GAPRUSH_HAVE_LIBSECRET

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/credentials/CredentialStore.h"
#include "engine/credentials/file/FileCredentialStore.h"

namespace eng {

class SecretCredentialStore : public CredentialStore {
  public:
    static constexpr std::chrono::milliseconds kCallTimeout{2000};

    // Answers within `timeout` when a Secret Service is there to answer.
    static bool Reachable(std::chrono::milliseconds timeout);

    explicit SecretCredentialStore(const std::filesystem::path& dataDir);

    std::optional<std::string> Get(std::string_view key) override;
    bool Set(std::string_view key, std::string_view value) override;
    bool Delete(std::string_view key) override;
    std::string_view Backend() const override { return "secret-service"; }

  private:
    std::string folder_;
    FileCredentialStore earlier_;
};

}  // namespace eng

#endif
