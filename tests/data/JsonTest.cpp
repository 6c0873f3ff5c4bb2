// The JSON document model: reads under every expected type, look-up, building, parsing, writing, errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "data/json/Json.h"

namespace {

using namespace KaloPlugin::Data::Json;

// Gives the message of a JsonException, or a marker that equals no message, so an action that
// fails to throw shows up as a plain mismatch. Other exceptions pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonException& e) {
        return e.what();
    }
    return "<no error>";
}

// ---- the read families, class by class ----

std::string PlainText(const JPlain& v) {
    // The prefix names the type held in the variant, so a 12 held as int (i:12) and a 12 held as
    // 64-bit integer (l:12) do not compare equal.
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "null";
            else if constexpr (std::is_same_v<T, bool>)
                return x ? "b:true" : "b:false";
            else if constexpr (std::is_same_v<T, int32_t>)
                return "i:" + std::to_string(x);
            else if constexpr (std::is_same_v<T, int64_t>)
                return "l:" + std::to_string(x);
            else if constexpr (std::is_same_v<T, float>)
                return "f:" + NumberText(x);
            else if constexpr (std::is_same_v<T, double>)
                return "d:" + NumberText(x);
            else
                return "s:" + x;
        },
        v);
}

// The last branch takes int, int64_t and float. For a float, std::to_string writes six decimals,
// which is why the GetFloat column below reads 12.000000.
template <class T>
std::string Text(const T& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v ? "true" : "false";
    else if constexpr (std::is_same_v<T, std::string>)
        return "'" + v + "'";
    else if constexpr (std::is_same_v<T, JPlain>)
        return PlainText(v);
    else if constexpr (std::is_same_v<T, double>)
        return NumberText(v);
    else
        return std::to_string(v);
}
// An empty optional becomes "-", the same mark that Which uses for a null handle, so the Get
// columns read alike for values and collections.
template <class T>
std::string Text(const std::optional<T>& v) {
    return v ? Text(*v) : "-";
}

// "self" when the read gave the token itself, "def" for the default, "-" for a null handle.
const JCollectionPtr kDefaultCollection = JArray::New();
const JObjectPtr kDefaultObject = JObject::New();
const JArrayPtr kDefaultArray = JArray::New();
// Compares addresses and not values, so an equal copy does not pass for the token itself. "other"
// stands in no table row and therefore always shows as a failure.
std::string Which(const JTokenPtr& token, const JTokenPtr& result) {
    if (!result) return "-";
    if (result.get() == token.get()) return "self";
    if (result.get() == kDefaultCollection.get() || result.get() == kDefaultObject.get() ||
        result.get() == kDefaultArray.get())
        return "def";
    return "other";
}

// name is more than a label: the message of a refused read must contain it, followed by ().
struct Read {
    const char* name;
    std::function<std::string(const JTokenPtr&)> run;
};

// The order is fixed by the table below: nine As reads, eight Get reads, eight Opt reads. Adding
// or moving an entry means changing the same place in every row. The Opt defaults are odd values
// such as -1 and -1.5, so a default is easy to tell from a real result.
const std::vector<Read>& Reads() {
    static const std::vector<Read> reads = {
        {"AsBool", [](const JTokenPtr& t) { return Text(t->AsBool()); }},
        {"AsInt", [](const JTokenPtr& t) { return Text(t->AsInt()); }},
        {"AsLong", [](const JTokenPtr& t) { return Text(t->AsLong()); }},
        {"AsDouble", [](const JTokenPtr& t) { return Text(t->AsDouble()); }},
        {"AsString", [](const JTokenPtr& t) { return Text(t->AsString()); }},
        {"AsValue", [](const JTokenPtr& t) { return Text(t->AsValue()); }},
        {"AsCollection", [](const JTokenPtr& t) { return Which(t, t->AsCollection()); }},
        {"AsObject", [](const JTokenPtr& t) { return Which(t, t->AsObject()); }},
        {"AsArray", [](const JTokenPtr& t) { return Which(t, t->AsArray()); }},
        {"GetBool", [](const JTokenPtr& t) { return Text(t->GetBool()); }},
        {"GetInt", [](const JTokenPtr& t) { return Text(t->GetInt()); }},
        {"GetFloat", [](const JTokenPtr& t) { return Text(t->GetFloat()); }},
        {"GetString", [](const JTokenPtr& t) { return Text(t->GetString()); }},
        {"GetValue", [](const JTokenPtr& t) { return Text(t->GetValue()); }},
        {"GetCollection", [](const JTokenPtr& t) { return Which(t, t->GetCollection()); }},
        {"GetObject", [](const JTokenPtr& t) { return Which(t, t->GetObject()); }},
        {"GetArray", [](const JTokenPtr& t) { return Which(t, t->GetArray()); }},
        {"OptBool", [](const JTokenPtr& t) { return Text(t->OptBool(false)); }},
        {"OptInt", [](const JTokenPtr& t) { return Text(t->OptInt(-1)); }},
        {"OptDouble", [](const JTokenPtr& t) { return Text(t->OptDouble(-1.5)); }},
        {"OptString", [](const JTokenPtr& t) { return Text(t->OptString("d")); }},
        {"OptValue", [](const JTokenPtr& t) { return Text(t->OptValue(std::string("d"))); }},
        {"OptCollection", [](const JTokenPtr& t) { return Which(t, t->OptCollection(kDefaultCollection)); }},
        {"OptObject", [](const JTokenPtr& t) { return Which(t, t->OptObject(kDefaultObject)); }},
        {"OptArray", [](const JTokenPtr& t) { return Which(t, t->OptArray(kDefaultArray)); }},
    };
    return reads;
}

// make builds the token while the test runs, so each row has a fresh one.
struct ReadRow {
    const char* label;
    std::function<JTokenPtr()> make;
    std::vector<const char*> expected;  // one per read, "!" when the read raises JInvalidTypeException
};

