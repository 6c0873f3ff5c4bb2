/*
 * Builds the board's rows from pooled templates, draws their kinds and gaps, scrolls them down and
 * takes the run through its states. Rows stand in lineItems from the bottom up and their cells in
 * columnItems in the same order, so both lists have to change together. State changes go through
 * Enter, which leaves the run as it is when StateAfter gives no next state. InitGame prepares a
 * run; Update then advances time, speed, skills and scrolling while the state is Running and no
 * lesson holds the board.
 */
#include "game/MoveBoardController.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"
#include "engine/tween/TweenManager.h"
#include "game/AudioManager.h"
#include "game/BoardSkin.h"
#include "game/BoardVisual.h"
#include "game/BulletExplode.h"
#include "game/ExplodeParticle.h"
#include "game/FloatTip.h"
#include "game/Item.h"
#include "game/LineItem.h"
#include "game/MoveTrail.h"
#include "game/NodeCopy.h"
#include "game/ObjectPoolManager.h"
#include "game/ShooterController.h"
#include "game/SkillType.h"
#include "game/record/PlayRandom.h"
#include "game/record/RunRecorder.h"
#include "progress/common/CommonDefine.h"

namespace GameClient {

namespace {

// What a slow-down gift leaves of the speed. A stored value outside the shop's range (an edited
// preference file) never stops the board or runs it backwards.
float GiftSpeedKeep(float slowdown) {
    // A slowdown of 0.3 keeps 0.7 of the speed; 1.5 is cut to 0.9 and keeps 0.1; -1 is raised to 0
    // and keeps all of it.
    return 1 - std::clamp(slowdown, 0.0f, 0.9f);
}

}  // namespace

// ---- creation ----

void MoveBoardController::Awake() {
    instance = this;
    // This setting lives outside the board, so a mode left by an earlier board's skill has to be
    // put back here.
    CommonDefine::curOperateType = OperateType::Manual;
    shortPauseTime = values.shortPauseTime;
    curShortPauseTime = shortPauseTime;
    itemInterval = values.itemInterval;
    ExtraLifeCount = CommonDefine::ResurrectionCount();
}

void MoveBoardController::Start() {
    EnsurePools();
    if (state_ == GameState::None)
        if (eng::Node* line = redLine.Get()) line->SetActive(false);
}

void MoveBoardController::OnDestroy() {
    // A newer board may have taken over the pointer already, and the old one must not clear it.
    if (instance == this) instance = nullptr;
}

void MoveBoardController::EnsurePools() {
    // itemPool stands for all six pools, which are made together, so both Start and InitGame can
    // call this and the work is done once.
    if (itemPool) return;
    ObjectPoolManager* pools = ObjectPoolManager::Ins();
    if (!pools) {
        eng::Log::Error("The board has no pool manager: nothing can be made");
        return;
    }
    auto pool = [this, pools](PoolType type) {
        ObjectPool& made = pools->CreateObjectPool(type);
        made.SetCapacity(values.PoolCapacity(type));
        return &made;
    };
    itemPool = pool(PoolType::ItemPool);
    lineItemPool = pool(PoolType::LineItemPool);
    coinPool = pool(PoolType::CoinPool);
    particlePool = pool(PoolType::ExplodeParticlePool);
    movePSPool = pool(PoolType::MoveTrailPool);
    bulletParticlePool = pool(PoolType::BulletExplodePool);
}

// ---- new run ----

void MoveBoardController::InitGame() {
    EnsurePools();
    // Both scores are drawn ahead of the rows. The rows take their numbers from PlayRandom too, so
    // moving these draws would change the rows that follow.
    firstGreenValue = PlayRandom::Range(20, 30);
    secondGreenValue = PlayRandom::Range(60, 70);
    // The column lists point into the rows' cells, so they are cleared together with the rows,
    // before the pools are torn down.
    DestroyAllRows();
    ClearAllColumnItem();
    comboHit = 0;
    multyHit = 0;
    RetireShotsInFlight();
    for (ObjectPool* pool :
         {itemPool, lineItemPool, coinPool, particlePool, movePSPool, bulletParticlePool}) {
        if (!pool) continue;
        // The old template carries the images of the skin chosen for the last run. It goes before
        // SetUpTemplates makes a new one from the skin selected now.
        if (eng::Node* old = pool->Template()) old->Destroy();
        pool->SetTemplate(nullptr);
        pool->Destroy();
    }
    // Has to be 0 before the first rows are added: DrawKind and the coin rule both read it, and at
    // 0 the rows come out plain and without coins.
    Score = 0;
    RefreshGameBg();
    SetUpTemplates();
    if (AudioManager* audio = AudioManager::Ins()) audio->PlayRandomMusic();
    if (FloatTip* tip = FloatTip::instance) {
        tip->ReloadExtraWindow();
        tip->BreakHit();
    }
    speedByScore = 0;
    // Read at every run start, so a gift bought between runs counts from the next one.
    moveSpeed = values.baseMoveSpeed * GiftSpeedKeep(CommonDefine::FirstSpeedMinus());
    reviveSlowLeft = 0;
    playSeconds = 0;
    lesson_.Stop();
    if (eng::Node* line = redLine.Get()) line->SetActive(true);
    isRevived = false;
    CommonDefine::ScoreTimes = 1;
    beforeDeadSpeed = 0;
    for (int i = 0; i < kFirstRows; ++i) AddLine();
    for (auto it = lineItems.rbegin(); it != lineItems.rend(); ++it)
        (*it)->Init((*it)->lineIndex, LineItemType::Normal);
    // Back to the origin before the bottom cell is measured, since the tween below works out its
    // distance from that cell's world height.
    GetNode().SetLocalPosition({0, 0, 0});
    CommonDefine::GainCoinExtra = 1;
    CommonDefine::GainEnergyExtra = 1;
    CommonDefine::GainScoreExtra = 1;
    // Sets camWorldPosY, offSetYTop and redLineOrginY, which the two tweens below need.
    MeasureGeometry();
    if (eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld())) {
        if (eng::Node* line = redLine.Get()) tweens->MoveWorldY(*line, redLineOrginY, 0.3f);
        // Moves the board until the bottom cell stands offSetYTop below the top of the view. With
        // the top at 5, an offset of 3 and the cell at -1, the board moves by 5 + 1 - 3 = 3 and
        // the cell ends at 2.
        TweenBoardBy(camWorldPosY - BottomCellWorldY() - offSetYTop, 0.3f, {});
    }
    SetRealSpeed();
    CommonDefine::ShootSpeed = 1;
    alreadyMirror = false;
    isRandomDisturb = false;
    isshortPause = false;
    curShortPauseTime = shortPauseTime;
    Enter(RunTransition::NewRun);
}

