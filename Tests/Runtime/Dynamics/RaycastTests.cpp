// The batched raycast: empty and far batches, short and touching segments,
// hit records by position, static-only and layer masks, the nearest of
// several hits, a short hits array, and eight batches at once.
#include <thread>
#include <vector>

#include "DynamicsTestEnvironment.h"
#include "Runtime/Dynamics/PhysicsKitRaycast.h"
#include "Runtime/Dynamics/Raycast.h"

namespace
{
using BatchedRaycast = DynamicsFixture;

// Filler for hit records before a cast. A record that still equals it was not written. The index
// 0xABCD lies far beyond the largest batch cast here, 64 segments, so a real hit cannot look like
// it.
const RaycastSegmentHit kUntouched = {0xABCDu, Vector3f(-1.0f, -2.0f, -3.0f), Vector3f(4.0f, 5.0f, 6.0f)};

dynamic_array<RaycastSegment> Segments(std::initializer_list<RaycastSegment> list)
{
    dynamic_array<RaycastSegment> segments;
    for (const RaycastSegment& segment : list)
        segments.push_back(segment);
    return segments;
}

// The count is the room the cast gets as well as the number of filled records, because a cast
// stops recording at the array's size. Pass at least one record per segment unless the cut-off
// itself is under test.
dynamic_array<RaycastSegmentHit> Hits(std::size_t count)
{
    dynamic_array<RaycastSegmentHit> hits;
    hits.resize_initialized(count, kUntouched);
    return hits;
}

// Every field has to match, so a cast that wrote just the index or just one vector still counts as
// having touched the record.
bool Untouched(const RaycastSegmentHit& hit)
{
    return hit.segmentIndex == kUntouched.segmentIndex && hit.point == kUntouched.point &&
           hit.normal == kUntouched.normal;
}

// Returns how many records were written from the front of hits. The defaults take in every layer
// and both static shapes and moving bodies.
std::uint32_t Cast(const dynamic_array<RaycastSegment>& segments, dynamic_array<RaycastSegmentHit>& hits,
                   std::uint32_t mask = ~0u, bool staticOnly = false)
{
    return GetRaycastInterface()->BatchedRaycast(segments, hits, mask, staticOnly);
}

// A downward segment over x, z from y 3 to y -3.
RaycastSegment Down(std::uint32_t index, float x, float z = 0.0f)
{
    // The upper end is the start, so "nearest" is measured from y 3 and top faces are met first.
    // The index is the segment's own number, which the hit records do not repeat.
    return RaycastSegment{index, Vector3f(x, 3.0f, z), Vector3f(x, -3.0f, z)};
}
} // namespace

TEST_F(BatchedRaycast, AnEmptyBatchOrOneFarFromEveryShapeWritesNothing)
{
    // The second vector holds half sizes: this box spans x -1 to 1, so the segments at x 50 and 60
    // pass far outside it.
    ScopedStaticBox floor(Vector3f::zero, Vector3f(1.0f, 0.5f, 1.0f));
    dynamic_array<RaycastSegmentHit> hits = Hits(2);
    EXPECT_EQ(Cast(Segments({}), hits), 0u);
    EXPECT_EQ(Cast(Segments({Down(0, 50.0f), Down(1, 60.0f)}), hits), 0u);
    EXPECT_TRUE(Untouched(hits[0]));
    EXPECT_TRUE(Untouched(hits[1]));
}

TEST_F(BatchedRaycast, ASegmentOfAtMostAMillionthNeverHitsEvenInsideAShape)
{
    ScopedStaticBox block(Vector3f::zero, Vector3f(1.0f, 1.0f, 1.0f));
    // Well inside the block, which reaches from -1 to 1 on each axis. Only the segments' length
    // can therefore keep the first two from hitting.
    const Vector3f inside(0.2f, 0.1f, 0.0f);
    dynamic_array<RaycastSegmentHit> hits = Hits(3);
    // The three are a segment of no length, one of a millionth and an ordinary one. The last must
    // still hit, so a skipped segment neither ends the batch nor takes up a record: segment 2
    // lands in record 0.
    EXPECT_EQ(Cast(Segments({RaycastSegment{0, inside, inside},
                             RaycastSegment{1, inside, inside + Vector3f(1e-6f, 0.0f, 0.0f)},
                             Down(2, 0.5f)}),
                   hits),
              1u);
    EXPECT_EQ(hits[0].segmentIndex, 2u);
    EXPECT_TRUE(Untouched(hits[1]));
}

TEST(BatchedRaycastBoxes, BoxesThatOnlyTouchOverlap)
{
    // Both boxes have half size 1, so along an axis they meet while their centres are at most 1 +
    // 1 = 2 apart. At 2 they share a face, at (2, 2, -2) a single corner, and both count as
    // overlap. At 2.001 a gap on one axis is enough to part them.
    const struct
    {
        Vector3f centre;
        bool overlaps;
    } cases[] = {{Vector3f(2.0f, 0.0f, 0.0f), true}, {Vector3f(2.0f, 2.0f, -2.0f), true},
                 {Vector3f(2.001f, 0.0f, 0.0f), false}, {Vector3f(0.0f, 0.0f, -2.001f), false}};
    for (const auto& c : cases)
        EXPECT_EQ(BoxesOverlap(Vector3f::zero, Vector3f::one, c.centre, Vector3f::one), c.overlaps)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z;
}

