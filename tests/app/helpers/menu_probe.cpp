// Test helper driving the program's menu bar by the keyboard on an X server (Xvfb), as a user
// at the keyboard would: starts the program, waits for its frame, saves the screen, types Alt+F
// and saves the screen with the File menu open, closes it with Escape, then chooses File > Save
// As with the arrows and Enter, waits for the file dialog (a window titled "Save As"), types the
// path given and Enter, waits for the file, and asks the frame to close.
//   zd_menu_probe TITLE BEFORE.png MENU.png SAVE_PATH PROGRAM [ARGS...]
// Exit codes besides the program's: 90 no frame, 91 the program ended early, 92 it did not end
// after the close request, 93 bad arguments or no X server, 94 no picture, 95 no file dialog,
// 96 the file was not written.
#include <xcb/xcb.h>

#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
constexpr int kNoDialog = 95;
constexpr int kNoFile = 96;
constexpr int kWaitSeconds = 60;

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
    std::free(g);
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, width, height, ~0u), nullptr);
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


// Keysyms of the keys typed.
constexpr uint32_t kAltL = 0xffe9;
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kDown = 0xff54;
constexpr uint32_t kReturn = 0xff0d;
constexpr uint16_t kMod1Mask = 8;

// The keycode whose unshifted keysym is `keysym`, or 0.
uint8_t KeycodeOf(xcb_connection_t* c, uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint8_t first = setup->min_keycode;
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - first + 1);
    xcb_get_keyboard_mapping_reply_t* r =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr);
    if (!r)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    const int per = r->keysyms_per_keycode;
    uint8_t found = 0;
    for (int k = 0; k < count && !found; ++k)
        if (syms[k * per] == keysym)
            found = static_cast<uint8_t>(first + k);
    std::free(r);
    return found;
}

void SendKey(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, uint32_t keysym,
             uint16_t state, bool press) {
    xcb_key_press_event_t e{};
    e.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    e.detail = KeycodeOf(c, keysym);
    e.time = XCB_CURRENT_TIME;
    e.root = root;
    e.event = w;
    e.child = XCB_NONE;
    e.root_x = e.root_y = e.event_x = e.event_y = 10;
    e.state = state;
    e.same_screen = 1;
    xcb_send_event(c, 1, w, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

void Tap(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, uint32_t keysym,
         uint16_t state = 0) {
    SendKey(c, root, w, keysym, state, true);
    SendKey(c, root, w, keysym, state, false);
}

void Focus(xcb_connection_t* c, xcb_window_t w) {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

int Fail(pid_t pid, xcb_connection_t* c, int code) {
    kill(pid, SIGKILL);
    WaitChild(pid, 5);
    xcb_disconnect(c);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6)
        return kBadStart;
    const std::string title = argv[1];
    const char* before = argv[2];
    const char* menu = argv[3];
    const std::string savePath = argv[4];
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    if (!c || xcb_connection_has_error(c))
        return kBadStart;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[5], argv + 5);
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
    if (!window)
        return Fail(pid, c, kNoWindow);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    Focus(c, window);
    if (!SavePicture(c, root, before))
        return Fail(pid, c, kNoPicture);
    // Alt+F: the File menu opens below its title.
    SendKey(c, root, window, kAltL, 0, true);
    Tap(c, root, window, 'f', kMod1Mask);
    SendKey(c, root, window, kAltL, kMod1Mask, false);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!SavePicture(c, root, menu))
        return Fail(pid, c, kNoPicture);
    Tap(c, root, window, kEscape);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // File > Save As: Alt+F (New lit), four steps down (Open, Close, Save, Save As) and Enter.
    SendKey(c, root, window, kAltL, 0, true);
    Tap(c, root, window, 'f', kMod1Mask);
    SendKey(c, root, window, kAltL, kMod1Mask, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < 4; ++i)
        Tap(c, root, window, kDown);
    Tap(c, root, window, kReturn);
    xcb_window_t dialog = 0;
    for (int i = 0; i < 200 && !dialog; ++i) {
        dialog = FindWindow(c, root, "Save As");
        if (!dialog)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!dialog) {
        SavePicture(c, root, (std::string(menu) + ".nodialog.png").c_str());
        return Fail(pid, c, kNoDialog);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    Focus(c, dialog);
    // The name field has the focus and holds the proposed name: select it all and type.
    Tap(c, root, dialog, 'a', 4 /* Control */);
    for (char ch : savePath)
        Tap(c, root, dialog, static_cast<unsigned char>(ch));
    Tap(c, root, dialog, kReturn);
    bool written = false;
    for (int i = 0; i < 200 && !written; ++i) {
        written = std::filesystem::exists(savePath);
        if (!written)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    AskToClose(c, window);
    const int rc = WaitChild(pid, kWaitSeconds);
    xcb_disconnect(c);
    if (rc < 0) {
        kill(pid, SIGKILL);
        WaitChild(pid, 5);
        return kDidNotEnd;
    }
    return written ? rc : kNoFile;
}
