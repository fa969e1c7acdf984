// The mesh, texture and renderer calls from script code
// (OvanaTests.RenderingBindings): meshes built, read and combined from
// script, the readability gates of meshes and textures, textures made from
// script, and every call on null, destroyed and wrong-class receivers and
// with arrays of the wrong element type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/RenderLayers/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Deformation/SkinnedMeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Asset/ShadersRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "External/prismoda/Library/PropertySheet.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

namespace
{
// The shader asset too, so that materials draw with real shaders.
OVANA_MANAGED_RUNTIME_SETUP(UseManagedRuntimeWithRenderingClasses(),
                            AddManagedRuntimeClassEntries(kShadersEntries, kShadersEntryCount));

// One line of the report a script method returns, split at its arrow. The expected tables are
// written in the same type, so a row such as {"vertexCount", "4"} compares field by field with
// what the script reported.
struct Outcome
{
    std::string call;
    std::string result;
};

// Gives an empty string when nothing was thrown. It is streamed into failed expectations only, so
// the exception's own text is asked for just when there is a failure to explain.
std::string Describe(MonoObject* thrown)
{
    return thrown != nullptr ? ScriptingStringToUTF8(mono_object_to_string(thrown, nullptr)) : std::string();
}

// Calls OvanaTests.RenderingBindings.<method> with the arguments as given
// (no type check: wrong-class receivers and arrays pass as they are).
std::vector<Outcome> Call(const char* method, std::vector<void*> arguments)
{
    // The lookup goes by name and argument count, so the length of the brace list at the call site
    // has to equal the script method's parameter count. Types play no part in it.
    MonoMethod* found = mono_class_get_method_from_name(GetTestClass("RenderingBindings"), method,
                                                        static_cast<int>(arguments.size()));
    // An expectation rather than an assertion, because an assertion returns void and this function
    // has a value to return. The null case is handled below by returning no outcomes, which the
    // callers' size checks then reject.
    EXPECT_NE(found, nullptr) << method;
    std::vector<Outcome> outcomes;
    if (found == nullptr)
        return outcomes;
    MonoObject* thrown = nullptr;
    // The null second argument calls the method as a static one. The runtime takes reference
    // arguments as the object pointer itself and value arguments by address, which is why callers
    // pass wrappers directly but &width for an int.
    MonoObject* result = mono_runtime_invoke(found, nullptr, arguments.data(), &thrown);
    EXPECT_EQ(thrown, nullptr) << method << ": " << Describe(thrown);
    std::istringstream lines(ScriptingStringToUTF8(reinterpret_cast<MonoString*>(result)));
    std::string line;
    while (std::getline(lines, line))
    {
        // The arrow with its two spaces is four characters long, hence the step of 4. "vertices ->
        // Vector3[4]" becomes the call "vertices" and the result "Vector3[4]". Only the first
        // arrow splits. A line without one becomes the call as a whole, with an empty result.
        const size_t arrow = line.find(" -> ");
        outcomes.push_back({line.substr(0, arrow), arrow == std::string::npos ? "" : line.substr(arrow + 4)});
    }
    return outcomes;
}

// Runs a script factory method and hands back the object it returned, or null when no method
// matches the name and count. Nothing holds the object for the collector here, so callers that
// keep it pass it on to Keep or Destroyed, which pin it.
MonoObject* Make(const char* method, std::vector<void*> arguments = {})
{
    MonoMethod* found = mono_class_get_method_from_name(GetTestClass("RenderingBindings"), method,
                                                        static_cast<int>(arguments.size()));
    MonoObject* thrown = nullptr;
    MonoObject* result = found != nullptr ? mono_runtime_invoke(found, nullptr, arguments.data(), &thrown) : nullptr;
    EXPECT_EQ(thrown, nullptr) << method << ": " << Describe(thrown);
    return result;
}

// Compares in order, row by row, so the tables have to follow the sequence in which the script
// makes its calls. That matters because many rows depend on the state the rows before them left
// behind.
void ExpectOutcomes(const std::vector<Outcome>& outcomes, const std::vector<Outcome>& expected)
{
    // The loop indexes both lists with one counter, so unequal lengths must stop here. The
    // assertion leaves this helper only; the test that called it goes on.
    ASSERT_EQ(outcomes.size(), expected.size());
    for (size_t i = 0; i < outcomes.size(); ++i)
    {
        EXPECT_EQ(outcomes[i].call, expected[i].call);
        EXPECT_EQ(outcomes[i].result, expected[i].result) << outcomes[i].call;
    }
}

// Only this prefix is compared. The message after the colon may vary from call to call without
// failing a test.
const char* const kNullReference = "NullReferenceException:";

// Keeps the books for the tests: managed wrappers are pinned so that raw pointers to them stay
// valid, and engine objects are remembered for destruction. Keep does both for a live object,
// Destroyed makes a wrapper whose native object is gone, and GameObjectWrapper supplies a live
// object of the wrong class.
class RenderingBindings : public ::testing::Test
{
protected:
    void SetUp() override { GetTestMonoManager(); }
    void TearDown() override
    {
        // Handles are released one for one as they were taken. A wrapper that went through both
        // Keep and Destroyed holds two of them, and both are in the list.
        for (uint32_t pin : m_Pins)
            mono_gchandle_free(pin);
        // Objects are remembered by instance ID and looked up again here, not held by pointer. An
        // object that a test has already destroyed, such as the material in
        // Destroyed(MaterialOn(kPlain)), resolves to null and is skipped; a stored pointer would
        // be destroyed twice.
        for (int32_t id : m_Made)
            if (Object* object = PPtr<Object>(id))
                DestroyEngineObject(object);
    }
    MonoObject* Keep(MonoObject* wrapper)
    {
        // The second argument asks for a pinned handle: the object is neither collected nor moved
        // until the handle is freed. The native locals and vectors that hold the pointer
        // afterwards rely on this.
        m_Pins.push_back(mono_gchandle_new(wrapper, 1));
        // A wrapper that resolves to no native object is still pinned, but there is nothing to
        // record for the clean-up.
        if (Object* object = ResolveScriptingWrapper(wrapper))
            m_Made.push_back(object->GetInstanceID());
        return wrapper;
    }
    // The wrapper of an engine object destroyed at once.
    MonoObject* Destroyed(MonoObject* wrapper)
    {
        // Pinned before the native object goes, so that the managed half outlives it and can still
        // be passed to script. No ID is recorded, since nothing is left for TearDown to destroy.
        m_Pins.push_back(mono_gchandle_new(wrapper, 1));
        DestroyEngineObject(ResolveScriptingWrapper(wrapper));
        return wrapper;
    }
    // A live object that is neither mesh, texture, renderer nor material. It tells a binding that
    // checks the class of its receiver from one that checks only for a missing native object.
    MonoObject* GameObjectWrapper()
    {
        GameObject& gameObject = CreateGameObject("NotAMesh", "Transform", nullptr);
        m_Made.push_back(gameObject.GetInstanceID());
        return GetManagedWrapper(&gameObject);
    }

private:
    std::vector<uint32_t> m_Pins;
    std::vector<int32_t> m_Made;
};

// Runs one long script over meshes it makes itself, from an empty mesh to a cleared one. The quad
// spans 2 by 1, as its last vertex (2, 1, 0) shows, so the bounds are centre (1, 0.5, 0) and half
// size (1, 0.5, 0).
TEST_F(RenderingBindings, MeshBuiltReadAndCombinedFromScript)
{
    // The capture has to stand before the script runs, because the refusals below are seen partly
    // through results and partly through the log.
    LogCapture log;
    ExpectOutcomes(Call("ReadableMesh", {}),
                   {
                       {"new vertexCount", "0"},
                       {"new vertices", "Vector3[0]"},
                       {"new subMeshCount", "1"},
                       {"vertices", "Vector3[4]"},
                       {"vertices[3]", "\"2 1 0\""},
                       {"normals without normals", "Vector3[0]"},
                       {"colors without colours", "Color[0]"},
                       {"colors32 without colours", "Color32[0]"},
                       {"uv without uv", "Vector2[0]"},
                       {"triangles", "\"0,2,1,2,3,1\""},
                       {"normals[0]", "\"0 0 -1\""},
                       {"bounds", "\"1 0.5 0 / 1 0.5 0\""},
                       {"GetTopology(0)", "0"},
                       {"GetTopology(-1)", "0"},
                       {"GetTopology(1)", "0"},
                       {"subMeshCount = -1", "1"},
                       {"vertices of the wrong length", "4"},
                       {"uv of the vertex count", "Vector2[4]"},
                       {"tangents of the vertex count", "Vector4[4]"},
                       {"colors32 of the vertex count", "Color32[4]"},
                       {"bindposes", "Matrix4x4[0]"},
                       {"boneWeights", "BoneWeight[0]"},
                       {"set_triangles on three submeshes", "1"},
                       {"GetTriangles(0)", "Int32[6]"},
                       {"GetIndices(0)", "Int32[6]"},
                       {"GetTriangleStrip(0) back to triangles", "6"},
                       {"SetIndices lines", "3"},
                       {"CombineMeshes of two", "\"8 12 2 1 5\""},
                       {"CombineMeshes with a null mesh", "0"},
                       {"Clear", "Int32[0]"},
                       {"isReadable", "True"},
                   });
    // The two are GetTopology(-1) and GetTopology(1): with one submesh only index 0 exists. Both
    // still answer 0, the same as the valid call, so the log is what tells them apart.
    EXPECT_EQ(log.Count("Failed getting topology. Submesh index is out of bounds."), 2);
    EXPECT_TRUE(log.Contains("subMeshCount can't be set to negative value"));
    EXPECT_TRUE(log.Contains("Combine mesh instance 0 is null."));
}

// Builds the quad while it is readable and seals it from native code afterwards. Getters of gated
// data then give empty arrays instead of raising, and the setter leaves the four vertices as they
// were.
TEST_F(RenderingBindings, UnreadableMeshRefusesItsDataButAnswersCountsAndSkin)
{
    MonoObject* wrapper = Keep(Make("MakeQuad"));
    Mesh* mesh = TryGetNativeFromManaged<Mesh>(wrapper);
    ASSERT_NE(mesh, nullptr);
    mesh->SetIsReadable(false);
    // Opened after the quad is made, so that the total count of messages at the end covers the
    // sealed calls alone.
    LogCapture log;
    ExpectOutcomes(Call("UnreadableMesh", {wrapper}),
                   {
                       {"isReadable", "False"},
                       {"canAccess", "False"},
                       {"vertices", "Vector3[0]"},
                       {"normals", "Vector3[0]"},
                       {"uv2", "Vector2[0]"},
                       {"colors", "Color[0]"},
                       {"triangles", "Int32[0]"},
                       {"GetTriangles(0)", "Int32[0]"},
                       {"GetIndices(0)", "Int32[0]"},
                       {"set_vertices", "4"},
                       {"RecalculateNormals", "ok"},
                       {"MarkDynamic", "ok"},
                       {"vertexCount", "4"},
                       {"bindposes", "Matrix4x4[0]"},
                       {"boneWeights", "BoneWeight[0]"},
                       {"GetTopology(0)", "0"},
                   });
    for (const char* message :
         {"Not allowed to access vertices on mesh 'Quad'", "Not allowed to access normals on mesh 'Quad'",
          "Not allowed to access uv2 on mesh 'Quad'", "Not allowed to access colors on mesh 'Quad'",
          "Not allowed to access triangles on mesh 'Quad'", "Not allowed to call GetTriangles() on mesh 'Quad'",
          "Not allowed to call GetIndices() on mesh 'Quad'", "Not allowed to call RecalculateNormals() on mesh 'Quad'"})
        EXPECT_TRUE(log.Contains(message)) << message;
    // Reading the vertices and setting them are refused with the same text, hence two. The list
    // above holds eight different messages, and this one repeat brings the total checked below to
    // nine.
    EXPECT_EQ(log.Count("Not allowed to access vertices on mesh 'Quad'"), 2);
    // MarkDynamic and the ungated calls said nothing.
    EXPECT_EQ(log.Messages().size(), 9u);
}

// Three constructor calls are refused, two for their size and one for its format, and then a valid
// 4x2 texture is written and sampled. A write outside the texture ends without an exception.
TEST_F(RenderingBindings, TexturesMadeFromScript)
{
    LogCapture log;
    const char* const kInvalid = "OvanaException:Failed to create texture because of invalid parameters.";
    ExpectOutcomes(Call("Textures", {}),
                   {
                       {"new Texture2D(10001, 4)", kInvalid},
                       {"new Texture2D(4, -1)", kInvalid},
                       {"new Texture2D(4, 4, format 99)", kInvalid},
                       {"size", "\"4x2\""},
                       {"Texture.width", "4"},
                       {"SetPixel", "ok"},
                       {"SetPixel outside", "ok"},
                       {"Apply", "ok"},
                       {"GetPixelBilinear", "\"1 0 0 1\""},
                   });
    // The exception text is the same for all three refusals. Only the log separates a size that is
    // out of range from a format that is not valid.
    EXPECT_TRUE(log.Contains("Texture has out of range widht / height"));
    EXPECT_TRUE(log.Contains("TextureFormat is invalid!"));
}

TEST_F(RenderingBindings, RefusedTextureLeavesNothingAndTwoArgumentTextureHasTheDefaults)
{
    // With no list to fill, the call is used for its count alone. The test compares against this
    // count instead of a fixed number, because textures of earlier tests may not have been
    // collected yet.
    const int before = Object::FindObjectsOfType(kTexture2DClassID, nullptr);
    Call("Textures", {});
    // The three refused ones are gone; the made one stays until collected.
    EXPECT_EQ(Object::FindObjectsOfType(kTexture2DClassID, nullptr), before + 1);

    // Passed by address as value arguments. The width and height differ so that swapped arguments
    // would show in the data width checked at the end.
    int width = 8, height = 4;
    MonoObject* wrapper = Keep(Make("MakeTexture", {&width, &height}));
    Texture2D* texture = TryGetNativeFromManaged<Texture2D>(wrapper);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTextureFormat(), 5);
    EXPECT_TRUE(texture->HasMipMap());
    // The linear flag is clear: sRGB.
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    EXPECT_EQ(texture->GetDataWidth(), 8);
}

