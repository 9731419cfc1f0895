// The solid entity's own data: parameter records and their field codes, construction
// defaults from the display preferences, silhouette and refine-mark settings, attribute values
// and the default names by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/app_folders.h"
#include "base/istring.h"
#include "common/test_support.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "prefs/display_prefs_group.h"
#include "solids/solid_class.h"
#include "solids/solid_record.h"

namespace {

class SolidClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        gIString = new IString();
        for (uint32_t id = 1; id <= 6000; ++id) {
            std::string text = "T" + std::to_string(id);
            if (id == 3794)
                text = "Block";
            else if (id == 3609)
                text = "Object";
            gIString->AppendEntry(text.c_str());
        }
    }
    void TearDown() override {
        delete gIString;
        gIString = nullptr;
        PREFS_DestroyStore();
    }
};

// An entity of another class, for the parts that only solids carry.
class PlainSolidNeighbour : public EntData {
public:
    PlainSolidNeighbour() { SetType(QEN_LINE); }
};

} // namespace

TEST(SolidParamFields, EveryCodeReachesItsField) {
    struct Case {
        int16_t code;
        bool real;
        int32_t expectedInt;  // what GetField answers for an int code after setting 0x12345
    };
    const Case cases[] = {{1, true, 0},  {3, true, 0},  {2, true, 0},        {4, true, 0},
                          {13, true, 0}, {14, true, 0}, {15, true, 0},       {5, false, 0x12345},
                          {6, false, 0x12345}, {7, false, 0x12345}, {12, false, 0x12345},
                          {8, false, 0x12345}, {9, false, 0x12345}, {10, false, 0x2345},
                          {11, false, 0x2345}, {16, false, 0x2345}};
    for (const Case& c : cases) {
        SolidParam p;
        p.SetField(c.code, 0x12345, 2.5);
        int32_t i = -7;
        double r = -7.0;
        p.GetField(c.code, &i, &r);
        if (c.real) {
            EXPECT_DOUBLE_EQ(r, 2.5) << c.code;
            EXPECT_EQ(i, -7) << c.code;
        } else {
            EXPECT_EQ(i, c.expectedInt) << c.code;
            EXPECT_DOUBLE_EQ(r, -7.0) << c.code;
        }
    }
    // Codes that pair up address the same field; flags are sign-extended 16-bit values.
    SolidParam p;
    p.SetField(3, 0, 1.25);
    p.SetField(12, 44, 0);
    p.SetField(11, 0xFFFF8001, 0);
    EXPECT_DOUBLE_EQ(p.real[0], 1.25);
    EXPECT_EQ(p.ints[2], 44);
    int32_t flag = 0;
    p.GetField(10, &flag, nullptr);
    EXPECT_EQ(flag, -32767);
    // Unknown codes change and answer nothing.
    const SolidParam fresh;
    for (int16_t code : {0, 17, -1, 99}) {
        SolidParam q;
        q.SetField(code, 5, 5.0);
        EXPECT_EQ(std::memcmp(&q, &fresh, sizeof q), 0) << code;
        int32_t i = 3;
        double r = 3.0;
        q.GetField(code, &i, &r);
        EXPECT_EQ(i, 3);
        EXPECT_DOUBLE_EQ(r, 3.0);
    }
}

TEST_F(SolidClassTest, ParameterRecordsAreKeyedByParamId) {
    SolidClass solid;
    EXPECT_EQ(solid.FindParam(7), nullptr);  // no list yet
    EXPECT_TRUE(solid.SetParam(5, 7, 42, 0.0));
    EXPECT_TRUE(solid.SetParam(1, 7, 0, 3.5));
    ASSERT_EQ(solid.GetParamCount(), 1);
    const SolidParam* p = solid.FindParam(7);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ints[0], 42);
    EXPECT_DOUBLE_EQ(p->real[0], 3.5);
    EXPECT_EQ(solid.FindParam(8), nullptr);

    // Code 9 on a new id: a record whose only non-default field is the id.
    EXPECT_TRUE(solid.SetParam(9, 11, 999, 9.9));
    ASSERT_EQ(solid.GetParamCount(), 2);
    SolidParam expected;
    expected.paramId = 11;
    EXPECT_EQ(std::memcmp(solid.GetParamAt(1), &expected, sizeof expected), 0);
    // Code 9 on an existing id changes the key of that record in place.
    EXPECT_TRUE(solid.SetParam(9, 11, 12, 0.0));
    EXPECT_EQ(solid.FindParam(11), nullptr);
    EXPECT_EQ(solid.FindParam(12), solid.GetParamAt(1));
}

