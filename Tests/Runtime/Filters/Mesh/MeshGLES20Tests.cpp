// A stored mesh on the real OpenGL ES 2.0 device (llvmpipe on the headless
// display): a writer-made mesh of two submeshes loads into a GLES2VBO, and
// drawing submesh 1 in a flat colour, after the device reloaded its
// resources, covers exactly its pixels.
#include "Tests/Runtime/GfxDevice/opengles20/HeadlessGLES20Fixture.h"

#include "External/prismoda/Library/ShaderErrors.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/opengles20/VBOGLES20.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "External/prismoda/Library/Runtime/SubProgram.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
using namespace headless_gles20;

void StartMeshClasses()
{
    ClassEntryTable().Add(&RegisterClass_Mesh).RegisterAndInitialize();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}
const ::testing::Environment* const gEnvironment = AddTestEnvironment(EnvironmentStart::kEveryRun, &StartMeshClasses);

const char kFlatProgram[] = "!!GLES\n"
                            "#ifdef VERTEX\n"
                            "attribute vec4 _glesVertex;\n"
                            "uniform mat4 glstate_matrix_mvp;\n"
                            "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                            "#endif\n"
                            "#ifdef FRAGMENT\n"
                            "void main() { gl_FragColor = vec4(1.0, 0.5, 0.0, 1.0); }\n"
                            "#endif\n";

Mesh& NewMesh(const char* name)
{
    Mesh& mesh = *static_cast<Mesh*>(CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    mesh.Reset();
    mesh.SetName(name);
    return mesh;
}

// Two rectangles in clip space, as two triangles each: submesh 0 on the left, submesh 1 on the right.
void BuildTwoRectangles(Mesh& mesh)
{
    const float rectangles[2][4] = {{-0.75f, -0.5f, -0.25f, 0.5f}, {0.25f, -0.5f, 0.75f, 0.25f}};
    mesh.ResizeVertices(8, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
    auto positions = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelVertex);
    auto normals = MakeStrideIterator<Vector3f>(mesh.GetVertexData(), kShaderChannelNormal);
    mesh.GetSubMeshes().clear();
    for (int r = 0; r < 2; ++r)
    {
        const float* e = rectangles[r];
        const float corners[4][2] = {{e[0], e[1]}, {e[2], e[1]}, {e[2], e[3]}, {e[0], e[3]}};
        for (int i = 0; i < 4; ++i)
        {
            positions[4 * r + i] = Vector3f(corners[i][0], corners[i][1], 0.5f);
            normals[4 * r + i] = Vector3f(0.0f, 0.0f, 1.0f);
        }
        const std::uint16_t base = std::uint16_t(4 * r);
        const std::uint16_t indices[6] = {base, std::uint16_t(base + 1), std::uint16_t(base + 2),
                                          base, std::uint16_t(base + 2), std::uint16_t(base + 3)};
        SubMesh subMesh;
        subMesh.firstByte = std::uint32_t(mesh.GetIndexBuffer().size());
        subMesh.indexCount = 6;
        subMesh.firstVertex = base;
        subMesh.vertexCount = 4;
        mesh.GetIndexBuffer().resize(subMesh.firstByte + sizeof(indices));
        std::memcpy(mesh.GetIndexBuffer().data() + subMesh.firstByte, indices, sizeof(indices));
        mesh.GetSubMeshes().push_back(subMesh);
    }
}

using MeshOnGLES20 = HeadlessGLES20Test;
} // namespace

TEST_F(MeshOnGLES20, SubMeshOneOfAStoredMeshCoversExactlyItsPixels)
{
    Mesh& written = NewMesh("Rectangles");
    BuildTwoRectangles(written);
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(written, bytes));
    DestroyEngineObject(&written);

    Mesh& mesh = NewMesh("Loaded");
    ASSERT_TRUE(ReadObjectFromVector(mesh, bytes));
    mesh.SetIsReadable(false);
    mesh.FinishLoad(0);
    GLES2VBO* vbo = dynamic_cast<GLES2VBO*>(mesh.GetVBO());
    ASSERT_NE(vbo, nullptr);
    EXPECT_NE(vbo->GetVertexBufferName(), 0u);
    // The GL buffers hold the data now, so the mesh let go of its own bytes.
    EXPECT_EQ(mesh.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());
    // A reload makes the GL buffers again from what the buffer kept, not from the mesh's freed indices.
    device->ReloadResources();

    const float background[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ClearFrame(background);
    SetPlainStates();
    Prismoda::SubProgram* subprogram = new Prismoda::SubProgram();
    Prismoda::ShaderErrors errors;
    subprogram->SetGpuProgram(device->CreateGpuProgram(subprogram, kFlatProgram, errors));
    ASSERT_NE(subprogram->GetGpuProgram(), nullptr);
    GpuProgram* programs[kShaderTypeCount] = {nullptr, subprogram->GetGpuProgram(), nullptr};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    device->SetShaders(programs, params, nullptr);

    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    VBO* shared = mesh.GetSharedVBO(1u << kShaderChannelVertex);
    ASSERT_EQ(shared, vbo);
    const SubMesh& subMesh = mesh.GetSubMeshes()[1];
    shared->DrawVBO(channels, subMesh.firstByte, subMesh.indexCount, kPrimitiveTriangles, subMesh.firstVertex,
                    subMesh.vertexCount);

    Image frame(kWidth, kHeight, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(frame, 0, 0, kWidth, kHeight, 0, 0));
    // x from 0.25 to 0.75 of clip space: pixels 60 to 83; y from -0.5 to 0.25: rows 16 to 39 (bottom row first).
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const std::uint8_t* pixel = frame.GetImageData() + (y * kWidth + x) * 4;
            const bool inside = x >= 60 && x < 84 && y >= 16 && y < 40;
            const std::uint8_t expected[4] = {std::uint8_t(inside ? 255 : 0), std::uint8_t(inside ? 128 : 0), 0, 255};
            wrong += std::memcmp(pixel, expected, 4) != 0;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(log.Messages().empty()) << log.Console();
    device->DestroySubProgram(subprogram);
    DestroyEngineObject(&mesh);
}