void MoveBoardController::BeginLesson() {
    if (Enter(RunTransition::BeginLesson)) lesson_.Begin();
}

bool MoveBoardController::BeginRun() {
    // Asked ahead of Enter so that a refused start leaves the guide on the screen.
    if (!Allows(RunTransition::BeginRun)) {
        Refuse(RunTransition::BeginRun);
        return false;
    }
    hooks.hideGuide();
    return Enter(RunTransition::BeginRun);
}

bool MoveBoardController::PauseRun() {
    return Enter(RunTransition::Pause);
}

bool MoveBoardController::ResumeRun() {
    return Enter(RunTransition::Resume);
}

bool MoveBoardController::Enter(RunTransition transition) {
    const std::optional<GameState> next = StateAfter(transition, state_);
    if (!next) {
        Refuse(transition);
        return false;
    }
    state_ = *next;
    return true;
}

// A caller asking for a transition the state does not allow is a slip (a stray key, a script at the
// wrong moment): the run stays as it is, and the log names it once rather than at every frame.
void MoveBoardController::Refuse(RunTransition transition) {
    constexpr int kStates = static_cast<int>(GameState::Over) + 1;
    static_assert((static_cast<int>(RunTransition::Leave) + 1) * kStates <= 64, "one bit each");
    // Each pair of transition and state has a bit of its own. If there were 5 states, transition 2
    // in state 3 would take bit 2 * 5 + 3 = 13.
    const uint64_t bit = uint64_t{1} << (static_cast<int>(transition) * kStates + static_cast<int>(state_));
    if (refusalsLogged_ & bit) return;
    refusalsLogged_ |= bit;
    eng::Log::Warning(std::string("[Board] ") + NameOf(transition) + " refused: the run is in " +
                      NameOf(state_));
}

void MoveBoardController::SelectedSkill() {
    hooks.selectedSkill();
}

