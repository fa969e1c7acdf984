// Every generated program of a table of keys compiles and links on llvmpipe:
// unit counts 0 to 8, every combiner operation and form, lighting on and
// off, the four fog modes and the alpha tests, and keys from damaged data.
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"

#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

namespace
{
using namespace headless_gles20;
using FixedFunctionCompileTest = HeadlessGLES20Test;

std::uint32_t Combiner(int operation, int source0, int operand0, int source1, int operand1, int scale)
{
    return std::uint32_t(scale) << 24 | std::uint32_t(operand0) << 18 | std::uint32_t(source0) << 16 |
           std::uint32_t(operation) << 8 | std::uint32_t(operand1) << 2 | std::uint32_t(source1);
}

std::uint32_t Combiner3(int selector, int source0, int source1, int source2, int operand2Bits)
{
    return 1u << 24 | std::uint32_t(source0) << 16 | 0x8000u | std::uint32_t(selector) << 13 |
           std::uint32_t(operand2Bits) << 11 | std::uint32_t(source2) << 8 | std::uint32_t(source1);
}

std::string Describe(const FixedFunctionStateGLES20& key)
{
    std::string text = "units " + std::to_string(key.texUnitCount) + " lighting " + std::to_string(key.lightingEnabled) +
                       " lights " + std::to_string(key.numLights) + " fog " + std::to_string(key.fogMode) +
                       " alpha " + std::to_string(key.alphaTest);
    for (int unit = 0; unit < GetFixedFunctionUnitCount(key); ++unit)
        text += " [" + std::to_string(key.colorCombiners[unit]) + "/" + std::to_string(key.alphaCombiners[unit]) +
                " cube " + std::to_string(key.cubeFlags[unit]) + " gen " + std::to_string(key.texGenModes[unit]) + "]";
    return text;
}

std::vector<FixedFunctionStateGLES20> KeyTable()
{
    std::vector<FixedFunctionStateGLES20> keys;
    // Unit counts 0 to 8, each unit with its own operation, form, cube flag
    // and coordinate generation, under a changing lighting, fog and alpha test.
    for (int units = 0; units <= 8; ++units)
    {
        FixedFunctionStateGLES20 key;
        key.texUnitCount = units;
        for (int i = 0; i < units; ++i)
        {
            key.colorCombiners[i] = Combiner((i + units) % 10, i % 4, i % 4, (i + 1) % 4, (i + 2) % 4, 1 << (i % 3));
            key.alphaCombiners[i] = i % 2 ? Combiner((i + 3) % 10, 1, 1, 0, 3, 1) : key.colorCombiners[i];
            key.cubeFlags[i] = i % 3 == 2 ? 1 : 0;
            key.texGenModes[i] = i % 6;
        }
        key.fogMode = std::int8_t(units % 4);
        key.alphaTest = std::uint8_t(units % 8);
        key.lightingEnabled = units % 2;
        key.numLights = std::int8_t(units % 4 == 1 ? 4 : 2);
        key.onlyDirectionalLights = units % 4 == 1 ? 0 : 1;
        key.useUniformColor = units % 3 == 0 ? 1 : 0;
        keys.push_back(key);
    }
    // Every operation and three-argument selector, equal and split forms,
    // every source and operand, scales 1, 2 and 4.
    for (int operation = 0; operation < 10; ++operation)
    {
        for (int split = 0; split < 2; ++split)
        {
            FixedFunctionStateGLES20 key;
            key.texUnitCount = 2;
            for (int i = 0; i < 2; ++i)
            {
                key.colorCombiners[i] = Combiner(operation, (operation + i) % 4, (operation + 2 * i) % 4, (i + 1) % 4,
                                                 (operation + 1) % 4, split ? 2 : 4);
                key.alphaCombiners[i] = split ? Combiner((operation + 5) % 10, 2, 3, 3, 1, 1) : key.colorCombiners[i];
            }
            keys.push_back(key);
        }
    }
    for (int selector = 0; selector < 4; ++selector)
    {
        FixedFunctionStateGLES20 key;
        key.texUnitCount = 1;
        key.colorCombiners[0] = Combiner3(selector, 1, 0, selector, selector & 1);
        key.alphaCombiners[0] = Combiner3((selector + 1) & 3, 0, 3, 2, 1);
        keys.push_back(key);
    }
    // Lighting: off, or with no light, one or three directional lights, or
    // four point and spot lights; specular; the colour materials.
    const struct
    {
        int lights;
        int onlyDirectional;
    } lightings[] = {{0, 1}, {1, 1}, {3, 1}, {4, 0}};
    for (int lit = 0; lit < 2; ++lit)
        for (const auto& lighting : lightings)
            for (int specular = 0; specular < 2; ++specular)
                for (int colorMaterial = 0; colorMaterial < 3; ++colorMaterial)
                {
                    FixedFunctionStateGLES20 key;
                    key.lightingEnabled = std::uint8_t(lit);
                    key.numLights = std::int8_t(lit ? lighting.lights : 0);
                    key.onlyDirectionalLights = std::uint8_t(lighting.onlyDirectional);
                    key.specularEnabled = std::uint8_t(specular);
                    key.colorMaterialEmission = colorMaterial == 1 ? 1 : 0;
                    key.colorMaterialAmbientDiffuse = colorMaterial == 2 ? 1 : 0;
                    key.useUniformColor = std::uint8_t(colorMaterial == 0);
                    keys.push_back(key);
                }
    // The four fog modes under each alpha test.
    for (int fog = 0; fog < 4; ++fog)
        for (int alphaTest = 0; alphaTest <= 8; ++alphaTest)
        {
            FixedFunctionStateGLES20 key;
            key.fogMode = std::int8_t(fog);
            key.alphaTest = std::uint8_t(alphaTest);
            keys.push_back(key);
        }
    // Damaged data: operations past the table, unit counts past eight.
    FixedFunctionStateGLES20 damaged;
    damaged.texUnitCount = 1000;
    for (int i = 0; i < 8; ++i)
        damaged.colorCombiners[i] = Combiner(100 + i, 3, 63, 3, 63, 255);
    keys.push_back(damaged);
    return keys;
}

TEST_F(FixedFunctionCompileTest, EveryProgramOfTheKeyTableCompilesAndLinks)
{
    const std::vector<FixedFunctionStateGLES20> keys = KeyTable();
    for (const FixedFunctionStateGLES20& key : keys)
    {
        log.Clear();
        const FixedFunctionProgramGLES20& program = GetFixedFunctionProgramGLES20(key);
        EXPECT_NE(program.program, 0u) << Describe(key) << "\n" << log.Console();
        EXPECT_EQ(log.Console().find("GLSL error"), std::string::npos) << Describe(key) << "\n" << log.Console();
    }
}
} // namespace
