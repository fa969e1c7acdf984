/*
 * Sends a message to the script callback, then to the listeners, then to the console stream. The
 * LogMessage forms end in LogMessageImpl, which maps the mode bits twice: to a log type for
 * callback and listeners, and to a level for the console. A per-thread flag drops messages logged
 * while that thread is already inside the routine. The registered hooks and the stream are plain
 * globals without a lock, so changing them must not overlap with logging on another thread.
 */
#include "Runtime/Utilities/LogAssert.h"

#include "Runtime/Threads/Thread.h"

#include <cstring>
#include <vector>

// Sections: global state; mode mapping; the log routine; console output.

// ---- Global state -------------------------------------------------------------
namespace
{
LogCallback g_ScriptCallback = nullptr;
bool g_CallbackOnAnyThread = false;
LogPreprocessor g_Preprocessor = nullptr;
// Per thread, so a message in progress on one thread does not silence the others.
thread_local int t_InsideLog = 0;
// A null pointer is set before any constructor runs, so static constructors in other files can
// already add listeners.
std::vector<LogListener>* g_Listeners = nullptr;
FILE* g_ConsoleStream = nullptr;
// Until SetLogMainThreadToCurrent runs, this is the thread that ran the static initialisers.
Thread::ThreadID g_MainThread = Thread::GetCurrentThreadID();

// The destructor clears the flag on every way out, exceptions included. It sets 0 instead of
// restoring the old value, so a guard may only be made while the flag is clear.
struct ReentranceGuard
{
    ReentranceGuard() { t_InsideLog = 1; }
    ~ReentranceGuard() { t_InsideLog = 0; }
};

// Builds a fresh va_list per call, because one that a listener has consumed cannot be handed to
// the next.
void CallListener(LogListener listener, int logType, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    listener(logType, format, args);
    va_end(args);
}

void PrintConsoleAtLevel(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsole(level, format, args);
    va_end(args);
}
} // namespace

void RegisterLogCallback(LogCallback callback, bool anyThread)
{
    // There is one slot: a new callback replaces the old one, and null turns it off.
    g_ScriptCallback = callback;
    g_CallbackOnAnyThread = anyThread;
}

void RegisterLogPreprocessor(LogPreprocessor preprocessor) { g_Preprocessor = preprocessor; }

void AddLogListener(LogListener listener)
{
    if (g_Listeners == nullptr)
        g_Listeners = new std::vector<LogListener>();
    g_Listeners->push_back(listener);
}

void ClearLogListeners()
{
    delete g_Listeners;
    g_Listeners = nullptr;
}

void SetLogMainThreadToCurrent() { g_MainThread = Thread::GetCurrentThreadID(); }

// ---- Mode mapping ---------------------------------------------------------------
int LogTypeFromMode(unsigned mode)
{
    // The first match wins, so order matters: kLogModeManagedException (0x20104) also carries
    // 0x100, which is in the error mask below, and would become a plain error if tested later.
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x2)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

int ConsoleLevelFromMode(unsigned mode)
{
    // An unmatched mode falls to error here but to log in LogTypeFromMode: mode 0 gives
    // kConsoleError and kLogTypeLog. kLogModeManagedException contains 0x4, so its console level
    // is kConsoleLog.
    if (mode & 0x404)
        return kConsoleLog;
    if (mode & 0x280)
        return kConsoleWarning;
    if (mode & 0x2)
        return kConsoleAssert;
    return kConsoleError;
}

// ---- The log routine --------------------------------------------------------------
void LogMessage(const char* message, int errorNumber, const char* file, int line, unsigned mode,
                int instanceID, int identifier)
{
    LogMessageImpl(message, "", "", errorNumber, file, line, mode, instanceID, identifier);
}

void LogMessageString(const std::string& message, int errorNumber, const char* file, int line,
                      unsigned mode, int instanceID, int identifier)
{
    LogMessage(message.c_str(), errorNumber, file, line, mode, instanceID, identifier);
}

