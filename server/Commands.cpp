// gaprush-server's command line: serving, and the sub-commands that fill the store (redeem codes,
// patch sets, full packages, promotion ads, the configuration handed to clients, feedback replies).
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "server/ReferenceServer.h"
#include "server/Secrets.h"

namespace refserver {

namespace fs = std::filesystem;

namespace {

// Turns the process's arguments into changes to the store or into a running server. ServerMain
// picks the command, Args sorts the words after it, and the chosen function checks them, opens the
// database named by --db and binds the values into its statements. Bad input is thrown as
// UsageError and ends in exit code 2 with the help text; other exceptions give 1. Serving takes a
// different path: StoreOptions and ApplyLimits fill a ServerOptions, and Serve then blocks in the
// server's Run until it returns.
constexpr const char* kUsage =
    "usage:\n"
    "  gaprush-server --listen HOST:PORT --db FILE [--patch-dir DIR] [--public-url URL] [--quiet]\n"
    "                 [--request-deadline SECONDS] [--max-connections N] [--max-per-address N]\n"
    "                 [--reports-per-minute N] [--redeem-per-minute N] [--store-quota-mb N]\n"
    "  gaprush-server add-redeem --db FILE CODE COINS DIAMONDS [--uses N]\n"
    "  gaprush-server add-patch --db FILE --version N --dir DIR [--info TEXT] [--delete NAME]... "
    "[--patch-dir DIR]\n"
    "  gaprush-server add-main --db FILE --version N --url URL [--info TEXT]\n"
    "  gaprush-server add-ad --db FILE --type 1|2 --url URL --img URL\n"
    "  gaprush-server set-config --db FILE [--hb-time SECONDS] [--config JSON]\n"
    "  gaprush-server reply-feedback --db FILE ID TEXT\n"
    "  gaprush-server --help\n";

// The commands, then the serving limits with their defaults.
std::string Usage() {
    // The numbers come from a default-made ServerOptions, so the help follows when a default there
    // changes.
    ServerOptions defaults;
    auto line = [](const char* flag, const char* what, int64_t value) {
        // snprintf cuts a line too long for the buffer instead of overrunning it. The 21 columns
        // fit the longest flag, --reports-per-minute, which has 20 characters.
        char text[128];
        std::snprintf(text, sizeof text, "  %-21s %s (%lld)\n", flag, what, static_cast<long long>(value));
        return std::string(text);
    };
    const ConnectionLimits& limits = defaults.connections;
    // The deadline is held in milliseconds and the quota in bytes; / 1000 and >> 20 bring them to
    // the units the flags take, the same scaling that ApplyLimits undoes.
    return std::string(kUsage) + "serving limits (defaults):\n" +
           line("--request-deadline", "seconds for a request to arrive whole",
                limits.requestDeadline.count() / 1000) +
           line("--max-connections", "connections open at once", limits.total) +
           line("--max-per-address", "connections open from one client address", limits.perAddress) +
           line("--reports-per-minute", "reports one device may send a minute", defaults.reportsPerMinute) +
           line("--redeem-per-minute", "redeem attempts one device may make a minute",
                defaults.redeemAttemptsPerMinute) +
           line("--store-quota-mb", "store size past which the oldest reports make room",
                defaults.storeQuotaBytes >> 20);
}

// Marks a mistake in the command line as opposed to a failure while working. It derives from
// runtime_error, so ServerMain has to catch it before std::exception, or the help text and exit
// code 2 would be lost.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Options ("--name value", repeatable) and positional arguments.
struct Args {
    // A multimap, because --delete may be given several times and each value has to be kept.
    std::multimap<std::string, std::string> options;
    std::set<std::string> flags;
    std::vector<std::string> positional;

