/*
 * Loads the gifts from their table, lays the saved levels over them and raises a gift one level at
 * a time. ReadTable caps MaxLevel to what the value and price lists can serve, and the later
 * lookups by level rest on that cap. OnUnlocked and OnUpgraded count the price as spent, raise the
 * level, push the effect to CommonDefine and save; they change no balance themselves, so payment
 * is the caller's part. ShownPrice and EffectText serve the display from the same lists.
 */
#include "progress/gift/GiftModule.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "client/Client.h"
#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/ProgressServices.h"
#include "progress/common/StoredValues.h"

namespace GameClient {
namespace {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Localization::LanguageEnum;

constexpr std::string_view kLog = "[GiftModule]";

int CountDigits(std::string_view text) {
    return static_cast<int>(std::ranges::count_if(text, [](char c) { return c >= '0' && c <= '9'; }));
}

// The search resumes behind the inserted text, so a replacement that contains `from` cannot loop.
// `from` must not be empty.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string PercentOrPlain(float v) {
    if (v < 1) return GiftModule::NumberText(v * 100) + "%";
    return GiftModule::NumberText(v);
}

}  // namespace

const std::string& Gift::Name(LanguageEnum language) const {
    if (language == LanguageEnum::zht) return Name_zht;
    if (language == LanguageEnum::en) return Name_en;
    return Name_zh;
}

const std::string& Gift::DescriptionText(LanguageEnum language) const {
    if (language == LanguageEnum::zht) return Description_zht;
    if (language == LanguageEnum::en) return Description_en;
    return Description_zh;
}

int Gift::ShownPrice() const {
    // These are the entries OnUnlocked and OnUpgraded count as spent, so change them together.
    // With prices 100, 200, 300, unlocking and the step from level 1 both show 100, and the step
    // from level 2 shows 200.
    const size_t i = IsUnlock() ? static_cast<size_t>(GiftLevel - 1) : 0;
    return i < ConsumCondition.size() ? ConsumCondition[i] : 0;
}

void GiftModule::Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) {
    // The table comes first because saved levels are matched to its gifts and clamped to MaxLevel,
    // which ReadTable keeps at 0 or above as std::clamp requires. Loading does not call
    // ApplyLevel.
    ReadTable(db);
    SaveSection section(save, kSaveKey, kLog);
    ReadPerItemMembers(
        section, section.Child("GiftInfo"), "GiftLevel", "gift", [this, &section](int id, int level) {
            Gift* gift = FindGift(id);
            if (!gift) return false;
            const int kept = std::clamp(level, 0, gift->MaxLevel);
            if (kept != level) {
                section.Dropped("gift " + std::to_string(id) + " level " + std::to_string(level) +
                                " is outside 0.." + std::to_string(gift->MaxLevel) + "; using " +
                                std::to_string(kept));
            }
            gift->GiftLevel = kept;
            return true;
        });
    eng::Log::Info("gifts:" + gifts_.front().Description);  // the table gave at least one gift
    if (done) done();
}

void GiftModule::ReadTable(JsonLiteDB& db) {
    gifts_.clear();
    ReadNumberedRows(db, kLog, kTable, "gift", "gifts", [this](TableRow& row, int id) {
        Gift gift;
        gift.ID = id;
        gift.Name_zh = row.String("Name_zh");
        gift.Name_en = row.String("Name_en");
        gift.Name_zht = row.String("Name_zht");
        gift.IconName = row.String("IconName");
        gift.Description_zh = row.String("Description_zh");
        gift.Description_zht = row.String("Description_zht");
        gift.Description_en = row.String("Description_en");
        gift.MaxLevel = row.Int("MaxLevel", 0);
        gift.UnlockCondition = row.Int("UnlockCondition", 0);
        gift.GiftValue = row.FloatList("GiftValue");
        gift.ConsumCondition = row.IntList("ConsumCondition");

        // Every level needs its number(s) and a price; a shorter table caps the levels it can offer.
        const int valueLevels = static_cast<int>(gift.GiftValue.size()) - (gift.HasSecondValue() ? 3 : 0);
        // Second values sit three places behind the first ones, so three entries do not count as
        // levels: a two-valued gift with 6 values and 5 prices supports min(3, 5) = 3.
        const int supported =
            std::max(0, std::min(valueLevels, static_cast<int>(gift.ConsumCondition.size())));
        if (gift.MaxLevel < 0 || gift.MaxLevel > supported) {
            row.Problem("MaxLevel " + std::to_string(gift.MaxLevel) +
                        " needs more GiftValue or ConsumCondition entries; using " +
                        std::to_string(std::max(0, std::min(gift.MaxLevel, supported))));
            gift.MaxLevel = std::max(0, std::min(gift.MaxLevel, supported));
        }
        if (std::ranges::any_of(gift.ConsumCondition, [](int price) { return price < 0; })) {
            row.Problem("negative price; the gift cannot be bought");
            // With 0 here OnUnlocked refuses the gift, and a saved level is clamped to 0.
            gift.MaxLevel = 0;
        }
        gifts_.push_back(std::move(gift));
    });
}