void LogMessageImpl(const char* message, const char* scriptStackTrace, const char* consoleStackTrace,
                    int errorNumber, const char* file, int line, unsigned mode, int /*instanceID*/,
                    int /*identifier*/)
{
    if (message == nullptr)
        message = "";
    if (file == nullptr)
        file = "";
    if (scriptStackTrace == nullptr)
        scriptStackTrace = "";

    const int logType = LogTypeFromMode(mode);
    // Must come before the guard is made, whose destructor would otherwise clear the outer call's
    // flag.
    if (t_InsideLog == 1)
        return;
    ReentranceGuard guard;

    // Copies let the preprocessor rewrite traces, file name and line; the message itself is not
    // passed to it.
    std::string scriptTrace = scriptStackTrace;
    std::string consoleTrace = consoleStackTrace ? consoleStackTrace : "";
    std::string fileName = file;
    if (g_Preprocessor)
        g_Preprocessor(scriptTrace, consoleTrace, fileName, line);

    // A message from another thread skips only the callback; listeners and console still get it.
    if (g_ScriptCallback && (g_CallbackOnAnyThread || Thread::EqualsCurrentThreadID(g_MainThread)))
        g_ScriptCallback(message, scriptTrace.c_str(), logType);

    std::string consoleText = message;
    // Null, not emptiness, decides here. LogMessage passes "", so "hi" becomes "hi" plus a newline
    // and takes the multi-line layout below.
    if (consoleStackTrace != nullptr)
    {
        consoleText += '\n';
        consoleText += consoleTrace;
    }

    if (g_Listeners)
    {
        // Listeners get the bare message without trace or file. They must not add or clear
        // listeners, as that changes the vector being walked.
        for (LogListener listener : *g_Listeners)
        {
            if (errorNumber != 0)
                CallListener(listener, logType, "%s (Error: %d)\n\n", message, errorNumber);
            else
                CallListener(listener, logType, "%s\n\n", message);
        }
    }

    const int level = ConsoleLevelFromMode(mode);
    const bool multiLine = consoleText.find('\n') != std::string::npos;
    // The %li conversions need long arguments; an int passed through the variadic call would not
    // match.
    const long lineNumber = line;
    const long error = errorNumber;
    if (multiLine)
    {
        if (errorNumber == 0)
            PrintConsoleAtLevel(level, "%s \n(Filename: %s Line: %li)\n\n", consoleText.c_str(), fileName.c_str(), lineNumber);
        else
            PrintConsoleAtLevel(level, "%s \n(Error: %li Filename: %s Line: %li)\n\n", consoleText.c_str(), error, fileName.c_str(), lineNumber);
    }
    else
    {
        if (errorNumber == 0)
            PrintConsoleAtLevel(level, "%s (Filename: %s Line: %li)\n", consoleText.c_str(), fileName.c_str(), lineNumber);
        else
            PrintConsoleAtLevel(level, "%s (Error: %li Filename: %s Line: %li)\n", consoleText.c_str(), error, fileName.c_str(), lineNumber);
    }
}

// ---- Console output -------------------------------------------------------------------
void SetConsoleStream(FILE* stream) { g_ConsoleStream = stream; }
FILE* GetConsoleStream() { return g_ConsoleStream ? g_ConsoleStream : stdout; }

void PrintConsole(int /*level*/, const char* format, va_list args)
{
    if (g_ConsoleStream == nullptr)
        g_ConsoleStream = stdout;
    if (g_ConsoleStream == nullptr)
        return;
    vfprintf(g_ConsoleStream, format, args);
    // Flushing each time keeps text from being lost in the stream's buffer if the process dies
    // next.
    fflush(g_ConsoleStream);
}

#define OVANA_DEFINE_CONSOLE_PRINTER(name, level) \
    void name(const char* format, ...)             \
    {                                              \
        va_list args;                              \
        va_start(args, format);                    \
        PrintConsole(level, format, args);         \
        va_end(args);                              \
    }

OVANA_DEFINE_CONSOLE_PRINTER(PrintConsoleError, kConsoleError)
OVANA_DEFINE_CONSOLE_PRINTER(PrintConsoleAssert, kConsoleAssert)
OVANA_DEFINE_CONSOLE_PRINTER(PrintConsoleWarning, kConsoleWarning)
OVANA_DEFINE_CONSOLE_PRINTER(PrintConsoleLog, kConsoleLog)
OVANA_DEFINE_CONSOLE_PRINTER(PrintfConsole, kConsolePlain)

void PrintLinesToConsole(const char* text)
{
    if (text == nullptr)
        return;
    auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const char* p = text;
    // Runs of breaks count as one, here and after each line, so "a\r\n\nb" prints two lines and no
    // blank ones.
    while (*p && isBreak(*p))
        ++p;
    while (*p)
    {
        const char* start = p;
        while (*p && !isBreak(*p))
            ++p;
        // The piece has no terminator of its own, so it is copied; printing it through "%s" keeps
        // percent signs in the text literal.
        std::string lineText(start, p);
        PrintConsoleAtLevel(kConsolePlain, "%s\n", lineText.c_str());
        while (*p && isBreak(*p))
            ++p;
    }
}
