/*
 * Shows a launch image in the window until the splash is destroyed, with an optional loading
 * indicator kept apart from it. CreateSplashScreen makes the controller, which builds the view,
 * becomes the window's root and picks an orientation; from that comes the file name, and the PNG
 * is decoded into the view's pixels. Rotation callbacks then reload the image on an iPad or
 * restore the portrait layout elsewhere. The view, controller and indicator are owned here through
 * raw pointers, and end in DestroySplashScreen and HideActivityIndicator.
 */
#include "Classes/UI/SplashScreen.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "Classes/UI/DeviceOrientation.h"
#include "Classes/UI/MainScreen.h"
#include "Classes/UI/OrientationFunctions.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
SplashScreen* gSplash = nullptr;
SplashScreenController* gSplashController = nullptr;
// 0 means not chosen yet: Create then asks the controller, while a value left by
// WillRotateToInterfaceOrientation is kept.
int gSplashOrientation = 0;
ActivityIndicator* gIndicator = nullptr;

// A launch image is a screenful: larger files are no launch image.
const std::streamoff kMaxLaunchImageBytes = 64 << 20;

// Receives the decoder's image and owns it, so the pixels are still there after the decode call
// returns. Turning down other formats lets the copy in UpdateOrientation count on 4 bytes a pixel.
class PixelTarget : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192 || format != kTexFormatARGB32)
            return ImageReference();
        image.reset(new Image(width, height, format));
        return *image;
    }
    std::unique_ptr<Image> image;
};

bool CurrentIsIPad() { return IsIPadMachine(GetMachineName()); }
} // namespace

// ---- The launch image ------------------------------------------------------------------------------
std::string LaunchImageName(const LaunchImageQuery& query)
{
    const char* suffix = "";
    if (query.isIPad)
    {
        const bool portraitOrientation = query.orientation == 1 || query.orientation == 2;
        const bool landscapeOrientation = query.orientation == 3 || query.orientation == 4;
        // Portrait needs declared support; given that, landscape wins only for 3 or 4 with
        // landscape support too. So 3 with both flags gives -Landscape, 3 with portrait alone
        // gives -Portrait, and 1 with neither gives -Landscape.
        const bool portrait = query.supportsPortrait && (portraitOrientation || !landscapeOrientation ||
                                                         !query.supportsLandscape);
        suffix = portrait ? "-Portrait" : "-Landscape";
    }
    else if (query.screenHeight == 568.0f)
    {
        suffix = "-568h";
    }
    return std::string("Default") + suffix + (query.contentScale > 1.0f ? "@2x" : "");
}

bool IsIPadMachine(const std::string& machine) { return machine.compare(0, 4, "iPad") == 0; }

int GetLaunchOrientation(const ViewControllerRecord& controller)
{
    const int orientation = controller.GetInterfaceOrientation();
    return orientation >= 2 && orientation <= 4 ? orientation : 1;
}

// ---- The splash -------------------------------------------------------------------------------------
void SplashScreen::UnloadImage()
{
    m_Pixels.clear();
    m_ImageWidth = m_ImageHeight = 0;
}

void SplashScreen::UpdateOrientation(int orientation)
{
    // The two support flags keep their false default, so an iPad at scale 2 asks for
    // Default-Landscape@2x in every orientation.
    LaunchImageQuery query;
    query.isIPad = CurrentIsIPad();
    query.orientation = orientation;
    query.screenHeight = GetMainScreenBounds().height;
    query.contentScale = GetMainScreenScale();
    m_ImageName = LaunchImageName(query);
    // The old image goes first, so both early returns below leave the splash empty, though with
    // the new name and orientation.
    UnloadImage();
    m_ImageOrientation = orientation;

    const std::string path = GetPlatformFolders().bundle + "/" + m_ImageName + ".png";
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return; // no launch image: the splash shows nothing
    // The file was opened at its end, so this is its size, and it must be rewound before the read.
    // A size of 0, a failed tellg (-1) or more than 64 MiB leaves bytes empty and ends in the
    // error below.
    const std::streamoff size = file.tellg();
    std::vector<std::uint8_t> bytes;
    if (size > 0 && size <= kMaxLaunchImageBytes)
    {
        bytes.resize(size_t(size));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(bytes.data()), size);
    }
    PixelTarget target;
    // The order matters: target.image exists only once PrepareDecodedImage has made it, so it is
    // touched last, after a successful decode.
    if (bytes.empty() || !file || !DecodePNGImage(bytes.data(), bytes.size(), target) ||
        target.image->GetImageData() == nullptr)
    {
        ErrorString(("The launch image '" + path + "' cannot be read: the splash shows nothing").c_str());
        return;
    }
    m_ImageWidth = target.image->GetWidth();
    m_ImageHeight = target.image->GetHeight();
    const std::uint8_t* pixels = target.image->GetImageData();
    m_Pixels.assign(pixels, pixels + size_t(m_ImageWidth) * size_t(m_ImageHeight) * 4);
}

