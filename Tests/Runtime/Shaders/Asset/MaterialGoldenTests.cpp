// The demo materials on the real OpenGL ES 2.0 device (llvmpipe on the
// headless display): each made as the data builder makes it, on its demo
// shader with its colour and a texture, applied with Material::SetPass and
// drawn on a quad from a mesh's device buffer over a dark, striped
// background, in the gamma and in the linear colour space; the frames are
// compared with the golden PNGs under Golden/.
#include <GLES2/gl2.h>

#include <cstring>
#include <string>
#include <vector>

#include "DataTools/DataBuilder/DemoMaterials.h"
#include "DataTools/DataBuilder/DemoShaderSources.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
using namespace headless_gles20;

void StartClasses()
{
    ClassEntryTable()
        .Add(&RegisterClass_TextAsset)
        .Add(&RegisterClass_Shader)
        .Add(&RegisterClass_Material)
        .Add(&RegisterClass_Texture2D)
        .Add(&RegisterClass_Mesh)
        .RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}
const ::testing::Environment* const gEnvironment = AddTestEnvironment(EnvironmentStart::kEveryRun, &StartClasses);

// The demo shaders' sources, in DemoMaterialShader order.
const char* const kShaderFiles[kDemoMaterialShaderCount] = {
    "Demo-Unlit.prismoda",
    "Demo-VertexLit.prismoda",
    "Demo-TransparentCutout.prismoda",
    "Demo-ParticlesAdditive.prismoda",
};

std::string SourceText(const char* fileName)
{
    for (int i = 0; i < kDemoShaderSourcesCount; ++i)
        if (std::strcmp(kDemoShaderSources[i].fileName, fileName) == 0)
            return std::string(kDemoShaderSources[i].text, kDemoShaderSources[i].length);
    return std::string();
}

class MaterialGoldenTest : public HeadlessGLES20Test
{
protected:
    void SetUp() override
    {
        HeadlessGLES20Test::SetUp();
        SetMaterialShaderHost(&GetShaderMaterialHost());
        for (int i = 0; i < 2; ++i)
            textures.push_back(&MakeTexture(i));
        quad = &MakeQuad();
    }
    void TearDown() override
    {
        for (Object* object : made)
            DestroyEngineObject(object);
        // The default shader's passes hold programs of this context.
        CleanupDefaultShader();
        SetActiveColorSpace(kGammaColorSpace);
        SetMaterialShaderHost(nullptr);
        HeadlessGLES20Test::TearDown();
    }

    template <class T>
    T& Make(int classID)
    {
        T* object = static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
        object->Reset();
        made.push_back(object);
        return *object;
    }

    // 16 x 16: four coloured quarters, each with a lighter checker; texture 1
    // is transparent (alpha 0.25) on its checker, for the cut-off.
    Texture2D& MakeTexture(int index)
    {
        Texture2D& texture = Make<Texture2D>(kTexture2DClassID);
        EXPECT_TRUE(texture.InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
        texture.GetSettings().m_FilterMode = kTexFilterNearest;
        texture.GetSettings().m_WrapMode = kTexWrapClamp;
        std::uint8_t* pixels = texture.GetRawImageData();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                std::uint8_t* pixel = pixels + (y * 16 + x) * 4;
                const bool checker = ((x / 2) + (y / 2)) % 2 == 0;
                const int quarter = (x / 8) + 2 * (y / 8);
                const std::uint8_t level = checker ? 255 : 160;
                pixel[0] = quarter == 0 || quarter == 3 ? level : 40;
                pixel[1] = quarter == 1 || quarter == 3 ? level : 40;
                pixel[2] = quarter == 2 ? level : 40;
                pixel[3] = index == 1 && checker ? 64 : 255;
            }
        texture.UploadTexture(false);
        return texture;
    }