// On a kind that does not fit, As raises, Get gives nothing and Opt gives its default. Opt alone
// also converts text: for the string "12", AsInt raises, GetInt is empty and OptInt gives 12. A
// JLong read as int loses its high bits: 5000000000 minus 4294967296 is 705032704. A JFloat of
// -12.9 read as double shows the float's exact value, -12.899999618530273, while its own text
// stays -12.9.
TEST(JsonReads, EveryClassAnswersEveryReadAsTheTableSays) {
    // clang-format off
    const std::vector<ReadRow> rows = {
        {"JBool", [] { return JToken::Create(true); },
         {"true", "!", "!", "!", "!", "b:true", "!", "!", "!",
          "true", "-", "-", "-", "b:true", "-", "-", "-",
          "true", "-1", "-1.5", "'True'", "b:true", "def", "def", "def"}},
        {"JInt", [] { return JToken::Create(12); },
         {"!", "12", "12", "12", "!", "i:12", "!", "!", "!",
          "-", "12", "12.000000", "-", "i:12", "-", "-", "-",
          "false", "12", "12", "'12'", "i:12", "def", "def", "def"}},
        {"JLong keeps the low 32 bits as int", [] { return JToken::Create(int64_t{5000000000}); },
         {"!", "705032704", "5000000000", "5000000000", "!", "l:5000000000", "!", "!", "!",
          "-", "705032704", "5000000000.000000", "-", "l:5000000000", "-", "-", "-",
          "false", "705032704", "5000000000", "'5000000000'", "l:5000000000", "def", "def", "def"}},
        {"JFloat truncates toward zero", [] { return JToken::Create(-12.9f); },
         {"!", "-12", "-12", "-12.899999618530273", "!", "f:-12.9", "!", "!", "!",
          "-", "-12", "-12.900000", "-", "f:-12.9", "-", "-", "-",
          "false", "-12", "-12.899999618530273", "'-12.9'", "f:-12.9", "def", "def", "def"}},
        {"JDouble", [] { return JToken::Create(2.75); },
         {"!", "2", "2", "2.75", "!", "d:2.75", "!", "!", "!",
          "-", "2", "2.750000", "-", "d:2.75", "-", "-", "-",
          "false", "2", "2.75", "'2.75'", "d:2.75", "def", "def", "def"}},
        {"JString of a number", [] { return JToken::Create("12"); },
         {"!", "!", "!", "!", "'12'", "s:12", "!", "!", "!",
          "-", "-", "-", "'12'", "s:12", "-", "-", "-",
          "false", "12", "12", "'12'", "s:12", "def", "def", "def"}},
        {"JString of a boolean", [] { return JToken::Create(" tRUe "); },
         {"!", "!", "!", "!", "' tRUe '", "s: tRUe ", "!", "!", "!",
          "-", "-", "-", "' tRUe '", "s: tRUe ", "-", "-", "-",
          "true", "-1", "-1.5", "' tRUe '", "s: tRUe ", "def", "def", "def"}},
        {"JObject", [] { return JTokenPtr(JObject::New()); },
         {"!", "!", "!", "!", "!", "!", "self", "self", "!",
          "-", "-", "-", "-", "-", "self", "self", "-",
          "false", "-1", "-1.5", "'d'", "s:d", "self", "self", "def"}},
        {"JArray", [] { return JTokenPtr(JArray::New()); },
         {"!", "!", "!", "!", "!", "!", "self", "!", "self",
          "-", "-", "-", "-", "-", "self", "-", "self",
          "false", "-1", "-1.5", "'d'", "s:d", "self", "def", "self"}},
        {"JNull", [] { return JToken::Create(nullptr); },
         {"!", "!", "!", "!", "!", "!", "!", "!", "!",
          "-", "-", "-", "-", "-", "-", "-", "-",
          "false", "-1", "-1.5", "'d'", "s:d", "def", "def", "def"}},
        {"JNone", [] { return JTokenPtr(JNone::New("x")); },
         {"!", "!", "!", "!", "!", "!", "!", "!", "!",
          "-", "-", "-", "-", "-", "-", "-", "-",
          "false", "-1", "-1.5", "'d'", "s:d", "def", "def", "def"}},
    };
    // clang-format on
    for (const ReadRow& row : rows) {
        // Must stop the test when it fails, since the loop below uses the same index for both
        // lists.
        ASSERT_EQ(row.expected.size(), Reads().size()) << row.label;
        const JTokenPtr token = row.make();
        for (size_t i = 0; i < Reads().size(); ++i) {
            std::string got;
            try {
                got = Reads()[i].run(token);
            } catch (const JInvalidTypeException& e) {
                got = "!";
                // Checks that the error names the read that was called and not another one used
                // inside it.
                EXPECT_NE(std::string(e.what()).find(std::string(Reads()[i].name) + "()"), std::string::npos)
                    << e.what();
            }
            EXPECT_EQ(got, row.expected[i]) << row.label << " / " << Reads()[i].name;
        }
    }
}

// Text that cannot be read as the wanted type gives the default, which is chosen to differ from
// any partial result.
TEST(JsonReads, StringTextParsesAsNumbersOnlyWhenItIsOne) {
    EXPECT_EQ(JString::New("-7")->OptLong(1), -7);
    EXPECT_EQ(JString::New("+7")->OptInt(1), 7);
    // An int read takes whole numbers only: "12.5" gives the default 1 and is not cut to 12.
    EXPECT_EQ(JString::New("12.5")->OptInt(1), 1);
    // Text beyond 32 bits also gives the default, unlike a JLong token, which keeps its low bits.
    EXPECT_EQ(JString::New("99999999999")->OptInt(1), 1);
    EXPECT_EQ(JString::New("12abc")->OptInt(1), 1);
    // Spaces around the number and an exponent are accepted for fractions.
    EXPECT_FLOAT_EQ(JString::New(" 1.5e2 ")->OptFloat(0), 150.0f);
    EXPECT_EQ(JString::New("")->OptDouble(3.0), 3.0);
    // "yes" is not a boolean word, so the default comes back. The next line uses the same default,
    // which shows that "FALSE" really is read, whatever its case.
    EXPECT_EQ(JString::New("yes")->OptBool(true), true);
    EXPECT_EQ(JString::New("FALSE")->OptBool(true), false);
    // A JString holding null: its text is empty, its number reads give the default.
    const JValuePtr nullText = JValue::From(static_cast<const char*>(nullptr));
    EXPECT_EQ(nullText->OptInt(4), 4);
    EXPECT_EQ(nullText->OptString("d"), "");
    // AsValue still tells this null from an empty string, which the text read above cannot.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(nullText->AsValue()));
}

