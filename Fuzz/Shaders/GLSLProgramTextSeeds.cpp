// Seeds of the program-text fuzzer: a fog-mode byte, then a program text.
#include <cstdio>
#include <cstring>
#include <string>
#include "Fuzz/FuzzSeedFile.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    // The texts cover a complete program, nested conditionals, a block left open, and a lone
    // fragment block without a final line feed.
    const char* const texts[] = {
        "varying lowp vec4 c;\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() {\n  gl_Position = "
        "_glesVertex;\n  c = vec4(1.0);\n}\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = c; }\n#endif\n",
        "#ifdef VERTEX\n#ifdef NESTED\nx\n#endif\n#endif\n",
        "#ifdef VERTEX\n#if 1\nunbalanced\n#endif\n",
        "#ifdef FRAGMENT\ngl_FragData[0] = vec4(0.0);\n#endif",
    };
    int index = 0;
    // The modes are 0, 3 and 6. The fuzzer splits 6 into fog mode 2 with the premultiplied bit
    // set. Four texts times three modes give seed-0 to seed-11.
    for (const char* text : texts)
        for (int mode = 0; mode < 8; mode += 3)
        {
            const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(index++);
            if (!WriteSeedFile(path, {std::uint8_t(mode)}, text, std::strlen(text)))
                return 1;
        }
    return 0;
}
