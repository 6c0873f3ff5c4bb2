/*
 * Turns a parsed JSON object into named tables and serves their cells by row and column. Load
 * checks the shape of every table up front and throws on the first mismatch; later lookups report
 * a miss with null, -1 or a placeholder. A Table maps column names to ordinals and keeps its rows
 * as JSON arrays, while a TableReader adds a row position and resolves names through the table.
 * The reader shares ownership of its table, so it stays usable after the database is reset.
 */
#include "data/table/JsonLiteDB.h"

#include <utility>

namespace KaloPlugin::Data {
using namespace Json;

namespace {
std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

[[noreturn]] void ShapeError(std::string_view tableName, const std::string& problem) {
    throw TableFormatException("Table " + Quoted(tableName) + ": " + problem);
}

JArrayPtr RequireArray(const JObjectPtr& table, std::string_view member, std::string_view tableName) {
    JArrayPtr array = (*table)[member]->GetArray();
    if (!array) ShapeError(tableName, Quoted(member) + " is not an array");
    return array;
}
}  // namespace

// ---- JsonLiteDB ----

void JsonLiteDB::Load(const JObjectPtr& json) {
    // Emptying first and filling locals means that a throw in the loop leaves the database empty,
    // not half loaded.
    Reset();
    if (!json) throw TableFormatException("The table data is not a JSON object");
    NameMap tables;
    std::vector<std::string> order;
    for (const JTokenPtr& member : *json) {
        JObjectPtr table = member->GetObject();
        if (!table) ShapeError(member->Name(), "not an object");
        tables[member->Name()] = Table::Create(table, member->Name());
        order.push_back(member->Name());
    }
    tables_ = std::move(tables);
    order_ = std::move(order);
    inited_ = true;
}

void JsonLiteDB::Load(std::string_view json) {
    // Parse runs before the other overload resets anything, so malformed text that makes it throw
    // leaves the earlier contents in place.
    Load(JObject::Parse(json));
}

void JsonLiteDB::Reset() {
    tables_.clear();
    order_.clear();
    inited_ = false;
}

JsonLiteDB::TablePtr JsonLiteDB::operator[](std::string_view tableName) const {
    if (!inited_) return nullptr;
    const auto it = tables_.find(tableName);
    return it == tables_.end() ? nullptr : it->second;
}

const std::vector<std::string>& JsonLiteDB::TableNames() const {
    return order_;
}

// ---- Table ----

JsonLiteDB::TablePtr JsonLiteDB::Table::Create(const JObjectPtr& table, std::string_view tableName) {
    if (!table) ShapeError(tableName, "not an object");
    return std::make_shared<const Table>(Passkey{}, table, tableName);
}

JsonLiteDB::Table::Table(Passkey, const JObjectPtr& table, std::string_view tableName) {
    const JArrayPtr columes = RequireArray(table, "Columes", tableName);
    for (const JTokenPtr& colume : *columes) {
        if (!colume->IsString()) ShapeError(tableName, "a column name is not a string");
        const std::string& name = colume->AsString();
        // The ordinal is the number of names stored so far: with columns ID and Name, ID gets 0
        // and Name gets 1. The map and the list must grow together, or GetValue would label a
        // placeholder with the wrong name.
        if (!columes_.emplace(name, static_cast<int>(columeNames_.size())).second)
            ShapeError(tableName, "column " + Quoted(name) + " occurs twice");
        columeNames_.push_back(name);
    }
    const JArrayPtr values = RequireArray(table, "Values", tableName);
    values_.reserve(static_cast<size_t>(values->Count()));
    for (const JTokenPtr& row : *values) {
        JArrayPtr cells = row->GetArray();
        if (!cells) ShapeError(tableName, "row " + std::to_string(values_.size()) + " is not an array");
        values_.push_back(std::move(cells));
    }
}

int JsonLiteDB::Table::GetColumeOrdinal(std::string_view name) const {
    const auto it = columes_.find(name);
    return it == columes_.end() ? -1 : it->second;
}

JTokenPtr JsonLiteDB::Table::GetValue(int row, int colume) const {
    const std::string_view name = colume >= 0 && colume < static_cast<int>(columeNames_.size())
                                      ? columeNames_[colume]
                                      : std::string_view();
    const JArrayPtr cells = GetRow(row);
    // The bound is the row's own length, not the column count: with three columns and a row of two
    // cells, index 2 gives a placeholder named after the third column.
    if (!cells || colume < 0 || colume >= cells->Count()) return JNone::New(name);
    return cells->Children()[static_cast<size_t>(colume)];
}

JArrayPtr JsonLiteDB::Table::GetRow(int row) const {
    if (row < 0 || row >= RowsCount()) return nullptr;
    return values_[static_cast<size_t>(row)];
}

JsonLiteDB::TableReader JsonLiteDB::Table::GetReader() const {
    // shared_from_this needs a table already owned by a shared_ptr, which is why tables are built
    // through Create.
    return TableReader(shared_from_this());
}

// ---- TableReader ----

bool JsonLiteDB::TableReader::Read() {
    if (!table_) return false;
    // The position stops one past the last row: with two rows it goes -1, 0, 1, 2, and further
    // calls stay at 2 and return false.
    if (index_ < table_->RowsCount()) ++index_;
    return index_ < table_->RowsCount();
}

JTokenPtr JsonLiteDB::TableReader::operator[](std::string_view columeName) const {
    if (!table_) return JNone::New(columeName);
    const int colume = table_->GetColumeOrdinal(columeName);
    if (colume < 0) return JNone::New(columeName);
    return table_->GetValue(index_, colume);
}

std::string JsonLiteDB::TableReader::ToString() const {
    const JArrayPtr row = table_ ? table_->GetRow(index_) : nullptr;
    return row ? row->ToString() : "null";
}

}  // namespace KaloPlugin::Data
