#include "Runtime/Audio/Kit/AudioKitTypes.h"

namespace AudioKit
{
namespace
{
struct ErrorText
{
    Result result;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {kOK, "No errors."},
    {kErrBadCommand, "Tried to call a function on a data type that does not allow this type of functionality."},
    {kErrChannelAlloc, "Error trying to allocate a channel."},
    {kErrChannelStolen, "The specified channel has been reused to play another sound."},
    {kErrDSPConnection, "DSP connection error. Connection possibly caused a cyclic dependency."},
    {kErrFileBad, "Error loading file."},
    {kErrFileCouldNotSeek, "Couldn't perform seek operation."},
    {kErrFileEOF, "End of file unexpectedly reached while trying to read essential data (truncated data?)."},
    {kErrFileNotFound, "File not found."},
    {kErrFormat, "Unsupported file or audio format."},
    {kErrInitialization, "The audio kit was not initialized correctly to support this function."},
    {kErrInitialized, "Cannot call this command after System::init."},
    {kErrInternal, "An error occurred that wasn't supposed to. Contact support."},
    {kErrInvalidHandle, "An invalid object handle was used."},
    {kErrInvalidParam, "An invalid parameter was passed to this function."},
    {kErrInvalidSpeaker, "An invalid speaker was passed to this function based on the current speaker mode."},
    {kErrMemory, "Not enough memory or resources."},
    {kErrNotReady, "Operation could not be performed because specified sound is not ready."},
    {kErrOutputAllocated, "Error initializing output device, but more specifically, the output device is already in use and cannot be reused."},
    {kErrOutputCreateBuffer, "Error creating hardware sound buffer."},
    {kErrOutputDriverCall, "A call to a standard soundcard driver failed, which could possibly mean a bug in the driver or resources were missing or exhausted."},
    {kErrOutputFormat, "Soundcard does not support the minimum features needed for this soundsystem (16bit stereo output)."},
    {kErrOutputInit, "Error initializing output device."},
    {kErrUninitialized, "This command failed because System::init or System::setDriver was not called."},
    {kErrUnsupported, "A command issued was not supported by this object. Possibly a plugin without certain callbacks specified."},
};
} // namespace

const char* GetErrorText(Result result)
{
    for (const ErrorText& entry : kErrorTexts)
        if (entry.result == result)
            return entry.text;
    return "Unknown error.";
}
} // namespace AudioKit
