#pragma once
// Records what the log routine hands to a script log callback and what it
// prints on the console, so tests can assert on the engine's messages.

#include <cstdio>
#include <string>
#include <vector>

struct CapturedLog
{
    std::string message;
    std::string stackTrace;
    int logType;
};

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<CapturedLog>& Messages() const { return m_Messages; }
    // Everything printed on the console since the capture began.
    std::string Console() const;
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear();

private:
    static void OnLog(const char* message, const char* stackTrace, int logType);
    std::vector<CapturedLog> m_Messages;
    FILE* m_Console;
    FILE* m_PreviousConsole;
    LogCapture* m_Previous;
};
