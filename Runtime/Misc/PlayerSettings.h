/*
 * Declares the settings object and the single template that describes its stored form. Reading,
 * writing and type tree building all go through Transfer, so the order of its calls, the name
 * strings and the Align calls together define the stream layout. A new stored field needs a
 * member, a default in the constructor and a line in Transfer. The colour space exists twice:
 * m_ActiveColorSpace is the stored request, while GetActiveColorSpace returns what was decided for
 * the running process.
 */
#pragma once
// PlayerSettings: the global manager with the build-time choices of the
// player (names, cursor, orientation, display formats, target API and
// resolution, rendering path and colour space, audio, ...) and a long tail of
// other platforms' settings that are stored and never read.
//
// Sections: active colour space; aspect ratios; the manager; device query; transfer.

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/StoredValueTypes.h"

// ---- Active colour space ----------------------------------------------------------
// Decided once from the settings and the device, then read by rendering.
// Main thread only, unlocked.
enum ColorSpace : std::int32_t
{
    kUninitializedColorSpace = -1, // not decided yet; readers treat it as not linear
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

std::int32_t GetActiveColorSpace();
void SetActiveColorSpace(std::int32_t colorSpace);

// ---- Aspect ratios ----------------------------------------------------------------------
struct AspectRatios
{
    // Each ratio is on by default, so settings without stored ratios support them all.
    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;

    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // These strings are the stored names. They differ from the members because a C++
        // identifier cannot start with a digit or contain a colon.
        transfer.Transfer("4:3", ratio4x3);
        transfer.Transfer("5:4", ratio5x4);
        transfer.Transfer("16:10", ratio16x10);
        transfer.Transfer("16:9", ratio16x9);
        transfer.Transfer("Others", others);
    }
};

// ---- The manager -------------------------------------------------------------------------
class PlayerSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PlayerSettings, kPlayerSettingsClassID, GlobalGameManager)
public:
    enum : int
    {
        kOrientationPortrait = 0,
        kOrientationPortraitUpsideDown = 1,
        kOrientationLandscapeRight = 2,
        kOrientationLandscapeLeft = 3,
        // A valid choice for the default orientation, but not a direction of its own:
        // GetAutorotationAllowed logs an error and answers false for it.
        kOrientationAutoRotation = 4,
    };

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    // Decides the process-wide colour space when nothing did yet.
    void FinishLoad(int mode) override;
    // Brings m_RenderingPath into 0..2 and m_ActiveColorSpace into 0..1.
    void CheckConsistency() override;
    DECLARE_OBJECT_SERIALIZE()

    // orientation 0..3; anything else logs and answers false.
    bool GetAutorotationAllowed(int orientation) const;
    // m_ActiveColorSpace when the device renders linearly, else gamma (0).
    int GetColorSpaceForDevice() const;
    // Changes the field only; code that acts on it has to read it again.
    void SetRunInBackground(bool run) { runInBackground = run; }

    // ---- Stored fields, in stream order ----
    bool AndroidProfiler;
    std::int32_t defaultScreenOrientation;
    std::int32_t targetDevice;
    std::int32_t targetGlesGraphics;
    std::int32_t targetResolution;
    std::int32_t accelerometerFrequency;
    std::string companyName;
    std::string productName;
    // A reference to the texture, resolved when the graphics part of the class is initialised,
    // together with the hotspot below.
    ForeignClassPPtr<Texture2DClassTag> defaultCursor;
    Vector2f cursorHotspot;
    std::int32_t defaultScreenWidth;
    std::int32_t defaultScreenHeight;
    // The web size has its own pair, 960 by 600 by default against 1024 by 768 above. Older data
    // holds the pair under other names, which the class registration maps to these.
    std::int32_t defaultScreenWidthWeb;
    std::int32_t defaultScreenHeightWeb;
    std::int32_t m_RenderingPath;
    // The wanted colour space, not necessarily the one in use: GetColorSpaceForDevice falls back
    // to gamma when the device cannot render linearly.
    std::int32_t m_ActiveColorSpace;
    bool m_MTRendering;
    bool m_UseDX11;
    std::int32_t iosShowActivityIndicatorOnLoading;
    std::int32_t androidShowActivityIndicatorOnLoading;
    std::int32_t displayResolutionDialog;
    // This flag and the next three are read by orientation number through GetAutorotationAllowed.
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool use24BitDepthBuffer;
    bool defaultIsFullScreen;
    bool runInBackground;
    bool captureSingleScreen;
    bool overrideIPodMusic; // "Override IPod Music"
    bool usePlayerLog;
    bool stripPhysics;
    bool resizableWindow;
    bool useMacAppStoreValidation;
    bool xboxSkinOnGPU;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    bool xboxEnableFitness;
    std::int32_t macFullscreenMode;
    std::uint32_t xboxSpeechDB;
    std::int32_t wiiHio2Usage;
    std::int32_t wiiLoadingScreenRectPlacement;
    ColorRGBAf wiiLoadingScreenBackground;
    std::int32_t wiiLoadingScreenPeriod;
    std::string wiiLoadingScreenFileName;
    Rectf wiiLoadingScreenRect;
    AspectRatios m_SupportedAspectRatios;

    // ---- Run-time only ----
    std::string absoluteURL;
    std::string srcValue;
};

// The reference form requires the settings to exist; the pointer form returns what the manager
// slot holds, which can be null.
PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();

DECLARE_CLASS_ENTRY(PlayerSettings)

// ---- Transfer ---------------------------------------------------------------------------------
// targetResolution choices 1 and 2 of older builds map to today's 6 and 0.
inline std::int32_t UpgradeTargetResolution(std::int32_t value)
{
    // The mapping is settled after one pass: 2 becomes 0 and 1 becomes 6, and neither result is
    // changed again. Other values, such as 3, pass through, so it can run on every transfer
    // without a version test.
    if (value == 2)
        return 0;
    if (value == 1)
        return 6;
    return value;
}

