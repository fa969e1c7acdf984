#pragma once
// The part of GL's state that the OpenGL ES 1.1 and 2.0 devices both cache,
// and the setters over it that issue a GL call only when the cached value
// differs. The setters are templates over the device's function table (the
// ES 1.1 and ES 2.0 tables name their entry points alike) and over the
// device's state record, which derives from GLESStateCache and adds the
// current render-state records (currentBlend, currentDepth) of its own types.
// Include after the device's GL header: the GL names come from there.
//
// Sections: the cache; clear; render-state records; output state; viewport and scissor.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/GLEnumTables.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderStateRules.h"

#ifndef GL_STENCIL_BUFFER_BIT
#error "include the device's GL header before GLESStateCache.h"
#endif

// ---- The cache ----------------------------------------------------------------------------------
// -1 (or an impossible value) is "not known": the next setter issues its call.
struct GLESStateCache
{
    int depthFunc = -1;
    int depthWrite = -1;
    int blendEnabled = -1;
    int blendSrc = -1, blendDst = -1, blendSrcAlpha = -1, blendDstAlpha = -1;
    int alphaFunc = -1;
    float alphaRef = -1.0f;
    int cullMode = -1;
    bool userBackface = false;
    int scissorEnabled = -1;
    float matDiffuse[4], matAmbient[4], matSpecular[4], matEmission[4];
    float ambient[4];
    float matShininess = -1.0f;
    int colorMaterial = -1;
    float polygonOffsetFactor = -1000.0f, polygonOffsetUnits = -1000.0f;
    int colorMask = -1;
    int activeUnit = -1;
    std::uint32_t texGenPositionMask = 0, texGenNormalMask = 0;
    int viewport[4] = {0, 0, 0, 0};
    int scissorRect[4] = {0, 0, 0, 0};
    int currentStencilRef = -1;

    // Every value back to "not known".
    void ResetCache()
    {
        depthFunc = depthWrite = blendEnabled = -1;
        blendSrc = blendDst = blendSrcAlpha = blendDstAlpha = -1;
        alphaFunc = -1;
        alphaRef = -1.0f;
        cullMode = -1;
        userBackface = false;
        scissorEnabled = -1;
        for (float* values : {matDiffuse, matAmbient, matSpecular, matEmission, ambient})
            std::fill(values, values + 4, -1.0f);
        matShininess = -1.0f;
        colorMaterial = -1;
        polygonOffsetFactor = polygonOffsetUnits = -1000.0f;
        colorMask = -1;
        activeUnit = -1;
        texGenPositionMask = texGenNormalMask = 0;
        std::fill(viewport, viewport + 4, 0);
        std::fill(scissorRect, scissorRect + 4, 0);
        currentStencilRef = -1;
    }
};

