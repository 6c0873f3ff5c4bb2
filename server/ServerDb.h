// The reference server's SQLite store. Every statement is prepared with placeholders and values are
// bound, never spliced into SQL text. One connection, guarded by a mutex: the HTTP workers take turns.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace refserver {

class DbError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One prepared statement; Bind by position (1-based), Step through the rows, read columns (0-based).
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& BindNull(int index);
    // True while a row is available; false when done. Errors throw DbError.
    bool Step();
    // Runs a statement that returns no rows.
    void Run() {
        while (Step()) {
        }
    }
    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class ServerDb {
  public:
    // Opens (creating when missing) and brings the schema up to date.
    explicit ServerDb(const std::filesystem::path& file);
    ~ServerDb();
    ServerDb(const ServerDb&) = delete;
    ServerDb& operator=(const ServerDb&) = delete;

    // Holds the connection for one piece of work (a request, a command).
    std::unique_lock<std::mutex> Lock() { return std::unique_lock(mutex_); }
    Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
    // A transaction that rolls back unless Commit is called.
    class Transaction {
      public:
        explicit Transaction(ServerDb& db);
        ~Transaction();
        void Commit();

      private:
        ServerDb& db_;
        bool done_ = false;
    };

    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
    int Changes() const { return sqlite3_changes(db_); }

    // Bytes of the database's pages that hold data (free pages, which new rows reuse, not counted).
    int64_t BytesInUse();

    // Server settings (heartbeat interval, client configuration).
    std::optional<std::string> Setting(std::string_view key);
    void SetSetting(std::string_view key, std::string_view value);

  private:
    void Exec(const char* fixedSql);
    void Migrate();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace refserver