    // A quad over the middle of the frame in clip space: positions, normals
    // towards the viewer, uv over the texture, white to blue vertex colours.
    Mesh& MakeQuad()
    {
        Mesh& mesh = Make<Mesh>(Mesh::kClassID);
        const Vector3f positions[4] = {Vector3f(-0.75f, -0.75f, 0.5f), Vector3f(0.75f, -0.75f, 0.5f),
                                       Vector3f(0.75f, 0.75f, 0.5f), Vector3f(-0.75f, 0.75f, 0.5f)};
        const Vector3f normals[4] = {Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, -1.0f),
                                     Vector3f(0.0f, 0.0f, -1.0f), Vector3f(0.0f, 0.0f, -1.0f)};
        const Vector2f uv[4] = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(1.0f, 1.0f),
                                Vector2f(0.0f, 1.0f)};
        const ColorRGBAf colors[4] = {ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f),
                                      ColorRGBAf(0.2f, 0.4f, 1.0f, 1.0f), ColorRGBAf(0.2f, 0.4f, 1.0f, 1.0f)};
        mesh.SetVertices(positions, 4);
        mesh.SetNormals(normals, 4);
        mesh.SetUv(0, uv, 4);
        mesh.SetColors(colors, 4);
        // Clockwise, the winding the device culls by.
        const std::uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
        EXPECT_TRUE(mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles));
        return mesh;
    }

    Material& MakeDemoMaterial(const DemoMaterialRow& row)
    {
        Shader& shader = Make<Shader>(kShaderClassID);
        EXPECT_TRUE(shader.SetScript(SourceText(kShaderFiles[row.shader]), false)) << row.name;
        Material& material = Make<Material>(kMaterialClassID);
        material.SetName(row.name);
        material.SetShader(&shader);
        material.SetColor(FastPropertyName(row.colorName), row.color);
        material.SetTexture(FastPropertyName("_MainTex"), textures[row.texture]);
        return material;
    }

    // Stripes of grey and dark blue behind, so blending shows.
    void DrawBackground()
    {
        const float background[4] = {0.1f, 0.1f, 0.25f, 1.0f};
        device->SetViewport(0, 0, kWidth, kHeight);
        device->Clear(kGfxClearAll, background, 1.0f, 0);
        const float stripe[4] = {0.45f, 0.45f, 0.45f, 1.0f};
        for (int x = 0; x < kWidth; x += 16)
        {
            device->SetScissorRect(x, 0, 8, kHeight);
            device->Clear(kGfxClearColor, stripe, 1.0f, 0);
        }
        device->DisableScissor();
    }

    void DrawWithPass(Material& material, int pass)
    {
        const ChannelAssigns* channels = material.SetPass(pass);
        ASSERT_NE(channels, nullptr) << material.GetName();
        VBO* vbo = quad->GetSharedVBO(channels->GetSourceMap());
        ASSERT_NE(vbo, nullptr);
        const SubMesh& subMesh = quad->GetSubMeshes()[0];
        vbo->DrawVBO(*channels, subMesh.firstByte, subMesh.indexCount, kPrimitiveTriangles, subMesh.firstVertex,
                     subMesh.vertexCount);
    }

    void ExpectEachDemoMaterialMatches(const char* space)
    {
        for (const DemoMaterialRow& row : kDemoMaterials)
        {
            Material& material = MakeDemoMaterial(row);
            DrawBackground();
            // No lights: the lit material shows its ambient part.
            const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
            device->SetAmbient(ambient);
            DrawWithPass(material, 0);
            // Every uniform went to a location of its program, with its type.
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << row.name;
            ExpectFrameMatchesGolden((std::string(row.name) + "-" + space).c_str(), kReadIntoImage);
        }
        EXPECT_TRUE(log.Messages().empty()) << log.Console();
    }

    std::vector<Object*> made;
    std::vector<Texture2D*> textures;
    Mesh* quad = nullptr;
};
} // namespace

TEST_F(MaterialGoldenTest, EachDemoMaterialDrawsItsGoldenInGammaSpace)
{
    SetActiveColorSpace(kGammaColorSpace);
    ExpectEachDemoMaterialMatches("gamma");
}

TEST_F(MaterialGoldenTest, EachDemoMaterialDrawsItsGoldenInLinearSpace)
{
    SetActiveColorSpace(kLinearColorSpace);
    ExpectEachDemoMaterialMatches("linear");
}
