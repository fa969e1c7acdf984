#pragma once
// The screens' small pictures, painted in code: RGBA 32 pixels from a
// colour at each pixel, the distance that rounds a rectangle's corners, and
// a table of pictures added as textures. The title, loading, pause and
// results screens paint theirs through here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

struct ScreenRgba
{
    std::uint8_t r, g, b, a;
};

const ScreenRgba kScreenClear = {0, 0, 0, 0};

// width x height RGBA 32 of colorAt (x, y), row 0 the picture's top (the GUI
// draws a texture's last row at the top of its rectangle, so rows are
// stored bottom up).
template <class ColorAt>
std::vector<std::uint8_t> PaintedPicture(int width, int height, ColorAt colorAt)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const ScreenRgba c = colorAt(x, y);
            std::uint8_t* pixel = pixels.data() + (std::size_t(height - 1 - y) * width + x) * 4;
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = c.a;
        }
    return pixels;
}

// Where (x, y) lies in a width x height rectangle whose corners are rounded
// with radius and whose border, inside its outline, is border pixels wide
// (the band where the rounding comes within border of the outline, too).
enum class RoundedPart
{
    Outside,
    Border,
    Inside
};
RoundedPart RoundedRectanglePart(int x, int y, int width, int height, int radius, int border);

struct GameScreenPicture
{
    const char* name;
    int width, height;
    std::vector<std::uint8_t> (*paint)();
};

// Each picture the build does not hold yet, added to the file as an RGBA 32
// texture clamped at its edges (repeated, the filter would bleed the far
// edge's row into the near one); a picture that cannot be made is kept as
// "the <whose> picture '<name>' could not be made".
void AddScreenPictures(GameBuildContext& context, const std::string& file, const GameScreenPicture* pictures,
                       std::size_t count, const char* whose);

template <std::size_t N>
void AddScreenPictures(GameBuildContext& context, const std::string& file, const GameScreenPicture (&pictures)[N],
                       const char* whose)
{
    AddScreenPictures(context, file, pictures, N, whose);
}