    // Reads from argv[first] on. A name in flagNames stands alone; any other word starting with
    // "--" takes the next word as its value, whatever that looks like, so "--info --quiet" stores
    // "--quiet" as the info text and sets no flag. A flag missing from flagNames would therefore
    // swallow the word after it.
    Args(int argc, char** argv, int first, const std::set<std::string>& flagNames) {
        for (int i = first; i < argc; ++i) {
            std::string arg = argv[i];
            if (arg.starts_with("--")) {
                if (flagNames.contains(arg)) {
                    flags.insert(arg);
                    continue;
                }
                if (i + 1 >= argc) throw UsageError(arg + " needs a value");
                options.emplace(arg, argv[++i]);
            } else {
                positional.push_back(arg);
            }
        }
    }
    std::string Get(const std::string& name, const std::string& def = {}) const {
        auto it = options.find(name);
        return it == options.end() ? def : it->second;
    }
    // An option given with an empty value counts as missing, so callers can rely on a non-empty
    // string.
    std::string Need(const std::string& name) const {
        auto it = options.find(name);
        if (it == options.end() || it->second.empty()) throw UsageError(name + " is required");
        return it->second;
    }
    // Equal keys keep their insertion order in a multimap, so the values come back as they were
    // typed.
    std::vector<std::string> All(const std::string& name) const {
        std::vector<std::string> values;
        for (auto [it, end] = options.equal_range(name); it != end; ++it) values.push_back(it->second);
        return values;
    }
};

// The whole text has to be digits, with a minus sign as the only extra from_chars accepts. "12x"
// stops before the end, an empty text or "+5" gives an error code, and so does a number beyond 64
// bits; all end in the same UsageError as a value below min.
int64_t ParseInt(const std::string& text, const char* what, int64_t min = 0) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw UsageError(std::string(what) + " must be a whole number of at least " + std::to_string(min));
    return value;
}

// Shared by the sub-commands and by serving, so both find the same database and patch folder from
// the same options. The rest of ServerOptions keeps its defaults.
ServerOptions StoreOptions(const Args& args) {
    ServerOptions options;
    options.dbFile = args.Need("--db");
    options.patchDir = args.Get("--patch-dir");
    return options;
}

int AddRedeem(const Args& args) {
    if (args.positional.size() != 3) throw UsageError("add-redeem needs CODE COINS DIAMONDS");
    const std::string& code = args.positional[0];
    if (code.empty() || code.size() > 64) throw UsageError("CODE must be 1 to 64 characters");
    int64_t coins = ParseInt(args.positional[1], "COINS"),
            diamonds = ParseInt(args.positional[2], "DIAMONDS");
    int64_t uses = ParseInt(args.Get("--uses", "1"), "--uses", 1);
    ServerDb db(StoreOptions(args).dbFile);
    // Adding a code that exists replaces its amounts and sets its uses anew rather than adding to
    // them: a code with 3 uses left, added again with --uses 5, has 5.
    auto st = db.Prepare(
        "INSERT INTO redeem_codes(code, coins, diamonds, uses_left) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(code) DO UPDATE SET coins = ?2, diamonds = ?3, uses_left = ?4");
    st.Bind(1, code).Bind(2, coins).Bind(3, diamonds).Bind(4, uses).Run();
    std::printf("redeem code added: %lld coins, %lld diamonds, %lld uses\n", static_cast<long long>(coins),
                static_cast<long long>(diamonds), static_cast<long long>(uses));
    return 0;
}

// A new patch set for one version: the previous set's files carried over, the folder's files (and
// the deletions) on top. Files are copied into the server's patch store.
int AddPatch(const Args& args) {
    ServerOptions options = StoreOptions(args);
    int64_t version = ParseInt(args.Need("--version"), "--version");
    fs::path dir = args.Need("--dir");
    std::vector<fs::path> files;
    // The iterator doesn't descend, and entries that aren't regular files are skipped, so only
    // files directly in the folder join the set. Names are checked here, before the database is
    // opened, so an unsafe one leaves neither rows nor copies behind.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        if (!IsSafePatchName(entry.path().filename().string()))
            throw UsageError("unsafe patch name: " + entry.path().filename().string());
        files.push_back(entry.path());
    }
    // Deletions become rows of their own under these names, so they pass the same name check as
    // files.
    auto deletions = args.All("--delete");
    for (const auto& name : deletions)
        if (!IsSafePatchName(name)) throw UsageError("unsafe patch name: " + name);
    if (files.empty() && deletions.empty())
        throw UsageError("no files in " + dir.string() + " and nothing deleted");

