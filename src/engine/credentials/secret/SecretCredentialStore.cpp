/*
 * Keeps each secret as a libsecret item found by its folder and key attributes. The blocking
 * service calls each run under a CallDeadline, which cancels them from a second thread, and a
 * cancelled call comes back as an ordinary GError. When the keyring has no entry, Get looks in the
 * credentials file through earlier_ and moves the value over; Delete clears both places.
 */
#include "engine/credentials/secret/SecretCredentialStore.h"

#ifdef GAPRUSH_HAVE_LIBSECRET

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/log/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "[Credentials] ";

// The attribute names here must match those passed in the calls below, whose lists end with a null
// pointer. Items are matched by schema name as well, so renaming the schema or an attribute would
// make saved items impossible to find.
const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.gaprush.Credential",
                                        SECRET_SCHEMA_NONE,
                                        {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// A cancellable that a watchdog thread cancels when the call it guards takes too long. The watchdog only
// cancels; it never runs game code.
class CallDeadline {
public:
    explicit CallDeadline(std::chrono::milliseconds limit) : cancellable_(g_cancellable_new()) {
        watchdog_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            // wait_for returns the value of done_, so a spurious wake-up does not cancel, and a
            // call that finished before this wait began ends it at once.
            if (!wake_.wait_for(lock, limit, [this] { return done_; })) g_cancellable_cancel(cancellable_);
        });
    }
    ~CallDeadline() {
        {
            // Setting done_ under the lock keeps the watchdog from missing the signal between its
            // check and its sleep.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        // Joining before the unref is required, as the watchdog may still be about to cancel the
        // object.
        watchdog_.join();
        g_object_unref(cancellable_);
    }
    GCancellable* Get() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread watchdog_;
};

// Logs a failed call (the error says nothing of the value) and frees the error.
bool Failed(GError* error, const char* what) {
    // No error object means success, so callers can pass the pointer on without testing it.
    if (!error) return false;
    Log::Warning(std::string(kTag) + what + " failed: " + error->message);
    g_error_free(error);
    return true;
}

}  // namespace

bool SecretCredentialStore::Reachable(std::chrono::milliseconds timeout) {
    CallDeadline deadline(timeout);
    GError* error = nullptr;
    // A look-up that finds nothing proves the service answers, without touching any real item.
    gchar* found = secret_password_lookup_sync(Schema(), deadline.Get(), &error, "folder", "", "key",
                                               "gaprush-probe", nullptr);
    if (found) secret_password_free(found);
    // A missing item returns null without an error, so the error alone decides. A probe that ran
    // out of time also ends here, as a cancelled call.
    if (error) {
        Log::Info(std::string(kTag) + "no Secret Service: " + error->message);
        g_error_free(error);
        return false;
    }
    return true;
}

// The folder is part of each item's identity, so its spelling is made uniform: with /home/a as
// working directory, "x/../data" becomes "/home/a/data". Symbolic links are not resolved.
SecretCredentialStore::SecretCredentialStore(const std::filesystem::path& dataDir)
    : folder_(std::filesystem::absolute(dataDir).lexically_normal().string()),
      earlier_(FileCredentialStore::FileIn(dataDir)) {}

std::optional<std::string> SecretCredentialStore::Get(std::string_view key) {
    std::string k(key);
    GError* error = nullptr;
    gchar* found = nullptr;
    {
        // The inner block stops the watchdog as soon as the call returns, so moving an entry over
        // later is not charged to this limit.
        CallDeadline deadline(kCallTimeout);
        found = secret_password_lookup_sync(Schema(), deadline.Get(), &error, "folder", folder_.c_str(),
                                            "key", k.c_str(), nullptr);
    }
    // A failed call returns before the file is consulted; only a clear "not found" leads there.
    if (Failed(error, "look-up")) return std::nullopt;
    if (found) {
        std::string value(found);
        secret_password_free(found);
        return value;
    }
    // Kept in the file by a run that had no keyring: move it over.
    if (!std::filesystem::exists(FileCredentialStore::FileIn(folder_))) return std::nullopt;
    auto earlier = earlier_.Get(key);
    // The file entry goes only after the keyring has accepted the value. If storing fails, it
    // stays and the next Get tries again; the caller receives the value either way.
    if (earlier && Set(key, *earlier)) earlier_.Delete(key);
    return earlier;
}

bool SecretCredentialStore::Set(std::string_view key, std::string_view value) {
    // The value is handed over as a C string, so "ab", NUL, "cd" would be stored as just "ab".
    if (value.find('\0') != std::string_view::npos) {
        Log::Warning(std::string(kTag) + "a value with a NUL byte cannot be stored");
        return false;
    }
    std::string k(key), v(value), label = "gaprush: " + k;
    GError* error = nullptr;
    {
        CallDeadline deadline(kCallTimeout);
        // Storing under the same attributes updates the existing item, so a key does not gather
        // duplicates.
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v.c_str(),
                                   deadline.Get(), &error, "folder", folder_.c_str(), "key", k.c_str(),
                                   nullptr);
    }
    return !Failed(error, "store");
}

bool SecretCredentialStore::Delete(std::string_view key) {
    std::string k(key);
    GError* error = nullptr;
    {
        CallDeadline deadline(kCallTimeout);
        secret_password_clear_sync(Schema(), deadline.Get(), &error, "folder", folder_.c_str(), "key",
                                   k.c_str(), nullptr);
    }
    bool ok = !Failed(error, "delete");
    // An entry left in the file would return to the keyring on the next Get. The file is cleared
    // even when the keyring call failed, which is why ok stands last in the expression.
    if (std::filesystem::exists(FileCredentialStore::FileIn(folder_))) ok = earlier_.Delete(key) && ok;
    return ok;
}

}  // namespace eng

#endif
