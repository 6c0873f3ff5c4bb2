#include "server/ServerDb.h"

namespace refserver {

namespace {
// The schema. Fixed text only: no value ever reaches SQL except through a bound placeholder.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS devices(app_id TEXT NOT NULL, udid TEXT NOT NULL, pkg_type TEXT, pkg_version TEXT,
    info TEXT, first_seen INTEGER, last_seen INTEGER, PRIMARY KEY(app_id, udid));
CREATE TABLE IF NOT EXISTS report_logs(id INTEGER PRIMARY KEY, type TEXT NOT NULL, sid TEXT, uid TEXT, name TEXT,
    time INTEGER, record TEXT NOT NULL, received INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sessions(sid TEXT PRIMARY KEY, opened INTEGER, closed INTEGER, last_alive INTEGER);
CREATE TABLE IF NOT EXISTS redeem_codes(code TEXT PRIMARY KEY, coins INTEGER NOT NULL, diamonds INTEGER NOT NULL,
    uses_left INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS redeem_uses(code TEXT NOT NULL, uid TEXT NOT NULL, time INTEGER NOT NULL,
    PRIMARY KEY(code, uid));
CREATE TABLE IF NOT EXISTS accounts(id INTEGER PRIMARY KEY, app_id TEXT NOT NULL, username TEXT NOT NULL,
    password_hash TEXT NOT NULL, open_id TEXT NOT NULL UNIQUE, visitor_device TEXT, created INTEGER NOT NULL,
    UNIQUE(app_id, username));
CREATE TABLE IF NOT EXISTS account_tokens(token_hash TEXT PRIMARY KEY, account_id INTEGER NOT NULL,
    created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ads(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, url TEXT NOT NULL, img TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1);
CREATE TABLE IF NOT EXISTS ad_rewards(ad_id INTEGER NOT NULL, app_id TEXT NOT NULL, udid TEXT NOT NULL,
    time INTEGER NOT NULL, PRIMARY KEY(ad_id, app_id, udid));
CREATE TABLE IF NOT EXISTS main_packages(version INTEGER PRIMARY KEY, url TEXT NOT NULL, info TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS patch_sets(version INTEGER NOT NULL, patch_version INTEGER NOT NULL, info TEXT NOT NULL,
    PRIMARY KEY(version, patch_version));
CREATE TABLE IF NOT EXISTS patch_files(version INTEGER NOT NULL, patch_version INTEGER NOT NULL, name TEXT NOT NULL,
    file_version INTEGER NOT NULL, size INTEGER NOT NULL, md5 TEXT NOT NULL,
    PRIMARY KEY(version, patch_version, name));
CREATE TABLE IF NOT EXISTS feedback(id INTEGER PRIMARY KEY, app_id TEXT NOT NULL, udid TEXT NOT NULL,
    uid TEXT NOT NULL, message TEXT NOT NULL, reply TEXT, reply_seen INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL);
)sql";
}  // namespace

// Compiles only the first statement in sql. When preparation fails SQLite leaves stmt_ null, so
// throwing here, which skips the destructor, leaks nothing.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw DbError(std::string("prepare: ") + sqlite3_errmsg(db));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

// SQLITE_TRANSIENT makes SQLite copy the text at once, so the view may point into a temporary that
// is gone before Step runs.
Statement& Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw DbError(std::string("bind: ") + sqlite3_errmsg(db_));
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw DbError(std::string("bind: ") + sqlite3_errmsg(db_));
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK)
        throw DbError(std::string("bind: ") + sqlite3_errmsg(db_));
    return *this;
}

// Stop at the first false: stepping a finished statement again would run it anew, which for an
// INSERT means a second insert.
bool Statement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(std::string("step: ") + sqlite3_errmsg(db_));
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    // SQL NULL reads as an empty string here; IsNull tells the two apart.
    if (!text) return {};
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its size. Using it also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

ServerDb::ServerDb(const std::filesystem::path& file) {
    // NOMUTEX switches off SQLite's own locking of the connection, which leaves mutex_ as the only
    // thing keeping threads apart.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that holds the reason, so the message is
        // copied before the handle is closed.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DbError("cannot open " + file.string() + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA foreign_keys=ON");
    // The write-ahead log is cut back to this size after each checkpoint, so that it does not keep
    // the disk its largest burst took.
    Exec("PRAGMA journal_size_limit=4194304");
    Migrate();
}

ServerDb::~ServerDb() {
    // Every Statement must be gone by now: with one still open, sqlite3_close refuses and the
    // connection stays open.
    sqlite3_close(db_);
}

void ServerDb::Exec(const char* fixedSql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, fixedSql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied and freed before the throw.
        std::string why = error ? error : "unknown";
        sqlite3_free(error);
        throw DbError("exec: " + why);
    }
}

void ServerDb::Migrate() {
    // Runs at every open. Missing tables are created and existing ones left as they are, so a
    // column added to kSchema does not reach a table that is already there.
    Exec(kSchema);
}

ServerDb::Transaction::Transaction(ServerDb& db) : db_(db) {
    // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
    // halfway through the work. Transactions do not nest: a second BEGIN throws, and as its
    // destructor then never runs, the outer one is not rolled back.
    db_.Exec("BEGIN IMMEDIATE");
}

ServerDb::Transaction::~Transaction() {
    // Calls SQLite directly and ignores the result, because Exec may throw and a destructor must
    // not.
    if (!done_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void ServerDb::Transaction::Commit() {
    db_.Exec("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    done_ = true;
}

int64_t ServerDb::BytesInUse() {
    auto pragma = [this](const char* fixedSql) {
        Statement st(db_, fixedSql);
        st.Step();
        return st.Int(0);
    };
    // With 100 pages, 20 of them free, and 4096 bytes a page, this gives 80 * 4096 = 327680.
    return (pragma("PRAGMA page_count") - pragma("PRAGMA freelist_count")) * pragma("PRAGMA page_size");
}

std::optional<std::string> ServerDb::Setting(std::string_view key) {
    auto st = Prepare("SELECT value FROM settings WHERE key = ?1");
    st.Bind(1, key);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

void ServerDb::SetSetting(std::string_view key, std::string_view value) {
    auto st =
        Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    // The value is bound once although ?2 stands twice in the SQL, for the insert and for the
    // update of an existing key.
    st.Bind(1, key).Bind(2, value);
    st.Run();
}

}  // namespace refserver
