// The document's work-plane entities (found by id, name and subtype, created on request, default
// names) and making one the current work plane.
#include "workplane/cp_plane_entities.h"

#include <gtest/gtest.h>

#include <string>

#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

class PlaneEntities : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
    }
    void TearDown() override {
        CPClass_SetCurrentPlaneHook(nullptr);
        delete gWorkPlane;
        gWorkPlane = nullptr;
        EntityTest::TearDown();
    }
    static CPClass* Add(const char* name, uint8_t kind, const Pt3D& normal = Pt3D(0, 0, 1)) {
        auto* plane = new CPClass(Pt3D(0, 0, 0), normal.z != 0 ? Pt3D(1, 0, 0) : Pt3D(0, 1, 0),
                                  normal);
        plane->SetKind(kind);
        plane->SetName(name);
        DocEntities()->Add(plane);
        return plane;
    }
    static std::string Name(CPClass* plane) {
        char name[128] = {};
        plane->GetName(name, sizeof name);
        return name;
    }
    static int Planes() {
        int n = 0;
        for (EntListElement* el = DocEntities()->GetFirst(); el; el = el->GetNext())
            n += el->GetEnt()->IsType(QEN_CPLANE) == QEN_CPLANE;
        return n;
    }
};

TEST_F(PlaneEntities, FoundByIdNameAndSubtype) {
    CPClass* bench = Add("Bench", CPClass::kNamedPlane);
    CPClass* wall = Add("Wall", CPClass::kNamedPlane);
    CPClass* global = Add("Kind4667", CPClass::kGlobalPlane);
    struct Case {
        const char* name;
        uint8_t kind;
        int32_t id;
        CPClass* found;
    };
    const Case cases[] = {
        {nullptr, 255, wall->Header.id, wall},
        {nullptr, CPClass::kGlobalPlane, wall->Header.id, nullptr},  // the id with another kind
        {nullptr, CPClass::kNamedPlane, 0, bench},                   // the first of the kind
        {"wALL", 255, 0, wall},                                      // names in any case
        {"Wall", CPClass::kGlobalPlane, 0, nullptr},
        {"Kind4667", CPClass::kGlobalPlane, 0, global},
        {nullptr, 255, 0, nullptr},  // nothing asked
        {"Roof", 255, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWorkPlaneEntity(c.name, c.kind, c.id, 0), c.found)
            << (c.name ? c.name : "-") << " " << int(c.kind) << " " << c.id;
    EXPECT_EQ(GetGlobalWorkPlane(0), global);
    EXPECT_EQ(GetScratchWorkPlane(0), nullptr);
    EXPECT_EQ(Planes(), 3) << "finding creates nothing";

    // Created on request: the scratch plane by its text and subtype, a user plane of any kind.
    CPClass* scratch = GetScratchWorkPlane(1);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch->GetKind(), CPClass::kScratchPlane);
    EXPECT_EQ(Name(scratch), "Kind4668");
    EXPECT_EQ(GetScratchWorkPlane(1), scratch);
    CPClass* roof = FindWorkPlaneEntity("Roof", 255, 0, 1);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(roof->GetKind(), CPClass::kNamedPlane);
    EXPECT_EQ(Planes(), 5);

    // Without a document nothing is found or made.
    gDocument->entities->Clear(true);
    delete gDocument->entities;
    gDocument->entities = nullptr;
    EXPECT_EQ(FindWorkPlaneEntity("Roof", 255, 0, 1), nullptr);
}

TEST_F(PlaneEntities, DefaultNamesSkipThoseInUse) {
    EXPECT_STREQ(NextWorkPlaneName(), "Kind466601");
    Add("kind466601", CPClass::kGlobalPlane);  // any plane, any case, takes its name
    Add("Kind466602", CPClass::kNamedPlane);
    EXPECT_STREQ(NextWorkPlaneName(), "Kind466603");
    // A plane made without a name takes the next default name.
    CPClass* made = FindWorkPlaneEntity(nullptr, CPClass::kNamedPlane, 0, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Name(made), "Kind466602") << "the first plane of the kind is found, not made";
    for (int n = 3; n <= 99; ++n)
        Add(("Kind4666" + std::string(n < 10 ? "0" : "") + std::to_string(n)).c_str(),
            CPClass::kNamedPlane);
    EXPECT_EQ(NextWorkPlaneName(), nullptr);
    EXPECT_EQ(FindWorkPlaneEntity(nullptr, CPClass::kScratchPlane, 0, 1), nullptr)
        << "no name is left for a new plane";
}

uint8_t gHookSubtype = 99;
void RecordSubtype(uint8_t subtype, int16_t) { gHookSubtype = subtype; }

TEST_F(PlaneEntities, MakingAPlaneCurrentCopiesItsDataIdAndSubtype) {
    gWorkPlane = new CPClass(CPClass::kGlobalPlane);
    gWorkPlane->SetShown(1);
    CPClass* wall = Add("Wall", CPClass::kNamedPlane, Pt3D(1, 0, 0));
    wall->SetShown(0);
    CPClass_SetCurrentPlaneHook(RecordSubtype);
    SetCurrentWorkPlane(wall, 0);
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kNamedPlane);
    EXPECT_EQ(gWorkPlane->Header.id, wall->Header.id);
    EXPECT_EQ(Name(gWorkPlane), "Wall");
    EXPECT_NEAR(gWorkPlane->baseNormal.x, 1.0, 1e-12);
    EXPECT_EQ(gWorkPlane->IsShown(), 1) << "the current plane keeps its shown flag";
    EXPECT_EQ(gHookSubtype, CPClass::kNamedPlane);

    // Null: the document's global plane, when there is one; none is made.
    SetCurrentWorkPlane(nullptr, 0);
    EXPECT_EQ(gWorkPlane->GetKind(), CPClass::kNamedPlane) << "no global plane: nothing";
    CPClass* global = Add("Kind4667", CPClass::kGlobalPlane);
    SetCurrentWorkPlane(nullptr, 0);
    EXPECT_EQ(gWorkPlane->Header.id, global->Header.id);
    EXPECT_NEAR(gWorkPlane->baseNormal.z, 1.0, 1e-12);
    EXPECT_EQ(gHookSubtype, CPClass::kGlobalPlane);
}

}  // namespace
}  // namespace zdtest