TEST(JsonReads, ConveniencesWithoutDefaultGiveEmptyCollections) {
    const JTokenPtr none = JNone::New("x");
    EXPECT_EQ(none->OptString(), "");
    EXPECT_TRUE(none->OptArray()->IsArray());
    EXPECT_EQ(none->OptArray()->Count(), 0);
    // With no default to go by, the general collection read settles on an array, not an object.
    EXPECT_TRUE(none->OptCollection()->IsArray());
    EXPECT_TRUE(none->OptObject()->IsObject());
    const JObjectPtr obj = JObject::New();
    // A token that already fits is returned itself, with no new empty collection made.
    EXPECT_EQ(obj->OptObject().get(), obj.get());
    EXPECT_EQ(obj->OptCollection().get(), obj.get());
    EXPECT_EQ(obj->ToJson().get(), obj.get());
}

enum class Kind { Zero, One, Two };

TEST(JsonReads, EnumsAndTypedForms) {
    const JObjectPtr obj = JObject::Parse(R"({"k":2,"s":"x","f":2.5})");
    // The stored number is the enumerator's value, so 2 is the third one, Two.
    EXPECT_EQ(obj["k"]->AsEnum<Kind>(), Kind::Two);
    EXPECT_EQ(obj["missing"]->OptEnum(Kind::One), Kind::One);
    EXPECT_THROW(obj["s"]->AsEnum<Kind>(), JInvalidTypeException);
    EXPECT_EQ(obj["k"]->As<int>(), 2);
    // The typed forms follow their families: As raises, Get gives an empty optional and Opt takes
    // a default.
    EXPECT_EQ(obj["s"]->Get<int>(), std::nullopt);
    EXPECT_EQ(obj["s"]->Opt<std::string>("d"), "x");
    // The conversion to int cuts the fraction, so 2.5 becomes 2.
    EXPECT_EQ(static_cast<int>(*obj["f"]), 2);
    EXPECT_EQ(static_cast<std::string>(*obj["s"]), "x");
}

// ---- the listed edge cases ----

TEST(JsonEdgeCases, MissingMemberIsANamedPlaceholder) {
    const JObjectPtr obj = JObject::New();
    // The handle is not null but points to a None token that carries the requested name, so a read
    // can be chained onto it and an error can say which member was missing.
    const JTokenPtr x = obj["x"];
    ASSERT_TRUE(x);
    EXPECT_TRUE(x->IsNone());
    EXPECT_EQ(x->Name(), "x");
    EXPECT_EQ(x->OptInt(5), 5);
    EXPECT_TRUE(x != nullptr);
    EXPECT_EQ(obj->Count(), 0) << "a look-up never changes the object";
    EXPECT_EQ(ErrorOf([&] { x->AsInt(); }), "Try to do AsInt() on None token! (name=\"x\")");
}

TEST(JsonEdgeCases, TextTwelveAndFractionTwelvePointNine) {
    const JObjectPtr obj = JObject::Parse(R"({"s":"12","f":12.9})");
    EXPECT_EQ(obj["s"]->OptInt(0), 12);
    // Only the Opt family reads numbers out of text; the same member raises here.
    EXPECT_THROW(obj["s"]->AsInt(), JInvalidTypeException);
    // The fraction is cut and not rounded, or the result would be 13.
    EXPECT_EQ(obj["f"]->AsInt(), 12);
}

TEST(JsonEdgeCases, IndexPastTheEndNamesIndexCountAndArray) {
    const JObjectPtr obj = JObject::Parse(R"({"list":[1,2,3]})");
    const JTokenPtr list = obj["list"];
    // With a count of 3 the valid indexes are 0 to 2. A negative index does not count from the
    // end, and Set cannot append by writing to index 3.
    EXPECT_EQ(ErrorOf([&] { list[3]; }), "Index 3 out of array range! (count=3,name=\"list\")");
    EXPECT_EQ(ErrorOf([&] { list[-1]; }), "Index -1 out of array range! (count=3,name=\"list\")");
    EXPECT_EQ(ErrorOf([&] { list->Set(3, 1); }), "Index 3 out of array range! (count=3,name=\"list\")");
    // A text key on an array must be a whole number: "2" below finds the third element, while "x"
    // and "1.5" are errors of type and not of range.
    EXPECT_EQ(ErrorOf([&] { list["x"]; }), "Try to do Get[string]() on Array token! (name=\"list\")");
    EXPECT_EQ(ErrorOf([&] { list->Set("1.5", 1); }),
              "Try to do Set[string]() on Array token! (name=\"list\")");
    EXPECT_EQ(list["2"]->AsInt(), 3);
    // The same two errors come through a dotted path, so a path into an array can throw where a
    // path into an object gives a placeholder.
    EXPECT_THROW(obj->Get("list.7"), JIndexOutOfRangeException);
    EXPECT_THROW(obj->Get("list.x"), JInvalidTypeException);
}

// Get follows the dots one segment at a time and does not throw where an object lacks a member;
// the placeholder's name tells how far it got.
TEST(JsonEdgeCases, PathThroughAMissingBranchNamesTheFirstUnreachableSegment) {
    const JObjectPtr obj = JObject::Parse(R"({"p":{"q":[10,{"r":"deep"}]},"n":5})");
    // a is looked up and found missing, so b is the first segment with nothing to be looked up in.
    EXPECT_EQ(obj->Get("a.b.c")->Name(), "b");
    EXPECT_TRUE(obj->Get("a.b.c")->IsNone());
    EXPECT_EQ(obj->Get("p.q.1.r")->AsString(), "deep");
    // n exists but is a number, so x cannot be reached in it. Direct indexing of a number throws
    // instead, as the next test shows.
    EXPECT_EQ(obj->Get("n.x")->Name(), "x");
    EXPECT_EQ(obj->Get("p.z")->Name(), "z");
    // A lone number has no members from the start, so the whole path becomes the name.
    EXPECT_EQ(JToken::Create(3)->Get("a.b")->Name(), "a.b");
}

