// The plane entity's edits: moving it (with the push and tilt drags of its handles), copies,
// picking, the handle under the cursor and the cursor shown over it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "document/active_view.h"
#include "document/entity_drag.h"
#include "document/hit_tests.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "entities/surf_class.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "model/gei_face_queries.h"
#include "views/view_class.h"
#include "views/view_geometry.h"

namespace {
constexpr int16_t kCursorArrow = 0;
constexpr int16_t kCursorHand = 20;
constexpr int16_t kCursorTurn = 125;

// x + y of a model point's window pixel.
int32_t PixelSum(const Pt3D& p) {
    if (!gCurrentView)
        return 0;
    int16_t x = 0, y = 0;
    gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
    return static_cast<int32_t>(x) + y;
}

bool OneSelected() { return gSelect && gSelect->GetCount() == 1; }

Matrix3D Translation(const Pt3D& v) {
    Matrix3D m;
    m.Translate(v.x, v.y, v.z);
    m.SetType(MATRIX_TRANSLATION);
    return m;
}

// The three directions of the frame turned by a transform, each kept at unit length.
void TransformFrameDirections(SurfClass* plane, const Matrix3D* matrix) {
    Pt3D d[3] = {plane->PlaneNormal, plane->xAxis, plane->yAxis};
    TransformVectors(3, d, matrix);
    for (Pt3D& v : d)
        v.Normalize();
    plane->PlaneNormal = d[0];
    plane->xAxis = d[1];
    plane->yAxis = d[2];
}

// The step of a tilt that brings the angle to the next multiple of 45 degrees in the direction
// `sense`: the smallest positive (45 i - angle) x sense; with none, past the full turn.
double StepToNext45(double angle, double sense) {
    double best = 0.0;
    bool found = false;
    for (int i = 0; i <= 8; ++i) {
        const double step = 45.0 * i - angle;
        if (step * sense > 0.0 && (!found || std::fabs(step) < std::fabs(best))) {
            best = step;
            found = true;
        }
    }
    if (found)
        return best;
    // At 0 turning back, or at 360 turning on: to the multiple of 45 past the full turn, so
    // that the stored angle and the turn agree (315 after a turn of -45, not of +315).
    return sense < 0.0 ? -45.0 - angle : 45.0 * (std::floor(angle / 45.0) + 1.0) - angle;
}
}  // namespace

