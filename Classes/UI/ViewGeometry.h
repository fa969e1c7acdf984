#pragma once
// The plain geometry of our view records: rectangles in points and a view's
// rotation (the only transform the shell gives a view).

struct ViewRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool SameSize(const ViewRect& other) const { return width == other.width && height == other.height; }
    bool operator==(const ViewRect& other) const
    {
        return x == other.x && y == other.y && SameSize(other);
    }
    bool operator!=(const ViewRect& other) const { return !(*this == other); }
};

struct ViewTransform
{
    float rotationRadians = 0.0f; // counter-clockwise, 0 = identity
    bool operator==(const ViewTransform& other) const { return rotationRadians == other.rotationRadians; }
};