namespace GLESState
{
// ---- Clear ---------------------------------------------------------------------------------------
// The buffers the flags name; a colour clear writes every channel and a depth
// clear writes depth, so the blend and depth records in use are forgotten.
// The caller drops the colour flag for a surface without colour.
template <class Functions, class State>
void Clear(const Functions& gl, State& state, std::uint32_t flags, const float color[4], float depth, int stencil)
{
    GLbitfield mask = 0;
    if (flags & kGfxClearColor)
    {
        if (state.colorMask != 15)
        {
            gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            state.colorMask = 15;
            state.currentBlend = nullptr;
        }
        gl.ClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        gl.DepthMask(GL_TRUE);
        state.depthWrite = 1;
        state.currentDepth = nullptr;
        gl.ClearDepthf(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        gl.ClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    gl.Clear(mask);
}

// ---- Render-state records -------------------------------------------------------------------------
// A stencil record's GL functions and operations, front and back, through the device's tables.
template <class Record>
void FillStencilRecord(Record& record, const GLEnumTable& compareFunctions, const GLEnumTable& stencilOps)
{
    const GfxStencilState& s = record.sourceState;
    record.funcFront = GLenum(TranslateGLEnum(compareFunctions, s.stencilFuncFront));
    record.funcBack = GLenum(TranslateGLEnum(compareFunctions, s.stencilFuncBack));
    const int front[3] = {s.stencilFailOpFront, s.stencilZFailOpFront, s.stencilPassOpFront};
    const int back[3] = {s.stencilFailOpBack, s.stencilZFailOpBack, s.stencilPassOpBack};
    for (int i = 0; i < 3; ++i)
    {
        record.opsFront[i] = GLenum(TranslateGLEnum(stencilOps, front[i]));
        record.opsBack[i] = GLenum(TranslateGLEnum(stencilOps, back[i]));
    }
}

// ---- Output state ---------------------------------------------------------------------------------
// The colour write mask, bits R, G, B, A from the low bit up.
template <class Functions>
void ApplyColorMask(const Functions& gl, GLESStateCache& cache, int mask)
{
    if (mask == cache.colorMask)
        return;
    const ColorWriteMask bits = DecodeColorWriteMask(mask);
    gl.ColorMask(bits.red, bits.green, bits.blue, bits.alpha);
    cache.colorMask = mask;
}

template <class Functions>
void ApplyBlendEnabled(const Functions& gl, GLESStateCache& cache, bool enabled)
{
    const int value = enabled ? 1 : 0;
    if (cache.blendEnabled == value)
        return;
    if (enabled)
        gl.Enable(GL_BLEND);
    else
        gl.Disable(GL_BLEND);
    cache.blendEnabled = value;
}

// True when the record's four factors are not the ones GL has; they are then
// remembered, and the caller sends them in its API's form.
template <class Record>
bool TakeBlendFactors(GLESStateCache& cache, const Record& record)
{
    if (int(record.src) == cache.blendSrc && int(record.dst) == cache.blendDst &&
        int(record.srcAlpha) == cache.blendSrcAlpha && int(record.dstAlpha) == cache.blendDstAlpha)
        return false;
    cache.blendSrc = int(record.src);
    cache.blendDst = int(record.dst);
    cache.blendSrcAlpha = int(record.srcAlpha);
    cache.blendDstAlpha = int(record.dstAlpha);
    return true;
}

// The depth test: `key` identifies the function in the cache; `enabled` false turns the test off.
template <class Functions>
void ApplyDepthTest(const Functions& gl, GLESStateCache& cache, int key, bool enabled, GLenum func)
{
    if (key == cache.depthFunc)
        return;
    if (!enabled)
        gl.Disable(GL_DEPTH_TEST);
    else
    {
        gl.DepthFunc(func);
        gl.Enable(GL_DEPTH_TEST);
    }
    cache.depthFunc = key;
}

template <class Functions>
void ApplyDepthWrite(const Functions& gl, GLESStateCache& cache, int write)
{
    if (write == cache.depthWrite)
        return;
    gl.DepthMask(write ? GL_TRUE : GL_FALSE);
    cache.depthWrite = write;
}

template <class Functions>
void ApplyStencilEnabled(const Functions& gl, bool enabled)
{
    if (enabled)
        gl.Enable(GL_STENCIL_TEST);
    else
        gl.Disable(GL_STENCIL_TEST);
}

// Face culling and the polygon offset of a raster record.
template <class Functions>
void ApplyRaster(const Functions& gl, GLESStateCache& cache, const GfxRasterState& s)
{
    if (s.cullMode != cache.cullMode)
    {
        if (s.cullMode == kCullOff)
            gl.Disable(GL_CULL_FACE);
        else
        {
            gl.CullFace(s.cullMode == kCullFront ? GL_FRONT : GL_BACK);
            gl.Enable(GL_CULL_FACE);
        }
        cache.cullMode = s.cullMode;
    }
    const float factor = s.slopeDepthBias;
    const float units = float(s.depthBias);
    if (factor == cache.polygonOffsetFactor && units == cache.polygonOffsetUnits)
        return;
    gl.PolygonOffset(factor, units);
    if (factor == 0.0f && units == 0.0f)
        gl.Disable(GL_POLYGON_OFFSET_FILL);
    else
        gl.Enable(GL_POLYGON_OFFSET_FILL);
    cache.polygonOffsetFactor = factor;
    cache.polygonOffsetUnits = units;
}

// Clockwise front faces unless exactly one of the two flips is on.
template <class Functions>
void ApplyFrontFace(const Functions& gl, bool inverted, bool userBackface)
{
    gl.FrontFace(inverted == userBackface ? GL_CW : GL_CCW);
}

// ---- Viewport and scissor -----------------------------------------------------------------------------
template <class Functions>
void SetViewport(const Functions& gl, GLESStateCache& cache, int x, int y, int width, int height)
{
    const int values[4] = {x, y, width, height};
    std::memcpy(cache.viewport, values, sizeof(values));
    gl.Viewport(x, y, width, height);
}

template <class Functions>
void SetScissorRect(const Functions& gl, GLESStateCache& cache, int x, int y, int width, int height)
{
    if (cache.scissorEnabled != 1)
    {
        gl.Enable(GL_SCISSOR_TEST);
        cache.scissorEnabled = 1;
    }
    const int values[4] = {x, y, width, height};
    std::memcpy(cache.scissorRect, values, sizeof(values));
    gl.Scissor(x, y, width, height);
}

template <class Functions>
void DisableScissor(const Functions& gl, GLESStateCache& cache)
{
    if (cache.scissorEnabled == 0)
        return;
    gl.Disable(GL_SCISSOR_TEST);
    cache.scissorEnabled = 0;
}
} // namespace GLESState
