/*
 * Holds the process's current web view kit and supplies the fallback, whose pages answer a load
 * request with an error.
 */
#include "PlatformDependent/Linux/WebViewKit.h"

#include "Runtime/Utilities/ServiceSlot.h"

const char kWebViewKitErrorDomain[] = "WebViewKitErrorDomain";

namespace
{
ServiceSlot<WebViewKit, NullWebViewKit> gWebViewKit;
}

// ---- The absent kit -------------------------------------------------------------------------------------
void NullWebPage::LoadRequest(const std::string&)
{
    // The delegate hears of the failure before LoadRequest returns, with no start call ahead of
    // it, so it must be ready for a callback inside its own call.
    PlatformError error;
    error.domain = kWebViewKitErrorDomain;
    error.code = kWebViewUnavailableError;
    error.localizedDescription = "Web pages cannot be shown on this system.";
    m_Delegate.WebViewDidFailLoadWithError(error);
}

std::unique_ptr<WebPage> NullWebViewKit::CreateWebPage(WebViewKitDelegate& delegate)
{
    return std::unique_ptr<WebPage>(new NullWebPage(delegate));
}

// ---- The installer ----------------------------------------------------------------------------------------
void SetWebViewKit(WebViewKit* kit) { gWebViewKit.Set(kit); }
WebViewKit& GetWebViewKit() { return gWebViewKit.Get(); }
bool IsWebViewKitInstalled() { return gWebViewKit.IsInstalled(); }
