// Test helper of the roads under Xvfb: waits, within a bound, for a rectangle of the X screen
// to change or to settle, or for the keyboard to be let go, so that a road waits for what it
// needs to see instead of a guessed time.
//   zd_screen_wait change X Y W H SECONDS
//       until the rectangle differs from its picture when the wait began
//   zd_screen_wait stable X Y W H QUIET_MS SECONDS
//       until the rectangle has not changed for QUIET_MS milliseconds
//   zd_screen_wait keys SECONDS
//       until the server holds no key down (the codes still down are printed when the
//       bound passes: a key pressed and never released repeats into whatever window has the
//       keyboard, and a press of it is lost)
// W or H 0 means to the screen's edge. Exit 0 when it came, 1 when the bound passed first,
// 2 on bad arguments or no X server.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

bool Picture(xcb_connection_t* c, xcb_window_t root, const Rect& r, std::vector<uint8_t>& out) {
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(r.x),
                      static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w),
                      static_cast<uint16_t>(r.h), ~0u),
        nullptr);
    if (!img)
        return false;
    const uint8_t* data = xcb_get_image_data(img);
    out.assign(data, data + xcb_get_image_data_length(img));
    std::free(img);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: zd_screen_wait change X Y W H SECONDS\n"
                         "       zd_screen_wait stable X Y W H QUIET_MS SECONDS\n"
                         "       zd_screen_wait keys SECONDS\n");
    return 2;
}

// The key codes the server holds down; false when it does not answer.
bool KeysDown(xcb_connection_t* c, std::vector<int>& down) {
    xcb_query_keymap_reply_t* map = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!map)
        return false;
    down.clear();
    for (int code = 0; code < 256; ++code)
        if (map->keys[code / 8] & (1u << (code % 8)))
            down.push_back(code);
    std::free(map);
    return true;
}

int WaitKeysUp(double seconds) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c))
        return 2;
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    std::vector<int> down;
    int rc = 1;
    while (KeysDown(c, down)) {
        if (down.empty()) {
            rc = 0;
            break;
        }
        if (Clock::now() >= end) {
            std::string codes;
            for (int code : down) {
                codes += ' ';
                codes += std::to_string(code);
            }
            std::fprintf(stderr, "keys held down (codes):%s\n", codes.c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    xcb_disconnect(c);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "keys") == 0)
        return WaitKeysUp(std::atof(argv[2]));
    if (argc < 7)
        return Usage();
    const std::string mode = argv[1];
    const bool stable = mode == "stable";
    if (!stable && mode != "change")
        return Usage();
    if (stable && argc < 8)
        return Usage();
    Rect r{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const int quietMs = stable ? std::atoi(argv[6]) : 0;
    const double seconds = std::atof(argv[stable ? 7 : 6]);

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    r.x = std::max(0, std::min<int>(r.x, screen->width_in_pixels - 1));
    r.y = std::max(0, std::min<int>(r.y, screen->height_in_pixels - 1));
    if (r.w <= 0 || r.x + r.w > screen->width_in_pixels)
        r.w = screen->width_in_pixels - r.x;
    if (r.h <= 0 || r.y + r.h > screen->height_in_pixels)
        r.h = screen->height_in_pixels - r.y;

    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    std::vector<uint8_t> first, now;
    if (!Picture(c, screen->root, r, first))
        return 2;
    auto lastChange = Clock::now();
    int rc = 1;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!Picture(c, screen->root, r, now))
            break;
        if (now != first) {
            if (!stable) {
                rc = 0;
                break;
            }
            first.swap(now);
            lastChange = Clock::now();
        } else if (stable && Clock::now() - lastChange >= std::chrono::milliseconds(quietMs)) {
            rc = 0;
            break;
        }
    }
    xcb_disconnect(c);
    return rc;
}
