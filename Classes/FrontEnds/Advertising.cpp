/*
 * Keeps an ad banner's size, place and visibility in step with the screen, and pauses the
 * application while an ad covers it. Content size identifiers are asked of the advertising kit
 * once, kept in a shared record and translated to and from the script's kinds. The delegates store
 * errors, attach a loaded banner to the root view and switch the pause. The observer hides the
 * banner when a rotation starts, then resizes, moves and shows it again when the rotation ends, so
 * it relies on the two notifications coming in that order.
 */
#include "Classes/FrontEnds/Advertising.h"

#include <cmath>

#include "Classes/AppController.h"
#include "Classes/UI/NotificationCenter.h"
#include "Classes/UI/WindowAndViews.h"
#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Graphics/ScreenManager.h"

// ---- Content sizes ---------------------------------------------------------------------------------
namespace
{
struct BannerIdentifiers
{
    bool taken = false;
    std::string portrait;
    std::string landscape;
};
BannerIdentifiers gIdentifiers;

const BannerIdentifiers& TakeBannerIdentifiers()
{
    if (gIdentifiers.taken)
        return gIdentifiers;
    AdvertisingKit& kit = GetAdvertisingKit();
    // Marks the answer as final even when it turns out empty; the kit is asked again only after
    // ForgetBannerContentSizeIdentifiers.
    gIdentifiers.taken = true;
    gIdentifiers.portrait = kit.GetContentSizeIdentifier(BannerIdentifierConstant::kPortrait);
    gIdentifiers.landscape = kit.GetContentSizeIdentifier(BannerIdentifierConstant::kLandscape);
    // The identifiers are used as a pair: if just one is missing, both are replaced by the
    // fixed-size ones, so the two orientations don't mix families.
    if (gIdentifiers.portrait.empty() || gIdentifiers.landscape.empty())
    {
        gIdentifiers.portrait = kit.GetContentSizeIdentifier(BannerIdentifierConstant::k320x50);
        gIdentifiers.landscape = kit.GetContentSizeIdentifier(BannerIdentifierConstant::k480x32);
    }
    // If the second pair is incomplete too, both are cleared, and each kind then gives an empty
    // identifier.
    if (gIdentifiers.portrait.empty() || gIdentifiers.landscape.empty())
    {
        gIdentifiers.portrait.clear();
        gIdentifiers.landscape.clear();
    }
    return gIdentifiers;
}

bool IsLandscape(int orientation) { return orientation == 3 || orientation == 4; }

int GetScreenOrientationNow()
{
    const ScreenManager* screen = GetScreenManagerPtr();
    // Without a screen manager the orientation is 0, which IsLandscape counts as portrait.
    return screen != nullptr ? screen->GetScreenOrientation() : 0;
}
} // namespace

std::string GetBannerContentSizeIdentifier(int kind)
{
    const BannerIdentifiers& identifiers = TakeBannerIdentifiers();
    if (kind == kBannerContentSizePortrait)
        return identifiers.portrait;
    if (kind == kBannerContentSizeLandscape)
        return identifiers.landscape;
    return std::string();
}

int GetBannerContentSizeKind(const std::string& identifier)
{
    // Needed because a cleared pair holds empty strings, and an empty identifier would otherwise
    // match as portrait.
    if (identifier.empty())
        return 0;
    const BannerIdentifiers& identifiers = TakeBannerIdentifiers();
    if (identifier == identifiers.portrait)
        return kBannerContentSizePortrait;
    if (identifier == identifiers.landscape)
        return kBannerContentSizeLandscape;
    return 0;
}

BannerSize GetBannerSizeForIdentifier(const std::string& identifier)
{
    AdvertisingKit& kit = GetAdvertisingKit();
    // Without a banner class the size is a default BannerSize and the kit is not asked.
    if (!kit.HasBannerViewClass())
        return BannerSize();
    return kit.GetSizeFromContentSizeIdentifier(identifier);
}

BannerSize GetBannerSize(int kind) { return GetBannerSizeForIdentifier(GetBannerContentSizeIdentifier(kind)); }

void ForgetBannerContentSizeIdentifiers() { gIdentifiers = BannerIdentifiers(); }

// ---- The delegates -----------------------------------------------------------------------------------
void AdvertisingErrorHolder::SetError(const PlatformError* error)
{
    // A null error still stores a record, one with its default values. Texts the platform left out
    // become empty strings.
    iPhoneADError record;
    if (error != nullptr)
    {
        record.code = error->code;
        record.description = error->localizedDescription.value_or(std::string());
        record.reason = error->localizedFailureReason.value_or(std::string());
    }
    m_Error = record;
}

