// Waits for a top-level window with the given title on the X display and asks it
// to close as a window manager's close box does (WM_DELETE_WINDOW). With CLASS, the
// window's WM_CLASS must name that class (what a desktop entry's StartupWMClass
// matches) before it is asked.
//   x11-close-window TITLE [SECONDS [CLASS]]
// Exit codes: 0 asked, 1 no such window within the time, 2 wrong call or no display,
// 3 the window has another class.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A mapped window below root named title, or 0.
Window findWindow(Display* display, Window root, const char* title) {
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::strcmp(name, title) == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
        if (found == 0) found = findWindow(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s TITLE [SECONDS [CLASS]]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    const int tenths = (argc >= 3 ? std::atoi(argv[2]) : 30) * 10;
    Window window = 0;
    for (int i = 0; i < tenths && window == 0; ++i) {
        window = findWindow(display, DefaultRootWindow(display), argv[1]);
        if (window == 0) usleep(100000);
    }
    if (window == 0) {
        std::fprintf(stderr, "%s: no window \"%s\"\n", argv[0], argv[1]);
        return 1;
    }
    if (argc == 4) {
        XClassHint hint{};
        const bool has = XGetClassHint(display, window, &hint) != 0;
        const std::string found = has && hint.res_class != nullptr ? hint.res_class : "";
        if (has) {
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        if (found != argv[3]) {
            std::fprintf(stderr, "%s: the window's class is \"%s\", not \"%s\"\n", argv[0],
                         found.c_str(), argv[3]);
            XCloseDisplay(display);
            return 3;
        }
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