// Texture pixel calls raise an exception once the texture is sealed, unlike the mesh getters,
// which log and return empty arrays. The width is not pixel data and is still answered.
TEST_F(RenderingBindings, UnreadableTextureRaisesOnItsPixelCalls)
{
    int width = 2, height = 2;
    MonoObject* wrapper = Keep(Make("MakeTexture", {&width, &height}));
    Texture2D* texture = TryGetNativeFromManaged<Texture2D>(wrapper);
    ASSERT_NE(texture, nullptr);
    // Named before the script runs because the exception quotes the name, and the comparison below
    // is on the full text.
    texture->SetName("Sealed");
    texture->SetIsReadable(false);
    const std::string refused = "OvanaException:Texture 'Sealed' is not readable, the texture memory can not be "
                                "accessed from scripts. You can make the texture readable in the Texture Import "
                                "Settings.";
    ExpectOutcomes(Call("UnreadableTexture", {wrapper}),
                   {{"SetPixel", refused}, {"GetPixelBilinear", refused}, {"Apply", refused}, {"width", "2"}});
}

// Every call of the group raises the null-reference exception on a null, a
// destroyed and a wrong-class receiver.
void ExpectAllNullReference(const std::vector<Outcome>& outcomes, const char* receiver)
{
    // Call returns an empty list when it finds no method, and a loop over an empty list would
    // pass. Asking for more than one outcome keeps a renamed script method from going unnoticed.
    EXPECT_GT(outcomes.size(), 1u);
    for (const Outcome& outcome : outcomes)
        EXPECT_EQ(outcome.result.compare(0, std::strlen(kNullReference), kNullReference), 0)
            << outcome.call << " on a " << receiver << " receiver gave " << outcome.result;
}

