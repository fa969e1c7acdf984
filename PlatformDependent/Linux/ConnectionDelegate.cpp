// Sections: construction; the response; the body; finish and failure;
// credentials.
#include "PlatformDependent/Linux/ConnectionDelegate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "Runtime/Network/WWW.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
const char kOutOfMemoryText[] = "WWW: out of memory";
}

// ---- Construction ----------------------------------------------------------------------------------
ConnectionDelegate::ConnectionDelegate(WWW* download, double start) : startTime(start), www(download) {}

ConnectionDelegate::~ConnectionDelegate()
{
    www = nullptr;
    std::free(data);
    std::free(error);
}

void ConnectionDelegate::SetError(const char* text)
{
    std::free(error);
    const std::size_t length = std::strlen(text);
    error = static_cast<char*>(std::malloc(length + 1));
    if (error != nullptr)
        std::memcpy(error, text, length + 1);
}

// ---- The response ------------------------------------------------------------------------------------
void ConnectionDelegate::DidReceiveResponse(URLConnection& connection, const URLResponse& response)
{
    if (response.isHTTP)
    {
        for (const auto& entry : response.headers)
            header += entry.first + ": " + entry.second + "\n";
        if (response.statusCode != 200)
        {
            SetError(Format("%d %s", response.statusCode, LocalizedStringForStatusCode(response.statusCode)).c_str());
            connection.Cancel();
            finished = true;
        }
    }
    // A length past what the counters hold is no estimate.
    if (response.expectedContentLength > 0 &&
        response.expectedContentLength <= std::int64_t(std::numeric_limits<std::uint32_t>::max()))
        estimated_size = static_cast<std::uint32_t>(response.expectedContentLength);
    uploadFinished = true;
}

// ---- The body ----------------------------------------------------------------------------------------------
bool ConnectionDelegate::GrowBuffer(std::size_t n)
{
    const std::uint32_t hint = www->GetSizeHint();
    double capacity = hint;
    if (double(alloc_size) + double(n) > double(hint))
        capacity = double(alloc_size) * 1.5 + double(n);
    // A body the byte counters cannot hold fails like memory that cannot be had.
    if (capacity > double(std::numeric_limits<std::uint32_t>::max()))
        return false;
    const std::uint32_t newCapacity = static_cast<std::uint32_t>(capacity);
    void* grown = m_Reallocate != nullptr ? m_Reallocate(data, newCapacity) : std::realloc(data, newCapacity);
    if (grown == nullptr)
        return false;
    data = static_cast<std::uint8_t*>(grown);
    alloc_size = newCapacity;
    return true;
}

void ConnectionDelegate::DidReceiveData(URLConnection& connection, const std::uint8_t* chunk, std::size_t n)
{
    if (chunk == nullptr)
        return;
    if (www == nullptr)
    {
        connection.Cancel();
        return;
    }
    {
        // Readers of the partial body never see the buffer while it moves.
        www->LockPartialData();
        const bool fits = std::uint64_t(size) + n <= std::numeric_limits<std::uint32_t>::max();
        if (!fits || (size + n > alloc_size && !GrowBuffer(n)))
        {
            www->UnlockPartialData();
            ErrorString(kOutOfMemoryText);
            // Done, with the reason: a waiter on an unfinished download would never resume.
            SetError(kOutOfMemoryText);
            finished = true;
            connection.Cancel();
            return;
        }
        if (n > 0)
            std::memcpy(data + size, chunk, n);
        size += static_cast<std::uint32_t>(n);
        www->UnlockPartialData();
    }
    eta = WWW::GetETA(size, estimated_size, startTime);
    WWW::FeedWebStream(*www, false);
    if (aborted)
        connection.Cancel();
}

// ---- Finish and failure ---------------------------------------------------------------------------------------
void ConnectionDelegate::DidFinishLoading(URLConnection&)
{
    finished = true;
    if (www != nullptr)
        WWW::FeedWebStream(*www, true);
}

void ConnectionDelegate::DidFailWithError(URLConnection&, const std::string& localizedDescription)
{
    SetError(localizedDescription.c_str());
    finished = true;
}

void ConnectionDelegate::DidSendBodyData(URLConnection&, std::int64_t, std::int64_t totalWritten,
                                         std::int64_t totalExpected)
{
    // An upload of unknown size (or none) has no fraction to give.
    if (totalExpected > 0)
        uploadProgress = static_cast<float>(totalWritten) / static_cast<float>(totalExpected);
}

// ---- Credentials ------------------------------------------------------------------------------------------------
void ConnectionDelegate::DidReceiveAuthenticationChallenge(URLConnection& connection,
                                                           const URLAuthenticationChallenge& challenge)
{
    if (challenge.method == kURLAuthenticationServerTrust)
    {
        if (challenge.trustPasses)
            connection.UseCredential(URLCredential{true, "", ""});
        else
            connection.CancelChallenge(challenge);
        return;
    }
    // A second challenge means the credentials were refused: sending them
    // again would be answered the same way for ever.
    if (m_CredentialsSent)
    {
        connection.CancelChallenge(challenge);
        return;
    }
    m_CredentialsSent = true;
    connection.UseCredential(URLCredential{false, user, passwd});
}

void ConnectionDelegate::ParseUserAndPassword(const char* url)
{
    if (url == nullptr)
        return;
    const char* rest = std::strstr(url, "://");
    rest = rest != nullptr ? rest + 3 : url;
    // Only what stands before the '@' of the address's own part is a user and
    // password; without one the host and port would be taken for them.
    const char* at = std::strchr(rest, '@');
    const char* slash = std::strchr(rest, '/');
    if (at == nullptr || (slash != nullptr && slash < at))
        return;
    const std::string userInfo(rest, at);
    std::sscanf(userInfo.c_str(), "%255[^:]:%255[^@]", user, passwd);
}
