/*
 * Defines the stored names once for the whole program, because the module templates take the
 * addresses of these pointers as arguments and read the text through them.
 */
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModules.h"

const char* const kCurveFieldName = "curve";
const char* const kGradientFieldName = "gradient";
const char* const kSizeModuleName = "SizeModule";
const char* const kRotationModuleName = "RotationModule";
const char* const kColorModuleName = "ColorModule";
const char* const kSizeBySpeedModuleName = "SizeBySpeedModule";
const char* const kRotationBySpeedModuleName = "RotationBySpeedModule";
const char* const kColorBySpeedModuleName = "ColorBySpeedModule";