void MoveBoardController::SetUpTemplates() {
    const BoardSkin skin = BoardSkin::Selected();
    // Copies an editor node under the pool's holder and makes the copy the pool's template. The
    // skin is then put on the copy, so the editor node keeps its own look. If the node, the pool
    // or its holder is missing the result is null and that pool gets no template.
    auto copy = [](const eng::NodeRef& editor, ObjectPool* pool, const char* name) -> eng::Node* {
        if (!editor || !pool || !pool->Holder()) return nullptr;
        eng::Node& made = Instantiate(*editor, pool->Holder());
        made.SetName(name);
        made.SetActive(false);
        pool->SetTemplate(&made);
        return &made;
    };
    if (eng::Node* n = copy(templates.explodeParticle, particlePool, "ExplodeParticle"))
        if (auto* effect = n->GetBehaviour<ExplodeParticle>()) effect->AddImage(skin);
    if (eng::Node* n = copy(templates.item, itemPool, "Bullet"))
        if (auto* block = n->GetBehaviour<Item>()) block->SetImage(skin);
    if (eng::Node* n = copy(templates.lineItem, lineItemPool, "LineItem"))
        if (auto* row = n->GetBehaviour<LineItem>()) row->AddItemsImage(skin);
    copy(templates.coin, coinPool, "Coin");
    if (eng::Node* n = copy(templates.moveTrail, movePSPool, "Trail"))
        if (auto* trail = n->GetBehaviour<MoveTrail>()) trail->AddImage(skin);
    if (eng::Node* n = copy(templates.bulletParticle, bulletParticlePool, "BulletParticle"))
        if (auto* impact = n->GetBehaviour<BulletExplode>()) impact->AddImage(skin);
    if (ShooterController* shooter = ShooterController::instance) shooter->SetAudioClip(skin.SoundName);
}

void MoveBoardController::RefreshGameBg() {
    eng::Node* bg = gameBgRaw.Get();
    BoardVisual* visual = bg ? bg->GetBehaviour<BoardVisual>() : nullptr;
    if (!visual) return;
    visual->atlas.clear();
    visual->sprite = "Texture/" + BoardSkin::Selected().GameBgName;
}

float MoveBoardController::CameraTopFor(int screenWidth, int screenHeight) const {
    // A window without a size cannot be divided by. Both sides are replaced together, so the
    // fallback keeps its own proportions.
    if (screenWidth <= 0 || screenHeight <= 0) {
        screenWidth = values.fallbackScreenWidth;
        screenHeight = values.fallbackScreenHeight;
    }
    // Half the world height the window shows, the board fitted like the UI.
    return static_cast<float>(screenHeight) / values.PixelsPerWorldUnit(screenWidth, screenHeight) / 2;
}

void MoveBoardController::MeasureGeometry() {
    const eng::Screen& screen = eng::Screen::Main();
    const float g = CameraTopFor(screen.Width(), screen.Height());
    camWorldPosY = g;
    offSetYTop = 3 * g / 5;
    limitYTop = 2 * g / 5;
    // g is half the height of the view, so 2 * g * k / 7 - g lies k sevenths of the way up from
    // the bottom. With g = 7 the line starts at 3, its middle mark is 2 and its end is -3.
    redLineOrginY = 2 * g * 5 / 7 - g;
    redLineEndY = 2 * g * 2 / 7 - g;
    redMiddleY = 2 * g * 4.5f / 7 - g;
}

// ---- rows ----

LineItem* MoveBoardController::TakeRow() {
    eng::Node* node = lineItemPool ? lineItemPool->Get() : nullptr;
    if (!node) return nullptr;
    LineItem* row = node->GetBehaviour<LineItem>();
    if (!row) {
        // A node without a LineItem is no use as a row, so it is taken out of the pool and the
        // caller gets null.
        lineItemPool->Remove(node);
        return nullptr;
    }
    if (eng::Node* parent = m_parent.Get()) node->SetParent(parent, false);
    node->SetLocalScale({1, 1, 1});
    return row;
}

namespace {

// One score band of the row draw: the share of coloured rows among new rows, and how the coloured ones
// divide among the kinds (the four shares of a band add up to 1). The top two bands give the turned
// board a share of its own, so a player who reaches them meets it within a minute or so.
struct KindBand {
    // Both limits belong to the band.
    int minScore, maxScore;
    float coloured;
    float green, blue, red, orange;
};
constexpr KindBand kKindBands[] = {
    {301, std::numeric_limits<int>::max(), 0.35f, 0.10f, 0.15f, 0.45f, 0.30f},
    {181, 300, 0.25f, 0.20f, 0.15f, 0.35f, 0.30f},
    {81, 89, 0.25f, 0.50f, 0, 0.50f, 0},
};

}  // namespace

// Blue rows raise alreadyMirror, the others isRandomDisturb. The flag stays up after the call:
// AddLine puts it back if the row comes out plain after all, and EndSpecial lowers it when the
// debuff ends.
LineItemType MoveBoardController::DisturbIfFree(LineItemType kind) {
    // One screen disturbance at a time: none is drawn while another's row is on its way or its time runs.
    if (isRandomDisturb || alreadyMirror) return LineItemType::Normal;
    (kind == LineItemType::Blue ? alreadyMirror : isRandomDisturb) = true;
    return kind;
}

