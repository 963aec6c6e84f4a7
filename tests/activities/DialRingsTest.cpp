// The dial's step rings: the arming at start and after each crossing, with the wrap between the last
// zone and the first, slot 0 holding zone 1 again, names and tags that are no zone, a missing zone,
// and a zone armed again while the moving volume still overlaps it.
#include "activities/clock/RotateFollow.hpp"
#include "activities/clock/RotateNeedleLong.hpp"
#include "activities/clock/ScriptRotateNew.hpp"

#include "../support/ActivityFixture.hpp"
#include "platform/physics/colliders.hpp"

#include <set>

using namespace testing_support::scene;
using vantrel::RotateFollow;
using vantrel::RotateNeedleLong;
using vantrel::ScriptRotateNew;

namespace {

constexpr int kZones = ScriptRotateNew::kZones;

// A small trigger zone at its own spot, far from every other, so that no two zones touch.
Node ZoneAt(Node zone, int index)
{
    return zone.Set("transform", {{"position", {10.f * index, 1000, 0}}})
        .With(Component("BoxCollider").Set("isTrigger", true));
}

// The fine ring's 480 named zones under one parent, less those named in `missing`.
Json FineRing(const std::set<std::string>& missing = {})
{
    Node ring = Object("Ring");
    int index = 0;
    for (const std::string stem : {"plus1", "Delete"})
        for (int k = 1; k <= kZones; ++k) {
            const std::string name = stem + " (" + std::to_string(k) + ")";
            if (!missing.contains(name))
                ring.Child(ZoneAt(Object(name), ++index));
        }
    return Objects({Object("Dial")
                        .With(Component("ScriptRotateNew")
                                  .Set("plusCol", Repeat(nullptr, kZones + 1))
                                  .Set("deleteCol", Repeat(nullptr, kZones + 1))),
                    ring});
}

// The coarse ring's 24 tagged zones; `slots` of each array given.
Json CoarseRing(int slots = 12)
{
    Node ring = Object("Ring");
    for (int n = 1; n <= 12; ++n) {
        ring.Child(ZoneAt(Object("plus" + std::to_string(n)).Set("tag", "plus" + std::to_string(n)), n));
        ring.Child(ZoneAt(Object("delete" + std::to_string(n)).Set("tag", "delete" + std::to_string(n)), 20 + n));
    }
    return Objects({Object("Dial").With(Component("RotateNeedleLong")
                                            .Set("plusCol", Paths("Ring/plus", 1, slots))
                                            .Set("deleteCol", Paths("Ring/delete", 1, slots))),
                    ring});
}

std::set<int> Range(int first, int last)
{
    std::set<int> out;
    for (int k = first; k <= last; ++k)
        out.insert(k);
    return out;
}

std::set<int> AllBut(std::set<int> left_out, int count)
{
    std::set<int> out;
    for (int k = 1; k <= count; ++k)
        if (!left_out.contains(k))
            out.insert(k);
    return out;
}

class DialRingsTest : public testing_support::ActivityTest {
protected:
    // The numbers of the armed zones of one ring, read from the zone objects themselves.
    std::set<int> Armed(const std::string& stem, int count, const std::string& format = " ({})")
    {
        std::set<int> armed;
        for (int k = 1; k <= count; ++k) {
            const std::string name = format.empty() ? stem + std::to_string(k) : stem + " (" + std::to_string(k) + ")";
            if (At("Ring/" + name)->activeSelf())
                armed.insert(k);
        }
        return armed;
    }
    std::set<int> Forward() { return Armed("plus1", kZones); }
    std::set<int> Backward() { return Armed("Delete", kZones); }
    void CrossFine(const std::string& name)
    {
        On<ScriptRotateNew>("Dial")->OnTriggerEnter(*On<engine::BoxCollider>("Ring/" + name));
    }
    void CrossCoarse(const std::string& tag)
    {
        On<RotateNeedleLong>("Dial")->OnTriggerEnter(*On<engine::BoxCollider>("Ring/" + tag));
    }
};

} // namespace

TEST_F(DialRingsTest, the_fine_ring_finds_its_zones_with_slot_zero_repeating_zone_one)
{
    Open(FineRing());
    auto* dial = On<ScriptRotateNew>("Dial");
    ASSERT_EQ(dial->plusCol.size(), kZones + 1u);
    EXPECT_EQ(dial->plusCol[0].Get(), At("Ring/plus1 (1)"));
    EXPECT_EQ(dial->plusCol[1].Get(), At("Ring/plus1 (1)"));
    EXPECT_EQ(dial->plusCol[240].Get(), At("Ring/plus1 (240)"));
    EXPECT_EQ(dial->deleteCol[0].Get(), At("Ring/Delete (1)"));
    EXPECT_EQ(dial->deleteCol[137].Get(), At("Ring/Delete (137)"));
}

TEST_F(DialRingsTest, the_fine_ring_starts_armed_at_forward_one_to_twenty_and_backward_221_to_240)
{
    Open(FineRing());
    EXPECT_EQ(Forward(), Range(1, 20));
    EXPECT_EQ(Backward(), Range(221, 240));
    EXPECT_FALSE(app->log.Contains("rror"));
}