// The mesh and renderer groups take one receiver and run on three kinds of bad one. The texture
// group takes a texture and a render texture together, so its cases are written out separately
// after the loop.
TEST_F(RenderingBindings, EveryCallOnMissingAndWrongClassReceivers)
{
    MonoObject* wrongClass = GameObjectWrapper();
    const std::vector<std::pair<const char*, MonoObject*>> receivers = {
        {"null", nullptr}, {"destroyed", Destroyed(Make("MakeQuad"))}, {"wrong class", wrongClass}};
    for (const auto& receiver : receivers)
    {
        ExpectAllNullReference(Call("MeshReceiver", {receiver.second}), receiver.first);
        ExpectAllNullReference(Call("RendererReceiver", {receiver.second}), receiver.first);
    }
    int width = 2, height = 2;
    MonoObject* deadTexture = Destroyed(Make("MakeTexture", {&width, &height}));
    // Created from native code, unlike the 2D texture, which comes from a script factory.
    // Destroyed then leaves the script with a wrapper that has no render texture behind it.
    RenderTexture* renderTexture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(kRenderTextureClassID, 0, kMemTexture, kCreateAndRegister));
    MonoObject* deadRenderTexture = Destroyed(GetManagedWrapper(renderTexture));
    ExpectAllNullReference(Call("TextureReceiver", {nullptr, nullptr}), "null");
    ExpectAllNullReference(Call("TextureReceiver", {deadTexture, deadRenderTexture}), "destroyed");
}

// Passes arrays that the script's own compiler would refuse, so the bindings' element checks are
// what answers. The log is captured, but the evidence is in the exceptions and in the quad left
// intact.
TEST_F(RenderingBindings, ArraysOfTheWrongElementType)
{
    MonoObject* mesh = Keep(Make("MakeQuad"));
    MonoObject* ints = Make("Ints");
    MonoObject* vectors = Make("Vectors");
    LogCapture log;
    const std::string wrong = "ArgumentException:The array's elements are of type ";
    // After the mesh, the five arrays line up with the first five rows: int[] for the vertices,
    // Vector3[] for the uv, the triangles and the bind poses, and int[] for the combine call. The
    // last row needs no array, as it passes null.
    ExpectOutcomes(Call("WrongArrays", {mesh, ints, vectors, vectors, vectors, ints}),
                   {
                       {"set_vertices(int[])", wrong + "Int32, not Vector3."},
                       {"set_uv(Vector3[])", wrong + "Vector3, not Vector2."},
                       {"set_triangles(Vector3[])", wrong + "Vector3, not Int32."},
                       {"set_bindposes(Vector3[])", wrong + "Vector3, not Matrix4x4."},
                       {"CombineMeshes(int[])", "ArgumentException:CombineMeshes takes an array of CombineInstance."},
                       {"CombineMeshes(null)", "NullReferenceException:combine array is null"},
                   });
    // The quad kept its vertices through all of it.
    Mesh* native = TryGetNativeFromManaged<Mesh>(mesh);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetVertexCount(), 4u);
}

// Reads back through the native mesh what script set through its properties, so a setter and
// getter that shared one mistake could not hide it.
TEST_F(RenderingBindings, SettersCopyTheManagedValues)
{
    MonoObject* wrapper = Keep(Make("MakeQuad"));
    Mesh* mesh = TryGetNativeFromManaged<Mesh>(wrapper);
    ASSERT_NE(mesh, nullptr);
    // Asserted before the copy because GetVertices receives only a pointer and no length. The
    // buffer below has room for exactly four positions.
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    std::vector<Vector3f> positions(4);
    mesh->GetVertices(positions.data());
    EXPECT_EQ(positions[1].x, 2.0f);
    EXPECT_EQ(positions[3].y, 1.0f);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetName(), std::string("Quad"));
}
}

