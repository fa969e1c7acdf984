#pragma once
// The vertex channel rules both OpenGL ES devices share: the GL component
// type and count of a mesh channel, and the fixed layout of chunk vertices.
// Values are the GL enumerants, identical in ES 1.1 and ES 2.0.

#include "Runtime/GfxDevice/VertexChannels.h"

const unsigned kGLESTypeByte = 0x1400;          // GL_BYTE
const unsigned kGLESTypeUnsignedByte = 0x1401;  // GL_UNSIGNED_BYTE
const unsigned kGLESTypeFloat = 0x1406;         // GL_FLOAT
const unsigned kGLESTypeHalfFloatOES = 0x8D61;  // GL_HALF_FLOAT_OES

// GL_FLOAT, GL_HALF_FLOAT_OES, GL_UNSIGNED_BYTE or GL_BYTE by format. Any
// other format on a present channel logs "Vertex channel has invalid type
// for GLES" and gives 0, which the devices do not bind.
unsigned GetGLESChannelType(const ChannelInfo& channel);
// 4 for the colour format (its four bytes), else the dimension.
int GetGLESChannelComponents(const ChannelInfo& channel);

// Chunk vertices hold every channel in its float layout: components
// 3, 3, 4, 2, 2, 4 and GL_FLOAT, except colour GL_UNSIGNED_BYTE.
int GetDefaultChannelComponents(int channel);
unsigned GetDefaultChannelGLType(int channel);
