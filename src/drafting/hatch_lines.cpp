// Hatch line generation.
#include "drafting/hatch_lines.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "document/ent_data.h"
#include "math/frames.h"

namespace {

HatchCurves* gCurves = nullptr;

constexpr double kPi = 3.14159265358979323846;
constexpr double kClose = 1e-6;

// v turned about the unit axis by the angle (degrees).
Pt3D Turn(const Pt3D& v, const Pt3D& axis, double degrees) {
    const double a = degrees * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    return v * c + axis.Cross(v) * s + axis * (axis.Dot(v) * (1.0 - c));
}

bool IsCurve(EntData* e) { return e && e->GetCategory() == 1; }
bool IsPolygon(EntData* e) { return e && e->IsType(QEN_POLYGON); }

// The nearest multiple of step to v, the upper one on a tie.
double NearestMultiple(double v, double step) {
    if (!(step > 0.0))
        return v;
    const double lower = std::floor(v / step) * step;
    const double upper = lower + step;
    return (v - lower) < (upper - v) ? lower : upper;
}

}  // namespace

HatchCurves* HatchLines_InstallCurves(HatchCurves* curves) {
    HatchCurves* before = gCurves;
    gCurves = curves;
    return before;
}

namespace HatchLines {

bool FindPlane(const std::vector<EntData*>& boundaries, Pt3D* normal, Pt3D* point) {
    if (boundaries.empty() || !gCurves || !normal || !point)
        return false;
    Pt3D n;
    if (!gCurves->PlaneNormal(boundaries, &n) || !n.Normalize())
        return false;
    // A normal along a negative world axis is turned to the positive one.
    if (n.z < -0.9999)
        n.z = 1.0;
    if (n.x < -0.9999)
        n.x = 1.0;
    if (n.y < -0.9999)
        n.y = 1.0;
    *normal = n;
    EntData* first = boundaries.front();
    if (IsCurve(first)) {
        Pt3D end;
        return gCurves->EndPoints(first, point, &end);
    }
    if (IsPolygon(first) && first->NumDefPts > 0) {
        first->GetPts(point, 0);
        return true;
    }
    return false;
}

bool PreparePlane(HatchPattern* pattern, const std::vector<EntData*>& boundaries) {
    Pt3D n, p;
    if (!pattern || !FindPlane(boundaries, &n, &p))
        return false;
    pattern->normal = n;
    // The foot of the world origin on the plane: hatches of one pattern on one plane line up.
    const Pt3D unit = n.GetNormalized();
    pattern->origin = unit * p.Dot(unit);
    Pt3D x, y;
    if (!MakeFrameFromNormal(unit, &x, &y))
        return false;
    pattern->xAxis = Turn(x, unit, pattern->rotation);
    pattern->yAxis = Turn(y, unit, pattern->rotation);
    return true;
}

bool IsClosedChain(const std::vector<EntData*>& boundaries, size_t index, const Pt3D& start,
                   const Pt3D& end, std::vector<bool>* visited) {
    if ((start - end).Length() <= kClose)
        return true;
    if (!gCurves || !visited)
        return false;
    for (size_t j = 0; j < boundaries.size(); ++j) {
        if (j == index || (*visited)[j] || !IsCurve(boundaries[j]))
            continue;
        Pt3D a, b;
        if (!gCurves->EndPoints(boundaries[j], &a, &b))
            continue;
        Pt3D other;
        if ((a - start).Length() <= kClose)
            other = b;
        else if ((b - start).Length() <= kClose)
            other = a;
        else
            continue;
        (*visited)[j] = true;
        const bool closes = (other - end).Length() <= kClose ||
                            IsClosedChain(boundaries, j, other, end, visited);
        (*visited)[j] = false;
        return closes;
    }
    return false;
}

void GetDashPhase(const double* dashes, double t, double scale, double period, bool* inDash,
                  int* entry, double* entryEnd) {
    *inDash = true;
    *entry = 0;
    *entryEnd = t + 1.0;
    scale = std::fabs(scale);
    if (!(scale > 1e-6))
        scale = 1.0;
    if (period < HatchLayer::kMinDash) {
        period = 0.0;
        for (int i = 0; i < HatchLayer::kMaxDashes; ++i)
            period += dashes[i] * scale;
    }
    if (!(period > HatchLayer::kMinDash))
        return;
    double phase = std::fmod(t, period);
    if (phase < 0.0)
        phase += period;
    double sum = 0.0;
    int positive = 0;
    for (int i = 0; i < HatchLayer::kMaxDashes && dashes[i] > 0.0; ++i) {
        ++positive;
        sum += dashes[i] * scale;
        if (phase < sum) {
            *inDash = (i % 2) == 0;
            *entry = i;
            *entryEnd = t + (sum - phase);
            return;
        }
    }
    *entry = positive;
}

namespace {

// The segments of one line's inside spans, dashed by the layer.
bool DashLine(const HatchLayer& layer, const Pt3D& origin, double scale, const Pt3D* crossings,
              int32_t count, std::vector<Pt3D>* out) {
    if (count < 2)
        return false;
    const int dashCount = layer.GetDashCount();
    // A solid layer, or one whose cycle has nothing to step through, keeps the spans whole.
    if (!(layer.dashes[1] > 0.0) || dashCount < 1) {
        for (int32_t i = 0; i + 1 < count; i += 2) {
            out->push_back(crossings[i]);
            out->push_back(crossings[i + 1]);
        }
        return true;
    }
    const double period = layer.GetPeriod() * scale;
    Pt3D u = crossings[count - 1] - crossings[0];
    if (!u.Normalize())
        return false;
    const Pt3D base = crossings[0] + u * (origin - crossings[0]).Dot(u) + u * (layer.origXOffset * scale);
    bool any = false;
    for (int32_t i = 1; i < count; i += 2) {
        double t0 = (crossings[i - 1] - base).Dot(u);
        const double t1 = (crossings[i] - base).Dot(u);
        bool inDash = true;
        int entry = 0;
        double entryEnd = 0.0;
        GetDashPhase(layer.dashes, t0, scale, period, &inDash, &entry, &entryEnd);
        // Each step passes one entry of positive length, so the walk ends.
        for (int guard = 0; t0 < t1 && guard < 1000000; ++guard) {
            const double stop = std::min(entryEnd, t1);
            if (inDash && stop > t0) {
                out->push_back(base + u * t0);
                out->push_back(base + u * stop);
                any = true;
            }
            if (entryEnd >= t1)
                break;
            entry = (entry + 1) % dashCount;
            t0 = entryEnd;
            entryEnd = t0 + layer.dashes[entry] * scale;
            inDash = (entry % 2) == 0;
        }
    }
    return any;
}

bool g_warnedOverflow = false;

}  // namespace

bool GenerateLayer(const HatchPattern& pattern, const HatchLayer& layer, std::vector<Pt3D>* out,
                   const std::vector<EntData*>& boundaries) {
    if (!gCurves || !out)
        return false;
    const size_t n = boundaries.size();
    std::vector<bool> usable(n, true), visited(n, false);
    for (size_t i = 0; i < n; ++i) {
        EntData* b = boundaries[i];
        if (IsPolygon(b))
            continue;
        if (!IsCurve(b)) {
            usable[i] = false;
            continue;
        }
        if (b->IsType(QEN_CIRCLE) || b->IsType(QEN_ELLIPSE) || b->IsType(QEN_BSPLINE))
            continue;
        Pt3D s, e;
        usable[i] = gCurves->EndPoints(b, &s, &e) && IsClosedChain(boundaries, i, s, e, &visited);
    }
    const Pt3D normal = pattern.normal.GetNormalized();
    Pt3D dirX = pattern.xAxis, dirY = pattern.yAxis;
    if (std::fabs(layer.layerRotation) > 0.000036) {
        dirX = Turn(dirX, normal, layer.layerRotation);
        dirY = Turn(dirY, normal, layer.layerRotation);
        dirX.Normalize();
        dirY.Normalize();
    }
    Pt3D lo(1e20, 1e20, 1e20), hi(-1e20, -1e20, -1e20);
    for (EntData* b : boundaries) {
        if (!b)
            continue;
        if (!b->Extents && IsCurve(b)) {
            // A body's display curve makes its bounds cache on first need.
            if (b->NumDPts == 0)
                b->Tessellate(1, 0, 0);
            b->UpdateExtents(17);
        }
        if (!b->Extents)
            continue;
        Pt3D bmin, bmax;
        b->GetExtents(0, &bmin, &bmax);
        if (bmin.x > 1e7)
            continue;
        for (int c = 0; c < 8; ++c) {
            const Pt3D corner((c & 1) ? bmax.x : bmin.x, (c & 2) ? bmax.y : bmin.y, (c & 4) ? bmax.z : bmin.z);
            const Pt3D d = corner - pattern.origin;
            const Pt3D local(d.Dot(dirX), d.Dot(dirY), d.Dot(normal));
            lo.Set(std::min(lo.x, local.x), std::min(lo.y, local.y), std::min(lo.z, local.z));
            hi.Set(std::max(hi.x, local.x), std::max(hi.y, local.y), std::max(hi.z, local.z));
        }
    }
    if (lo.x > 1e8 || hi.x < -1e8 || lo.x > 1e8)
        return false;
    const double s = pattern.scale;
    const double height = layer.layerHeight * s;
    const double halfLength = 0.6 * (hi - lo).Length();
    // Bounds of what a stored layer may ask for: a positive row height and a bounded count.
    if (!(height > 1e-9) || !std::isfinite(height) || !std::isfinite(halfLength) ||
        2.0 * halfLength / height > kMaxRows || layer.lineCnt > kMaxRows)
        return false;
    const double period = layer.GetPeriod() * s;
    const double cx = NearestMultiple(0.5 * (lo.x + hi.x), period);
    const double cy = NearestMultiple(0.5 * (lo.y + hi.y), height);
    // The middle moved to a whole period may lie up to half a period off the extent's centre:
    // the lines reach that much further, so that they still cross the whole region.
    const double reach = halfLength + std::fabs(cx - 0.5 * (lo.x + hi.x));
    const Pt3D base = pattern.origin + dirX * cx + dirY * cy;
    const double spacing = layer.lineSpacing * s;
    const double offset = layer.origYOffset * s;
    const long kmin = static_cast<long>(std::trunc(-(halfLength + offset) / height)) - 1;
    const long kmax = static_cast<long>(std::trunc((halfLength - offset) / height)) + 1;
    bool made = false;
    Pt3D crossings[kMaxCrossings];
    for (long k = kmin; k < kmax; ++k) {
        for (uint32_t l = 0; l < layer.lineCnt; ++l) {
            Pt3D middle = base + dirY * (static_cast<double>(l) * spacing + offset + static_cast<double>(k) * height);
            for (int attempt = 0; attempt < 100; ++attempt) {
                const Pt3D a = middle + dirX * reach;
                const Pt3D b = middle - dirX * reach;
                int32_t count = 0;
                bool overflow = false;
                for (size_t i = 0; i < n; ++i) {
                    if (!usable[i])
                        continue;
                    Pt3D found[kMaxCrossings];
                    const int32_t got = gCurves->Crossings(boundaries[i], a, b, found, kMaxCrossings);
                    for (int32_t j = 0; j < got; ++j) {
                        if (count >= kMaxCrossings) {
                            overflow = true;
                            break;
                        }
                        crossings[count++] = found[j];
                    }
                }
                if (overflow) {
                    // More crossings than a line can hold: the line is dropped.
                    if (!g_warnedOverflow)
                        LOGGER_Message("Hatch: a line with more than 128 crossings was left out", __FILE__, __LINE__);
                    g_warnedOverflow = true;
                    break;
                }
                std::stable_sort(crossings, crossings + count, [&](const Pt3D& p, const Pt3D& q) {
                    return (p - middle).Dot(dirX) < (q - middle).Dot(dirX);
                });
                if (count % 2 == 1) {
                    std::copy(crossings + count / 2 + 1, crossings + count, crossings + count / 2);
                    --count;
                }
                bool close = false;
                for (int32_t j = 1; j < count && !close; ++j)
                    close = (crossings[j] - crossings[j - 1]).Length() < 0.0001;
                if (close) {
                    middle = middle + dirY * 0.001;
                    continue;
                }
                made = DashLine(layer, pattern.origin, s, crossings, count, out) || made;
                break;
            }
        }
    }
    return made;
}

void GenerateLines(HatchPattern* pattern, const std::vector<EntData*>& boundaries,
                   std::vector<Pt3D>* out) {
    if (!pattern || !out || !PreparePlane(pattern, boundaries))
        return;
    g_warnedOverflow = false;
    for (const HatchLayer& layer : pattern->layers)
        GenerateLayer(*pattern, layer, out, boundaries);
}

}  // namespace HatchLines
