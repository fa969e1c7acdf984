#pragma once
// Axis-aligned float rectangle: x, y, width, height.

struct Rectf
{
    float x, y, width, height;

    constexpr Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight) {}

    void Reset() { x = y = width = height = 0.0f; }

    float GetXMax() const { return x + width; }
    float GetYMax() const { return y + height; }

    // The left and bottom edges belong to the rectangle, the right and top
    // edges do not, so abutting rectangles never both contain a point.
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }

    bool operator==(const Rectf& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const Rectf& o) const { return !(*this == o); }
};
static_assert(sizeof(Rectf) == 16, "Rectf is shared with the script layout");

// r becomes the overlap of r and other; disjoint rectangles give width or
// height 0, never negative.
inline void RectfIntersect(Rectf& r, const Rectf& other)
{
    float xMin = r.x > other.x ? r.x : other.x;
    float yMin = r.y > other.y ? r.y : other.y;
    float rXMax = r.x + r.width, oXMax = other.x + other.width;
    float rYMax = r.y + r.height, oYMax = other.y + other.height;
    float xMax = rXMax < oXMax ? rXMax : oXMax;
    float yMax = rYMax < oYMax ? rYMax : oYMax;
    float w = xMax - xMin, h = yMax - yMin;
    r = Rectf(xMin, yMin, w > 0.0f ? w : 0.0f, h > 0.0f ? h : 0.0f);
}