TEST_F(BatchedRaycast, ASegmentThatEndsOnTheSurfaceIsStillTested)
{
    ScopedStaticBox block(Vector3f::zero, Vector3f(1.0f, 1.0f, 1.0f));
    dynamic_array<RaycastSegmentHit> hits = Hits(1);
    // Ends a hair past the top face: its box only touches the shape's grown box.
    EXPECT_EQ(Cast(Segments({RaycastSegment{0, Vector3f(0.0f, 3.0f, 0.0f), Vector3f(0.0f, 0.99999f, 0.0f)}}), hits),
              1u);
    EXPECT_NEAR(hits[0].point.y, 1.0f, 1e-3f);
}

TEST_F(BatchedRaycast, RecordsNameTheSegmentsPositionNotItsOwnNumber)
{
    ScopedStaticBox floor(Vector3f::zero, Vector3f(5.0f, 0.5f, 5.0f));
    dynamic_array<RaycastSegmentHit> hits = Hits(3);
    // The floor spans x -5 to 5, so the segment at x 40 misses. Positions 0 and 2 hit and fill
    // records 0 and 1 without a gap, and the numbers 77 and 5 do not appear.
    EXPECT_EQ(Cast(Segments({Down(77, -1.0f), Down(9, 40.0f), Down(5, 1.0f)}), hits), 2u);
    EXPECT_EQ(hits[0].segmentIndex, 0u);
    EXPECT_EQ(hits[1].segmentIndex, 2u);
    EXPECT_NEAR(hits[0].point.y, 0.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hits[1].point.x, 1.0f, 1e-4f);
    EXPECT_TRUE(Untouched(hits[2]));
}

TEST_F(BatchedRaycast, StaticOnlyLeavesOutBodiesAndAMaskOfNoLayerHitsNothing)
{
    ScopedStaticBox floor(Vector3f(0.0f, -2.0f, 0.0f), Vector3f(5.0f, 0.5f, 5.0f), 2);
    Rigidbody& body = MakeBody("Box", Vector3f(0.0f, 1.0f, 0.0f));
    KitShapeDesc desc;
    // The body's shape shares layer 2 with the floor, so a layer mask cannot tell them apart and
    // only the static-only switch can.
    desc.group = 2;
    body.GetActor()->CreateShape(desc);
    const struct
    {
        std::uint32_t mask;
        bool staticOnly;
        std::uint32_t count;
        // Worked heights: the body's top is at 1 + 0.5 = 1.5 and is met first from above, while
        // static-only goes through to the floor's top at -2 + 0.5 = -1.5. Where the count is 0 the
        // height is not looked at.
        float y;
    } cases[] = {{~0u, false, 1, 1.5f}, {~0u, true, 1, -1.5f}, {1u << 2, true, 1, -1.5f}, {0u, false, 0, 0.0f},
                 {1u << 3, false, 0, 0.0f}};
    for (const auto& c : cases)
    {
        // Filled anew for each case, or a hit from the case before could pass for one of this
        // case.
        dynamic_array<RaycastSegmentHit> hits = Hits(1);
        EXPECT_EQ(Cast(Segments({Down(0, 0.0f)}), hits, c.mask, c.staticOnly), c.count) << c.mask << c.staticOnly;
        if (c.count != 0)
            EXPECT_NEAR(hits[0].point.y, c.y, 1e-4f) << c.mask << c.staticOnly;
        else
            EXPECT_TRUE(Untouched(hits[0]));
    }
}

TEST_F(BatchedRaycast, TheHitNearestTheStartWinsWhicheverShapeCameFirst)
{
    // This box spans y -2.25 to -1.75 and the other 0.75 to 1.25. The downward segment must report
    // the box made second and the upward one the box made first, so an answer that followed the
    // order of creation would fail one of them.
    ScopedStaticBox low(Vector3f(0.0f, -2.0f, 0.0f), Vector3f(1.0f, 0.25f, 1.0f));
    ScopedStaticBox high(Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 0.25f, 1.0f));
    dynamic_array<RaycastSegmentHit> hits = Hits(2);
    const RaycastSegment up{0, Vector3f(0.0f, -3.0f, 0.0f), Vector3f(0.0f, 3.0f, 0.0f)};
    EXPECT_EQ(Cast(Segments({Down(0, 0.0f), up}), hits), 2u);
    EXPECT_NEAR(hits[0].point.y, 1.25f, 1e-4f);
    EXPECT_NEAR(hits[1].point.y, -2.25f, 1e-4f);
    // Coming from below, the segment meets the underside, so the normal points down.
    EXPECT_NEAR(hits[1].normal.y, -1.0f, 1e-4f);
}

