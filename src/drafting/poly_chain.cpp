// The chain of curve polylines behind a polygon made from curves; it grows in a vector of its
// own, so long chains have no limit but memory.
#include "drafting/poly_chain.h"

#include <algorithm>
#include <cmath>

namespace {

bool Same(const Pt3D& a, const Pt3D& b) {
    return std::abs(a.x - b.x) <= 1e-6 && std::abs(a.y - b.y) <= 1e-6 &&
           std::abs(a.z - b.z) <= 1e-6;
}

double Dist(const Pt3D& a, const Pt3D& b) { return (a - b).Length(); }

// Adds a curve's points to the chain, from its far end when reversed. A point that coincides with
// the chain's last one is skipped, so a shared joint is stored once.
void Append(std::vector<Pt3D>& chain, const std::vector<Pt3D>& curve, bool reversed) {
    const size_t n = curve.size();
    for (size_t k = 0; k < n; ++k) {
        const Pt3D& p = curve[reversed ? n - 1 - k : k];
        if (chain.empty() || !Same(chain.back(), p))
            chain.push_back(p);
    }
}

}  // namespace

std::vector<Pt3D> PolyChainPolylines(const std::vector<std::vector<Pt3D>>& polylines) {
    std::vector<Pt3D> chain;
    if (polylines.empty() || polylines[0].empty())
        return chain;
    std::vector<bool> used(polylines.size(), false);
    used[0] = true;
    Append(chain, polylines[0], false);
    for (;;) {
        // The nearest curve by any pair of ends; a tie keeps the earlier curve.
        size_t best = polylines.size();
        // Also acts as a cut-off: a curve whose ends are all this far away or farther is never
        // chosen, and the search then ends.
        double bestDist = 1e12;
        for (size_t i = 1; i < polylines.size(); ++i) {
            const std::vector<Pt3D>& c = polylines[i];
            if (used[i] || c.empty())
                continue;
            const double d = std::min({Dist(chain.back(), c.front()), Dist(chain.back(), c.back()),
                                       Dist(chain.front(), c.front()),
                                       Dist(chain.front(), c.back())});
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        if (best == polylines.size())
            break;
        const std::vector<Pt3D>& c = polylines[best];
        const double d[4] = {Dist(chain.back(), c.front()), Dist(chain.back(), c.back()),
                             Dist(chain.front(), c.front()), Dist(chain.front(), c.back())};
        // The index tells which ends meet. For 0 and 1 the curve joins the chain's back; for 2 and
        // 3 it joins the front, so the chain is reversed first to bring that end to the back. Odd
        // values mean the curve's last point is the near one, so it is appended backwards.
        const int way = static_cast<int>(std::min_element(d, d + 4) - d);
        if (way >= 2)
            std::reverse(chain.begin(), chain.end());
        Append(chain, c, way == 1 || way == 3);
        used[best] = true;
    }
    // Closes the outline by repeating the first point, unless the ends already meet within 0.0001.
    if (Dist(chain.front(), chain.back()) > 0.0001)
        chain.push_back(chain.front());
    return chain;
}
