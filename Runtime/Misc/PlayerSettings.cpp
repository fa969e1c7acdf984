/*
 * Builds the player settings with their defaults, repairs loaded values and settles the colour
 * space that rendering uses. After a load, CheckConsistency clamps two fields, and FinishLoad
 * fills the process-wide colour space if it is still undecided. That value lives outside the
 * object, so a later load does not change it. Two class callbacks register renamed fields and,
 * once graphics exist, install the default cursor. The accessors at the end fetch the one instance
 * from its manager slot.
 */
#include "Runtime/Misc/PlayerSettings.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/SoftwareCursor.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::int32_t g_ActiveColorSpace = kUninitializedColorSpace;

// Lets data stored under the first name load into the field that now has the second. Each new name
// must match the string used in Transfer.
void InitializePlayerSettingsClass()
{
    RegisterFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}

// The cursor texture can be drawn only once the graphics device exists.
void InitializeGraphicsPlayerSettingsClass()
{
    // No settings object may be loaded yet, and then the cursor is left alone.
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings != nullptr)
        SetDefaultCursor(settings->defaultCursor.Resolve(), settings->cursorHotspot.x, settings->cursorHotspot.y);
}

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

std::int32_t GetActiveColorSpace() { return g_ActiveColorSpace; }
void SetActiveColorSpace(std::int32_t colorSpace) { g_ActiveColorSpace = colorSpace; }

// Hands both callbacks to the class registration, the plain one before the graphics one.
IMPLEMENT_OBJECT_CLASS_FULL(PlayerSettings, kConcreteClass, &InitializePlayerSettingsClass,
                            &InitializeGraphicsPlayerSettingsClass, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), AndroidProfiler(false), defaultScreenOrientation(0), targetDevice(2),
      targetGlesGraphics(1), targetResolution(0), accelerometerFrequency(60), defaultScreenWidth(1024),
      defaultScreenHeight(768), defaultScreenWidthWeb(960), defaultScreenHeightWeb(600), m_RenderingPath(1),
      m_ActiveColorSpace(0), m_MTRendering(true), m_UseDX11(false), iosShowActivityIndicatorOnLoading(-1),
      androidShowActivityIndicatorOnLoading(-1), displayResolutionDialog(1), allowedAutorotateToPortrait(true),
      allowedAutorotateToPortraitUpsideDown(true), allowedAutorotateToLandscapeRight(true),
      allowedAutorotateToLandscapeLeft(true), useOSAutorotation(true), use32BitDisplayBuffer(true),
      use24BitDepthBuffer(false), defaultIsFullScreen(false), runInBackground(false), captureSingleScreen(false),
      overrideIPodMusic(false), usePlayerLog(true), stripPhysics(false), resizableWindow(false),
      useMacAppStoreValidation(false), xboxSkinOnGPU(true), xboxEnableAvatar(false), xboxEnableKinect(false),
      xboxEnableKinectAutoTracking(false), xboxEnableFitness(false), macFullscreenMode(2), xboxSpeechDB(0),
      wiiHio2Usage(-1), wiiLoadingScreenRectPlacement(0), wiiLoadingScreenBackground(1.0f, 1.0f, 1.0f, 1.0f),
      wiiLoadingScreenPeriod(1000)
{
}

PlayerSettings::~PlayerSettings() {}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored value outside the range moves to the nearest end: a rendering path of 7 becomes 2,
    // and -1 becomes 0.
    m_RenderingPath = Clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = Clamp(m_ActiveColorSpace, 0, 1);
}

void PlayerSettings::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    // Only the undecided state is replaced, so a colour space set earlier through
    // SetActiveColorSpace is kept.
    if (GetActiveColorSpace() == kUninitializedColorSpace)
        SetActiveColorSpace(GetColorSpaceForDevice());
}

bool PlayerSettings::GetAutorotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case kOrientationPortrait:
        return allowedAutorotateToPortrait;
    case kOrientationPortraitUpsideDown:
        return allowedAutorotateToPortraitUpsideDown;
    case kOrientationLandscapeRight:
        return allowedAutorotateToLandscapeRight;
    case kOrientationLandscapeLeft:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetColorSpaceForDevice() const
{
    // Without a device nothing renders linearly.
    const bool linear = IsGfxDevice() && GetGfxDevice().GetCapabilities().hasLinearColorSpaceRendering;
    // A setting of 1 gives 1 on a capable device and 0 on any other; a setting of 0 gives 0 on
    // both.
    return linear ? m_ActiveColorSpace : kGammaColorSpace;
}

PlayerSettings& GetPlayerSettings()
{
    // Needs a filled slot, as the pointer is not tested. Where the settings may be absent, call
    // GetPlayerSettingsPtr and check for null.
    return *GetPlayerSettingsPtr();
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerFromSlot(kPlayerSettings));
}