TEST_F(DialRingsTest, a_fine_crossing_rearms_both_rings_with_the_wrap_between_240_and_1)
{
    struct Case {
        std::string zone;
        std::set<int> forward, backward;
    } cases[] = {
        {"plus1 (1)", AllBut({240, 1}, kZones), {240}},
        {"plus1 (2)", AllBut({1, 2}, kZones), {1}},
        {"plus1 (240)", AllBut({239, 240}, kZones), {239}},
        {"plus1 (120)", AllBut({119, 120}, kZones), {119}},
        {"Delete (240)", {1}, AllBut({240, 1}, kZones)},
        {"Delete (1)", {2}, AllBut({1, 2}, kZones)},
        {"Delete (57)", {58}, AllBut({57, 58}, kZones)},
    };
    Open(FineRing());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        RotateFollow::plus = RotateFollow::delete_ = false;
        CrossFine(c.zone);
        EXPECT_EQ(RotateFollow::plus, c.zone.starts_with("plus"));
        EXPECT_EQ(RotateFollow::delete_, c.zone.starts_with("Delete"));
        EXPECT_EQ(Forward(), c.forward);
        EXPECT_EQ(Backward(), c.backward);
    }
}

TEST_F(DialRingsTest, a_forward_then_a_backward_crossing_leaves_both_requests_raised_and_the_needle_still)
{
    Open(FineRing());
    CrossFine("plus1 (5)");
    CrossFine("Delete (4)");
    EXPECT_TRUE(RotateFollow::plus);
    EXPECT_TRUE(RotateFollow::delete_);
}

TEST_F(DialRingsTest, names_that_are_no_zone_of_the_fine_ring_change_nothing)
{
    Open(FineRing());
    for (const std::string name : {"plus1 (0)", "plus1 (241)", "plus1 (05)", "plus1(5)", "plus2 (5)", "Delete 5",
                                   "delete (5)", "Delete (5) "}) {
        SCOPED_TRACE(name);
        At("Ring/plus1 (100)")->name = name;
        CrossFine(name);
        At("Ring/" + name)->name = "plus1 (100)";
        EXPECT_FALSE(RotateFollow::plus);
        EXPECT_FALSE(RotateFollow::delete_);
        EXPECT_EQ(Forward(), Range(1, 20));
        EXPECT_EQ(Backward(), Range(221, 240));
    }
}

TEST_F(DialRingsTest, a_missing_fine_zone_leaves_its_slot_empty_and_stops_the_arming_there)
{
    Open(FineRing({"plus1 (7)"}));
    auto* dial = On<ScriptRotateNew>("Dial");
    EXPECT_FALSE(dial->plusCol[7]);
    EXPECT_TRUE(dial->plusCol[8]);
    EXPECT_TRUE(app->log.Contains("ScriptRotateNew"));
    // The first pass disarmed zone 1 of both rings, armed the backward window and then the forward
    // slots up to the empty one; nothing after it ran, so the other zones are still armed.
    EXPECT_TRUE(At("Ring/plus1 (6)")->activeSelf());
    EXPECT_TRUE(At("Ring/plus1 (100)")->activeSelf());
    EXPECT_FALSE(At("Ring/Delete (1)")->activeSelf());
    EXPECT_TRUE(At("Ring/Delete (100)")->activeSelf());
}

TEST_F(DialRingsTest, a_zone_armed_again_while_the_volume_overlaps_it_reports_enter_at_the_next_step)
{
    Open(FineRing());
    // The ring's own volume moved onto forward zone 5: its crossing disarms zones 4 and 5.
    At("Dial")->transform().SetLocalPosition({50, 1000, 0});
    At("Dial")->AddComponent<engine::BoxCollider>()->isTrigger = true;
    Frames(3);
    EXPECT_TRUE(RotateFollow::plus);
    EXPECT_FALSE(At("Ring/plus1 (5)")->activeSelf());
    RotateFollow::plus = false;
    Frames(3);
    EXPECT_FALSE(RotateFollow::plus);
    // Armed again while the volume still lies on it: a new enter.
    At("Ring/plus1 (5)")->SetActive(true);
    Frames(3);
    EXPECT_TRUE(RotateFollow::plus);
}

TEST_F(DialRingsTest, the_coarse_ring_arms_its_first_zones_at_start_and_rearms_by_the_pairs)
{
    Open(CoarseRing());
    EXPECT_EQ(Armed("plus", 12, ""), (std::set<int>{1}));
    EXPECT_EQ(Armed("delete", 12, ""), (std::set<int>{1}));
    struct Case {
        std::string tag;
        std::set<int> forward, backward;
    } cases[] = {
        {"plus12", AllBut({12}, 12), {2}},
        {"plus1", AllBut({1}, 12), {1}},
        {"plus3", AllBut({3}, 12), {11}},
        {"delete1", {1}, AllBut({1}, 12)},
        {"delete12", {2}, AllBut({12}, 12)},
        {"delete6", {8}, AllBut({6}, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        RotateFollow::plus = RotateFollow::delete_ = false;
        CrossCoarse(c.tag);
        EXPECT_EQ(RotateFollow::plus, c.tag.starts_with("plus"));
        EXPECT_EQ(RotateFollow::delete_, c.tag.starts_with("delete"));
        EXPECT_EQ(Armed("plus", 12, ""), c.forward);
        EXPECT_EQ(Armed("delete", 12, ""), c.backward);
    }
}

TEST_F(DialRingsTest, a_short_coarse_ring_stops_its_handler_with_an_error)
{
    Open(CoarseRing(11));
    EXPECT_TRUE(app->log.Contains("RotateNeedleLong"));
    // The passes up to the missing slot ran: slot 0 armed again after each.
    EXPECT_TRUE(At("Ring/plus1")->activeSelf());
    EXPECT_FALSE(At("Ring/plus5")->activeSelf());
}
