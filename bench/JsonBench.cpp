// The JSON document model against RapidJSON's own DOM and nlohmann::json on the same table-shaped text,
// and writing a save-shaped document. Every allocation in the process is counted, so each parse reports
// how many heap blocks it took ("allocs").
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "AllocationCounter.h"
#include "data/json/Json.h"

namespace {

using namespace KaloPlugin::Data::Json;

// About 200 KB: an object of tables, each {"Columes":[...],"Values":[[...],...]} with ints, floats and
// texts (Chinese and English) as the shipped table asset has them.
const std::string& TableText() {
    // Built once, on the first call. RunParse fetches it before its loop, so neither the time nor
    // the allocations of building it enter a parse result.
    static const std::string text = [] {
        // A fixed seed with mt19937, whose sequence the standard defines, and plain modulo picks
        // give the same draws on every run, so results stay comparable.
        std::mt19937 rng(7);
        const char* words[] = {"经典皮肤",          "Classic", "霓虹之夜",     "Neon night",  "森林",
                               "能量护盾 提升十秒", "Shield",  "每日签到奖励", "Lucky wheel", "金币 x100"};
        std::string out = "{";
        // Eight tables of 330 rows by ten columns make 26,400 cells.
        for (int table = 0; table < 8; ++table) {
            if (table) out += ',';
            out += "\"Table" + std::to_string(table) + "\":{\"Columes\":[";
            const int columns = 10;
            for (int c = 0; c < columns; ++c)
                out += (c ? ",\"" : "\"") + std::string("Column") + std::to_string(c) + "\"";
            out += "],\"Values\":[";
            for (int row = 0; row < 330; ++row) {
                out += row ? ",[" : "[";
                for (int c = 0; c < columns; ++c) {
                    if (c) out += ',';
                    // The cell kind follows the column: 0, 4 and 8 hold a row-based integer, 1, 5
                    // and 9 a random integer, 2 and 6 a decimal, 3 and 7 a text.
                    switch (c % 4) {
                        case 0:
                            out += std::to_string(row * 10 + c);
                            break;
                        case 1:
                            out += std::to_string(static_cast<int>(rng() % 100000));
                            break;
                        case 2:
                            // to_string prints six decimals and the cut keeps six characters:
                            // 12.34 becomes "12.340000", then "12.340". The value stays below 100,
                            // so the decimal point always survives the cut.
                            out += std::to_string(static_cast<float>(rng() % 10000) / 100.0f).substr(0, 6);
                            break;
                        default:
                            // The words go in unescaped, which is valid only while none of them
                            // contains a quote, a backslash or a control character.
                            out += std::string("\"") + words[rng() % 10] + "\"";
                            break;
                    }
                }
                out += ']';
            }
            out += "]}";
        }
        out += "}";
        return out;
    }();
    return text;
}

// Times one call of parse per iteration. Whatever the callable creates locally is also destroyed
// inside that call, so teardown counts towards the time.
template <class ParseOnce>
void RunParse(benchmark::State& state, ParseOnce parse) {
    const std::string& text = TableText();
    size_t allocations = 0;
    for (auto _ : state) {
        // The count is sampled right around the call, so allocations made elsewhere in the process
        // between iterations stay out of the sum.
        const size_t before = benchsupport::AllocationCount();
        parse(text);
        allocations += benchsupport::AllocationCount() - before;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // The division makes this a mean per parse: 40 allocations over 10 iterations show as 4.
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["KB"] = static_cast<double>(text.size()) / 1024.0;
}

void BM_JsonParse_TokenTree(benchmark::State& state) {
    RunParse(state, [](const std::string& text) {
        JTokenPtr root = JToken::Parse(text);
        benchmark::DoNotOptimize(root.get());
    });
}
BENCHMARK(BM_JsonParse_TokenTree);

void BM_JsonParse_RapidJsonDom(benchmark::State& state) {
    RunParse(state, [](const std::string& text) {
        // The document owns the memory pool behind its values, so a new one per call makes each
        // parse start with an empty pool.
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        benchmark::DoNotOptimize(doc.IsObject());
    });
}
BENCHMARK(BM_JsonParse_RapidJsonDom);

// The fair peer of the game's parser: RapidJSON's DOM built in place on a copy of the text, as the game's
// parser works on a copy of its own, so strings are referenced where they lie instead of copied (the DOM
// above copies every string, which flatters a ratio against it).
void BM_JsonParse_RapidJsonDomInsitu(benchmark::State& state) {
    std::string copy;
    RunParse(state, [&copy](const std::string& text) {
        copy.assign(text);
        rapidjson::Document doc;
        doc.ParseInsitu<rapidjson::kParseStopWhenDoneFlag>(copy.data());
        benchmark::DoNotOptimize(doc.IsObject());
    });
}
BENCHMARK(BM_JsonParse_RapidJsonDomInsitu);

void BM_JsonParse_Nlohmann(benchmark::State& state) {
    RunParse(state, [](const std::string& text) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.is_object());
    });
}
BENCHMARK(BM_JsonParse_Nlohmann);

