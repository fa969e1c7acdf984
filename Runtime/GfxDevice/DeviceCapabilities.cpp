#include "Runtime/GfxDevice/DeviceCapabilities.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

#include "Runtime/Utilities/LogAssert.h"

DeviceCapabilities& GetDeviceCapabilities()
{
    static DeviceCapabilities capabilities;
    return capabilities;
}

std::string ExtractDriverVersion(const std::string& version)
{
    // The first three blank-separated words, and where the fourth begins.
    size_t position = 0;
    std::vector<std::string> words;
    while (words.size() < 3)
    {
        position = version.find_first_not_of(' ', position);
        if (position == std::string::npos)
            return "n/a";
        const size_t end = std::min(version.find(' ', position), version.size());
        words.push_back(version.substr(position, end - position));
        position = end;
    }
    const bool recognised = words[0] == "OpenGL" && words[1].compare(0, 2, "ES") == 0 &&
                            std::isdigit(static_cast<unsigned char>(words[2][0]));
    const size_t rest = version.find_first_not_of(' ', position);
    if (!recognised || rest == std::string::npos)
        return "n/a";
    return version.substr(rest);
}

float EstimateVideoMemoryMB(float physicalMemoryMB)
{
    float power = 1.0f;
    while (power < physicalMemoryMB)
        power *= 2.0f;
    return std::max(std::min(power / 4.0f, power - physicalMemoryMB), physicalMemoryMB / 16.0f);
}

void PrintGLInfo(DeviceCapabilities& caps, const char* renderer, const char* vendor, const char* version,
                 const char* extensions, float physicalMemoryMB)
{
    caps.rendererString = renderer != nullptr ? renderer : "<unknown>";
    caps.vendorString = vendor != nullptr ? vendor : "<unknown>";
    caps.versionString = version != nullptr ? version : "<unknown>";
    caps.fullVersionString = caps.versionString;
    caps.driverVersionString = ExtractDriverVersion(caps.versionString);
    caps.videoMemoryMB = EstimateVideoMemoryMB(physicalMemoryMB);

    PrintfConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintfConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintfConsole("Version:  %s\n", caps.versionString.c_str());
    PrintfConsole("%s\n", extensions != nullptr ? extensions : "glGetString(GL_EXTENSIONS) - failure");
}