TEST_F(SolidClassTest, ConstructionDefaults) {
    SolidClass plain;  // no preferences store
    EXPECT_EQ(plain.IsType(0), QEN_SOLID);
    EXPECT_EQ(plain.GetKind(), 0);
    EXPECT_EQ(plain.Header.displayQuality, 2);
    EXPECT_EQ(plain.IsoU, 0);
    EXPECT_EQ(plain.GetSilhouette(), 2);
    EXPECT_FALSE(plain.HasRefineMark());
    EXPECT_EQ(plain.RefId1, -1);
    EXPECT_EQ(plain.RefId2, 0);
    EXPECT_EQ(plain.AttrIndex, -1);
    EXPECT_EQ(plain.FacetsStale, 1);
    EXPECT_EQ(plain.RebuildGuard, SOLID_GUARD_IDLE);
    EXPECT_EQ(plain.FeatureState, SOLID_FEATURE_ACTIVE);
    EXPECT_EQ(plain.Body, nullptr);
    ASSERT_NE(plain.FaceList, nullptr);
    EXPECT_EQ(plain.FaceList->GetFaceCount(), 0);
    EXPECT_EQ(plain.Params, nullptr);

    // The saved preferences go to a user folder of the test's own.
    struct UserRoot {
        zdtest::TempDir dir;
        UserRoot() { FILE_SetUserRoot(dir.path().string()); }
        ~UserRoot() {
            PREFS_DestroyStore();
            FILE_SetUserRoot(std::string());
        }
    } userRoot;
    PREFS_CreateStore();
    qenDisplayPrefsGroup* prefs = PREFS_GetDisplayGroup();
    ASSERT_NE(prefs, nullptr);
    // New solids take the saved values.
    auto setSolid = [prefs](uint8_t resolution, int16_t isoU, int16_t isoV, uint8_t silhouette) {
        DisplayKindPrefs solid = prefs->GetKind(qenDisplayPrefsGroup::kSolid);
        solid.resolution = resolution;
        solid.isoU = isoU;
        solid.isoV = isoV;
        solid.silhouette = silhouette;
        prefs->SetKind(qenDisplayPrefsGroup::kSolid, solid);
        prefs->Save();
    };
    setSolid(4, 3, 5, 101);
    SolidClass fromPrefs;
    EXPECT_EQ(fromPrefs.Header.displayQuality, 4);
    EXPECT_EQ(fromPrefs.IsoU, 3);
    EXPECT_EQ(fromPrefs.IsoV, 5);
    EXPECT_EQ(fromPrefs.GetSilhouette(), 1);
    EXPECT_TRUE(fromPrefs.HasRefineMark());
    // Resolution 9 is out of range (the default); isolines within 0..kSolidMaxIsolines, as a
    // record reads them.
    setSolid(9, 500, -3, 101);
    SolidClass badPrefs;
    EXPECT_EQ(badPrefs.Header.displayQuality, 2);
    EXPECT_EQ(badPrefs.IsoU, kSolidMaxIsolines);
    EXPECT_EQ(badPrefs.IsoV, 0);
}

