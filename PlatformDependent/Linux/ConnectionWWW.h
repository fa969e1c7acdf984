#pragma once
// The Linux download object: a WWW whose body, size hint and done flag are
// its ConnectionDelegate's. Made only by a request constructor (none in this
// player) or a test, which also drives its connection.

#include "PlatformDependent/Linux/ConnectionDelegate.h"
#include "Runtime/Network/WWW.h"

class ConnectionWWW : public WWW
{
public:
    ConnectionWWW(const std::string& url, double startTime)
        : WWW(url), m_Delegate(this, startTime), m_Connection(m_Delegate)
    {
    }

    bool IsDone() const override { return m_Delegate.finished; }
    const std::uint8_t* GetPartialData() const override { return m_Delegate.data; }
    std::size_t GetPartialSize() const override { return m_Delegate.size; }
    std::uint32_t GetSizeHint() const override { return m_Delegate.estimated_size; }
    float GetProgress() const override
    {
        if (m_Delegate.finished)
            return 1.0f;
        if (m_Delegate.estimated_size == 0)
            return 0.0f;
        const float share = float(m_Delegate.size) / float(m_Delegate.estimated_size);
        return share < 1.0f ? share : 1.0f;
    }

    ConnectionDelegate& GetDelegate() { return m_Delegate; }
    URLConnection& GetConnection() { return m_Connection; }

private:
    ~ConnectionWWW() override = default;

    ConnectionDelegate m_Delegate;
    URLConnection m_Connection;
};
