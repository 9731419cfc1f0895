// Pipes of solids along curve entities: the path chained from several curves, the bore and
// its reported fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/qen_list.h"
#include "curves/line_class.h"
#include "document/link_mgr.h"
#include "entities/group_class.h"
#include "kernel/body_queries.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"
#include "solids/sweep_regen.h"

namespace {

constexpr double kPiT = 3.14159265358979323846;

class SweepRegen : public GeiTest {
protected:
    SolidClass* NewSolid(double outer, double inner) {
        auto* solid = new SolidClass();
        DocEntities()->Add(solid);
        solid->Dim[0] = outer;
        solid->Dim[1] = inner;
        return solid;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        return line;
    }
    static double Volume(SolidClass* s) {
        double v = -1.0;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
};

}  // namespace

TEST_F(SweepRegen, PipeVolumesAlongChainedCurves) {
    struct Case {
        const char* name;
        int pieces;
        double outer, inner, volume;
        int32_t messages;
    };
    const Case cases[] = {
        {"bored along one line", 1, 1.0, 0.5, 7.5 * kPiT, 0},
        {"solid along one line", 1, 1.0, 0.0, 10 * kPiT, 0},
        {"bored along two chained lines", 2, 1.0, 0.5, 7.5 * kPiT, 0},
        {"bore as wide as the pipe: unbored, reported once", 1, 1.0, 1.0, 10 * kPiT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox_Reset();
        qenList path;
        if (c.pieces == 1) {
            path.Append(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
        } else {
            path.Append(Line(Pt3D(0, 0, 0), Pt3D(4, 0, 0)));
            path.Append(Line(Pt3D(4, 0, 0), Pt3D(10, 0, 0)));
        }
        SolidClass* solid = NewSolid(c.outer, c.inner);
        ASSERT_EQ(GEI_MakePipe(&path, solid), 1);
        EXPECT_NEAR(Volume(solid), c.volume, 1e-9 * c.volume);
        EXPECT_EQ(MessageBox_Count(), c.messages);
    }
}

TEST_F(SweepRegen, PipeWithoutAPathOrRadiusStoresNothing) {
    qenList empty;
    SolidClass* solid = NewSolid(1.0, 0.0);
    EXPECT_EQ(GEI_MakePipe(&empty, solid), 0);
    EXPECT_EQ(solid->Body, nullptr);
    qenList path;
    path.Append(Line(Pt3D(0, 0, 0), Pt3D(10, 0, 0)));
    SolidClass* flat = NewSolid(0.0, 0.0);
    MessageBox_Reset();
    EXPECT_EQ(GEI_MakePipe(&path, flat), 0);
    EXPECT_EQ(flat->Body, nullptr);
    EXPECT_EQ(MessageBox_Count(), 1);
}

namespace {

std::vector<int32_t> IdsOf(SolidClass* solid, int16_t kind) {
    qenList ids(sizeof(int32_t), 16);
    GEI_GetEntityIds(solid, kind, &ids);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < ids.GetCount(); ++i)
        out.push_back(*static_cast<int32_t*>(ids.GetItem(i)));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(SweepRegen, PipeRowChainsAGroupAndACurveAndKeepsItsIds) {
    SweepRegen_EnsureRegistered();
    ASSERT_NE(SolidRegen_GetHandler(SOLID_KIND_PIPE), nullptr);
    auto* group = new GroupClass();
    DocEntities()->Add(group);
    LinkMgr::AddLink(Line(Pt3D(0, 0, 0), Pt3D(3, 0, 0)), group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(Line(Pt3D(3, 0, 0), Pt3D(6, 0, 0)), group, LINK_GROUP, 0, 1);
    LineClass* last = Line(Pt3D(6, 0, 0), Pt3D(10, 0, 0));
    SolidClass* pipe = NewSolid(1.0, 0.5);
    pipe->SetKind(SOLID_KIND_PIPE);
    LinkMgr::AddLink(group, pipe, LINK_SOLID_PIPE_PATH, 0, 1);
    LinkMgr::AddLink(last, pipe, LINK_SOLID_PIPE_PATH, 0, 1);
    ASSERT_EQ(Regen_Pipe(pipe), 1);
    EXPECT_NEAR(Volume(pipe), 7.5 * kPiT, 1e-9 * 7.5 * kPiT);
    const std::vector<int32_t> faces = IdsOf(pipe, 1);
    const std::vector<int32_t> edges = IdsOf(pipe, 2);
    ASSERT_FALSE(faces.empty());
    ASSERT_FALSE(edges.empty());
    ASSERT_EQ(Regen_Pipe(pipe), 1);
    EXPECT_EQ(IdsOf(pipe, 1), faces);
    EXPECT_EQ(IdsOf(pipe, 2), edges);
    // Another kind is not the pipe row's.
    SolidClass* other = NewSolid(1.0, 0.0);
    EXPECT_EQ(Regen_Pipe(other), -1);
}
