// The surface grid reader: the counts line, point lines among comments, the point count that
// must match, checked counts, the line ends and the line limit, and numbers read the same under
// a German locale.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>

#include "surfaces/surface_grid.h"

namespace {

// Returns the grid by value even when the read fails, so a caller can look at its error as well as
// at ok.
SurfaceGridPoints Read(const std::string& text, bool* ok) {
    std::istringstream in(text);
    SurfaceGridPoints grid;
    *ok = SurfaceGrid_ReadPoints(in, &grid);
    return grid;
}

// Six points of a 2 by 3 grid, with y running fastest. The first line, "0 0 0" and its line end,
// is 6 characters, so substr(6) drops exactly one point and leaves five.
const std::string kSixPoints =
    "0 0 0\n0 1 0.2\n0 2 0\n1 0 0.1\n1 1 0.4\n1 2 0.1\n";

TEST(SurfaceGrid, GridFilesGiveTheirPointsOrTheReasonThereAreNone) {
    struct Case {
        const char* name;
        std::string text;
        SurfaceGridError error;  // None: read with n x m points
    };
    // One character over the 256 that another case accepts, and all blanks, so only the length can
    // make the line fail.
    const std::string longLine(257, ' ');
    // Some refused counts still multiply to the six points given: 1 x 6, and -2 x -3. 3163 x 3163
    // is 10,004,569, just over the limit, and 4294967296 squared is 2^64, which would wrap to 0 in
    // 64-bit arithmetic.
    const Case cases[] = {
        {"counts 2 3, six points and a comment", "2 3\n# a gentle bump\n" + kSixPoints,
         SurfaceGridError::None},
        {"more on the counts line", "2 3 points follow\n" + kSixPoints, SurfaceGridError::None},
        {"CR line ends", "2 3\r0 0 0\r0 1 0.2\r0 2 0\r1 0 0.1\r1 1 0.4\r1 2 0.1", SurfaceGridError::None},
        {"CR LF line ends", "2 3\r\n0 0 0\r\n0 1 0.2\r\n0 2 0\r\n1 0 0.1\r\n1 1 0.4\r\n1 2 0.1\r\n",
         SurfaceGridError::None},
        {"a line of 256 characters", "2 3\n" + std::string(256 - 5, ' ') + "0 0 0\n" +
                                         kSixPoints.substr(6), SurfaceGridError::None},
        {"seven point lines", "2 3\n" + kSixPoints + "5 5 5\n", SurfaceGridError::TooManyPoints},
        {"five point lines", "2 3\n" + kSixPoints.substr(6), SurfaceGridError::TooFewPoints},
        {"a decimal comma is no point", "2 3\n" + kSixPoints.substr(6) + "1,5 2 3\n",
         SurfaceGridError::TooFewPoints},
        {"one number on the first line", "6\n" + kSixPoints, SurfaceGridError::NoCounts},
        {"a count with a fraction", "2.5 3\n" + kSixPoints, SurfaceGridError::NoCounts},
        {"an empty file", "", SurfaceGridError::NoCounts},
        {"a count of 0", "0 3\n" + kSixPoints, SurfaceGridError::CountsOutOfRange},
        {"a negative count", "-2 -3\n" + kSixPoints, SurfaceGridError::CountsOutOfRange},
        {"a single row", "1 6\n" + kSixPoints, SurfaceGridError::CountsOutOfRange},
        {"a product beyond the limit", "3163 3163\n" + kSixPoints, SurfaceGridError::CountsOutOfRange},
        {"a product beyond 64 bits", "4294967296 4294967296\n", SurfaceGridError::CountsOutOfRange},
        {"a count beyond 64 bits", "99999999999999999999 2\n", SurfaceGridError::CountsOutOfRange},
        {"a line too long", "2 3\n" + longLine + "\n" + kSixPoints, SurfaceGridError::LineTooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        const SurfaceGridPoints grid = Read(c.text, &ok);
        EXPECT_EQ(ok, c.error == SurfaceGridError::None);
        EXPECT_EQ(grid.error, c.error);
        if (c.error != SurfaceGridError::None) {
            EXPECT_TRUE(grid.points.empty());
            EXPECT_STRNE(SurfaceGrid_ErrorText(grid.error), "");
            continue;
        }
        EXPECT_EQ(grid.n, 2);
        EXPECT_EQ(grid.m, 3);
        ASSERT_EQ(grid.points.size(), 6u);
        // Points keep the order of their lines: row 1, column 1 of three columns is index 1 * 3 +
        // 1 = 4.
        EXPECT_EQ(grid.points[1].z, 0.2);
        EXPECT_EQ(grid.points[4].z, 0.4);
        EXPECT_EQ(grid.points[5].y, 2.0);
    }
    // The largest grid the limit allows is taken by its counts.
    bool ok = true;
    // 2500 x 4000 is 10,000,000. Too few points, rather than counts out of range, shows that the
    // counts passed, without ten million lines of text.
    const SurfaceGridPoints big = Read("2500 4000\n0 0 0\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(big.error, SurfaceGridError::TooFewPoints);
}

TEST(SurfaceGrid, NumbersReadTheSameUnderAGermanLocale) {
    const std::string text = "2 2\n0.5 1.25 -2e-1\n+1.5 0 0\n0 1 0\n1 1 1\n";
    bool ok = false;
    const SurfaceGridPoints plain = Read(text, &ok);
    ASSERT_TRUE(ok);
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and changes nothing, so the skip has no locale to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale";
    bool germanOk = false;
    const SurfaceGridPoints german = Read(text, &germanOk);
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // German locale to later tests.
    std::setlocale(LC_ALL, old.c_str());
    ASSERT_TRUE(germanOk);
    ASSERT_EQ(german.points.size(), plain.points.size());
    for (size_t i = 0; i < plain.points.size(); ++i) {
        EXPECT_EQ(german.points[i].x, plain.points[i].x);
        EXPECT_EQ(german.points[i].y, plain.points[i].y);
        EXPECT_EQ(german.points[i].z, plain.points[i].z);
    }
    // The loop only shows that both readings agree; these values also rule out both being cut off
    // at the decimal point, 1.25 read as 1.
    EXPECT_EQ(plain.points[0].y, 1.25);
    EXPECT_EQ(plain.points[0].z, -0.2);
    EXPECT_EQ(plain.points[1].x, 1.5);
}

}  // namespace