// The message names the operator by its key type, Get[string] or Get[int], and gives the kind of
// token and its name, so the failing access can be found from the log alone.
TEST(JsonEdgeCases, OtherTokensRejectLookUpAndCount) {
    const JObjectPtr obj = JObject::Parse(R"({"n":1})");
    const JTokenPtr n = obj["n"];
    EXPECT_EQ(ErrorOf([&] { n["a"]; }), "Try to do Get[string]() on Number token! (name=\"n\")");
    EXPECT_EQ(ErrorOf([&] { n[0]; }), "Try to do Get[int]() on Number token! (name=\"n\")");
    EXPECT_EQ(ErrorOf([&] { n->Set(0, 1); }), "Try to do Set[int]() on Number token! (name=\"n\")");
    EXPECT_EQ(ErrorOf([&] { n->Set("a", 1); }), "Try to do Set[string]() on Number token! (name=\"n\")");
    EXPECT_EQ(ErrorOf([&] { n->Count(); }), "Try to do Count() on Number token! (name=\"n\")");
    // A token that was not put in an object has an empty name, and the message shows it as such.
    EXPECT_EQ(ErrorOf([&] { JNull::New()->AsObject(); }), "Try to do AsObject() on Null token! (name=\"\")");
}

TEST(JsonEdgeCases, SettingNullStoresJNull) {
    const JObjectPtr obj = JObject::New();
    // Four ways to say null: the literal, an empty handle, a null text pointer and an empty
    // optional. Each must store a JNull token, so that reading the member back gives a token and
    // not a null handle.
    obj->Set("a", nullptr);
    obj->Add("b", JTokenPtr());
    obj->Add("c", static_cast<const char*>(nullptr));
    obj->Add("d", std::optional<int>());
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_TRUE(obj[name]->IsNull()) << name;
    EXPECT_EQ(obj->ToString(), R"({"a":null,"b":null,"c":null,"d":null})");
    const JArrayPtr arr = JArray::New();
    arr->Add(nullptr);
    // Goes in front of the first element; the Set below then replaces the second, so the count
    // stays at 2.
    arr->Insert(0, JTokenPtr());
    arr->Set(1, nullptr);
    EXPECT_EQ(arr->ToString(), "[null,null]");
}

TEST(JsonEdgeCases, TypedParseOfTheWrongKind) {
    // Well-formed text of the wrong kind gives a null handle and no exception; malformed text
    // would throw.
    EXPECT_FALSE(JObject::Parse("[1]"));
    // Without a default, OptParse falls back to a new empty object, so the result can be used
    // without a check.
    EXPECT_TRUE(JObject::OptParse("[1]")->IsObject());
    EXPECT_EQ(JObject::OptParse("[1]")->Count(), 0);
    // A null default that is passed explicitly is respected and not replaced by an empty object.
    EXPECT_FALSE(JObject::OptParse("{bad", nullptr));
    EXPECT_FALSE(JArray::Parse("{}"));
    EXPECT_EQ(JArray::OptParse("oops")->Count(), 0);
    EXPECT_EQ(JArray::OptParse("[1,2]")->Count(), 2);
    const JArrayPtr fallback = JArray::New();
    // The fallback is returned as the same token, not as a copy.
    EXPECT_EQ(JArray::OptParse("{}", fallback).get(), fallback.get());
}

// ---- objects and arrays ----

TEST(JsonObject, SetReplacesInPlaceAndRenamesTheStoredToken) {
    const JObjectPtr obj = JObject::New();
    obj->Add("a", 1);
    obj->Add("b", 2);
    // Adding an existing name replaces the value, even by one of another kind, and keeps its
    // place, so a still comes before b.
    obj->Add("a", "again");
    const JIntPtr moved = JInt::New(9);
    // The token was made without a name; storing it gives it the name of its member.
    obj->Set("c", moved);
    // A whole number as key is turned into the member name "7", and obj[7] finds it the same way.
    obj->Set(7, true);
    EXPECT_EQ(obj->ToString(), R"({"a":"again","b":2,"c":9,"7":true})");
    EXPECT_EQ(moved->Name(), "c");
    EXPECT_EQ(obj[7]->AsBool(), true);
    EXPECT_EQ(obj->Keys().ToVector(), (std::vector<std::string>{"a", "b", "c", "7"}));
    EXPECT_TRUE(obj->Remove("b"));
    EXPECT_FALSE(obj->Remove("b"));
    EXPECT_EQ(obj->ToString(), R"({"a":"again","c":9,"7":true})");
    // TryGet gives a null handle for a missing member, where the index operator gives a
    // placeholder.
    EXPECT_FALSE(obj->TryGet("b"));
}

// One token cannot carry two names: adding it under a second name (in the same object or another, small
// or indexed) stores a copy, and both members read and write as added.
TEST(JsonObject, OneTokenAddedUnderTwoNamesKeepsBothMembers) {
    // The object is tried both empty and with 20 members already in it, so the two ways of finding
    // a member are both covered.
    for (int filler : {0, 20}) {
        SCOPED_TRACE(filler);
        const JObjectPtr obj = JObject::New();
        for (int i = 0; i < filler; ++i) obj->Add("f" + std::to_string(i), i);
        const JIntPtr five = JInt::New(5);
        obj->Add("a", five);
        // Add returns the token that was stored, which here is the copy: it is named b while five
        // keeps the name a.
        const JTokenPtr second = obj->Add("b", five);
        EXPECT_EQ(obj["a"]->OptInt(0), 5);
        EXPECT_EQ(obj["b"]->OptInt(0), 5);
        EXPECT_EQ(five->Name(), "a");
        EXPECT_EQ(second->Name(), "b");
        EXPECT_NE(obj->ToString().find(R"("a":5,"b":5})"), std::string::npos) << obj->ToString();

        const JObjectPtr other = JObject::New();
        other->Set("c", five);
        EXPECT_EQ(obj["a"]->OptInt(0), 5);
        EXPECT_EQ(other->ToString(), R"({"c":5})");
    }
    // A collection's copy is its own: changing one member does not change the other.
    const JObjectPtr doc = JObject::Parse(R"({"ModGame":{"Coin":84,"Skins":[1,2]}})");
    doc->Add("Copy", doc["ModGame"]);
    // Coin must change in the copy alone. A shared token would show 0 in both members.
    doc["Copy"]->Set("Coin", 0);
    EXPECT_EQ(doc->ToString(), R"({"ModGame":{"Coin":84,"Skins":[1,2]},"Copy":{"Coin":0,"Skins":[1,2]}})");
    // The same name in two objects shares the token, as before.
    const JObjectPtr kept = JObject::New();
    kept->Add("ModGame", doc["ModGame"]);
    // Because the token is shared, a change made through one object is seen through the other.
    EXPECT_EQ(kept["ModGame"].get(), doc["ModGame"].get());
}

