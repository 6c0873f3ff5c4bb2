/*
 * Turns loosely typed JSON cells and save members into checked numbers, texts and lists. Scalars
 * pass through NumberOf and are then narrowed to their target type; list cells pass through
 * ListElements and ParseList, which cut them into pieces for ParseDouble. These parsers do not
 * log: they report through an empty optional or a list of problems, and TableRow and SaveSection
 * add the table, row or field name, log the fault and supply the fallback. ReadNumberedRows and
 * ReadPerItemMembers walk whole tables and saved maps on top of that, handing items to a callback.
 */
#include "progress/common/StoredValues.h"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

#include "engine/log/Log.h"

namespace GameClient {
namespace {

using KaloPlugin::Data::Json::JArray;
using KaloPlugin::Data::Json::JArrayPtr;
using KaloPlugin::Data::Json::JToken;

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole text has to be one number. std::from_chars ignores the locale but takes neither
// leading blanks nor a plus sign, which is why both are removed first: " +1.5 " gives 1.5.
std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses a number with a tail, such as "12abc", where parsing stops after 12.
    // The finite test is needed because from_chars also accepts the words "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> NumberOf(const JTokenPtr& token) {
    if (!token) return std::nullopt;
    if (token->IsNumber()) {
        // Longs beyond 2^53 lose digits as doubles; read them exactly.
        if (token->Kind() == KaloPlugin::Data::Json::JKind::Long ||
            token->Kind() == KaloPlugin::Data::Json::JKind::Int)
            return static_cast<double>(token->AsLong());
        double value = token->AsDouble();
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    }
    if (token->IsString()) return ParseDouble(token->AsString());
    return std::nullopt;
}

// A short description of what a token held, for log lines.
std::string Describe(const JTokenPtr& token) {
    if (!token || token->IsNone()) return "missing";
    std::string text = token->ToJsonString();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return std::string(KaloPlugin::Data::Json::JTypeName(token->Type())) + " " + text;
}

// The elements of a list cell: the array itself, or the array written as text in a string cell.
std::optional<JArrayPtr> ListElements(const JTokenPtr& cell, std::vector<std::string>& problems) {
    if (!cell || cell->IsNone() || cell->IsNull()) {
        problems.push_back("is missing");
        return std::nullopt;
    }
    if (auto array = cell->GetArray()) return array;
    if (cell->IsString()) {
        const std::string& text = cell->AsString();
        try {
            if (auto parsed = JArray::Parse(text)) return parsed;
        } catch (const std::exception&) {
        }
        // Text the JSON parser refuses, such as "1,2", still gives its numbers: it becomes a
        // one-element array that ParseList splits at the comma. The problem is noted all the same,
        // although the values are used.
        problems.push_back("is not a JSON array text (" + Describe(cell) + "); reading it as plain numbers");
        auto loose = JArray::New();
        loose->Add(text);
        return loose;
    }
    if (cell->IsNumber()) {
        auto single = JArray::New();
        single->Add(cell);
        return single;
    }
    problems.push_back("is not a list (" + Describe(cell) + ")");
    return std::nullopt;
}

// Shared body of the float and int lists. `convert` appends the parsed number to the result itself
// and answers false to refuse it, so range rules stay with the element type. A piece left out
// leaves no gap: "10,x,30" gives two entries, with 30 at index 1, which matters to callers that
// index the list by level.
template <class T, class Convert>
std::vector<T> ParseList(const JTokenPtr& cell, std::vector<std::string>& problems, Convert convert) {
    std::vector<T> numbers;
    auto elements = ListElements(cell, problems);
    if (!elements) return numbers;
    for (const JTokenPtr& element : *elements) {
        std::string text = element->ToString();
        std::string_view rest = text;
        // Runs once per comma and once for the remainder, so an element "1,2" adds two numbers. An
        // empty piece, as in "1,,2" or after a final comma, is reported as not a number.
        while (true) {
            const auto comma = rest.find(',');
            std::string_view piece = Trim(rest.substr(0, comma));
            // A list written loosely as "[1, 2]" inside a text element keeps its brackets on the ends.
            if (!piece.empty() && piece.front() == '[') piece = Trim(piece.substr(1));
            // For "[1, 2]" the pieces are "[1" and " 2]", which read as 1 and 2 once trimmed. One
            // bracket per end is removed.
            if (!piece.empty() && piece.back() == ']') piece = Trim(piece.substr(0, piece.size() - 1));
            if (auto value = ParseDouble(piece); value && convert(*value, numbers)) {
            } else {
                problems.push_back("piece \"" + std::string(piece) + "\" is not a number; left out");
            }
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    return numbers;
}

}  // namespace

std::optional<int64_t> ReadWholeNumber(const JTokenPtr& token) {
    auto value = NumberOf(token);
    if (!value) return std::nullopt;
    if (token->IsNumber() && (token->Kind() == KaloPlugin::Data::Json::JKind::Long ||
                              token->Kind() == KaloPlugin::Data::Json::JKind::Int))
        return token->AsLong();
    const double whole = std::trunc(*value);
    // Casting a double outside the int64_t range is undefined, so the limit sits slightly inside
    // the largest value, about 9.223e18. Accepted values lose their fraction: 12.9 gives 12 and
    // -2.7 gives -2.
    if (whole < -9.2e18 || whole > 9.2e18) return std::nullopt;
    return static_cast<int64_t>(whole);
}

std::optional<float> ReadFloatNumber(const JTokenPtr& token) {
    auto value = NumberOf(token);
    // The bound lies just under the largest float, about 3.4028e38, so the cast below stays in
    // range; a finite double can still be far too big for a float.
    if (!value || std::fabs(*value) > 3.4e38) return std::nullopt;
    return static_cast<float>(*value);
}

// Stricter than ParseDouble: blanks, a plus sign and a fraction are refused, while a minus sign is
// accepted. A number too large for int fails through `ec`. "007" reads as 7, so differently
// written names can give the same id.
std::optional<int> ParseIndexName(std::string_view name) {
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (name.empty() || ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return value;
}

std::vector<float> ParseFloatList(const JTokenPtr& cell, std::vector<std::string>& problems) {
    return ParseList<float>(cell, problems, [](double value, std::vector<float>& out) {
        if (std::fabs(value) > 3.4e38) return false;
        out.push_back(static_cast<float>(value));
        return true;
    });
}

std::vector<int> ParseIntList(const JTokenPtr& cell, std::vector<std::string>& problems) {
    return ParseList<int>(cell, problems, [](double value, std::vector<int>& out) {
        // Fractions are refused here, not truncated as in ReadWholeNumber: 2.0 is kept as 2, while
        // 2.5 is left out and reported. The range test has to come before the cast, which is
        // undefined outside int.
        if (value != std::trunc(value) || value < INT32_MIN || value > INT32_MAX) return false;
        out.push_back(static_cast<int>(value));
        return true;
    });
}

// ---- TableRow ----

TableRow::TableRow(const KaloPlugin::Data::JsonLiteDB::TableReader& reader, std::string_view logPrefix,
                   std::string_view table)
    : reader_(reader), prefix_(logPrefix), table_(table) {}

void TableRow::Problem(std::string_view text) const {
    eng::Log::Error(std::string(prefix_) + " table \"" + std::string(table_) + "\" row " +
                    std::to_string(reader_.Index()) + ": " + std::string(text));
}

std::optional<int> TableRow::RequiredInt(std::string_view colume) {
    JTokenPtr cell = reader_[colume];
    auto value = ReadWholeNumber(cell);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        Problem("column \"" + std::string(colume) + "\" is not a whole number (" + Describe(cell) + ")");
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Out-of-range values take the fallback and are not clamped, unlike in SaveSection::Int. A missing
// cell is logged too, whereas a missing save field is silent.
int TableRow::Int(std::string_view colume, int fallback) {
    JTokenPtr cell = reader_[colume];
    auto value = ReadWholeNumber(cell);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        Problem("column \"" + std::string(colume) + "\" is not a whole number (" + Describe(cell) +
                "); using " + std::to_string(fallback));
        return fallback;
    }
    return static_cast<int>(*value);
}

float TableRow::Float(std::string_view colume, float fallback) {
    JTokenPtr cell = reader_[colume];
    auto value = ReadFloatNumber(cell);
    if (!value) {
        Problem("column \"" + std::string(colume) + "\" is not a number (" + Describe(cell) + "); using " +
                KaloPlugin::Data::Json::NumberText(fallback));
        return fallback;
    }
    return *value;
}

std::string TableRow::String(std::string_view colume) {
    JTokenPtr cell = reader_[colume];
    if (cell->IsString()) return cell->AsString();
    if (cell->IsNumber()) return cell->ToString();
    Problem("column \"" + std::string(colume) + "\" is not a text (" + Describe(cell) + "); using \"\"");
    return {};
}

std::vector<float> TableRow::FloatList(std::string_view colume) {
    std::vector<std::string> problems;
    auto list = ParseFloatList(reader_[colume], problems);
    // The parser knows neither row nor column, so it collects its complaints and they are logged
    // here with both. The returned list holds what could be read and may be shorter than the cell.
    for (const auto& problem : problems) Problem("list column \"" + std::string(colume) + "\" " + problem);
    return list;
}

std::vector<int> TableRow::IntList(std::string_view colume) {
    std::vector<std::string> problems;
    auto list = ParseIntList(reader_[colume], problems);
    for (const auto& problem : problems) Problem("list column \"" + std::string(colume) + "\" " + problem);
    return list;
}

// ---- SaveSection ----

SaveSection::SaveSection(const JObjectPtr& save, std::string_view key, std::string_view logPrefix)
    : prefix_(logPrefix) {
    if (!save) return;
    JTokenPtr member = (*save)[key];
    if (member->IsNone()) return;
    // From here on a null `object_` stands for an absent member as well as one of the wrong kind;
    // the getters test it first and give their fallbacks.
    object_ = member->GetObject();
    if (!object_) {
        eng::Log::Warning(std::string(prefix_) + " saved \"" + std::string(key) + "\" is not an object (" +
                          Describe(member) + "); starting from defaults");
    }
}

void SaveSection::Dropped(std::string_view what) const {
    eng::Log::Warning(std::string(prefix_) + " save: " + std::string(what));
}

int SaveSection::Int(std::string_view name, int fallback, int min, int max) const {
    if (!object_) return fallback;
    JTokenPtr token = (*object_)[name];
    if (token->IsNone()) return fallback;
    auto value = ReadWholeNumber(token);
    if (!value) {
        Dropped("\"" + std::string(name) + "\" is not a number (" + Describe(token) + "); using " +
                std::to_string(fallback));
        return fallback;
    }
    // A readable number outside the limits goes to the nearer limit, not to the fallback: with
    // fallback 5 and limits 0..10, a saved 12 gives 10, -3 gives 0 and "abc" gives 5. The
    // comparison is made in 64 bits, before narrowing, so a huge value cannot wrap into range.
    if (*value < min || *value > max) {
        const int clamped = *value < min ? min : max;
        Dropped("\"" + std::string(name) + "\" = " + std::to_string(*value) + " is outside " +
                std::to_string(min) + ".." + std::to_string(max) + "; using " + std::to_string(clamped));
        return clamped;
    }
    return static_cast<int>(*value);
}

int64_t SaveSection::Long(std::string_view name, int64_t fallback) const {
    if (!object_) return fallback;
    JTokenPtr token = (*object_)[name];
    if (token->IsNone()) return fallback;
    auto value = ReadWholeNumber(token);
    if (!value) {
        Dropped("\"" + std::string(name) + "\" is not a number (" + Describe(token) + "); using " +
                std::to_string(fallback));
        return fallback;
    }
    return *value;
}

float SaveSection::Float(std::string_view name, float fallback) const {
    if (!object_) return fallback;
    JTokenPtr token = (*object_)[name];
    if (token->IsNone()) return fallback;
    auto value = ReadFloatNumber(token);
    if (!value) {
        Dropped("\"" + std::string(name) + "\" is not a number (" + Describe(token) + "); using " +
                KaloPlugin::Data::Json::NumberText(fallback));
        return fallback;
    }
    return *value;
}

JObjectPtr SaveSection::Child(std::string_view name) const {
    if (!object_) return nullptr;
    JTokenPtr token = (*object_)[name];
    if (token->IsNone()) return nullptr;
    auto child = token->GetObject();
    if (!child) Dropped("\"" + std::string(name) + "\" is not an object (" + Describe(token) + "); ignored");
    return child;
}

// A value outside int takes the fallback instead of being clamped; limits that depend on the item,
// such as a gift's highest level, are left to the caller.
int ReadSavedInt(const SaveSection& section, const JTokenPtr& token, std::string_view what, int fallback) {
    auto value = ReadWholeNumber(token);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        section.Dropped(std::string(what) + " is not a whole number (" + Describe(token) + "); using " +
                        std::to_string(fallback));
        return fallback;
    }
    return static_cast<int>(*value);
}

void ReadPerItemMembers(const SaveSection& section, const JObjectPtr& members, std::string_view field,
                        std::string_view itemNoun, const std::function<bool(int id, int value)>& apply) {
    if (!members) return;
    for (const JTokenPtr& member : *members) {
        const std::string& name = member->Name();
        auto id = ParseIndexName(name);
        if (!id) {
            section.Dropped("member \"" + name + "\" is not a " + std::string(itemNoun) + " number; dropped");
            continue;
        }
        auto entry = member->GetObject();
        if (!entry) {
            section.Dropped(std::string(itemNoun) + " " + name + " is not an object (" + Describe(member) +
                            "); dropped");
            continue;
        }
        JTokenPtr valueToken = (*entry)[field];
        // An entry without the field counts as 0 silently, an unreadable one as 0 with a warning,
        // and `apply` runs in both cases. For {"3": {"GiftLevel": 2}} with field "GiftLevel" it
        // gets (3, 2).
        const int value =
            valueToken->IsNone()
                ? 0
                : ReadSavedInt(section, valueToken,
                               std::string(itemNoun) + " " + name + " \"" + std::string(field) + "\"", 0);
        if (!apply(*id, value))
            section.Dropped("no " + std::string(itemNoun) + " has the id " + name + "; dropped");
    }
}

void ReadNumberedRows(KaloPlugin::Data::JsonLiteDB& db, std::string_view logPrefix, std::string_view table,
                      std::string_view itemNoun, std::string_view itemsNoun,
                      const std::function<void(TableRow& row, int id)>& read) {
    const auto cannotRead = [&](std::string_view problem) {
        return std::runtime_error(std::string(logPrefix) + " table \"" + std::string(table) + "\" " +
                                  std::string(problem) + "; no " + std::string(itemsNoun));
    };
    auto rows = db[table];
    if (!rows) throw cannotRead("is missing");
    std::set<int> ids;
    size_t position = 0;
    auto reader = rows->GetReader();
    while (reader.Read()) {
        TableRow row(reader, logPrefix, table);
        auto id = row.RequiredInt("ID");
        if (!id) {
            row.Problem("row left out");
            continue;
        }
        // `second` is false for an id already in the set, so the first row with an id wins and
        // later ones do not reach `read`.
        if (!ids.insert(*id).second) {
            row.Problem(std::string(itemNoun) + " id " + std::to_string(*id) + " occurs twice; row left out");
            continue;
        }
        read(row, *id);
        // `position` counts accepted rows, not table rows: ids 0, 1, 1, 2 pass once the second 1
        // is left out, while 0, 2, 1 logs both 2 and 1. The item is kept either way. Both sides
        // are widened to a signed type so that a negative id compares correctly.
        if (static_cast<long long>(*id) != static_cast<long long>(position))
            row.Problem(std::string(itemNoun) + " id " + std::to_string(*id) + " is not in position " +
                        std::to_string(position) + "; " + std::string(itemsNoun) +
                        " must be listed by id from 0");
        ++position;
    }
    if (position == 0) throw cannotRead("has no usable row");
}

}  // namespace GameClient
