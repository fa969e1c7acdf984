/*
 * Puts frames into a fixed-size X window and turns the X server's events into listener calls. Open
 * makes the connection, window and graphics context that the other methods use, and Close releases
 * them; Show and PollEvents do nothing while no display is open. Show converts a frame into
 * m_Pixels and sends it, while PollEvents drains the queue and hands key presses to HandleKey.
 * Events reach the listener only from inside PollEvents, on its caller's thread.
 */
#include "PlatformDependent/Linux/XlibWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace
{
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The key's text as UTF-8: XLookupString gives Latin-1 bytes.
void HandleKey(XKeyEvent& event, XlibWindowListener& listener)
{
    char bytes[16];
    KeySym symbol = 0;
    const int count = XLookupString(&event, bytes, sizeof(bytes), &symbol, nullptr);
    // The editing keys are matched by symbol first, because their bytes are control codes that the
    // text branch would drop.
    if (symbol == XK_Return || symbol == XK_KP_Enter)
        listener.KeyPressed(XlibWindowListener::kKeyReturn, "");
    else if (symbol == XK_Escape)
        listener.KeyPressed(XlibWindowListener::kKeyEscape, "");
    else if (symbol == XK_BackSpace)
        listener.KeyPressed(XlibWindowListener::kKeyBackspace, "");
    else
    {
        std::string text;
        for (int i = 0; i < count; ++i)
        {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            // Control codes are skipped, so Ctrl+A (0x01) leaves the text empty and nothing is
            // reported; the same goes for keys without bytes, such as Shift.
            if (c < 0x20 || c == 0x7F)
                continue;
            if (c < 0x80)
                text += static_cast<char>(c);
            else
            {
                // Latin-1 codes equal the Unicode code points, so two bytes are enough: 0xE9
                // becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
                text += static_cast<char>(0xC0 | (c >> 6));
                text += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        if (!text.empty())
            listener.KeyPressed(XlibWindowListener::kKeyText, text);
    }
}
} // namespace

bool XlibWindow::Open(int width, int height, const std::string& title, std::string& error)
{
    // Opening again replaces the earlier window, and a failed Open leaves the object closed.
    Close();
    if (width <= 0 || height <= 0)
    {
        error = "the window has no pixels";
        return false;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        const char* name = std::getenv("DISPLAY");
        error = std::string("cannot open the X display '") + (name != nullptr ? name : "") + "'";
        return false;
    }
    const int screen = DefaultScreen(display);
    // Show writes four bytes for each pixel, which shallower displays do not take.
    if (DefaultDepth(display, screen) < 24)
    {
        error = "the X display has fewer than 24 bits per pixel";
        XCloseDisplay(display);
        return false;
    }
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                              unsigned(height), 0, BlackPixel(display, screen),
                                              BlackPixel(display, screen));
    XStoreName(display, window, title.c_str());
    XSizeHints hints;
    std::memset(&hints, 0, sizeof(hints));
    // Equal minimum and maximum sizes ask the window manager not to let the user resize the
    // window.
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, window, &hints);
    // With this protocol registered, the close button sends a ClientMessage that PollEvents
    // recognises by the atom, instead of the window manager cutting the connection.
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteAtom, 1);
    // Selected before mapping, so that the first MapNotify is not missed. Button1MotionMask
    // reports motion only while the left button is down.
    XSelectInput(display, window,
                 StructureNotifyMask | ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask);
    XMapWindow(display, window);
    XFlush(display);
    // The members are set only after the last check that can fail, so IsOpen is never true for a
    // half-made window.
    m_Display = display;
    m_Window = window;
    m_DeleteAtom = deleteAtom;
    m_GC = XCreateGC(display, window, 0, nullptr);
    m_Width = width;
    m_Height = height;
    m_SeenFirstMap = false;
    return true;
}

void XlibWindow::Close()
{
    if (m_Display == nullptr)
        return;
    Display* display = AsDisplay(m_Display);
    // The context and window belong to the connection, so they go before it is closed.
    XFreeGC(display, static_cast<GC>(m_GC));
    XDestroyWindow(display, m_Window);
    XCloseDisplay(display);
    // A null display turns a second Close, including the destructor's, into a no-op and ends a
    // running PollEvents loop.
    m_Display = nullptr;
    m_GC = nullptr;
    m_Window = 0;
}

void XlibWindow::Show(const std::uint8_t* rgba32, int width, int height)
{
    if (m_Display == nullptr || width <= 0 || height <= 0)
        return;
    Display* display = AsDisplay(m_Display);
    if (width != m_Width || height != m_Height)
    {
        // The size hints move first, since the old ones still pin the window to its previous size.
        XSizeHints hints;
        std::memset(&hints, 0, sizeof(hints));
        hints.flags = PMinSize | PMaxSize;
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
        XSetWMNormalHints(display, m_Window, &hints);
        XResizeWindow(display, m_Window, unsigned(width), unsigned(height));
        m_Width = width;
        m_Height = height;
    }
    // The 24-bit visuals of X keep blue in the low byte: 0x00RRGGBB, rows top first.
    m_Pixels.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
    {
        // Rows are flipped: with a height of 3, destination row 0 reads source row 2.
        const std::uint8_t* source = rgba32 + size_t(height - 1 - y) * size_t(width) * 4;
        std::uint8_t* destination = m_Pixels.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, source += 4, destination += 4)
        {
            // Red and blue swap places, and alpha is dropped: bytes 10, 20, 30, 255 become 30, 20,
            // 10, 0.
            destination[0] = source[2];
            destination[1] = source[1];
            destination[2] = source[0];
            destination[3] = 0;
        }
    }
    const int screen = DefaultScreen(display);
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), unsigned(DefaultDepth(display, screen)),
                                 ZPixmap, 0, reinterpret_cast<char*>(m_Pixels.data()), unsigned(width),
                                 unsigned(height), 32, width * 4);
    if (image == nullptr)
        return;
    XPutImage(display, m_Window, static_cast<GC>(m_GC), image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    // The pixels are ours: the image must not free them.
    image->data = nullptr;
    // Xlib would otherwise free the data pointer together with the image, although m_Pixels owns
    // that memory and reuses it for the next frame.
    XDestroyImage(image);
    XFlush(display);
}

void XlibWindow::PollEvents(XlibWindowListener& listener)
{
    if (m_Display == nullptr)
        return;
    Display* display = AsDisplay(m_Display);
    // A listener may call Close from its callback, so the member is tested again before the local
    // pointer is used. XPending guarantees a queued event, so XNextEvent does not block.
    while (m_Display != nullptr && XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type)
        {
        case UnmapNotify:
            listener.WindowHidden();
            break;
        case MapNotify:
            // The first map is Open's own; only later ones, after the window was hidden, count as
            // shown.
            if (m_SeenFirstMap)
                listener.WindowShown();
            m_SeenFirstMap = true;
            break;
        case ButtonPress:
        case ButtonRelease:
            if (event.xbutton.button == Button1)
                listener.PointerButton(event.type == ButtonPress, event.xbutton.x, event.xbutton.y,
                                       event.xbutton.time);
            break;
        case KeyPress:
            HandleKey(event.xkey, listener);
            break;
        case MotionNotify:
            listener.PointerMoved(event.xmotion.x, event.xmotion.y, event.xmotion.time);
            break;
        case ClientMessage:
            // The first data word of a protocol message holds the protocol's atom. The window
            // stays open here; closing it is left to the listener.
            if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_DeleteAtom)
                listener.WindowClosed();
            break;
        default:
            break;
        }
    }
}
