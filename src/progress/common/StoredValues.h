// Careful reads of the two kinds of outside data the meta-game modules start from: rows of the shipped
// tables and the modules' members of the player's save document. Every read has a fallback; whatever
// cannot be read is logged (table faults as errors, since they are content bugs; save faults as
// warnings, since the player's file may come from another version or have been edited) and the
// fallback is used, so no outside value can stop start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/json/Json.h"
#include "data/table/JsonLiteDB.h"

namespace GameClient {

using KaloPlugin::Data::Json::JObjectPtr;
using KaloPlugin::Data::Json::JTokenPtr;

// A number cell or member as a whole number: numbers truncated toward zero, numeric texts parsed;
// nothing for other kinds, non-finite values and values outside the 64-bit range.
std::optional<int64_t> ReadWholeNumber(const JTokenPtr& token);
// A number or numeric text as a float; nothing for other kinds and non-finite values.
std::optional<float> ReadFloatNumber(const JTokenPtr& token);
// A member name that is a decimal integer (the saved per-item members); nothing otherwise.
std::optional<int> ParseIndexName(std::string_view name);

// Parses a list cell: a JSON array (or text holding one) whose elements, each written as text, are split
// at commas, every piece parsed as a number. Pieces that do not parse are left out; `problems` gets one
// line per fault (the cell is not a list, a piece is not a number).
std::vector<float> ParseFloatList(const JTokenPtr& cell, std::vector<std::string>& problems);
std::vector<int> ParseIntList(const JTokenPtr& cell, std::vector<std::string>& problems);

// One row of a table, read by column name. Faults are logged as errors naming the module, table, row and
// column, e.g. `[SkinModule] table "Skin" row 3: column "UnlockValue" is not a number; using 0`.
class TableRow {
  public:
    TableRow(const KaloPlugin::Data::JsonLiteDB::TableReader& reader, std::string_view logPrefix,
             std::string_view table);

    // Nothing (logged) when missing or not a whole number in the int range.
    std::optional<int> RequiredInt(std::string_view colume);
    int Int(std::string_view colume, int fallback);
    float Float(std::string_view colume, float fallback);
    std::string String(std::string_view colume);
    std::vector<float> FloatList(std::string_view colume);
    std::vector<int> IntList(std::string_view colume);

    int Index() const { return reader_.Index(); }
    // Writes one error line about this row.
    void Problem(std::string_view text) const;

  private:
    const KaloPlugin::Data::JsonLiteDB::TableReader& reader_;
    std::string_view prefix_;
    std::string_view table_;
};

// Reads a table of numbered items (column "ID", listed by id from 0): rows without a readable id or with
// an id seen before are left out with an error, and every other row goes to `read` with its id, the
// item's constructor. An item out of its place in the list is logged after `read` ("skin id 5 is not in
// position 4; ..."). A missing table, or one that gives no item at all, throws std::runtime_error
// ("table "Skin" is missing; no skins"): the module cannot start, and the client keeps its saved member
// rather than let it save the empty list over the player's items.
void ReadNumberedRows(KaloPlugin::Data::JsonLiteDB& db, std::string_view logPrefix, std::string_view table,
                      std::string_view itemNoun, std::string_view itemsNoun,
                      const std::function<void(TableRow& row, int id)>& read);

// A module's member of the save document. A member that exists but is not an object is logged and read
// as absent; single fields of the wrong kind or range are logged and give their fallback.
class SaveSection {
  public:
    SaveSection(const JObjectPtr& save, std::string_view key, std::string_view logPrefix);

    bool Exists() const { return static_cast<bool>(object_); }
    const JObjectPtr& Object() const { return object_; }

    // Missing fields give the fallback silently (a first start); unreadable ones with a warning.
    int Int(std::string_view name, int fallback, int min = INT32_MIN, int max = INT32_MAX) const;
    int64_t Long(std::string_view name, int64_t fallback) const;
    float Float(std::string_view name, float fallback) const;
    // A sub-object; null (and a warning if present) when it is not one.
    JObjectPtr Child(std::string_view name) const;

    // Tells the log that part of the saved state was not taken over.
    void Dropped(std::string_view what) const;

  private:
    JObjectPtr object_;
    std::string_view prefix_;
};

// Reads an int from a token found in a saved member (the flags and levels of per-item members);
// fallback with a warning through `section` when it does not read.
int ReadSavedInt(const SaveSection& section, const JTokenPtr& token, std::string_view what, int fallback);

// Walks saved per-item members of the form {"<id>": {"<field>": n}, ...}. `apply(id, n)` takes a value
// over and answers false when no item has that id. Members whose name is not a decimal id, whose value
// is not an object or whose field does not read, and ids no item has, are dropped with a warning that
// names `itemNoun` ("skin", "skill", "gift").
void ReadPerItemMembers(const SaveSection& section, const JObjectPtr& members, std::string_view field,
                        std::string_view itemNoun, const std::function<bool(int id, int value)>& apply);

}  // namespace GameClient
