#pragma once
// The advertising bindings: delegates for banner views and interstitial
// advertisements, an observer that hides a banner while the interface
// rotates and places it again afterwards, and the banner content sizes, all
// over the advertising kit (PlatformDependent/Linux/AdvertisingKit.h). A
// banner action that stays inside the application pauses it until the
// action ends. The script classes that would make banners and interstitials
// are not bound in this system.
//
// Sections: content sizes; errors; the banner view; the delegates; the observer.

#include <memory>
#include <optional>
#include <string>

#include "Classes/UI/Views.h"
#include "PlatformDependent/Linux/AdvertisingKit.h"
#include "PlatformDependent/Linux/PlatformError.h"

// ---- Content sizes ---------------------------------------------------------------------------------
enum : int
{
    kBannerContentSizePortrait = 1,
    kBannerContentSizeLandscape = 2,
};
// The portrait and landscape identifiers, taken once from the kit: its
// portrait and landscape ones, else its 320 x 50 and 480 x 32 ones, else
// none (empty); any other kind has none.
std::string GetBannerContentSizeIdentifier(int kind);
// 1, 2, or 0 for an identifier that is neither (an empty one included).
int GetBannerContentSizeKind(const std::string& identifier);
// The kit's size for the kind's identifier; zero without a banner view class.
BannerSize GetBannerSize(int kind);
// The kit's size for an identifier; zero without a banner view class.
BannerSize GetBannerSizeForIdentifier(const std::string& identifier);
// The identifiers are taken again from the kit at their next use (a kit was installed).
void ForgetBannerContentSizeIdentifiers();

// ---- Errors ---------------------------------------------------------------------------------------------
struct iPhoneADError
{
    int code = 0;
    std::string description;
    std::string reason;
};

// ---- The banner view ----------------------------------------------------------------------------------
// Our record of a banner view: a view showing the size of its current
// content size identifier.
class ADBannerView : public OvanaView
{
public:
    using OvanaView::OvanaView;
    std::string currentContentSizeIdentifier;
};

class ADBannerViewObserver;

enum : int
{
    kBannerLayoutNone = 0,
    kBannerLayoutTop = 1,
    kBannerLayoutBottom = 2,
};

// What the script-side banner owns.
struct iPhoneADBannerView
{
    ADBannerView* view = nullptr;
    ADBannerViewObserver* observer = nullptr;
    bool autoSize = false;
    int layout = kBannerLayoutNone;
};

// ---- The delegates -----------------------------------------------------------------------------------
// One error record at most, replaced by each failure and freed by a success.
class AdvertisingErrorHolder
{
public:
    void ResetError() { m_Error.reset(); }
    // Null while there is no error.
    const iPhoneADError* GetError() const { return m_Error ? &*m_Error : nullptr; }

protected:
    // The code and the two localized texts, "" where the error has none.
    void SetError(const PlatformError* error);

private:
    std::optional<iPhoneADError> m_Error;
};

class iPhoneADBannerViewDelegate : public AdvertisingErrorHolder
{
public:
    // The error goes; a banner outside any view joins the root view.
    void BannerViewDidLoadAd(ADBannerView& banner);
    void BannerViewDidFailToReceiveAdWithError(ADBannerView& banner, const PlatformError* error);
    // Always allowed; one that stays inside the application pauses it.
    bool BannerViewActionShouldBegin(ADBannerView& banner, bool willLeaveApplication);
    // The application resumes.
    void BannerViewActionDidFinish(ADBannerView& banner);
};

// The interstitial itself is never read: the delegate's calls carry none.
class iPhoneADInterstitialAdDelegate : public AdvertisingErrorHolder
{
public:
    void InterstitialAdDidLoad() { ResetError(); }
    void InterstitialAdDidFailWithError(const PlatformError* error) { SetError(error); }
    // Allowed, with no pause.
    bool InterstitialAdActionShouldBegin(bool) { return true; }
    void InterstitialAdActionDidFinish() {}
    // The application resumes.
    void InterstitialAdDidUnload();
};

// ---- The observer --------------------------------------------------------------------------------------
// Listens for the root view controller's rotation notifications while it lives.
class ADBannerViewObserver
{
public:
    explicit ADBannerViewObserver(iPhoneADBannerView* record);
    ~ADBannerViewObserver();
    ADBannerViewObserver(const ADBannerViewObserver&) = delete;
    ADBannerViewObserver& operator=(const ADBannerViewObserver&) = delete;

    // Whether the banner shows is remembered, and it is hidden.
    void OrientationWillChange();
    // The identifier (auto-size), the origin by the layout, and the banner
    // shown again when it showed before.
    void OrientationDidChange();
    bool WasVisible() const { return m_Visible; }

private:
    bool BannerShows() const;

    iPhoneADBannerView* m_View;
    bool m_Visible;
    int m_WillRotateObserver = 0;
    int m_DidRotateObserver = 0;
};
