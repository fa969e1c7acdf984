#include "Tests/Runtime/GfxDevice/opengles20/GLES20DeviceFixture.h"