namespace
{
MonoClass* EngineClass(const char* name)
{
    return GetTestMonoManager().FindClass("OvanaEngine", name);
}

// The runtime counts a value type's field offsets as if the value were boxed, with the object
// header in front. Array elements have no header, so it is subtracted: on 64-bit the header is 16
// bytes, and a reported 24 becomes 8.
int FieldOffset(MonoClass* klass, const char* field)
{
    return int(mono_field_get_offset(mono_class_get_field_from_name(klass, field))) - int(sizeof(MonoObject));
}

// The combine element as the runtime lays it out on 64-bit: 80 bytes, the
// reference first and the matrix packed after the int (the padding comes
// last). The binding reads the offsets from the class, so a change of
// layout cannot make it read the wrong bytes.
TEST_F(RenderingBindings, CombineElementIsEightyBytesReadByFieldOffset)
{
    MonoClass* combine = EngineClass("CombineInstance");
    ASSERT_NE(combine, nullptr);
    uint32_t alignment = 0;
    // An 8-byte reference, a 4-byte int and a 64-byte matrix make 76 bytes. The reference needs
    // 8-byte alignment, which rounds the element up to 80. The alignment the runtime writes out is
    // not checked.
    EXPECT_EQ(mono_class_value_size(combine, &alignment), 80);
    EXPECT_EQ(FieldOffset(combine, "m_Mesh"), 0);
    EXPECT_EQ(FieldOffset(combine, "m_SubMeshIndex"), 8);
    EXPECT_EQ(FieldOffset(combine, "m_Transform"), 12);
}

// A gradient handle without a native gradient is released without effect;
// one with a gradient frees it and clears its pointer.
TEST_F(RenderingBindings, GradientCleanupFreesOnlyWhatItHolds)
{
    MonoClass* gradientClass = EngineClass("Gradient");
    ASSERT_NE(gradientClass, nullptr);
    MonoMethod* cleanup = mono_class_get_method_from_name(gradientClass, "Cleanup", 0);
    ASSERT_NE(cleanup, nullptr);
    // Allocates the object without running a constructor, so its native pointer field starts as
    // null. That gives the first Cleanup its empty handle.
    MonoObject* handle = mono_object_new(mono_domain_get(), gradientClass);
    // The handle is used by several calls in turn and held only in a native local, so it stays
    // pinned until the last of them.
    const uint32_t pin = mono_gchandle_new(handle, 1);
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(cleanup, handle, nullptr, &thrown);
    EXPECT_EQ(thrown, nullptr);
    // The handle owns the gradient from here on: Cleanup frees it, and the test must not. The null
    // pointer read back afterwards is what stops a further Cleanup from freeing it again.
    SetNativePointerField(handle, new Gradient());
    mono_runtime_invoke(cleanup, handle, nullptr, &thrown);
    EXPECT_EQ(thrown, nullptr);
    EXPECT_EQ(GetNativePointerField(handle), nullptr);
    mono_gchandle_free(pin);
}
}

namespace
{
// The switch reads back as the engine holds it: off from native code first,
// then as the script sets it.
TEST_F(RenderingBindings, RendererSwitchedOffAndOnFromScript)
{
    GameObject& gameObject = CreateGameObject("Drawn", "Transform", "MeshRenderer", nullptr);
    Renderer* renderer = FindComponent<Renderer>(gameObject);
    ASSERT_NE(renderer, nullptr);
    // Switched off natively before script looks, so that the first row has to report the stored
    // state. A getter that answered with a constant true would fail on it.
    renderer->SetEnabled(false);
    ExpectOutcomes(Call("RendererReceiver", {GetManagedWrapper(renderer)}),
                   {{"get_enabled as stored", "False"},
                    {"set_enabled", "ok"},
                    {"get_enabled after false", "False"},
                    {"set_enabled true", "ok"},
                    {"get_enabled after true", "True"},
                    {"get_material", "Material"},
                    {"set_material", "ok"},
                    {"get_sharedMaterial", "null"},
                    {"get_materials", "Material[1]"},
                    {"set_materials", "ok"},
                    {"set_materials(null)", "NullReferenceException:material array is null"}});
    // The last switch the script made was to true. Reading it natively confirms that the setter
    // reached the renderer itself.
    EXPECT_TRUE(renderer->GetEnabled());
    // This game object was never recorded with the fixture, so the test destroys it itself.
    DestroyObjectChecked(&gameObject);
}
}

namespace
{
// The defaults here are the first values the script reads: colour (1, 0, 0, 1) and level 0.5. The
// two passes make 0 and 1 the only valid pass indices.
const char kTinted[] =
    "Shader \"Tinted\" { Properties { _Color (\"C\", Color) = (1,0,0,1) _Level (\"L\", Float) = 0.5 } "
    "SubShader { Pass { } Pass { } } }";
// Declares no properties and has a single pass. A material moved to it from the tinted shader
// therefore loses sight of the colour property.
const char kPlain[] = "Shader \"Plain\" { SubShader { Pass { } } }";

// Dynamic chunks in plain memory that keep what was written.
class KeptChunk : public DynamicVBO
{
public:
    // Gives the caller plain memory to write into and always succeeds. The pointers stay good
    // until the next GetChunk, which resizes and clears both buffers.
    bool GetChunk(std::uint32_t mask, unsigned maxVertices, unsigned maxIndices, RenderMode mode, void** outVertices,
                  void** outIndices) override
    {
        // Has to come first, because the next line multiplies by the stride of the chunk begun
        // here. A caller that asks for no vertices still gets room for eight.
        BeginChunk(mask, mode);
        vertexBytes.assign(size_t(maxVertices == 0 ? 8 : maxVertices) * size_t(m_LastChunkStride), 0);
        indices.assign(maxIndices, 0);
        *outVertices = vertexBytes.data();
        // A caller that draws without indices may pass null here. The index buffer is sized either
        // way.
        if (outIndices != nullptr)
            *outIndices = indices.data();
        return true;
    }
    // Ends the chunk with the counts really used, which the tests read afterwards. The channel
    // offsets that EndChunk fills in are dropped, since nothing is drawn from them.
    void ReleaseChunk(unsigned vertices, unsigned indexCount) override
    {
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(vertices, indexCount, offsets);
    }
    // Does nothing on purpose of drawing, so what was written stays in the buffers for a test to
    // inspect.
    void DrawChunk(const ChannelAssigns&) override {}
    // Reads the bytes as GUI texture vertices, whatever layout the chunk was begun with, and does
    // not check the index. It is meaningful only after a GUI texture draw and for indices below
    // the released vertex count.
    const GUITextureVertex& Vertex(int i) const
    {
        return reinterpret_cast<const GUITextureVertex*>(vertexBytes.data())[i];
    }
    std::vector<std::uint8_t> vertexBytes;
    std::vector<std::uint16_t> indices;
};

// Replaces the recording device's dynamic buffer with one whose contents can be read back. The
// chunk is public so that tests can reach it without going through a draw.
class ScriptDrawingDevice : public RecordingGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunk; }
    KeptChunk chunk;
};

ScriptDrawingDevice& Device()
{
    static ScriptDrawingDevice device;
    return device;
}

// Materials on shaders parsed for an ES 2.0 device that records what it is
// sent. The device stays for the process: shaders made here, the default
// one included, give their passes back to it when they go.
class MaterialBindings : public RenderingBindings
{
protected:
    void SetUp() override
    {
        RenderingBindings::SetUp();
        // The renderer type is set before the device is installed and before a test makes a
        // shader, because the shaders are parsed for the device that is current.
        Device().SetRendererType(kGfxRendererOpenGLES20);
        SetGfxDevice(&Device());
        SetMaterialShaderHost(&GetShaderMaterialHost());
    }
    void TearDown() override
    {
        // The base clean-up destroys the kept materials and shaders, and runs while the shader
        // host is still set. The host is taken away only once they are gone.
        RenderingBindings::TearDown();
        SetMaterialShaderHost(nullptr);
    }
    // A material from shader text made by script, with its shader kept for
    // the clean-up.
    MonoObject* MaterialOn(const char* source)
    {
        MonoString* text = CreateScriptingString(source);
        MonoObject* wrapper = Keep(Make("MakeMaterial", {text}));
        if (Material* material = TryGetNativeFromManaged<Material>(wrapper))
            Keep(GetManagedWrapper(material->GetShader()));
        return wrapper;
    }
    // Records the game object for the clean-up and returns the wrapper of its renderer. The
    // renderer starts without material slots, which the slot tests below depend on.
    MonoObject* RendererWrapper()
    {
        GameObject& gameObject = CreateGameObject("Drawn", "Transform", "MeshRenderer", nullptr);
        Keep(GetManagedWrapper(&gameObject));
        return GetManagedWrapper(FindComponent<Renderer>(gameObject));
    }
};

