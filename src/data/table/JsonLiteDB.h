// The read-only table database of the game's static data (skins, skills, gifts, debuffs, tips).
// The "Data" asset is one JSON object with a member per table; each table is
//   {"Columes": ["ID", "Name", ...], "Values": [[7, "first"], [8, "second"], ...]}
// and a module walks a table's rows with a TableReader, reading cells by column name.
//
// Missing things never hand out a dangling handle: an unknown table is a null pointer (check it), and a
// cell that does not exist (unknown column, short row, no current row) is a JNone placeholder named after
// the column, so `OptInt(def)` gives def and `AsInt()` raises a catchable JInvalidTypeException.
// A table of the wrong shape makes Load throw TableFormatException (see there).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/json/Json.h"

namespace KaloPlugin::Data {

// A "Data" text or table that does not have the layout above: the text is not a JSON object, a table is
// not an object, "Columes" or "Values" is missing or not an array, a column name is not a string or
// occurs twice, or a row is not an array. The message names the table, e.g.
//   Table "Skin": column "ID" occurs twice
class TableFormatException : public Json::JsonException {
  public:
    using JsonException::JsonException;
};

class JsonLiteDB {
  public:
    class Table;
    class TableReader;
    using TablePtr = std::shared_ptr<const Table>;

    JsonLiteDB() = default;

    // Replaces the contents with the tables of `json`, in member order. On TableFormatException the
    // database is left empty and not loaded.
    void Load(const Json::JObjectPtr& json);
    // Parses the text (JsonException when malformed, TableFormatException when not an object) and loads it.
    void Load(std::string_view json);
    void Reset();

    bool IsInited() const { return inited_; }
    // The table of that name; null when there is none or nothing is loaded.
    TablePtr operator[](std::string_view tableName) const;
    // Table names in asset order (empty when not loaded).
    const std::vector<std::string>& TableNames() const;

  private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameMap = std::unordered_map<std::string, TablePtr, NameHash, std::equal_to<>>;

    NameMap tables_;
    std::vector<std::string> order_;
    bool inited_ = false;
};

class JsonLiteDB::Table : public std::enable_shared_from_this<JsonLiteDB::Table> {
  public:
    // Builds a table from its object; TableFormatException when the shape is wrong.
    static TablePtr Create(const Json::JObjectPtr& table, std::string_view tableName = {});

    int RowsCount() const { return static_cast<int>(values_.size()); }
    // -1 when no column has that name.
    int GetColumeOrdinal(std::string_view name) const;
    const std::vector<std::string>& ColumeNames() const { return columeNames_; }
    // The cell; a JNone when the row or column index is outside the table or outside that row.
    Json::JTokenPtr GetValue(int row, int colume) const;
    // The row array; a null handle when out of range.
    Json::JArrayPtr GetRow(int row) const;
    TableReader GetReader() const;

    struct Passkey {
      private:
        Passkey() = default;
        friend class Table;
    };
    Table(Passkey, const Json::JObjectPtr& table, std::string_view tableName);

  private:
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> columes_;
    std::vector<std::string> columeNames_;
    std::vector<Json::JArrayPtr> values_;
};

// Walks a table's rows: `while (reader.Read()) { int id = reader["ID"]->AsInt(); ... }`.
// Keeps its table alive.
class JsonLiteDB::TableReader {
  public:
    explicit TableReader(TablePtr table) : table_(std::move(table)) {}

    // Moves to the next row; true while a row is current.
    bool Read();
    // The current row's cell of that column; a JNone named after the column when there is none.
    Json::JTokenPtr operator[](std::string_view columeName) const;
    // The current row as compact JSON text, "null" when no row is current.
    std::string ToString() const;
    int Index() const { return index_; }

  private:
    TablePtr table_;
    int index_ = -1;
};

}  // namespace KaloPlugin::Data
