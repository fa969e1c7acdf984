#pragma once
// Recording kits for the platform front-ends' tests: each logs what it is
// asked ("SetControlStyle 1") in order, and answers what the test set
// beforehand: the media player kit's controller class and players, the web
// view kit's pages, the advertising kit's identifiers and sizes, the
// notification service's launch options and listener.

#include <map>
#include <string>
#include <vector>

#include "PlatformDependent/Linux/AdvertisingKit.h"
#include "PlatformDependent/Linux/MediaPlayerKit.h"
#include "PlatformDependent/Linux/NotificationServiceKit.h"
#include "PlatformDependent/Linux/WebViewKit.h"

// ---- Media player --------------------------------------------------------------------------------
class RecordingMediaPlayerKit : public MediaPlayerKit
{
public:
    bool hasControllerClass = true;
    bool makesPlayers = true;
    std::vector<std::string> log;
    // The live players, newest last.
    std::vector<MoviePlayer*> players;

    bool HasMoviePlayerViewControllerClass() override { return hasControllerClass; }
    std::unique_ptr<MoviePlayer> CreateMoviePlayer(const std::string& contentURL) override;
};

// ---- Web view ---------------------------------------------------------------------------------------
class RecordingWebPage : public WebPage
{
public:
    RecordingWebPage(WebViewKitDelegate& delegate, std::vector<std::string>& log) : delegate(delegate), m_Log(log) {}
    void SetScalesPageToFit(bool scales) override;
    void LoadRequest(const std::string& urlText) override;
    void LoadHTMLString(const std::string& html, const std::string& baseURL) override;

    WebViewKitDelegate& delegate;
    bool scalesPageToFit = false;
    std::string html;

private:
    std::vector<std::string>& m_Log;
};

class RecordingWebViewKit : public WebViewKit
{
public:
    std::vector<std::string> log;
    RecordingWebPage* lastPage = nullptr;
    std::unique_ptr<WebPage> CreateWebPage(WebViewKitDelegate& delegate) override;
};

// ---- Advertising --------------------------------------------------------------------------------------
class RecordingAdvertisingKit : public AdvertisingKit
{
public:
    // Every identifier of the newer and older pairs, the 320 x 50 and 480 x 32
    // ones sized so; a test erases those its platform lacks.
    RecordingAdvertisingKit();
    bool hasBannerViewClass = true;
    std::map<BannerIdentifierConstant, std::string> identifiers;
    std::map<std::string, BannerSize> sizes;
    int identifierQueries = 0;

    bool HasBannerViewClass() override { return hasBannerViewClass; }
    std::string GetContentSizeIdentifier(BannerIdentifierConstant constant) override;
    BannerSize GetSizeFromContentSizeIdentifier(const std::string& identifier) override;
};

// ---- Notifications -------------------------------------------------------------------------------------
class RecordingNotificationServiceKit : public NotificationServiceKit
{
public:
    NotificationLaunchOptions launchOptions;
    NotificationServiceListener* listener = nullptr;
    NotificationLaunchOptions GetLaunchOptions() override { return launchOptions; }
    void SetListener(NotificationServiceListener* newListener) override { listener = newListener; }
};