TEST_F(MaterialBindings, ValuesPassesAndCopiesFromScript)
{
    MonoObject* wrapper = MaterialOn(kTinted);
    LogCapture log;
    // The last row shows that a copied material takes the current values, colour (0.25, 0.5, 0.75,
    // 1) and level 0.75, and not the shader's defaults of (1, 0, 0, 1) and 0.5. Null and unknown
    // names read as zero, and setting by a null name ends quietly.
    ExpectOutcomes(Call("MaterialValues", {wrapper}),
                   {
                       {"name", "\"Tinted\""},
                       {"shader", "\"Tinted\""},
                       {"HasProperty(_Color)", "True"},
                       {"HasProperty(_Missing)", "False"},
                       {"HasProperty(null)", "False"},
                       {"color", "\"1 0 0 1\""},
                       {"color set", "\"0.25 0.5 0.75 1\""},
                       {"GetColor(_Color)", "\"0.25 0.5 0.75 1\""},
                       {"GetFloat(_Level)", "\"0.5\""},
                       {"SetFloat(_Level)", "\"0.75\""},
                       {"GetFloat(_Missing)", "\"0\""},
                       {"GetFloat(null)", "\"0\""},
                       {"SetFloat(null)", "ok"},
                       {"SetColor(null)", "ok"},
                       {"SetVector then GetVector", "\"1 -2 3.5 0.125\""},
                       {"GetVector(_Missing)", "\"0 0 0 0\""},
                       {"SetPass(0)", "True"},
                       {"SetPass(1)", "True"},
                       {"SetPass(-1)", "False"},
                       {"SetPass(2)", "False"},
                       {"new Material(m)", "\"Tinted 0.25 0.5 0.75 1 0.75 True\""},
                   });
    // With two passes the valid indices run from 0 to 1, so -1 and 2 fall just outside at either
    // end. They return False and log once, without raising.
    for (const char* message : {"Trying to access pass -1, but material 'Tinted' subshader (0) has only 2 valid passes.",
                                "Trying to access pass 2, but material 'Tinted' subshader (0) has only 2 valid passes."})
        EXPECT_EQ(log.Count(message), 1) << message;
    // The colour reached the saved values too.
    Material* material = TryGetNativeFromManaged<Material>(wrapper);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetSavedProperties().colors.at(FastPropertyName("_Color")).b, 0.75f);
}

// Pass 0 asks for soft vegetation, which only some quality levels offer.
const char kVegetation[] = "Shader \"Vegetation\" { SubShader { "
                           "Pass { Tags { \"RequireOptions\" = \"SoftVegetation\" } } Pass { } } }";

