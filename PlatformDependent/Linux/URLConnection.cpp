// Sections: reason texts; deliveries.
#include "PlatformDependent/Linux/URLConnection.h"

// A const array at namespace scope is private to its source file by default; the extern
// declarations in the included header are what let other files link to these two texts.
const char kURLTrustFailedText[] = "The certificate for this server is invalid.";
const char kURLAuthenticationCancelledText[] = "The connection failed because the server's authentication was refused.";

namespace
{
// One row pairs an exact status code with its text; the texts are string literals, so pointers to
// them stay good for the whole run.
struct StatusText
{
    int code;
    const char* text;
};

// ---- Reason texts ------------------------------------------------------------------------------
const StatusText kStatusTexts[] = {
    {100, "continue"},
    {101, "switching protocols"},
    {200, "no error"},
    {201, "created"},
    {202, "accepted"},
    {203, "non-authoritative information"},
    {204, "no content"},
    {205, "reset content"},
    {206, "partial content"},
    {300, "multiple choices"},
    {301, "moved permanently"},
    {302, "found"},
    {303, "see other"},
    {304, "not modified"},
    {305, "needs proxy"},
    {307, "temporarily redirected"},
    {400, "bad request"},
    {401, "unauthorized"},
    {402, "payment required"},
    {403, "forbidden"},
    {404, "not found"},
    {405, "method not allowed"},
    {406, "unacceptable"},
    {407, "proxy authentication required"},
    {408, "request timed out"},
    {409, "conflict"},
    {410, "no longer exists"},
    {411, "length required"},
    {412, "precondition failed"},
    {413, "request too large"},
    {414, "requested URL too long"},
    {415, "unsupported media type"},
    {416, "requested range not satisfiable"},
    {417, "expectation failed"},
    {500, "internal server error"},
    {501, "unimplemented"},
    {502, "bad gateway"},
    {503, "service unavailable"},
    {504, "gateway timed out"},
    {505, "unsupported version"},
};

// Codes outside the table: the text of their hundred.
const char* const kStatusClassTexts[] = {"server error", "informational", "success", "redirected", "client error",
                                         "server error"};
} // namespace

// Searches the table for the exact code first, then falls back to the text of the code's hundred.
// The result is never null and the caller must not free it.
const char* LocalizedStringForStatusCode(int statusCode)
{
    for (const StatusText& entry : kStatusTexts)
        if (entry.code == statusCode)
            return entry.text;
    // 418 is not in the table, so 418 / 100 = 4 gives "client error". 0, 600 and negative codes
    // fall outside 1 to 5 and take entry 0, "server error".
    const int hundred = statusCode / 100;
    return hundred >= 1 && hundred <= 5 ? kStatusClassTexts[hundred] : kStatusClassTexts[0];
}

// ---- Deliveries ------------------------------------------------------------------------------------
void URLConnection::DeliverResponse(const URLResponse& response)
{
    if (!m_Ended)
        m_Delegate.DidReceiveResponse(*this, response);
}

void URLConnection::DeliverData(const std::uint8_t* data, std::size_t size)
{
    if (!m_Ended)
        m_Delegate.DidReceiveData(*this, data, size);
}

void URLConnection::DeliverBodySent(std::int64_t bytesWritten, std::int64_t totalWritten, std::int64_t totalExpected)
{
    if (!m_Ended)
        m_Delegate.DidSendBodyData(*this, bytesWritten, totalWritten, totalExpected);
}

void URLConnection::DeliverChallenge(const URLAuthenticationChallenge& challenge)
{
    // The delegate is asked about the method first; when it declines, the challenge is dropped
    // without a call and the connection stays open.
    if (!m_Ended && m_Delegate.CanAuthenticateAgainstProtectionSpace(*this, challenge.method))
        m_Delegate.DidReceiveAuthenticationChallenge(*this, challenge);
}

void URLConnection::DeliverFinish()
{
    if (m_Ended)
        return;
    // Set before the delegate is called, so anything it delivers or cancels from inside the
    // callback finds the connection already ended and no second ending is reported.
    m_Ended = true;
    m_Delegate.DidFinishLoading(*this);
}

void URLConnection::DeliverFailure(const std::string& localizedDescription)
{
    if (m_Ended)
        return;
    m_Ended = true;
    m_Delegate.DidFailWithError(*this, localizedDescription);
}

// Ends the connection through DeliverFailure, so the delegate gets DidFailWithError before this
// returns. After an earlier cancel, finish or failure it does nothing.
void URLConnection::CancelChallenge(const URLAuthenticationChallenge& challenge)
{
    DeliverFailure(challenge.method == kURLAuthenticationServerTrust ? kURLTrustFailedText
                                                                      : kURLAuthenticationCancelledText);
}