TEST_F(SolidClassTest, SilhouetteRefineMarkAndAttributes) {
    PREFS_CreateStore();  // "Solid_Silhouette" at its default 2
    SolidClass solid;
    EXPECT_EQ(solid.GetSilhouette(), 2);
    EXPECT_FALSE(solid.HasRefineMark());
    solid.SetRefineMark(true);
    solid.SetSilhouette(0);
    EXPECT_EQ(solid.GetSilhouette(), 0);
    EXPECT_TRUE(solid.HasRefineMark());
    solid.SetSilhouette(1);
    solid.SetRefineMark(false);
    EXPECT_EQ(solid.GetSilhouette(), 1);
    EXPECT_FALSE(solid.HasRefineMark());

    solid.SetAttrValue(2.5);
    solid.SetAttrValue(-1.0);
    EXPECT_DOUBLE_EQ(solid.GetAttrValue(), 2.5);
    solid.SetAttrValue(0.0);
    EXPECT_DOUBLE_EQ(solid.GetAttrValue(), 0.0);
    solid.SetAttrIndex(3);
    EXPECT_EQ(solid.GetAttrIndex(), 3);

    const Pt3D axes[2] = {Pt3D(0, 0, 1), Pt3D(1, 0, 0)};
    solid.SetWorkPlaneAxes(axes);
    solid.SetWorkPlaneAxes(nullptr);
    EXPECT_DOUBLE_EQ(solid.XAxis.z, 1.0);
    EXPECT_DOUBLE_EQ(solid.YAxis.x, 1.0);
}

TEST_F(SolidClassTest, DefaultNamesByKind) {
    struct Case {
        int kind;
        int16_t s1;
        const char* name;
    };
    const Case cases[] = {
        {120, 0, "Block"},          {121, 0, "Block"},           {1, 0, "T3814"},
        {236, 0, "T3805"},          {236, 2, "T3808"},           {236, 3, "T3809"},
        {210, 4, "T3805"},          {222, 0, "T3806"},           {99, 0, "Object 99"},
        {177, 0, "Object 177"},     {228, 0, "Trim Solid"},      {247, 2, "T5539_T1009"},
        {247, 9, "T5539_"},         {253, 0, "T5539_T969"},      {45, 5, "T3844"},
        {45, 0, ""},                {16, 0, "T3829"},            {241, 0, "T1303"},
    };
    for (const Case& c : cases) {
        SolidClass solid;
        solid.SetKind(static_cast<uint8_t>(c.kind));
        solid.S1 = c.s1;
        EXPECT_STREQ(solid.GetDefaultName(nullptr, 0, 0), c.name) << c.kind << "/" << c.s1;
    }
    SolidClass block;
    block.SetKind(120);
    block.Header.id = 12;
    char buffer[64];
    EXPECT_EQ(block.GetDefaultName(buffer, sizeof buffer, 1), buffer);
    EXPECT_STREQ(buffer, "Block_12");
    char small[4];
    block.GetDefaultName(small, sizeof small, 1);
    EXPECT_STREQ(small, "Blo");
    // Without a destination the shared buffer is answered and overwritten by the next call.
    const char* shared = block.GetDefaultName(nullptr, 0, 1);
    block.SetKind(110);
    EXPECT_EQ(block.GetDefaultName(nullptr, 0, 0), shared);
    EXPECT_STREQ(shared, "T3795");
}

TEST_F(SolidClassTest, TransformedCopiesAreNamedByTheirTransform) {
    SolidClass source;
    struct Case {
        int16_t type;  // -1: no stored transform
        const char* name;
    };
    const Case cases[] = {{1, "T3970"}, {2, "T3972"}, {4, "T3971"}, {8, "T3973"},
                          {16, "T3974"}, {0, "T3975"}, {-1, "T3975"}};
    for (const Case& c : cases) {
        SolidClass copy;
        copy.SetKind(c.type == 0 ? 248 : 220);
        if (c.type >= 0) {
            Matrix3D m;
            m.type = c.type;
            LinkMgr::AddLinkRecord(&copy, &source, LINK_COPY + LINK_DIR_TO_PARENT * 256 + 65536, 0,
                                   &m, static_cast<int16_t>(sizeof m));
        }
        EXPECT_STREQ(copy.GetDefaultName(nullptr, 0, 0), c.name) << c.type;
        LinkMgr::FreeChain(copy.Links);
        copy.Links = nullptr;
    }
    // A block too short for a transform is no transform.
    SolidClass copy;
    copy.SetKind(220);
    const char shortBlock[8] = {1};
    LinkMgr::AddLinkRecord(&copy, &source, LINK_COPY + LINK_DIR_TO_PARENT * 256 + 65536, 0,
                           shortBlock, sizeof shortBlock);
    EXPECT_STREQ(copy.GetDefaultName(nullptr, 0, 0), "T3975");
    LinkMgr::FreeChain(copy.Links);
    copy.Links = nullptr;
}

