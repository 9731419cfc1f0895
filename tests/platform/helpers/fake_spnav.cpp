// A stand-in for libspnav in the 3D-mouse tests: a pipe plays the daemon's socket and the
// test queues events with fake_spnav_push. spnav_poll_event aborts without a connection, as
// the real library does.
#include <cstdlib>
#include <cstring>
#include <deque>
#include <unistd.h>

namespace {
struct Event {
    int type;
    int v[6];
    unsigned period;
};
int gFds[2] = {-1, -1};
std::deque<Event> gQueue;
int gFail = 0;
}  // namespace

extern "C" {
int spnav_open() {
    if (gFail || gFds[0] >= 0)
        return -1;
    return pipe(gFds) == 0 ? 0 : -1;
}
int spnav_close() {
    if (gFds[0] < 0)
        return -1;
    close(gFds[0]);
    close(gFds[1]);
    gFds[0] = gFds[1] = -1;
    gQueue.clear();
    return 0;
}
int spnav_fd() { return gFds[0]; }
int spnav_poll_event(void* out) {
    if (gFds[0] < 0)
        std::abort();
    if (gQueue.empty())
        return 0;
    const Event e = gQueue.front();
    gQueue.pop_front();
    int* p = static_cast<int*>(out);
    p[0] = e.type;
    std::memcpy(p + 1, e.v, sizeof(e.v));
    std::memcpy(p + 7, &e.period, sizeof(unsigned));
    return e.type;
}
void fake_spnav_push(int type, int a, int b, int c, int d, int e, int f, unsigned period) {
    gQueue.push_back(Event{type, {a, b, c, d, e, f}, period});
}
void fake_spnav_fail_open(int fail) { gFail = fail; }
}