TEST_F(MaterialBindings, APassNeedingAnOptionTheQualityLevelLacksIsNotApplied)
{
    // The quality manager is shared by the whole process. The one in place is put aside here and
    // restored at the end, so that later tests don't see this test's level.
    GameManager* savedQuality = GetManagerPtrFromContext(kQualitySettings);
    QualitySettings* quality = static_cast<QualitySettings*>(
        CreateObjectFromClassID(QualitySettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // One level of default settings, and then the index that selects it. In this order index 0
    // already has a level to refer to.
    quality->GetLevelsForEditing().assign(1, QualitySetting());
    quality->SetCurrentIndexForEditing(0);
    SetManagerPtrInContext(kQualitySettings, quality);
    MonoObject* wrapper = MaterialOn(kVegetation);
    // The same material serves both rounds. Pass 0 answers False and then True with only the
    // quality level changed, so the requirement is tested when the pass is set and not fixed when
    // the shader is parsed. Pass 1 asks for nothing and applies both times.
    for (bool softVegetation : {false, true})
    {
        SCOPED_TRACE(softVegetation);
        quality->GetLevelsForEditing()[0].softVegetation = softVegetation;
        ExpectOutcomes(Call("MaterialPasses", {wrapper}),
                       {{"SetPass(0)", softVegetation ? "True" : "False"}, {"SetPass(1)", "True"}});
    }
    // The old manager goes back into the context before the temporary one is destroyed, so the
    // context never points at a destroyed object.
    SetManagerPtrInContext(kQualitySettings, savedQuality);
    DestroyEngineObject(quality);
}

const char kTextured[] =
    "Shader \"Textured\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } SubShader { Pass { } } }";

TEST_F(MaterialBindings, TexturesOffsetsAndMatricesFromScript)
{
    MonoObject* wrapper = MaterialOn(kTextured);
    int width = 4, height = 4;
    MonoObject* texture = Keep(Make("MakeTexture", {&width, &height}));
    // A texture wrapper whose native texture is gone. Script should see it stored as no texture,
    // the same as null or an object of another class.
    MonoObject* dead = Destroyed(Make("MakeTexture", {&width, &height}));
    // The shader's default "white" is not reported as a texture of the material: before one is
    // assigned, the main texture reads as null. The three bad values that follow clear the slot
    // instead of keeping the texture set before them.
    ExpectOutcomes(Call("MaterialTextures", {wrapper, texture, dead, GameObjectWrapper()}),
                   {
                       {"mainTexture of none", "null"},
                       {"mainTexture = t", "True"},
                       {"GetTexture(_MainTex)", "True"},
                       {"GetTexture(_Missing)", "null"},
                       {"GetTexture(null)", "null"},
                       {"SetTexture(_MainTex, destroyed)", "null"},
                       {"SetTexture(_MainTex, not a texture)", "null"},
                       {"SetTexture(_MainTex, null)", "null"},
                       {"SetTexture(null, t)", "ok"},
                       {"mainTextureOffset", "\"0 0\""},
                       {"mainTextureOffset set", "\"0.25 -0.5\""},
                       {"GetTextureOffset(_Missing)", "\"0 0\""},
                       // The sheet keeps it, as it keeps any value set by name.
                       {"SetTextureOffset(_Missing)", "\"1 1\""},
                       {"GetTextureOffset(null)", "\"0 0\""},
                       {"SetMatrix(_Placement)", "ok"},
                       {"SetMatrix(null)", "ok"},
                   });
    Material* material = TryGetNativeFromManaged<Material>(wrapper);
    ASSERT_NE(material, nullptr);
    // The offset reached the saved values; the matrix only the sheet.
    EXPECT_EQ(material->GetSavedProperties().texEnvs.at(FastPropertyName("_MainTex")).offset.y, -0.5f);
    int count = 0;
    const float* matrix = material->GetProperties()->GetMatrixStorage(FastPropertyName("_Placement"), &count);
    ASSERT_NE(matrix, nullptr);
    // The element count is asserted before indexing. Index 12 is the first of the last four
    // floats, and the 7 found there shows that the matrix arrived in the expected order.
    ASSERT_EQ(count, 16);
    EXPECT_EQ(matrix[12], 7.0f);
}

// Takes one material through a series of shader assignments. Its own shader is given back between
// the bad values, so the rows also show that a material can return from the fallback shader.
TEST_F(MaterialBindings, ShaderTakenAwayAndGivenBack)
{
    MonoObject* tinted = MaterialOn(kTinted);
    MonoObject* plain = MaterialOn(kPlain);
    Material* plainMaterial = TryGetNativeFromManaged<Material>(plain);
    ASSERT_NE(plainMaterial, nullptr);
    // Borrowed from the second material, which stays alive and keeps the shader valid while the
    // first one uses it.
    MonoObject* otherShader = GetManagedWrapper(plainMaterial->GetShader());
    int width = 2, height = 2;
    MonoObject* texture = Keep(Make("MakeTexture", {&width, &height}));
    // Made through the host directly, so no material refers to this shader when it is destroyed.
    // The cast selects the plain object form for the wrapper lookup.
    MonoObject* deadShader = Destroyed(GetManagedWrapper(
        static_cast<Object*>(GetMaterialShaderHost().CreateShaderFromSource(kPlain, 0))));
    // Asks the host which shader it gives for ID 0 and uses that name as the expected text, so the
    // test doesn't depend on what the fallback is called. Null, a texture and a destroyed shader
    // are all expected to end there.
    const std::string standIn = "\"" + std::string(GetMaterialShaderHost().ResolveShader(0)->GetName()) + "\"";
    ExpectOutcomes(Call("MaterialShaders", {tinted, otherShader, texture, deadShader}),
                   {
                       // The sheet holds only what the new shader declares.
                       {"shader = other", "\"Plain False\""},
                       {"shader = null", standIn},
                       {"shader = own", "\"Tinted\""},
                       {"shader = not a shader", standIn},
                       {"shader = destroyed", standIn},
                   });
}

TEST_F(MaterialBindings, MaterialsMadeFromWhatIsNoMaterial)
{
    MonoObject* dead = Destroyed(MaterialOn(kPlain));
    LogCapture log;
    // Taken after the destroyed material is gone, so the difference from the later list is due to
    // the script call alone.
    std::vector<Object*> before;
    Object::FindObjectsOfType(kMaterialClassID, &before);
    std::vector<Outcome> outcomes = Call("MaterialSources", {GameObjectWrapper(), dead});
    // Asserted because the outcomes are indexed directly below, up to index 3.
    ASSERT_EQ(outcomes.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(outcomes[i].result.compare(0, std::strlen(kNullReference), kNullReference), 0)
            << outcomes[i].call << " gave " << outcomes[i].result;
    // Empty text still makes a shader (drawing as the default one) and a
    // material on it; the refused sources made nothing.
    EXPECT_EQ(outcomes[3].call, "new Material(null text)");
    // A leading quote means the script reported a name and not an exception. The name itself is
    // left open.
    EXPECT_EQ(outcomes[3].result.compare(0, 1, "\""), 0) << outcomes[3].result;
    std::vector<Object*> after;
    Object::FindObjectsOfType(kMaterialClassID, &after);
    ASSERT_EQ(after.size(), before.size() + 1);
    for (Object* material : after)
    {
        // The script returns text and not the material, so the new one is found as the entry that
        // the earlier list lacks.
        if (std::find(before.begin(), before.end(), material) != before.end())
            continue;
        // The script made this pair without going through the fixture. They are recorded here, or
        // both would outlive the test.
        Keep(GetManagedWrapper(static_cast<Material*>(material)->GetShader()));
        Keep(GetManagedWrapper(material));
    }
}

// Follows the difference between shared and own materials. Reading the material puts an instance
// in the first slot, which the shared getter then returns too, while the original keeps its name.
// Reading again gives the same instance and not a copy of the copy.
TEST_F(MaterialBindings, RendererSlotsSharedAndInstantiated)
{
    MonoObject* renderer = RendererWrapper();
    MonoObject* a = MaterialOn(kTinted);
    MonoObject* b = MaterialOn(kPlain);
    MonoObject* c = MaterialOn(kPlain);
    // The second and third materials share their shader text but are separate objects, so the
    // array of three has three distinct entries. Setting null leaves the slot in place; reading it
    // then gives an instance of the default material, and the other slots are untouched.
    ExpectOutcomes(Call("RendererMaterials", {renderer, a, b, c}),
                   {
                       {"sharedMaterial of no slot", "null"},
                       {"sharedMaterial", "\"Tinted\""},
                       {"material", "\"Tinted (Instance)\""},
                       {"material again", "True"},
                       {"sharedMaterial is the instance", "True"},
                       {"shared material unchanged", "\"Tinted\""},
                       {"materials", "\"Tinted (Instance),Plain (Instance),Plain (Instance)\""},
                       {"materials again", "True"},
                       {"material = null", "\"Default-Diffuse.mat (Instance),Plain (Instance),Plain (Instance)\""},
                       {"material = null on two slots", "2"},
                       {"material = a", "True"},
                       {"materials = null", "NullReferenceException:material array is null"},
                       {"materials kept", "2"},
                       {"materials = empty", "0"},
                   });
    Renderer* native = TryGetNativeFromManaged<Renderer>(renderer);
    ASSERT_NE(native, nullptr);
    // The script's last act was to assign an empty array, which removes the slots altogether,
    // unlike null, which raises and keeps them.
    EXPECT_EQ(native->GetMaterialCount(), 0);
}

TEST_F(MaterialBindings, RendererSlotsFromElementsThatAreNoMaterial)
{
    MonoObject* renderer = RendererWrapper();
    MonoObject* a = MaterialOn(kTinted);
    MonoObject* dead = Destroyed(MaterialOn(kPlain));
    // Put together past the runtime's element checks, as a careless caller could.
    MonoObject* notAMaterial = GameObjectWrapper();
    // A new array starts with null elements, so slot 0 is the null case without being written. The
    // other three become a destroyed material, a game object and a valid material.
    MonoArray* mixed =
        mono_array_new(mono_domain_get(), GetTestMonoManager().FindClass("OvanaEngine", "Material"), 4);
    const uint32_t pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(mixed), 1);
    mono_array_setref(mixed, 1, dead);
    mono_array_setref(mixed, 2, notAMaterial);
    mono_array_setref(mixed, 3, a);
    // The mixed array really is a Material[], so it passes the check on the array and its elements
    // are judged one by one. The Mesh[] fails that first check and is refused as a whole.
    ExpectOutcomes(Call("RendererMaterialArguments", {renderer, mixed, notAMaterial, Make("Meshes")}),
                   {
                       {"materials = null, destroyed, not a material, a", "True"},
                       {"material = not a material", "null"},
                       {"materials = Mesh[]", "ArgumentException:The array's elements are of type Mesh, not Material."},
                   });
    Renderer* native = TryGetNativeFromManaged<Renderer>(renderer);
    ASSERT_NE(native, nullptr);
    // Four slots for four elements: bad elements become empty slots and are not left out. The
    // valid material in slot 3 shows that positions are kept.
    ASSERT_EQ(native->GetMaterialCount(), 4);
    EXPECT_EQ(native->GetMaterialPPtr(1).GetInstanceID(), 0);
    EXPECT_EQ(native->GetMaterialPPtr(2).GetInstanceID(), 0);
    EXPECT_EQ(native->GetMaterialPPtr(3).Resolve(), TryGetNativeFromManaged<Material>(a));
    mono_gchandle_free(pin);
}

TEST_F(MaterialBindings, EveryMaterialCallOnMissingAndWrongClassReceivers)
{
    // The wrappers are made once and used for a single round each. The label beside them appears
    // only in the failure text, to tell which kind of receiver let a call through.
    const std::vector<std::pair<const char*, MonoObject*>> receivers = {
        {"null", nullptr}, {"destroyed", Destroyed(MaterialOn(kPlain))}, {"wrong class", GameObjectWrapper()}};
    for (const auto& receiver : receivers)
        ExpectAllNullReference(Call("MaterialReceiver", {receiver.second}), receiver.first);
}
}

namespace
{
TEST_F(MaterialBindings, FontMaterialStoredAsGiven)
{
    Font* font = static_cast<Font*>(CreateObjectFromClassID(Font::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    font->Reset();
    MonoObject* fontWrapper = Keep(GetManagedWrapper(font));
    MonoObject* material = MaterialOn(kPlain);
    // A material set on the font is returned as the very same object. An object of another class
    // and null both leave the font without one.
    ExpectOutcomes(Call("FontMaterial", {fontWrapper, material, GameObjectWrapper()}),
                   {
                       {"material of none", "null"},
                       {"material = m", "True"},
                       {"material = not a material", "null"},
                       {"material = null", "null"},
                   });
    // Confirms on the native side that the last assignment, null, was stored as ID 0.
    EXPECT_EQ(font->GetMaterial().GetInstanceID(), 0);
    const std::vector<std::pair<const char*, MonoObject*>> receivers = {
        {"null", nullptr}, {"destroyed", Destroyed(MaterialOn(kPlain))}, {"wrong class", GameObjectWrapper()}};
    for (const auto& receiver : receivers)
        ExpectAllNullReference(Call("FontReceiver", {receiver.second}), receiver.first);
}

// The three-argument form draws the whole texture without borders in the
// neutral grey; the long form keeps its source rectangle and borders.
TEST_F(MaterialBindings, TexturesDrawnToTheScreenFromScript)
{
    int width = 64, height = 64;
    MonoObject* texture = Keep(Make("MakeTexture", {&width, &height}));
    // A reference to the device's one chunk, so the reads below always see the latest draw. A draw
    // that takes no chunk leaves the previous one's counts in place.
    const KeptChunk& chunk = Device().chunk;
    Call("DrawWhole", {texture, nullptr});
    // One quad is four vertices and, as two triangles, six indices. The count is asserted because
    // the loop below reads four vertices from the raw bytes.
    ASSERT_EQ(chunk.GetChunkVertexCount(), 4u);
    EXPECT_EQ(chunk.GetChunkIndexCount(), 6u);
    // The minima start at or above the expected values and the maxima at or below them, so the
    // vertices move them whatever corner comes first.
    float minU = 1, maxU = 0, minV = 1, maxV = 0, minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 4; ++i)
    {
        const GUITextureVertex& vertex = chunk.Vertex(i);
        EXPECT_EQ(vertex.color, ColorRGBA8(128, 128, 128, 128)) << i;
        minU = std::min(minU, vertex.u), maxU = std::max(maxU, vertex.u);
        minV = std::min(minV, vertex.v), maxV = std::max(maxV, vertex.v);
        minX = std::min(minX, vertex.x), maxX = std::max(maxX, vertex.x);
    }
    EXPECT_EQ(minU, 0.0f);
    EXPECT_EQ(maxU, 1.0f);
    EXPECT_EQ(minV, 0.0f);
    EXPECT_EQ(maxV, 1.0f);
    // The screen rectangle runs from x 10 to 40, a width of 30. The texture is 64 wide, so it is
    // stretched to the rectangle and not drawn at its own size.
    EXPECT_EQ(minX, 10.0f);
    EXPECT_EQ(maxX, 40.0f);

    Call("DrawBordered", {texture});
    // Borders cut the rectangle into three columns and three rows. That needs a grid of 4 by 4 =
    // 16 vertices, and its 9 cells take 6 indices each, 54 in all.
    EXPECT_EQ(chunk.GetChunkVertexCount(), 16u);
    EXPECT_EQ(chunk.GetChunkIndexCount(), 54u);
    float maxBorderedU = 0;
    for (int i = 0; i < 16; ++i)
        maxBorderedU = std::max(maxBorderedU, chunk.Vertex(i).u);
    // The source rectangle ends at half the texture's width, so no vertex samples beyond it. The
    // whole-texture form above reached 1.
    EXPECT_EQ(maxBorderedU, 0.5f);

    // A missing texture is the drawing's to report (no chunk is taken); a
    // material that is no material draws with the default.
    LogCapture log;
    Call("DrawWhole", {nullptr, nullptr});
    Call("DrawWhole", {Destroyed(Make("MakeTexture", {&width, &height})), GameObjectWrapper()});
    EXPECT_EQ(log.Count("DrawGUITexture: texture is null"), 2);
    // Still the 16 vertices of the bordered draw: the two refused draws did not touch the chunk.
    // The next draw brings the count back to 4, which shows that it did go through.
    EXPECT_EQ(chunk.GetChunkVertexCount(), 16u);
    Call("DrawWhole", {texture, GameObjectWrapper()});
    EXPECT_EQ(chunk.GetChunkVertexCount(), 4u);
}
}

namespace
{
// A game object with a skinned renderer, and bone game objects, destroyed
// at the end of each test.
class SkinnedRendererBindings : public RenderingBindings
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectChecked(gameObject);
        RenderingBindings::TearDown();
    }
    // Hands its argument straight back, so it can wrap a creation call in the middle of an
    // expression while noting the object for TearDown.
    GameObject& Made(GameObject& gameObject)
    {
        m_GameObjects.push_back(&gameObject);
        return gameObject;
    }
    SkinnedMeshRenderer& MakeRenderer()
    {
        GameObject& body = Made(CreateGameObject("Body", "Transform", "SkinnedMeshRenderer", nullptr));
        return *FindComponent<SkinnedMeshRenderer>(body);
    }
    MonoObject* Bone(const char* name)
    {
        return GetManagedWrapper(FindComponent<Transform>(Made(CreateGameObject(name, "Transform", nullptr))));
    }
    // The wrapper of a bone whose game object is gone.
    MonoObject* DestroyedBone()
    {
        // Deliberately not passed through Made. That list holds plain pointers and TearDown
        // destroys what they point at, so an object destroyed here must not be in it.
        GameObject& gameObject = CreateGameObject("Dead", "Transform", nullptr);
        // The wrapper is kept before the game object goes, since it can't be fetched from a
        // transform that no longer exists. The ID recorded along with it resolves to nothing in
        // TearDown.
        MonoObject* wrapper = Keep(GetManagedWrapper(FindComponent<Transform>(gameObject)));
        DestroyObjectChecked(&gameObject);
        return wrapper;
    }

private:
    std::vector<GameObject*> m_GameObjects;
};

bool IsNullReference(const std::string& result)
{
    return result.compare(0, std::strlen(kNullReference), kNullReference) == 0;
}

TEST_F(SkinnedRendererBindings, MeshBonesSettingsAndBakingFromScript)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    // Two bind poses call for two bones. Baking with a single bone is therefore refused, giving 0
    // vertices and the log line checked at the end, while two bones give the quad's 4.
    int bindPoses = 2;
    MonoObject* mesh = Keep(Make("MakeSkinnedQuad", {&bindPoses}));
    LogCapture log;
    std::vector<Outcome> outcomes = Call("SkinnedRenderer", {GetManagedWrapper(&renderer), Bone("First"), Bone("Second"),
                                                              DestroyedBone(), mesh});
    ASSERT_EQ(outcomes.size(), 21u);
    EXPECT_EQ(outcomes[18].call, "BakeMesh(null)");
    EXPECT_TRUE(IsNullReference(outcomes[18].result)) << outcomes[18].result;
    // The row is cut down to the prefix after it has been checked, because ExpectOutcomes compares
    // whole strings and the rest of the exception's message is left open.
    outcomes[18].result = kNullReference;
    // A null or destroyed bone keeps its place in the array as null, so the bones after it keep
    // their indices. Baking into the renderer's own mesh is refused in the log, and that mesh
    // still has its 4 vertices.
    ExpectOutcomes(outcomes, {
                                 {"new bones", "Transform[0]"},
                                 {"new rootBone", "null"},
                                 {"new sharedMesh", "null"},
                                 {"bones with a null one", "\"First,null,Second\""},
                                 {"bones with a destroyed one", "\"null,First\""},
                                 {"bones = null", "Transform[0]"},
                                 {"rootBone = null", "null"},
                                 {"rootBone", "\"Second\""},
                                 {"rootBone = destroyed", "null"},
                                 {"quality", "2"},
                                 {"updateWhenOffscreen", "True"},
                                 {"updateWhenOffscreen = false", "False"},
                                 {"skinNormals = false", "True"},
                                 {"localBounds", "\"1 2 3 / 4 6 8\""},
                                 {"sharedMesh", "\"SkinnedQuad\""},
                                 {"BakeMesh with one bone too few", "0"},
                                 {"BakeMesh", "4"},
                                 {"BakeMesh into its own mesh", "4"},
                                 {"BakeMesh(null)", kNullReference},
                                 {"sharedMesh = null", "null"},
                                 {"BakeMesh without a mesh", "0"},
                             });
    // The destroyed root bone was stored as no bone at all.
    EXPECT_EQ(renderer.GetRootBone().GetInstanceID(), 0);
    // The native side holds the two bones that the successful bake needed; taking the mesh away
    // afterwards did not clear them.
    EXPECT_EQ(renderer.GetBones().size(), 2u);
    EXPECT_EQ(renderer.GetQuality(), 2);
    EXPECT_TRUE(log.Contains("Number of bind poses doesn't match number of bones in skinned mesh."));
    EXPECT_TRUE(log.Contains("BakeMesh needs a mesh other than the renderer's own."));
}