LineItemType MoveBoardController::DrawKind() {
    const int s = Score;
    for (const KindBand& band : kKindBands) {
        if (s < band.minScore || s > band.maxScore) continue;
        // The calm-colours gift thins the coloured rows out.
        const float calm = 1 - std::clamp(CommonDefine::SpeBlockRateReduce(), 0.0f, 1.0f);
        // With a gift of 0.2 the top band's share of 0.35 falls to 0.28; with a gift of 1 no row
        // in a band is coloured.
        if (PlayRandom::Value() >= band.coloured * calm) return LineItemType::Normal;
        // One number picks the kind by taking off the shares in turn. In the top band 0.30 less
        // green's 0.10 is 0.20, less blue's 0.15 is 0.05, and red's 0.45 takes it below 0, so the
        // row is red. Whatever is left after red is orange, so rounding in the shares cannot leave
        // a row without a kind.
        float r = PlayRandom::Value();
        if ((r -= band.green) < 0) return DisturbIfFree(LineItemType::Green);
        if ((r -= band.blue) < 0) return DisturbIfFree(LineItemType::Blue);
        if ((r -= band.red) < 0) return LineItemType::Red;
        return LineItemType::Orange;
    }
    // Outside the bands green depends on the score alone: with firstGreenValue at 24, a row drawn
    // at 24 is green and one drawn at 25 is plain.
    if ((s >= 61 && s <= 69 && s == secondGreenValue) || (s >= 21 && s <= 29 && s == firstGreenValue)) {
        isRandomDisturb = true;
        return LineItemType::Green;
    }
    return LineItemType::Normal;
}

void MoveBoardController::AddLine() {
    LineItem* row = TakeRow();
    if (!row) return;
    // Noted before DrawKind, which may raise either flag.
    const bool disturbOnItsWay = isRandomDisturb, mirrorOnItsWay = alreadyMirror;
    LineItemType kind = DrawKind();
    if ((isActiveSpecial && (kind == LineItemType::Green || kind == LineItemType::Blue)) ||
        CommonDefine::isSameType) {
        // The row comes out plain, so no debuff of its own will ever free the draw again: the flags go
        // back to what they were, and coloured rows keep coming after the skill or the debuff.
        if (kind != LineItemType::Normal) {
            isRandomDisturb = disturbOnItsWay;
            alreadyMirror = mirrorOnItsWay;
        }
        kind = LineItemType::Normal;
    }
    // The size before the row is pushed is the place the row will have in the list.
    row->Init(static_cast<int>(lineItems.size()), kind);
    // Has to be read before the push, after which back() is the new row itself. With a top row at
    // 300 and an interval of 100 the new one goes to 400.
    const eng::Vec3 below =
        lineItems.empty() ? eng::Vec3{0, 0, 0} : lineItems.back()->GetNode().LocalPosition();
    lineItems.push_back(row);
    AddItem(*row);
    row->GetNode().SetLocalPosition({below.x, below.y + itemInterval, below.z});
    // Rows made at a score of 20 or less carry no coin.
    row->Show(Score > 20);
    // An orange row brings up to two plain rows on top of it, so one call can add three.
    if (kind == LineItemType::Orange) AddMultiLine(2);
}

void MoveBoardController::AddMultiLine(int addCount) {
    for (int i = 0; i < addCount; ++i) {
        LineItem* row = TakeRow();
        if (!row) return;
        row->Init(static_cast<int>(lineItems.size()), LineItemType::Normal);
        // With no row below, -1 matches no column and the first draw stands. Otherwise the gap is
        // drawn again until it differs from the one beneath.
        const int topGap = lineItems.empty() ? -1 : lineItems.back()->tempValue;
        int column = PlayRandom::Range(0, LineItem::kCells);
        while (column == topGap) column = PlayRandom::Range(0, LineItem::kCells);
        row->SetBlock(column);
        const eng::Vec3 below =
            lineItems.empty() ? eng::Vec3{0, 0, 0} : lineItems.back()->GetNode().LocalPosition();
        lineItems.push_back(row);
        AddItem(*row);
        row->GetNode().SetLocalPosition({below.x, below.y + itemInterval, below.z});
        ResetLineItems();
    }
}

void MoveBoardController::AddItem(LineItem& row) {
    for (int k = 0; k < LineItem::kCells; ++k) columnItems[static_cast<size_t>(k)].push_back(&row.Cell(k));
}

