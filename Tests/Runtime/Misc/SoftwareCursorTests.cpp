/*
 * Drives the software cursor through recording services and a null graphics device, and checks
 * what it draws, where, and what it leaves behind. Each test sets a default cursor, calls
 * DrawSoftwareCursor and reads the recorded draw calls or the shared cursor state. One services
 * object answers for the mouse, the texture size, the screen-space set-up and the drawing itself.
 * The cursor state and the installed services are global, so the fixture installs them before a
 * test and clears them after it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/CursorSource.h"
#include "Runtime/GfxDevice/GUITextureDrawing.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/SoftwareCursor.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
const int kTextureClass = kTextureClassID;
const int kTexture2DClass = kTexture2DClassID;
const int kMaterialClass = kMaterialClassID;

// Texture has no producer, so only its subclass can be created. Material is a named object outside
// the Texture branch, which gives the tests a live object of the wrong class.
const ClassDoubleRecord kTextureDoubles[] = {
    {kTextureClass, "Texture", kNamedObjectClassID, nullptr},
    {kTexture2DClass, "Texture2D", kTextureClass, &ProduceDouble<NamedObjectDouble<kTexture2DClass>>},
    {kMaterialClass, "Material", kNamedObjectClassID, &ProduceDouble<NamedObjectDouble<kMaterialClass>>},
};

void StartObjectModel()
{
    ClassEntryTable()
        .Add(ClassDoubleEntries<kTextureDoubles, sizeof(kTextureDoubles) / sizeof(kTextureDoubles[0])>())
        .RegisterAndInitialize();
}

// The initialiser's call is what counts: it hands over the object model's start and cleanup
// functions during static initialisation.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kEveryRun, &StartObjectModel, &CleanupAllClasses);

struct DrawCall
{
    Rectf rect;
    Object* texture;
    ColorRGBA8 color;
    Object* material;
    // Copied at the moment of the draw, because the device has its own matrices back by the time a
    // test can look.
    Matrix4x4f projectionWhileDrawing;
};

// Pixel-space set-up replaces the device projection; the draw records it.
class RecordingCursorServices : public NullCursorSource, public NullTextureServices, public NullGUITextureDrawing
{
public:
    bool IsCursorVisible() override { return visible; }
    Vector2f GetMousePosition() override { return mouse; }
    int GetTextureWidth(Object&) override { return 32; }
    int GetTextureHeight(Object&) override { return 16; }
    void SetupScreenSpaceDrawing() override
    {
        Matrix4x4f pixelSpace;
        // A scale of 2 puts 2 in element 0, which neither an identity nor a translation matrix has
        // there, so the tests can tell which projection was active.
        pixelSpace.SetScale(Vector3f(2, 2, 1));
        GetGfxDevice().SetProjectionMatrix(pixelSpace);
        GetGfxDevice().SetWorldMatrix(pixelSpace);
    }
    void DrawGUITextureSimple(const Rectf& rect, Object& texture, const ColorRGBA8& color, Object* material) override
    {
        draws.push_back({rect, &texture, color, material, GetGfxDevice().GetProjectionMatrix()});
    }

    bool visible = true;
    Vector2f mouse;
    std::vector<DrawCall> draws;
};

class SoftwareCursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        SetCursorSource(&m_Services);
        SetTextureServices(&m_Services);
        SetGUITextureDrawing(&m_Services);
        m_Texture = CreateObjectFromClassID(kTexture2DClass, 0, kMemBaseObject, kCreateAndRegister);
    }
    // The cursor state goes first, while the texture and the services still exist. The globals are
    // then set to null because the device and the services are members that die with the fixture.
    void TearDown() override
    {
        CleanupCursors();
        DestroyEngineObject(m_Texture);
        SetGUITextureDrawing(nullptr);
        SetTextureServices(nullptr);
        SetCursorSource(nullptr);
        SetGfxDevice(nullptr);
    }

    NullGfxDevice m_Device;
    RecordingCursorServices m_Services;
    Object* m_Texture = nullptr;
};
} // namespace

TEST_F(SoftwareCursorTest, NothingIsDrawnWithoutADefaultCursor)
{
    // The second call checks that the first did not set up anything that would draw.
    DrawSoftwareCursor();
    DrawSoftwareCursor();
    EXPECT_TRUE(m_Services.draws.empty());
    EXPECT_EQ(GetCursorTexture(), nullptr);

    // Without a texture the hotspot is not taken over either: 3 goes in and 0 is read back.
    SetDefaultCursor(nullptr, 3, 3);
    DrawSoftwareCursor();
    EXPECT_TRUE(m_Services.draws.empty());
    EXPECT_EQ(GetCursorState().currentCursor.hotspot.x, 0.0f);
}

TEST_F(SoftwareCursorTest, SetDefaultCursorFillsBothRecords)
{
    SetDefaultCursor(m_Texture, 4, 5);
    const CursorState& state = GetCursorState();
    EXPECT_EQ(state.defaultCursor.texture, m_Texture->GetInstanceID());
    EXPECT_EQ(state.currentCursor.texture, m_Texture->GetInstanceID());
    EXPECT_EQ(state.currentCursor.hotspot.y, 5.0f);
    EXPECT_EQ(GetCursorTexture(), m_Texture);
}

TEST_F(SoftwareCursorTest, DrawsAtTheMouseLessTheHotspotWithAHalfGreyTint)
{
    struct Case
    {
        Vector2f mouse;
        Vector2f hotspot;
        float left, top;
    };
    // The hotspot is subtracted in x but added in y: mouse (100, 50) with hotspot (4, 4) gives 96
    // and 54. The last case shows truncation: 10.7 - 0.5 = 10.2 becomes 10, and 20.2 + 0.5 = 20.7
    // becomes 20, where rounding would give 21.
    const Case cases[] = {
        {{100, 50}, {0, 0}, 100, 50},
        {{100, 50}, {4, 4}, 96, 54},
        {{10.7f, 20.2f}, {0.5f, 0.5f}, 10, 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mouse.x << "," << c.mouse.y);
        // Draws pile up in the shared services, so the check for exactly one draw needs an empty
        // list in each round.
        m_Services.draws.clear();
        m_Services.mouse = c.mouse;
        SetDefaultCursor(m_Texture, c.hotspot.x, c.hotspot.y);
        DrawSoftwareCursor();
        ASSERT_EQ(m_Services.draws.size(), 1u);
        const DrawCall& draw = m_Services.draws[0];
        // The size is the texture's 32 by 16 with the height negated, so the rectangle runs from
        // its top edge towards smaller y.
        EXPECT_EQ(draw.rect, Rectf(c.left, c.top, 32, -16));
        EXPECT_EQ(draw.texture, m_Texture);
        EXPECT_EQ(draw.material, nullptr);
        EXPECT_EQ(draw.color.GetUInt32(), ColorRGBA8(128, 128, 128, 128).GetUInt32());
    }
}

TEST_F(SoftwareCursorTest, TruncatesTowardZeroLeftOfTheWindow)
{
    // 1.0 - 1.5 = -0.5 becomes 0, where rounding down would give -1.
    EXPECT_EQ(CalculateCursorRect(Vector2f(1.0f, 0.0f), Vector2f(1.5f, 0.0f), 8, 8).x, 0.0f);
    // Likewise -2.7 becomes -2 and not -3.
    EXPECT_EQ(CalculateCursorRect(Vector2f(0.0f, -2.7f), Vector2f(0.0f, 0.0f), 8, 8).y, -2.0f);
}

TEST_F(SoftwareCursorTest, RestoresTheDeviceMatricesAfterPixelSpaceDrawing)
{
    Matrix4x4f projection;
    // The translation lands in element 12 and leaves element 0 at 1, so each of the two elements
    // differs from the pixel-space matrix.
    projection.SetTranslate(Vector3f(7, 0, 0));
    m_Device.SetProjectionMatrix(projection);
    SetDefaultCursor(m_Texture, 0, 0);
    DrawSoftwareCursor();
    ASSERT_EQ(m_Services.draws.size(), 1u);
    // This shows that pixel space really was active during the draw; without it the checks below
    // would also pass if the matrices were never touched.
    EXPECT_EQ(m_Services.draws[0].projectionWhileDrawing[0], 2.0f);
    EXPECT_EQ(m_Device.GetProjectionMatrix()[12], 7.0f);
    EXPECT_EQ(m_Device.GetProjectionMatrix()[0], 1.0f);
    EXPECT_EQ(m_Device.GetWorldMatrix()[0], 1.0f);
}

TEST_F(SoftwareCursorTest, HiddenCursorGoneTextureOrOtherClassDrawsNothing)
{
    SetDefaultCursor(m_Texture, 0, 0);
    m_Services.visible = false;
    DrawSoftwareCursor();
    EXPECT_TRUE(m_Services.draws.empty());

    m_Services.visible = true;
    // A live object that is not a texture: its ID resolves, but the class does not fit, so no
    // texture is returned.
    Object* material = CreateObjectFromClassID(kMaterialClass, 0, kMemBaseObject, kCreateAndRegister);
    SetDefaultCursor(material, 0, 0);
    EXPECT_EQ(GetCursorTexture(), nullptr);
    DrawSoftwareCursor();
    EXPECT_TRUE(m_Services.draws.empty());
    DestroyEngineObject(material);

    // The cursor state keeps an instance ID and not a pointer, so a destroyed texture is simply no
    // longer found.
    Object* doomed = CreateObjectFromClassID(kTexture2DClass, 0, kMemBaseObject, kCreateAndRegister);
    SetDefaultCursor(doomed, 0, 0);
    DestroyEngineObject(doomed);
    DrawSoftwareCursor();
    EXPECT_TRUE(m_Services.draws.empty());
}

TEST_F(SoftwareCursorTest, CleanupForgetsTheState)
{
    SetDefaultCursor(m_Texture, 1, 1);
    CleanupCursors();
    EXPECT_EQ(GetCursorState().currentCursor.texture, 0);
    EXPECT_EQ(GetCursorState().defaultCursor.texture, 0);
    // Cleaning up what was never created is harmless too.
    CleanupCursors();
    CleanupCursors();
}
