// A board's rows follow from the run's seed alone: the game's own generator, which effects, tips and the
// autoplay player draw from, can be anywhere when the run starts.
#include <gtest/gtest.h>

#include "game/record/PlayRandom.h"
#include "support/BoardFixture.h"

namespace {

using GameClient::LineItemType;

class RowDraws : public testsupport::BoardFixture {
  protected:
    struct Row {
        int gap;
        LineItemType kind;
        friend bool operator==(const Row&, const Row&) = default;
    };

    // A run seeded with `seed`, and the rows of its first 16 lines plus 40 more drawn in the coloured
    // bands of the score.
    std::vector<Row> RunRows(uint64_t seed) {
        GameClient::PlayRandom::Seed(seed);
        NewRun();
        board->Score = 250;
        for (int i = 0; i < 40; ++i) board->AddLine();
        std::vector<Row> rows;
        for (const GameClient::LineItem* row : board->lineItems)
            rows.push_back({row->tempValue, row->lineItemType});
        return rows;
    }
};

TEST_F(RowDraws, TheSameSeedGivesTheSameRowsWhateverElseDrew) {
    eng::Random::Seed(1);
    const std::vector<Row> first = RunRows(2027);
    eng::Random::Seed(99);
    for (int i = 0; i < 1000; ++i) eng::Random::Value();
    const std::vector<Row> again = RunRows(2027);
    ASSERT_EQ(first.size(), again.size());
    EXPECT_EQ(first, again);
    bool coloured = false;
    for (const Row& row : first) coloured = coloured || row.kind != LineItemType::Normal;
    EXPECT_TRUE(coloured) << "the bands drew coloured rows too";

    EXPECT_NE(RunRows(2028), first) << "another seed, another board";
}

}  // namespace
