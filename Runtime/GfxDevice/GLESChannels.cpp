/*
 * Maps a mesh channel's format to the GL type and component count it is bound with, and answers
 * the same two questions for chunk vertices by channel index.
 */
#include "Runtime/GfxDevice/GLESChannels.h"

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const unsigned kTypeByFormat[] = {kGLESTypeFloat, kGLESTypeHalfFloatOES, kGLESTypeUnsignedByte, kGLESTypeByte};
const int kDefaultComponents[kShaderChannelCount] = {3, 3, 4, 2, 2, 4};
} // namespace

unsigned GetGLESChannelType(const ChannelInfo& channel)
{
    // A format past the table gives 0 either way, but an absent channel (dimension 0) does so
    // without logging.
    if (channel.format < sizeof(kTypeByFormat) / sizeof(kTypeByFormat[0]))
        return kTypeByFormat[channel.format];
    if (channel.dimension != 0)
        ErrorString("Vertex channel has invalid type for GLES");
    return 0;
}

int GetGLESChannelComponents(const ChannelInfo& channel)
{
    return channel.format == kChannelFormatColor ? 4 : channel.dimension;
}

int GetDefaultChannelComponents(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kDefaultComponents[channel] : 0;
}

unsigned GetDefaultChannelGLType(int channel)
{
    return channel == kShaderChannelColor ? kGLESTypeUnsignedByte : kGLESTypeFloat;
}
