#pragma once
// The engine's one routine for errors, warnings, assertions and log messages,
// and the console writer beneath it.
//
// Sections: mode bits and log types; the log routine; console output; macros.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Utilities/SourceFile.h"

// ---- Mode bits and log types ----------------------------------------------
enum LogMode : unsigned
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeWarning = 0x200,
    kLogModeScriptLog = 0x4400,
    kLogModeScriptWarning = 0x4200,
    kLogModeScriptError = 0x4100,
    kLogModeManagedException = 0x20104,
    kLogModeOutOfMemory = 0x8011,
};

enum LogType
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

enum ConsoleLevel
{
    kConsoleError = 0,
    kConsoleAssert = 1,
    kConsoleWarning = 2,
    kConsoleLog = 3,
    kConsolePlain = 5,
};

// ---- The log routine --------------------------------------------------------
using LogCallback = void (*)(const char* message, const char* stackTrace, int logType);
using LogListener = void (*)(int logType, const char* format, va_list args);
using LogPreprocessor = void (*)(std::string& scriptStackTrace, std::string& consoleStackTrace,
                                 std::string& file, int& line);

void LogMessage(const char* message, int errorNumber, const char* file, int line, unsigned mode,
                int instanceID = 0, int identifier = 0);
void LogMessageString(const std::string& message, int errorNumber, const char* file, int line,
                      unsigned mode, int instanceID = 0, int identifier = 0);
// consoleStackTrace may be null (no stack trace on the console).
void LogMessageImpl(const char* message, const char* scriptStackTrace, const char* consoleStackTrace,
                    int errorNumber, const char* file, int line, unsigned mode, int instanceID,
                    int identifier);

int LogTypeFromMode(unsigned mode);
int ConsoleLevelFromMode(unsigned mode);

void RegisterLogCallback(LogCallback callback, bool anyThread);
void RegisterLogPreprocessor(LogPreprocessor preprocessor);
void AddLogListener(LogListener listener);
void ClearLogListeners();

// The thread whose messages reach a script callback that did not ask for any
// thread. The threads layer records the main thread here at start-up.
void SetLogMainThreadToCurrent();

// ---- Console output ---------------------------------------------------------
void PrintConsole(int level, const char* format, va_list args);
void PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintfConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintLinesToConsole(const char* text);

// Redirects console output (standard output when null). The player uses it for
// its log file; tests use it to read what was printed.
void SetConsoleStream(FILE* stream);
FILE* GetConsoleStream();

// ---- Macros -------------------------------------------------------------------
#define LOG_AT(message, mode, instanceID) \
    LogMessageString((message), 0, OVANA_SOURCE_FILE, __LINE__, (mode), (instanceID), 0)
#define ErrorString(message) LOG_AT(message, kLogModeError, 0)
#define ErrorStringObject(message, instanceID) LOG_AT(message, kLogModeError, instanceID)
#define WarningString(message) LOG_AT(message, kLogModeWarning, 0)
#define WarningStringObject(message, instanceID) LOG_AT(message, kLogModeWarning, instanceID)
#define LogString(message) LOG_AT(message, kLogModeLog, 0)
#define AssertString(message) LOG_AT(message, kLogModeAssert, 0)
#define LogStringMode(message, mode) LOG_AT(message, mode, 0)
