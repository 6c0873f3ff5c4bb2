/*
 * Loads the skins, applies the saved ownership and then collects the owned ones in a second list
 * of pointers into the first. UnlockFlag decides what can be selected, priced and saved, while the
 * pointer list serves for listing and counting. Unlock keeps the two in step: it sets the flag,
 * adds the pointer and then asks the client to save. Selection goes through CommonDefine, and
 * reading it back falls to the first skin when the stored ID cannot be used.
 */
#include "progress/skin/SkinModule.h"

#include <algorithm>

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

constexpr std::string_view kLog = "[SkinModule]";

}  // namespace

const std::string& Skin::Name(LanguageEnum language) const {
    if (language == LanguageEnum::zh) return Name_zh;
    if (language == LanguageEnum::zht) return Name_zht;
    return Name_en;
}

// Must choose languages as Name does, or a skin's title picture and its name would appear in
// different languages.
std::string_view Skin::TitleSuffix(LanguageEnum language) {
    if (language == LanguageEnum::zh) return "_zh";
    if (language == LanguageEnum::zht) return "_zht";
    return "_en";
}

std::string Skin::TitleImage(LanguageEnum language) const {
    return ImageName + std::string(TitleSuffix(language));
}

std::string Skin::PreviewImage() const {
    const size_t slash = ImageName.rfind('/');
    // The cut keeps the slash itself: in "Skin/1/Block" the last slash is at 6, so the first 7
    // characters, "Skin/1/", go before "Preview".
    return (slash == std::string::npos ? ImageName + "/" : ImageName.substr(0, slash + 1)) + "Preview";
}

void SkinModule::Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) {
    ReadTable(db);

    SaveSection section(save, kSaveKey, kLog);
    ReadPerItemMembers(section, section.Child("SkinModule"), "UnlockFlag", "skin",
                       [this, &section](int id, int flag) {
                           Skin* skin = FindSkin(id);
                           if (!skin) return false;
                           // Leaves skin 0 with the flag set by ReadTable; a positive saved flag
                           // still passes through to the assignment below.
                           if (skin->ID == 0 && flag <= 0) {
                               section.Dropped("skin 0 saved as not owned; the first skin stays owned");
                               return true;
                           }
                           skin->UnlockFlag = flag;
                           return true;
                       });

    // Built last, when the saved flags are in and skins_ has stopped growing: the list points at
    // elements of skins_, and a later push_back could move them. Filling it here directly, not
    // through AddUnlockSkins, raises no count event at start-up.
    ownSkins_.clear();
    for (const Skin& skin : skins_) {
        if (skin.IsUnlock()) ownSkins_.push_back(&skin);
    }
    if (done) done();
}

void SkinModule::ReadTable(JsonLiteDB& db) {
    skins_.clear();
    ReadNumberedRows(db, kLog, kTable, "skin", "skins", [this](TableRow& row, int id) {
        Skin skin;
        skin.ID = id;
        skin.Name_zh = row.String("Name_zh");
        skin.ImageName = row.String("ImageName");
        skin.TrailName = row.String("TrailName");
        skin.ShareName = row.String("ShareName");
        skin.ExplodeName = row.String("ExplodeName");
        skin.Describe = row.String("Describe");
        skin.UnlockCondition = row.Int("UnlockCondition", 0);
        skin.UnlockValue = row.Int("UnlockValue", 0);
        skin.GameBgName = row.String("GameBgName");
        skin.BlockBgName = row.String("BlockBgName");
        skin.SkinColor = row.String("SkinColor");
        skin.SoundName = row.String("SoundName");
        skin.Name_zht = row.String("Name_zht");
        skin.Name_en = row.String("Name_en");
        if (skin.UnlockValue < 0) {
            row.Problem("negative price; the skin cannot be bought");
            // PriceOf has no case for 2, so the skin gets no price. This also covers a row with
            // condition −1, although its fixed price would not use UnlockValue.
            skin.UnlockCondition = 2;
        }
        if (skin.ID == 0) skin.UnlockFlag = 1;
        skins_.push_back(std::move(skin));
    });
}