// The hits array's size bounds the records, whatever its room beyond.
TEST_F(BatchedRaycast, AShortHitsArrayIsNeverWrittenPastItsSize)
{
    ScopedStaticBox floor(Vector3f::zero, Vector3f(5.0f, 0.5f, 5.0f));
    dynamic_array<RaycastSegmentHit> hits;
    hits.reserve(4);
    hits.resize_initialized(4, kUntouched);
    // Shrinking leaves the filler in the memory past the new size. That is what lets the checks
    // below look through data() for a write beyond the one allowed record. All three segments
    // would hit.
    hits.resize_uninitialized(1);
    EXPECT_EQ(Cast(Segments({Down(0, 0.0f), Down(1, 1.0f), Down(2, 2.0f)}), hits), 1u);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_TRUE(Untouched(hits.data()[1]));
    EXPECT_TRUE(Untouched(hits.data()[3]));
}

// Worker jobs cast batches side by side: every one gets the answer a lone
// cast gets.
TEST_F(BatchedRaycast, EightBatchesAtOnceAgreeWithOneAlone)
{
    std::vector<std::unique_ptr<ScopedStaticBox>> boxes;
    // The boxes stand 3 apart and are 2 wide, leaving gaps of 1 between them. The segments run
    // from x -1 to 17.9 in steps of 0.3, so the batch mixes hits with misses.
    for (int i = 0; i < 6; ++i)
        boxes.emplace_back(new ScopedStaticBox(Vector3f(float(i) * 3.0f, -1.0f, 0.0f), Vector3f(1.0f, 0.5f, 1.0f)));
    dynamic_array<RaycastSegment> segments;
    for (int i = 0; i < 64; ++i)
        segments.push_back(Down(std::uint32_t(i), float(i) * 0.3f - 1.0f, float(i % 3) * 0.2f));
    dynamic_array<RaycastSegmentHit> expected = Hits(segments.size());
    const std::uint32_t expectedCount = Cast(segments, expected);
    // Guards the comparison below: with few or no hits the jobs would agree without proving much.
    ASSERT_GT(expectedCount, 10u);

    const int kJobs = 8;
    // Each job writes just its own element here and in mismatches, so no lock is needed. The
    // vectors must keep their size while the jobs run.
    std::vector<std::uint32_t> counts(kJobs, 0);
    std::vector<int> mismatches(kJobs, 0);
    std::vector<std::thread> jobs;
    // The job number is captured by value because the loop goes on changing it. Everything else is
    // captured by reference and outlives the threads, which are joined before the results are
    // read.
    for (int job = 0; job < kJobs; ++job)
        jobs.emplace_back([&, job] {
            for (int round = 0; round < 20; ++round)
            {
                dynamic_array<RaycastSegmentHit> hits = Hits(segments.size());
                counts[job] = GetRaycastInterface()->BatchedRaycast(segments, hits, ~0u, false);
                for (std::uint32_t i = 0; i < counts[job]; ++i)
                    if (hits[i].segmentIndex != expected[i].segmentIndex || hits[i].point != expected[i].point)
                        ++mismatches[job];
            }
        });
    for (std::thread& job : jobs)
        job.join();
    // The count seen here is that of a job's last round, while the mismatches add up over all
    // twenty.
    for (int job = 0; job < kJobs; ++job)
    {
        EXPECT_EQ(counts[job], expectedCount) << job;
        EXPECT_EQ(mismatches[job], 0) << job;
    }
}

TEST_F(BatchedRaycast, TheInterfaceIsInstalledWhilePhysicsRunsAndGoneAfter)
{
    EXPECT_NE(GetRaycastInterface(), nullptr);
    CleanupRaycastInterface();
    EXPECT_EQ(GetRaycastInterface(), nullptr);
    // Puts the interface back, so the test ends with it installed as it was at the start.
    InitializeRaycastInterface();
    EXPECT_NE(GetRaycastInterface(), nullptr);
}

// An endless ray is clipped to the world: it still finds the far shape.
TEST_F(BatchedRaycast, AnEndlessSceneRayFindsTheShapeFarAway)
{
    ScopedStaticBox far(Vector3f(0.0f, -5000.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    RaycastHit hit;
    // The box's top is at -5000 + 1 = -4999, so the distance from the origin is 4999. The upward
    // ray further down has nothing to meet and must return false despite its endless length.
    ASSERT_TRUE(physics->Raycast(Ray(Vector3f::zero, Vector3f(0.0f, -1.0f, 0.0f)), INFINITY, hit, ~0u));
    EXPECT_NEAR(hit.distance, 4999.0f, 0.05f);
    EXPECT_NEAR(hit.point.y, -4999.0f, 0.05f);
    EXPECT_FALSE(physics->Raycast(Ray(Vector3f::zero, Vector3f(0.0f, 1.0f, 0.0f)), INFINITY, hit, ~0u));
}