TEST(JsonObject, LargeObjectsFindEveryMemberThroughTheirIndex) {
    const JObjectPtr obj = JObject::New();
    // 200 members are far more than the 20 used above for an indexed object, so each look-up must
    // go through the index.
    for (int i = 0; i < 200; ++i) obj->Add("m" + std::to_string(i), i);
    obj->Add("m17", -17);  // replaces in place
    // Takes out 67 members, 0 to 198 in steps of 3, and shifts those behind them, so an index that
    // kept the old positions would find the wrong member. 133 remain.
    for (int i = 0; i < 200; i += 3) EXPECT_TRUE(obj->Remove("m" + std::to_string(i)));
    int expectedCount = 0;
    for (int i = 0; i < 200; ++i) {
        const JTokenPtr m = obj["m" + std::to_string(i)];
        if (i % 3 == 0) {
            EXPECT_TRUE(m->IsNone()) << i;
        } else {
            ++expectedCount;
            EXPECT_EQ(m->AsInt(), i == 17 ? -17 : i);
        }
    }
    EXPECT_EQ(obj->Count(), expectedCount);
    // m0 was among those removed, so the order now starts with m1.
    EXPECT_EQ(*obj->Keys().begin(), "m1");
}

TEST(JsonObject, RepeatedNamesInTextKeepTheFirstPlaceAndTheLastValue) {
    std::string small = R"({"a":1,"b":2,"a":3})";
    EXPECT_EQ(JToken::Parse(small)->ToString(), R"({"a":3,"b":2})");
    std::string large = "{";
    for (int i = 0; i < 30; ++i) large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Repeats one name from the middle and the last one, in an object large enough to use the
    // index.
    large += R"("k5":"five","k29":"last"})";
    const JObjectPtr obj = JObject::Parse(large);
    EXPECT_EQ(obj->Count(), 30);
    EXPECT_EQ(obj["k5"]->AsString(), "five");
    // The position is checked as well as the name: the new value stands in sixth place, where k5
    // first appeared. The untouched neighbour k28 below must keep its own value.
    EXPECT_EQ(obj->Children()[5]->AsString(), "five");
    EXPECT_EQ(obj["k29"]->AsString(), "last");
    EXPECT_EQ(obj["k28"]->AsInt(), 28);
}

TEST(JsonArray, ListOperations) {
    const JArrayPtr arr = JArray::New(std::vector<int>{1, 2, 3});
    EXPECT_EQ(arr->First()->AsInt(), 1);
    EXPECT_EQ(arr->Last()->AsInt(), 3);
    EXPECT_FALSE(JArray::New()->First());
    // An insert index may equal the count, which appends. With five elements after the next line,
    // 5 would still be allowed and 6 is not.
    arr->Insert(3, "end");
    arr->Insert(0, 0.5);
    EXPECT_THROW(arr->Insert(6, 1), JIndexOutOfRangeException);
    EXPECT_EQ(arr->ToString(), R"([0.5,1,2,3,"end"])");
    // The search goes by equality, so a newly made token with the same value is found, at index 2
    // because 0.5 now stands in front.
    EXPECT_EQ(arr->IndexOf(JInt::New(2)), 2);
    EXPECT_FALSE(arr->Contains(JLong::New(2))) << "a JLong 2 is not a JInt 2";
    EXPECT_TRUE(arr->Remove(JString::New("end")));
    arr->RemoveAt(0);
    // Removing the text and the first element leaves three, so 3 is just past the end.
    EXPECT_THROW(arr->RemoveAt(3), JIndexOutOfRangeException);
    EXPECT_EQ(arr->ToString(), "[1,2,3]");
    std::vector<JTokenPtr> copy(5);
    // Fills slots 2 to 4 and needs the target to be large enough already. Starting at 3 would need
    // a sixth slot and is refused.
    arr->CopyTo(copy, 2);
    EXPECT_EQ(copy[4]->AsInt(), 3);
    EXPECT_THROW(arr->CopyTo(copy, 3), JIndexOutOfRangeException);
    const JObjectPtr holder = JObject::New();
    const JTokenPtr named = holder->Add("held", 5);
    arr->Add(named);
    EXPECT_EQ(arr->Last()->Name(), "held") << "adding to an array keeps the element's name";
    EXPECT_FALSE(arr->IsReadOnly());
    int sum = 0;
    for (const JTokenPtr& item : arr) sum += item->AsInt();
    // 1 + 2 + 3 from the array plus the 5 added from the other object.
    EXPECT_EQ(sum, 11);
}