TEST_F(SkinnedRendererBindings, EveryCallOnMissingAndWrongClassReceivers)
{
    GameObject& other = Made(CreateGameObject("Drawn", "Transform", "MeshRenderer", nullptr));
    SkinnedMeshRenderer& doomed = MakeRenderer();
    MonoObject* destroyed = Keep(GetManagedWrapper(&doomed));
    // Only the component is destroyed. Its game object is still in the fixture's list and goes in
    // TearDown.
    DestroyObjectChecked(&doomed);
    // The mesh renderer is the closest wrong class: a live renderer, but not a skinned one. A
    // binding that checked only for a renderer would accept it.
    const std::vector<std::pair<const char*, MonoObject*>> receivers = {
        {"null", nullptr},
        {"destroyed", destroyed},
        {"game object", GameObjectWrapper()},
        {"mesh renderer", GetManagedWrapper(FindComponent<Renderer>(other))},
    };
    for (const auto& receiver : receivers)
        ExpectAllNullReference(Call("SkinnedRendererReceiver", {receiver.second}), receiver.first);
}

TEST_F(SkinnedRendererBindings, ArgumentsOfTheWrongClass)
{
    SkinnedMeshRenderer& renderer = MakeRenderer();
    int bindPoses = 1;
    MonoObject* mesh = Keep(Make("MakeSkinnedQuad", {&bindPoses}));
    MonoObject* gameObject = GameObjectWrapper();
    // A transform array holding a game object, as only native code can make one.
    MonoArray* withAGameObject =
        mono_array_new(mono_domain_get(), GetTestMonoManager().FindClass("OvanaEngine", "Transform"), 1);
    mono_array_setref(withAGameObject, 0, gameObject);
    const uint32_t pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(withAGameObject), 1);
    // Gives the renderer a root bone first. A new renderer has none, so without this line the null
    // expected after assigning a game object would prove nothing.
    renderer.SetRootBone(PPtr<Transform>(&renderer.GetTransform()));
    std::vector<Outcome> outcomes = Call("SkinnedRendererArguments", {GetManagedWrapper(&renderer), gameObject, gameObject,
                                                                       Make("Ints"), Make("Meshes"), withAGameObject, mesh});
    // Freed as soon as the script has returned and before the assertion below, which could leave
    // the test early.
    mono_gchandle_free(pin);
    ASSERT_EQ(outcomes.size(), 6u);
    EXPECT_TRUE(IsNullReference(outcomes[2].result)) << outcomes[2].result;
    outcomes[2].result = kNullReference;
    const std::string wrong = "ArgumentException:The array's elements are of type ";
    // Arrays of another class are refused whole with an exception. A Transform[] that holds a game
    // object is accepted, and the bad element reads back as null.
    ExpectOutcomes(outcomes, {
                                 {"rootBone = a game object", "null"},
                                 {"sharedMesh = a game object", "null"},
                                 {"BakeMesh(a game object)", kNullReference},
                                 {"bones = int[]", wrong + "Int32, not Transform."},
                                 {"bones = Mesh[]", wrong + "Mesh, not Transform."},
                                 {"bones with a game object in them", "\"null\""},
                             });
    EXPECT_EQ(renderer.GetRootBone().GetInstanceID(), 0);
    EXPECT_EQ(renderer.GetMesh(), nullptr);
}
}
