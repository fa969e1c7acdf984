#pragma once
// Float constants shared by the math value types.

constexpr float kPI = 3.14159265358979323846f;
constexpr float kTwoPI = 2.0f * kPI;
constexpr float kHalfPI = 0.5f * kPI;
