#pragma once
// The player's frame capture: every n-th presented frame (or only the last
// one) is read back as it is presented and written as a PNG file into a
// folder, named by its frame number.

#include <cstdint>
#include <functional>
#include <string>

class GfxDisplay;

class FrameCapture
{
public:
    // every 0: only frame lastFrame. A relative folder is taken from the
    // working folder. False (with a message) when the folder
    // cannot be made or written into.
    bool Open(const std::string& folder, int every, int lastFrame, std::string& error);
    bool IsOpen() const { return !m_Folder.empty(); }
    // Writes frame 1 as well, whatever else is due.
    void SetWritesFirstFrame(bool first) { m_WritesFirst = first; }

    // One presented frame; writes it when it is due. False when a due frame
    // could not be read back or written (logged).
    bool FramePresented(GfxDisplay& display);
    // The same for a frame of that size read by read (bottom row first, RGBA).
    bool FramePresented(int width, int height, const std::function<bool(std::uint8_t* rgba32)>& read);

    int GetWrittenCount() const { return m_Written; }
    // Due frames that could not be written: the run did not give what it was asked for.
    int GetFailedCount() const { return m_Failed; }
    // "<folder>/frame-00010.png" for frame 10.
    std::string PathForFrame(int frame) const;

private:
    std::string m_Folder;
    int m_Every = 0;
    int m_LastFrame = -1;
    bool m_WritesFirst = false;
    int m_Frame = 0;
    int m_Written = 0;
    int m_Failed = 0;
};