// Changes the column lists only. The row has to go to the front of lineItems as well, and
// ResetLineItems then gives the rows their new indices.
void MoveBoardController::InsertFirstItem(LineItem& row) {
    for (int k = 0; k < LineItem::kCells; ++k) {
        auto& column = columnItems[static_cast<size_t>(k)];
        column.insert(column.begin(), &row.Cell(k));
    }
}

// Drops the bottom cell's pointer from each column and leaves the cells themselves alone.
void MoveBoardController::RemoveFirstItem() {
    for (auto& column : columnItems)
        if (!column.empty()) column.erase(column.begin());
}

// Writes each row's place in the list into the row and its cells, so it has to follow any change
// at the bottom. GetFirstElementIndex returns these numbers, and a red row's two-hit rule applies
// only at index 0: once the bottom row is gone, the former row 1 becomes 0 and the rule starts to
// hold for it.
void MoveBoardController::ResetLineItems() {
    for (int index = static_cast<int>(lineItems.size()) - 1; index >= 0; --index)
        lineItems[static_cast<size_t>(index)]->ResetLineItem(index);
}

void MoveBoardController::ClearAllColumnItem() {
    for (auto& column : columnItems) column.clear();
}

// Destroys the nodes instead of returning them to the pool. The column lists still point to their
// cells until ClearAllColumnItem runs, so callers need both.
void MoveBoardController::DestroyAllRows() {
    while (!lineItems.empty()) {
        lineItems.back()->GetNode().Destroy();
        lineItems.pop_back();
    }
}

void MoveBoardController::RetireShotsInFlight() {
    ShooterController* shooter = ShooterController::instance;
    eng::Node* shots = shooter ? shooter->parent.Get() : nullptr;
    if (!shots) return;
    for (size_t i = 0; i < shots->ChildCount(); ++i) shots->Child(i)->Destroy();
}

float MoveBoardController::BottomCellWorldY() const {
    if (lineItems.empty()) return 0;
    return lineItems.front()->Cell(0).GetNode().WorldPosition().y;
}

float MoveBoardController::BlockCeilingY() const {
    float top = camWorldPosY;
    if (!lineItems.empty()) top = std::max(top, lineItems.back()->Cell(0).GetNode().WorldPosition().y);
    // The interval is in pixels and the heights are in world units, hence the division. With the
    // view's top at 5, the top row at 8, an interval of 100 and 100 pixels to a unit, the ceiling
    // is 8 + 2 = 10.
    return top + 2 * itemInterval / values.pixelsPerUnit;
}

// Looks at the lowest shown cell of the column and compares its lower edge with `top`. A column
// outside 0 to 3 and a cell without a collider count as within reach; a column with no shown cell
// does not.
bool MoveBoardController::CellWithinReach(int column, float top) const {
    if (column < 0 || column >= 4) return true;
    for (const Item* cell : columnItems[static_cast<size_t>(column)]) {
        if (!cell->IsShown()) continue;
        const eng::BoxCollider2D* box = cell->Box();
        return !box || box->WorldBounds().min.y <= top;
    }
    return false;
}

// Goes up the column from the bottom: with rows 0 and 1 open and row 2 shown it returns 2. A
// column out of range or without a shown cell gives 0 too, so 0 alone does not tell that a block
// stands in the bottom row.
int MoveBoardController::GetFirstElementIndex(int column) const {
    if (column < 0 || column >= 4) return 0;
    for (const Item* cell : columnItems[static_cast<size_t>(column)])
        if (cell->IsShown()) return cell->lineIndex;
    return 0;
}

// Finds the gap in the bottom row, the lowest column number first, and gives its world x; 0 when
// there is none.
float MoveBoardController::GetShootPosXBegin() const {
    for (const auto& column : columnItems)
        if (!column.empty() && !column.front()->IsShown()) return column.front()->GetNode().WorldPosition().x;
    return 0;
}

// ---- speed, scrolling, red line ----

void MoveBoardController::SetRealSpeed() {
    // Worked out afresh from its factors, so repeated calls do not add up. With a speed of 2, a
    // growth of 0.5, a ratio of 1, a gift that keeps 0.8 and no other slowing, the result is 2.
    realMoveSpeed = (moveSpeed + speedByScore) * moveSpeedExtraRatio *
                    GiftSpeedKeep(CommonDefine::SpeedAddSlow()) * ReviveSlowFactor() * OpeningFactor();
}

