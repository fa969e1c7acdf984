#pragma once
// Channel masks (one bit per shader channel) the mesh tests build meshes with.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

const std::uint32_t kPosition = 1u << kShaderChannelVertex;
const std::uint32_t kNormal = 1u << kShaderChannelNormal;
const std::uint32_t kColor = 1u << kShaderChannelColor;
const std::uint32_t kUV = 1u << kShaderChannelTexCoord0;
const std::uint32_t kUV2 = 1u << kShaderChannelTexCoord1;
const std::uint32_t kTangent = 1u << kShaderChannelTangent;
const std::uint32_t kVNU = kPosition | kNormal | kUV; // 0x0B
