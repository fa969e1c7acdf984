// Seeds of the font loader fuzzer, written by the font's own transfer: a
// style byte, then a stored font: a bitmap font with records and kerning, a
// dynamic font without data, one whose data is not a font, and one carrying
// the DejaVu Sans Mono file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fuzz/Filters/Misc/FontLoaderSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
void WriteSeed(const std::string& folder, const char* name, unsigned char style, Font& font)
{
    ByteVector bytes;
    if (!WriteObjectToVector(font, bytes))
        return;
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file.put(char(style));
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Font& NewFont(bool dynamic)
{
    Font& font = static_cast<Font&>(NewObject(Font::kClassID));
    font.SetName("Seed");
    font.SetFontSize(16);
    if (dynamic)
    {
        font.SetConvertCase(Font::kConvertCaseDynamic);
        font.GetFontNamesForEditing() = {"Arial", "DejaVu Sans Bold"};
    }
    return font;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    SetConsoleStream(std::fopen("/dev/null", "w"));
    StartFontObjectModel();
    const std::string folder = argv[1];

    Font& bitmap = NewFont(false);
    bitmap.SetConvertCase(1);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        CharacterInfo info;
        info.index = i == 3 ? CharacterInfo::kNoIndex : 'A' + i;
        info.width = 5.0f + i;
        info.uv = Rectf(0.1f * i, 0.0f, 0.1f, 0.1f);
        bitmap.GetCharacterInfos().push_back(info);
    }
    bitmap.GetKerningValuesForEditing().push_back(std::make_pair(KerningPair('B', 'A'), 1.0f));
    bitmap.GetKerningValuesForEditing().push_back(std::make_pair(KerningPair('A', 'V'), -1.0f));
    WriteSeed(folder, "bitmap", 0, bitmap);

    Font& names = NewFont(true);
    WriteSeed(folder, "dynamic-system", 1, names);

    Font& broken = NewFont(true);
    broken.GetFontData() = {'O', 'T', 'T', 'O', 0, 1, 0, 0};
    broken.SetCharacterPadding(2);
    WriteSeed(folder, "dynamic-bad-data", 2, broken);

    Font& embedded = NewFont(true);
    std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    embedded.GetFontData().assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    embedded.SetFontRenderingMode(2);
    WriteSeed(folder, "dynamic-embedded", 3, embedded);
    return 0;
}
