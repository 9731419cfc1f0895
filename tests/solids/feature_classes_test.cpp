// The blend, shell and taper records on plain solids and the blend option codes: what each
// setter writes and leaves alone, getters without a record, the code of every kind and option
// combination, its bits and the common value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/model_test_support.h"
#include "solids/features/feature_classes.h"
#include "solids/solid_class.h"

namespace {

class FeatureClasses : public GeiTest {};

struct CodeCase {
    int kind;
    int16_t s1, s2, s4;
    double dim2;
    uint32_t code;
};

}  // namespace

TEST_F(FeatureClasses, OptionCodeOfEveryKindAndOptionCombination) {
    const CodeCase cases[] = {
        // 235: S1 4 first, whatever the rest holds; then the S4 test before the ellipse ratio.
        {235, 4, 0, 0, 0.0, 0x100},
        {235, 4, 1, 21, 3.0, 0x100},
        {235, 0, 0, 21, 0.5, 0x1000},
        {235, 0, 0, 0, 0.5, 0x500002},
        {235, 0, 0, 0, -1e-8, 0x500002},
        {235, 0, 0, 0, 5e-9, 0xd00001},
        {235, 0, 0, 0, 0.0, 0xd00001},
        {235, 0, 1, 21, 0.5, 0x400800},
        {235, 0, 2, 0, 0.0, 0},
        {236, 1, 0, 0, 0.0, 0x100008},
        {236, 2, 0, 0, 0.0, 0x100010},
        {236, 3, 0, 0, 0.0, 0x400200},
        {236, 6, 0, 0, 0.0, 0x400},
        {236, 10, 0, 0, 0.0, 0x100020},
        {236, 4, 0, 0, 0.0, 0},
        {222, 0, 9, 9, 0.0, 0x100004},
        {221, 5, 5, 5, 0.0, 0x100040},
        {211, 0, 0, 0, 0.0, 0xf00001},
        {211, 1, 0, 0, 0.0, 0xf00001},
        {211, 0, 20, 0, 0.0, 0xf00002},
        {211, 0, 21, 0, 0.0, 0x300008},
        {211, 0, 22, 0, 0.0, 0x600800},
        {211, 0, 51, 0, 0.0, 0x601000},
        {211, 0, 7, 0, 0.0, 0},
        {175, 0, 0, 0, 0.0, 0xf00004},
        {175, 0, 40, 0, 0.0, 0xe00400},
        {175, 0, 30, 0, 0.0, 0},
        {176, 0, 0, 0, 0.0, 0xe00100},
        {176, 0, 30, 0, 0.0, 0xe00200},
        {176, 0, 40, 0, 0.0, 0},
        {177, 0, 0, 0, 0.0, 0},
        {210, 0, 0, 0, 0.0, 0},
        {16, 0, 0, 0, 0.0, 0},
    };
    for (const CodeCase& c : cases) {
        SolidClass solid;
        solid.SetKind(static_cast<uint8_t>(c.kind));
        solid.S1 = c.s1;
        solid.S2 = c.s2;
        solid.S4 = c.s4;
        solid.Dim[2] = c.dim2;
        EXPECT_EQ(BlendSolidClass::GetOptionBits(&solid), c.code)
            << "kind " << c.kind << " S1 " << c.s1 << " S2 " << c.s2 << " S4 " << c.s4;
    }
    for (int kind : {100, 101, 102, 110, 120, 121, 122, 130, 131, 132, 135, 136, 137, 140, 141,
                     142, 150, 151, 152, 160, 161, 162, 163, 164, 165}) {
        SolidClass solid;
        solid.SetKind(static_cast<uint8_t>(kind));
        EXPECT_EQ(BlendSolidClass::GetOptionBits(&solid), 0u) << "primitive " << kind;
    }
    EXPECT_EQ(BlendSolidClass::GetOptionBits(nullptr), 0u);
}