// One body serves every transfer direction. Moving, renaming or removing a line changes the stored
// layout, so data written earlier may no longer match.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    // The base class's fields come first in the stream.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("AndroidProfiler", AndroidProfiler);
    // Pads after the single bool so that the 32-bit values that follow start on an aligned
    // position. The later Align calls close other runs of small fields in the same way.
    transfer.Align();
    transfer.Transfer("defaultScreenOrientation", defaultScreenOrientation);
    transfer.Transfer("targetDevice", targetDevice);
    transfer.Transfer("targetGlesGraphics", targetGlesGraphics);
    transfer.Transfer("targetResolution", targetResolution);
    // Has to follow the transfer, since only then does the member hold the value just read. When
    // writing, a value already upgraded stays the same.
    targetResolution = UpgradeTargetResolution(targetResolution);
    transfer.Transfer("accelerometerFrequency", accelerometerFrequency);
    transfer.Align();
    transfer.Transfer("companyName", companyName);
    transfer.Transfer("productName", productName);
    transfer.Transfer("defaultCursor", defaultCursor);
    // The vector goes through a stored-type wrapper built on the member, which gives it a form the
    // transfer can describe. The colour and the rectangle further down are handled likewise.
    StoredVector2f hotspot{cursorHotspot};
    transfer.Transfer("cursorHotspot", hotspot);
    transfer.Transfer("defaultScreenWidth", defaultScreenWidth);
    transfer.Transfer("defaultScreenHeight", defaultScreenHeight);
    transfer.Transfer("defaultScreenWidthWeb", defaultScreenWidthWeb);
    transfer.Transfer("defaultScreenHeightWeb", defaultScreenHeightWeb);
    transfer.Transfer("m_RenderingPath", m_RenderingPath);
    transfer.Transfer("m_ActiveColorSpace", m_ActiveColorSpace);
    transfer.Transfer("m_MTRendering", m_MTRendering);
    transfer.Transfer("m_UseDX11", m_UseDX11);
    // Closes the run of two bools above.
    transfer.Align();
    transfer.Transfer("iosShowActivityIndicatorOnLoading", iosShowActivityIndicatorOnLoading);
    transfer.Transfer("androidShowActivityIndicatorOnLoading", androidShowActivityIndicatorOnLoading);
    transfer.Transfer("displayResolutionDialog", displayResolutionDialog);
    transfer.Transfer("allowedAutorotateToPortrait", allowedAutorotateToPortrait);
    transfer.Transfer("allowedAutorotateToPortraitUpsideDown", allowedAutorotateToPortraitUpsideDown);
    transfer.Transfer("allowedAutorotateToLandscapeRight", allowedAutorotateToLandscapeRight);
    transfer.Transfer("allowedAutorotateToLandscapeLeft", allowedAutorotateToLandscapeLeft);
    transfer.Transfer("useOSAutorotation", useOSAutorotation);
    transfer.Transfer("use32BitDisplayBuffer", use32BitDisplayBuffer);
    transfer.Transfer("use24BitDepthBuffer", use24BitDepthBuffer);
    // Closes a run of seven bools, from allowedAutorotateToPortrait to use24BitDepthBuffer. A bool
    // added to the run belongs before this line.
    transfer.Align();
    transfer.Transfer("defaultIsFullScreen", defaultIsFullScreen);
    transfer.Transfer("runInBackground", runInBackground);
    transfer.Transfer("captureSingleScreen", captureSingleScreen);
    // The stored name contains spaces and differs from the member's, so a search for the member
    // name alone misses it in stored data.
    transfer.Transfer("Override IPod Music", overrideIPodMusic);
    transfer.Transfer("usePlayerLog", usePlayerLog);
    transfer.Transfer("stripPhysics", stripPhysics);
    transfer.Transfer("resizableWindow", resizableWindow);
    transfer.Transfer("useMacAppStoreValidation", useMacAppStoreValidation);
    transfer.Transfer("xboxSkinOnGPU", xboxSkinOnGPU);
    transfer.Transfer("xboxEnableAvatar", xboxEnableAvatar);
    transfer.Transfer("xboxEnableKinect", xboxEnableKinect);
    transfer.Transfer("xboxEnableKinectAutoTracking", xboxEnableKinectAutoTracking);
    transfer.Transfer("xboxEnableFitness", xboxEnableFitness);
    // Closes a run of thirteen bools that starts at defaultIsFullScreen.
    transfer.Align();
    transfer.Transfer("macFullscreenMode", macFullscreenMode);
    transfer.Transfer("xboxSpeechDB", xboxSpeechDB);
    transfer.Transfer("wiiHio2Usage", wiiHio2Usage);
    transfer.Transfer("wiiLoadingScreenRectPlacement", wiiLoadingScreenRectPlacement);
    StoredColorRGBAf background{wiiLoadingScreenBackground};
    transfer.Transfer("wiiLoadingScreenBackground", background);
    transfer.Transfer("wiiLoadingScreenPeriod", wiiLoadingScreenPeriod);
    transfer.Transfer("wiiLoadingScreenFileName", wiiLoadingScreenFileName);
    StoredRectf rect{wiiLoadingScreenRect};
    transfer.Transfer("wiiLoadingScreenRect", rect);
    // Nests the five ratio flags as a structure of their own, using AspectRatios::Transfer.
    transfer.Transfer("m_SupportedAspectRatios", m_SupportedAspectRatios);
    // Pads after those five bools, so that whatever follows this object's data starts aligned.
    transfer.Align();
}
