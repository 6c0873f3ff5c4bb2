/*
 * Walks the focus graph breadth first from the control focused at the start, pressing arrows
 * through UINavigation itself, and compares each outcome with what the rectangles suggest. For
 * each control and arrow, CheckFocusGraph focuses the control, records the rectangles then on
 * show, makes the move and hands both to JudgeMove, or to JudgeListMove where the arrow walks in
 * reading order. The judges return a reason, and an empty string means no fault. Order matters: a
 * move can change the focus and scroll lists, so rectangles are taken after focusing and before
 * moving.
 */
#include "engine/ui/UIFocusCheck.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIScrollRect.h"

namespace eng {
namespace {

// The names end up in FocusFault::arrow, where an empty string marks an unreached control, so none
// may be empty. The order here is the order in which each control's arrows are tried.
constexpr std::pair<NavDirection, const char*> kArrows[] = {{NavDirection::Left, "Left"},
                                                            {NavDirection::Right, "Right"},
                                                            {NavDirection::Up, "Up"},
                                                            {NavDirection::Down, "Down"}};

// Built from the node upwards, each parent's name put in front. Null gives an empty path, which
// Describe prints as "nowhere".
std::string PathOf(const Node* node) {
    if (!node) return {};
    std::string path = node->Name();
    for (const Node* n = node->Parent(); n; n = n->Parent()) path = n->Name() + "/" + path;
    return path;
}

// A node without a RectTransform counts as a 0 x 0 rectangle at the origin and is still compared
// with the others.
NavRect RectOf(const Node& node) {
    const RectTransform* rect = RectTransform::Of(node);
    if (!rect) return {};
    const IntRect r = rect->PixelBounds();
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
            static_cast<float>(r.h)};
}

bool Horizontal(NavDirection d) {
    return d == NavDirection::Left || d == NavDirection::Right;
}

// Edge gap along the arrow (0 when they overlap) and centre offset to the side.
float Along(const NavRect& from, const NavRect& to, NavDirection d) {
    switch (d) {
        case NavDirection::Left:
            return std::max(0.f, from.Left() - to.Right());
        case NavDirection::Right:
            return std::max(0.f, to.Left() - from.Right());
        case NavDirection::Up:
            return std::max(0.f, from.Top() - to.Bottom());
        case NavDirection::Down:
            return std::max(0.f, to.Top() - from.Bottom());
    }
    return 0;
}
// Centre to centre, unlike the Aside in SpatialNavigation.cpp, which stops at the nearest edge.
// From a centre at y 25 to a control spanning 40 to 140, moving sideways, this gives 65 and that
// one 15.
float Aside(const NavRect& from, const NavRect& to, NavDirection d) {
    return Horizontal(d) ? std::abs(from.CentreY() - to.CentreY()) : std::abs(from.CentreX() - to.CentreX());
}

// The rectangle is a snapshot and does not follow the node when a list scrolls.
struct Control {
    Node* node;
    NavRect rect;
};

// The innermost active list above the node. The search starts at the parent, so a scroll rect on
// the node itself does not count, and inactive ones are passed over.
const UIScrollRect* ListOf(const Node* node) {
    for (const Node* n = node ? node->Parent() : nullptr; n; n = n->Parent())
        if (auto* scroll = n->GetBehaviour<UIScrollRect>(); scroll && scroll->IsActiveAndEnabled())
            return scroll;
    return nullptr;
}

// What is wrong with the arrow's move from `from` to `to` (nullptr: it went nowhere), among `others`.
std::string JudgeMove(const Control& from, const Control* to, const std::vector<Control>& others,
                      NavDirection d) {
    std::vector<const Control*> ahead;
    for (const Control& c : others)
        if (c.node != from.node && InDirection(from.rect, c.rect, d)) ahead.push_back(&c);
    // In a list the arrows go on through its cells before they leave it.
    if (const UIScrollRect* list = ListOf(from.node)) {
        std::vector<const Control*> cells;
        for (const Control* c : ahead)
            if (ListOf(c->node) == list) cells.push_back(c);
        if (!cells.empty()) {
            if (to && ListOf(to->node) != list)
                return "leaves the list though " + PathOf(cells.front()->node) + " lies that way in it";
            // From here only cells of the same list compete, so a nearer control outside it is no
            // fault. With no cell that way, leaving the list is fine and all candidates stay.
            ahead = cells;
        }
    }
    if (!to)
        return ahead.empty() ? "" : "goes nowhere, though " + PathOf(ahead.front()->node) + " lies that way";
    if (!InDirection(from.rect, to->rect, d))
        return "the target does not lie that way (against the arrow, round, or across)";
    const bool beam = InBeam(from.rect, to->rect, d);
    for (const Control* c : ahead) {
        if (c->node == to->node) continue;
        const bool cBeam = InBeam(from.rect, c->rect, d);
        if (cBeam && !beam) return PathOf(c->node) + " shares the row or column and the target does not";
        if (cBeam && beam && Along(from.rect, c->rect, d) < Along(from.rect, to->rect, d))
            return PathOf(c->node) + " in the row or column is nearer";
        // Both distances must be smaller, which is milder than the weighted choice in
        // NearestInDirection. A target with gap 10 and offset 60 passes against one with gap 12
        // and offset 20, though the weights (4900 against 2272) favour the latter.
        if (!cBeam && !beam && Along(from.rect, c->rect, d) < Along(from.rect, to->rect, d) &&
            Aside(from.rect, c->rect, d) < Aside(from.rect, to->rect, d))
            return PathOf(c->node) + " is nearer both ahead and to the side";
    }
    return {};
}

// On a screen that keeps the other pair of arrows, these walk the controls in reading order: Down and
// Right to the next, Up and Left to the one before, the ends going nowhere.
std::string JudgeListMove(const Control& from, const Control* to, const std::vector<Control>& others,
                          NavDirection d) {
    std::vector<NavRect> rects;
    size_t at = others.size();
    for (size_t i = 0; i < others.size(); ++i) {
        rects.push_back(others[i].rect);
        if (others[i].node == from.node) at = i;
    }
    if (at == others.size()) return "the focused control is not among the shown ones";
    const std::vector<size_t> order = ReadingOrder(rects);
    const size_t pos = static_cast<size_t>(std::find(order.begin(), order.end(), at) - order.begin());
    const bool forward = d == NavDirection::Down || d == NavDirection::Right;
    // Null at either end, so staying put is right there. With order A, B, C, Down on B expects C
    // and Down on C expects nowhere.
    const Node* expected = forward ? (pos + 1 < order.size() ? others[order[pos + 1]].node : nullptr)
                                   : (pos > 0 ? others[order[pos - 1]].node : nullptr);
    const Node* got = to ? to->node : nullptr;
    if (got == expected) return {};
    return expected ? "the next in reading order is " + PathOf(expected) : "the end of the list goes round";
}

}  // namespace

