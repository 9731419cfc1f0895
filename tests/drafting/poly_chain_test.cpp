// Chaining curve polylines into one closed outline: orientations, ties and long chains.
#include "drafting/poly_chain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectPt(const Pt3D& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, 0, 1e-12);
}

TEST(PolyChain, FourLinesOneDrawnBackwardsCloseIntoFivePoints) {
    const std::vector<std::vector<Pt3D>> lines = {
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0)},
        {Pt3D(1, 1, 0), Pt3D(1, 0, 0)},  // backwards
        {Pt3D(0, 1, 0), Pt3D(0, 0, 0)},
        {Pt3D(1, 1, 0), Pt3D(0, 1, 0)},
    };
    const std::vector<Pt3D> chain = PolyChainPolylines(lines);
    ASSERT_EQ(chain.size(), 5u);
    // The backwards line and the left side both touch the first line: the earlier (the
    // backwards one, turned round) comes first; the left side is then met at the chain's start,
    // so the chain is turned round before it.
    const double want[5][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 5; ++i)
        ExpectPt(chain[i], want[i][0], want[i][1]);
}

TEST(PolyChain, EquallyNearCurvesKeepLinkOrderAndAnOpenChainIsClosed) {
    // Both candidates start 1 from the chain's end: the earlier one is taken first.
    const std::vector<std::vector<Pt3D>> lines = {
        {Pt3D(0, 0, 0), Pt3D(1, 0, 0)},
        {Pt3D(2, 0, 0), Pt3D(3, 0, 0)},
        {Pt3D(1, 1, 0), Pt3D(1, 2, 0)},
    };
    const std::vector<Pt3D> chain = PolyChainPolylines(lines);
    // The second line goes on from the first's end; the third is then nearer the chain's
    // start, so the chain is turned round before it, and the first point closes it.
    const double want[7][2] = {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 1}, {1, 2}, {3, 0}};
    ASSERT_EQ(chain.size(), 7u);
    for (int i = 0; i < 7; ++i)
        ExpectPt(chain[i], want[i][0], want[i][1]);

    // A chain that cannot start gives nothing; curves without points are passed over.
    EXPECT_TRUE(PolyChainPolylines({{}, {Pt3D(0, 0, 0), Pt3D(1, 0, 0)}}).empty());
    EXPECT_TRUE(PolyChainPolylines({}).empty());
    EXPECT_EQ(PolyChainPolylines({{Pt3D(0, 0, 0), Pt3D(1, 0, 0)}, {}}).size(), 3u);
}

TEST(PolyChain, AChainBeyondFourThousandPointsIsWhole) {
    std::vector<std::vector<Pt3D>> arcs(2);
    for (int i = 0; i <= 3000; ++i) {
        const double a = M_PI * i / 3000;
        arcs[0].emplace_back(std::cos(a), std::sin(a), 0);
        arcs[1].emplace_back(std::cos(a), -std::sin(a), 0);  // meets the first at both ends
    }
    const std::vector<Pt3D> chain = PolyChainPolylines(arcs);
    EXPECT_EQ(chain.size(), 6001u);
    ExpectPt(chain.back(), 1, 0);
}

}  // namespace