TEST_F(FeatureClasses, CodeBitsAndCommonValue) {
    BlendSolidClass blend;
    blend.SetKind(176);
    for (double& d : blend.Dim)
        d = 7.0;
    // A code passed in is read as it stands; -1 asks about the solid's own code.
    EXPECT_TRUE(blend.HasCounterTextBit(0x600800));
    EXPECT_FALSE(blend.HasCounterTextBit(0xd00001));
    EXPECT_TRUE(blend.HasCounterTextBit(-1));
    EXPECT_TRUE(blend.IsMultiEdgeEditable(-1));
    EXPECT_FALSE(blend.IsMultiEdgeEditable(0x100));
    EXPECT_TRUE(blend.HasCommonValue(-1));
    EXPECT_FALSE(blend.HasCommonValue(0x601000));
    // The common-value bit without a common value for the code answers false.
    EXPECT_FALSE(blend.HasCommonValue(0x800000));

    blend.SetCommonValue(-2.5);
    EXPECT_EQ(blend.Dim[5], 2.5);
    double value = 0.0;
    EXPECT_TRUE(blend.GetCommonValue(&value));
    EXPECT_EQ(value, 2.5);

    // Kind 235 keeps its common value in dimension 1.
    blend.SetKind(235);
    blend.Dim[2] = 5e-9;
    blend.SetCommonValue(4.0);
    EXPECT_EQ(blend.Dim[1], 4.0);
    EXPECT_EQ(blend.Dim[5], 2.5);

    // A code without one changes nothing and answers false with the output untouched.
    for (int kind : {221, 236, 177}) {
        SolidClass plain;
        plain.SetKind(static_cast<uint8_t>(kind));
        plain.S1 = 1;
        for (double& d : plain.Dim)
            d = 3.0;
        BlendSolidClass::SetCommonValue(&plain, 9.0);
        for (double d : plain.Dim)
            EXPECT_EQ(d, 3.0) << "kind " << kind;
        double out = -4.0;
        EXPECT_FALSE(BlendSolidClass::GetCommonValue(&plain, &out));
        EXPECT_EQ(out, -4.0);
        EXPECT_FALSE(BlendSolidClass::HasCommonValue(&plain, -1));
    }
}

TEST_F(FeatureClasses, BlendEdgeRecordsWriteTheirOwnFieldsOnly) {
    // A plain solid, as read from a document: the static forms work on it.
    SolidClass solid;
    solid.SetKind(211);

    // Getters without a record answer false and leave their outputs alone.
    int32_t a = 11, b = 12, id = 13;
    double v0 = 1.5, v1 = 2.5, v2 = 3.5, v3 = 4.5;
    int16_t chain = 7;
    EXPECT_FALSE(BlendSolidClass::GetEdgeParams(&solid, 40, &a, &b, &v0, &chain));
    EXPECT_FALSE(BlendSolidClass::GetEdgeParamsEx(&solid, 40, &a, &b, &v0, &v1, &chain));
    EXPECT_FALSE(BlendSolidClass::GetEdgeParam4(&solid, 40, &v0, &v1, &v2, &v3));
    EXPECT_FALSE(BlendSolidClass::GetEdgeValues(&solid, 1, &id, &v0, &v1));
    EXPECT_EQ(BlendSolidClass::GetEdgeFlag(&solid, 40), 0);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, 12);
    EXPECT_EQ(id, 13);
    EXPECT_EQ(v0, 1.5);
    EXPECT_EQ(v1, 2.5);
    EXPECT_EQ(v2, 3.5);
    EXPECT_EQ(v3, 4.5);
    EXPECT_EQ(chain, 7);
    EXPECT_EQ(solid.GetParamCount(), 0);

    // SetEdgeParam1 over a record holding reals 1-3 leaves them and the flag.
    BlendSolidClass::SetEdgeParam4(&solid, 40, 9.0, 8.0, 7.0, 6.0);
    BlendSolidClass::SetEdgeFlag(&solid, 40, 3);
    BlendSolidClass::SetEdgeParam1(&solid, 40, 21, 22, 0.75, 1);
    ASSERT_EQ(solid.GetParamCount(), 1);
    const SolidParam* p = solid.FindParam(40);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->real[0], 0.75);
    EXPECT_EQ(p->real[1], 8.0);
    EXPECT_EQ(p->real[2], 7.0);
    EXPECT_EQ(p->real[3], 6.0);
    EXPECT_EQ(p->ints[2], 21);
    EXPECT_EQ(p->ints[3], 22);
    EXPECT_EQ(p->ints[0], -1);
    EXPECT_EQ(p->flags[0], 1);
    EXPECT_EQ(BlendSolidClass::GetEdgeFlag(&solid, 40), 3);
    EXPECT_TRUE(BlendSolidClass::GetEdgeParamsEx(&solid, 40, &a, &b, &v0, &v1, &chain));
    EXPECT_EQ(a, 21);
    EXPECT_EQ(b, 22);
    EXPECT_EQ(v0, 0.75);
    EXPECT_EQ(v1, 8.0);
    EXPECT_EQ(chain, 1);

    // SetEdgeParam2 writes both values, faces and chain flag; the two getters agree.
    BlendSolidClass::SetEdgeParam2(&solid, 41, 31, 32, 1.0, 2.0, 0);
    double only = 0.0;
    EXPECT_TRUE(BlendSolidClass::GetEdgeParams(&solid, 41, &a, &b, &only, &chain));
    EXPECT_EQ(only, 1.0);
    EXPECT_EQ(a, 31);
    EXPECT_EQ(b, 32);
    EXPECT_EQ(chain, 0);

    // SetEdgeValues(2, id, ...) makes the record numbered 2 with the edge id in int 0.
    BlendSolidClass::SetEdgeValues(&solid, 2, 555, 1.25, 0.5);
    const SolidParam* numbered = solid.FindParam(2);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->ints[0], 555);
    EXPECT_EQ(numbered->ints[2], -1);
    EXPECT_TRUE(BlendSolidClass::GetEdgeValues(&solid, 2, &id, &v0, &v1));
    EXPECT_EQ(id, 555);
    EXPECT_EQ(v0, 1.25);
    EXPECT_EQ(v1, 0.5);
    EXPECT_EQ(solid.GetParamCount(), 3);
}

