/*
 * Turns cleared rows into energy, a full bar into the selected skill, and coloured rows into
 * debuffs. Install fills the board's hooks, while row energy arrives through the listener that
 * AddEvent registers, so a run needs both. A bar that fills starts the timed skills at once;
 * Explode, Auto and SpeedLow wait for MissSkill, and Block for ApplyDebuff. Effects are written to
 * the board and to the shared values of CommonDefine. The board also keeps the kind of the running
 * debuff, which tells the next one what to replace.
 */
#include "game/skills/PlaySkills.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "client/Client.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"
#include "game/FloatTip.h"
#include "game/LineItem.h"
#include "game/MoveBoardController.h"
#include "game/record/PlayRandom.h"
#include "progress/common/CommonDefine.h"
#include "progress/gift/DebuffModule.h"
#include "progress/skill/SkillModule.h"

namespace GameClient {

namespace {

// to_chars gives the shortest text that reads back as the same float, and no terminating zero, so
// the string is cut at result.ptr.
std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// One line per screen disturbance, so a log tells which ones a run met.
void LogDebuffStart(const char* name, float seconds) {
    eng::Log::Info(std::string("[Debuff] ") + name + " for " + Number(seconds) + " s");
}

// A record's ID doubles as its SkillType value; one with no enumerator ends in the default branch
// of the switches below.
SkillType KindOf(const Skill& skill) {
    return static_cast<SkillType>(skill.ID);
}

}  // namespace

SkillSources SkillSources::FromClient() {
    SkillSources sources;
    // The client is looked up at each call, not captured, so the sources can be made before it
    // exists. No client or module gives null, which plays as no skill.
    sources.selectedSkill = []() -> const Skill* {
        const Client* client = Client::Ins();
        return client && client->Skill ? client->Skill->GetSelectedSkill() : nullptr;
    };
    sources.debuffByID = [](int id) -> const Debuff* {
        const Client* client = Client::Ins();
        return client && client->Debuff ? client->Debuff->GetDebuffByID(id) : nullptr;
    };
    return sources;
}

namespace {

void RequireAll(std::initializer_list<std::pair<bool, const char*>> given) {
    std::string missing;
    for (const auto& [present, name] : given)
        if (!present) missing += (missing.empty() ? "" : ", ") + std::string(name);
    if (!missing.empty()) throw std::invalid_argument("play's skills were made without " + missing);
}

}  // namespace

PlaySkills::PlaySkills(SkillSources sources, SkillMarkers markers, WaveSceneValues values)
    : waveValues(values), sources_(std::move(sources)), markers_(std::move(markers)) {
    RequireAll({{static_cast<bool>(sources_.selectedSkill), "selectedSkill"},
                {static_cast<bool>(sources_.debuffByID), "debuffByID"},
                {static_cast<bool>(markers_.showSkillText), "showSkillText"},
                {static_cast<bool>(markers_.showSpecialText), "showSpecialText"}});
}

PlaySkills::~PlaySkills() {
    // The hooks capture this object, so a board that outlives it must not keep them.
    Uninstall();
}

// ---- wiring ----

void PlaySkills::Install(MoveBoardController& board) {
    // A board installed earlier loses its hooks first; once board_ points at the new one, the old
    // could no longer be reached to clear them.
    Uninstall();
    board_ = &board;
    BoardHooks& hooks = board.hooks;
    hooks.isEnergyFull = [this] { return energy.IsEnergyFull(); };
    hooks.resetEnergy = [this] { energy.ResetEnergy(); };
    hooks.selectedSkill = [this] { SelectedSkill(); };
    hooks.missSkill = [this](int lineIndex, int columnIndex) { return MissSkill(lineIndex, columnIndex); };
    hooks.applyDebuff = [this](LineItem& row) { ApplyDebuff(row); };
    hooks.disableWave = [this] { curTwist.Disable(); };
}

void PlaySkills::Uninstall() {
    // The handle is resolved before it is cleared; a board already destroyed resolves to null and
    // has no hooks left to clear.
    MoveBoardController* board = Board();
    board_ = nullptr;
    if (!board) return;
    BoardHooks& hooks = board->hooks;
    hooks.isEnergyFull = {};
    hooks.resetEnergy = {};
    hooks.selectedSkill = {};
    hooks.missSkill = {};
    hooks.applyDebuff = {};
    hooks.disableWave = {};
}

void PlaySkills::AddEvent(EventManager& events) {
    events.OnGainEnergy.RemoveLast(energyListener_);
    events.OnGainEnergy.Append(energyListener_);
}

void PlaySkills::Unregister(EventManager& events) {
    events.OnGainEnergy.RemoveLast(energyListener_);
}

const Skill* PlaySkills::SelectedRecord() const {
    return sources_.selectedSkill();
}

// ---- skills ----

void PlaySkills::SelectedSkill() {
    eng::Log::Info("当前选择技能ID:" + std::to_string(CommonDefine::SelectedSkillID()));
    MoveBoardController* board = Board();
    const Skill* skill = SelectedRecord();
    if (board && skill) board->duraTime = skill->DuraTime;
}

void PlaySkills::OnGainEnergy(LineItem* row) {
    if (!row) return;
    // The energy gift raises what every clear gives; a skill that stops the gain (Auto) stops it all.
    const float gift = std::max(0.0f, CommonDefine::EnegyGainRate());
    // A row of 10 energy with a factor of 1 and a gift of 0.5 adds 10 × 1 × 1.5 = 15. StartAuto
    // sets the factor to 0, which makes the product 0 whatever the gift.
    energy.ChangeHP(row->energy * CommonDefine::GainEnergyExtra * (1 + gift));
    if (energy.IsEnergyFull()) ActiveEnergyFullSkill();
}

void PlaySkills::StartTimedSkill(MoveBoardController& board, float duration) {
    board.isActiveSkill = true;
    board.duraTime = duration;
}

// Each timed skill resets the bar as it starts, so that the next clear does not find it still full
// and start the skill again. The default kinds leave it full, since MissSkill and BlockAbsorbs
// test for that.
void PlaySkills::ActiveEnergyFullSkill() {
    MoveBoardController* board = Board();
    const Skill* skill = SelectedRecord();
    if (!board || !skill) return;
    const std::string activated = "激活技能:" + std::to_string(skill->ID);
    switch (KindOf(*skill)) {
        case SkillType::MultiCoin:
            CommonDefine::GainCoinExtra = static_cast<int>(skill->SkillValue);
            eng::Log::Info(activated);
            energy.ResetEnergy();
            StartTimedSkill(*board, skill->DuraTime);
            break;
        case SkillType::Score:
            eng::Log::Info(activated);
            energy.ResetEnergy();
            StartTimedSkill(*board, skill->DuraTime);
            CommonDefine::GainScoreExtra = static_cast<int>(skill->SkillValue);
            break;
        case SkillType::Same:
            eng::Log::Info(activated);
            CommonDefine::isSameType = true;
            energy.ResetEnergy();
            StartTimedSkill(*board, skill->DuraTime);
            break;
        case SkillType::Immune:
            energy.ResetEnergy();
            CommonDefine::isImmune = true;
            StartTimedSkill(*board, skill->DuraTime);
            eng::Log::Info("激活技能:" + skill->Name_zh + ":::" + Number(board->duraTime));
            break;
        default:  // Explode, Block, SpeedLow and Auto keep the bar full until they are used.
            break;
    }
    // For a skill started above, duraTime holds the record's plain time, which the gift lengthens
    // here: 10 s at 0.2 becomes 12 s.
    board->duraTime *= 1 + CommonDefine::BuffUpPercentage();
}

// True means the skill used up the miss. Block gives false even with a full bar, because it waits
// for a debuff instead.
bool PlaySkills::MissSkill(int /*lineIndex*/, int /*columnIndex*/) {
    MoveBoardController* board = Board();
    const Skill* skill = SelectedRecord();
    if (!board || !skill || !energy.IsEnergyFull()) return false;
    switch (KindOf(*skill)) {
        case SkillType::Explode:
            Explode(*board);
            return true;
        case SkillType::Auto:
            StartAuto(*board);
            return true;
        case SkillType::SpeedLow:
            StartSpeedLow(*board, *skill);
            return true;
        default:
            return false;
    }
}

// One row goes even at layer 0; at layer 2 it is three.
void PlaySkills::Explode(MoveBoardController& board) {
    // The layer count is taken before the rows go: their energy must not blow up more rows.
    const int rows = energy.GetEnergyLayer() + 1;
    board.StartShortPause();
    board.comboHit = 0;
    if (FloatTip* tip = FloatTip::instance) tip->BreakHit();
    for (int i = 0; i < rows; ++i) board.RemoveBottomRow(true);
    // Read after the rows are gone, so that c belongs to the new bottom row. At 100 pixels per
    // unit the line lands at c + 1, or at limitYTop when c lies above that.
    const float c = board.BottomCellWorldY();
    // The red line goes back to the new bottom row, one reference row-height's worth of pixels above it.
    const float y = c > board.limitYTop ? board.limitYTop : c + 100 / board.values.pixelsPerUnit;
    eng::Node* line = board.redLine.Get();
    if (eng::TweenManager* tweens = eng::TweenManager::Of(board.GetWorld()); line && tweens)
        tweens->MoveWorldY(*line, y, kExplodeRedLineTime);
    energy.ResetEnergy();
}

// Runs for the fixed kAutoDuration, not the record's DuraTime. The operate type, speeds and energy
// factor outlast this call and are not put back by this class.
void PlaySkills::StartAuto(MoveBoardController& board) {
    StartTimedSkill(board, kAutoDuration);
    CommonDefine::curOperateType = OperateType::Auto;
    board.realMoveSpeed = kAutoSpeed;
    CommonDefine::ShootSpeed = kAutoShootSpeed;
    board.shortActiveInterval = 0;
    CommonDefine::GainEnergyExtra = 0;
    energy.ResetEnergy();
    markers_.showSkillText(RedLineAt(board));
}

void PlaySkills::StartSpeedLow(MoveBoardController& board, const Skill& skill) {
    // The pace is saved before it is lowered, or the old value would be lost. A pace of 3 drops to
    // 1; one of 0.6 stays 0.6.
    board.beforeDeadSpeed = board.realMoveSpeed;
    // A slow-down never speeds the rows up: in a run's opening they may go slower than its pace.
    board.realMoveSpeed = std::min(kSpeedLowSpeed, board.realMoveSpeed);
    energy.ResetEnergy();
    // Every use runs for the skill's own (gift-lengthened) time, not for what an earlier use left.
    StartTimedSkill(board, skill.DuraTime * (1 + CommonDefine::BuffUpPercentage()));
}

// ---- debuffs ----

bool PlaySkills::BlockAbsorbs() const {
    const Skill* skill = SelectedRecord();
    return skill && KindOf(*skill) == SkillType::Block && energy.IsEnergyFull();
}

void PlaySkills::ApplyDebuff(LineItem& row) {
    MoveBoardController* board = Board();
    // Immunity is tested ahead of Block, so a debuff that would not land spends no energy. The row
    // kind is tested ahead of it too: a row without a debuff costs nothing.
    if (!board || CommonDefine::isImmune) return;
    const LineItemType kind = row.lineItemType;
    if (kind != LineItemType::Green && kind != LineItemType::Orange && kind != LineItemType::Blue) return;
    if (BlockAbsorbs()) {
        energy.ResetEnergy();
        return;
    }
    if (kind == LineItemType::Green)
        StartWave(*board);
    else if (kind == LineItemType::Orange)
        SwapBottomGaps(*board);
    else
        StartMirror(*board);
}

void PlaySkills::StartWave(MoveBoardController& board) {
    // Must come first: it reads lastLineItemType, which is overwritten further down, to know which
    // effect to undo.
    ReplaceDebuffInForce(board, LineItemType::Green);
    curTwist.Enable();
    const bool swing = PlayRandom::Value() > 0.5f;
    curTwist.Set(swing ? waveValues.Swing() : waveValues.Wave());
    lastDebuff_ = swing ? kSwingDebuff : kWaveDebuff;
    // A Resist of 0.25 cuts a debuff of 8 s to 8 × 0.75 = 6 s.
    board.specialDuration = DebuffDuration(lastDebuff_) * (1 - CommonDefine::Resist());
    board.lastLineItemType = LineItemType::Green;
    board.isActiveSpecial = true;
    markers_.showSpecialText(RedLineAt(board));
    LogDebuffStart(swing ? "swing" : "wave", board.specialDuration);
}

// An immediate change with no running time: isActiveSpecial, lastLineItemType and lastDebuff_ are
// untouched here, so a wave or mirror in force goes on. With a single row there is no partner to
// swap with.
void PlaySkills::SwapBottomGaps(MoveBoardController& board) {
    if (board.lineItems.size() < 2) return;
    LineItem& bottom = *board.lineItems[0];
    LineItem& second = *board.lineItems[1];
    // Both values are read before either row is set, so the second SetBlock gets the bottom row's
    // old value whatever the first one changed.
    const int a = bottom.tempValue;
    const int b = second.tempValue;
    bottom.SetBlock(b);
    second.SetBlock(a);
    // A row that was already full waiting to clear shows a gap again, so it is no longer full.
    for (LineItem* row : {&bottom, &second})
        if (!row->IsFull()) row->lineItemState = LineItemState::Unfilled;
    board.ResetLineItems();
}

void PlaySkills::StartMirror(MoveBoardController& board) {
    ReplaceDebuffInForce(board, LineItemType::Blue);
    CommonDefine::IsMirror = true;
    lastDebuff_ = kMirrorDebuff;
    board.isActiveSpecial = true;
    markers_.showSpecialText(RedLineAt(board));
    board.SetBoardTurned(true);
    board.specialDuration = DebuffDuration(kMirrorDebuff) * (1 - CommonDefine::Resist());
    board.lastLineItemType = LineItemType::Blue;
    LogDebuffStart("mirror", board.specialDuration);
}

// Nothing is undone when the same kind follows: Green after Green keeps the wave on, and StartWave
// gives it new values and a new time.
void PlaySkills::ReplaceDebuffInForce(MoveBoardController& board, LineItemType next) {
    // The new debuff takes over from one of the other kind: the old one's effect and its row-kind flag
    // end now, as they would have when its time ran out.
    if (!board.isActiveSpecial || board.lastLineItemType == next) return;
    if (board.lastLineItemType == LineItemType::Blue) {
        board.SetBoardTurned(false);
        CommonDefine::IsMirror = false;
        board.alreadyMirror = false;
    } else if (board.lastLineItemType == LineItemType::Green) {
        curTwist.Disable();
        board.isRandomDisturb = false;
    }
}

// A missing record counts as 0 seconds, and the resistance factor leaves it at 0.
float PlaySkills::DebuffDuration(int id) const {
    const Debuff* debuff = sources_.debuffByID(id);
    if (debuff) return debuff->Duration;
    eng::Log::Warning("Debuff " + std::to_string(id) + " has no record: it ends at once");
    return 0;
}

eng::Vec3 PlaySkills::RedLineAt(const MoveBoardController& board) const {
    const eng::Node* line = board.redLine.Get();
    return line ? line->WorldPosition() : eng::Vec3{0, 0, 0};
}

}  // namespace GameClient
