// The 3D mouse: absent library or daemon means no 3D mouse and no call into the library;
// events are read, the zero motion is synthesised once after motion ends, and a sink that
// closes the mouse stops the reading.
#include "platform/plat/space_mouse.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <vector>

namespace {

using plat::SpaceMouse;
using plat::SpaceMouseEvent;

struct Fake {
    void* lib = dlopen(ZD_FAKE_SPNAV, RTLD_NOW | RTLD_LOCAL);
    void (*push)(int, int, int, int, int, int, int, unsigned) =
        reinterpret_cast<void (*)(int, int, int, int, int, int, int, unsigned)>(dlsym(lib, "fake_spnav_push"));
    void (*failOpen)(int) = reinterpret_cast<void (*)(int)>(dlsym(lib, "fake_spnav_fail_open"));
    ~Fake() { dlclose(lib); }
};

class SpaceMouseTest : public ::testing::Test {
protected:
    void SetUp() override { SpaceMouse::Instance().Reset(); }
    void TearDown() override { SpaceMouse::Instance().Reset(); }
    std::vector<SpaceMouseEvent> PollAll() {
        std::vector<SpaceMouseEvent> got;
        SpaceMouse::Instance().Poll([&](const SpaceMouseEvent& e) { got.push_back(e); });
        return got;
    }
};

TEST_F(SpaceMouseTest, NoLibraryOrNoDaemonMeansNoMouse) {
    SpaceMouse& mouse = SpaceMouse::Instance();
    EXPECT_FALSE(mouse.Open("libzd-no-such-spnav.so.0"));
    EXPECT_FALSE(mouse.IsOpen());
    EXPECT_EQ(mouse.Poll(nullptr), 0);
    Fake fake;
    ASSERT_NE(fake.lib, nullptr);
    fake.failOpen(1);
    EXPECT_FALSE(mouse.Open(ZD_FAKE_SPNAV));
    // The fake aborts the process if polled without a connection, as the real one does.
    EXPECT_EQ(mouse.Poll(nullptr), 0);
    fake.failOpen(0);
    mouse.Reset();
}

TEST_F(SpaceMouseTest, EventsAndTheSynthesisedZeroMotion) {
    Fake fake;
    ASSERT_NE(fake.lib, nullptr);
    SpaceMouse& mouse = SpaceMouse::Instance();
    ASSERT_TRUE(mouse.Open(ZD_FAKE_SPNAV));
    fake.push(1, 10, -20, 30, 1, 2, 3, 16);
    fake.push(2, 1, 4, 0, 0, 0, 0, 0);  // button 4 pressed
    std::vector<SpaceMouseEvent> got = PollAll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, SpaceMouseEvent::Motion);
    EXPECT_EQ(got[0].y, -20);
    EXPECT_EQ(got[0].rz, 3);
    EXPECT_EQ(got[0].period, 16u);
    EXPECT_EQ(got[1].kind, SpaceMouseEvent::Button);
    EXPECT_TRUE(got[1].press);
    EXPECT_EQ(got[1].button, 4);
    // Nothing more: one zero motion, then silence.
    got = PollAll();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, SpaceMouseEvent::Motion);
    EXPECT_EQ(got[0].x | got[0].y | got[0].z | got[0].rx | got[0].ry | got[0].rz, 0);
    EXPECT_TRUE(PollAll().empty());
    // A sink that closes the mouse: the rest is never polled.
    fake.push(1, 1, 0, 0, 0, 0, 0, 8);
    fake.push(1, 2, 0, 0, 0, 0, 0, 8);
    int seen = 0;
    mouse.Poll([&](const SpaceMouseEvent&) {
        ++seen;
        mouse.Close();
    });
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(mouse.IsOpen());
    EXPECT_EQ(mouse.Poll(nullptr), 0);
}

}  // namespace
