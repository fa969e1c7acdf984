/*
 * Counts presented frames and writes the due ones as PNG files. Open checks the folder and stores
 * it, and a stored folder is what marks the capture as open; until then frames are neither counted
 * nor written. The display overload only supplies size and a read callback to the general one,
 * which does the work.
 */
#include "PlatformDependent/Linux/FrameCapture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Runtime/GfxDevice/GfxDisplay.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The folder comes from the command line, so a relative one means relative to
// where the player was started; the engine's file layer would resolve it
// against the data folder instead.
std::string AbsoluteToWorkingFolder(const std::string& folder)
{
    if (folder[0] == '/')
        return folder;
    char working[4096];
    if (getcwd(working, sizeof(working)) == nullptr)
        return folder;
    return std::string(working) + "/" + folder;
}
} // namespace

bool FrameCapture::Open(const std::string& folder, int every, int lastFrame, std::string& error)
{
    if (folder.empty())
    {
        error = "the capture folder is empty";
        return false;
    }
    // Only the last part of the path is made, so a missing parent is an error. EEXIST also covers
    // a plain file of that name, which the S_ISDIR test below refuses.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
    {
        error = "cannot make the capture folder '" + folder + "': " + std::strerror(errno);
        return false;
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(folder.c_str(), W_OK | X_OK) != 0)
    {
        error = "cannot write frames into '" + folder + "'";
        return false;
    }
    // The members are set after the checks, so a failed Open leaves the earlier state untouched.
    m_Folder = AbsoluteToWorkingFolder(folder);
    m_Every = every;
    m_LastFrame = lastFrame;
    return true;
}

std::string FrameCapture::PathForFrame(int frame) const
{
    char name[32];
    // Five digits is a minimum width: frame 123456 gives frame-123456.png.
    std::snprintf(name, sizeof(name), "frame-%05d.png", frame);
    return m_Folder + "/" + name;
}

bool FrameCapture::FramePresented(GfxDisplay& display)
{
    return FramePresented(display.GetWidth(), display.GetHeight(), [&display](std::uint8_t* rgba32) {
        return display.ReadPixels(0, 0, display.GetWidth(), display.GetHeight(), rgba32);
    });
}

bool FrameCapture::FramePresented(int width, int height, const std::function<bool(std::uint8_t*)>& read)
{
    if (!IsOpen())
        return true;
    ++m_Frame;
    // With m_Every at 10, frames 10, 20 and 30 are due; at 0, only m_LastFrame is. Frame 1 joins
    // either when asked for, and is still written once if it was due already.
    const bool due = (m_Every > 0 ? m_Frame % m_Every == 0 : m_Frame == m_LastFrame) || (m_WritesFirst && m_Frame == 1);
    if (!due)
        return true;
    Image image(width, height, kTexFormatRGBA32);
    const std::string path = PathForFrame(m_Frame);
    if (image.GetImageData() == nullptr || !read(image.GetImageData()) ||
        !ConvertFrameToPNGFile(image, path))
    {
        ErrorString(("Cannot write the captured frame '" + path + "'").c_str());
        ++m_Failed;
        return false;
    }
    ++m_Written;
    return true;
}
