#pragma once
// WebViewKit: the platform's web view framework as the in-app web view
// (Classes/FrontEnds/WebViewController.h) calls it: the page behind one web
// view, which loads a URL's request or an HTML text and tells its delegate
// how a load went. The web view's frame, colour and place in the window are
// our view records'.
//
// Linux has no web view: the NullWebViewKit's page fails every request with
// the kit's error (kWebViewUnavailableError), and keeps an HTML text it is
// given as the text it would show.
//
// Sections: the delegate; the page; the interface; the absent kit; the installer.

#include <memory>
#include <string>

#include "PlatformDependent/Linux/PlatformError.h"

// ---- The delegate ------------------------------------------------------------------------------------
class WebViewKitDelegate
{
public:
    virtual ~WebViewKitDelegate() = default;
    virtual void WebViewDidStartLoad() = 0;
    virtual void WebViewDidFinishLoad() = 0;
    virtual void WebViewDidFailLoadWithError(const PlatformError& error) = 0;
};

// ---- The page ----------------------------------------------------------------------------------------
class WebPage
{
public:
    virtual ~WebPage() = default;
    virtual void SetScalesPageToFit(bool scales) = 0;
    // A request for the URL made from the text.
    virtual void LoadRequest(const std::string& urlText) = 0;
    // baseURL empty: none.
    virtual void LoadHTMLString(const std::string& html, const std::string& baseURL) = 0;
};

// ---- The interface ------------------------------------------------------------------------------------
class WebViewKit
{
public:
    virtual ~WebViewKit() = default;
    // The delegate outlives the page.
    virtual std::unique_ptr<WebPage> CreateWebPage(WebViewKitDelegate& delegate) = 0;
};

// ---- The absent kit -------------------------------------------------------------------------------------
extern const char kWebViewKitErrorDomain[];
enum : int { kWebViewUnavailableError = 1 };

class NullWebPage : public WebPage
{
public:
    explicit NullWebPage(WebViewKitDelegate& delegate) : m_Delegate(delegate) {}
    void SetScalesPageToFit(bool) override {}
    // Fails at once: there is nothing to load with.
    void LoadRequest(const std::string& urlText) override;
    void LoadHTMLString(const std::string& html, const std::string&) override { m_HTML = html; }
    const std::string& GetHTML() const { return m_HTML; }

private:
    WebViewKitDelegate& m_Delegate;
    std::string m_HTML;
};

class NullWebViewKit : public WebViewKit
{
public:
    std::unique_ptr<WebPage> CreateWebPage(WebViewKitDelegate& delegate) override;
};

// ---- The installer ----------------------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullWebViewKit back.
void SetWebViewKit(WebViewKit* kit);
WebViewKit& GetWebViewKit();
bool IsWebViewKitInstalled();