    ServerDb db(options.dbFile);
    // The number is read and the rows are written in one transaction, and nothing counts until
    // Commit; an exception on the way leaves the previous set as the latest.
    ServerDb::Transaction tx(db);
    auto last = db.Prepare("SELECT MAX(patch_version) FROM patch_sets WHERE version = ?1");
    last.Bind(1, version);
    last.Step();
    // MAX over no rows still gives one row, holding NULL. The first set of a version thus has
    // previous 0 and becomes number 1, and the carry-over below finds nothing to copy.
    int64_t previous = last.IsNull(0) ? 0 : last.Int(0);
    int64_t patchVersion = previous + 1;
    db.Prepare("INSERT INTO patch_sets(version, patch_version, info) VALUES(?1, ?2, ?3)")
        .Bind(1, version)
        .Bind(2, patchVersion)
        .Bind(3, args.Get("--info"))
        .Run();
    // Carried rows get the new patch_version but keep their file_version, the set in which the
    // file last changed. With previous 3, a file last changed in set 2 is listed in set 4 with
    // file_version 2; its bytes aren't copied again and stay in the folder of set 2.
    db.Prepare(
          "INSERT INTO patch_files(version, patch_version, name, file_version, size, md5) "
          "SELECT version, ?3, name, file_version, size, md5 FROM patch_files WHERE version = ?1 AND "
          "patch_version = ?2")
        .Bind(1, version)
        .Bind(2, previous)
        .Bind(3, patchVersion)
        .Run();
    // Writes one changed file into the new set. The carry-over may already have put that name
    // there, hence the ON CONFLICT branch; either way file_version becomes the new patch number.
    auto put = [&](const std::string& name, int64_t size, const std::string& md5) {
        db.Prepare(
              "INSERT INTO patch_files(version, patch_version, name, file_version, size, md5) "
              "VALUES(?1, ?2, ?3, ?2, ?4, ?5) ON CONFLICT(version, patch_version, name) DO UPDATE SET "
              "file_version = ?2, size = ?4, md5 = ?5")
            .Bind(1, version)
            .Bind(2, patchVersion)
            .Bind(3, name)
            .Bind(4, size)
            .Bind(5, md5)
            .Run();
    };
    // One folder per patch number, so files of earlier sets stay untouched for the rows that still
    // refer to them.
    fs::path target = PatchStore(options) / std::to_string(version) / std::to_string(patchVersion);
    fs::create_directories(target);
    for (const auto& file : files) {
        std::string name = file.filename().string();
        // A run that failed before Commit may have left files here, and the next run gets the same
        // number again, so existing copies are overwritten.
        fs::copy_file(file, target / name, fs::copy_options::overwrite_existing);
        // Hash and size are taken from the copy, so the row describes the stored bytes even if the
        // source changes meanwhile.
        auto md5 = Md5FileHex(target / name);
        if (!md5) throw std::runtime_error("cannot read " + file.string());
        put(name, static_cast<int64_t>(fs::file_size(target / name)), *md5);
    }
    // Size 0 with an empty md5 marks a deletion, and later sets carry that row on like any other
    // until a file of that name returns. Deletions come after the files, so a name given both ways
    // ends up deleted.
    for (const auto& name : deletions) put(name, 0, "");
    // Committed last, when each file listed for this set is in place.
    tx.Commit();
    std::printf("patch set %lld.%lld added: %zu files, %zu deletions\n", static_cast<long long>(version),
                static_cast<long long>(patchVersion), files.size(), deletions.size());
    return 0;
}

int AddMain(const Args& args) {
    int64_t version = ParseInt(args.Need("--version"), "--version");
    ServerDb db(StoreOptions(args).dbFile);
    // A version has one full package: adding it again replaces the address and the info text,
    // which becomes empty without --info. A missing --url throws while the values are bound,
    // before Run, so no row is written.
    db.Prepare(
          "INSERT INTO main_packages(version, url, info) VALUES(?1, ?2, ?3) "
          "ON CONFLICT(version) DO UPDATE SET url = ?2, info = ?3")
        .Bind(1, version)
        .Bind(2, args.Need("--url"))
        .Bind(3, args.Get("--info"))
        .Run();
    std::printf("full package %lld added\n", static_cast<long long>(version));
    return 0;
}

int AddAd(const Args& args) {
    // ParseInt enforces the lower bound of 1 and the next line the upper one.
    int64_t type = ParseInt(args.Need("--type"), "--type", 1);
    if (type > 2) throw UsageError("--type is 1 (install) or 2 (view)");
    ServerDb db(StoreOptions(args).dbFile);
    db.Prepare("INSERT INTO ads(type, url, img) VALUES(?1, ?2, ?3)")
        .Bind(1, type)
        .Bind(2, args.Need("--url"))
        .Bind(3, args.Need("--img"))
        .Run();
    std::printf("ad %lld added\n", static_cast<long long>(db.LastInsertId()));
    return 0;
}

int SetConfig(const Args& args) {
    ServerDb db(StoreOptions(args).dbFile);
    // An option that is absent or empty leaves its stored setting as it was, so either one can be
    // changed alone.
    if (auto hb = args.Get("--hb-time"); !hb.empty())
        db.SetSetting("hbTime", std::to_string(ParseInt(hb, "--hb-time")));
    if (auto config = args.Get("--config"); !config.empty()) {
        auto parsed = ParseObject(config);
        if (!parsed) throw UsageError("--config must be a JSON object");
        // Stores the parsed object written out again, not the text as typed.
        db.SetSetting("clientConfig", parsed->dump());
    }
    return 0;
}

