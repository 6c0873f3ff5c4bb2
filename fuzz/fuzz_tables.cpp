// Arbitrary text as the "Data" asset: parse it, load it as the table database and read every cell of
// every table through a reader, the way the modules do. Malformed shapes may only raise the model's
// JSON errors.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/table/JsonLiteDB.h"

using KaloPlugin::Data::JsonLiteDB;
namespace Json = KaloPlugin::Data::Json;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonLiteDB db;
    try {
        db.Load(Json::JObject::OptParse(text));
    } catch (const Json::JsonException&) {
        return 0;
    }
    for (const auto& name : db.TableNames()) {
        const auto table = db[name];
        if (!table) __builtin_trap();
        auto reader = table->GetReader();
        while (reader.Read()) {
            for (const auto& colume : table->ColumeNames()) {
                const Json::JTokenPtr cell = reader[colume];
                if (!cell) __builtin_trap();
                (void)cell->OptInt(0);
                (void)cell->OptString("");
            }
            (void)reader["no such column"]->IsNone();
            (void)reader.ToString();
        }
        (void)table->GetValue(-1, 0);
        (void)table->GetValue(table->RowsCount(), 0);
    }
    return 0;
}
