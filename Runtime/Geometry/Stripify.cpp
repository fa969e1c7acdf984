// Sections: the builder; tracking; the best strip from a triangle; joining;
// Stripify.
#include "Runtime/Geometry/Stripify.h"

#include <algorithm>

#include "Runtime/Geometry/ChunkedArray.h"
#include "Runtime/Geometry/RadixSorter.h"
#include "Runtime/Geometry/TriangleAdjacency.h"

// ---- The builder ----------------------------------------------------------------------------------
namespace
{
// One strip being tried: its vertices and the triangles it covers, in order.
struct StripAttempt
{
    dynamic_array<std::uint32_t> vertices{kMemGeometryTemp};
    dynamic_array<std::uint32_t> triangles{kMemGeometryTemp};
    // Vertices over both directions of growth; firstLength counts those of the forward walk alone,
    // and its parity decides how the winding is repaired.
    std::uint32_t length = 0;
    std::uint32_t firstLength = 0;
};

// Builds one joined strip: adjacency first, then the best strip from each triangle still
// uncovered, then the joining. The strip lists and counters only grow, so a builder serves a
// single Build call.
class StripBuilder
{
public:
    bool Build(const std::uint32_t* indices, std::uint32_t triangleCount, dynamic_array<std::uint32_t>& out);

private:
    bool IsTagged(std::uint32_t triangle) const
    {
        return m_Used[triangle] != 0 || m_AttemptTags[triangle] == m_Attempt;
    }
    std::uint32_t Track(std::uint32_t f, std::uint32_t a, std::uint32_t b, bool flip, std::uint32_t* vertices,
                        std::uint32_t* triangles);
    void TryStart(std::uint32_t f, std::uint32_t a, std::uint32_t b, StripAttempt& attempt);
    std::uint32_t BuildBestStrip(std::uint32_t f);
    void JoinStrips();

