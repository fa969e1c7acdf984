// The debug family (OvanaEngine.Debug) and the log writer
// (OvanaEngine.OvanaLogWriter): script messages into the engine log.

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/OvanaEngineDebug.h"

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ObjectBindings.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Script messages are filed under this line of the generated unit.
const int kScriptLogLine = 43;

void Debug_Internal_Log(int level, MonoString* message, MonoObject* context)
{
    LogMessageString(ScriptingStringToUTF8(message), 0, OVANA_SOURCE_FILE, kScriptLogLine, ScriptLogModeForLevel(level),
                     GetInstanceIDFromScriptingWrapper(context));
}

// Nothing pauses a player.
void Debug_Break() {}
// Nothing draws debug lines in a player.
void Debug_INTERNAL_CALL_DrawLine(void*, void*, void*, float, MonoBoolean) {}

void OvanaLogWriter_WriteStringToOvanaLog(MonoString* text)
{
    if (text == nullptr)
        return;
    PrintfConsole("%s", ScriptingStringToUTF8(text).c_str());
}

const InternalCallEntry kLogWriterCalls[] = {
    {"OvanaEngine.OvanaLogWriter::WriteStringToOvanaLog", InternalCall(&OvanaLogWriter_WriteStringToOvanaLog)},
};

const InternalCallEntry kDebugCalls[] = {
    {"OvanaEngine.Debug::Internal_Log", InternalCall(&Debug_Internal_Log)},
    {"OvanaEngine.Debug::Break", InternalCall(&Debug_Break)},
    {"OvanaEngine.Debug::INTERNAL_CALL_DrawLine", InternalCall(&Debug_INTERNAL_CALL_DrawLine)},
};
}

unsigned ScriptLogModeForLevel(int level)
{
    switch (level)
    {
    case 0:
        return kLogModeScriptLog;
    case 1:
        return kLogModeScriptWarning;
    default:
        return kLogModeScriptError;
    }
}

const InternalCallFamily kLogWriterInternalCalls = MakeInternalCallFamily("OvanaEngine.OvanaLogWriter", kLogWriterCalls);
const InternalCallFamily kDebugInternalCalls = MakeInternalCallFamily("OvanaEngine.Debug", kDebugCalls);
