#pragma once
// The splash from launch until the first level is in: the launch image
// ("Default...png" in the bundle folder, chosen by device, orientation and
// scale) on a view of its own under its own controller, and the optional
// loading indicator. The bundle carries no orientation keys, so the launch
// orientation is the controller's and an iPad has no portrait support
// declared (the landscape image).
//
// Sections: the launch image; the splash; the indicator.

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/UI/Views.h"

struct OvanaWindow;

// ---- The launch image ------------------------------------------------------------------------------
struct LaunchImageQuery
{
    bool isIPad = false;
    int orientation = 1;
    float screenHeight = 0.0f; // the main screen's bounds height in points
    float contentScale = 1.0f;
    bool supportsPortrait = false;  // the bundle's declared orientations (an iPad's choice only)
    bool supportsLandscape = false;
};
// "Default", "-Portrait"/"-Landscape" on an iPad or "-568h" on a 568-point
// screen, "@2x" above scale 1.
std::string LaunchImageName(const LaunchImageQuery& query);
// A machine name starting "iPad".
bool IsIPadMachine(const std::string& machine);
// The controller's interface orientation: 3 and 4 as they are, 2 as 2, else 1.
int GetLaunchOrientation(const ViewControllerRecord& controller);

// ---- The splash -------------------------------------------------------------------------------------
class SplashScreen : public OvanaView
{
public:
    using OvanaView::OvanaView;
    // Chooses and loads the image for o; a missing or damaged file is logged
    // and leaves no image.
    void UpdateOrientation(int orientation);
    void UnloadImage();
    int GetImageOrientation() const { return m_ImageOrientation; }
    const std::string& GetImageName() const { return m_ImageName; }
    // Decoded ARGB 32 pixels, bottom row first; empty without an image.
    const std::vector<std::uint8_t>& GetPixels() const { return m_Pixels; }
    int GetImageWidth() const { return m_ImageWidth; }
    int GetImageHeight() const { return m_ImageHeight; }
    bool autoresizes = false;

private:
    int m_ImageOrientation = 0;
    std::string m_ImageName;
    std::vector<std::uint8_t> m_Pixels;
    int m_ImageWidth = 0;
    int m_ImageHeight = 0;
};

class SplashScreenController : public ViewControllerRecord
{
public:
    void Create(OvanaWindow& window);
    bool ShouldAutorotate() const override;
    int SupportedInterfaceOrientations() const override;
    void WillRotateToInterfaceOrientation(int interfaceOrientation) override;
    void DidRotateFromInterfaceOrientation(int interfaceOrientation) override;
    bool AnswersPerOrientation() const override;
    bool ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const override;
};

void CreateSplashScreen(OvanaWindow& window);
void DestroySplashScreen();
SplashScreen* GetSplashScreen();
SplashScreenController* GetSplashScreenController();

// ---- The indicator --------------------------------------------------------------------------------------
struct ActivityIndicator
{
    int style = 0;
    OvanaView* view = nullptr;
    float centerX = 0.0f;
    float centerY = 0.0f;
    bool animating = false;
    // Centred in the view's bounds (at 0, 0 without a view).
    void LayoutSubviews();
};
// Only when there is none, and only for a style that is not negative.
void ShowActivityIndicator(OvanaView* view, int style);
void HideActivityIndicator();
ActivityIndicator* GetActivityIndicator();