std::string FocusFault::Describe() const {
    if (arrow.empty()) return from + ": " + why;
    return from + " " + arrow + " -> " + (to.empty() ? "nowhere" : to) + ": " + why;
}

FocusReport CheckFocusGraph(UINavigation& nav) {
    FocusReport report;
    Node* start = nav.Current();
    std::vector<Node*> all = nav.AllControls();
    report.controls = static_cast<int>(all.size());
    if (!start) return report;

    // Holds every control ever queued, so each is expanded once and loops in the graph end.
    std::set<Node*> seen{start};
    std::deque<Node*> queue{start};
    while (!queue.empty()) {
        Node* node = queue.front();
        queue.pop_front();
        for (const auto& [d, name] : kArrows) {
            // Focus is set again for each arrow because the previous move may have left it
            // elsewhere.
            if (nav.KeepsDirection(d) || !nav.Focus(*node)) continue;
            // The picture the player sees before pressing the arrow (focusing a cell scrolls it in).
            std::vector<Control> shown;
            for (Node* c : nav.Controls()) shown.push_back({c, RectOf(*c)});
            const Control from{node, RectOf(*node)};
            const bool moved = nav.Move(d);
            Node* target = moved ? nav.Current() : nullptr;
            ++report.moves;
            auto in =
                std::find_if(shown.begin(), shown.end(), [&](const Control& c) { return c.node == target; });
            const Control* to = target && in != shown.end() ? &*in : nullptr;
            // A target missing from the snapshot is measured after the move instead. JudgeListMove
            // faults it, since it can only expect controls from the snapshot.
            Control unlisted{target, target ? RectOf(*target) : NavRect{}};
            if (target && !to) to = &unlisted;
            std::string why =
                nav.WalksAsList(d) ? JudgeListMove(from, to, shown, d) : JudgeMove(from, to, shown, d);
            if (!why.empty()) report.faults.push_back({PathOf(node), name, PathOf(target), why});
            if (target && seen.insert(target).second) queue.push_back(target);
        }
    }
    for (Node* node : all)
        if (!seen.contains(node))
            report.faults.push_back({PathOf(node), "", "", "no walk of arrows reaches it"});
    nav.Focus(*start);
    return report;
}

}  // namespace eng