void iPhoneADBannerViewDelegate::BannerViewDidLoadAd(ADBannerView& banner)
{
    ResetError();
    // Only the first load attaches the banner; later loads find a superview and leave it where it
    // is.
    if (banner.HasSuperview())
        return;
    if (OvanaViewController* root = GetRootViewController())
        if (OvanaView* rootView = root->GetView())
            rootView->AddSubview(&banner);
}

void iPhoneADBannerViewDelegate::BannerViewDidFailToReceiveAdWithError(ADBannerView&, const PlatformError* error)
{
    SetError(error);
}

bool iPhoneADBannerViewDelegate::BannerViewActionShouldBegin(ADBannerView&, bool willLeaveApplication)
{
    // An ad shown inside the application pauses it until BannerViewActionDidFinish. One that
    // leaves the application does not pause it here.
    if (!willLeaveApplication)
        SetApplicationPaused(true);
    return true;
}

void iPhoneADBannerViewDelegate::BannerViewActionDidFinish(ADBannerView&) { SetApplicationPaused(false); }

void iPhoneADInterstitialAdDelegate::InterstitialAdDidUnload() { SetApplicationPaused(false); }

// ---- The observer --------------------------------------------------------------------------------------
ADBannerViewObserver::ADBannerViewObserver(iPhoneADBannerView* record) : m_View(record), m_Visible(false)
{
    m_Visible = BannerShows();
    // Both callbacks capture this, so the destructor has to remove them, and the observer must
    // stay at its address while they are registered.
    m_WillRotateObserver =
        AddNotificationObserver(kOvanaViewWillRotate, [this](const std::string&, const void*) { OrientationWillChange(); });
    m_DidRotateObserver =
        AddNotificationObserver(kOvanaViewDidRotate, [this](const std::string&, const void*) { OrientationDidChange(); });
}

ADBannerViewObserver::~ADBannerViewObserver()
{
    RemoveNotificationObserver(m_WillRotateObserver);
    RemoveNotificationObserver(m_DidRotateObserver);
}

bool ADBannerViewObserver::BannerShows() const
{
    return m_View != nullptr && m_View->view != nullptr && !m_View->view->IsHidden();
}

void ADBannerViewObserver::OrientationWillChange()
{
    // Visibility is recorded before hiding; the other way round it would read false and the banner
    // would not come back.
    m_Visible = BannerShows();
    if (m_View != nullptr && m_View->view != nullptr)
        m_View->view->SetHidden(true);
}

void ADBannerViewObserver::OrientationDidChange()
{
    if (m_View == nullptr || m_View->view == nullptr)
        return;
    ADBannerView& banner = *m_View->view;
    const int orientation = GetScreenOrientationNow();
    if (m_View->autoSize)
        banner.currentContentSizeIdentifier =
            GetBannerContentSizeIdentifier(IsLandscape(orientation) ? kBannerContentSizeLandscape
                                                                    : kBannerContentSizePortrait);
    ViewRect frame = banner.GetFrame();
    if (m_View->layout == kBannerLayoutBottom)
    {
        const ScreenManager* screen = GetScreenManagerPtr();
        const float screenHeight = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
        const float bannerHeight = GetBannerSizeForIdentifier(banner.currentContentSizeIdentifier).height;
        frame.x = 0.0f;
        // The screen height is in pixels and the frame in points: 960 pixels at scale 2 are 480
        // points, so a banner 50 high starts at y = 430. The truncation drops half points, as with
        // 1135 / 2 = 567.5.
        frame.y = std::trunc(screenHeight / GetContentScale()) - bannerHeight;
        banner.SetFrame(frame);
    }
    else if (m_View->layout != kBannerLayoutNone)
    {
        // Every layout other than bottom and none lands here, just under the status bar.
        const ViewRect statusBar = GetStatusBarFrame();
        frame.x = 0.0f;
        // Takes the bar's thin side, which is its width in landscape: a 320 by 20 bar in portrait
        // and a 20 by 480 one in landscape both give y = 20.
        frame.y = IsLandscape(orientation) ? statusBar.width : statusBar.height;
        banner.SetFrame(frame);
    }
    // A banner that was already hidden before the rotation stays hidden.
    if (m_Visible)
        banner.SetHidden(false);
}
