// Shared helpers of the surface suites: entities holding sheets and wires, closed polylines
// and circles as curve entities, and areas and face counts of entities' bodies.
#pragma once

#include <memory>
#include <vector>

#include "base/qen_list.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "kernel/ops/body_cover.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "surfaces/asurf_class.h"

namespace surftest {

// A closed polyline through the corners (the first repeated at the end).
inline std::unique_ptr<LineClass> ClosedPolyline(std::vector<Pt3D> corners) {
    corners.push_back(corners.front());
    return std::make_unique<LineClass>(corners.data(), static_cast<int32_t>(corners.size()));
}

inline std::unique_ptr<LineClass> SquareLoop(double x, double y, double size, double z = 0.0) {
    return ClosedPolyline({Pt3D(x, y, z), Pt3D(x + size, y, z), Pt3D(x + size, y + size, z),
                           Pt3D(x, y + size, z)});
}

// The four sides of a square as separate lines, counterclockwise.
inline std::vector<std::unique_ptr<LineClass>> SquareSides(double x, double y, double size) {
    const Pt3D a(x, y, 0), b(x + size, y, 0), c(x + size, y + size, 0), d(x, y + size, 0);
    std::vector<std::unique_ptr<LineClass>> sides;
    sides.push_back(std::make_unique<LineClass>(a, b));
    sides.push_back(std::make_unique<LineClass>(b, c));
    sides.push_back(std::make_unique<LineClass>(c, d));
    sides.push_back(std::make_unique<LineClass>(d, a));
    return sides;
}

inline std::unique_ptr<CircleClass> Circle(double x, double y, double r) {
    return std::make_unique<CircleClass>(Pt3D(x, y, 0), r, Pt3D(0, 0, 1));
}

// An entity holding the body (owned by the entity).
template <class T = ASurfClass>
std::unique_ptr<T> Holding(BodyData* body) {
    auto e = std::make_unique<T>();
    EXPECT_NE(body, nullptr);
    GEI_SetEntity(e.get(), body, 0);
    return e;
}

inline BodyData* Sheet(std::vector<Pt3D> corners) {
    BodyData* b = nullptr;
    EXPECT_TRUE(KernelMakePolygonSheet(corners.data(), static_cast<int32_t>(corners.size()), &b).ok());
    return b;
}

inline BodyData* SquareSheet(double x, double y, double size) {
    return Sheet({Pt3D(x, y, 0), Pt3D(x + size, y, 0), Pt3D(x + size, y + size, 0),
                  Pt3D(x, y + size, 0)});
}

inline double AreaOf(EntData* e) {
    return KernelSheetArea(GEI_GetEntity(e));
}

inline int32_t Faces(EntData* e) {
    return KernelCount(GEI_GetEntity(e), KernelKind::Face);
}

inline qenList ListOf(std::initializer_list<EntData*> items) {
    qenList list;
    for (EntData* e : items)
        list.Append(e);
    return list;
}

}  // namespace surftest
