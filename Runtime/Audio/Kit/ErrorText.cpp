/*
 * Maps a result code to a fixed English sentence by walking a small table from the top. The table
 * pairs code and text explicitly, so its order need not follow the enum's values. The strings are
 * literals: callers may keep the pointer and must not free it.
 */
#include "Runtime/Audio/Kit/AudioKitTypes.h"

namespace AudioKit
{
namespace
{
// One row of the table. Codes should appear once, since the search stops at the first match and a
// second row for the same code would never be reached.
struct ErrorText
{
    Result result;
    const char* text;
};

// Our own words, one line each: the engine logs them after its own prefix.
const ErrorText kErrorTexts[] = {
    {kOK, "No error."},
    {kErrBadCommand, "This kind of object does not offer that operation."},
    {kErrChannelAlloc, "No channel was free for the sound, and none played a less important one."},
    {kErrChannelStolen, "The channel was taken to play another sound."},
    {kErrDSPConnection, "That connection would put a group or unit inside itself."},
    {kErrFileBad, "The file could not be read, or the region asked for lies outside it."},
    {kErrFileCouldNotSeek, "The sound could not be moved to that position."},
    {kErrFileEOF, "The data ended before everything needed was read."},
    {kErrFileNotFound, "There is no file at that path."},
    {kErrFormat, "The data is in no format the kit decodes."},
    {kErrInitialization, "The system is not set up for that operation."},
    {kErrInitialized, "That setting must be made before the system is initialised."},
    {kErrInternal, "The kit reached a state it never should."},
    {kErrInvalidHandle, "The handle names nothing live: a channel that ended or was taken, or an object released."},
    {kErrInvalidParam, "An argument lies outside what the operation takes."},
    {kErrInvalidSpeaker, "The output cannot take that speaker mode."},
    {kErrMemory, "There was not memory enough for the operation."},
    {kErrOutputAllocated, "The output device is in use elsewhere."},
    {kErrOutputCreateBuffer, "The output could not make its buffers."},
    {kErrOutputDriverCall, "The output device's driver failed a call."},
    {kErrOutputFormat, "The output device cannot take the kit's sample format or channel count."},
    {kErrNotReady, "The sound is not ready yet."},
    {kErrOutputInit, "The output device could not be opened."},
    {kErrUninitialized, "The system has not been initialised."},
    {kErrUnsupported, "This object does not support that operation."},
};
} // namespace

// Needs no lock or set-up, as it reads constant data alone, and it does not return null, so the
// answer can go straight into a log line.
const char* GetErrorText(Result result)
{
    for (const ErrorText& entry : kErrorTexts)
        if (entry.result == result)
            return entry.text;
    // Reached by a code with no row, such as one newly added to the enum without a text.
    return "Unknown error.";
}
} // namespace AudioKit
