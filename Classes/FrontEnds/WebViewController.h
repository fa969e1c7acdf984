#pragma once
// The in-app web view: a page over the game (a web view of the web view kit,
// PlatformDependent/Linux/WebViewKit.h) with a Close button under it, both
// in the key window while the page shows. A failed load shows an error page
// with the failure's description. The script call that would open a page is
// not bound in this system.
//
// Sections: the views; the controller.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/Views.h"
#include "PlatformDependent/Linux/WebViewKit.h"
#include "Runtime/Math/Color.h"

// ---- The views ----------------------------------------------------------------------------------------
// A web view: our record of its view, and the kit's page it shows.
class WebView : public OvanaView
{
public:
    using OvanaView::OvanaView;
    ColorRGBAf backgroundColor;
    std::unique_ptr<WebPage> page;
};

// A button: its type, titles by control state, and actions by control events.
class ButtonView : public OvanaView
{
public:
    enum : int
    {
        kButtonTypeRoundedRect = 1,
        kControlStateNormal = 0,
        kControlEventTouchUpInside = 64,
    };

    ButtonView(const ViewRect& frame, int buttonType) : OvanaView(frame), m_ButtonType(buttonType) {}
    int GetButtonType() const { return m_ButtonType; }
    void SetTitle(const std::string& title, int controlState) { m_Titles[controlState] = title; }
    // Empty when the state has none.
    std::string GetTitle(int controlState) const;
    void AddTarget(std::function<void()> action, int controlEvents);
    // Runs each action added for any of these events, in the order added.
    void SendActionsForControlEvents(int controlEvents);
    ColorRGBAf backgroundColor;

private:
    struct Target
    {
        std::function<void()> action;
        int controlEvents;
    };
    int m_ButtonType;
    std::map<int, std::string> m_Titles;
    std::vector<Target> m_Targets;
};

// ---- The controller ------------------------------------------------------------------------------------
class WebViewController : public WebViewKitDelegate
{
public:
    // The web view at (0, 16, 320, 432), white and scaled to fit; the Close
    // button at (0, 448, 320, 32), clear, calling Action on touch-up-inside.
    WebViewController();
    // Both views leave the window and go.
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    // Both views into the key window, the status bar shown, the URL's request loaded.
    void Load(const std::string& urlText);
    // Close: both views out, the status bar hidden, the engine running (state 0).
    void Action();

    // The error page, with the description's markup characters escaped.
    void WebViewDidFailLoadWithError(const PlatformError& error) override;
    void WebViewDidStartLoad() override {}
    void WebViewDidFinishLoad() override {}

    WebView* GetWebView() const { return m_webView.get(); }
    ButtonView* GetCloseButton() const { return m_closeButton.get(); }

private:
    std::unique_ptr<WebView> m_webView;
    std::unique_ptr<ButtonView> m_closeButton;
};

// The error page's HTML for a description (escaped for HTML text).
std::string WebViewErrorHTML(const std::string& description);
