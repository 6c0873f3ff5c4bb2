/*
 * Picks the backend for saved secrets: the Secret Service store when it is built in, not
 * overridden and answering the probe, otherwise the JSON file. Open makes a new store on each
 * call, while Main keeps one for the whole process.
 */
#include "engine/credentials/CredentialStore.h"

#include <cstdlib>
#include <cstring>

#include "engine/credentials/file/FileCredentialStore.h"
#include "engine/credentials/secret/SecretCredentialStore.h"
#include "engine/fs/Paths.h"
#include "engine/log/Log.h"

namespace eng {

std::unique_ptr<CredentialStore> CredentialStore::Open(const std::filesystem::path& dataDir,
                                                       std::chrono::milliseconds probeTimeout) {
    const char* choice = std::getenv("GAPRUSH_CREDENTIAL_STORE");
    bool fileOnly = choice && std::strcmp(choice, "file") == 0;
#ifdef GAPRUSH_HAVE_LIBSECRET
    if (!fileOnly && SecretCredentialStore::Reachable(probeTimeout)) {
        Log::Info("[Credentials] using the Secret Service");
        return std::make_unique<SecretCredentialStore>(dataDir);
    }
#else
    (void)probeTimeout;
    (void)fileOnly;
#endif
    Log::Info("[Credentials] using " + FileCredentialStore::FileIn(dataDir).string());
    return std::make_unique<FileCredentialStore>(FileCredentialStore::FileIn(dataDir));
}

CredentialStore& CredentialStore::Main() {
    // The initialiser runs on the first call only, so the probe's wait is paid once; other threads
    // arriving meanwhile block until it is done.
    static std::unique_ptr<CredentialStore> store = Open(Paths::DataDir());
    return *store;
}

}  // namespace eng
