// Seeds for the scripted input fuzzer: well-formed files of every step.
#include <cstdio>
#include <cstring>
#include <string>
#include "Fuzz/FuzzSeedFile.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    // Neighbouring literals with no comma between them join into one seed, as three of the nine do
    // here; a comma at such a line break would split the seed in two and shift the later file
    // numbers.
    const char* const seeds[] = {
        "# a press, then typing\n2 mouse-down 60 122\n3 mouse-up 60 122\n4 keyboard-text Hello\n6 keyboard-done\n",
        "1 mouse-down -4.5 1e2\r\n1 mouse-up 0 0\r\n\n   # comment\n1 keyboard-text  two  spaces \n",
        "7 keyboard-text \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n8 keyboard-text\n",
        "10 resign-active\n10 enter-background\n20 enter-foreground\n20 become-active\n21 memory-warning\n30 terminate\n",
        "2 send-message Main%20Camera Receive s: two  words \n2 send-message Main%20Camera Receive i:-7\n"
        "3 send-message A%2fB On%C3%A9 f:2.5e1\n4 send-message Target Ping\n",
        "1 device-orientation 3\n5 device-orientation 1\n5 device-orientation 4\n",
        "2 key-down 32\n2 key-down 308\n3 key-up 32\n9 key-up 308\n9 key-down 569\n",
        "5 touch began 0 100 100\n6 touch ended 0 100 100\n7 touch began 15 0 0\n7 touch moved 15 3.5 -2\n"
        "8 touch stationary 15 3.5 -2\n9 touch canceled 15 3.5 -2\n9 touch moved 4 1 1\n",
        "1 touch began 0 1 1\n1 touch began 1 2 2\n1 touch began 2 3 3\n2 keyboard-text ab\n3 keyboard-cancel\n"
        "3 touch ended 1 2 2\n4 mouse-up 1 1\n",
    };
    // The count comes from the array itself, so a seed added above is written without a change
    // here: nine entries give seed0 to seed8.
    for (std::size_t i = 0; i < sizeof(seeds) / sizeof(seeds[0]); ++i)
    {
        // The length from strlen leaves out the closing NUL, and would also cut a seed short at a
        // NUL inside it.
        if (!WriteSeedFile(std::string(argv[1]) + "/seed" + std::to_string(i), {}, seeds[i], std::strlen(seeds[i])))
            return 1;
    }
    return 0;
}
