/*
 * Reads the tip table into memory once and later turns a random draw into a single text. Init has
 * to run before GetRandomTip, which otherwise finds an empty list and returns an empty string. A
 * tip's ID, not its place in the list, ties it to the dictionary entry that may replace the
 * table's wording.
 */
#include "progress/tips/RandomTipModule.h"

#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "localization/TvText.h"
#include "progress/common/PlayerLanguage.h"
#include "progress/common/StoredValues.h"

namespace GameClient {
namespace {
using KaloPlugin::Localization::LanguageEnum;
constexpr std::string_view kLog = "[RandomTipModule]";
}  // namespace

const std::string& RandomTip::Text(LanguageEnum language) const {
    if (language == LanguageEnum::zh) return Tip_zh;
    if (language == LanguageEnum::zht) return Tip_zht;
    return Tip_en;
}

void RandomTipModule::Init(JsonLiteDB& db, const JObjectPtr&, std::function<void()> done) {
    randomTips_.clear();
    if (auto table = db[kTable]) {
        auto reader = table->GetReader();
        while (reader.Read()) {
            TableRow row(reader, kLog, kTable);
            RandomTip tip;
            tip.ID = row.Int("ID", reader.Index());
            tip.Tip_zh = row.String("Tip_zh");
            tip.Tip_en = row.String("Tip_en");
            tip.Tip_zht = row.String("Tip_zht");
            randomTips_.push_back(std::move(tip));
        }
    } else {
        eng::Log::Error(std::string(kLog) + " table \"RandomTip\" is missing; no tips");
    }
    // Called on the missing-table path too, so whoever waits for this module carries on without
    // tips.
    if (done) done();
}

std::string RandomTipModule::GetRandomTip() const {
    if (randomTips_.empty()) {
        eng::Log::Error(std::string(kLog) + " no tips to show");
        return {};
    }
    // Relies on Range leaving out its upper bound: with 5 tips the index runs from 0 to 4.
    const int index = eng::Random::Range(0, static_cast<int>(randomTips_.size()));
    const RandomTip& tip = randomTips_[static_cast<size_t>(index)];
    // On a TV box a tip that speaks of taps has a wording for the remote in the dictionary.
    const std::string tvKey = "RandomTip_" + std::to_string(tip.ID);
    // KeyFor handing back the same key means no other wording applies, and the table's text is
    // used.
    if (KaloUI::TvText::KeyFor(tvKey) != tvKey) return KaloUI::TvText::T(tvKey);
    return tip.Text(PlayerLanguage());
}

}  // namespace GameClient
