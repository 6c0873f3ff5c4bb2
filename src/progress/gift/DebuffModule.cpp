/*
 * Loads the debuff rows into a list and looks them up by ID. Init rebuilds the list from scratch,
 * so pointers from GetDebuffByID do not survive another Init. Bad rows are reported and skipped or
 * repaired, and a missing table leaves the list empty; in both cases `done` still runs.
 */
#include "progress/gift/DebuffModule.h"

#include <set>

#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "progress/common/StoredValues.h"

namespace GameClient {
namespace {
constexpr std::string_view kLog = "[DebuffModule]";
}  // namespace

void DebuffModule::Init(JsonLiteDB& db, const JObjectPtr&, std::function<void()> done) {
    debuffs_.clear();
    if (auto table = db[kTable]) {
        std::set<int> ids;
        auto reader = table->GetReader();
        while (reader.Read()) {
            TableRow row(reader, kLog, kTable);
            auto id = row.RequiredInt("ID");
            // The missing-ID test comes first, since `*id` may not be read without a value. For
            // duplicates the earlier row wins: IDs 0, 1, 1, 2 leave three debuffs.
            if (!id || !ids.insert(*id).second) {
                row.Problem(id ? "debuff id " + std::to_string(*id) + " occurs twice; row left out" : "row left out");
                continue;
            }
            Debuff debuff;
            debuff.ID = *id;
            debuff.Name = row.String("Name");
            debuff.Description = row.String("Description");
            debuff.Duration = row.Float("Duration", 0);
            debuff.TrigerRatio = row.Float("TrigerRatio", 0);
            debuff.buffValue = row.FloatList("buffValue");
            if (debuff.Duration < 0) {
                row.Problem("negative duration; using 0");
                debuff.Duration = 0;
            }
            debuffs_.push_back(std::move(debuff));
        }
    } else {
        eng::Log::Error(std::string(kLog) + " table \"Debuff\" is missing; no debuffs");
    }
    if (done) done();
}

const Debuff* DebuffModule::GetDebuffByID(int _id) const {
    for (const Debuff& debuff : debuffs_) {
        if (debuff.ID == _id) return &debuff;
    }
    return nullptr;
}

}  // namespace GameClient