TEST(JsonBuild, CreateFromValuesRangesAndDynamicValues) {
    // The C++ type decides the kind, not the size of the value: 1L becomes a Long although it
    // would fit an Int.
    EXPECT_EQ(JToken::Create(true)->Kind(), JKind::Bool);
    EXPECT_EQ(JToken::Create(1)->Kind(), JKind::Int);
    EXPECT_EQ(JToken::Create(1L)->Kind(), JKind::Long);
    EXPECT_EQ(JToken::Create(1.0f)->Kind(), JKind::Float);
    EXPECT_EQ(JToken::Create(1.0)->Kind(), JKind::Double);
    EXPECT_EQ(JToken::Create(std::string("s"))->Kind(), JKind::String);
    EXPECT_EQ(JToken::Create(std::optional<double>(2.0))->Kind(), JKind::Double);
    const JTokenPtr same = JObject::New();
    // A handle passes through unchanged, with no copy and no wrapping.
    EXPECT_EQ(JToken::Create(same).get(), same.get());
    const std::vector<std::vector<std::string>> nested = {{"a", "b"}, {}, {"c"}};
    EXPECT_EQ(JToken::Create(nested)->ToString(), R"([["a","b"],[],["c"]])");
    // An empty std::any stands for null, and a list inside the list must itself be a vector of
    // std::any.
    const std::vector<std::any> mixed = {1, std::string("x"), std::any(), 2.5f, std::vector<std::any>{true}};
    EXPECT_EQ(JToken::CreateFromAny(mixed)->ToString(), R"([1,"x",null,2.5,[true]])");
    // A vector of int is refused here, although the typed JArray::New takes one.
    const std::string error = ErrorOf([] { JToken::CreateFromAny(std::vector<int>{1}); });
    // Just the two ends of the message are checked, since the type name between them depends on
    // the compiler.
    EXPECT_EQ(error.rfind("Can not cast from ", 0), 0u) << error;
    EXPECT_TRUE(error.ends_with(" to JToken!")) << error;
    EXPECT_EQ(ErrorOf([] { JValue::From(JObject::New()); }), "Can not cast from Object to JValue!");
    // A bare null gives a String token that holds null and not a JNull, unlike adding null to an
    // object.
    EXPECT_EQ(JValue::From(nullptr)->Kind(), JKind::String);
}

// ---- equality ----

TEST(JsonEquality, ValuesByClassAndValueCollectionsByIdentity) {
    EXPECT_TRUE(JToken::Create(1) == JToken::Create(1));
    // The kinds must match as well as the values: an Int 1 and a Long 1 differ, and so do a Float
    // 1.0 and a Double 1.0.
    EXPECT_FALSE(JToken::Create(1) == JToken::Create(int64_t{1}));
    EXPECT_FALSE(JToken::Create(1.0f) == JToken::Create(1.0));
    EXPECT_TRUE(JToken::Create("a") == JToken::Create(std::string("a")));
    EXPECT_FALSE(JToken::Create("a") == JToken::Create("A"));
    // The name plays no part in equality, and two placeholders are equal even if they stand for
    // different members.
    EXPECT_TRUE(JTokenPtr(JNone::New("x")) == JTokenPtr(JNone::New("y")));
    EXPECT_TRUE(JTokenPtr(JNull::New()) == JTokenPtr(JNull::New()));
    EXPECT_FALSE(JTokenPtr(JNull::New()) == JTokenPtr(JNone::New()));
    // Two empty objects differ: collections are equal only when they are the same token, through
    // whatever type of handle.
    EXPECT_FALSE(JTokenPtr(JObject::New()) == JTokenPtr(JObject::New()));
    const JTokenPtr obj = JObject::New();
    EXPECT_TRUE(obj == JObjectPtr(obj.Cast<JObject>()));
    // A token that holds null is still a token, so it does not equal a null handle.
    EXPECT_FALSE(JTokenPtr(JNull::New()) == nullptr);
    EXPECT_TRUE(JTokenPtr() == JObjectPtr());
    // Differs from plain doubles, where NaN does not equal itself; without this, a NaN key could
    // not be found again in a hashed set.
    EXPECT_TRUE(JToken::Create(std::nan("")) == JToken::Create(std::nan("")));
    EXPECT_TRUE(JToken::Create(0.0) == JToken::Create(-0.0));
    // Equal tokens must have equal hashes. The two zeros differ in their bits, so the hash cannot
    // be taken from the raw bytes alone.
    EXPECT_EQ(JTokenHash{}(JToken::Create(0.0)), JTokenHash{}(JToken::Create(-0.0)));
    EXPECT_EQ(JTokenHash{}(JToken::Create(42)), 42u);

    // Int 1, text "1" and Long 1 are three different keys. The set takes the default hash, while
    // the map below names JTokenHash.
    std::unordered_set<JTokenPtr> set = {JToken::Create(1), JToken::Create("1"), JToken::Create(int64_t{1})};
    EXPECT_EQ(set.size(), 3u);
    EXPECT_TRUE(set.contains(JToken::Create("1")));
    std::unordered_map<JTokenPtr, int, JTokenHash> map;
    map[JToken::Create(7)] = 1;
    // A new handle with an equal value finds the same entry, so the count goes from 1 to 2 and the
    // map keeps one key.
    map[JToken::Create(7)] += 1;
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map[JToken::Create(7)], 2);
}

// ---- numbers ----

TEST(JsonNumbers, ParsedNumbersAreClassifiedByTheirText) {
    // written is the JSON text expected when the parsed token is written out again.
    struct Case {
        const char* text;
        JKind kind;
        const char* written;
    };
    // Without fraction or exponent a number becomes Int when it fits 32 bits, Long when it fits
    // 64, and Double beyond that: 2147483648 is the first Long. With either it becomes Float when
    // a float can reach its size, else Double: 3.5e38 is too large and 1e-50 too small. Digits
    // alone do not force a Double, so 0.30000000000000004 is kept as the Float 0.3. "-0" is an Int
    // and loses its sign; "-0.0" keeps it.
    const Case cases[] = {
        {"12", JKind::Int, "12"},
        {"-0", JKind::Int, "0"},
        {"2147483647", JKind::Int, "2147483647"},
        {"2147483648", JKind::Long, "2147483648"},
        {"-2147483648", JKind::Int, "-2147483648"},
        {"-2147483649", JKind::Long, "-2147483649"},
        {"9223372036854775807", JKind::Long, "9223372036854775807"},
        {"-9223372036854775808", JKind::Long, "-9223372036854775808"},
        {"9223372036854775808", JKind::Double, "9.223372036854776E+18"},
        {"0.1", JKind::Float, "0.1"},
        {"1e2", JKind::Float, "100.0"},
        {"1.5E3", JKind::Float, "1500.0"},
        {"123456.789", JKind::Float, "123456.79"},
        {"0.30000000000000004", JKind::Float, "0.3"},
        {"-0.0", JKind::Float, "-0.0"},
        {"3.4028235e38", JKind::Float, "3.4028235E+38"},
        {"3.5e38", JKind::Double, "3.5E+38"},
        {"1e-50", JKind::Double, "1E-50"},
        {"1.7976931348623157e308", JKind::Double, "1.7976931348623157E+308"},
    };
    for (const Case& c : cases) {
        const JTokenPtr t = JToken::Parse(c.text);
        // Stops the test on a null handle, which the next lines would otherwise use.
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->Kind(), c.kind) << c.text;
        EXPECT_EQ(t->ToJsonString(), c.written) << c.text;
    }
}

