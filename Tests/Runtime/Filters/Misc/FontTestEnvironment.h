#pragma once
// The object model with the texture, material and font classes, the system
// font folder set to the DejaVu fonts before the Font class starts, a
// device that records glyph uploads, a glyph source drawing boxes of chosen
// sizes, a scripting host counting rebuild callbacks, and a fixture that
// removes every object a test made.
//
// Sections: the recording device; the box glyph source; the counting host; fixture.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

extern const char* const kDejaVuFolder;

// ---- The recording device ---------------------------------------------------------------------------
struct SubImageUpload
{
    TextureID texture;
    int x, y, width, height, format;
    std::vector<std::uint8_t> pixels;
};

class UploadRecordingDevice : public NullGfxDevice
{
public:
    using NullGfxDevice::NullGfxDevice;
    void UploadTextureSubData2D(TextureID texture, const std::uint8_t* srcData, int srcSize, int mipLevel, int x,
                                int y, int width, int height, int format) override;
    std::vector<SubImageUpload> uploads;
};

// ---- The box glyph source ------------------------------------------------------------------------------
// Each character renders as a box of its chosen size filled with its low
// byte (with a pitch 3 wider than the box), advance = width + 1; unknown
// characters have no face.
class BoxGlyphSource : public FontGlyphSource
{
public:
    bool RenderGlyph(Font& font, int character, int size, unsigned style, RenderedGlyph& out) override;
    std::map<int, std::pair<int, int>> sizes;
    // A pixel at (row, column) of a character's box, when set; else its low byte.
    std::map<int, std::vector<std::uint8_t>> pixels;
    std::vector<int> rendered;

private:
    std::vector<std::uint8_t> m_Buffer;
};

// ---- The counting host ------------------------------------------------------------------------------------
class RebuildCountingHost : public NullScriptingHost
{
public:
    void InvokeFontTextureRebuildCallback(Object& font) override { rebuilt.push_back(font.GetInstanceID()); }
    std::vector<int> rebuilt;
};

// ---- Fixture -----------------------------------------------------------------------------------------------
class FontFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Font& MakeFont(bool dynamic, int fontSize = 16);
    Texture2D& MakeTexture();
    // The font's texture, read back from every upload so far.
    std::vector<std::uint8_t> TexturePixels(Font& font) const;

    UploadRecordingDevice device;
    BoxGlyphSource boxes;
    RebuildCountingHost host;

private:
    std::set<Object*> m_LiveBefore;
};
