// Seeds for the rich-text layout fuzzer: tagged texts with wrapping on and off.
#include <cstdio>
#include <string>

#include "Fuzz/IMGUI/RichTextLayoutSupport.h"
#include "Fuzz/FuzzSeedFile.h"

// Each row is encoded by the shared writer and saved under its index, stopping with 1 at the first
// file that fails.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    struct Seed
    {
        // For example, options 0x17 turn on wrapping, rich text and pixel correction with
        // alignment 2 and anchor 0, and wrap 5 means 20 pixels.
        std::uint8_t options, wrap;
        const char* text;
    } const seeds[] = {
        {0x02, 0, "<b>word</b> more"},
        {0x03, 12, "<color=#ff000080>red</color> and <size=24>big</size>\tthen\nnext line"},
        {0x0B, 10, "a<quad material=2 x=0.5 y=0 width=0.5 height=1>b <material=9>m</material>"},
        {0x17, 5, "AV To  trailing   \t\t<i><b>crossed</i></b>"},
        {0xE6, 0, "<x>stray</quad> <size=121>s</size>"},
    };
    for (std::size_t i = 0; i < sizeof(seeds) / sizeof(seeds[0]); ++i)
    {
        const std::vector<std::uint8_t> bytes = WriteRichTextLayoutInput(seeds[i].options, seeds[i].wrap, seeds[i].text);
        if (!WriteSeedFile(std::string(argv[1]) + "/seed" + std::to_string(i), bytes))
            return 1;
    }
    return 0;
}
