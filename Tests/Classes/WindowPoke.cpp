// A test tool standing in for the user and the window manager: finds the
// top-level window of a title on the X display and reports its size, hides
// it, shows it, asks it to close (WM_DELETE_WINDOW), or clicks the left
// button at a point of it (a press and a release sent to the window), or
// presses keys on it (each character of a word, or one key by its name).
// Usage: ovana-window-poke <title> size|unmap|map|close|click X Y|type WORD|key NAME
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
Window FindWindow(Display* display, Window parent, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(display, parent, &name) != 0 && name != nullptr)
    {
        const bool match = title == name;
        XFree(name);
        if (match)
            return parent;
    }
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = FindWindow(display, children[i], title);
        if (children != nullptr)
            XFree(children);
    }
    return found;
}
} // namespace

int main(int argc, char** argv)
{
    const bool click = argc == 5 && std::strcmp(argv[2], "click") == 0;
    const bool keys = argc == 4 && (std::strcmp(argv[2], "type") == 0 || std::strcmp(argv[2], "key") == 0);
    if (argc != 3 && !click && !keys)
    {
        std::fprintf(stderr, "usage: %s <title> size|unmap|map|close|click X Y|type WORD|key NAME\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const std::string title = argv[1], action = argv[2];
    // The player makes its window during its start-up: up to 30 s, a try every 50 ms.
    Window window = 0;
    for (int attempt = 0; attempt < 600 && window == 0; ++attempt)
    {
        window = FindWindow(display, DefaultRootWindow(display), title);
        if (window == 0)
            usleep(50000);
    }
    if (window == 0)
    {
        std::fprintf(stderr, "no window '%s'\n", title.c_str());
        return 1;
    }
    if (action == "size")
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        std::printf("%dx%d\n", attributes.width, attributes.height);
    }
    else if (action == "unmap")
        XUnmapWindow(display, window);
    else if (action == "map")
        XMapWindow(display, window);
    else if (action == "close")
    {
        XEvent event;
        std::memset(&event, 0, sizeof(event));
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    else if (keys)
    {
        std::vector<KeySym> symbols;
        if (action == "key")
            symbols.push_back(XStringToKeysym(argv[3]));
        else
            for (const char* c = argv[3]; *c != '\0'; ++c)
                symbols.push_back(KeySym(static_cast<unsigned char>(*c)));
        for (KeySym symbol : symbols)
        {
            XEvent event;
            std::memset(&event, 0, sizeof(event));
            event.xkey.type = KeyPress;
            event.xkey.display = display;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.keycode = XKeysymToKeycode(display, symbol);
            event.xkey.same_screen = True;
            event.xkey.time = CurrentTime;
            XSendEvent(display, window, False, KeyPressMask, &event);
            XSync(display, False);
        }
    }
    else if (click)
    {
        for (int type : {ButtonPress, ButtonRelease})
        {
            XEvent event;
            std::memset(&event, 0, sizeof(event));
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = window;
            event.xbutton.root = DefaultRootWindow(display);
            event.xbutton.x = std::atoi(argv[3]);
            event.xbutton.y = std::atoi(argv[4]);
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            event.xbutton.time = CurrentTime;
            XSendEvent(display, window, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
            XSync(display, False);
            // Apart by more than a frame, so that the press is seen before the release.
            usleep(200000);
        }
    }
    else
    {
        std::fprintf(stderr, "unknown action '%s'\n", action.c_str());
        return 2;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
