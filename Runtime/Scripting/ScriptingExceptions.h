#pragma once
// Managed exceptions in both directions: internal calls raise them into the
// calling script, and calls into scripts log the ones scripts throw.
//
// Sections: raising; logging; stack-trace text.
//
// Raising sets the exception as the runtime's pending exception and returns:
// the internal call must return at once (so its destructors run), and the
// runtime throws the exception into the managed caller on the way back.

#include <string>

#include "Runtime/Scripting/ScriptingTypes.h"

// ---- Raising -------------------------------------------------------------------------------
enum : int { kRaiseMessageBufferSize = 5120 };

void RaiseNullExceptionObject(MonoObject* object);
// Of a class of the class library; the message is cut to 5119 characters.
void RaiseManagedException(const char* nameSpace, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
void RaiseOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// OvanaEngine.OvanaException of the engine image.
void RaiseOvanaException(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Logging ---------------------------------------------------------------------------------
// One log entry (mode 0x20104) against the object: prefix and message, the
// processed stack trace, and the file and line of the frame that matters.
void LogScriptingException(MonoObject* exception, int instanceID, const char* prefix);

// ---- Stack-trace text -------------------------------------------------------------------------
std::string ProcessStackTraceForLog(const std::string& stackTrace);
// The frame of "(at path:line)" references that matters: the first, unless it
// is an absolute path outside the data folder and a later frame is relative.
// "" and -1 without any frame.
void FindFileAndLineInStackTrace(const std::string& text, std::string& file, int& line);
