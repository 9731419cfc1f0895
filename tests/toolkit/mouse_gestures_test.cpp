// The mouse gestures' strokes: the code of each stroke class (start cell of the 3 x 3 grid,
// crossings of its lines) and the command each code runs.
#include "toolkit/mouse_gestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A straight stroke from (x0, y0) to (x1, y1) in `steps` steps.
std::vector<GesturePoint> Stroke(int x0, int y0, int x1, int y1, int steps = 20) {
    // Gives steps + 1 points with both ends exact. Multiplying before dividing keeps the steps in
    // between: from 50 to 200 the first is 50 + 150 * 1 / 20 = 57, whereas 1 / 20 alone would be
    // 0.
    std::vector<GesturePoint> p;
    for (int i = 0; i <= steps; ++i)
        p.push_back(GesturePoint{static_cast<int16_t>(x0 + (x1 - x0) * i / steps),
                                 static_cast<int16_t>(y0 + (y1 - y0) * i / steps)});
    return p;
}

// The codes read digit by digit in hex. The first is the start cell, counted row by row from 1 at
// the top left to 9 at the bottom right. Of the other four, the first and third count crossings of
// the horizontal lines, the second and fourth those of the vertical ones. A downward stroke starts
// in cell 2 and crosses both horizontal lines once: 0x21010.
TEST(MouseGestures, EachStrokeClassHasItsCode) {
    const struct {
        const char* what;
        std::vector<GesturePoint> stroke;
        uint32_t code;
    } cases[] = {
        {"a tap within 12 pixels", Stroke(100, 100, 108, 110), 0x50000},
        {"down", Stroke(100, 50, 100, 200), 0x21010},
        {"up", Stroke(100, 200, 100, 50), 0x81010},
        {"left to right", Stroke(50, 100, 200, 100), 0x40101},
        {"right to left", Stroke(200, 100, 50, 100), 0x60101},
        {"top-left to bottom-right", Stroke(50, 50, 200, 200), 0x11111},
        {"top-right to bottom-left", Stroke(200, 50, 50, 200), 0x31111},
        {"bottom-left to top-right", Stroke(50, 200, 200, 50), 0x71111},
        {"bottom-right to top-left", Stroke(200, 200, 50, 50), 0x91111},
        // A vee crosses the top and bottom lines twice: no command.
        {"a vee", [] {
             std::vector<GesturePoint> v = Stroke(50, 50, 125, 200);
             const std::vector<GesturePoint> up = Stroke(125, 200, 200, 50);
             // Skips the first point of the second leg, which repeats the corner at (125, 200).
             v.insert(v.end(), up.begin() + 1, up.end());
             return v;
         }(),
         0x12121},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Gesture_Code(static_cast<int>(c.stroke.size()), c.stroke.data()), c.code)
            << c.what << std::hex << " 0x" << Gesture_Code(static_cast<int>(c.stroke.size()), c.stroke.data());
    // An empty stroke has no start cell and gives 0; the null pointer is fine with a count of 0.
    EXPECT_EQ(Gesture_Code(0, nullptr), 0u);
}

// Writes down which command ran and with which mode. The points are ignored except for the tap,
// whose x shows which of the two dispatched points it received.
class RecordingGestures : public GestureCommands {
public:
    void ZoomRect(int16_t mode, GesturePoint, GesturePoint) override {
        ran.push_back("zoom " + std::to_string(mode));
    }
    void PreviousView() override { ran.push_back("previous"); }
    void Line(int16_t mode, GesturePoint, GesturePoint) override {
        ran.push_back("line " + std::to_string(mode));
    }
    void Tap(GesturePoint at) override { ran.push_back("tap " + std::to_string(at.x)); }
    std::vector<std::string> ran;
};

TEST(MouseGestures, EachCodeRunsItsCommandAndOthersNothing) {
    RecordingGestures commands;
    // The installer hands back the previous receiver, which is put back at the end because this
    // one lives on the test's stack.
    GestureCommands* before = Gesture_InstallCommands(&commands);
    const struct {
        uint32_t code;
        // Null marks a code without a command: the dispatch must answer false and record nothing.
        // That covers the vee, 0x12121, and 0x50001, which differs from a tap in one crossing
        // digit.
        const char* command;
    } cases[] = {
        {0x11111, "zoom 3"}, {0x31111, "zoom 5"}, {0x71111, "previous"}, {0x91111, "previous"},
        {0x21010, "line 2"}, {0x81010, "line 2"}, {0x40101, "line 1"},   {0x60101, "line 1"},
        {0x50000, "tap 7"},  {0x12121, nullptr},  {0x50001, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the size check below counts the commands of this code alone.
        commands.ran.clear();
        EXPECT_EQ(Gesture_Dispatch(GesturePoint{7, 8}, GesturePoint{9, 10}, c.code),
                  c.command != nullptr);
        if (c.command) {
            // Stops before ran[0] is read if nothing was recorded.
            ASSERT_EQ(commands.ran.size(), 1u) << std::hex << c.code;
            EXPECT_EQ(commands.ran[0], c.command);
        } else {
            EXPECT_TRUE(commands.ran.empty());
        }
    }
    Gesture_InstallCommands(before);
}

}  // namespace