TEST_F(FeatureClasses, ShellAndTaperFaceRecords) {
    SolidClass solid;
    solid.SetKind(SOLID_KIND_SHELL);
    double thickness = -1.0;
    int16_t flag = -1;
    EXPECT_FALSE(ShellSolidClass::GetFaceParams(&solid, 8, &thickness, &flag));
    EXPECT_EQ(thickness, -1.0);
    // Thickness 0 marks the face open; the flag is kept with it.
    ShellSolidClass::SetFaceParams(&solid, 8, 0.0, 1);
    ASSERT_TRUE(ShellSolidClass::GetFaceParams(&solid, 8, &thickness, &flag));
    EXPECT_EQ(thickness, 0.0);
    EXPECT_EQ(flag, 1);
    ShellSolidClass::SetFaceParams(&solid, 9, 0.25, 0);
    ASSERT_TRUE(ShellSolidClass::GetFaceParams(&solid, 9, &thickness, &flag));
    EXPECT_EQ(thickness, 0.25);
    EXPECT_EQ(solid.FindParam(9)->real[0], 0.0);

    TaperSolidClass taper;
    taper.SetKind(SOLID_KIND_TAPER);
    int32_t ref = 5;
    double value = 0.0;
    EXPECT_FALSE(taper.GetFaceParam(3, &ref, &value));
    EXPECT_EQ(ref, 5);
    struct { int32_t face, reference, stored; } cases[] = {{3, 0, -1}, {4, -1, -1}, {5, 7, 7}};
    for (const auto& c : cases) {
        taper.SetFaceParam(c.face, c.reference, 12.5);
        ASSERT_TRUE(taper.GetFaceParam(c.face, &ref, &value)) << c.face;
        EXPECT_EQ(ref, c.stored) << c.face;
        EXPECT_EQ(value, 12.5);
    }
    // A later call with 0 or -1 keeps the reference stored before.
    taper.SetFaceParam(5, 0, 2.0);
    ASSERT_TRUE(taper.GetFaceParam(5, &ref, &value));
    EXPECT_EQ(ref, 7);
    EXPECT_EQ(value, 2.0);
}