float MoveBoardController::OpeningFactor() const {
    const float ramp = values.openingRampSeconds;
    // A ramp of 0 turns the slow opening off, and also keeps the division below from meeting a
    // zero.
    if (ramp <= 0 || playSeconds >= ramp) return 1;
    // Smooth at both ends: no jolt when the rows start moving, none when the opening is over.
    const float t = playSeconds / ramp;
    // Halfway through the ramp t and the eased value are both 0.5, so an opening share of 0.4
    // gives 0.4 + 0.6 * 0.5 = 0.7 of the full speed.
    const float eased = t * t * (3 - 2 * t);
    return values.openingSpeedShare + (1 - values.openingSpeedShare) * eased;
}

float MoveBoardController::ReviveSlowFactor() const {
    if (reviveSlowLeft <= 0) return 1;
    const float keep = GiftSpeedKeep(CommonDefine::SpeedDownAfterRevive());
    // The full slowdown holds until only kReviveSlowEase seconds are left; after that the factor
    // climbs evenly to 1. With a keep of 0.6 and half of the ease left it is 0.6 + 0.4 * 0.5 =
    // 0.8.
    if (reviveSlowLeft >= kReviveSlowEase) return keep;
    return keep + (1 - keep) * (1 - reviveSlowLeft / kReviveSlowEase);
}

float MoveBoardController::BoardWorldY() const {
    return GetNode().WorldPosition().y;
}

void MoveBoardController::MoveBoardY(float dy) {
    eng::Node& node = GetNode();
    // Without a parent the local position is the world position, so it can be changed directly.
    if (!node.Parent()) {
        eng::Vec3 at = node.LocalPosition();
        at.y += dy;
        node.SetLocalPosition(at);
        return;
    }
    eng::Vec3 at = node.WorldPosition();
    at.y += dy;
    node.SetWorldPosition(at);
}

void MoveBoardController::TweenBoardBy(float dy, float duration, std::function<void()> done) {
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (!tweens) return;
    // The target is fixed from the height at the time of the call; moving the board during the
    // tween does not shift it.
    eng::Tween move = tweens->MoveWorldY(GetNode(), BoardWorldY() + dy, duration);
    if (done) move.OnComplete(std::move(done));
}

void MoveBoardController::MoveRedLine(float dt) {
    eng::Node* line = redLine.Get();
    if (!line) return;
    eng::Vec3 at = line->WorldPosition();
    const float span = redMiddleY - redLineEndY;
    // The share of the way still left between the end mark and the middle mark. With the end at -3
    // and the middle at 2, a line at -0.5 has 0.5 and falls at half speed, one at 3 has 1.2 and
    // falls at 1.15 times the speed. Near the end the factor goes to 0, so the line slows down as
    // it closes in. If the marks coincide, 1 avoids dividing by zero.
    const float a = span != 0 ? (at.y - redLineEndY) / span : 1;
    const float factor = a > 1 ? 1.15f : a;
    at.y -= factor * realMoveSpeed * dt;
    line->SetWorldPosition(at);
}

void MoveBoardController::Update() {
    if (state_ != GameState::Running || lesson_.HoldsBoard()) return;
    const float dt = GetWorld().GetClock().DeltaTime();
    // These clocks advance only past the check above, so a pause or a lesson does not use up the
    // opening, the growth or the slowdown after a revive.
    playSeconds += dt;
    speedByScore += values.speedGrowth * dt;
    reviveSlowLeft = std::max(0.0f, reviveSlowLeft - dt);
    if (isTest && !isShortActive) AutoFireTick(dt);
    // A timed skill sets the speed in its own step, because SpeedLow changes it bit by bit and a
    // fresh SetRealSpeed on each frame would wipe that out.
    if (isActiveSkill)
        TimedSkillStep(dt);
    else
        SetRealSpeed();
    if (isActiveSpecial) DebuffStep(dt);
    if (realMoveSpeed < beforeDeadSpeed)
        realMoveSpeed += 2 * dt;
    else
        beforeDeadSpeed = 0;
    if (!isshortPause) {
        MoveRedLine(dt);
        MoveBoardY(-realMoveSpeed * dt);
        return;
    }
    // During a short pause the rows go up instead of down, at 2 units a second, and the red line
    // rises with them while it is below its starting height. Half a second lifts the rows by about
    // 1 unit.
    curShortPauseTime -= dt;
    if (eng::Node* line = redLine.Get(); line && line->WorldPosition().y < redLineOrginY) {
        eng::Vec3 at = line->WorldPosition();
        at.y += 2 * dt;
        line->SetWorldPosition(at);
    }
    MoveBoardY(2 * dt);
    if (curShortPauseTime < 0.001f) {
        isshortPause = false;
        curShortPauseTime = shortPauseTime;
    }
}

