/*
 * Captures log messages and console output for as long as an object lives. The constructor makes
 * itself the active capture and points the console at a temporary file, and the destructor puts
 * back what it found. Captures nest as a chain through the saved previous pointer, so they must
 * end in reverse order, and a message goes to the innermost one.
 */
#include "Tests/TestSupport/LogCapture.h"

#include <mutex>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
LogCapture* g_Active = nullptr;
std::mutex g_Mutex;
}

LogCapture::LogCapture()
{
    m_Previous = g_Active;
    g_Active = this;
    m_Console = tmpfile();
    m_PreviousConsole = GetConsoleStream();
    SetConsoleStream(m_Console);
    RegisterLogCallback(&LogCapture::OnLog, true);
}

LogCapture::~LogCapture()
{
    g_Active = m_Previous;
    RegisterLogCallback(m_Previous ? &LogCapture::OnLog : nullptr, true);
    // The console leaves the temporary file before that file is closed. Standard output is handed
    // back as null.
    SetConsoleStream(m_PreviousConsole == stdout ? nullptr : m_PreviousConsole);
    if (m_Console)
        fclose(m_Console);
}

void LogCapture::OnLog(const char* message, const char* stackTrace, int logType)
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    if (g_Active)
        g_Active->m_Messages.push_back({message, stackTrace, logType});
}

std::string LogCapture::Console() const
{
    std::string text;
    if (!m_Console)
        return text;
    fflush(m_Console);
    // The position is the length because writing continues at the end, where each read below
    // leaves it again.
    long end = ftell(m_Console);
    text.resize(end > 0 ? static_cast<size_t>(end) : 0);
    rewind(m_Console);
    size_t got = fread(&text[0], 1, text.size(), m_Console);
    text.resize(got);
    fseek(m_Console, 0, SEEK_END);
    return text;
}

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(const std::string& fragment) const
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    int n = 0;
    for (const CapturedLog& log : m_Messages)
        if (log.message.find(fragment) != std::string::npos)
            ++n;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(g_Mutex);
    m_Messages.clear();
}
