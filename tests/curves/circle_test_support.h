// Shared fixture of the circle suites: the entity program state of a document plus a running
// kernel (circles build their kernel edges as they regenerate), and small point helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/app_folders.h"
#include "curves/circles/circle_class.h"
#include "common/scripted_alerts.h"
#include "views/view_class.h"
#include "document/entity_test_support.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"
#include "math/point_geometry.h"
#include "model/kernel_report.h"

namespace circletest {

class CircleTest : public zdtest::EntityTest {
protected:
    void SetUp() override {
        zdtest::EntityTest::SetUp();
        MakeDocument();
        FILE_SetUserRoot(dir_.path().string() + "/");
        ASSERT_EQ(GEI_StartKernel(), 1);
        GEI_ResetIdCounter();
        GEI_SetErrorReporting(0);
        MessageBox_Reset();
    }
    void TearDown() override {
        GEI_SetErrorReporting(1);
        FILE_SetUserRoot("");
        zdtest::EntityTest::TearDown();
    }
};

// A default view made current for the scope of a test (a window 1000 units wide).
struct CurrentViewScope {
    ViewClass view;
    CurrentViewScope() { gCurrentView = &view; }
    ~CurrentViewScope() { gCurrentView = nullptr; }
    CurrentViewScope(const CurrentViewScope&) = delete;
    CurrentViewScope& operator=(const CurrentViewScope&) = delete;
};

struct CircleDeleter {
    void operator()(EntData* e) const { delete e; }
};
template <class T>
using Owned = std::unique_ptr<T, CircleDeleter>;

inline void ExpectNear(const Pt3D& p, const Pt3D& q, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol) << "x";
    EXPECT_NEAR(p.y, q.y, tol) << "y";
    EXPECT_NEAR(p.z, q.z, tol) << "z";
}

// A circle of a subtype with the given definition points, regenerated.
inline Owned<CircleClass> MakeCircle(uint8_t subtype, std::initializer_list<Pt3D> pts,
                                     const Pt3D& normal = Pt3D(0, 0, 1)) {
    Owned<CircleClass> c(new CircleClass());
    c->SetSubType(subtype);
    c->SetFrame(normal);
    const std::vector<Pt3D> v(pts);
    c->AssignPts(v.data(), static_cast<int32_t>(v.size()));
    c->Changed();
    return c;
}

} // namespace circletest