TEST(JsonNumbers, WrittenWithShortestDigitsInTheStoredLayout) {
    // json is what ToJsonString gives and plain is what ToString gives for the same token.
    struct Case {
        JTokenPtr token;
        const char* json;
        const char* plain;
    };
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const double dinf = std::numeric_limits<double>::infinity();
    // The JSON form adds ".0" to a whole fraction, so that 3.0 reads back as a Float and not an
    // Int; the plain form drops it. Exponents begin at 1E+15 for doubles and, for floats, after
    // seven digits: 1234567.0 is written out, 12345678 is not. Below 0.0001 both use an exponent,
    // with at least two digits. NaN and the infinities have no JSON form and are written as null.
    const Case cases[] = {
        {JToken::Create(3.0f), "3.0", "3"},
        {JToken::Create(1e20), "1E+20", "1E+20"},
        {JToken::Create(1e15), "1E+15", "1E+15"},
        {JToken::Create(1e14), "100000000000000.0", "100000000000000"},
        {JToken::Create(123456789012345.6), "123456789012345.6", "123456789012345.6"},
        {JToken::Create(1e7f), "1E+07", "1E+07"},
        {JToken::Create(1234567.0f), "1234567.0", "1234567"},
        {JToken::Create(12345678.0f), "1.2345678E+07", "1.2345678E+07"},
        {JToken::Create(0.0001), "0.0001", "0.0001"},
        {JToken::Create(0.00001), "1E-05", "1E-05"},
        {JToken::Create(0.000123f), "0.000123", "0.000123"},
        {JToken::Create(1.5e-7), "1.5E-07", "1.5E-07"},
        {JToken::Create(1e100), "1E+100", "1E+100"},
        {JToken::Create(0.1f), "0.1", "0.1"},
        {JToken::Create(0.1), "0.1", "0.1"},
        {JToken::Create(1.0 / 3), "0.3333333333333333", "0.3333333333333333"},
        {JToken::Create(1.0f / 3), "0.33333334", "0.33333334"},
        {JToken::Create(0.0), "0.0", "0"},
        {JToken::Create(-0.0f), "-0.0", "-0"},
        {JToken::Create(-2.5), "-2.5", "-2.5"},
        {JToken::Create(fnan), "null", "NaN"},
        {JToken::Create(dinf), "null", "Infinity"},
        {JToken::Create(-dinf), "null", "-Infinity"},
        {JToken::Create(-7), "-7", "-7"},
        {JToken::Create(int64_t{-9000000000}), "-9000000000", "-9000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.token->ToJsonString(), c.json) << c.plain;
        EXPECT_EQ(c.token->ToString(), c.plain) << c.json;
    }
    const JArrayPtr arr = JArray::New();
    arr->Add(fnan);
    arr->Add(3.0f);
    // A collection writes its elements in their JSON form, so 3.0 keeps its fraction even though
    // ToString was called.
    EXPECT_EQ(arr->ToString(), "[null,3.0]");
}

// ---- text ----

TEST(JsonText, ScalarTextForms) {
    // ToString gives a boolean with a capital and a text without quotes; ToJsonString gives what a
    // parser accepts.
    EXPECT_EQ(JToken::Create(true)->ToString(), "True");
    EXPECT_EQ(JToken::Create(false)->ToJsonString(), "false");
    EXPECT_EQ(JToken::Create("a\"b")->ToString(), "a\"b");
    EXPECT_EQ(JToken::Create("a\"b")->ToJsonString(), R"("a\"b")");
    EXPECT_EQ(JNull::New()->ToString(), "null");
    EXPECT_EQ(JNone::New("x")->ToString(), "null");
    const JObjectPtr obj = JObject::New();
    // A placeholder stored as a member, like a text that holds null, is written as null, so the
    // output stays valid JSON.
    obj->Add("none", JNone::New("gone"));
    obj->Add("text", JValue::From(static_cast<const char*>(nullptr)));
    EXPECT_EQ(obj->ToString(), R"({"none":null,"text":null})");
}

TEST(JsonText, StringsAreEscapedAndUtf8PassesThrough) {
    // 13 is the number of bytes in the literal without its closing zero. The zero byte to be
    // tested is added separately, followed by characters of three and four bytes.
    const std::string raw = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f", 13) + std::string(1, '\0') + "中文😀";
    const JObjectPtr obj = JObject::New();
    obj->Add("k\"ey", raw);
    const std::string text = obj->ToString();
    // The slash stays as it is, control characters without a short escape use four hex digits in
    // capitals, and characters beyond ASCII are copied.
    EXPECT_EQ(text, "{\"k\\\"ey\":\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001F\\u0000中文😀\"}");
    const JObjectPtr back = JObject::Parse(text);
    EXPECT_EQ(back["k\"ey"]->AsString(), raw);
    // The two escapes of a surrogate pair must join into one character of four bytes.
    EXPECT_EQ(JToken::Parse(R"("\u4e2d\ud83d\ude00")")->AsString(), "中😀");
}

TEST(JsonText, PrettyFormIndentsFourSpaces) {
    const JObjectPtr obj = JObject::Parse(R"({"a":[1,{"b":true}],"e":{},"f":[]})");
    // Each level adds four spaces, and an empty object or array stays on one line.
    EXPECT_EQ(obj->ToFormatString(),
              "{\n    \"a\": [\n        1,\n        {\n            \"b\": true\n        }\n    ],\n"
              "    \"e\": {},\n    \"f\": []\n}");
    // The indented text must parse back to the same document; the compact forms are compared
    // because they hold no layout.
    EXPECT_EQ(JObject::Parse(obj->ToFormatString())->ToString(), obj->ToString());
}

TEST(JsonParse, EmptyTextTrailingTextAndMalformedText) {
    // Empty text gives a null handle, whereas text of a single space throws, as the list below
    // shows.
    EXPECT_FALSE(JToken::Parse(""));
    // Parsing stops at the end of the first value, so what follows is ignored even if it is
    // broken.
    EXPECT_EQ(JToken::Parse("{\"a\":1} trailing [")->ToString(), R"({"a":1})");
    EXPECT_EQ(JToken::Parse("  7  ")->AsInt(), 7);
    EXPECT_EQ(JToken::Parse("01")->AsInt(), 0) << "the first value ends after the leading zero";
    // Besides cut-off and misplaced tokens, the list holds a lone surrogate, a number beyond the
    // double range and a comment, none of which is accepted.
    const char* malformed[] = {"{",           "[1,]",  "{\"a\"}", "{\"a\":}", "[1 2]",     "tru",
                               "1.",          ".5",    "-",       "\"open",   "{a:1}",     "[\"\\x\"]",
                               "\"\\ud800\"", "1e400", " ",       "// c\n1",  "{\"a\":1,}"};
    for (const char* text : malformed) {
        EXPECT_THROW(JToken::Parse(text), JsonException) << text;
        // With no default given, OptParse turns each of these errors into a null handle.
        EXPECT_FALSE(JToken::OptParse(text)) << text;
    }
    const JTokenPtr fallback = JInt::New(1);
    EXPECT_EQ(JToken::OptParse("[", fallback).get(), fallback.get());
    const std::string message = ErrorOf([] { JToken::Parse("[1,]"); });
    // Offsets count from zero: in "[1,]" the bracket that stands where a value should be is at 3.
    EXPECT_NE(message.find("offset 3"), std::string::npos) << message;
}

TEST(JsonParse, NestingIsLimitedToAThousandLevels) {
    // nested(2) gives "[[]]", so the argument is the number of open levels at the deepest point.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const JTokenPtr ok = JToken::Parse(nested(JToken::kMaxDepth));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->ToString(), nested(JToken::kMaxDepth));
    // One level more than the limit must fail, while the limit itself has just passed.
    const std::string tooDeep = ErrorOf([&] { JToken::Parse(nested(JToken::kMaxDepth + 1)); });
    EXPECT_NE(tooDeep.find("deeper than 1000 levels"), std::string::npos) << tooDeep;
    // Without the limit, 100000 open brackets could use up the call stack; the wanted result is an
    // exception, for arrays and objects alike.
    EXPECT_THROW(JToken::Parse(std::string(100000, '[')), JsonException);
    EXPECT_THROW(JToken::Parse(std::string(100000, '{')), JsonException);
    // The depth error is handled like other parse errors and gives the default.
    EXPECT_FALSE(JObject::OptParse("{\"a\":" + std::string(5000, '[') + "}", nullptr));
}

TEST(JsonParse, TreesBuiltDeeperThanAnyTextStillWriteAndDieWithoutRecursion) {
    // Far beyond the parser's limit, which applies to text only; a tree built in code may be this
    // deep.
    constexpr int kDepth = 300000;
    JArrayPtr root = JArray::New();
    JArrayPtr cursor = root;
    for (int i = 0; i < kDepth; ++i) {
        JArrayPtr child = JArray::New();
        cursor->Add(child);
        // The number follows the child, so each level reads [child,i] and the writer has to come
        // back to every level after finishing the one inside.
        cursor->Add(i);
        cursor = child;
    }
    // Lets go of the innermost array, so that releasing root below takes down the whole chain.
    cursor = nullptr;
    size_t expectedSize = 2 * (kDepth + 1);  // brackets
    // Each number adds its digits and one comma. With a depth of 3 the text is [[[[],2],1],0]: 8
    // brackets plus 3 times 2 gives 14 characters.
    for (int i = 0; i < kDepth; ++i) expectedSize += std::to_string(i).size() + 1;
    const std::string text = root->ToString();
    EXPECT_EQ(text.size(), expectedSize);
    EXPECT_TRUE(text.starts_with("[[[[")) << text.substr(0, 10);
    EXPECT_TRUE(text.ends_with(",2],1],0]"));
    // Looks at the innermost levels, where the empty array comes first and the numbers then count
    // down on the way out.
    EXPECT_NE(text.find("[[],299999],299998]"), std::string::npos);
    root = nullptr;  // must not overflow the stack
}

TEST(JsonParse, SharedSubtreesSurviveTheirParent) {
    // Outlives the document it is taken from, so the inner handle alone must keep its subtree
    // alive.
    JTokenPtr inner;
    {
        const JObjectPtr doc = JObject::Parse(R"({"a":{"b":[1,[2,[3]]]}})");
        inner = doc->Get("a.b");
    }
    EXPECT_EQ(inner->ToString(), "[1,[2,[3]]]");
    // The name is stored in the token itself, so it is still there when the parent has gone.
    EXPECT_EQ(inner->Name(), "b");
}

TEST(JsonParse, RoundTripsKeepTextAndKinds) {
    const char* texts[] = {
        R"({"Columes":["Id","Name","Price"],"Values":[[1,"皮肤",2.5],[2,"Skin",1E+20]]})",
        R"([true,false,null,"",{},[],-1,4294967296,0.5,1E-05,"\u0001"])",
        R"({"nested":{"deeper":{"deepest":[{"x":-0.0}]}}})",
    };
    for (const char* text : texts) {
        const JTokenPtr first = JToken::Parse(text);
        // The second writing is compared with the first and not with the source text, so the check
        // is that writing reaches a fixed form after one pass.
        const std::string written = first->ToString();
        const JTokenPtr second = JToken::Parse(written);
        EXPECT_EQ(second->ToString(), written) << text;
        // The indented form has to lead to the same compact text.
        EXPECT_EQ(JToken::Parse(first->ToFormatString())->ToString(), written) << text;
    }
    // Second row, third column: 1E+20 has an exponent and lies within the float range, so its kind
    // is Float.
    EXPECT_EQ(JToken::Parse(texts[0])->Get("Values.1.2")->Kind(), JKind::Float);
}

}  // namespace
