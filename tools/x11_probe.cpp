// What the end-to-end tests need from the X server beyond what xdotool offers.
//
//   x11_probe watch          prints, one line each and as they happen, every bell the server
//                            rings ("bell <name>", "-" for an unnamed bell), every top-level
//                            window mapped ("map <id> <width>x<height> <override> <WM_NAME>")
//                            and every time a client takes the clipboard, which a copy does
//                            even when the same client already held it ("clipboard <owner>");
//                            runs until the server goes away
//   x11_probe mark <name>    rings a bell named <name>; the watcher prints it after every bell
//                            the server rang before it
//   x11_probe close <id>     asks a window to close, as a window manager does: a
//                            WM_DELETE_WINDOW message of the WM_PROTOCOLS protocol
//   x11_probe name <id>      prints the window's WM_NAME, which may be empty, and fails when
//                            the window has none
//   x11_probe grab <id>|root <x> <y> <width> <height>
//                            writes that area of the window (or of the whole screen) as one
//                            grey level from 0 to 255 a pixel, row by row; fails when the area
//                            is not all inside the window. A tenth of the time a screenshot
//                            tool takes, which matters to tests that look many times a second

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Windows may be gone by the time they are looked at: that is no reason to stop.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Display* openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: cannot open display %s\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
        std::exit(2);
    }
    return display;
}

// The first event code of the XKB extension, which the server must have.
int useXkb(Display* display) {
    int opcode = 0, event = 0, error = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "x11_probe: the server has no XKB extension\n");
        std::exit(2);
    }
    return event;
}

std::optional<std::string> windowName(Display* display, Window window) {
    XTextProperty property{};
    if (!XGetWMName(display, window, &property)) {
        return std::nullopt;
    }
    std::string name;
    if (property.value) {
        name.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return name;
}

std::string atomName(Display* display, Atom atom) {
    if (atom == None) {
        return "-";
    }
    char* text = XGetAtomName(display, atom);
    std::string name = text ? text : "?";
    if (text) {
        XFree(text);
    }
    return name;
}

// The first event code of the XFIXES extension, which the server must have.
int useXfixes(Display* display) {
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "x11_probe: the server has no XFIXES extension\n");
        std::exit(2);
    }
    return event;
}

int watch() {
    Display* display = openDisplay();
    XSetErrorHandler(ignoreErrors);
    const int xkbEvent = useXkb(display);
    const int xfixesEvent = useXfixes(display);
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XFixesSelectSelectionInput(display, DefaultRootWindow(display),
                               XInternAtom(display, "CLIPBOARD", False),
                               XFixesSetSelectionOwnerNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == xkbEvent) {
            const auto& xkb = reinterpret_cast<const XkbAnyEvent&>(event);
            if (xkb.xkb_type == XkbBellNotify) {
                const auto& bell = reinterpret_cast<const XkbBellNotifyEvent&>(event);
                std::printf("bell %s\n", atomName(display, bell.name).c_str());
            }
        } else if (event.type == xfixesEvent + XFixesSelectionNotify) {
            const auto& selection = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
            std::printf("clipboard 0x%lx\n", selection.owner);
        } else if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display)) {
            const Window window = event.xmap.window;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes)) {
                continue;
            }
            const std::optional<std::string> name = windowName(display, window);
            std::printf("map 0x%lx %dx%d %s %s\n", window, attributes.width, attributes.height,
                        attributes.override_redirect ? "override" : "managed",
                        name ? name->c_str() : "");
        }
        std::fflush(stdout);
    }
}

int mark(const char* name) {
    Display* display = openDisplay();
    useXkb(display);
    const Atom atom = XInternAtom(display, name, False);
    if (!XkbBell(display, None, 0, atom)) {
        std::fprintf(stderr, "x11_probe: the bell was not rung\n");
        return 1;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

std::optional<Window> parseWindow(const char* text) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 0);
    if (end == text || *end != '\0' || value == 0) {
        return std::nullopt;
    }
    return static_cast<Window>(value);
}

