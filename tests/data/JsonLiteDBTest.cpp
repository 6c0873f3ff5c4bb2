/*
 * Tests the table database, which is loaded from one JSON text holding a list of columns and a
 * list of rows for each table. A reader walks the rows in order and fetches cells by column name,
 * while GetValue takes row and column numbers. A cell that does not exist comes back as a
 * placeholder token and not as a null pointer, so callers can chain calls on it. Text of the wrong
 * shape makes Load throw and leaves no tables behind.
 */
#include <gtest/gtest.h>

#include "data/table/JsonLiteDB.h"

using KaloPlugin::Data::JsonLiteDB;
using KaloPlugin::Data::TableFormatException;
namespace Json = KaloPlugin::Data::Json;

namespace {
// Row 2 of Skin and the only row of Odd have fewer values than columns. Load accepts such rows;
// the gap shows only when the cell is read.
constexpr const char* kData = R"({
  "Skin": {"Columes": ["ID", "Name", "UnlockValue"],
           "Values": [[0, "Classic", 0], [1, "Neon", 500.5], [2, "Short"]]},
  "Empty": {"Columes": ["ID"], "Values": []},
  "Odd": {"Columes": ["ID", "Name"], "Values": [[7]]}
})";

JsonLiteDB Loaded(std::string_view text = kData) {
    JsonLiteDB db;
    db.Load(text);
    return db;
}
}  // namespace

TEST(JsonLiteDB, ReaderWalksRowsInOrderReadingCellsByName) {
    const JsonLiteDB db = Loaded();
    ASSERT_TRUE(db.IsInited());
    EXPECT_EQ(db.TableNames(), (std::vector<std::string>{"Skin", "Empty", "Odd"}));
    const auto skin = db["Skin"];
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->RowsCount(), 3);
    EXPECT_EQ(skin->GetColumeOrdinal("UnlockValue"), 2);
    EXPECT_EQ(skin->GetColumeOrdinal("Missing"), -1);

    // The reader stands before the first row, so Read has to come first, and a while loop over
    // Read sees row 0 as well.
    auto reader = skin->GetReader();
    EXPECT_TRUE(reader["ID"]->IsNone()) << "no row is current before the first Read";
    std::vector<std::string> names;
    while (reader.Read()) names.push_back(reader["Name"]->AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"Classic", "Neon", "Short"}));
    EXPECT_FALSE(reader.Read()) << "stays false after the last row";
    // After the last row no row is current, which prints as null.
    EXPECT_EQ(reader.ToString(), "null");

    // A new reader has its own position and begins at the top again; two reads bring it to row 1.
    auto second = skin->GetReader();
    ASSERT_TRUE(second.Read());
    ASSERT_TRUE(second.Read());
    EXPECT_FLOAT_EQ(second["UnlockValue"]->AsFloat(), 500.5f);
    EXPECT_EQ(second.ToString(), R"([1,"Neon",500.5])");
}

TEST(JsonLiteDB, MissingCellsAreNamedPlaceholders) {
    const JsonLiteDB db = Loaded();
    const auto odd = db["Odd"];
    auto reader = odd->GetReader();
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader["ID"]->AsInt(), 7);
    const Json::JTokenPtr name = reader["Name"];
    EXPECT_TRUE(name->IsNone()) << "a short row";
    EXPECT_EQ(name->Name(), "Name");
    // Opt methods return the fallback for a placeholder, while As methods throw, so a column that
    // may be missing needs the Opt form.
    EXPECT_EQ(name->OptString("fallback"), "fallback");
    EXPECT_THROW(name->AsString(), Json::JInvalidTypeException);
    EXPECT_TRUE(reader["NoSuchColumn"]->IsNone());

    const auto skin = db["Skin"];
    struct Case {
        int row, colume;
    };
    // In turn: before the first row, after the last one, the value that short row 2 lacks, past
    // the last column, and the -1 that GetColumeOrdinal returns for an unknown name.
    for (const Case c : {Case{-1, 0}, Case{3, 0}, Case{2, 2}, Case{0, 3}, Case{0, -1}})
        EXPECT_TRUE(skin->GetValue(c.row, c.colume)->IsNone()) << c.row << "," << c.colume;
    EXPECT_EQ(skin->GetValue(2, 1)->AsString(), "Short");
    EXPECT_FALSE(skin->GetRow(-1));
    EXPECT_FALSE(skin->GetRow(3));
    // Counts the values that the row really holds; row 0 is complete with three.
    EXPECT_EQ(skin->GetRow(0)->Count(), 3);
}

TEST(JsonLiteDB, EmptyTablesUnknownTablesAndReset) {
    JsonLiteDB db = Loaded();
    EXPECT_FALSE(db["Empty"]->GetReader().Read());
    EXPECT_EQ(db["Gift"], nullptr);
    // Whoever holds this pointer shares ownership of the table, so Reset only gives up the
    // database's own share.
    const auto keptSkin = db["Skin"];
    db.Reset();
    EXPECT_FALSE(db.IsInited());
    EXPECT_EQ(db["Skin"], nullptr);
    EXPECT_TRUE(db.TableNames().empty());
    EXPECT_EQ(keptSkin->RowsCount(), 3) << "a table held by a module outlives the reset";
    // A table without columns and rows is valid and can be found by name.
    db.Load(R"({"Gift": {"Columes": [], "Values": []}})");
    EXPECT_TRUE(db["Gift"]);
    EXPECT_FALSE(db["Skin"]) << "Load replaces what was there";
    EXPECT_FALSE(JsonLiteDB()["Skin"]) << "a new database answers nothing";
}

TEST(JsonLiteDB, MalformedShapesThrowAClearErrorAndLeaveTheDatabaseEmpty) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Row numbers in the messages count from 0: in [[1], "row"] the second entry is row 1. An
    // empty text is reported as data that is not an object, while text that breaks off, as at the
    // end of this test, is a parser error.
    const Case cases[] = {
        {R"({"Skin": [1, 2]})", R"(Table "Skin": not an object)"},
        {R"({"Skin": {"Values": []}})", R"(Table "Skin": "Columes" is not an array)"},
        {R"({"Skin": {"Columes": {}, "Values": []}})", R"(Table "Skin": "Columes" is not an array)"},
        {R"({"Skin": {"Columes": ["ID"], "Values": 3}})", R"(Table "Skin": "Values" is not an array)"},
        {R"({"Skin": {"Columes": ["ID", 5], "Values": []}})",
         R"(Table "Skin": a column name is not a string)"},
        {R"({"Skin": {"Columes": ["ID", "ID"], "Values": []}})", R"(Table "Skin": column "ID" occurs twice)"},
        {R"({"Skin": {"Columes": ["ID"], "Values": [[1], "row"]}})",
         R"(Table "Skin": row 1 is not an array)"},
        {R"([1, 2])", "The table data is not a JSON object"},
        {"", "The table data is not a JSON object"},
    };
    for (const Case& c : cases) {
        // Starts from a filled database, so the checks after the failed Load also prove that the
        // earlier tables are gone.
        JsonLiteDB db = Loaded();
        try {
            db.Load(c.text);
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const TableFormatException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(db.IsInited()) << c.text;
        EXPECT_FALSE(db["Skin"]) << c.text;
    }
    JsonLiteDB db;
    EXPECT_THROW(db.Load("{\"Skin\": "), Json::JsonException) << "malformed text is the parser's error";
}