TEST(SolidKinds, PrimitiveKindsAreExactlyTheFamilies) {
    int count = 0;
    for (int kind = 0; kind < 256; ++kind)
        count += SolidClass::IsPrimitiveKind(kind);
    EXPECT_EQ(count, 25);
    for (int kind : {100, 102, 110, 120, 137, 152, 165})
        EXPECT_TRUE(SolidClass::IsPrimitiveKind(kind)) << kind;
    for (int kind : {103, 111, 133, 166, 16, 200})
        EXPECT_FALSE(SolidClass::IsPrimitiveKind(kind)) << kind;
}

TEST_F(SolidClassTest, AttributeCopiesCarryTheSolidsDisplayValues) {
    SolidClass source;
    SolidClass target;
    source.SetSilhouette(SOLID_SILHOUETTE_ON);
    source.IsoU = 3;
    source.IsoV = 5;
    source.MeshBufs.percent[1] = 40.0;
    source.MeshBufs.enabled[2] = 1;
    source.Header.layer = 7;
    EntData::CopyAttributes(&source, &target);
    EXPECT_EQ(target.GetSilhouette(), SOLID_SILHOUETTE_ON);
    EXPECT_EQ(target.IsoU, 3);
    EXPECT_EQ(target.IsoV, 5);
    EXPECT_DOUBLE_EQ(target.MeshBufs.percent[1], 40.0);
    EXPECT_EQ(target.MeshBufs.enabled[2], 1);
    EXPECT_EQ(target.Header.layer, 7);  // and what every entity carries
    // Between a solid and another entity only the common part goes across.
    PlainSolidNeighbour other;
    other.Header.layer = 2;
    EntData::CopyAttributes(&other, &target);
    EXPECT_EQ(target.Header.layer, 2);
    EXPECT_EQ(target.IsoU, 3);
}

TEST_F(SolidClassTest, SolidsShareARootParentThroughTheirChains) {
    // profile -> rootA -> featureA (flag 4); profile -> rootB; rootC built on featureA's root;
    // rootD has its own profile, rootE none.
    EntData* profile = new PlainSolidNeighbour();
    EntData* otherProfile = new PlainSolidNeighbour();
    auto* rootA = new SolidClass();
    auto* featureA = new SolidClass();
    auto* rootB = new SolidClass();
    auto* rootC = new SolidClass();
    auto* grandChild = new SolidClass();
    auto* rootD = new SolidClass();
    auto* rootE = new SolidClass();
    LinkMgr::AddLink(profile, rootA, 77, 0, 1);
    LinkMgr::AddLink(rootA, featureA, 200, 0, 4);
    LinkMgr::AddLink(profile, rootB, 77, 0, 1);
    LinkMgr::AddLink(rootA, rootC, 66, 0, 1);       // rootC's first parent is rootA
    LinkMgr::AddLink(rootC, grandChild, 66, 0, 1);  // its first parent's first parent is rootA
    LinkMgr::AddLink(otherProfile, rootD, 77, 0, 1);
    LinkMgr::AddLink(rootE, otherProfile, 2, 0, 2);  // a link, but no parent
    struct Case {
        EntData* a;
        EntData* b;
        bool shares;
    };
    const Case cases[] = {
        {featureA, rootB, true},    // the same first parent of both roots
        {rootB, featureA, true},
        {rootC, featureA, true},    // built on the other's root
        {grandChild, rootA, true},  // two steps up
        {featureA, grandChild, true},
        {rootD, rootA, false},
        {rootE, rootA, false},
        {profile, rootA, false},    // not a solid
        {rootA, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkMgr::SharesRootParent(c.a, c.b), c.shares)
            << (&c - cases);
    // An entity without links answers false.
    SolidClass lone;
    EXPECT_FALSE(LinkMgr::SharesRootParent(&lone, rootA));
    for (EntData* e : {static_cast<EntData*>(grandChild), static_cast<EntData*>(rootC),
                       static_cast<EntData*>(featureA), static_cast<EntData*>(rootA),
                       static_cast<EntData*>(rootB), static_cast<EntData*>(rootD),
                       static_cast<EntData*>(rootE), profile, otherProfile})
        delete e;
}
