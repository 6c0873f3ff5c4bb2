/*
 * Checks ray casts, world bounds and trigger contacts of box colliders in a small scene built
 * afresh for each test. Boxes are made through one helper on the fixture, then moved, masked or
 * hidden. Ray casts and bounds are asked for directly, while contacts show up only once a frame
 * has run, so those tests change the scene first, call Frame and then read the list that the
 * listening nodes have written to. The order of that list is part of what is checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using testing::ElementsAre;

namespace {

// Writes "<node> enter <other>" / "<node> exit <other>" for every contact it hears.
class ContactLog : public eng::Behaviour, public eng::TriggerReceiver {
  public:
    explicit ContactLog(std::vector<std::string>& lines) : lines_(lines) {}
    void OnTriggerEnter2D(eng::BoxCollider2D& other) override {
        lines_.push_back(GetNode().Name() + " enter " + other.GetNode().Name());
    }
    void OnTriggerExit2D(eng::BoxCollider2D& other) override {
        lines_.push_back(GetNode().Name() + " exit " + other.GetNode().Name());
    }

  private:
    // Held by reference, so logs on several nodes write into one list and their calls can be
    // compared in order.
    std::vector<std::string>& lines_;
};

class PhysicsTest : public testsupport::SceneFixture {
  protected:
    // Position is local to the parent and size is the full width and height, centred on the node:
    // y 150 with height 100 covers 100 to 200.
    eng::BoxCollider2D& Box(const std::string& name, eng::Vec3 position, eng::Vec2 size,
                            eng::Node* parent = nullptr) {
        eng::Node& node = world.CreateNode(name, parent);
        node.SetLocalPosition(position);
        return node.AddBehaviour<eng::BoxCollider2D>(size);
    }
    std::vector<std::string> contacts;
};

TEST_F(PhysicsTest, RayCastReturnsTheNearestHitAlongTheSegment) {
    // Seen from the origin going up, the column holds Masked at y 50 to 70, Near at 100 to 200 and
    // Far at 250 to 350. Beside covers x 150 to 250 at Near's height.
    Box("Far", {0, 300, 0}, {100, 100});
    eng::BoxCollider2D& near = Box("Near", {0, 150, 0}, {100, 100});
    Box("Beside", {200, 150, 0}, {100, 100});
    eng::BoxCollider2D& masked = Box("Masked", {0, 60, 0}, {100, 20});
    masked.SetLayer(3);
    near.SetTrigger(true);  // triggers are hit too

    struct Case {
        const char* name;
        eng::Vec2 origin, direction;
        float distance;
        uint32_t mask;
        const char* expected;  // nullptr: no hit
        float expectedDistance;
    };
    const uint32_t notLayer3 = eng::kAllLayers & ~(1u << 3);
    // Distances are in world units whatever the length of the direction: {0, 5} still reports 50.
    // The diagonal ray meets Beside's left edge at (150, 150), which is 150 times the square root
    // of 2 away.
    const Case cases[] = {
        {"straight up, mask skips the thin box", {0, 0}, {0, 1}, 1000, notLayer3, "Near", 100},
        {"the thin box first without the mask", {0, 0}, {0, 5}, 1000, eng::kAllLayers, "Masked", 50},
        {"too short to arrive", {0, 0}, {0, 1}, 99, notLayer3, nullptr, 0},
        {"exactly long enough", {0, 0}, {0, 1}, 100, notLayer3, "Near", 100},
        {"starting inside a box ignores it", {0, 150}, {0, 1}, 1000, notLayer3, "Far", 100},
        {"sideways", {-500, 150}, {1, 0}, 1000, notLayer3, "Near", 450},
        {"pointing away", {0, 0}, {0, -1}, 1000, eng::kAllLayers, nullptr, 0},
        {"no direction", {0, 0}, {0, 0}, 1000, eng::kAllLayers, nullptr, 0},
        {"along the right edge", {50, 0}, {0, 1}, 1000, notLayer3, "Near", 100},  // edges count for rays
        {"between the columns", {100, 0}, {0, 1}, 1000, eng::kAllLayers, nullptr, 0},
        {"diagonal into the side column", {0, 0}, {1, 1}, 1000, notLayer3, "Beside", 150 * 1.41421356f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::RaycastHit hit = physics.Raycast(c.origin, c.direction, c.distance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        // Ends the test on a miss, before the collider is dereferenced.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->GetNode().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3);
    }
    // The fraction is the share of the ray's length used up: 100 of 200 gives 0.5. The normal
    // points back at the ray, out of Near's lower edge.
    eng::RaycastHit hit = physics.Raycast({0, 0}, {0, 1}, 200, notLayer3);
    EXPECT_EQ(hit.point, (eng::Vec2{0, 100}));
    EXPECT_EQ(hit.normal, (eng::Vec2{0, -1}));
    EXPECT_FLOAT_EQ(hit.fraction, 0.5f);

    // An inactive node's box no longer stops rays, so the same ray goes on to Far.
    near.GetNode().SetActive(false);
    EXPECT_EQ(physics.Raycast({0, 0}, {0, 1}, 1000, notLayer3).collider->GetNode().Name(), "Far");
}

TEST_F(PhysicsTest, BoxesFollowTheirNodesTransformIncludingTheMirroringTurn) {
    eng::Node& board = world.CreateNode("Board");
    board.SetLocalPosition({500, 0, 0});
    eng::BoxCollider2D& cell = Box("Cell", {-300, 100, 0}, {50, 20}, &board);
    cell.SetOffset({10, 0});
    board.SetLocalScale({2, 2, 1});
    // The parent's scale applies to position, offset and size alike. The centre is x = 500 - 2 *
    // 300 + 2 * 10 = -80, with half extents of 50 and 20.
    eng::Bounds2D b = cell.WorldBounds();
    EXPECT_EQ(b.min, (eng::Vec2{-100 + 20 - 50, 200 - 20}));
    EXPECT_EQ(b.max, (eng::Vec2{-100 + 20 + 50, 200 + 20}));

    // The half turn negates x within the board, offset included: 500 + 600 - 20 = 1080. Min and
    // max must still come out in ascending order, here 1030 and 1130.
    board.SetRotationY(180);  // the board turned round: column 0 now on the right
    b = cell.WorldBounds();
    EXPECT_EQ(b.min, (eng::Vec2{1100 - 20 - 50, 180}));
    EXPECT_EQ(b.max, (eng::Vec2{1100 - 20 + 50, 220}));
    EXPECT_EQ(physics.Raycast({1050, 0}, {0, 1}).collider, &cell);
}

TEST_F(PhysicsTest, TriggerEnterFiresOncePerContactAndAgainAfterSeparating) {
    eng::BoxCollider2D& shoot = Box("Shoot", {0, 0, 0}, {400, 20});
    shoot.SetTrigger(true);
    shoot.GetNode().AddBehaviour<ContactLog>(contacts);
    eng::BoxCollider2D& cell = Box("Cell", {0, 100, 0}, {50, 50});
    cell.SetTrigger(true);
    cell.SetBody(true);
    cell.GetNode().AddBehaviour<ContactLog>(contacts);
    eng::Node& row = cell.GetNode();

    // One move and one frame per call, so each call is one chance for a contact to begin or end.
    auto at = [&](float y) {
        row.SetLocalPosition({0, y, 0});
        Frame();
    };
    // Shoot covers y -10 to 10 and Cell reaches 25 below its centre. At 35 the edges meet at y 10,
    // at 30 they overlap by 5. Unlike rays, contacts need a real overlap.
    at(100);
    at(35);  // touching edges only: no contact
    EXPECT_TRUE(contacts.empty());
    at(30);
    at(20);
    at(0);
    EXPECT_THAT(contacts, ElementsAre("Shoot enter Cell", "Cell enter Shoot"));
    // Cell now covers y -125 to -75, clear of Shoot, which ends the contact and lets the next
    // overlap count as a new one.
    at(-100);
    at(0);
    EXPECT_THAT(contacts, ElementsAre("Shoot enter Cell", "Cell enter Shoot", "Shoot exit Cell",
                                      "Cell exit Shoot", "Shoot enter Cell", "Cell enter Shoot"));

    // A pooled row hidden while touching leaves silently and enters again when it comes back.
    contacts.clear();
    row.SetActive(false);
    Frame();
    row.SetActive(true);
    // Two frames after the return, to show that the enter comes once and isn't repeated while the
    // boxes stay together.
    Frame();
    Frame();
    EXPECT_THAT(contacts, ElementsAre("Shoot enter Cell", "Cell enter Shoot"));
    EXPECT_EQ(physics.ContactCount(), 1u);
    // Destroying a touching node must drop its contact as well as its collider, leaving just
    // Shoot's.
    row.Destroy();
    Frame();
    EXPECT_EQ(physics.ContactCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST_F(PhysicsTest, ContactsNeedATriggerABodyAndMatchingLayers) {
    struct Case {
        const char* name;
        bool trigger, body;
        int layer;
        uint32_t otherMask;
        bool contact;
    };
    // The first case is the one that works; each of the others takes away a single condition.
    const Case cases[] = {
        {"trigger and body", true, true, 0, eng::kAllLayers, true},
        {"no body on either", true, false, 0, eng::kAllLayers, false},
        {"no trigger on either", false, true, 0, eng::kAllLayers, false},
        {"layer outside the other's mask", true, true, 5, eng::kAllLayers & ~(1u << 5), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A covers -5 to 5 and B 0 to 10 on both axes, so they overlap in every case and only the
        // settings decide.
        eng::BoxCollider2D& a = Box("A", {0, 0, 0}, {10, 10});
        eng::BoxCollider2D& b = Box("B", {5, 5, 0}, {10, 10});
        a.SetTrigger(c.trigger);
        b.SetBody(c.body);
        b.SetLayer(c.layer);
        a.SetContactMask(c.otherMask);
        // Only A listens, so a contact writes one line instead of two.
        a.GetNode().AddBehaviour<ContactLog>(contacts);
        contacts.clear();
        Frame();
        EXPECT_EQ(contacts.size(), c.contact ? 1u : 0u);
        // Both boxes go before the next case, or its pair would also meet the old ones at the same
        // place.
        a.GetNode().Destroy();
        b.GetNode().Destroy();
        Frame();
    }
}

}  // namespace