int close(Window window) {
    Display* display = openDisplay();
    XClientMessageEvent message{};
    message.type = ClientMessage;
    message.window = window;
    message.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.format = 32;
    message.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, reinterpret_cast<XEvent*>(&message))) {
        std::fprintf(stderr, "x11_probe: the close request was not sent\n");
        return 1;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

int name(Window window) {
    Display* display = openDisplay();
    const std::optional<std::string> text = windowName(display, window);
    XCloseDisplay(display);
    if (!text) {
        std::fprintf(stderr, "x11_probe: window 0x%lx has no WM_NAME\n", window);
        return 1;
    }
    std::printf("%s\n", text->c_str());
    return 0;
}

// One colour channel of a pixel, scaled to 0..255 whatever the visual's depth.
unsigned long channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1UL) == 0) {
        ++shift;
    }
    const unsigned long maximum = mask >> shift;
    return ((pixel & mask) >> shift) * 255UL / maximum;
}

int grab(Window window, int x, int y, unsigned width, unsigned height) {
    Display* display = openDisplay();
    XSetErrorHandler(ignoreErrors);
    XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) {
        XCloseDisplay(display);
        std::fprintf(stderr, "x11_probe: the area cannot be read\n");
        return 1;
    }
    std::string grey(static_cast<std::size_t>(width) * height, '\0');
    for (unsigned row = 0; row < height; ++row) {
        for (unsigned column = 0; column < width; ++column) {
            const unsigned long pixel =
                XGetPixel(image, static_cast<int>(column), static_cast<int>(row));
            // Luma by Rec. 709, as the screenshot tools compute grey; white stays 255.
            const unsigned long luma = (2126 * channel(pixel, image->red_mask) +
                                        7152 * channel(pixel, image->green_mask) +
                                        722 * channel(pixel, image->blue_mask) + 5000) /
                                       10000;
            grey[static_cast<std::size_t>(row) * width + column] = static_cast<char>(luma);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return std::fwrite(grey.data(), 1, grey.size(), stdout) == grey.size() ? 0 : 1;
}

std::optional<int> parseNumber(const char* text, long lowest) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lowest || value > 100000) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

int usage() {
    std::fprintf(stderr, "usage: x11_probe watch | mark <name> | close <window> | name <window> |"
                         " grab <window>|root <x> <y> <width> <height>\n");
    return 2;
}

int grabArea(char* arguments[]) {
    std::optional<Window> window;
    if (std::strcmp(arguments[0], "root") == 0) {
        Display* display = openDisplay();
        window = DefaultRootWindow(display);
        XCloseDisplay(display);
    } else {
        window = parseWindow(arguments[0]);
    }
    const std::optional<int> x = parseNumber(arguments[1], -100000);
    const std::optional<int> y = parseNumber(arguments[2], -100000);
    const std::optional<int> width = parseNumber(arguments[3], 1);
    const std::optional<int> height = parseNumber(arguments[4], 1);
    if (!window || !x || !y || !width || !height) {
        return usage();
    }
    return grab(*window, *x, *y, static_cast<unsigned>(*width), static_cast<unsigned>(*height));
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "watch") == 0) {
        return watch();
    }
    if (argc == 3 && std::strcmp(argv[1], "mark") == 0) {
        return mark(argv[2]);
    }
    if (argc == 3 && (std::strcmp(argv[1], "close") == 0 || std::strcmp(argv[1], "name") == 0)) {
        const std::optional<Window> window = parseWindow(argv[2]);
        if (!window) {
            return usage();
        }
        return argv[1][0] == 'c' ? close(*window) : name(*window);
    }
    if (argc == 7 && std::strcmp(argv[1], "grab") == 0) {
        return grabArea(argv + 2);
    }
    return usage();
}
