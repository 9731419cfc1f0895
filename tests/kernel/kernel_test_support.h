// Shared helpers of the kernel tests: a fixture that starts the kernel with a fresh id counter,
// and an owning pointer for bodies. The model and files suites build on it
// (model/model_test_support.h).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "base/app_folders.h"
#include "common/test_support.h"
#include "common/scripted_alerts.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/kernel_startup.h"

struct BodyDeleter {
    void operator()(BodyData* body) const { GEI_DeleteAcisEntity(body); }
};
using BodyPtr = std::unique_ptr<BodyData, BodyDeleter>;

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace();
        FILE_SetUserRoot(temp_->path().string() + "/");
        ASSERT_TRUE(KernelStart());
        GEI_ResetIdCounter();
        MessageBox_Reset();
    }
    void TearDown() override {
        FILE_SetUserRoot("");
        temp_.reset();
    }
    // The temporary folder of the test (the user root; logs go to its "temp/").
    const zdtest::TempDir& Temp() const { return *temp_; }

    static BodyPtr Block(double x0, double y0, double z0, double x1, double y1, double z1) {
        BodyData* b = nullptr;
        const KernelResult r = KernelMakeBlock(Pt3D(x0, y0, z0), Pt3D(x1, y1, z1), &b);
        EXPECT_TRUE(r.ok()) << r.Message();
        return BodyPtr(b);
    }
    static BodyPtr UnitCube() { return Block(0, 0, 0, 1, 1, 1); }
    static BodyPtr Cylinder(Pt3D base, Pt3D top, double radius) {
        BodyData* b = nullptr;
        const KernelResult r = KernelMakeCylinderCone(base, top, radius, radius, &b);
        EXPECT_TRUE(r.ok()) << r.Message();
        return BodyPtr(b);
    }
    static BodyPtr Sphere(Pt3D centre, double radius) {
        BodyData* b = nullptr;
        const KernelResult r = KernelMakeSphere(centre, radius, &b);
        EXPECT_TRUE(r.ok()) << r.Message();
        return BodyPtr(b);
    }
    static BodyPtr Boolean(KernelBooleanOp op, const BodyPtr& a, const BodyPtr& b) {
        BodyData* out = nullptr;
        const KernelResult r = KernelBoolean(op, a.get(), b.get(), &out);
        EXPECT_TRUE(r.ok()) << r.Message();
        return BodyPtr(out);
    }
    // The ids of the faces (kind 1) or edges (kind 2) in kernel order, -1 where none.
    static std::vector<int32_t> Ids(BodyData* body, KernelKind kind) {
        std::vector<int32_t> ids;
        for (int32_t i = 1; i <= KernelCount(body, kind); ++i)
            ids.push_back(GEI_GetEntityId(KernelRef{body, kind, i}));
        return ids;
    }

private:
    std::optional<zdtest::TempDir> temp_;
};