JObjectPtr GiftModule::ToJsonValue() const {
    auto levels = JObject::New();
    for (const Gift& gift : gifts_) {
        // Locked gifts need no entry, since Init changes only the gifts it finds in the save.
        if (!gift.IsUnlock()) continue;
        auto entry = JObject::New();
        entry->Add("GiftLevel", gift.GiftLevel);
        levels->Add(std::to_string(gift.ID), entry);
    }
    auto value = JObject::New();
    value->Add("GiftInfo", levels);
    return value;
}

const Gift* GiftModule::GetGiftByID(int _id) const {
    for (const Gift& gift : gifts_) {
        if (gift.ID == _id) return &gift;
    }
    return nullptr;
}

Gift* GiftModule::FindGift(int id) {
    return const_cast<Gift*>(GetGiftByID(id));
}

std::optional<int> GiftModule::NextStepPrice(int id) const {
    const Gift* gift = GetGiftByID(id);
    if (!gift || gift->IsMaxLevel()) return std::nullopt;
    return gift->ShownPrice();
}

void GiftModule::CountSpending(int price) {
    // Added in 64 bits and capped at the largest int, so the total stops there instead of
    // overflowing. The event label carries the new total, not this price.
    const long long total = static_cast<long long>(CommonDefine::TotalConsumInGift()) + price;
    const int stored = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    CommonDefine::SetTotalConsumInGift(stored);
    ProgressServices::reportEvent(kSpendEvent, std::string(kSpendEvent) + std::to_string(stored), 1);
}

void GiftModule::ApplyLevel(const Gift& gift) {
    // GiftLevel must be at least 1 here. Level 2 reads index 1 and, for a gift with a second
    // value, index 4.
    const size_t level = static_cast<size_t>(gift.GiftLevel);
    const float first = gift.GiftValue[level - 1];
    const float second = gift.HasSecondValue() ? gift.GiftValue[level + 2] : 0.0f;
    CommonDefine::SetGiftParams(gift.ID, first, second);
}

bool GiftModule::OnUnlocked(int id) {
    Gift* gift = FindGift(id);
    if (!gift || gift->IsUnlock() || gift->MaxLevel < 1) {
        eng::Log::Error(std::string(kLog) + " gift " + std::to_string(id) +
                        (gift ? " cannot be unlocked" : " does not exist"));
        return false;
    }
    CountSpending(gift->ConsumCondition[0]);
    gift->GiftLevel = 1;
    ApplyLevel(*gift);
    // Saved at once: the effect is already in the preferences, so the level and its price must be too.
    if (Client* client = Client::Ins()) client->Save();
    return true;
}

bool GiftModule::OnUpgraded(int id) {
    Gift* gift = FindGift(id);
    if (!gift || !gift->IsUnlock() || gift->IsMaxLevel()) {
        eng::Log::Error(std::string(kLog) + " gift " + std::to_string(id) +
                        (gift ? " cannot be upgraded" : " does not exist"));
        return false;
    }
    // The price is read before the level rises and the effect after it: going from 2 to 3 counts
    // ConsumCondition[1], then applies GiftValue[2].
    CountSpending(gift->ConsumCondition[static_cast<size_t>(gift->GiftLevel - 1)]);
    gift->GiftLevel += 1;
    ApplyLevel(*gift);
    if (Client* client = Client::Ins()) client->Save();
    return true;
}

std::string GiftModule::NumberText(float value) {
    char buffer[32];
    // Seven significant digits hide the rounding tail of a float: 0.3f prints as 0.3, not
    // 0.3000000119.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

std::string GiftModule::EffectText(const Gift& gift, LanguageEnum language) {
    return EffectText(gift, gift.DescriptionText(language));
}

std::string GiftModule::EffectText(const Gift& gift, std::string_view d) {
    std::string text(d);
    const size_t i = gift.IsUnlock() ? static_cast<size_t>(gift.GiftLevel - 1) : 0;
    if (i >= gift.GiftValue.size()) return text;
    const float v = gift.GiftValue[i];
    if (gift.ID == 6) {
        ReplaceAll(text, "{0}", NumberText(v));
        return text;
    }
    ReplaceAll(text, "{0}", PercentOrPlain(v));
    // Digits are counted in the template, not in `text`, where inserted numbers would add their
    // own. A template whose single digit is the one in {0} has no second value to fill in.
    if (CountDigits(d) != 1 && i + 3 < gift.GiftValue.size()) {
        ReplaceAll(text, "{1}", NumberText(gift.GiftValue[i + 3] * 100) + "%");
    }
    return text;
}

}  // namespace GameClient
