#pragma once
// The ES 1.x client arrays: a pass's channel bindings become vertex, colour,
// normal and texture-coordinate arrays. One process-wide mask remembers which
// arrays are enabled, so an array is enabled or disabled only on a change;
// the device empties it whenever it resets its state. The pointer of each
// array and the bound array buffer are remembered too, so a repeated draw of
// the same data sets nothing again.
//
// Bits of the mask are the channel-assignment targets: 1 position, 2 colour,
// 3 normal, 5 + k texture coordinates of unit k.

#include <cstdint>

#include "Runtime/GfxDevice/opengles/GLESFunctions.h"
#include "Runtime/Shaders/ChannelAssigns.h"

// Where each mesh channel's data is for one draw (a GL buffer offset or an
// address in client memory), with its layout.
struct ClientChannelArrays
{
    const void* pointers[kShaderChannelCount] = {};
    GLsizei strides[kShaderChannelCount] = {};
    GLint componentCounts[kShaderChannelCount] = {};
    GLenum types[kShaderChannelCount] = {};
};

const int kMaxTexUnitsGLES = 8;

inline std::uint32_t ClientArrayBit(int target) { return 1u << target; }
inline std::uint32_t TexCoordArrayBit(int unit) { return 1u << (kVertexCompTexCoord0 + unit); }

// The arrays of the pass's targets whose sources the buffer has; `missing`
// is the mask of source channels (1 << channel) the buffer lacks. Units that
// generate texture coordinates from positions or normals get those channels
// as 3-component coordinates.
void SetupVertexChannelsGLES(const ChannelAssigns& channels, const ClientChannelArrays& arrays,
                             std::uint32_t missing);

// Enables (when not enabled) and points one array (when it points elsewhere);
// the immediate mode's way in.
void SetClientArrayGLES(int target, GLint size, GLenum type, GLsizei stride, const void* pointer);
// glBindBuffer (GL_ARRAY_BUFFER) when another buffer is bound; pointers
// given after it are offsets into that buffer (0: client memory).
void BindArrayBufferGLES(GLuint buffer);
// Disables the arrays the mask says are enabled and empties it.
void DisableClientArraysGLES();
// Disables every array whatever the mask says and empties it (a device reset).
void ResetClientArraysGLES();
std::uint32_t GetClientArrayMaskGLES();

// What the remembered state says of the arrays. Vertex-array objects hold
// their own arrays: recording into a new one starts from nothing, and
// leaving it puts back what the default arrays hold.
struct ClientArrayState
{
    struct Array
    {
        GLuint buffer;
        GLint size;
        GLenum type;
        GLsizei stride;
        const void* pointer;
    };
    std::uint32_t enabled = 0;
    int clientActiveUnit = -1;
    GLuint arrayBuffer = ~0u;
    Array arrays[kVertexCompCount] = {};
};
ClientArrayState SaveClientArraysGLES();
// Puts back what was saved before a vertex-array object was bound; the array
// buffer binding and the client unit are no part of one and stay as they are.
void RestoreClientArraysGLES(const ClientArrayState& state);
// A deleted buffer unbinds itself, and arrays that pointed into it point nowhere.
void ForgetArrayBufferGLES(GLuint buffer);
// Nothing is known: an empty mask and every pointer unknown.
void ForgetClientArraysGLES();
