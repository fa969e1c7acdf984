/*
 * Shows a web page over the game, with a button that closes it. The constructor makes both views
 * and a page that reports to this object; Load puts the views into the window, and Action takes
 * them out and sets the engine running. The views outlive Action, so Load can show them again.
 * Load itself leaves the pause state alone.
 */
#include "Classes/FrontEnds/WebViewController.h"

#include "Classes/UI/WindowAndViews.h"
#include "Runtime/Misc/PlayerValues.h"

// ---- The views ----------------------------------------------------------------------------------------
std::string ButtonView::GetTitle(int controlState) const
{
    const auto found = m_Titles.find(controlState);
    return found != m_Titles.end() ? found->second : std::string();
}

void ButtonView::AddTarget(std::function<void()> action, int controlEvents)
{
    // An empty std::function throws when called, so it is not stored.
    if (action)
        m_Targets.push_back({std::move(action), controlEvents});
}

void ButtonView::SendActionsForControlEvents(int controlEvents)
{
    // A copy: an action may release the button.
    const std::vector<Target> targets = m_Targets;
    // The events are bits: an action added for 64 runs for 64 or 65, but not for 1.
    for (const Target& target : targets)
        if ((target.controlEvents & controlEvents) != 0)
            target.action();
}

// ---- The controller ------------------------------------------------------------------------------------
namespace
{
// The two frames meet: the page ends at 16 + 432 = 448, where the button starts, and the button
// ends at 480. Change them together.
const ViewRect kWebViewFrame = {0.0f, 16.0f, 320.0f, 432.0f};
const ViewRect kCloseButtonFrame = {0.0f, 448.0f, 320.0f, 32.0f};
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAf kClear(0.0f, 0.0f, 0.0f, 0.0f);

// The description goes into the page as text: markup in it (a URL the
// caller gave, say) must not become part of the page.
std::string EscapeHTMLText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the source text, so the ampersand of an added entity is not escaped again.
    for (char c : text)
    {
        switch (c)
        {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}
} // namespace

std::string WebViewErrorHTML(const std::string& description)
{
    return "<html><center><font size=+5 color='red'>An error occurred:<br>" + EscapeHTMLText(description) +
           "</font></center></html>";
}

WebViewController::WebViewController()
{
    m_webView.reset(new WebView(kWebViewFrame));
    m_webView->backgroundColor = kWhite;
    // The kit may give no page; each later use tests for that.
    m_webView->page = GetWebViewKit().CreateWebPage(*this);
    if (m_webView->page != nullptr)
        m_webView->page->SetScalesPageToFit(true);

    m_closeButton.reset(new ButtonView(kCloseButtonFrame, ButtonView::kButtonTypeRoundedRect));
    m_closeButton->SetTitle("Close", ButtonView::kControlStateNormal);
    m_closeButton->backgroundColor = kClear;
    // The bare this holds because the controller owns the button and cannot be copied.
    m_closeButton->AddTarget([this]() { Action(); }, ButtonView::kControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    // Both views leave the window before they are freed, since it was given bare pointers.
    m_closeButton->RemoveFromSuperview();
    m_webView->RemoveFromSuperview();
    // The page goes before this delegate does.
    m_webView.reset();
    m_closeButton.reset();
}

void WebViewController::Load(const std::string& urlText)
{
    if (OvanaWindow* window = GetMainWindow())
    {
        window->AddSubview(m_webView.get());
        window->AddSubview(m_closeButton.get());
    }
    SetStatusBarHidden(false);
    if (m_webView->page != nullptr)
        m_webView->page->LoadRequest(urlText);
}

void WebViewController::Action()
{
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    SetStatusBarHidden(true);
    SetPlayerPauseState(kPlayerRunning);
}

void WebViewController::WebViewDidFailLoadWithError(const PlatformError& error)
{
    // An error without a description still gets the page, with nothing after its heading.
    if (m_webView->page != nullptr)
        m_webView->page->LoadHTMLString(WebViewErrorHTML(error.localizedDescription.value_or(std::string())),
                                        std::string());
}
