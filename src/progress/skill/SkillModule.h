// Skills: the special power that fires when the energy bar is full, read from the table "Skill". The
// module remembers which skills the player owns; skill 0 is always owned and is the default selection.
// The selection itself is CommonDefine::SelectedSkillID; a skill's ID is also its kind in play.
//
// Saved as "SkillModule": {"SkillInfo": {"<id>": {"UnlockFlag": n}, ...}} with one member per owned skill.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"
#include "localization/LanguageEnum.h"
#include "progress/common/UnlockPrice.h"

namespace GameClient {

struct Skill {
    // 0 Explode, 1 MultiCoin, 2 Block, 3 SpeedLow, 4 Score, 5 Same, 6 Auto, 7 Immune.
    int ID = 0;
    std::string Name_zh;
    std::string Name_zht;
    std::string Name_en;
    // "UI" atlas sprite.
    std::string IconName;
    std::string Description_zh;
    std::string Description_zht;
    std::string Description_en;
    // 0 = coins, 1 = diamonds; anything else cannot be bought.
    int UnlockType = 0;
    int UnlockValue = 0;
    // Seconds the effect lasts once fired.
    float DuraTime = 0;
    // Strength of the effect.
    float SkillValue = 0;
    std::string TrigerCondition;
    int UnlockFlag = 0;

    bool IsUnlock() const { return UnlockFlag > 0; }
    // zh, zht and en choose their own column; any other language the zh one.
    const std::string& Name(KaloPlugin::Localization::LanguageEnum language) const;
    const std::string& Description(KaloPlugin::Localization::LanguageEnum language) const;
};

class SkillModule : public BaseModule {
  public:
    static constexpr std::string_view kSaveKey = "SkillModule";
    static constexpr std::string_view kTable = "Skill";

    void Init(JsonLiteDB& db, const JObjectPtr& save, std::function<void()> done) override;
    std::string ToJsonKey() const override { return std::string(kSaveKey); }
    JObjectPtr ToJsonValue() const override;

    const std::vector<Skill>& GetSkills() const { return skills_; }
    // The first skill with that ID, or null.
    const Skill* GetSkillByID(int _id) const;

    // What a locked skill costs; nothing for owned skills and those that cannot be bought.
    static std::optional<UnlockPrice> PriceOf(const Skill& skill);
    // After the price has been paid: owns the skill (saved with the next save; buying does not select).
    // False (nothing changes) for an unknown or already owned skill.
    bool Unlock(int id);
    // Makes an owned skill the selection; false (logged) for unknown and locked skills.
    bool Select(int id);
    // The selected skill; an unknown or locked selection is logged and gives null (play without a skill).
    const Skill* GetSelectedSkill() const;

  private:
    void ReadTable(JsonLiteDB& db);

    std::vector<Skill> skills_;
    mutable int reportedBadSelection_ = -1;
};

}  // namespace GameClient
