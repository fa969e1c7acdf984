#pragma once
// A window on the X display for the player's frames: each present is read
// back and put into the window. The window manager's close ends the run as
// the platform's terminate would; unmapping and mapping the window (hiding
// and showing it) are the application resigning and becoming active; the
// left button and its drags are handed on as a finger would be, and keys as
// a hardware keyboard's. Built
// on Xlib alone (a toolkit would pull a newer GL stack in).

#include <cstdint>
#include <string>
#include <vector>

class XlibWindowListener
{
public:
    virtual ~XlibWindowListener() = default;
    virtual void WindowHidden() = 0;
    virtual void WindowShown() = 0;
    virtual void WindowClosed() = 0;
    // The left button (the finger) went down or up, or moved while down, at
    // x, y window pixels from the top left; time in the server's milliseconds.
    virtual void PointerButton(bool down, int x, int y, unsigned long time) = 0;
    virtual void PointerMoved(int x, int y, unsigned long time) = 0;
    // A key went down: the text it types (UTF-8 of Latin-1 keys), or one of
    // the editing keys.
    enum Key { kKeyText, kKeyBackspace, kKeyReturn, kKeyEscape };
    virtual void KeyPressed(Key key, const std::string& text) = 0;
};

class XlibWindow
{
public:
    XlibWindow() = default;
    ~XlibWindow() { Close(); }
    XlibWindow(const XlibWindow&) = delete;
    XlibWindow& operator=(const XlibWindow&) = delete;

    // On the display DISPLAY names; false with the reason when there is none
    // or the window cannot be made.
    bool Open(int width, int height, const std::string& title, std::string& error);
    void Close();
    bool IsOpen() const { return m_Display != nullptr; }

    // A frame of 4 bytes per pixel (red, green, blue, alpha), bottom row
    // first; the window takes the frame's size.
    void Show(const std::uint8_t* rgba32, int width, int height);
    // The events that arrived, each to the listener; the first map (the
    // window appearing) is no becoming active.
    void PollEvents(XlibWindowListener& listener);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    void* m_Display = nullptr; // Display*
    unsigned long m_Window = 0;
    unsigned long m_DeleteAtom = 0;
    void* m_GC = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    bool m_SeenFirstMap = false;
    std::vector<std::uint8_t> m_Pixels; // the frame as the window's 32-bit pixels, top row first
};
