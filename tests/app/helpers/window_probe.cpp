// Test helper standing in for a window manager on an X server (Xvfb): starts a program, waits
// until its top-level window with the given title is mapped, checks that the program is still
// up after some idle seconds, saves the window's picture as the screen shows it, asks the
// window to close as a window manager does (WM_DELETE_WINDOW) and answers the program's exit
// code.
//   zd_window_probe TITLE OUT.png IDLE_SECONDS PROGRAM [ARGS...]
// With ZD_PROBE_RESIZE=WIDTHxHEIGHT in the environment the window is first asked for that size
// (as a window manager sizes it) and the program given the idle seconds again. During the idle
// seconds each SIGUSR1 saves the window's picture at that moment as OUT with "-1", "-2" ...
// before its extension (a script grabs the steps of a road so), and SIGUSR2 ends the idle
// seconds at once (a script that waited for the program itself takes the last picture so).
// With PROGRAM given as --grab the probe starts nothing: it saves the picture of the window
// that is up with the title and answers 0 (a script grabs a running program between steps).
// Exit codes besides the program's: 90 no such window, 91 the program ended early, 92 it did
// not end after the close request, 93 bad arguments or no X server, 94 no picture.
#include <xcb/xcb.h>

#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kNoWindow = 90;
constexpr int kEndedEarly = 91;
constexpr int kDidNotEnd = 92;
constexpr int kBadStart = 93;
constexpr int kNoPicture = 94;
constexpr int kWaitSeconds = 60;

volatile std::sig_atomic_t gGrabRequests = 0;
void OnGrabSignal(int) { gGrabRequests = gGrabRequests + 1; }
volatile std::sig_atomic_t gFinish = 0;
void OnFinishSignal(int) { gFinish = 1; }

// OUT with "-n" before its extension.
std::string NumberedPath(const std::string& out, int n) {
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? out.substr(0, dot) : out;
    const std::string extension = hasExtension ? out.substr(dot) : std::string();
    return stem + "-" + std::to_string(n) + extension;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr);
    const xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netName, xcb_atom_t utf8) {
    using Query = std::pair<xcb_atom_t, xcb_atom_t>;
    for (const Query& q : {Query{netName, utf8}, Query{XCB_ATOM_WM_NAME, XCB_ATOM_STRING}}) {
        const xcb_atom_t prop = q.first;
        const xcb_atom_t type = q.second;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, prop, type, 0, 256), nullptr);
        if (r) {
            const int n = xcb_get_property_value_length(r);
            std::string text(static_cast<const char*>(xcb_get_property_value(r)), n > 0 ? n : 0);
            std::free(r);
            if (!text.empty())
                return text;
        }
    }
    return std::string();
}

// The viewable top-level window with the title, or 0.
xcb_window_t FindWindow(xcb_connection_t* c, xcb_window_t root, const std::string& title) {
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree)
        return 0;
    xcb_window_t found = 0;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (viewable && Title(c, kids[i], netName, utf8) == title)
            found = kids[i];
    }
    std::free(tree);
    return found;
}

bool SavePicture(xcb_connection_t* c, xcb_window_t w, const char* path) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return false;
    const uint16_t width = g->width;
    const uint16_t height = g->height;
    const xcb_window_t root = g->root;
    std::free(g);
    // What the screen shows of the window (windows lying over it included), taken from the
    // root window when the window lies wholly on the screen; else the window's own contents.
    xcb_drawable_t source = w;
    int16_t sx = 0, sy = 0;
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* rg = xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr);
    if (t && rg && t->dst_x >= 0 && t->dst_y >= 0 && t->dst_x + width <= rg->width &&
        t->dst_y + height <= rg->height) {
        source = root;
        sx = t->dst_x;
        sy = t->dst_y;
    }
    std::free(t);
    std::free(rg);
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, source, sx, sy, width, height, ~0u), nullptr);
    if (!img)
        return false;
    const uint8_t* data = xcb_get_image_data(img);
    const int length = xcb_get_image_data_length(img);
    bool ok = false;
    if (length >= width * height * 4) {
        QImage picture(data, width, height, width * 4, QImage::Format_RGB32);
        ok = picture.copy().save(QString::fromUtf8(path), "PNG");
    }
    std::free(img);
    return ok;
}

void AskToClose(xcb_connection_t* c, xcb_window_t w) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = Atom(c, "WM_PROTOCOLS");
    e.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// The exit code of the child, or -1 while it runs (waiting up to `seconds`).
int WaitChild(pid_t pid, int seconds) {
    for (int i = 0; i <= seconds * 10; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (seconds == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5)
        return kBadStart;
    const std::string title = argv[1];
    const char* out = argv[2];
    const int idle = std::atoi(argv[3]);
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (!c || xcb_connection_has_error(c))
        return kBadStart;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (std::strcmp(argv[4], "--grab") == 0) {
        const xcb_window_t shown = FindWindow(c, root, title);
        const bool saved = shown && SavePicture(c, shown, out);
        xcb_disconnect(c);
        return !shown ? kNoWindow : saved ? 0 : kNoPicture;
    }

    std::signal(SIGUSR2, OnFinishSignal);
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGUSR2, SIG_DFL);
        execv(argv[4], argv + 4);
        _exit(127);
    }
    xcb_window_t window = 0;
    for (int i = 0; i < kWaitSeconds * 10 && !window; ++i) {
        if (WaitChild(pid, 0) >= 0)
            return kEndedEarly;
        window = FindWindow(c, root, title);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!window) {
        kill(pid, SIGKILL);
        WaitChild(pid, 5);
        return kNoWindow;
    }
    // The idle seconds, saving a numbered picture for every grab request meanwhile.
    int grabbed = 0;
    std::signal(SIGUSR1, OnGrabSignal);
    for (int tick = 0; tick < idle * 10 && !gFinish; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (grabbed < gGrabRequests) {
            ++grabbed;
            SavePicture(c, window, NumberedPath(out, grabbed).c_str());
        }
    }
    if (WaitChild(pid, 0) >= 0)
        return kEndedEarly;
    if (const char* size = std::getenv("ZD_PROBE_RESIZE")) {
        unsigned width = 0, height = 0;
        if (std::sscanf(size, "%ux%u", &width, &height) == 2 && width > 0 && height > 0) {
            const uint32_t values[2] = {width, height};
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                 values);
            xcb_flush(c);
            std::this_thread::sleep_for(std::chrono::seconds(idle));
            if (WaitChild(pid, 0) >= 0)
                return kEndedEarly;
        }
    }
    const bool saved = SavePicture(c, window, out);
    AskToClose(c, window);
    const int rc = WaitChild(pid, kWaitSeconds);
    xcb_disconnect(c);
    if (rc < 0) {
        kill(pid, SIGKILL);
        WaitChild(pid, 5);
        return kDidNotEnd;
    }
    return saved ? rc : kNoPicture;
}
