#pragma once
// The connection layer a download's delegate takes its calls from: the
// Linux stand-in for the platform's URL connection. Whatever moves the bytes
// (nothing in this player; tests drive it) delivers the response, body
// chunks, upload progress, authentication challenges, the finish or a
// failure; the delegate answers challenges and may cancel. After a cancel,
// a finish or a failure nothing more is delivered. A cancelled challenge
// fails the connection with the layer's own text.
//
// Sections: responses and reason texts; challenges and credentials; the
// delegate interface; the connection.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// ---- Responses and reason texts -------------------------------------------------------------
struct URLResponse
{
    // False for a response that is not an HTTP one (a file, say): no status or headers.
    bool isHTTP = true;
    int statusCode = 200;
    // In the order the headers came.
    std::vector<std::pair<std::string, std::string>> headers;
    // -1 when unknown.
    std::int64_t expectedContentLength = -1;
};

// The layer's reason text for an HTTP status code ("not modified" for 304).
const char* LocalizedStringForStatusCode(int statusCode);

// ---- Challenges and credentials -----------------------------------------------------------------
enum URLAuthenticationMethod
{
    kURLAuthenticationServerTrust,
    kURLAuthenticationHTTPBasic,
    kURLAuthenticationHTTPDigest,
};

struct URLAuthenticationChallenge
{
    URLAuthenticationMethod method = kURLAuthenticationHTTPBasic;
    // A server-trust challenge: what the standard trust evaluation said.
    bool trustPasses = false;
};

struct URLCredential
{
    // A credential for the server's trust, else user and password.
    bool forServerTrust = false;
    std::string user;
    std::string password;
};

extern const char kURLTrustFailedText[];
extern const char kURLAuthenticationCancelledText[];

class URLConnection;

// ---- The delegate interface ---------------------------------------------------------------------
class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void DidReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void DidReceiveData(URLConnection& connection, const std::uint8_t* data, std::size_t size) = 0;
    virtual void DidFinishLoading(URLConnection& connection) = 0;
    virtual void DidFailWithError(URLConnection& connection, const std::string& localizedDescription) = 0;
    virtual void DidSendBodyData(URLConnection& connection, std::int64_t bytesWritten, std::int64_t totalWritten,
                                 std::int64_t totalExpected) = 0;
    virtual bool CanAuthenticateAgainstProtectionSpace(URLConnection& connection, URLAuthenticationMethod method) = 0;
    virtual void DidReceiveAuthenticationChallenge(URLConnection& connection,
                                                   const URLAuthenticationChallenge& challenge) = 0;
};

// ---- The connection ----------------------------------------------------------------------------------
class URLConnection
{
public:
    explicit URLConnection(URLConnectionDelegate& delegate) : m_Delegate(delegate) {}

    // What the transport delivers.
    void DeliverResponse(const URLResponse& response);
    void DeliverData(const std::uint8_t* data, std::size_t size);
    void DeliverBodySent(std::int64_t bytesWritten, std::int64_t totalWritten, std::int64_t totalExpected);
    void DeliverChallenge(const URLAuthenticationChallenge& challenge);
    void DeliverFinish();
    void DeliverFailure(const std::string& localizedDescription);

    // What the delegate answers.
    void Cancel() { m_Ended = m_Cancelled = true; }
    void UseCredential(const URLCredential& credential) { m_SentCredentials.push_back(credential); }
    void CancelChallenge(const URLAuthenticationChallenge& challenge);

    bool IsCancelled() const { return m_Cancelled; }
    bool HasEnded() const { return m_Ended; }
    const std::vector<URLCredential>& GetSentCredentials() const { return m_SentCredentials; }

private:
    URLConnectionDelegate& m_Delegate;
    bool m_Cancelled = false;
    bool m_Ended = false;
    std::vector<URLCredential> m_SentCredentials;
};