void SplashScreenController::Create(OvanaWindow& window)
{
    const ViewRect screen = GetMainScreenBounds();
    gSplash = new SplashScreen(screen);
    gSplash->SetContentScaleFactor(GetMainScreenScale());
    const bool iPad = CurrentIsIPad();
    gSplash->autoresizes = iPad;
    SetView(gSplash);
    window.AddSubview(gSplash);
    window.rootViewController = this;
    StartInterfaceOrientation(*this);
    window.BringSubviewToFront(gSplash);
    if (gSplashOrientation == 0)
        gSplashOrientation = GetLaunchOrientation(*this);
    gSplash->UpdateOrientation(gSplashOrientation);
    // Only an iPad is laid out turned: on a 768 x 1024 screen, 3 gives a rotation of pi/2 and
    // bounds of 1024 x 768. Elsewhere 1 keeps the portrait form, whatever orientation the image
    // was chosen for.
    const int layout = iPad ? gSplashOrientation : 1;
    gSplash->SetTransform(GetOrientationTransform(layout));
    gSplash->SetBounds(GetOrientationBounds(layout, screen));
}

bool SplashScreenController::ShouldAutorotate() const { return ShouldAutorotateForRequest(GetRequestedOrientation()); }

int SplashScreenController::SupportedInterfaceOrientations() const
{
    return SupportedInterfaceOrientationsForRequest(GetRequestedOrientation(), GetEnabledOrientationMask());
}

bool SplashScreenController::AnswersPerOrientation() const { return SystemAsksPerOrientation(); }

bool SplashScreenController::ShouldAutorotateToInterfaceOrientation(int interfaceOrientation) const
{
    return ShouldAutorotateToInterfaceOrientationForRequest(GetRequestedOrientation(), GetEnabledOrientationMask(),
                                                            interfaceOrientation);
}

void SplashScreenController::WillRotateToInterfaceOrientation(int interfaceOrientation)
{
    gSplashOrientation = InterfaceToEngineOrientation(interfaceOrientation);
    if (gSplash != nullptr && CurrentIsIPad())
        gSplash->UpdateOrientation(gSplashOrientation);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int)
{
    if (gSplash != nullptr && !CurrentIsIPad())
    {
        gSplash->SetTransform(ViewTransform());
        gSplash->SetBounds(GetMainScreenBounds());
    }
}

void CreateSplashScreen(OvanaWindow& window)
{
    if (gSplashController == nullptr)
    {
        gSplashController = new SplashScreenController();
        gSplashController->Create(window);
    }
}

// The window's pointers are cleared before the objects they name are deleted; the root is reset
// only if it is still this controller, so a successor stays. Zeroing the orientation lets the next
// splash choose afresh.
void DestroySplashScreen()
{
    if (gSplash != nullptr)
    {
        if (OvanaWindow* window = GetMainWindow())
        {
            window->RemoveSubview(gSplash);
            if (window->rootViewController == gSplashController)
                window->rootViewController = nullptr;
        }
        gSplash->UnloadImage();
    }
    delete gSplash;
    delete gSplashController;
    gSplash = nullptr;
    gSplashController = nullptr;
    gSplashOrientation = 0;
}

SplashScreen* GetSplashScreen() { return gSplash; }
SplashScreenController* GetSplashScreenController() { return gSplashController; }

// ---- The indicator --------------------------------------------------------------------------------------
void ActivityIndicator::LayoutSubviews()
{
    // Bounds of 1024 x 768 put the centre at 512, 384.
    centerX = view != nullptr ? view->GetBounds().width / 2.0f : 0.0f;
    centerY = view != nullptr ? view->GetBounds().height / 2.0f : 0.0f;
}

// While an indicator exists, another call changes neither its style nor its view; hide it first to
// replace it.
void ShowActivityIndicator(OvanaView* view, int style)
{
    if (gIndicator != nullptr || style < 0)
        return;
    gIndicator = new ActivityIndicator();
    gIndicator->style = style;
    gIndicator->view = view;
    gIndicator->LayoutSubviews();
    gIndicator->animating = true;
}

void HideActivityIndicator()
{
    delete gIndicator;
    gIndicator = nullptr;
}

ActivityIndicator* GetActivityIndicator() { return gIndicator; }