// A call during a short pause starts its time over and does not add to it.
void MoveBoardController::StartShortPause() {
    isshortPause = true;
    curShortPauseTime = shortPauseTime;
}

void MoveBoardController::JudgeDistanceTop() {
    Shake({});
    if (lineItems.empty()) return;
    const float c = BottomCellWorldY();
    // Acts only when the bottom cell is nearer to the top of the view than limitYTop. With the top
    // at 7, a limit of 2.8 and the cell at 5, the distance is 2, so the board moves by 7 - 5 - 2.8
    // = -0.8 and the cell ends at 4.2.
    if (!(limitYTop > camWorldPosY - c)) return;
    // An earlier correction still under way would pull the same node to an older target, so it is
    // stopped before the new one is measured.
    tweener.Kill();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (!tweens) return;
    tweener = tweens->MoveWorldY(GetNode(), BoardWorldY() + (camWorldPosY - c - limitYTop), 0.15f);
    tweener.OnComplete([this] { tweener = eng::Tween(); });
}

void MoveBoardController::PushRedLineTo(float y, float duration) {
    eng::Node* line = redLine.Get();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (line && tweens) tweens->MoveWorldY(*line, y, duration);
}

void MoveBoardController::Shake(std::function<void()> callBack) {
    eng::Node* rows = m_parent.Get();
    eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld());
    if (!rows || !tweens) {
        // With nothing to shake the callback still has to run, because after a death it opens the
        // revive dialog or the result.
        if (callBack) callBack();
        return;
    }
    // A shake cut short can leave the rows off their place, so they are put back to zero before
    // the next one starts. It moves the rows' parent and not the board's own node, which keeps it
    // apart from the scrolling.
    tweens->Kill(*rows);
    rows->SetLocalPosition({0, 0, 0});
    eng::Tween shake = tweens->ShakePosition(*rows, values.shakeDuration, values.shakeStrength,
                                             values.shakeVibrato, values.shakeRandomness, true, true);
    if (callBack) shake.OnComplete(std::move(callBack));
}

// ---- game over, revive, replay, leaving ----

void MoveBoardController::PlaySfx(const std::string& path) {
    if (AudioManager* audio = AudioManager::Ins()) audio->SfxPlayer.Play(path);
}

void MoveBoardController::PlayClearSound() {
    const uint64_t frame = GetWorld().GetClock().FrameCount();
    // Several rows cleared in the same frame make one sound.
    if (frame == clearSoundFrame_) return;
    clearSoundFrame_ = frame;
    PlaySfx(values.clearSound);
}

void MoveBoardController::GameOver() {
    if (!Enter(RunTransition::GameOver)) return;
    eng::Log::Info(std::string("[Board] a row reached the shooter: ") + (isRevived ? "second" : "first") +
                   " death (frame " + std::to_string(GetWorld().GetClock().FrameCount()) + ")");
    PlaySfx(values.overSound);
    beforeDeadSpeed = realMoveSpeed;
    hooks.disableWave();
    // Ended before SetRealSpeed below, so the skill's speed ratio no longer counts in the speed.
    if (isActiveSkill) EndTimedSkill();
    if (isActiveSpecial) {
        isActiveSpecial = false;
        CommonDefine::IsMirror = false;
        SetBoardTurned(false);
        hooks.hideSpecialText();
    }
    speedByScore = 0;
    // The slow-down gift counts play only, so the revive dialog and the wait for the touch that resumes
    // take nothing from it.
    reviveSlowLeft = kReviveSlowHold + kReviveSlowEase;
    SetRealSpeed();
    // The first death offers a revive, the next goes to the result. The flag is set when the offer
    // is made, not when it is taken.
    if (!isRevived) {
        isRevived = true;
        Shake([this] { hooks.openRevive(ExtraLifeCount); });
        return;
    }
    Shake([this] { ShowResultAfterDeath(); });
}

void MoveBoardController::ShowResultAfterDeath() {
    CommonDefine::ResultADTime += 1;
    hooks.showResult();
    // Every second result reached here shows an interstitial: the count goes to 1 and shows none,
    // then to 2, shows one and returns to 0.
    if (CommonDefine::ResultADTime > 1) {
        hooks.showInterstitial("pause");
        CommonDefine::ResultADTime = 0;
    }
}

