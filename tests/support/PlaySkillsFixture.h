// A headless board with the energy and skill code installed: the skill in play and the debuff records
// are the fixture's own (no client), the energy handler listens to the play events, and the markers are
// counted. Select() chooses a skill the way the game screen starts a run with it.
#pragma once

#include <string>
#include <vector>

#include "game/SkillType.h"
#include "game/skills/PlaySkills.h"
#include "progress/gift/DebuffModule.h"
#include "progress/skill/SkillModule.h"
#include "support/BoardFixture.h"

namespace testsupport {

class PlaySkillsFixture : public BoardFixture {
  protected:
    PlaySkillsFixture() : play(Sources(), Markers()) {
        play.Install(*board);
        play.AddEvent(*events);
    }

    GameClient::SkillMarkers Markers() {
        return {.showSkillText =
                    [this](eng::Vec3 at) {
                        ++skillMarkers;
                        skillMarkerAt = at;
                    },
                .showSpecialText = [this](eng::Vec3) { ++specialMarkers; }};
    }
    GameClient::SkillSources Sources() {
        GameClient::SkillSources sources;
        sources.selectedSkill = [this]() -> const GameClient::Skill* { return selected; };
        sources.debuffByID = [this](int id) -> const GameClient::Debuff* {
            for (const GameClient::Debuff& d : debuffs)
                if (d.ID == id) return &d;
            return nullptr;
        };
        return sources;
    }

    // Makes `kind` the owned, selected skill with that duration and value, and starts the run with it.
    void Select(GameClient::SkillType kind, float duraTime = 10, float skillValue = 2) {
        skill = {};
        skill.ID = static_cast<int>(kind);
        skill.Name_zh = "技能" + std::to_string(skill.ID);
        skill.DuraTime = duraTime;
        skill.SkillValue = skillValue;
        skill.UnlockFlag = 1;
        selected = &skill;
        GameClient::CommonDefine::SetSelectedSkillID(skill.ID);
        board->SelectedSkill();
    }
    void SetEnergy(float value) { play.energy.SetBoth(value); }
    float Energy() const { return play.energy.bottomLeft.CurrentHP(); }

    // Clears the bottom row (made plain with its gap at column 2) with one shot.
    void ClearBottomRow(GameClient::LineItemType kind = GameClient::LineItemType::Normal) {
        SetRow(0, kind, 2);
        if (board->lineItems.size() > 1 && Row(1).lineItemState != GameClient::LineItemState::Filled)
            SetRow(1, GameClient::LineItemType::Normal, 0);
        Fire(2);
    }
    // A shot that meets the bottom row's own cell (column 0 shown): a miss.
    void Miss() {
        SetRow(0, GameClient::LineItemType::Normal, 2);
        Fire(0);
    }
    // Running frames of `seconds` in all (the board moves; keep it short).
    void RunFor(float seconds, float dt = 1.0f / 60) {
        StartRunning();
        for (float t = 0; t < seconds; t += dt) Frame(dt);
    }

    GameClient::Skill skill;
    const GameClient::Skill* selected = nullptr;
    std::vector<GameClient::Debuff> debuffs{
        {0, "波浪", "", 8, 0.5f, {1}}, {1, "摇摆", "", 8, 0.5f, {1}}, {2, "镜像", "", 6, 1, {1}}};
    GameClient::PlaySkills play;
    int skillMarkers = 0;
    eng::Vec3 skillMarkerAt;
    int specialMarkers = 0;
};

}  // namespace testsupport
