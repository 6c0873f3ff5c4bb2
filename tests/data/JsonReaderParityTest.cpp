// The parser against the RapidJSON reader the game's stored documents were always read with: the same
// texts accepted (with the same strings, names and structure) and refused (with the same message and
// offset), over edge cases of every token and seeded mutations of a document that holds them all.
#include <gtest/gtest.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/json/Json.h"

namespace {

using namespace KaloPlugin::Data::Json;

// The reader's events in the form TreeWalk writes a token tree, noting whether an object repeats a name
// (the tree keeps one member for it, so the walks then differ by design).
class ReaderEvents : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ReaderEvents> {
  public:
    // One mark per event, with texts and names written out: {"a":[1,true]} becomes {ka;[#;t;]}.
    std::string walk;
    bool repeatsName = false;

    bool Null() { return Add("n;"); }
    bool Bool(bool b) { return Add(b ? "t;" : "f;"); }
    // With numbers passed as strings, the reader reports each number here. The digits are dropped,
    // so the comparison covers whether a number is accepted and where it stands, not its value.
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return Add("#;"); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return Add("s" + std::string(text, length) + ";");
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // insert reports false for a name the innermost open object already has; equal names in
        // different objects do not count.
        if (!names_.back().insert(std::string(text, length)).second) repeatsName = true;
        return Add("k" + std::string(text, length) + ";");
    }
    bool StartObject() {
        names_.emplace_back();
        return Add("{");
    }
    bool EndObject(rapidjson::SizeType) {
        names_.pop_back();
        return Add("}");
    }
    bool StartArray() { return Add("["); }
    bool EndArray(rapidjson::SizeType) { return Add("]"); }

  private:
    // Returning true tells the reader to go on; false would stop it with a termination error.
    bool Add(const std::string& event) {
        walk += event;
        return true;
    }
    // One set per open object, innermost last. A name can only come inside an open object, so
    // back() has a set to work on.
    std::vector<std::set<std::string>> names_;
};

// Appends to out in the marks of ReaderEvents; both must change together. It uses one call level
// per nesting level, which is fine for the shallow texts here.
void TreeWalk(const JToken& token, std::string& out) {
    if (token.IsNull()) out += "n;";
    if (token.IsBool()) out += token.AsBool() ? "t;" : "f;";
    if (token.IsNumber()) out += "#;";
    if (token.IsString()) out += "s" + token.AsString() + ";";
    if (token.IsObject() || token.IsArray()) {
        out += token.IsObject() ? "{" : "[";
        for (const JTokenPtr& child : *token.AsCollection()) {
            if (token.IsObject()) out += "k" + child->Name() + ";";
            TreeWalk(*child, out);
        }
        out += token.IsObject() ? "}" : "]";
    }
}

// What the reader makes of text: its walk, or the parser's message for its error.
struct Outcome {
    // One field can serve both results: a walk begins with n, t, f, #, s or a bracket, so it
    // cannot equal a message that begins with "Malformed".
    std::string walkOrError;
    bool repeatsName = false;
};

Outcome ReaderOutcome(const std::string& text) {
    // The flags define the behaviour being compared: text after the first value is ignored,
    // nesting does not use the call stack, and strings are decoded inside the buffer.
    constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag |
                                rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag;
    // Decoding in place overwrites the buffer, and the caller still needs the original for the
    // parser and for its message. The stream has no length and ends at the first zero byte.
    std::string copy = text;
    rapidjson::InsituStringStream stream(copy.data());
    rapidjson::Reader reader;
    ReaderEvents events;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, events);
    if (result.IsError()) {
        return {"Malformed JSON text at offset " + std::to_string(result.Offset()) + ": " +
                rapidjson::GetParseError_En(result.Code())};
    }
    return {events.walk, events.repeatsName};
}

// The text must not be empty: Parse gives a null handle for empty text, and the walk needs a
// token.
Outcome ParserOutcome(const std::string& text) {
    try {
        const JTokenPtr root = JToken::Parse(text);
        std::string walk;
        TreeWalk(*root, walk);
        return {walk};
    } catch (const JsonException& e) {
        return {e.what()};
    }
}

void ExpectSameOutcome(const std::string& text) {
    const Outcome reader = ReaderOutcome(text);
    // Set only when the reader accepted the text, so a broken text with a repeated name is still
    // compared by its message. For an accepted one, just the acceptance is checked.
    if (reader.repeatsName) {
        EXPECT_NO_THROW(JToken::Parse(text)) << text;
        return;
    }
    EXPECT_EQ(ParserOutcome(text).walkOrError, reader.walkOrError) << "text: " << text;
}