    TriangleAdjacency m_Adjacency;
    dynamic_array<std::uint8_t> m_Used{kMemGeometryTemp};
    // A triangle is tagged in the running attempt when its tag is the attempt's
    // number: each attempt sees the used tags plus its own, without copying them.
    dynamic_array<std::uint32_t> m_AttemptTags{kMemGeometryTemp};
    // TryStart raises this before walking, so the initial tags of 0 never match a running attempt.
    std::uint32_t m_Attempt = 0;
    // Two buffers, so that the best attempt so far survives while the next one is written.
    StripAttempt m_Attempts[2];
    ChunkedArray m_StripLengths;
    ChunkedArray m_StripIndices;
    std::uint32_t m_StripCount = 0;
    ChunkedArray m_JoinedStrip;
    std::uint32_t m_JoinedLength = 0;
};

// ---- Tracking -------------------------------------------------------------------------------------
// Walks from f across the edge opposite each new vertex while the next
// triangle is untagged and keeps the strip's winding; writes the strip from
// vertices[0] = a, vertices[1] = b. The result is its vertex count.
std::uint32_t StripBuilder::Track(std::uint32_t f, std::uint32_t a, std::uint32_t b, bool flip,
                                  std::uint32_t* vertices, std::uint32_t* triangles)
{
    vertices[0] = a;
    vertices[1] = b;
    std::uint32_t length = 2;
    std::uint32_t triangleCount = 0;
    for (;;)
    {
        const AdjacencyTriangle& triangle = m_Adjacency.GetTriangle(f);
        const std::uint32_t c = triangle.OppositeVertex(a, b);
        vertices[length++] = c;
        triangles[triangleCount++] = f;
        // Tagging keeps the walk, and the second walk of the same attempt, from entering this
        // triangle again.
        m_AttemptTags[f] = m_Attempt;
        const std::uint8_t edge = triangle.FindEdge(b, c);
        if (edge == kNoTriangleEdge)
            break;
        const std::uint32_t link = triangle.links[edge];
        a = b;
        b = c;
        // Triangles in a strip alternate in winding. For (0, 1, 2) followed by (2, 1, 3) the walk
        // leaves over 1, 2 with flip set, and the neighbour must hold the edge 2 -> 1, which it
        // does; the strip is 0 1 2 3.
        flip = !flip;
        if (link == kNoAdjacentTriangle)
            break;
        // Drops the neighbour's edge number from the top two bits. The test for no neighbour has
        // to come first, as the mask would turn that value into an ordinary index.
        const std::uint32_t next = link & 0x3FFFFFFFu;
        if (IsTagged(next) || m_Adjacency.GetTriangle(next).FindWindingEdge(a, b, flip) == kNoTriangleEdge)
            break;
        f = next;
    }
    return length;
}

// ---- The best strip from a triangle ----------------------------------------------------------------
// Grows a strip from f over the start edge (a, b), forward and then, from
// the reversed strip's end, out on f's other side.
void StripBuilder::TryStart(std::uint32_t f, std::uint32_t a, std::uint32_t b, StripAttempt& attempt)
{
    ++m_Attempt;
    std::uint32_t* vertices = attempt.vertices.data();
    std::uint32_t* triangles = attempt.triangles.data();
    const std::uint32_t first = Track(f, a, b, false, vertices, triangles);
    // Once reversed, the strip ends with f's three vertices and f is the last triangle. The second
    // walk starts at f again, rewrites those three vertices and continues over the edge the first
    // walk started from.
    std::reverse(vertices, vertices + first);
    std::reverse(triangles, triangles + (first - 2));
    const std::uint32_t second =
        Track(f, vertices[first - 3], vertices[first - 2], true, vertices + (first - 3), triangles + (first - 3));
    attempt.firstLength = first;
    // The walks share f's three vertices: 5 forward and 4 backward give 6 vertices, which is 4
    // triangles.
    attempt.length = second + first - 3;
}

std::uint32_t StripBuilder::BuildBestStrip(std::uint32_t f)
{
    const std::uint32_t* v = m_Adjacency.GetTriangle(f).vertices;
    // The three edges run in f's own winding, which is why the forward walk starts unflipped.
    const std::uint32_t starts[3][2] = {{v[0], v[1]}, {v[2], v[0]}, {v[1], v[2]}};
    StripAttempt* best = &m_Attempts[0];
    StripAttempt* trial = &m_Attempts[1];
    TryStart(f, starts[0][0], starts[0][1], *best);
    for (int k = 1; k < 3; ++k)
    {
        TryStart(f, starts[k][0], starts[k][1], *trial);
        // On a tie the earlier start edge wins.
        if (trial->length > best->length)
            std::swap(best, trial);
    }

    const std::uint32_t length = best->length;
    // n vertices cover n - 2 triangles. Only the winner's triangles become used for good; tags of
    // the other attempts lapse with the next attempt number.
    for (std::uint32_t t = 0; t < length - 2; ++t)
        m_Used[best->triangles[t]] = 1;

    // The first triangle must keep its winding.
    std::uint32_t* vertices = best->vertices.data();
    std::uint32_t written = length;
    bool repeatFirst = false;
    // f sits at position firstLength - 3 of the reversed strip, with its vertices in backward
    // order. An odd firstLength makes that position even, so the strip's first triangle is turned
    // too and needs repair.
    if ((best->firstLength & 1) != 0)
    {
        // Here firstLength is 3, and swapping the middle vertices is enough: 2 1 0 becomes 2 0 1,
        // the winding of (0, 1, 2), and a fourth vertex still forms its triangle with the same
        // two.
        if (length == 3 || length == 4)
            std::swap(vertices[1], vertices[2]);
        else
        {
            std::reverse(vertices, vertices + length);
            // Reversing the strip corrects the winding only if length and firstLength have the
            // same parity. Lengths 6 and 5 differ by 1, so the first vertex is doubled, shifting
            // every triangle by one position; with 5 and 5 no repeat is needed.
            repeatFirst = ((length - best->firstLength) & 1) != 0;
        }
    }
    if (repeatFirst)
    {
        m_StripIndices.Add(vertices[0]);
        ++written;
    }
    for (std::uint32_t i = 0; i < length; ++i)
        m_StripIndices.Add(vertices[i]);
    m_StripLengths.Add(written);
    ++m_StripCount;
    // The triangle count leaves out a repeated vertex, since Build adds it to its covered total.
    return length - 2;
}

// ---- Joining --------------------------------------------------------------------------------------
void StripBuilder::JoinStrips()
{
    const std::uint32_t* lengths = m_StripLengths.Collapse();
    const std::uint32_t* indices = m_StripIndices.Collapse();
    std::uint32_t offset = 0;
    for (std::uint32_t s = 0; s < m_StripCount; ++s)
    {
        const std::uint32_t* strip = indices + offset;
        std::uint32_t length = lengths[s];
        offset += length;
        if (s > 0)
        {
            // Strips lie one after another in the index array, so strip[-1] is the previous
            // strip's last vertex. Strips 0 1 2 3 and 4 5 6 join as 0 1 2 3 3 4 4 5 6, the second
            // starting at even position 6.
            m_JoinedStrip.Add(strip[-1]);
            m_JoinedStrip.Add(strip[0]);
            m_JoinedLength += 2;
            // An odd joined length would turn this strip's winding.
            if ((m_JoinedLength & 1) != 0)
            {
                // A strip that opens with a doubled vertex has its first real triangle at an odd
                // position already, so dropping the double fits the odd length. Otherwise one more
                // copy makes the length even: 0 1 2 and 4 5 6 give 0 1 2 2 4 4 4 5 6.
                if (length >= 2 && strip[1] == strip[0])
                {
                    ++strip;
                    --length;
                }
                else
                {
                    m_JoinedStrip.Add(strip[0]);
                    ++m_JoinedLength;
                }
            }
        }
        for (std::uint32_t i = 0; i < length; ++i)
            m_JoinedStrip.Add(strip[i]);
        m_JoinedLength += length;
    }
}

// ---- Stripify -------------------------------------------------------------------------------------
bool StripBuilder::Build(const std::uint32_t* indices, std::uint32_t triangleCount, dynamic_array<std::uint32_t>& out)
{
    if (!m_Adjacency.Init(indices, triangleCount))
        return false;
    m_Used.resize_initialized(triangleCount, 0);
    m_AttemptTags.resize_initialized(triangleCount, 0);
    for (StripAttempt& attempt : m_Attempts)
    {
        // A strip over all triangles has triangleCount + 2 vertices, so these buffers hold the
        // longest attempt.
        attempt.vertices.resize_uninitialized(std::size_t(triangleCount) + 3);
        attempt.triangles.resize_uninitialized(std::size_t(triangleCount) + 1);
    }

    dynamic_array<std::uint32_t> neighbourCounts(kMemGeometryTemp);
    neighbourCounts.resize_uninitialized(triangleCount);
    for (std::uint32_t t = 0; t < triangleCount; ++t)
        neighbourCounts[t] = std::uint32_t(m_Adjacency.GetTriangle(t).GetNeighbourCount());
    RadixSorter sorter;
    // Ascending order starts with the triangles that have the fewest neighbours, ties in input
    // order. The ranks belong to sorter, which must outlive the loop below.
    const std::uint32_t* order = sorter.Sort(neighbourCounts.data(), triangleCount).GetRanks();

    std::uint32_t covered = 0;
    for (std::uint32_t i = 0; i < triangleCount && covered < triangleCount; ++i)
    {
        if (m_Used[order[i]] == 0)
            covered += BuildBestStrip(order[i]);
    }

    JoinStrips();
    const std::uint32_t* joined = m_JoinedStrip.Collapse();
    // The caller's array is written only here, after the adjacency has succeeded.
    out.assign(joined, joined + m_JoinedLength);
    return true;
}
} // namespace

bool Stripify(const std::uint32_t* triangles, std::size_t indexCount, dynamic_array<std::uint32_t>& strip)
{
    StripBuilder builder;
    return builder.Build(triangles, std::uint32_t(indexCount / 3), strip);
}