int16_t SurfClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    const bool plane = IsSubType(kSurfPlaneSubtype) != 0;
    if (!plane && !IsSubType(kSurfSketchPlaneSubtype))
        return 0;
    int32_t handle = -1;
    if (NumRefs > 0 && Refs)
        handle = Refs[0].index;
    else if (activeHandle >= 0)
        handle = activeHandle;
    EntityDrag& drag = Doc_EntityDrag();
    const bool handleDrag = plane && mode == XFORM_REFS_ONLY && drag.active && OneSelected() &&
                            NumDefPts >= 9 && handle >= 1 && handle <= 8;
    Matrix3D applied = *matrix;
    if (handleDrag) {
        // The cursor's travel since the last event, in pixels along the window's diagonal.
        int32_t d = 0;
        if (drag.hasLast)
            d = PixelSum(drag.cursor) - PixelSum(drag.last);
        const double k = std::abs(d);
        if (handle >= 5) {
            struct Axis {
                int through, from, to;  // the line through a point, along to - from
                bool aboutX;
                double sign;
            };
            static constexpr Axis kAxes[4] = {{5, 7, 5, true, 1.0},
                                              {6, 8, 6, false, 1.0},
                                              {5, 5, 7, true, -1.0},
                                              {8, 6, 8, false, -1.0}};
            const Axis& a = kAxes[handle - 5];
            double& angle = a.aboutX ? angleX : angleY;
            double s = 1.5;
            double sense = a.sign;
            if (drag.hasLast) {
                if (d < 0)
                    s = -s;
                s *= k > 28 ? 2.0 : k * k / 300.0 + k / 14.0 + 0.5;
                sense = sense * s < 0.0 ? -1.0 : 1.0;
            }
            if (drag.shift) {
                // Shift snaps: every 15th event turns to the next multiple of 45 degrees.
                if (++drag.snapCount >= 15) {
                    drag.snapCount = 0;
                    s = StepToNext45(angle, sense);
                    if (a.sign < 0.0)
                        s = -s;
                } else {
                    s = 0.0;
                }
            }
            angle = NormalizeAngle360(angle + std::fabs(s) * sense);
            MakeAxisRotation(&Pts[a.through], Pts[a.to] - Pts[a.from], s, &applied);
        } else {
            Pt3D v = PlaneNormal;
            if (!v.Normalize())
                v = Pt3D(0, 0, 0);
            if (drag.hasLast) {
                const double length = k > 50 ? 2.0 : k / 25.0 + 0.1;
                v = v * (d < 0 ? -length : length);
            }
            applied = Translation(v);
        }
        drag.last = drag.cursor;
        drag.hasLast = true;
    }
    if (Pts && NumDefPts > 0)
        TransformPoints(NumDefPts, Pts, &applied);
    TransformFrameDirections(this, &applied);
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* SurfClass::CloneTransformed(const Matrix3D* transform) {
    if (!IsSubType(kSurfPlaneSubtype) && !IsSubType(kSurfSketchPlaneSubtype))
        return nullptr;
    auto* copy = new (std::nothrow) SurfClass();
    if (!copy)
        return nullptr;
    if (Pts && NumDefPts > 0) {
        copy->AssignPts(Pts, NumDefPts);
        if (copy->NumDefPts != NumDefPts) {
            delete copy;
            return nullptr;
        }
    }
    copy->PlaneNormal = PlaneNormal;
    copy->xAxis = xAxis;
    copy->yAxis = yAxis;
    copy->baseNormal = baseNormal;
    copy->baseXAxis = baseXAxis;
    copy->baseYAxis = baseYAxis;
    copy->angleX = angleX;
    copy->angleY = angleY;
    copy->reserved1 = reserved1;
    copy->reserved2 = reserved2;
    copy->reserved3 = reserved3;
    copy->clipping = clipping;
    copy->clipIndex = -1;
    copy->sizeMode = sizeMode;
    copy->activeHandle = activeHandle;
    copy->capColorMode = capColorMode;
    copy->capColor = capColor;
    copy->capHighlightedOnly = capHighlightedOnly;
    FlagData::Copy(&copy->Header, &Header);
    copy->AuxByte = AuxByte;
    if (transform) {
        if (copy->Pts && copy->NumDefPts > 0)
            TransformPoints(copy->NumDefPts, copy->Pts, transform);
        TransformFrameDirections(copy, transform);
    }
    copy->Changed();
    return copy;
}

int16_t SurfClass::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    if (!pickBox || !hit)
        return 0;
    if (IsSubType(kSurfSketchPlaneSubtype))
        return HitList_PointsInBox(this, filter, pickBox, hit);
    if (!IsSubType(kSurfPlaneSubtype))
        return EntData::HitTest(filter, pickBox, hit);
    if (filter && filter->pickVertices && HitList_PointsInBox(this, filter, pickBox, hit))
        return 1;
    const ActiveView& view = Doc_ActiveView();
    bool on = false;
    if (sizeMode != 0 && NumDefPts >= 9 && Pts) {
        // The square in window pixels, with the pick at the middle of the pick box.
        Pt3D c[5];
        for (int i = 1; i <= 4; ++i) {
            double x = 0, y = 0;
            view.WorldToPixelF(Pts[i], &x, &y);
            c[i] = Pt3D(x, y, 0);
        }
        double px = 0, py = 0;
        view.ViewToPixelF((pickBox[0] + pickBox[2]) * 0.5, (pickBox[1] + pickBox[3]) * 0.5, &px,
                          &py);
        const Pt3D pick(px, py, 0);
        const Pt3D first[3] = {c[1], c[2], c[3]}, second[3] = {c[1], c[3], c[4]};
        on = PointInTriangleXY(&pick, first) != 0 || PointInTriangleXY(&pick, second) != 0;
    }
    if (!on) {
        // The marker: a square about the centre, two marker half-sizes wide each way.
        Pt3D c[5];
        ComputeCorners(c, 1.0);
        Pt3D centre = (c[0] + c[2]) * 0.5;
        const double r = (c[0] - c[1]).Length();
        view.DrawProjectPoints(1, &centre);
        on = !(centre.x - r > pickBox[2] || centre.x + r < pickBox[0] ||
               centre.y - r > pickBox[3] || centre.y + r < pickBox[1]);
    }
    if (!on)
        return 0;
    const Pt3D at = Pts && NumDefPts > 0 ? Pts[0] : Pt3D(0, 0, 0);
    return HitList_Add(hit, this, 0, &at, nullptr, 2) ? 1 : 0;
}