TEST(JsonReaderParity, EdgeCasesOfEveryToken) {
    // 400 nines lie far above the double range, which ends near 1.8e308, and so test overflow with
    // and without a fraction or exponent. The text with 500 zeros does the opposite: 1e-501 times
    // 1e700 is 1e199, in range in spite of its large exponent.
    const std::string big(400, '9');
    // No expected results are listed, since the reader supplies them. Texts with a zero byte are
    // given their length, for otherwise the string would end at that byte: "[1]\0x" has 5 bytes.
    const std::string texts[] = {
        // structure and white space
        " \t\r\n[ 1 , [ ] , { } , { \"a\" : [ ] } ] ",
        "]",
        "}",
        ",",
        ":",
        "\t",
        "[",
        "[1",
        "[1,",
        "[1,]",
        "[1 2]",
        "{",
        "{\"a\"",
        "{\"a\":",
        "{\"a\":1",
        "{\"a\":1,",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{1:2}",
        "{,}",
        "[,1]",
        "[1]]",
        "{\"a\":1}}",
        "\f[1]",
        "[\f1]",
        "\v1",
        // literals
        "true",
        "false",
        "null",
        "tru",
        "nul",
        "fals",
        "trUe",
        "[true,nulL]",
        "nullx",
        "[nullx]",
        // strings: escapes, surrogates, control characters, bytes above 0x7F
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u0041\u00e9\u4E2D\uFFFF")",
        R"("\ud83d\ude00")",
        R"("\uD800")",
        R"("\ud800\u0041")",
        R"("\ud800x")",
        R"("\udc00")",
        R"("\u12")",
        R"("\u12G4")",
        R"("\x")",
        R"("\)",
        "\"a\x01\"",
        "\"a\x1f\"",
        "\"\x7f\xc3\xa9\xff\x80\"",
        "\"open",
        "\"",
        R"("\u0000")",
        R"({"k\n":1})",
        R"({"\ud83d\ude00":"v"})",
        // numbers
        "0",
        "-0",
        "01",
        "-01",
        "00",
        "-",
        "-a",
        ".5",
        "+1",
        "1.",
        "1.e5",
        "1e",
        "1e+",
        "1e-",
        "1E5",
        "1e-400",
        "1e308",
        "1e309",
        "1.5e308",
        "17.9e307",
        "0.01e310",
        "123456789012345678901234567890",
        "18446744073709551615",
        "18446744073709551616",
        "-9223372036854775809",
        "0.1234567890123",
        "1.5E+3",
        big,
        "-" + big,
        big + ".5",
        big + "e1",
        "0." + std::string(500, '0') + "1e700",
        "[" + std::string(300, '1') + "]",
        "[1e0309]",
        "[1x]",
        "[-]",
        "[0.]",
        // a NUL ends the text
        std::string("[1]\0x", 5),
        std::string("[1\0]", 4),
        std::string("\"a\0b\"", 5),
        std::string("\0", 1),
        std::string("tr\0e", 4),
        std::string("{\"a\0\":1}", 8),
        std::string("1.\0", 3),
    };
    for (const std::string& text : texts) ExpectSameOutcome(text);
}

// Plain runs of string text are found a word at a time: every stop at every place in the first words.
TEST(JsonReaderParity, StringStopsAtEveryPlaceOfAWord) {
    // These close the string, start a good or bad escape, or are bytes that a string may not hold
    // raw.
    const std::string stops[] = {"\"", "\\n", "\\u00e9", "\x01", "\x1f", std::string(1, '\0'), "\\q"};
    // Besides plain letters, the fillers use bytes close to the control range or with the high bit
    // set, which a test of a whole word could mistake for a stop.
    const std::string fillers[] = {"a", "\xe4\xb8\xad", "\x7f", " ", "\xff"};
    // Lengths up to 19 reach past two words of 8 bytes and into the leftover bytes.
    for (size_t length = 0; length < 20; ++length) {
        for (const std::string& filler : fillers) {
            std::string run;
            while (run.size() < length) run += filler;
            // The cut may fall inside a character: length 4 of the 3-byte filler leaves one whole
            // character and the first byte of the next, so broken sequences are compared too.
            run.resize(length);
            // at may equal length, which puts the stop behind the last filler byte.
            for (size_t at = 0; at <= length; ++at) {
                for (const std::string& stop : stops) {
                    ExpectSameOutcome("\"" + run.substr(0, at) + stop + run.substr(at) + "\"");
                    ExpectSameOutcome("{\"" + run.substr(0, at) + stop + run.substr(at) + "\":1}");
                }
            }
        }
    }
}

TEST(JsonReaderParity, MutatedDocuments) {
    const std::string document =
        R"({"Columes":["ID","Name_zh","Price"],"Values":[[1,"经典皮肤",2.5],[2,"Neon \"night\"",-0.25],)"
        R"([3,"\u80fd\ud83d\ude00",1E+20]],"flags":[true,false,null],"big":-9223372036854775808,)"
        R"("deep":{"a":{"b":[{},[],{"c":""}]}}, "spaced" : [ 0.000123 , 1e-5 , 12345678901 ] })";
    // A fixed seed, used with plain remainders and no library distribution, gives the same
    // mutations on every platform, so a failing text can be produced again.
    std::mt19937 rng(15);
    // The zero byte is appended on its own because one inside the literal would end the string
    // there.
    const std::string alphabet = std::string("{}[]\",:\\u0123456789aeE.+-tfnrl \t\n\x01\x7f\xe4\xff") + '\0';
    ExpectSameOutcome(document);
    // Every proper beginning of the document, from one byte up, so the text breaks off once inside
    // each token.
    for (size_t cut = 1; cut < document.size(); ++cut) ExpectSameOutcome(document.substr(0, cut));
    for (int round = 0; round < 4000; ++round) {
        std::string text = document;
        // One to three edits per round, each replacing a byte, inserting one or erasing up to
        // four.
        for (int edit = 0, edits = 1 + static_cast<int>(rng() % 3); edit < edits; ++edit) {
            const size_t at = rng() % text.size();
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    text[at] = c;
                    break;
                case 1:
                    text.insert(at, 1, c);
                    break;
                default:
                    text.erase(at, 1 + rng() % 4);
                    break;
            }
            // The next edit takes a remainder by the text's size, and the parser side needs some
            // text, so an emptied text is refilled.
            if (text.empty()) text = "[";
        }
        ExpectSameOutcome(text);
    }
}

}  // namespace