// Six module members of 10 to 40 mixed values each, small arrays among them, as the save document has.
JObjectPtr SaveShapedDocument() {
    const char* modules[] = {"ModGame",    "SkinModule", "SkillModule",
                             "GiftModule", "SignModule", "LuckyTurnModule"};
    // Paired by index with the names above; both arrays and the loop bound of 6 must change
    // together. The sizes add up to 122 values.
    const int sizes[] = {40, 12, 10, 24, 16, 20};
    JObjectPtr doc = JObject::New();
    for (int m = 0; m < 6; ++m) {
        JObjectPtr module = JObject::New();
        for (int i = 0; i < sizes[m]; ++i) {
            const std::string key = "value" + std::to_string(i);
            // The kind cycles with the index, so even the smallest module, with 10 values, gets
            // every kind, including one array at index 5; the 40-value module gets six arrays.
            switch (i % 6) {
                case 0:
                    module->Add(key, i * 1234);
                    break;
                case 1:
                    module->Add(key, 0.25f * static_cast<float>(i));
                    break;
                case 2:
                    // Too large for 32 bits, so the document also carries integers that need the
                    // 64-bit path.
                    module->Add(key, int64_t{1700000000000} + i);
                    break;
                case 3:
                    module->Add(key, i % 2 == 0);
                    break;
                case 4:
                    module->Add(key, "皮肤-" + std::to_string(i));
                    break;
                default:
                    // Index 5 gives [5,6,7,8].
                    module->Add(key, JArray::New(std::vector<int>{i, i + 1, i + 2, i + 3}));
                    break;
            }
        }
        doc->Add(modules[m], module);
    }
    return doc;
}

void BM_JsonWrite_SaveDocument(benchmark::State& state) {
    // Built once outside the loop, so only ToString and the release of its string are timed.
    const JObjectPtr doc = SaveShapedDocument();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = doc->ToString();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonWrite_SaveDocument);

void BM_JsonWrite_TableDocument(benchmark::State& state) {
    const JTokenPtr doc = JToken::Parse(TableText());
    for (auto _ : state) {
        std::string text = doc->ToString();
        benchmark::DoNotOptimize(text.data());
    }
    // Throughput is measured against the source text's size, the same base as in the parse
    // benchmarks, not against the length of the written string.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * TableText().size()));
}
BENCHMARK(BM_JsonWrite_TableDocument);

}  // namespace

namespace {
// RapidJSON's reader alone with a handler that builds nothing: what reading the text costs that library
// before any tree is built.
void BM_JsonParse_ReaderOnly(benchmark::State& state) {
    RunParse(state, [](const std::string& text) {
        // Numbers reach the handler as raw text without conversion, parsing ends after the root
        // value without checking what follows, and nesting is tracked on the reader's own stack
        // instead of by recursion.
        constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                                    rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag;
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::Reader reader;
        // The base handler accepts every event and stores nothing, so the reader runs through the
        // whole text.
        rapidjson::BaseReaderHandler<> handler;
        benchmark::DoNotOptimize(reader.Parse<kFlags>(stream, handler).IsError());
    });
}
BENCHMARK(BM_JsonParse_ReaderOnly);
void BM_JsonParse_ReaderOnlyInsitu(benchmark::State& state) {
    RunParse(state, [](const std::string& text) {
        constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag |
                                    rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag |
                                    rapidjson::kParseInsituFlag;
        // Static so that its capacity outlives the call: once it has grown to the text's size,
        // later copies allocate nothing.
        static std::string buffer;
        // In-situ parsing decodes strings inside the buffer and overwrites it, so every parse
        // needs a fresh copy. That copy is part of the measured time.
        buffer.assign(text);
        rapidjson::InsituStringStream stream(buffer.data());
        rapidjson::Reader reader;
        rapidjson::BaseReaderHandler<> handler;
        benchmark::DoNotOptimize(reader.Parse<kFlags>(stream, handler).IsError());
    });
}
BENCHMARK(BM_JsonParse_ReaderOnlyInsitu);
}  // namespace
