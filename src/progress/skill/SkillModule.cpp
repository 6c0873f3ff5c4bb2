/*
 * Builds the skill list from the table, then lays the saved ownership over it, so lookups find
 * nothing until Init has run. Prices, unlocking, selection and saving work on that one list, with
 * UnlockFlag as the mark of ownership. Unlock takes no payment itself. Select checks ownership
 * before it hands the ID to CommonDefine, and GetSelectedSkill checks it again when it reads the
 * ID back.
 */
#include "progress/skill/SkillModule.h"

#include "data/table/JsonLiteDB.h"
#include "engine/log/Log.h"
#include "progress/common/CommonDefine.h"
#include "progress/common/StoredValues.h"

namespace GameClient {
namespace {

using KaloPlugin::Data::Json::JObject;
using KaloPlugin::Localization::LanguageEnum;

constexpr std::string_view kLog = "[SkillModule]";

}  // namespace

const std::string& Skill::Name(LanguageEnum language) const {
    if (language == LanguageEnum::zht) return Name_zht;
    if (language == LanguageEnum::en) return Name_en;
    return Name_zh;
}

const std::string& Skill::Description(LanguageEnum language) const {
    if (language == LanguageEnum::zht) return Description_zht;
    if (language == LanguageEnum::en) return Description_en;
    return Description_zh;
}

void SkillModule::Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) {
    // The table comes first because saved flags are matched by ID to skills that already exist in
    // the list.
    ReadTable(db);
    SaveSection section(save, kSaveKey, kLog);
    ReadPerItemMembers(section, section.Child("SkillInfo"), "UnlockFlag", "skill",
                       [this, &section](int id, int flag) {
                           auto* skill = const_cast<Skill*>(GetSkillByID(id));
                           if (!skill) return false;
                           // Keeps the flag ReadTable gave skill 0, so the default selection stays
                           // usable. For other skills a flag of 0 or less is stored and simply
                           // means locked.
                           if (skill->ID == 0 && flag <= 0) {
                               section.Dropped("skill 0 saved as not owned; the first skill stays owned");
                               return true;
                           }
                           skill->UnlockFlag = flag;
                           return true;
                       });
    if (done) done();
}

void SkillModule::ReadTable(JsonLiteDB& db) {
    skills_.clear();
    ReadNumberedRows(db, kLog, kTable, "skill", "skills", [this](TableRow& row, int id) {
        Skill skill;
        skill.ID = id;
        skill.Name_zh = row.String("Name_zh");
        skill.Name_zht = row.String("Name_zht");
        skill.Name_en = row.String("Name_en");
        skill.IconName = row.String("IconName");
        skill.UnlockType = row.Int("UnlockType", 0);
        skill.UnlockValue = row.Int("UnlockValue", 0);
        skill.DuraTime = row.Float("DuraTime", 0);
        skill.SkillValue = row.Float("SkillValue", 0);
        skill.TrigerCondition = row.String("TrigerCondition");
        skill.Description_zh = row.String("Description_zh");
        skill.Description_zht = row.String("Description_zht");
        skill.Description_en = row.String("Description_en");
        if (skill.UnlockValue < 0) {
            row.Problem("negative price; the skill cannot be bought");
            // Type 2 is neither coins nor diamonds, so PriceOf gives no price and a negative
            // amount is never asked for.
            skill.UnlockType = 2;
        }
        if (skill.DuraTime < 0) {
            row.Problem("negative duration; using 0");
            skill.DuraTime = 0;
        }
        // Owned before the save is read, so a player without a save still has a skill to play
        // with.
        if (skill.ID == 0) skill.UnlockFlag = 1;
        skills_.push_back(std::move(skill));
    });
}

// Locked skills are left out and come back locked, because a fresh table row starts with
// UnlockFlag 0. The member names must match those Init reads.
JObjectPtr SkillModule::ToJsonValue() const {
    auto owned = JObject::New();
    for (const Skill& skill : skills_) {
        if (!skill.IsUnlock()) continue;
        auto entry = JObject::New();
        entry->Add("UnlockFlag", skill.UnlockFlag);
        owned->Add(std::to_string(skill.ID), entry);
    }
    auto value = JObject::New();
    value->Add("SkillInfo", owned);
    return value;
}

const Skill* SkillModule::GetSkillByID(int _id) const {
    for (const Skill& skill : skills_) {
        if (skill.ID == _id) return &skill;
    }
    return nullptr;
}

std::optional<UnlockPrice> SkillModule::PriceOf(const Skill& skill) {
    if (skill.IsUnlock()) return std::nullopt;
    if (skill.UnlockType == 0 || skill.UnlockType == 1)
        return UnlockPrice{skill.UnlockType, skill.UnlockValue};
    return std::nullopt;
}

bool SkillModule::Unlock(int id) {
    // The cast is sound because skills_ holds non-const objects and this method is itself
    // non-const.
    auto* skill = const_cast<Skill*>(GetSkillByID(id));
    if (!skill) {
        eng::Log::Error(std::string(kLog) + " unlock of unknown skill " + std::to_string(id));
        return false;
    }
    if (skill->IsUnlock()) return false;
    skill->UnlockFlag = 1;
    return true;
}

bool SkillModule::Select(int id) {
    const Skill* skill = GetSkillByID(id);
    if (!skill || !skill->IsUnlock()) {
        eng::Log::Warning(std::string(kLog) + " skill " + std::to_string(id) +
                          (skill ? " is not owned" : " does not exist") + "; selection unchanged");
        return false;
    }
    CommonDefine::SetSelectedSkillID(id);
    return true;
}

// Ownership is checked on every call, since the ID is kept outside this module.
const Skill* SkillModule::GetSelectedSkill() const {
    const int id = CommonDefine::SelectedSkillID();
    const Skill* skill = GetSkillByID(id);
    if (skill && skill->IsUnlock()) return skill;
    // Logs a bad selection once for as long as the same bad ID comes back. Bad IDs 9, 9, 5, 9 log
    // three times; 9, then a valid skill, then 9 again logs once, because a good selection does
    // not clear the remembered ID.
    if (reportedBadSelection_ != id) {
        reportedBadSelection_ = id;
        eng::Log::Warning(std::string(kLog) + " selected skill " + std::to_string(id) +
                          (skill ? " is not owned" : " does not exist") + "; playing without a skill");
    }
    return nullptr;
}

}  // namespace GameClient
