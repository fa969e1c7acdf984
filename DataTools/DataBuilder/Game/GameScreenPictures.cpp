/*
 * Classifies pixels against a rounded rectangle and turns a table of painted pictures into
 * textures of the build, skipping names it already holds.
 */
#include "DataTools/DataBuilder/Game/GameScreenPictures.h"

#include <cmath>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"

RoundedPart RoundedRectanglePart(int x, int y, int width, int height, int radius, int border)
{
    // The distance from the rectangle shrunk by radius on every side.
    const int cx = x < radius ? radius : x >= width - radius ? width - radius - 1 : x;
    const int cy = y < radius ? radius : y >= height - radius ? height - radius - 1 : y;
    // In a 20 x 20 rectangle with radius 6 and border 2, pixel (2, 2) is measured from (6, 6):
    // 5.66 lies between 4 and 6, so it is Border, while (4, 4) at 2.83 is Inside.
    const float d = std::sqrt(float((x - cx) * (x - cx) + (y - cy) * (y - cy)));
    if (d >= float(radius))
        return RoundedPart::Outside;
    if (d > float(radius - border) || x < border || y < border || x >= width - border || y >= height - border)
        return RoundedPart::Border;
    return RoundedPart::Inside;
}

void AddScreenPictures(GameBuildContext& context, const std::string& file, const GameScreenPicture* pictures,
                       std::size_t count, const char* whose)
{
    for (std::size_t i = 0; i < count; ++i)
    {
        const GameScreenPicture& picture = pictures[i];
        // The check comes before paint runs, so the first table to add a name decides its pixels.
        if (FindGameAsset<Texture2D>(picture.name) != nullptr)
            continue;
        Texture2D* texture = AddDemoTexture(context.build, file, picture.name, picture.width, picture.height,
                                            kTexFormatRGBA32, picture.paint());
        if (texture == nullptr)
        {
            context.Fail(std::string("the ") + whose + " picture '" + picture.name + "' could not be made");
            // The failure is recorded and the loop goes on, so the remaining pictures are still
            // added.
            continue;
        }
        texture->SetWrapMode(kTexWrapClamp);
    }
}