void MoveBoardController::Revive() {
    // Asked first, so that a refused revive is neither recorded nor passed on to the hook.
    if (!Allows(RunTransition::Revive)) {
        Refuse(RunTransition::Revive);
        return;
    }
    RunRecorder::NoteActive(RunEventKind::Revive);
    hooks.onRevived();
    if (eng::Node* line = redLine.Get())
        if (eng::TweenManager* tweens = eng::TweenManager::Of(GetWorld()))
            tweens->MoveWorldY(*line, redLineOrginY, 0.5f);
    // The state changes only when the board has reached its height. Until then Update stays out,
    // so scrolling does not work against the tween.
    TweenBoardBy(camWorldPosY - BottomCellWorldY() - offSetYTop, 0.5f, [this] {
        alreadyMirror = false;
        // Still Over unless the player left meanwhile; a left board stays left.
        if (state_ == GameState::Over) Enter(RunTransition::Revive);
    });
}

void MoveBoardController::DeclineRevive() {
    if (Enter(RunTransition::DeclineRevive)) hooks.showResult();
}

void MoveBoardController::PlayAgain() {
    while (!lineItems.empty()) {
        LineItem* row = lineItems.back();
        // The row leaves the list before it is cleared, as ClearItem hands its node back to the
        // pool.
        lineItems.pop_back();
        row->ClearItem();
    }
    // The columns would otherwise keep pointers to cells whose rows may be taken from the pool
    // again.
    ClearAllColumnItem();
    Enter(RunTransition::PlayAgain);
}

void MoveBoardController::BackToMain() {
    // The answer is not waited for: the board is emptied whether or not the state allowed the
    // move.
    Enter(RunTransition::Leave);
    DestroyAllRows();
    RetireShotsInFlight();
    hooks.disableWave();
    lineItems.clear();
    if (eng::Node* line = redLine.Get()) line->SetActive(false);
    ClearAllColumnItem();
}

// ---- skills and debuffs: the board's side ----

bool MoveBoardController::IsBlockSkillReady() const {
    return IsEnergyFull() && CommonDefine::SelectedSkillID() == static_cast<int>(SkillType::Block);
}

void MoveBoardController::ResetEnergy() {
    hooks.resetEnergy();
}

void MoveBoardController::TimedSkillStep(float dt) {
    duraTime -= dt;
    const int skill = CommonDefine::SelectedSkillID();
    if (skill == static_cast<int>(SkillType::Auto)) {
        if (!isShortActive) AutoFireTick(dt);
    } else if (skill == static_cast<int>(SkillType::SpeedLow)) {
        realMoveSpeed += dt * beforeDeadSpeed / 500;
    } else {
        SetRealSpeed();
    }
    // Ends with less than a hundredth of a second left, without waiting for the count to reach
    // exactly zero.
    if (duraTime < 0.01f) EndTimedSkill();
}

// Puts back what the skills may have changed without asking which of them ran, so a skill with a
// new effect needs its undoing here. It is reached both when the time runs out and through
// GameOver.
void MoveBoardController::EndTimedSkill() {
    isActiveSkill = false;
    CommonDefine::GainScoreExtra = 1;
    CommonDefine::GainCoinExtra = 1;
    CommonDefine::GainEnergyExtra = 1;
    CommonDefine::curOperateType = OperateType::Manual;
    moveSpeedExtraRatio = 1;
    CommonDefine::isSameType = false;
    CommonDefine::ShootSpeed = 1;
    if (CommonDefine::SelectedSkillID() == static_cast<int>(SkillType::SpeedLow))
        realMoveSpeed = beforeDeadSpeed;
    CommonDefine::isImmune = false;
    hooks.hideSkillText();
    SetRealSpeed();
    duraTime = 0;
}

void MoveBoardController::DebuffStep(float dt) {
    specialDuration -= dt;
    if (specialDuration < 0.01f) EndSpecial();
}

void MoveBoardController::EndSpecial() {
    isActiveSpecial = false;
    SetBoardTurned(false);
    CommonDefine::IsMirror = false;
    CommonDefine::isImmune = false;
    CommonDefine::GainScoreExtra = 1;
    hooks.disableWave();
    // Lowering the flag lets DrawKind give out green and blue rows again; the last row kind tells
    // which of the two to lower.
    if (lastLineItemType == LineItemType::Blue) alreadyMirror = false;
    if (lastLineItemType == LineItemType::Green) isRandomDisturb = false;
    hooks.hideSpecialText();
    specialDuration = 0;
}

void MoveBoardController::SetBoardTurned(bool turned) {
    // The angle is set outright and not added, so a second call with the same value changes
    // nothing. The nodes in turnedWithBoard get the same angle, to stay in line with the rows.
    const float angle = turned ? 180.0f : 0.0f;
    GetNode().SetRotationY(angle);
    for (const eng::NodeRef& other : turnedWithBoard)
        if (eng::Node* node = other.Get()) node->SetRotationY(angle);
}

}  // namespace GameClient
