// Object pools: their limits, duplicate returns, lost objects, and that what they hand out is ready
// for its new use.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/BoardSkin.h"
#include "game/BoardVisual.h"
#include "game/ExplodeParticle.h"
#include "support/BoardFixture.h"

namespace {

using GameClient::PoolType;

// Each test starts from a board with its rows already in place, so some pools have been used
// before the test begins. Tests that count copies or rows therefore compare with a number taken
// beforehand.
class Pools : public testsupport::BoardFixture {
  protected:
    void SetUp() override { NewRun(); }
    GameClient::ObjectPool& CoinPool() { return *scene.pools->Pool(PoolType::CoinPool); }
};

TEST_F(Pools, AFullPoolDestroysWhatComesBackInsteadOfGrowing) {
    GameClient::ObjectPool& pool = CoinPool();
    std::vector<eng::Node*> taken;
    // All 32 are taken before any goes back, otherwise the pool would hand the same coin out
    // again. This also leaves nothing waiting in the queue.
    for (int i = 0; i < 32; ++i) taken.push_back(pool.Get());
    for (int i = 0; i < 31; ++i) pool.Remove(taken[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.QueuedCount(), 31u) << "more than m_MaxCount (30) may wait: the test is 'more than'";
    // With 30 waiting, 30 > 30 is false and one more is accepted. With 31 waiting the test is
    // true, so this coin is destroyed.
    pool.Remove(taken[31]);
    EXPECT_EQ(pool.QueuedCount(), 31u);
    EXPECT_TRUE(taken[31]->IsDestroying());
    EXPECT_FALSE(taken[30]->IsDestroying());
}

TEST_F(Pools, ReturningAnObjectTwiceLogsAndDestroysIt) {
    GameClient::ObjectPool& pool = CoinPool();
    eng::Node* coin = pool.Get();
    pool.Remove(coin);
    // Opened after the first return, so the message must come from the second.
    eng::LogCapture log;
    pool.Remove(coin);
    EXPECT_TRUE(log.Contains("对象池CoinPool中已存在"));
    EXPECT_TRUE(coin->IsDestroying());
}

TEST_F(Pools, AStoredObjectThatWasDestroyedIsReplacedByAFreshCopy) {
    GameClient::ObjectPool& pool = CoinPool();
    eng::Node* coin = pool.Get();
    pool.Remove(coin);
    coin->Destroy();
    // The frame carries out the destruction, so the queue now holds an entry whose object is gone
    // when Get is called.
    Frame();
    eng::LogCapture log;
    eng::Node* fresh = pool.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_TRUE(log.Contains("m_PoolQueue:CoinPool length:"));
}

TEST_F(Pools, MissingPoolsAndTemplatesHandOutNothingAndShootingThenFiresNothing) {
    GameClient::ObjectPoolManager bare(world.CreateNode("BarePools"));
    EXPECT_EQ(bare.GetPooled(PoolType::CoinPool), nullptr);
    // Returning to a pool that does not exist must be harmless, even with a null object.
    bare.ReturnPooled(PoolType::CoinPool, nullptr);
    GameClient::ObjectPool& blocks = *scene.pools->Pool(PoolType::ItemPool);
    // Takes away both the template and the pool's own node, so there is nothing left to copy from
    // when a block is asked for.
    blocks.Template()->Destroy();
    blocks.SetTemplate(nullptr);
    blocks.Destroy();
    Frame();
    EXPECT_EQ(blocks.Get(), nullptr);
    // Both ways of shooting must cope with getting no block, and leave no shot in flight.
    shooter->Shoot(1);
    shooter->ShootMulty(3, 2);
    EXPECT_EQ(ShotsInFlight(), 0);
}

TEST_F(Pools, HandedOutObjectsAreReadyForTheirNewUse) {
    // A coin that spun in flight comes back unturned and ready to sit on a cell.
    GameClient::ObjectPool& pool = CoinPool();
    eng::Node* coinNode = pool.Get();
    auto* coin = coinNode->GetBehaviour<GameClient::Coin>();
    coin->Init();
    coin->StartMove();
    // Long enough for the coin to finish its flight and return by itself.
    Frames(200);
    ASSERT_FALSE(coinNode->ActiveSelf()) << "it went back to its pool after its flight";
    eng::Node* again = pool.Get();
    // It must be the very same node, since a fresh copy would be unturned anyway and prove
    // nothing.
    ASSERT_EQ(again, coinNode);
    EXPECT_EQ(again->RotationY(), 0);
    EXPECT_TRUE(again->ActiveSelf());

    // A row that carried a coin comes back with every cell hidden and, once set up, without its coin.
    GameClient::LineItem& bottom = Row(0);
    bottom.coin = coin;
    // The coin goes on cell 0, or on cell 1 when tempValue is 0, so it never sits on the cell that
    // tempValue names.
    coinNode->SetParent(&bottom.Cell(bottom.tempValue == 0 ? 1 : 0).GetNode(), false);
    board->RemoveBottomRow(true);
    EXPECT_EQ(coinsCredited, 1);
    GameClient::ObjectPool& rows = *scene.pools->Pool(PoolType::LineItemPool);
    ASSERT_GT(rows.QueuedCount(), 0u);
    board->Score = 0;
    const size_t before = board->lineItems.size();
    board->AddLine();  // takes the returned row
    ASSERT_EQ(board->lineItems.size(), before + 1);
    GameClient::LineItem& reused = *board->lineItems.back();
    // The checks below mean something only if this is the row that carried the coin and not a new
    // copy.
    EXPECT_EQ(&reused, &bottom);
    EXPECT_FALSE(reused.coin);
    EXPECT_EQ(reused.lineItemState, GameClient::LineItemState::Unfilled);
    EXPECT_EQ(reused.desCount, 1);
    EXPECT_EQ(reused.lastShootColumn, -1);
    int shown = 0;
    for (auto* cell : reused.lineItems) {
        // Adds 1 for each visible cell. The row set up again must show three.
        shown += cell->IsShown();
        EXPECT_TRUE(cell->explodeParticle) << "each cell holds an explosion again";
    }
    EXPECT_EQ(shown, 3);
}

TEST_F(Pools, ACellReservesOneExplosionAndPlaysItWhenItsRowClears) {
    GameClient::Item& cell = Row(0).Cell(0);
    eng::Node* effect = cell.explodeParticle.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->ActiveSelf());
    // A second setup must not take another explosion, or the first would be lost to the pool.
    Row(0).AddExplodeParticle();
    EXPECT_EQ(cell.explodeParticle.Get(), effect) << "a row set up twice keeps its explosions";
    board->RemoveBottomRow(true);
    EXPECT_TRUE(effect->ActiveSelf());
    // The effect plays under the board's own parent and not under the row that was just cleared.
    EXPECT_EQ(effect->Parent(), board->particleParent.Get());
    // The cast drops a fraction of a frame, and the two extra frames make sure the effect has
    // ended and gone back.
    Frames(static_cast<int>(values.explodeDuration / kFrame) + 2);
    EXPECT_FALSE(effect->ActiveSelf());
    EXPECT_EQ(effect->Parent(), scene.pools->Pool(PoolType::ExplodeParticlePool)->Holder());
}

TEST_F(Pools, TemplatesCarryTheSkinPicturesAndKindsTheirTintAndPattern) {
    GameClient::LineItem& row = Row(0);
    // Fetched once, because SetRow changes the look of the same cell in place.
    auto* visual = row.Cell(0).GetNode().GetBehaviour<GameClient::BoardVisual>();
    EXPECT_EQ(visual->sprite, GameClient::BoardSkin{}.BlockBgName);
    SetRow(0, GameClient::LineItemType::Red, 2);
    EXPECT_EQ(visual->pattern, GameClient::BoardPattern::Stripes);
    EXPECT_EQ(visual->tint, (eng::ColorF{1, 0, 0, 1}));
    SetRow(0, GameClient::LineItemType::Green, 2);
    EXPECT_EQ(visual->pattern, GameClient::BoardPattern::Waves);
    // Normal comes last, so the pattern left by the green row must be taken off again.
    SetRow(0, GameClient::LineItemType::Normal, 2);
    EXPECT_EQ(visual->pattern, GameClient::BoardPattern::None);
}

TEST_F(Pools, ABoardClearedAtOnceKeepsEveryExplosionAndRowForTheNextOne) {
    // Forty rows cleared in one go (a long chain on the heaviest board), then forty new rows: the
    // explosions and rows that came back are reused, nothing is destroyed and nothing copied again.
    while (board->lineItems.size() < 40) board->AddLine();
    GameClient::ObjectPool& explosions = *scene.pools->Pool(PoolType::ExplodeParticlePool);
    GameClient::ObjectPool& rows = *scene.pools->Pool(PoolType::LineItemPool);
    // Each clear below 25 rows brings a new row, as in play: forty clears leave 24 fresh rows.
    for (int i = 0; i < 40; ++i) board->RemoveBottomRow(false);
    // Lets the explosions play out, as they return to their pool only afterwards.
    Frames(static_cast<int>(values.explodeDuration / kFrame) + 2);
    // Going from 24 rows back to 40 takes 16 rows with 4 explosions each, so 64 must be waiting.
    // That is far above the coin pool's limit of 30.
    EXPECT_GE(explosions.QueuedCount(), 4u * 16);
    // Counted once everything is back, so any copy made while refilling the board would raise
    // these numbers.
    const int explosionCopies = explosions.CopiesMade(), rowCopies = rows.CopiesMade();
    while (board->lineItems.size() < 40) board->AddLine();
    EXPECT_EQ(explosions.CopiesMade(), explosionCopies);
    EXPECT_EQ(rows.CopiesMade(), rowCopies);
}

}  // namespace
