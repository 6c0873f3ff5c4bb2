#include "engine/credentials/secret/SecretCredentialStore.h"

#ifdef GAPRUSH_HAVE_LIBSECRET

#include <libsecret/secret.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/dl/SharedLibrary.h"
#include "engine/log/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "[Credentials] ";

// libsecret, opened with the first credential call (see engine/dl): it pulls in gio, gobject, glib, mount,
// selinux and pcre2, whose loading would otherwise be part of every start, and most starts never touch a
// password. The GLib calls are found through libsecret's handle, which reaches the libraries it loaded.
struct SecretApi {
    decltype(&::secret_password_lookup_sync) lookup_sync = nullptr;
    decltype(&::secret_password_store_sync) store_sync = nullptr;
    decltype(&::secret_password_clear_sync) clear_sync = nullptr;
    decltype(&::secret_password_free) password_free = nullptr;
    decltype(&::g_cancellable_new) cancellable_new = nullptr;
    decltype(&::g_cancellable_cancel) cancellable_cancel = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_error_free) error_free = nullptr;
};

SecretApi& Secret() {
    static SecretApi api;
    return api;
}

// Opens libsecret once; false (with `why`) when it cannot be had, and the file store is used instead.
bool OpenSecret(std::string& why) {
    static SharedLibrary library("libsecret-1.so.0");
    static const bool bound = [] {
        SecretApi& api = Secret();
        bool ok = library.Loaded();
        ok = ok && library.Bind(api.lookup_sync, "secret_password_lookup_sync");
        ok = ok && library.Bind(api.store_sync, "secret_password_store_sync");
        ok = ok && library.Bind(api.clear_sync, "secret_password_clear_sync");
        ok = ok && library.Bind(api.password_free, "secret_password_free");
        ok = ok && library.Bind(api.cancellable_new, "g_cancellable_new");
        ok = ok && library.Bind(api.cancellable_cancel, "g_cancellable_cancel");
        ok = ok && library.Bind(api.object_unref, "g_object_unref");
        ok = ok && library.Bind(api.error_free, "g_error_free");
        return ok;
    }();
    if (!bound) why = library.Error().empty() ? "libsecret cannot start" : library.Error();
    return bound;
}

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
    explicit CallDeadline(std::chrono::milliseconds limit) : cancellable_(Secret().cancellable_new()) {
        watchdog_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (!wake_.wait_for(lock, limit, [this] { return done_; }))
                Secret().cancellable_cancel(cancellable_);
        });
    }
    ~CallDeadline() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        watchdog_.join();
        Secret().object_unref(cancellable_);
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
    if (!error) return false;
    Log::Warning(std::string(kTag) + what + " failed: " + error->message);
    Secret().error_free(error);
    return true;
}

}  // namespace

bool SecretCredentialStore::Reachable(std::chrono::milliseconds timeout) {
    std::string why;
    if (!OpenSecret(why)) {
        Log::Info(std::string(kTag) + "no Secret Service: " + why);
        return false;
    }
    CallDeadline deadline(timeout);
    GError* error = nullptr;
    // A look-up that finds nothing proves the service answers, without touching any real item.
    gchar* found =
        Secret().lookup_sync(Schema(), deadline.Get(), &error, "folder", "", "key", "gaprush-probe", nullptr);
    if (found) Secret().password_free(found);
    if (error) {
        Log::Info(std::string(kTag) + "no Secret Service: " + error->message);
        Secret().error_free(error);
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
        CallDeadline deadline(kCallTimeout);
        found = Secret().lookup_sync(Schema(), deadline.Get(), &error, "folder", folder_.c_str(), "key",
                                     k.c_str(), nullptr);
    }
    if (Failed(error, "look-up")) return std::nullopt;
    if (found) {
        std::string value(found);
        Secret().password_free(found);
        return value;
    }
    // Kept in the file by a run that had no keyring: move it over.
    if (!std::filesystem::exists(FileCredentialStore::FileIn(folder_))) return std::nullopt;
    auto earlier = earlier_.Get(key);
    if (earlier && Set(key, *earlier)) earlier_.Delete(key);
    return earlier;
}

bool SecretCredentialStore::Set(std::string_view key, std::string_view value) {
    if (value.find('\0') != std::string_view::npos) {
        Log::Warning(std::string(kTag) + "a value with a NUL byte cannot be stored");
        return false;
    }
    std::string k(key), v(value), label = "gaprush: " + k;
    GError* error = nullptr;
    {
        CallDeadline deadline(kCallTimeout);
        Secret().store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), v.c_str(), deadline.Get(),
                            &error, "folder", folder_.c_str(), "key", k.c_str(), nullptr);
    }
    return !Failed(error, "store");
}

bool SecretCredentialStore::Delete(std::string_view key) {
    std::string k(key);
    GError* error = nullptr;
    {
        CallDeadline deadline(kCallTimeout);
        Secret().clear_sync(Schema(), deadline.Get(), &error, "folder", folder_.c_str(), "key", k.c_str(),
                            nullptr);
    }
    bool ok = !Failed(error, "delete");
    if (std::filesystem::exists(FileCredentialStore::FileIn(folder_))) ok = earlier_.Delete(key) && ok;
    return ok;
}

}  // namespace eng

#endif