int ReplyFeedback(const Args& args) {
    if (args.positional.size() != 2) throw UsageError("reply-feedback needs ID TEXT");
    ServerDb db(StoreOptions(args).dbFile);
    // A new reply replaces an earlier one, and reply_seen goes back to 0 so that it counts as
    // unread until the feedback page shows it.
    db.Prepare("UPDATE feedback SET reply = ?2, reply_seen = 0 WHERE id = ?1")
        .Bind(1, ParseInt(args.positional[0], "ID", 1))
        .Bind(2, args.positional[1])
        .Run();
    // An UPDATE that matches no row is no error in SQL, so the count of changed rows is what
    // reveals an unknown id.
    if (db.Changes() != 1) throw UsageError("no feedback with that id");
    return 0;
}

// The serving limits given on the command line; the others keep their defaults.
void ApplyLimits(const Args& args, ServerOptions& options) {
    // Up to a million of each: plenty, and no overflow when scaled.
    auto number = [&](const char* name, int64_t current, int64_t min) {
        std::string text = args.Get(name);
        // A limit not given returns as it is, without the range check; only typed values are
        // tested.
        if (text.empty()) return current;
        int64_t value = ParseInt(text, name, min);
        if (value > 1'000'000) throw UsageError(std::string(name) + " must be at most 1000000");
        return value;
    };
    auto& limits = options.connections;
    // Defaults also pass through whole seconds here, so one of 2500 ms would come out as 2 s.
    limits.requestDeadline =
        std::chrono::seconds(number("--request-deadline", limits.requestDeadline.count() / 1000, 1));
    limits.total = static_cast<int>(number("--max-connections", limits.total, 1));
    limits.perAddress = static_cast<int>(number("--max-per-address", limits.perAddress, 1));
    options.reportsPerMinute = static_cast<int>(number("--reports-per-minute", options.reportsPerMinute, 1));
    options.redeemAttemptsPerMinute =
        static_cast<int>(number("--redeem-per-minute", options.redeemAttemptsPerMinute, 1));
    // At the cap of 1000000 the shift gives about 1.05e12 bytes, well within 64 bits.
    options.storeQuotaBytes = number("--store-quota-mb", options.storeQuotaBytes >> 20, 1) << 20;
}

int Serve(const Args& args) {
    std::string listen = args.Need("--listen");
    // Split at the last colon, so the host may contain colons itself: "::1:8080" gives host "::1"
    // and port 8080.
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos) throw UsageError("--listen wants HOST:PORT");
    std::string host = listen.substr(0, colon);
    int port = static_cast<int>(ParseInt(listen.substr(colon + 1), "PORT"));
    if (port > 65535) throw UsageError("PORT must be at most 65535");
    ServerOptions options = StoreOptions(args);
    options.publicUrl = args.Get("--public-url");
    options.quiet = args.flags.contains("--quiet");
    ApplyLimits(args, options);

    // SIGINT and SIGTERM end the server cleanly; a waiting thread takes them, not a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the server and the waiter exist, because new threads inherit the mask. A
    // thread started earlier would still take the signal with its default action and end the
    // process, and sigwait needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    ReferenceServer server(options);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        server.Stop();
    });
    bool ok = server.Run(host, port);
    if (!ok) std::fprintf(stderr, "[server] cannot listen on %s\n", listen.c_str());
    // Run can return without a signal, as when it can't listen; the waiter would then sit in
    // sigwait and join would hang. The signal is sent to that thread to release it, after which it
    // calls Stop once more.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok ? 0 : 1;
}

}  // namespace

int ServerMain(int argc, char** argv) {
    try {
        std::string command = argc > 1 ? argv[1] : "";
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(Usage().c_str(), stdout);
            return 0;
        }
        // No command, or a first word starting with "--", means serving, and the options begin at
        // argv[1]; otherwise they begin after the command at argv[2].
        bool sub = !command.empty() && !command.starts_with("--");
        Args args(argc, argv, sub ? 2 : 1, {"--quiet"});
        if (command == "add-redeem") return AddRedeem(args);
        if (command == "add-patch") return AddPatch(args);
        if (command == "add-main") return AddMain(args);
        if (command == "add-ad") return AddAd(args);
        if (command == "set-config") return SetConfig(args);
        if (command == "reply-feedback") return ReplyFeedback(args);
        // Reached when a command word matched nothing above, so a mistyped command never starts
        // the server.
        if (sub) throw UsageError("unknown command " + command);
        return Serve(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "gaprush-server: %s\n%s", e.what(), Usage().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaprush-server: %s\n", e.what());
        return 1;
    }
}

}  // namespace refserver
