#pragma once
// A download's delegate: it takes the connection layer's calls (response
// status and headers, the growing body buffer, progress and the time
// estimate, credentials and server trust, failure) for its download object,
// and feeds the download's web stream as the body arrives.
//
// Sections: the delegate's calls; credentials; its state.

#include <cstddef>
#include <cstdint>
#include <string>

#include "PlatformDependent/Linux/URLConnection.h"

class WWW;

class ConnectionDelegate : public URLConnectionDelegate
{
public:
    // How the body buffer grows (realloc unless a test fails it on purpose).
    using Reallocate = void* (*)(void* buffer, std::size_t size);

    ConnectionDelegate(WWW* www, double startTime);
    ~ConnectionDelegate() override;
    ConnectionDelegate(const ConnectionDelegate&) = delete;
    ConnectionDelegate& operator=(const ConnectionDelegate&) = delete;

    // ---- The delegate's calls ---------------------------------------------------------------
    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const std::uint8_t* chunk, std::size_t n) override;
    void DidFinishLoading(URLConnection& connection) override;
    void DidFailWithError(URLConnection& connection, const std::string& localizedDescription) override;
    void DidSendBodyData(URLConnection& connection, std::int64_t bytesWritten, std::int64_t totalWritten,
                         std::int64_t totalExpected) override;
    bool CanAuthenticateAgainstProtectionSpace(URLConnection&, URLAuthenticationMethod) override { return true; }
    void DidReceiveAuthenticationChallenge(URLConnection& connection,
                                           const URLAuthenticationChallenge& challenge) override;

    // ---- Credentials -----------------------------------------------------------------------------
    // "user:password@" from the URL; fields it does not hold stay as they were.
    void ParseUserAndPassword(const char* url);

    // ---- Its state ---------------------------------------------------------------------------------
    bool finished = false;
    bool uploadFinished = false;
    // The download asked to stop: the next chunk cancels the connection.
    bool aborted = false;
    std::uint8_t* data = nullptr;
    // Null while there is no error.
    char* error = nullptr;
    char user[256] = {};
    char passwd[256] = {};
    double eta = 0.0;
    std::uint32_t estimated_size = 0;
    std::uint32_t alloc_size = 0;
    std::uint32_t size = 0;
    float uploadProgress = 0.0f;
    double startTime = 0.0;
    std::string header;
    WWW* www = nullptr;

    // Replaces the buffer's growth (null: realloc).
    void SetReallocate(Reallocate reallocate) { m_Reallocate = reallocate; }

private:
    void SetError(const char* text);
    bool GrowBuffer(std::size_t n);

    Reallocate m_Reallocate = nullptr;
    // Refused credentials are not sent again.
    bool m_CredentialsSent = false;
};