JObjectPtr SkinModule::ToJsonValue() const {
    auto owned = JObject::New();
    for (const Skin& skin : skins_) {
        if (!skin.IsUnlock()) continue;
        auto entry = JObject::New();
        entry->Add("UnlockFlag", skin.UnlockFlag);
        owned->Add(std::to_string(skin.ID), entry);
    }
    auto value = JObject::New();
    // The inner member has the same name as the module's save key; Init looks for it under that
    // name.
    value->Add("SkinModule", owned);
    return value;
}

const Skin* SkinModule::GetSkinByID(int _id) const {
    for (const Skin& skin : skins_) {
        if (skin.ID == _id) return &skin;
    }
    return nullptr;
}

Skin* SkinModule::FindSkin(int id) {
    // Lets Unlock and Init change a skin found by the const lookup; the objects in skins_ are not
    // const, so the cast is sound.
    return const_cast<Skin*>(GetSkinByID(id));
}

// Leaves UnlockFlag alone, so a skin added here without its flag set is listed but neither
// selectable nor saved as owned.
void SkinModule::AddUnlockSkins(const Skin& _skin) {
    if (std::ranges::any_of(ownSkins_, [&](const Skin* own) { return own->ID == _skin.ID; })) {
        eng::Log::Info("已拥有该皮肤");
        return;
    }
    // Stores the module's own element and not the address of the argument, which may be a copy
    // that the caller soon drops.
    const Skin* stored = GetSkinByID(_skin.ID);
    if (!stored) {
        eng::Log::Error(std::string(kLog) + " skin " + std::to_string(_skin.ID) +
                        " is not in the table; not added");
        return;
    }
    ownSkins_.push_back(stored);
    // The count includes skin 0, so the first skin bought by a new player reports 2.
    const int count = static_cast<int>(ownSkins_.size());
    ProgressServices::reportEvent("玩家拥有皮肤数量", "玩家拥有皮肤数量" + std::to_string(count), 1);
}

std::optional<UnlockPrice> SkinModule::PriceOf(const Skin& skin) {
    if (skin.IsUnlock()) return std::nullopt;
    switch (skin.UnlockCondition) {
        case -1:
            // The table's UnlockValue is ignored here: the price is 12 diamonds whatever the row
            // says.
            return UnlockPrice{1, kAdSkinCost};
        case 0:
            return UnlockPrice{0, skin.UnlockValue};
        case 1:
            return UnlockPrice{1, skin.UnlockValue};
        default:
            return std::nullopt;
    }
}

bool SkinModule::Unlock(int id) {
    Skin* skin = FindSkin(id);
    if (!skin) {
        eng::Log::Error(std::string(kLog) + " unlock of unknown skin " + std::to_string(id));
        return false;
    }
    if (skin->IsUnlock()) return false;
    // The flag is set before saving because ToJsonValue writes skins by their flag. Without a
    // client the skin is still owned in memory and waits for a later save.
    skin->UnlockFlag = 1;
    AddUnlockSkins(*skin);
    if (Client* client = Client::Ins()) client->Save();
    return true;
}

bool SkinModule::Select(int id) {
    const Skin* skin = GetSkinByID(id);
    if (!skin || !skin->IsUnlock()) {
        eng::Log::Warning(std::string(kLog) + " skin " + std::to_string(id) +
                          (skin ? " is not owned" : " does not exist") + "; selection unchanged");
        return false;
    }
    CommonDefine::SetSelectedSkinID(id);
    return true;
}

const Skin* SkinModule::GetSelectedSkin() const {
    const int id = CommonDefine::SelectedSkinID();
    const Skin* skin = GetSkinByID(id);
    if (skin && skin->IsUnlock()) return skin;
    // Checked before the log and before front(), which must not be called on an empty vector.
    if (skins_.empty()) return nullptr;
    // A bad ID is reported once until a different bad one turns up, so repeated calls do not fill
    // the log.
    if (reportedBadSelection_ != id) {
        reportedBadSelection_ = id;
        eng::Log::Warning(std::string(kLog) + " selected skin " + std::to_string(id) +
                          (skin ? " is not owned" : " does not exist") + "; showing the first skin");
    }
    // The first element of the list, whatever its ID. The stored selection is not corrected, so
    // the same fallback is taken on the next call.
    return &skins_.front();
}

}  // namespace GameClient