void SurfClass::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    if (!min || !max)
        return;
    if (!IsSubType(kSurfSketchPlaneSubtype) || NumDefPts < 3 || !Pts) {
        EntData::GetExtents(mode, min, max);
        return;
    }
    // The tripod's arrows are 6 pixel units long.
    const double length = 6.0 * SurfClass_TenPixels();
    const Pt3D o = Pts[0];
    Pt3D tips[4] = {o, o + Pt3DScaleToLength(Pts[1] - o, length),
                    o + Pt3DScaleToLength(Pts[2] - o, length),
                    o + Pt3DScaleToLength(PlaneNormal, length)};
    Pt3DArrayBounds(tips, 4, 0, mode, min, max);
    Pt3DArrayBounds(Pts, NumDefPts, 0, mode, min, max);
}

int16_t SurfClass::GetHoverCursor() {
    if (NumRefs > 0 && Refs) {
        if (activeHandle != Refs[0].index)
            return kCursorArrow;
        if (activeHandle < 5)
            return kCursorHand;
    } else {
        if (activeHandle < 0)
            return kCursorArrow;
        if (activeHandle <= 4)
            return kCursorHand;
    }
    return OneSelected() ? kCursorTurn : kCursorHand;
}

bool SurfClass::TrackHandle(int16_t x, int16_t y, int16_t aperture) {
    int32_t found = -1;
    if (IsSubType(kSurfPlaneSubtype) && sizeMode != 0 && Pts && gCurrentView) {
        int32_t best = 0;
        for (int32_t i = 0; i < NumDefPts; ++i) {
            int16_t px = 0, py = 0;
            gCurrentView->WorldToScreen(Pts[i].x, Pts[i].y, Pts[i].z, &px, &py);
            const int32_t dx = px - x, dy = py - y;
            if (std::abs(dx) >= aperture || std::abs(dy) >= aperture)
                continue;
            const int32_t d = dx * dx + dy * dy;
            if (found < 0 || d < best) {
                found = i;
                best = d;
            }
        }
    }
    if (found == activeHandle)
        return false;
    activeHandle = found;
    return true;
}

int16_t SurfClass::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    if (IsSubType(kSurfPlaneSubtype) || IsSubType(kSurfSketchPlaneSubtype))
        return 0;
    const uint8_t quality = Header.displayQuality;
    const int32_t n = quality == 4 ? 40 : quality == 3 || quality == 5 ? 30 : quality == 2 ? 20 : 10;
    // The count of polylines, then each polyline's count and points: (t, 0), (1, t), (t, 1),
    // (0, t) with t running over the parameter box.
    std::vector<Pt3D> out;
    out.reserve(static_cast<size_t>(1 + 4 * (n + 1)));
    out.emplace_back(4, 0, 0);
    for (int side = 0; side < 4; ++side) {
        out.emplace_back(n, 0, 0);
        for (int32_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / (n - 1);
            const double u = side == 0 ? t : side == 1 ? 1.0 : side == 2 ? t : 0.0;
            const double v = side == 0 ? 0.0 : side == 1 ? t : side == 2 ? 1.0 : t;
            Pt3D p, normal;
            if (!GEI_EvalFaceAtFraction(this, u, v, &p, &normal, 1) || !normal.Length()) {
                AssignDPts(nullptr, 5, 0);
                return 0;
            }
            out.push_back(p);
        }
    }
    AssignDPts(out.data(), 5, static_cast<int32_t>(out.size()));
    return 1;
}
