// The object records of the older Dorrin 3D file: dimensions, clumps, symbol instances, walls,
// hatches, fills, NURBS surfaces with their trim loops, lights, volumes, the spline writer, the
// model head, sheets, views and the work-plane block. Hand-made fixtures in the codec's byte
// forms come first; then what the layouts write is read back by the same layouts; damaged and
// short records are refused or skipped to their end.
#include "files/drm/drm_objects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/layer_state.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_import.h"
#include "files/drm/drm_sections.h"
#include "files/drm/drm_sheets.h"
#include "files/drm_fixture.h"
#include "model/model_test_support.h"

namespace {

using zdtest::DrmCommon;
using zdtest::DrmFixtureWriter;

using Versions = std::vector<std::pair<int16_t, uint16_t>>;

// Enters each class in the file's table in the order given, adding it when it is not there yet,
// and sets its version. The order matters as well as the versions: a framed record names its class
// by its position in this table, so two files whose bytes are compared need the same classes in
// the same places. A class that is already listed keeps its place and takes the new version.
void SetVersions(DrmFile* f, const Versions& versions) {
    for (const auto& [cls, version] : versions)
        f->classes[static_cast<size_t>(DrmFile_FindClass(f, cls, true))].version = version;
}

// A bare file over a temporary stream with the class versions given.
struct Out {
    // std::tmpfile gives a stream open for both writing and reading, which Bytes() needs, and the
    // file disappears when it is closed.
    DrmFile* f = DrmFile_FromStream(std::tmpfile(), 'w');
    explicit Out(const Versions& versions = {}) { SetVersions(f, versions); }
    // Tests push the addresses of their own local symbol definitions, so the list is emptied
    // before the close and the file holds no pointer to an object it does not own.
    ~Out() {
        f->symbols.clear();   // the tests' own
        DrmFile_Close(f);
    }
    // Returns what has been written up to the current position, without disturbing the writer. The
    // position is taken as the end, so a test that had seeked back would get only the part before
    // it.
    std::string Bytes() const {
        std::fflush(f->stream);
        const long at = std::ftell(f->stream);
        std::string out(static_cast<size_t>(at), '\0');
        std::rewind(f->stream);
        EXPECT_EQ(std::fread(out.data(), 1, out.size(), f->stream), out.size());
        // Going back to the end lets a test take the bytes and then write on, as the short-record
        // test does. C also requires a positioning call between reading and writing on one stream.
        std::fseek(f->stream, at, SEEK_SET);
        return out;
    }
    // The common part of gobject version 3 with an empty attribute list.
    void Common(uint8_t colour = 5) {
        // Pattern 1 and weight 2 are what the records filled by hand set with SetPatternWeight(1,
        // 2), and the colour is the argument. The byte comparisons hold only while these values
        // and those records agree, so change them together.
        int16_t pattern = 1, weight = 2;
        uint8_t flags = 0, layer = 0;
        int32_t tag1 = 0, tag2 = 0, zero = 0;
        int16_t none = 0;
        DrmRecord(f, "ssbbLil iiss", &pattern, &weight, &colour, &flags, &layer, &tag1, &tag2,
                  &zero, &zero, &none, &none);
    }
    // The letter S takes the address of a char pointer, because the same layout hands a string
    // back when it reads. Here the text is only read from, so the const_cast does no harm.
    void Text(const char* text) {
        char* t = const_cast<char*>(text);
        DrmRecord(f, "S", &t);
    }
};

// Reads bytes with the class table of a writer (the versions of the classes it used).
struct In {
    // The bare bytes hold no class table, so the reader has to be given the writer's: without it a
    // layout would not know which version it is reading. The table is copied at construction, so
    // versions the writer adds later are not seen.
    DrmFile* f = nullptr;
    In(const std::string& bytes, const DrmFile* from) {
        std::FILE* s = std::tmpfile();
        std::fwrite(bytes.data(), 1, bytes.size(), s);
        std::rewind(s);
        f = DrmFile_FromStream(s, 'r');
        // The size has to be set by hand, since the stream was filled outside the codec.
        f->size = static_cast<int64_t>(bytes.size());
        if (from)
            f->classes = from->classes;
    }
    ~In() {
        f->symbols.clear();
        DrmFile_Close(f);
    }
    // Tests compare this with the length of the bytes after a read. Equality shows that the layout
    // took exactly its own record: a field missed or read twice would leave the position short or
    // past the end, even if every checked value came out right.
    long At() const { return std::ftell(f->stream); }
};

// The ctx member refers to the one import context that DrmImport() returns, so what a test sets on
// it is also seen by code that fetches the context itself. The program state is reset on both
// sides of a test, so that neither an earlier test nor this one leaks into the next.
class DrmObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { zdtest::ResetProgramState(); }
    void TearDown() override { zdtest::ResetProgramState(); }
    DrmImportContext& ctx = DrmImport();
};

// The three checks are non-fatal, so a wrong point reports each coordinate that differs and the
// test goes on to its other fields.
void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(p.x, x);
    EXPECT_DOUBLE_EQ(p.y, y);
    EXPECT_DOUBLE_EQ(p.z, z);
}

// A text layout of one paragraph of one run, the run's style a record of its own, as the
// fixtures write it (the text's and the paragraph's style references name none).
void TextBody(Out& o, const char* text) {
    // Colour 3 differs from the 5 that DimenBase gives its own common part, so a dimension that
    // mixed up its own attributes with those of its nested text would be noticed.
    o.Common(3);
    // The matrix is the identity apart from elements 3 and 7, the ones TextRecord sets to 2 and 3.
    // The other elements have to match what DrmText_Init leaves in a fresh record.
    double m[16] = {1, 0, 0, 2, 0, 1, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1};
    double box = 4, second = 0.5, base[3] = {2, 3, 0};
    int16_t flags = 256;
    int32_t value = 0, paragraphs = 1, none = -1, zero = 0;
    DrmRecord(o.f, "16dxxs3dii", m, &box, &second, &flags, base, &value, &paragraphs);
    // Both references are -1, which names no style and so is followed by no style record.
    DrmRecord(o.f, "l l", &none, &none);
    // The first two values of the paragraph are -1 and are not kept by the reader as a style. The
    // length counts the bytes of the text, not the terminating zero.
    int32_t dropped = -1, runs = 1, length = static_cast<int32_t>(std::strlen(text));
    DrmRecord(o.f, "iiii", &dropped, &dropped, &runs, &length);
    // Unlike -1, a reference of 0 announces that the style record itself follows, framed. Leaving
    // the frame out after a 0 would make the reader take the run's value for a record head.
    DrmRecord(o.f, "l", &zero);
    DrmBeginRecord(o.f, DrmFile_FindClass(o.f, kDrmClassStyle, true));
    // The name length of 0 means that no name bytes follow; the font's length is 4 and its
    // characters come in the next layout, behind a count of their own.
    int16_t kind = 0, nameLength = 0, code = 1, value2 = 0, fontLength = 4;
    float size = 0.25f, size2 = 0.0f;
    DrmRecord(o.f, "ss ffsss", &kind, &nameLength, &size, &size2, &code, &value2, &fontLength);
    char font[] = "Sans";
    uint16_t fontChars = 4;
    uint8_t raw = 0;
    DrmRecord(o.f, "C c", &fontChars, font, &raw);
    DrmEndRecord(o.f, 1);
    int32_t runValue = 7;
    DrmRecord(o.f, "i", &runValue);
    // The text follows the runs and carries its length a second time, now as a 16-bit count, so
    // the fixture suits texts of up to 65535 bytes.
    auto chars = static_cast<uint16_t>(length);
    DrmRecord(o.f, "C", &chars, const_cast<char*>(text));
}

// The record TextBody writes, as a writer would fill it.
std::unique_ptr<DrmTextRecord> TextRecord(const char* text) {
    // Only the fields in which TextBody differs from a freshly initialised record are set. The
    // rest, such as the style references and the zeros, must come from DrmText_Init and the
    // default constructors, so this also pins those defaults when the bytes are compared.
    auto t = std::make_unique<DrmTextRecord>();
    DrmText_Init(kDrmClassText, t.get());
    t->g.SetPatternWeight(1, 2);
    t->g.colour = 3;
    t->m[3] = 2;
    t->m[7] = 3;
    t->boxWidth = 4;
    t->second = 0.5;
    t->flags = 256;
    t->base[0] = 2;
    t->base[1] = 3;
    DrmParagraph paragraph;
    DrmTextRun run;
    // The run owns a style of its own with no reference to a shared one; the writer therefore has
    // to put out the reference 0 and the whole style record, as TextBody does.
    run.style = std::make_shared<DrmStyle>();
    run.style->size = 0.25f;
    run.style->code = 1;
    run.style->fontName = "Sans";
    run.value = 7;
    paragraph.runs.push_back(run);
    paragraph.text = text;
    t->paragraphs.push_back(paragraph);
    return t;
}

// The dimension base of version 4 as the hand-made fixtures write it, with a text record when
// one is given.
void DimenBase(Out& o, const char* text, const char* textRecord = nullptr) {
    // The order is the common part, the text, the two tolerances, four single bytes and the
    // has-text value; the text record follows only when that value is 1. The flag byte 0x21 has
    // bit 4 clear, which the angular test uses to see whether the reader sets it.
    o.Common();
    o.Text(text);
    float upper = 0.25f, lower = -0.125f;
    uint8_t decimals = 2, mode = 3, arrow = 1, flag = 0x21;
    int32_t hasText = textRecord ? 1 : 0;
    DrmRecord(o.f, "ffbbbbi", &upper, &lower, &decimals, &mode, &arrow, &flag, &hasText);
    if (textRecord)
        TextBody(o, textRecord);
}

// The base DimenBase writes, as a writer would fill it.
void FillBase(DrmDimenRecord* d, const char* text, const char* textRecord = nullptr) {
    // The has-text field is left alone on purpose of the comparison: a writer has to derive it
    // from textRecord, and one test sets it to the opposite value to show that.
    d->g.SetPatternWeight(1, 2);
    d->g.colour = 5;
    d->text = text;
    d->upperTolerance = 0.25f;
    d->lowerTolerance = -0.125f;
    d->decimals = 2;
    d->toleranceMode = 3;
    d->arrowType = 1;
    d->flagByte = 0x21;
    if (textRecord)
        d->textRecord = TextRecord(textRecord);
}

// ---- dimensions ----

TEST_F(DrmObjectsTest, LinearDimensionsReadEveryFieldOfAHandMadeRecord) {
    // The versions are those the layouts write themselves: 3 for the common part, 4 for the
    // dimension base and 5 for the linear dimension. At version 5 the record has all its parts,
    // including the block of text and arrow settings and the two closing texts.
    Out o({{25, 3}, {37, 4}, {38, 5}});
    DimenBase(o, "A#B");
    // Every point and axis is different, so two fields read in the wrong order cannot pass the
    // checks below.
    Pt3D p1(1, 2, 3), p2(4, 5, 6), p3(7, 8, 9), orient(0, 1, 0), xa(1, 0, 0), ya(0, 0, 1);
    // The letter V takes the address of a pointer to a point, not the point itself, hence the
    // array of pointers that is passed element by element.
    Pt3D* pts[6] = {&p1, &p2, &p3, &orient, &xa, &ya};
    float v1 = 1.5f, v2 = 0.5f, gap = 0.2f, over = 0.3f;
    int16_t echo = 2, kind = 2, inside = 1;
    uint8_t raw = 9, witness = 1;
    double dir[3] = {0, 0, -1};
    float six[6] = {1, 2, 3, 4, 5, 6};
    DrmRecord(o.f, "VVV ff s c 3d s VVV fbfs 6f", pts, pts + 1, pts + 2, &v1, &v2, &echo, &raw,
              dir, &kind, pts + 3, pts + 4, pts + 5, &gap, &witness, &over, &inside, six);
    // This tail has the same shape as the one that radial dimensions gain at version 6: placement,
    // a reserved byte, zero suppression, 100, two arrow sizes, tolerance decimals and 0.75,
    // followed by two texts.
    uint8_t place = 1, reserved = 0, zero = 5, hundred = 100, tolDec = 4;
    float ah = 0.1f, al = 0.2f, f075 = 0.75f;
    DrmRecord(o.f, "bbbbffbf", &place, &reserved, &zero, &hundred, &ah, &al, &tolDec, &f075);
    o.Text("t1");
    o.Text("t2");
    In in(o.Bytes(), o.f);
    DrmLinearDimenRecord r;
    // The record is initialised before it is read, since fields that a version lacks keep the
    // values set here.
    DrmLinearDimenInit(kDrmClassLinearDimen, &r);
    ASSERT_EQ(DrmLinearDimenTransfer(ctx, &r, in.f), 0);
    EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
    EXPECT_EQ(r.d.text, "A#B");
    EXPECT_FLOAT_EQ(r.d.upperTolerance, 0.25f);
    EXPECT_FLOAT_EQ(r.d.lowerTolerance, -0.125f);
    EXPECT_EQ(r.d.decimals, 2);
    EXPECT_EQ(r.d.toleranceMode, 3);
    EXPECT_EQ(r.d.arrowType, 1);
    EXPECT_EQ(r.d.flagByte, 0x21);
    EXPECT_EQ(r.d.g.colour, 5);
    ExpectPt(r.p1, 1, 2, 3);
    ExpectPt(r.p3, 7, 8, 9);
    EXPECT_FLOAT_EQ(r.value1, 1.5f);
    EXPECT_EQ(r.rawByte, 9);
    EXPECT_DOUBLE_EQ(r.direction[2], -1.0);
    EXPECT_EQ(r.kind, 2);
    ExpectPt(r.orientation, 0, 1, 0);
    ExpectPt(r.yAxis, 0, 0, 1);
    EXPECT_FLOAT_EQ(r.extensionGap, 0.2f);
    EXPECT_EQ(r.witness, 1);
    EXPECT_FLOAT_EQ(r.extensionOvershoot, 0.3f);
    EXPECT_EQ(r.lineInside, 1);
    EXPECT_FLOAT_EQ(r.six[5], 6.0f);
    EXPECT_EQ(r.d.textPlacement, 1);
    EXPECT_EQ(r.d.zeroSuppression, 5);
    EXPECT_FLOAT_EQ(r.d.arrowLength, 0.2f);
    EXPECT_EQ(r.d.toleranceDecimals, 4);
    EXPECT_EQ(r.d.text1, "t1");
    EXPECT_EQ(r.d.text2, "t2");
}

// The layout grows with its version: 2 adds the kind, 3 the normal and x axis, 4 the tolerance
// decimals, 5 the zero suppression and 6 the tail with two texts. Version 0 has a form of its own.
// The cases also spread over the classes 39, 40 and 41, which share one record type and one
// layout.
TEST_F(DrmObjectsTest, RadialDimensionsReadByVersionAndOlderOnesGetTheDefaultPlane) {
    struct Case { uint16_t version; int16_t cls; };
    for (const Case c : {Case{0, 39}, Case{2, 40}, Case{3, 41}, Case{5, 39}, Case{6, 39}}) {
        SCOPED_TRACE(c.version);
        Out o({{25, 3}, {37, 4}, {c.cls, c.version}});
        DimenBase(o, "R");
        // The fourth point is (9, 9, 9), unlike the others, so a reader that stored it in place of
        // p3 would fail the check on p3.
        Pt3D p1(1, 0, 0), p2(2, 0, 0), p3(3, 0, 0), n(0, 1, 0), x(0, 0, 1), fourth(9, 9, 9);
        Pt3D* pts[6] = {&p1, &p2, &p3, &n, &x, &fourth};
        float a = 1.25f, b = 2.5f;
        uint8_t kind = 3, tolDec = 5, zero = 6;
        // Version 0 has a fourth point after the first three and two texts at its end. The reader
        // passes over the point, takes "base" as the dimension's text in place of the "R" from the
        // base, and drops the last text.
        if (c.version == 0) {
            DrmRecord(o.f, "VVVV ff", pts, pts + 1, pts + 2, pts + 5, &a, &b);
            o.Text("base");
            o.Text("dropped");
        } else {
            DrmRecord(o.f, "VVV ff", pts, pts + 1, pts + 2, &a, &b);
            if (c.version >= 2) DrmRecord(o.f, "b", &kind);
            if (c.version >= 3) DrmRecord(o.f, "VV", pts + 3, pts + 4);
            if (c.version >= 4) DrmRecord(o.f, "b", &tolDec);
            if (c.version >= 5) DrmRecord(o.f, "b", &zero);
            // At version 6 the zero suppression and the tolerance decimals occur twice, once as
            // the single bytes of versions 4 and 5 and once in the tail. Both carry the same value
            // here, so the checks do not depend on which one is kept.
            if (c.version >= 6) {
                uint8_t place = 2, res = 0, hundred = 100;
                float ah = 1, al = 1, f075 = 0.75f;
                DrmRecord(o.f, "bbbbffbf", &place, &res, &zero, &hundred, &ah, &al, &tolDec, &f075);
                o.Text("x");
                o.Text("y");
            }
        }
        In in(o.Bytes(), o.f);
        DrmRadialDimenRecord r;
        DrmRadialDimenInit(c.cls, &r);
        ASSERT_EQ(DrmRadialDimenTransfer(ctx, &r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
        ExpectPt(r.p3, 3, 0, 0);
        EXPECT_FLOAT_EQ(r.value2, 2.5f);
        EXPECT_EQ(r.kind, c.version >= 2 ? 3 : 0);
        // Versions without a stored plane get the world's: normal (0, 0, 1) and x axis (1, 0, 0).
        // The stored plane is deliberately another one, so the default cannot be mistaken for a
        // value that was read.
        if (c.version < 3) {
            ExpectPt(r.normal, 0, 0, 1);
            ExpectPt(r.xAxis, 1, 0, 0);
        } else {
            ExpectPt(r.normal, 0, 1, 0);
            ExpectPt(r.xAxis, 0, 0, 1);
        }
        // Below version 4 the decimals stay at the initial 3, and below version 5 the zero
        // suppression stays at 0. The written 5 and 6 differ from both defaults.
        EXPECT_EQ(r.d.toleranceDecimals, c.version >= 4 ? 5 : 3);
        EXPECT_EQ(r.d.zeroSuppression, c.version >= 5 ? 6 : 0);
        EXPECT_EQ(r.d.text, c.version == 0 ? "base" : "R");
        EXPECT_EQ(r.d.text2, c.version >= 6 ? "y" : "");
    }
}

// Versions 0 and 1 hold seven points, later ones eight. Version 1 adds one value, version 2 a
// second, and version 3 has four values and the arrow block but no closing texts.
TEST_F(DrmObjectsTest, AngularDimensionsReadTheirPointsAndOldOnesTakeTheSideFromTheNormal) {
    for (const uint16_t version : {0, 1, 2, 3}) {
        SCOPED_TRACE(version);
        Out o({{25, 3}, {37, 4}, {42, version}});
        DimenBase(o, "");
        Pt3D pts[8];
        Pt3D* p[8];
        for (int i = 0; i < 8; ++i) {
            // Point i is (i, i + 0.5, 0), so point 5 reads back as (5, 5.5, 0). Point 6 is the
            // normal and is given z = -1, the sign from which old versions take the side.
            pts[i] = Pt3D(i, i + 0.5, i == 6 ? -1.0 : 0.0);
            p[i] = &pts[i];
        }
        float f1 = 0.3f, f2 = 0.4f, f3 = 0.6f, f4 = 0.7f;
        const int32_t n = version >= 2 ? 8 : 7;
        // With an asterisk the count is an argument of its own, passed by value ahead of the
        // array. It has to be a 32-bit integer, as the layout takes it from a variable argument
        // list.
        DrmRecord(o.f, "*V", n, p);
        if (version == 1) DrmRecord(o.f, "f", &f1);
        if (version == 2) DrmRecord(o.f, "ff", &f1, &f2);
        if (version >= 3) {
            uint8_t place = 1, res = 0, zero = 2, hundred = 100, tolDec = 1;
            float ah = 0.5f, al = 0.6f;
            DrmRecord(o.f, "ffff bbbbffb", &f1, &f2, &f3, &f4, &place, &res, &zero, &hundred,
                      &ah, &al, &tolDec);
        }
        In in(o.Bytes(), o.f);
        DrmAngularDimenRecord r;
        DrmAngularDimenInit(kDrmClassAngularDimen, &r);
        ASSERT_EQ(DrmAngularDimenTransfer(ctx, &r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
        ExpectPt(r.points[5], 5, 5.5, 0);
        // The eighth point does not exist below version 2 and then defaults to (1, 0, 0).
        if (version >= 2)
            ExpectPt(r.points[7], 7, 7.5, 0);
        else
            ExpectPt(r.points[7], 1, 0, 0);
        // The first value is 0.75 when the file has none, and the fourth is -1 below version 3;
        // both are the record's initial values.
        EXPECT_FLOAT_EQ(r.value1, version >= 1 ? 0.3f : 0.75f);
        EXPECT_FLOAT_EQ(r.value4, version >= 3 ? 0.7f : -1.0f);
        // The base wrote 0x21: old versions set bit 4 from the normal's negative z.
        EXPECT_EQ(r.d.flagByte, version <= 1 ? 0x31 : 0x21);
    }
}

// With version 1 the reader must stop after the common part. Asking for the text or the tolerances
// would run past the end of these bytes, so a successful read at the right position shows that the
// version is obeyed, and the decimals stay at the initial 3.
TEST_F(DrmObjectsTest, ADimensionBaseBelowVersionTwoHoldsOnlyTheCommonPart) {
    Out o({{25, 3}, {37, 1}});
    o.Common(9);
    In in(o.Bytes(), o.f);
    DrmDimenRecord r;
    DrmDimenInit(kDrmClassDimen, &r);
    ASSERT_EQ(DrmDimenTransfer(ctx, &r, in.f), 0);
    EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
    EXPECT_EQ(r.g.colour, 9);
    EXPECT_EQ(r.decimals, 3);
    EXPECT_TRUE(r.text.empty());
}

// ---- clump, instance, wall, hatch, fill, light ----

TEST_F(DrmObjectsTest, ClumpsOfVersionOneHaveNoMatrixAndOfVersionTwoFillThreeColumns) {
    for (const uint16_t version : {1, 2}) {
        SCOPED_TRACE(version);
        Out o({{45, version}});
        int32_t members = 2;
        DrmRecord(o.f, "i", &members);
        // The members are framed records of a class the reader has no use for. It still has to
        // step over both by their lengths to find the matrix behind them.
        for (int i = 0; i < 2; ++i) {   // two opaque framed members
            DrmBeginRecord(o.f, DrmFile_FindClass(o.f, 80, true));
            int32_t v = i;
            DrmRecord(o.f, "i", &v);
            DrmEndRecord(o.f, 1);
        }
        double m[12];
        // The twelve numbers run 1 to 12, column by column with four to a column, so element (i,
        // j) arrives as 4j + i + 1: element (2, 2) is 11 and (3, 2) is 12. A reader that filled
        // rows first would put 2 rather than 5 at (0, 1).
        for (int k = 0; k < 12; ++k)
            m[k] = k + 1;
        if (version >= 2)
            DrmRecord(o.f, "12d", m);
        In in(o.Bytes(), o.f);
        DrmClumpRecord r;
        DrmClumpInit(&r);
        ASSERT_EQ(DrmClumpTransfer(&r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
        EXPECT_EQ(r.memberCount, 2);
        EXPECT_EQ(r.hasMatrix, version >= 2);
        if (version >= 2) {
            // Column j holds elements (0, j) to (3, j); the fourth column stays (0, 0, 0, 1).
            EXPECT_DOUBLE_EQ(r.matrix[0][0], 1);
            EXPECT_DOUBLE_EQ(r.matrix[3][0], 4);
            EXPECT_DOUBLE_EQ(r.matrix[0][1], 5);
            EXPECT_DOUBLE_EQ(r.matrix[2][2], 11);
            EXPECT_DOUBLE_EQ(r.matrix[3][2], 12);
            EXPECT_DOUBLE_EQ(r.matrix[0][3], 0);
            EXPECT_DOUBLE_EQ(r.matrix[3][3], 1);
        }
    }
}

// The record here has no matrix, yet the version written is 3 and has room for one, so the writer
// fills in the identity. The bytes are read with bare codec calls rather than the clump's own
// layout, so that an error made equally in writing and reading cannot hide.
TEST_F(DrmObjectsTest, TheClumpWriterWritesItsMembersFramedAndTheIdentity) {
    Out o;
    DrmClumpRecord r;
    DrmClumpInit(&r);
    r.memberCount = 1;
    // The writer calls this for each member, and the callback has to write a complete framed
    // record and report success. The count comes from memberCount, so the two have to agree.
    r.members = [](DrmFile* f, int32_t) {
        DrmLightRecord light;
        DrmLightInit(kDrmClassLight, &light);
        light.kind = 2;
        DrmBeginRecord(f, DrmFile_FindClass(f, kDrmClassLight, true));
        const bool ok = DrmLightTransfer(&light, f) == 0;
        DrmEndRecord(f, 1);
        return ok;
    };
    ASSERT_EQ(DrmClumpTransfer(&r, o.f), 0);
    EXPECT_EQ(DrmFile_ClassVersion(o.f, kDrmClassClump, 0), 3);
    In in(o.Bytes(), o.f);
    int32_t count = 0;
    ASSERT_GE(DrmRecord(in.f, "i", &count), 0);
    EXPECT_EQ(count, 1);
    int32_t pos = 0, length = 0;
    // The head of a framed record gives the position of its class in the table and its length. The
    // position is looked up below, which is how the light is recognised.
    ASSERT_NE(DrmReadRecord(in.f, &pos, &length), 0);
    EXPECT_EQ(in.f->classes[static_cast<size_t>(pos)].index, kDrmClassLight);
    DrmLightRecord light;
    DrmLightInit(kDrmClassLight, &light);
    ASSERT_EQ(DrmLightTransfer(&light, in.f), 0);
    EXPECT_EQ(light.kind, 2);
    double m[12] = {};
    ASSERT_GE(DrmRecord(in.f, "12d", m), 0);
    // The identity in the order of the file, three columns of four, has its ones at places 0, 5
    // and 10; the fourth column is not written.
    const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int k = 0; k < 12; ++k)
        EXPECT_DOUBLE_EQ(m[k], identity[k]) << k;
    EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
}

// All six pairs of symbol and instance versions are read. Symbol version 1 adds a place in the
// symbol table after the parameter count, and instance versions above 0 add two texts after the
// transform.
TEST_F(DrmObjectsTest, SymbolInstancesNameTheirSymbolInEitherSymbolVersion) {
    for (const uint16_t symbolVersion : {0, 1}) {
        for (const uint16_t version : {0, 1, 2}) {
            // Every close clears the import's letters.
            ctx.symbolRefsLetter = DrmReadSymbolRefs;
            SCOPED_TRACE(testing::Message() << symbolVersion << " " << version);
            Out o({{25, 3}, {47, symbolVersion}, {48, version}});
            o.Common(7);
            o.Text("written name");
            int32_t parameters = 1, definition = 0;
            // The place 0 refers to the first definition in the table. When it is present the
            // table's name wins over the name written in the record; at symbol version 0 there is
            // no place and the written name is kept.
            if (symbolVersion >= 1)
                DrmRecord(o.f, "ii", &parameters, &definition);
            else
                DrmRecord(o.f, "i", &parameters);
            // One parameter follows, as the count above says: a name and its value. The reader has
            // to pass over it to find the transform.
            o.Text("p");
            double pv = 2.0;
            DrmRecord(o.f, "d", &pv);
            // The transform is stored row by row, so the translation (10, 20, 30) sits in elements
            // 3, 7 and 11.
            double m[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
            DrmRecord(o.f, "16R", m);
            if (version > 0) {
                o.Text("a");
                o.Text("b");
            }
            In in(o.Bytes(), o.f);
            // The definition is declared after the reader and so is destroyed before it. That is
            // sound because the reader's destructor only empties the list of pointers and does not
            // look at what they point to.
            DrmSymbolDef def;
            def.name = "table name";
            in.f->symbols.push_back(&def);
            DrmInstanceRecord r;
            DrmInstanceInit(kDrmClassInstance, &r);
            ASSERT_EQ(DrmInstanceTransfer(&r, in.f), 0);
            EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
            EXPECT_EQ(r.symbol, symbolVersion >= 1 ? "table name" : "written name");
            EXPECT_DOUBLE_EQ(r.transform[3], 10);
            EXPECT_DOUBLE_EQ(r.transform[11], 30);
            EXPECT_EQ(r.text2, version > 0 ? "b" : "");
            // Instances below version 2 get colour 254 whatever the common part says; only from
            // version 2 on does the written 7 count.
            EXPECT_EQ(r.g.colour, version < 2 ? 254 : 7);
        }
    }
}

TEST_F(DrmObjectsTest, WallsHatchesAndFillsReadEveryField) {
    {   // A wall of version 1 with one opaque member; its side value is normalised.
        Out o({{25, 3}, {49, 1}});
        o.Common();
        Pt3D a(1, 2, 3), b(4, 5, 6);
        Pt3D* p[2] = {&a, &b};
        double width = 0.5;
        // The side is written as 0x10, which is neither 1 nor -1; the reader turns it into -1. The
        // other integer, which is 1, ends up as bit 0 of the flag byte.
        int16_t side = 0x10;
        int32_t on = 1, members = 1;
        DrmRecord(o.f, "VV x s i i", p, p + 1, &width, &side, &on, &members);
        // The single member is opaque to the reader, which has to pass over it by its length and
        // still end at the end of the bytes.
        DrmBeginRecord(o.f, DrmFile_FindClass(o.f, 80, true));
        DrmRecord(o.f, "i", &on);
        DrmEndRecord(o.f, 1);
        In in(o.Bytes(), o.f);
        DrmWallRecord r;
        DrmWallInit(kDrmClassWall, &r);
        ASSERT_EQ(DrmWallTransfer(&r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
        ExpectPt(r.p2, 4, 5, 6);
        EXPECT_DOUBLE_EQ(r.width, 0.5);
        EXPECT_EQ(r.side, -1);
        EXPECT_EQ(r.flagByte & 1, 1);
        EXPECT_EQ(r.contentCount, 1);
    }
    {   // A hatch of version 3 with a style reference to nothing and no curves.
        Out o({{25, 3}, {62, 3}});
        o.Common();
        double x = 0.25, six[6] = {1, 2, 3, 4, 5, 6};
        // The reference is 7, but no style of that number has been read. The hatch must come out
        // without a style and still go on to read its curve count.
        int32_t style = 7, curves = 0;
        DrmRecord(o.f, "x 6d l i", &x, six, &style, &curves);
        In in(o.Bytes(), o.f);
        DrmHatchRecord r;
        DrmHatchInit(kDrmClassHatch, &r);
        ASSERT_EQ(DrmHatchTransfer(ctx, &r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
        EXPECT_DOUBLE_EQ(r.value, 0.25);
        EXPECT_DOUBLE_EQ(r.six[5], 6);
        EXPECT_FALSE(r.style);
        EXPECT_EQ(r.curveCount, 0);
    }
    {
        // The fill has no entry in the class table, only the common part's class does; its layout
        // here is the common part, two values and six more.
        Out o({{25, 3}});
        o.Common();
        double a = 1, b = 2, six[6] = {3, 4, 5, 6, 7, 8};
        DrmRecord(o.f, "x x 6d", &a, &b, six);
        In in(o.Bytes(), o.f);
        DrmFillRecord r;
        DrmFillInit(kDrmClassFill, &r);
        ASSERT_EQ(DrmFillTransfer(&r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(o.Bytes().size()));
        EXPECT_DOUBLE_EQ(r.b, 2);
        EXPECT_DOUBLE_EQ(r.six[5], 8);
    }
}

// The light is read from hand-made bytes and then written from the record that was read. Equal
// bytes at the end show that no field is lost on the way, including those of the common part that
// are not checked one by one.
TEST_F(DrmObjectsTest, LightsReadAHandMadeRecordAndRoundTrip) {
    Out o({{25, 3}});
    o.Common();
    uint8_t kind = 1;
    double intensity = 0.8, colour[3] = {0.1, 0.2, 0.3}, pos[3] = {1, 2, 3}, extra = 4;
    Pt3D target(5, 6, 7);
    Pt3D* t[1] = {&target};
    DrmRecord(o.f, "bd3d3dVd", &kind, &intensity, colour, pos, t, &extra);
    const std::string bytes = o.Bytes();
    In in(bytes, o.f);
    DrmLightRecord r;
    DrmLightInit(kDrmClassLight, &r);
    ASSERT_EQ(DrmLightTransfer(&r, in.f), 0);
    EXPECT_EQ(r.kind, 1);
    EXPECT_DOUBLE_EQ(r.intensity, 0.8);
    EXPECT_DOUBLE_EQ(r.colour[2], 0.3);
    EXPECT_DOUBLE_EQ(r.position[1], 2);
    ExpectPt(r.target, 5, 6, 7);
    EXPECT_DOUBLE_EQ(r.extra, 4);
    // The new file is given the same version of the common part; another one would change its
    // length and the bytes could not match.
    Out again({{25, 3}});
    ASSERT_EQ(DrmLightTransfer(&r, again.f), 0);
    EXPECT_EQ(again.Bytes(), bytes);
}

// ---- NURBS surfaces ----

// A surface record of order 2 x 2 and 2 x 2 points, rational or not, trimmed by flag.
std::string SurfaceBytes(Out& o, uint8_t flags, int32_t uOrder = 2, int32_t uCount = 2,
                         bool withLoops = true) {
    // Bit 0 of the flags makes the net rational and bit 1 marks it as trimmed. The order and count
    // in the u direction can be replaced to make a damaged head, while the v direction stays at 2
    // and 2.
    o.Common();
    int32_t vOrder = 2, vCount = 2, ui = 5, vi = 6;
    DrmRecord(o.f, "iiiiiib", &uOrder, &vOrder, &uCount, &vCount, &ui, &vi, &flags);
    // A head that claims more than this small net is left without one, because the reader is
    // expected to refuse it from the head alone. An order of 0 or a count of -1 does not stop here
    // and the ordinary net follows.
    if (uOrder > 2 || uCount > 2)
        return o.Bytes();
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v) {
            // The tags run from 0 to 3 with v fastest, so point (1, 1) carries 3 and a net read
            // with u and v exchanged would be noticed.
            uint8_t tag = static_cast<uint8_t>(u * 2 + v);
            double w = 2.0, xyz[3] = {double(u), double(v), 1.0};
            // A rational point is stored multiplied by its weight, followed by the weight. Point
            // (1, 0, 1) of weight 2 goes out as (2, 0, 2) and 2, and the reader divides to get (1,
            // 0, 1) back.
            if (flags & 1) {
                for (double& c : xyz) c *= w;
                DrmRecord(o.f, "b 3d d", &tag, xyz, &w);
            } else {
                DrmRecord(o.f, "b 3d", &tag, xyz);
            }
        }
    // Each direction has order plus count knots, here 2 + 2 = 4, and the u knots come before the v
    // knots.
    double knots[4] = {0, 0, 1, 1};
    DrmRecord(o.f, "4d 4d", knots, knots);
    // The caller can leave the loops out although the trimmed bit is set, which is the form of
    // surface version 3.
    if ((flags & 2) && withLoops) {
        int32_t loops = 1, sets = 1, curves = 1;
        int16_t loopFlags = 0;
        // The nesting is loops, then sets of curves, then the curves: one loop with its flags,
        // holding one set, holding one curve. Each curve is a framed record whose class tells its
        // kind.
        DrmRecord(o.f, "i s i i", &loops, &loopFlags, &sets, &curves);
        DrmBeginRecord(o.f, DrmFile_FindClass(o.f, kDrmClassLine, true));
        DrmLineRecord line;
        DrmLine_Init(kDrmClassLine, &line);
        line.end = Pt3D(1, 0, 0);
        // The line is written by its own layout, the one that also reads it, so its bytes stay in
        // step with the versions set for classes 25 and 27.
        DrmLineLayout(DrmImport(), &line, o.f);
        DrmEndRecord(o.f, 1);
    }
    return o.Bytes();
}

TEST_F(DrmObjectsTest, NurbsSurfacesReadTheirNetKnotsAndTrimLoopsByVersion) {
    struct Case { uint16_t version; uint8_t flags; size_t loops; };
    // The four cases are a plain net, a rational one, a trimmed one of version 3, whose flag is
    // set but which stores no loops, and a net both rational and trimmed with one loop. In the
    // third case a reader that trusted the flag alone would look for loops that are not in the
    // bytes.
    for (const Case c : {Case{4, 0, 0}, Case{4, 1, 0}, Case{3, 2, 0}, Case{4, 3, 1}}) {
        SCOPED_TRACE(testing::Message() << c.version << " " << int(c.flags));
        Out o({{25, 3}, {27, 3}, {72, c.version}});
        const std::string bytes = SurfaceBytes(o, c.flags, 2, 2, c.version > 3);
        In in(bytes, o.f);
        DrmNurbSurfRecord r;
        DrmNurbSurfInit(kDrmClassNurbSurface, &r);
        ASSERT_EQ(DrmNurbSurfTransfer(ctx, &r, in.f), 0);
        EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
        EXPECT_EQ(r.uIsolines, 5);
        EXPECT_EQ(r.tags[1][1], 3);
        ExpectPt(r.points[1][0], 1, 0, 1);   // a rational net divided by its weights
        // A net that is not rational stores no weights, and each point then has weight 1.
        EXPECT_DOUBLE_EQ(r.weights[0][1], (c.flags & 1) ? 2.0 : 1.0);
        EXPECT_DOUBLE_EQ(r.vKnots[3], 1);
        ASSERT_EQ(r.loops.size(), c.loops);
        if (c.loops) {
            ASSERT_EQ(r.loops[0].sets.size(), 1u);
            ASSERT_EQ(r.loops[0].sets[0].size(), 1u);
            ASSERT_TRUE(r.loops[0].sets[0][0].line);
            ExpectPt(r.loops[0].sets[0][0].line->end, 1, 0, 0);
        }
    }
}

TEST_F(DrmObjectsTest, SurfaceOrdersAndCountsBeyondTheirBoundsAreInvalidAndAllocateNothing) {
    struct Case { int32_t order, count; };
    // Orders of 33 and 0 and counts of 100001, -1 and 5000 are all refused. The net and the knots
    // must still be empty afterwards, so the check has to come before the allocation and a damaged
    // count cannot ask for a huge block.
    for (const Case c : {Case{33, 2}, Case{0, 2}, Case{2, 100001}, Case{2, -1}, Case{2, 5000}}) {
        SCOPED_TRACE(testing::Message() << c.order << " " << c.count);
        Out o({{25, 3}, {72, 4}});
        In in(SurfaceBytes(o, 0, c.order, c.count), o.f);
        DrmNurbSurfRecord r;
        DrmNurbSurfInit(kDrmClassNurbSurface, &r);
        EXPECT_EQ(DrmNurbSurfTransfer(ctx, &r, in.f), -1);
        EXPECT_TRUE(r.points.empty());
        EXPECT_TRUE(r.uKnots.empty());
    }
}

// The surface is 2 by 3 points of orders 2 and 3, unequal on purpose so that an exchange of the
// directions shows. It therefore needs 2 + 2 = 4 knots in u and 3 + 3 = 6 in v.
TEST_F(DrmObjectsTest, TrimmedSurfacesAndVolumesRoundTripThroughWriteAndRead) {
    DrmNurbSurfRecord s;
    DrmNurbSurfInit(kDrmClassNurbSurface, &s);
    // The last argument, 3, sets both the rational and the trimmed bit. The net has to be
    // allocated before the loops below index into it.
    DrmNurbSurfAlloc(&s, 2, 3, 2, 3, 4, 5, 3);
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v) {
            s.points[u][v] = Pt3D(u, v, u * v * 0.5);
            // The weights are 1, 1.25 and 1.5 along v. Point (1, 2) has z = 1 and weight 1.5, so
            // it is stored as 1.5 and divided again on reading.
            s.weights[u][v] = 1.0 + v * 0.25;
            s.tags[u][v] = 1;
        }
    s.uKnots = {0, 0, 1, 1};
    s.vKnots = {0, 0, 0, 1, 1, 1};
    s.loops.resize(1);
    s.loops[0].flags = 1;
    s.loops[0].sets.resize(1);
    // A trim curve holds either a line or a spline, each owned through its own pointer. That makes
    // the curve movable but not copyable, hence the std::move below.
    DrmTrimCurve curve;
    curve.spline = std::make_unique<DrmSplineRecord>();
    DrmSpline_Init(kDrmClassSpline, curve.spline.get());
    curve.spline->order = 2;
    curve.spline->flags = 0;
    curve.spline->count = 2;
    curve.spline->x = {0, 1};
    curve.spline->y = {0, 1};
    curve.spline->z = {0, 0};
    curve.spline->knots = {0, 0, 1, 1};
    s.loops[0].sets[0].push_back(std::move(curve));
    Out o;
    ASSERT_EQ(DrmNurbSurfTransfer(ctx, &s, o.f), 0);
    EXPECT_EQ(DrmFile_ClassVersion(o.f, kDrmClassNurbSurface, 0), 4);
    const std::string bytes = o.Bytes();
    In in(bytes, o.f);
    DrmNurbSurfRecord r;
    DrmNurbSurfInit(kDrmClassNurbSurface, &r);
    ASSERT_EQ(DrmNurbSurfTransfer(ctx, &r, in.f), 0);
    EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
    for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 3; ++v) {
            // Multiplying by the weight and dividing again may round, so the coordinate is
            // compared with a small tolerance, while the weight itself is stored as it is and
            // compared as a double.
            EXPECT_NEAR(r.points[u][v].z, s.points[u][v].z, 1e-12);
            EXPECT_DOUBLE_EQ(r.weights[u][v], s.weights[u][v]);
        }
    EXPECT_EQ(r.vKnots, s.vKnots);
    ASSERT_EQ(r.loops.size(), 1u);
    EXPECT_EQ(r.loops[0].flags, 1);
    ASSERT_TRUE(r.loops[0].sets[0][0].spline);
    EXPECT_EQ(r.loops[0].sets[0][0].spline->x, (std::vector<double>{0, 1}));

    DrmVolumeRecord vol;
    DrmVolumeInit(&vol);
    vol.uIsolines = 2;   // written as 4 at least
    vol.vIsolines = 7;
    // There is one entry for each part, and no other count is set, so the length of this list
    // tells the writer how often to call parts. It is read back with the same two entries in the
    // same order.
    vol.partIsEdge = {1, 0};
    vol.parts = [](DrmFile* f, int32_t i) {
        DrmBeginRecord(f, DrmFile_FindClass(f, 80, true));
        DrmRecord(f, "i", &i);
        DrmEndRecord(f, 1);
        return true;
    };
    Out ov;
    ASSERT_EQ(DrmVolumeTransfer(&vol, ov.f), 0);
    In iv(ov.Bytes(), ov.f);
    DrmVolumeRecord back;
    DrmVolumeInit(&back);
    ASSERT_EQ(DrmVolumeTransfer(&back, iv.f), 0);
    EXPECT_EQ(back.uIsolines, 4);
    EXPECT_EQ(back.vIsolines, 7);
    EXPECT_EQ(back.partIsEdge, (std::vector<uint8_t>{1, 0}));
    // The volume was given no transform, and the reader has to find that out from the record
    // instead of assuming one.
    EXPECT_FALSE(back.hasTransform);
    EXPECT_EQ(iv.At(), static_cast<long>(ov.Bytes().size()));
}

// ---- splines written ----

TEST_F(DrmObjectsTest, SplinesAreWrittenWithShortCountsTheirFlagAndTheirChain) {
    // Both kinds are written because the flag decides whether the weights are in the file at all.
    // The record below has its weights filled in either case; without bit 0 they must not be
    // written.
    for (const bool rational : {false, true}) {
        SCOPED_TRACE(rational);
        DrmSplineRecord s;
        DrmSpline_Init(kDrmClassSpline, &s);
        s.order = 3;
        s.flags = rational ? 1 : 0;
        s.count = 4;
        s.segmentIndex = 3;
        s.x = {0, 1, 2, 3};
        s.y = {0, 1, 0, 1};
        s.z = {0, 0, 0, 0};
        s.w = {1, 2, 2, 1};
        // Four points of order 3 need 4 + 3 = 7 knots; the chained spline of two points and order
        // 2 needs 4.
        s.knots = {0, 0, 0, 0.5, 1, 1, 1};
        s.chained = std::make_unique<DrmSplineRecord>();
        DrmSpline_Init(kDrmClassSpline, s.chained.get());
        // The chained spline differs from its parent in order and count, so a writer that reused
        // the parent's numbers would be caught in the second head.
        s.chained->order = 2;
        s.chained->flags = 0;
        s.chained->count = 2;
        s.chained->x = {5, 6};
        s.chained->y = {0, 0};
        s.chained->z = {0, 0};
        s.chained->knots = {0, 0, 1, 1};
        // Version 1 of the common part is used since it is short: pattern, weight, colour, one
        // more byte and the layer, which the raw reads below can follow easily.
        Out o({{25, 1}});
        ASSERT_TRUE(DrmSplineTransfer(&s, o.f));
        const std::string bytes = o.Bytes();
        // The fields as the bytes hold them: order, dimension, count and capacity as shorts.
        In raw(bytes, o.f);
        int16_t pattern = 0, weight = 0, order = 0, dim = 0, count = 0, cap = 0, seg = 0, flags = 0;
        uint8_t colour = 0, bits = 0, layer = 0;
        int32_t next = -1;
        // The common part of gobject version 1 ahead of each spline.
        auto common = [&] { DrmRecord(raw.f, "bbL", &colour, &bits, &layer); };
        ASSERT_GE(DrmRecord(raw.f, "ss", &pattern, &weight), 0);
        common();
        ASSERT_GE(DrmRecord(raw.f, "sss sss l", &order, &dim, &count, &cap, &seg, &flags, &next), 0);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(dim, 3);
        // The writer sets bit 2 itself; the record was given only 0 or 1.
        EXPECT_EQ(flags & 4, 4);
        // The value at the end of the head is 1 when another spline follows and 0 when the chain
        // ends.
        EXPECT_EQ(next, 1);
        // The arrays lie one after the other: all x, all y, all z, the weights if rational, then
        // the knots. That is 3 * 4 + 7 = 19 doubles, or 4 * 4 + 7 = 23 with weights. The second
        // weight is at 3 * 4 + 1 = 13.
        std::vector<double> arrays((rational ? 4 : 3) * 4 + 7);
        ASSERT_GE(DrmRecord(raw.f, "*d", static_cast<int32_t>(arrays.size()), arrays.data()), 0);
        EXPECT_DOUBLE_EQ(arrays.back(), 1.0);   // the last knot
        if (rational)
            EXPECT_DOUBLE_EQ(arrays[13], 2.0);  // the second weight
        // The chained spline follows at once, with no chain after it.
        ASSERT_GE(DrmRecord(raw.f, "ss", &pattern, &weight), 0);
        common();
        ASSERT_GE(DrmRecord(raw.f, "sss sss l", &order, &dim, &count, &cap, &seg, &flags, &next), 0);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(next, 0);
        // Read back by the reader, which reads the count as a long.
        In in(bytes, o.f);
        DrmSplineRecord r;
        DrmSpline_Init(kDrmClassSpline, &r);
        ASSERT_TRUE(DrmSplineTransfer(&r, in.f));
        EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
        // The weights and the chain are checked again through the layout's own reader, which has
        // to agree with the raw bytes and stop after the second spline.
        EXPECT_EQ(r.count, 4);
        EXPECT_EQ(r.x, s.x);
        EXPECT_EQ(r.flags & 1, rational ? 1 : 0);
        if (rational)
            EXPECT_EQ(r.w, s.w);
        ASSERT_TRUE(r.chained);
        EXPECT_EQ(r.chained->x, s.chained->x);
    }
}

// ---- dimensions written ----

TEST_F(DrmObjectsTest, LinearAndRadialDimensionsRoundTripAndRadialClassesAreWrittenAsRdimen) {
    // Only some fields are set, so the others travel with their initial values; the text
    // placement, for example, comes back as 2 without being set here.
    DrmLinearDimenRecord l;
    DrmLinearDimenInit(kDrmClassLinearDimen, &l);
    l.d.text = "12#mm";
    l.d.upperTolerance = 0.5f;
    l.p1 = Pt3D(1, 2, 3);
    l.p3 = Pt3D(4, 5, 6);
    l.kind = 2;
    l.witness = 2;
    l.d.text1 = "x";
    DrmRadialDimenRecord r;
    // The record starts as a diameter dimension, but the writer enters the radial class in the
    // table and not the diameter one. The kind, set to 2, is what still carries the difference, so
    // the reader below starts from the radial class.
    DrmRadialDimenInit(kDrmClassDiaDimen, &r);
    r.kind = 2;
    r.p2 = Pt3D(7, 8, 9);
    r.normal = Pt3D(0, 1, 0);
    r.d.zeroSuppression = 3;
    r.d.text2 = "y";
    Out o;
    ASSERT_EQ(DrmLinearDimenTransfer(ctx, &l, o.f), 0);
    ASSERT_EQ(DrmRadialDimenTransfer(ctx, &r, o.f), 0);
    EXPECT_EQ(DrmFile_ClassVersion(o.f, kDrmClassRadialDimen, 0), 6);
    // With false as its last argument the search does not add the class, so looking for it here
    // does not change the table; -1 means that it is not listed.
    EXPECT_EQ(DrmFile_FindClass(o.f, kDrmClassDiaDimen, false), -1);
    EXPECT_EQ(DrmFile_ClassVersion(o.f, kDrmClassLinearDimen, 0), 5);
    EXPECT_EQ(DrmFile_ClassVersion(o.f, kDrmClassDimen, 0), 4);
    const std::string bytes = o.Bytes();
    // Both records lie in one stream without frames, so the second is read correctly only if the
    // first one stopped exactly at its end.
    In in(bytes, o.f);
    DrmLinearDimenRecord l2;
    DrmLinearDimenInit(kDrmClassLinearDimen, &l2);
    DrmRadialDimenRecord r2;
    DrmRadialDimenInit(kDrmClassRadialDimen, &r2);
    ASSERT_EQ(DrmLinearDimenTransfer(ctx, &l2, in.f), 0);
    ASSERT_EQ(DrmRadialDimenTransfer(ctx, &r2, in.f), 0);
    EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
    EXPECT_EQ(l2.d.text, "12#mm");
    EXPECT_FLOAT_EQ(l2.d.upperTolerance, 0.5f);
    ExpectPt(l2.p3, 4, 5, 6);
    EXPECT_EQ(l2.kind, 2);
    EXPECT_EQ(l2.witness, 2);
    EXPECT_EQ(l2.d.textPlacement, 2);
    EXPECT_EQ(l2.d.text1, "x");
    EXPECT_EQ(r2.kind, 2);
    ExpectPt(r2.p2, 7, 8, 9);
    ExpectPt(r2.normal, 0, 1, 0);
    EXPECT_EQ(r2.d.zeroSuppression, 3);
    EXPECT_EQ(r2.d.text2, "y");
    // Writing what was read gives the same bytes again, which covers the fields that have no check
    // of their own.
    Out again;
    DrmLinearDimenTransfer(ctx, &l2, again.f);
    DrmRadialDimenTransfer(ctx, &r2, again.f);
    EXPECT_EQ(again.Bytes(), bytes);
}

// ---- blocks ----

TEST_F(DrmObjectsTest, TheModelHeadWithItsWorkPlaneAndASheetWithViewsReadBackAsWritten) {
    // The two versions lie on either side of every step tested: the work plane as a class record
    // from 10 on, the sheet's bytes above 10 and the views' shorts above 11. At 9 those fields are
    // set before writing but come back as 0.
    for (const int16_t content : {9, 12}) {
        SCOPED_TRACE(content);
        ctx.fileClassVersion = content;   // names are 64-character fields below version 10
        Out o({{60, static_cast<uint16_t>(content)}});
        DrmModelEntry m;
        m.name = "Model A";
        m.workPlane.name = "Top";
        m.workPlane.kind = 2;
        m.workPlane.origin[0] = 3;
        // The head ends with the number of records that follow. It is 0 here, so the sheet can
        // come directly after it in the same stream.
        m.recordCount = 0;
        ASSERT_EQ(DrmModelEntryTransfer(o.f, content, &m), 0);
        DrmSheetRecord sheet;
        sheet.name = "Sheet 1";
        sheet.flag = 1;
        sheet.values[2] = 7;
        sheet.scale = 0.5;
        sheet.longs[1] = 9;
        sheet.bytes[2] = 4;
        // Two views with different names, frames, models and identifiers show that each is stored
        // by itself; the checks below look at the second, whose frame value is 10 + 1 = 11.
        for (int i = 0; i < 2; ++i) {
            DrmSheetView v;
            v.name = "View " + std::to_string(i);
            v.frame[2] = 10 + i;
            v.model = i;
            v.viewId = 5 + i;
            v.scale = 2.0;
            v.pan[0] = 1.5;
            v.reference[1] = 4;
            v.shorts[1] = 3;
            sheet.views.push_back(v);
        }
        // The same function writes and reads; the mode in which the file was opened decides. This
        // file was opened for writing, so the sheet is put out here.
        ASSERT_EQ(DrmSheetRead(o.f, content, true, &sheet), 0);
        if (content >= 10)
            EXPECT_GE(DrmFile_FindClass(o.f, kDrmClassWorkPlane, false), 0);
        const std::string bytes = o.Bytes();
        In in(bytes, o.f);
        DrmModelEntry m2;
        ASSERT_EQ(DrmModelEntryTransfer(in.f, content, &m2), 0);
        EXPECT_EQ(m2.name, "Model A");
        EXPECT_EQ(m2.recordCount, 0);
        DrmSheetRecord s2;
        ASSERT_EQ(DrmSheetRead(in.f, content, true, &s2), 0);
        EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
        EXPECT_EQ(s2.name, "Sheet 1");
        EXPECT_EQ(s2.values[2], 7);
        EXPECT_DOUBLE_EQ(s2.scale, 0.5);
        EXPECT_EQ(s2.longs[1], 9);
        EXPECT_EQ(s2.bytes[2], content > 10 ? 4 : 0);
        ASSERT_EQ(s2.views.size(), 2u);
        EXPECT_EQ(s2.views[1].name, "View 1");
        EXPECT_DOUBLE_EQ(s2.views[1].frame[2], 11);
        EXPECT_EQ(s2.views[1].model, 1);
        EXPECT_EQ(s2.views[1].viewId, 6);
        EXPECT_DOUBLE_EQ(s2.views[1].scale, 2.0);
        EXPECT_DOUBLE_EQ(s2.views[1].pan[0], 1.5);
        EXPECT_DOUBLE_EQ(s2.views[1].reference[1], 4);
        EXPECT_EQ(s2.views[1].shorts[1], content > 11 ? 3 : 0);
    }
}

// One field is changed in each group, and in the plane and the y axis it is the last element, so a
// layout that wrote too few numbers would lose it.
TEST_F(DrmObjectsTest, WorkPlaneEntriesKeepTheirFields) {
    Out o({{60, 12}});
    DrmWorkPlaneEntry e;
    e.name = "Front";
    e.kind = 3;
    e.plane[3] = -2;
    e.yAxis[2] = 1;
    ASSERT_EQ(DrmWorkPlaneEntryTransfer(&e, o.f), 0);
    In in(o.Bytes(), o.f);
    DrmWorkPlaneEntry r;
    ASSERT_EQ(DrmWorkPlaneEntryTransfer(&r, in.f), 0);
    EXPECT_EQ(r.name, "Front");
    EXPECT_EQ(r.kind, 3);
    EXPECT_DOUBLE_EQ(r.plane[3], -2);
    EXPECT_DOUBLE_EQ(r.yAxis[2], 1);
}

// ---- what the readers and writers of this file added: text records, the angular dimension,
// instances, walls, hatches and fills written, header variables, short records ----

TEST_F(DrmObjectsTest, ADimensionsTextRecordIsReadAndWrittenByteForByte) {
    // The table has to be the same in every file of this test: the style inside the text record is
    // framed, and its frame names class 36 by its position in the table.
    const Versions versions = {{25, 3}, {37, 4}, {38, 5}, {35, 1}, {36, 4}};
    Out hand(versions);
    DimenBase(hand, "A#B", "12.5 mm");
    const std::string bytes = hand.Bytes();
    In in(bytes, hand.f);
    DrmDimenRecord r;
    DrmDimenInit(kDrmClassDimen, &r);
    ASSERT_EQ(DrmDimenTransfer(ctx, &r, in.f), 0);
    EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
    EXPECT_EQ(r.hasText, 1);
    ASSERT_TRUE(r.textRecord);
    const DrmTextRecord& t = *r.textRecord;
    EXPECT_EQ(t.g.colour, 3);
    EXPECT_DOUBLE_EQ(t.m[7], 3);
    EXPECT_DOUBLE_EQ(t.boxWidth, 4);
    EXPECT_EQ(t.flags, 256);
    EXPECT_DOUBLE_EQ(t.base[1], 3);
    // References of -1 leave the text and its paragraph without a style, while the run, whose
    // reference was 0, has one of its own.
    EXPECT_FALSE(t.style);
    ASSERT_EQ(t.paragraphs.size(), 1u);
    EXPECT_EQ(t.paragraphs[0].text, "12.5 mm");
    EXPECT_FALSE(t.paragraphs[0].style);
    ASSERT_EQ(t.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(t.paragraphs[0].runs[0].value, 7);
    ASSERT_TRUE(t.paragraphs[0].runs[0].style);
    EXPECT_FLOAT_EQ(t.paragraphs[0].runs[0].style->size, 0.25f);
    EXPECT_EQ(t.paragraphs[0].runs[0].style->fontName, "Sans");

    // Written from a record filled as a writer fills it: the fixture's bytes; without a text
    // record "has text" is 0 and nothing follows.
    struct Case { const char* textRecord; };
    for (const Case c : {Case{"12.5 mm"}, Case{nullptr}}) {
        // The expected and the written file start from equal tables, and each passes through its
        // own path: fixture letters on one side, a filled record and the layout on the other.
        SCOPED_TRACE(c.textRecord ? c.textRecord : "none");
        Out expected(versions), written(versions);
        DimenBase(expected, "A#B", c.textRecord);
        DrmDimenRecord d;
        DrmDimenInit(kDrmClassDimen, &d);
        FillBase(&d, "A#B", c.textRecord);
        d.hasText = c.textRecord ? 0 : 1;   // what the record holds decides, not the field
        ASSERT_EQ(DrmDimenTransfer(ctx, &d, written.f), 0);
        EXPECT_EQ(written.Bytes(), expected.Bytes());
    }

    // A linear dimension carries it too, and reads back whole.
    DrmLinearDimenRecord l;
    DrmLinearDimenInit(kDrmClassLinearDimen, &l);
    FillBase(&l.d, "L", "7");
    l.p2 = Pt3D(2, 0, 0);
    Out lo(versions);
    ASSERT_EQ(DrmLinearDimenTransfer(ctx, &l, lo.f), 0);
    In li(lo.Bytes(), lo.f);
    DrmLinearDimenRecord l2;
    DrmLinearDimenInit(kDrmClassLinearDimen, &l2);
    ASSERT_EQ(DrmLinearDimenTransfer(ctx, &l2, li.f), 0);
    EXPECT_EQ(li.At(), static_cast<long>(lo.Bytes().size()));
    ASSERT_TRUE(l2.d.textRecord);
    EXPECT_EQ(l2.d.textRecord->paragraphs[0].text, "7");
    ExpectPt(l2.p2, 2, 0, 0);
}

TEST_F(DrmObjectsTest, AngularDimensionsAreWrittenAsVersionThreeByteForByte) {
    const Versions versions = {{25, 3}, {37, 4}};
    // The angular class is not in the table to begin with, so it is the writer that has to add it
    // and give it version 3.
    Out expected(versions);
    DimenBase(expected, "");
    Pt3D pts[8];
    Pt3D* p[8];
    for (int i = 0; i < 8; ++i) {
        // The normal, point 6, again points down. At version 3 this must not touch the flag byte,
        // which the last check expects to be 0x21 still.
        pts[i] = Pt3D(i, i + 0.5, i == 6 ? -1.0 : 0.25);
        p[i] = &pts[i];
    }
    float f1 = 0.3f, f2 = 0.4f, f3 = 0.6f, f4 = 0.7f, ah = 0.5f, al = 0.625f;
    uint8_t place = 1, res = 0, zero = 2, hundred = 100, tolDec = 1;
    DrmRecord(expected.f, "*V ffff bbbbffb", int32_t{8}, p, &f1, &f2, &f3, &f4, &place, &res,
              &zero, &hundred, &ah, &al, &tolDec);

    DrmAngularDimenRecord a;
    DrmAngularDimenInit(kDrmClassAngularDimen, &a);
    // The base is filled with the values DimenBase wrote, and with an empty text as there.
    FillBase(&a.d, "");
    for (int i = 0; i < 8; ++i)
        a.points[i] = pts[i];
    a.value1 = f1;
    a.value2 = f2;
    a.value3 = f3;
    a.value4 = f4;
    a.d.textPlacement = place;
    a.d.zeroSuppression = zero;
    a.d.arrowHeight = ah;
    a.d.arrowLength = al;
    a.d.toleranceDecimals = tolDec;
    Out written(versions);
    ASSERT_EQ(DrmAngularDimenTransfer(ctx, &a, written.f), 0);
    EXPECT_EQ(DrmFile_ClassVersion(written.f, kDrmClassAngularDimen, 0), 3);
    const std::string bytes = written.Bytes();
    // The fixture's class table lists the angular class only once the writer asked for it.
    SetVersions(expected.f, {{kDrmClassAngularDimen, 3}});
    EXPECT_EQ(bytes, expected.Bytes());

    In in(bytes, written.f);
    DrmAngularDimenRecord r;
    DrmAngularDimenInit(kDrmClassAngularDimen, &r);
    ASSERT_EQ(DrmAngularDimenTransfer(ctx, &r, in.f), 0);
    EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
    for (int i = 0; i < 8; ++i)
        ExpectPt(r.points[i], pts[i].x, pts[i].y, pts[i].z);
    EXPECT_FLOAT_EQ(r.value3, 0.6f);
    EXPECT_FLOAT_EQ(r.d.arrowLength, 0.625f);
    EXPECT_EQ(r.d.flagByte, 0x21);   // version 3 carries the side in the base
}

// One framed opaque member (class 80, skipped by its length) holding n.
bool OpaqueMember(DrmFile* f, int32_t n) {
    // The shape of this function, a file and an index in and success out, is what the wall's
    // contents callback needs, so it can be assigned directly. The index becomes the member's
    // value, which makes the first member of a wall hold 0 and the second 1.
    DrmBeginRecord(f, DrmFile_FindClass(f, 80, true));
    const bool ok = DrmRecord(f, "i", &n) >= 0;
    DrmEndRecord(f, 1);
    return ok;
}

// One hatch line with only two of its values set. The fixture for the hatch case writes the same
// style by hand, so the two have to be changed together.
std::shared_ptr<DrmStyle> HatchStyle() {
    auto s = std::make_shared<DrmStyle>();
    s->kind = kDrmStyleHatch;
    s->hatch[0] = 0.5f;
    DrmHatchLine line;
    line.a[1] = 45.0f;
    line.d[5] = 0.125f;
    s->lines.push_back(line);
    return s;
}

TEST_F(DrmObjectsTest, WallsHatchesFillsAndInstancesAreWrittenByteForByte) {
    // Each case says the same thing three times: fixture writes the expected bytes by hand, write
    // fills a record and passes it to its layout, and readBack checks what comes out of those
    // bytes. The loop at the end of the test runs them and compares.
    struct Case {
        const char* name;
        // The version of the file decides which form the writer uses. With 5 a wall is written as
        // version 1 and a hatch as version 3; with 2 they are written as versions 0 and 2.
        uint32_t headerVersion;
        // The classes are listed with version 0 where the writer is expected to set the version
        // itself. They are listed at all so that framed members have the same table positions in
        // both files.
        Versions versions;
        std::function<void(Out&)> fixture;   // the bytes letter by letter
        std::function<int32_t(DrmFile*)> write;
        std::function<void(DrmFile*)> readBack;
    };
    // The instance cases hold a reference to this definition and push its address, so it has to
    // outlive the loop that runs them.
    DrmSymbolDef bolt;
    bolt.name = "Bolt";
    const std::vector<Case> cases = {
        {"wall version 1", 5, {{25, 3}, {49, 0}, {80, 0}},
         [](Out& o) {
             o.Common();
             Pt3D a(1, 2, 3), b(4, 5, 6);
             Pt3D* p[2] = {&a, &b};
             double width = 0.5;
             // Wall version 1 stores the side as a signed short, so -1 can be written as it is.
             int16_t side = -1;
             int32_t on = 1, members = 2;
             DrmRecord(o.f, "VV x s i i", p, p + 1, &width, &side, &on, &members);
             OpaqueMember(o.f, 0);
             OpaqueMember(o.f, 1);
         },
         [](DrmFile* f) {
             DrmWallRecord r;
             DrmWallInit(kDrmClassWall, &r);
             r.g.SetPatternWeight(1, 2);
             r.g.colour = 5;
             r.p1 = Pt3D(1, 2, 3);
             r.p2 = Pt3D(4, 5, 6);
             r.width = 0.5;
             r.side = -1;
             r.flagByte = 0x81;   // only bit 0 is the file's
             r.contentCount = 2;
             // The writer calls this twice, as contentCount says, with 0 and 1, which gives the
             // two members of the fixture.
             r.contents = OpaqueMember;
             return DrmWallTransfer(&r, f);
         },
         [](DrmFile* f) {
             DrmWallRecord r;
             DrmWallInit(kDrmClassWall, &r);
             ASSERT_EQ(DrmWallTransfer(&r, f), 0);
             ExpectPt(r.p2, 4, 5, 6);
             EXPECT_EQ(r.side, -1);
             EXPECT_EQ(r.flagByte, 1);
             EXPECT_EQ(r.contentCount, 2);
         }},
        {"wall version 0", 2, {{25, 3}, {49, 0}},
         [](Out& o) {
             o.Common();
             Pt3D a(1, 0, 0), b(3, 0, 0);
             Pt3D* p[2] = {&a, &b};
             double width = 0.25;
             // Wall version 0 stores the side as a single byte instead of a short; the rest of the
             // record is the same.
             uint8_t side = 1;
             int32_t off = 0, members = 0;
             DrmRecord(o.f, "VV x c i i", p, p + 1, &width, &side, &off, &members);
         },
         [](DrmFile* f) {
             DrmWallRecord r;
             DrmWallInit(kDrmClassWall, &r);
             r.g.SetPatternWeight(1, 2);
             r.g.colour = 5;
             r.p1 = Pt3D(1, 0, 0);
             r.p2 = Pt3D(3, 0, 0);
             r.width = 0.25;
             r.side = 1;
             return DrmWallTransfer(&r, f);
         },
         [](DrmFile* f) {
             DrmWallRecord r;
             DrmWallInit(kDrmClassWall, &r);
             ASSERT_EQ(DrmWallTransfer(&r, f), 0);
             EXPECT_DOUBLE_EQ(r.width, 0.25);
             EXPECT_EQ(r.side, 1);
             EXPECT_EQ(r.flagByte, 0);
         }},
        {"hatch version 3 with its style", 5, {{25, 3}, {62, 0}, {36, 4}, {80, 0}},
         [](Out& o) {
             o.Common();
             double x = 0.25, six[6] = {1, 2, 3, 4, 5, 6};
             // The reference 0 says that the style record comes next, framed, ahead of the curve
             // count.
             int32_t zero = 0, curves = 1;
             DrmRecord(o.f, "x 6d l", &x, six, &zero);
             DrmBeginRecord(o.f, DrmFile_FindClass(o.f, kDrmClassStyle, true));
             // A style of the hatch kind without a name: it says how many lines it has, gives four
             // floats, and then the lines follow.
             int16_t kind = 3, nameLength = 0, lines = 1;
             float hatch[4] = {0.5f, 0, 0, 0};
             DrmRecord(o.f, "ss s4f", &kind, &nameLength, &lines, hatch);
             // The line is written member by member, since its shorts and floats are mixed and
             // each letter has to meet the right type. The 0.125 is the very last value, so a
             // wrong count anywhere before it would show.
             DrmHatchLine l;
             l.a[1] = 45.0f;
             l.d[5] = 0.125f;
             DrmRecord(o.f, "5f2s2f sf s6f", l.a, l.s, l.b, &l.t, &l.c, &l.u, l.d);
             DrmEndRecord(o.f, 1);
             DrmRecord(o.f, "i", &curves);
             OpaqueMember(o.f, 4);
         },
         [](DrmFile* f) {
             DrmHatchRecord r;
             DrmHatchInit(kDrmClassHatch, &r);
             r.g.SetPatternWeight(1, 2);
             r.g.colour = 5;
             r.value = 0.25;
             for (int i = 0; i < 6; ++i)
                 r.six[i] = i + 1;
             r.style = HatchStyle();
             r.curveCount = 1;
             // The index is ignored and 4 is written, as in the fixture, so the member can be told
             // from the 0 that the index would give.
             r.curves = [](DrmFile* file, int32_t) { return OpaqueMember(file, 4); };
             return DrmHatchTransfer(DrmImport(), &r, f);
         },
         [](DrmFile* f) {
             DrmHatchRecord r;
             DrmHatchInit(kDrmClassHatch, &r);
             ASSERT_EQ(DrmHatchTransfer(DrmImport(), &r, f), 0);
             EXPECT_DOUBLE_EQ(r.six[5], 6);
             ASSERT_TRUE(r.style);
             EXPECT_EQ(r.style->kind, kDrmStyleHatch);
             ASSERT_EQ(r.style->lines.size(), 1u);
             EXPECT_FLOAT_EQ(r.style->lines[0].a[1], 45.0f);
             EXPECT_FLOAT_EQ(r.style->lines[0].d[5], 0.125f);
             EXPECT_EQ(r.curveCount, 1);
         }},
        // Without a style the reference names none (-1): reference 0 would announce a style
        // record that is not there.
        {"hatch version 2 without a style", 2, {{25, 3}, {62, 0}},
         [](Out& o) {
             o.Common();
             // Hatch version 2 goes straight from its value to the style reference; the six
             // further doubles come with version 3.
             double x = 2;
             int32_t none = -1, curves = 0;
             DrmRecord(o.f, "x l i", &x, &none, &curves);
         },
         [](DrmFile* f) {
             DrmHatchRecord r;
             DrmHatchInit(kDrmClassHatch, &r);
             r.g.SetPatternWeight(1, 2);
             r.g.colour = 5;
             r.value = 2;
             return DrmHatchTransfer(DrmImport(), &r, f);
         },
         [](DrmFile* f) {
             DrmHatchRecord r;
             DrmHatchInit(kDrmClassHatch, &r);
             ASSERT_EQ(DrmHatchTransfer(DrmImport(), &r, f), 0);
             EXPECT_DOUBLE_EQ(r.value, 2);
             EXPECT_FALSE(r.style);
             EXPECT_EQ(r.curveCount, 0);
         }},
        {"fill", 5, {{25, 3}},
         [](Out& o) {
             o.Common();
             double a = 1, b = 2, six[6] = {3, 4, 5, 6, 7, 8};
             DrmRecord(o.f, "x x 6d", &a, &b, six);
         },
         [](DrmFile* f) {
             DrmFillRecord r;
             DrmFillInit(kDrmClassFill, &r);
             r.g.SetPatternWeight(1, 2);
             r.g.colour = 5;
             r.a = 1;
             r.b = 2;
             for (int i = 0; i < 6; ++i)
                 r.six[i] = i + 3;
             return DrmFillTransfer(&r, f);
         },
         [](DrmFile* f) {
             DrmFillRecord r;
             DrmFillInit(kDrmClassFill, &r);
             ASSERT_EQ(DrmFillTransfer(&r, f), 0);
             EXPECT_DOUBLE_EQ(r.six[0], 3);
         }},
    };
    // Instances name their symbol by its place in the symbol table, or -1 and the name.
    std::vector<Case> all = cases;
    // "Bolt" is the name of the one definition in the table and "Nut" is not in it, so the two
    // cases give the places 0 and -1. The name itself is written in both.
    for (const char* symbol : {"Bolt", "Nut"}) {
        const bool inTable = std::string(symbol) == "Bolt";
        all.push_back(
            {inTable ? "instance of a listed symbol" : "instance of another symbol", 5,
             {{25, 3}, {48, 0}, {47, 0}},
             [symbol, inTable](Out& o) {
                 o.Common(7);
                 o.Text(symbol);
                 int32_t parameters = 0, definition = inTable ? 0 : -1;
                 DrmRecord(o.f, "ii", &parameters, &definition);
                 double m[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
                 DrmRecord(o.f, "16R", m);
                 o.Text("a");
                 o.Text("");
             },
             [symbol, &bolt](DrmFile* f) {
                 // The table is filled before the transfer, since the writer looks the name up
                 // there to find the place to write.
                 f->symbols.push_back(&bolt);
                 DrmInstanceRecord r;
                 DrmInstanceInit(kDrmClassInstance, &r);
                 r.g.SetPatternWeight(1, 2);
                 r.g.colour = 7;
                 r.symbol = symbol;
                 r.transform[3] = 10;
                 r.transform[7] = 20;
                 r.transform[11] = 30;
                 r.text1 = "a";
                 return DrmInstanceTransfer(&r, f);
             },
             [symbol, &bolt](DrmFile* f) {
                 f->symbols.push_back(&bolt);
                 // Outside an import (the letter not registered) and through the letter alike.
                 const long start = std::ftell(f->stream);
                 for (const bool letter : {false, true}) {
                     DrmImport().symbolRefsLetter = letter ? DrmReadSymbolRefs : nullptr;
                     DrmSeek(f, start);
                     DrmInstanceRecord r;
                     DrmInstanceInit(kDrmClassInstance, &r);
                     ASSERT_EQ(DrmInstanceTransfer(&r, f), 0);
                     EXPECT_EQ(r.symbol, symbol);
                     EXPECT_DOUBLE_EQ(r.transform[7], 20);
                     EXPECT_EQ(r.text1, "a");
                     EXPECT_EQ(r.g.colour, 7);
                 }
                 DrmImport().symbolRefsLetter = nullptr;
             }});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        Out expected(c.versions), written(c.versions);
        // The file version has to be set before anything is written, as the writers choose their
        // form by it; the reader is given it again below.
        expected.f->version = written.f->version = c.headerVersion;
        c.fixture(expected);
        ASSERT_EQ(c.write(written.f), 0);
        const std::string bytes = written.Bytes();
        EXPECT_EQ(bytes, expected.Bytes());
        // The reader takes the table of the written file, so it sees the versions the writer
        // chose, not the zeros the case started with.
        In in(bytes, written.f);
        in.f->version = c.headerVersion;
        c.readBack(in.f);
        // Checked once for all the cases: whatever readBack looked at, it has to leave the stream
        // at the end of the record.
        EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
    }
}

TEST_F(DrmObjectsTest, AModelsHeaderVariablesAreKeptAndWrittenBack) {
    ctx.fileClassVersion = 12;
    // Class 60 stands first, and so is the class at position 0 that the variables' frames name.
    const Versions versions = {{60, 12}, {58, 1}};
    // Two variables as section 4 writes its own, each framed at class position 0, a third
    // whose name runs past its record (dropped; the next starts where the record ends), and
    // "$END".
    auto variable = [](Out& o, const char* name, const std::function<void()>& value) {
        DrmBeginRecord(o.f, 0);
        auto length = static_cast<uint16_t>(std::strlen(name));
        DrmRecord(o.f, "C", &length, const_cast<char*>(name));
        value();
        DrmEndRecord(o.f, 1);
    };
    double weights[8] = {0.002, 0.005, 0.01, 0.016, 0.02, 0.032, 0.04, 0.05};
    auto fixture = [&](Out& o, bool damaged) {
        o.Text("Model A");
        // This 1 says that variables follow the name; a model without any has 0 here.
        int32_t one = 1;
        DrmRecord(o.f, "i", &one);
        variable(o, "$PENWEIGHTS", [&] {
            // The count 8 is written into the value and given again to the layout as the number of
            // doubles, so the value describes itself.
            int32_t eight = 8;
            DrmRecord(o.f, "i*R", &eight, int32_t{8}, weights);
        });
        if (damaged) {
            // The frame is made by hand: position 0, a length of 1, and as its one byte a name
            // length of 30. The name cannot fit into the record, so the reader has to drop this
            // variable and take up the next one right behind that byte.
            int32_t pos = 0, length = 1, nameLength = 30;
            DrmRecord(o.f, "il i", &pos, &length, &nameLength);
        }
        variable(o, "$INTUNITS", [&] {
            int16_t zero = 0;
            DrmRecord(o.f, "s", &zero);
        });
        variable(o, "$END", [] {});
        // The work-plane block as the writer writes it, then the record count.
        int32_t zero = 0, records = 0;   // no records follow here
        DrmRecord(o.f, "ii", &one, &zero);
        DrmBeginRecord(o.f, DrmFile_FindClass(o.f, kDrmClassWorkPlane, true));
        o.Text("World");
        int16_t kind = 4;
        double plane[4] = {0, 0, 1, 0}, origin[3] = {}, y[3] = {0, 1, 0};
        DrmRecord(o.f, "s 4d 3d 3d", &kind, plane, origin, y);
        DrmEndRecord(o.f, 1);
        DrmRecord(o.f, "l", &records);
    };
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        Out hand(versions);
        fixture(hand, damaged);
        const std::string bytes = hand.Bytes();
        In in(bytes, hand.f);
        DrmModelEntry m;
        ASSERT_EQ(DrmModelEntryTransfer(in.f, 12, &m), 0);
        EXPECT_EQ(in.At(), static_cast<long>(bytes.size()));
        EXPECT_EQ(m.name, "Model A");
        EXPECT_EQ(m.hasVariables, 1);
        EXPECT_EQ(m.recordCount, 0);
        // The closing "$END" is not kept as a variable, and the damaged one is dropped, so both
        // forms give the same two.
        ASSERT_EQ(m.variables.size(), 2u);
        EXPECT_EQ(m.variables[0].name, "$PENWEIGHTS");
        EXPECT_EQ(m.variables[1].name, "$INTUNITS");
        // A short of zero takes a single byte in the codec, so the kept value is that one byte and
        // nothing of the frame or the name.
        EXPECT_EQ(m.variables[1].value, (std::vector<uint8_t>{0}));
        // A value's bytes are the codec's: read back by its letters.
        Out valueBytes;
        DrmPutBytes(valueBytes.f, m.variables[0].value.data(),
                    static_cast<int32_t>(m.variables[0].value.size()));
        // No class table is needed, as the value holds plain numbers only.
        In value(valueBytes.Bytes(), nullptr);
        int32_t count = 0;
        double back[8] = {};
        ASSERT_GE(DrmRecord(value.f, "i*R", &count, int32_t{8}, back), 0);
        EXPECT_EQ(count, 8);
        EXPECT_DOUBLE_EQ(back[7], 0.05);
        EXPECT_EQ(value.At(), static_cast<long>(m.variables[0].value.size()));

        // Written back: the fixture's bytes, the damaged variable gone.
        m.workPlane.name = "World";
        m.workPlane.kind = 4;
        Out again(versions);
        ASSERT_EQ(DrmModelEntryTransfer(again.f, 12, &m), 0);
        // The comparison is with the undamaged fixture in both rounds: after the damaged one the
        // writer puts out two variables and "$END", and no trace of the third.
        Out whole(versions);
        fixture(whole, false);
        EXPECT_EQ(again.Bytes(), whole.Bytes());
    }
    // A model without variables writes the flag 0 and no block.
    DrmModelEntry none;
    none.name = "Empty";
    Out o(versions);
    ASSERT_EQ(DrmModelEntryTransfer(o.f, 12, &none), 0);
    In in(o.Bytes(), o.f);
    int32_t flag = -1;
    std::string name;
    // The name is read first, as the flag comes directly behind it. The flag starts at -1, so a 0
    // afterwards was really read.
    ASSERT_GE(DrmRecordName(&name, in.f), 0);
    ASSERT_GE(DrmRecord(in.f, "i", &flag), 0);
    EXPECT_EQ(flag, 0);
}

// A record bounds every read to itself: a reader that runs out of it fails, keeps what it had
// read and what it had not (the fields it lacks keep their values), and the next record is
// read where it starts. A record inside another cannot reach past the outer one.
TEST_F(DrmObjectsTest, AShortRecordFailsItsReaderKeepsTheFieldsItLacksAndEndsWhereItSays) {
    Out o({{25, 3}});
    o.Common();
    uint8_t kind = 1;
    double intensity = 0.8, colour[3] = {0.1, 0.2, 0.3}, pos[3] = {1, 2, 3}, extra = 4;
    Pt3D target(5, 6, 7);
    Pt3D* t[1] = {&target};
    DrmRecord(o.f, "bd3d3dVd", &kind, &intensity, colour, pos, t, &extra);
    // Bytes() leaves the writer at its end, so the light can be measured here and the integer then
    // added behind it. That integer plays the next record.
    const std::string light = o.Bytes();
    int32_t next = 12345;
    DrmRecord(o.f, "i", &next);
    const std::string bytes = o.Bytes();
    // Cut inside the colour: the kind and the intensity arrive, the rest keeps its defaults.
    for (size_t cut = 1; cut < light.size(); ++cut) {
        SCOPED_TRACE(cut);
        In in(bytes, o.f);
        // The stream still holds all the bytes behind the bound, so the failure has to come from
        // the bound and not from the end of the file. The call returns the bound that was in force
        // before, -1 meaning none, and DrmLeaveRecord needs it back.
        const int64_t outer = DrmEnterRecord(in.f, static_cast<int64_t>(cut));
        EXPECT_EQ(outer, -1);
        EXPECT_LE(DrmBytesLeft(in.f), static_cast<int64_t>(cut));
        DrmLightRecord r;
        DrmLightInit(kDrmClassLight, &r);
        EXPECT_EQ(DrmLightTransfer(&r, in.f), -1);
        EXPECT_LE(in.At(), static_cast<long>(cut));
        // False says that a read ran out of the record. The file as a whole is not marked as ended
        // by that, otherwise the records behind it could no longer be read.
        EXPECT_FALSE(DrmLeaveRecord(in.f, outer));
        EXPECT_FALSE(in.f->ended);
        // Each field holds what was written or its default, and after the first default
        // every field does.
        const double got[] = {double(r.kind), r.intensity, r.colour[0], r.colour[1], r.colour[2],
                              r.position[0], r.position[1], r.position[2], r.target.x, r.extra};
        const double written[] = {1, 0.8, 0.1, 0.2, 0.3, 1, 2, 3, 5, 4};
        const double defaults[] = {0, 0.5, 1, 1, 1, 0, 0, 0, 0, 0};
        bool lacking = false;
        for (int i = 0; i < 10; ++i) {
            // The first difference marks where the record ran out; from there on each field has to
            // be its default. A cut within the common part makes the kind the first difference,
            // and all ten are defaults.
            if (!lacking && got[i] != written[i])
                lacking = true;
            EXPECT_EQ(got[i], lacking ? defaults[i] : written[i]) << i;
        }
        EXPECT_TRUE(lacking);   // the last byte is always missing
        // Going to the next record by its start works although the reader before it failed, which
        // is what an import depends on.
        ASSERT_TRUE(DrmSeek(in.f, static_cast<int64_t>(light.size())));
        int32_t read = 0;
        ASSERT_GE(DrmRecord(in.f, "i", &read), 0);
        EXPECT_EQ(read, 12345);
    }
    {   // The whole record within its bound.
        // With the bound exactly at the record's end nothing runs out: the read succeeds and
        // leaving reports true. It marks the edge that the loop above stops one byte short of.
        In in(bytes, o.f);
        const int64_t outer = DrmEnterRecord(in.f, static_cast<int64_t>(light.size()));
        DrmLightRecord r;
        DrmLightInit(kDrmClassLight, &r);
        EXPECT_EQ(DrmLightTransfer(&r, in.f), 0);
        EXPECT_TRUE(DrmLeaveRecord(in.f, outer));
        EXPECT_DOUBLE_EQ(r.extra, 4);
    }
    {   // A record inside another: its length cannot pass the outer end, and a text that
        // would is refused without reading a byte past it.
        Out n;
        n.Text("a text of some length");
        const std::string text = n.Bytes();
        In in(text, nullptr);
        // The outer record has 6 bytes. The inner one asks for 40 and gets the same 6, because a
        // bound can only be narrowed. Nothing is read inside it, so leaving it succeeds and puts
        // the outer bound back.
        const int64_t outer = DrmEnterRecord(in.f, 6);
        const int64_t outerAgain = DrmEnterRecord(in.f, 40);
        EXPECT_EQ(DrmBytesLeft(in.f), 6);
        EXPECT_TRUE(DrmLeaveRecord(in.f, outerAgain));
        char* s = nullptr;
        // The text is longer than the 6 bytes, so it is refused and the pointer stays null; the
        // caller has nothing to release. This failure belongs to the outer record, and leaving
        // that one therefore reports false.
        EXPECT_EQ(DrmRecord(in.f, "S", &s), -1);
        EXPECT_EQ(s, nullptr);
        EXPECT_LE(in.At(), 6);
        EXPECT_FALSE(DrmLeaveRecord(in.f, outer));
        EXPECT_FALSE(in.f->ended);
    }
}

// ---- through the import ----

class DrmObjectsImportTest : public GeiTest {
protected:
    // Holds the files the tests import, so that they are written and read by path like a user's
    // drawing.
    zdtest::TempDir dir_;
};

// Every new kind between lines, whole, with bytes its reader does not take, or cut short: a
// record read short of its length is left at its end, and a record whose layout runs past its
// end fails its reader there; either way the next record is read where it starts and every
// line arrives.
TEST_F(DrmObjectsImportTest, EveryKindWholeOrCutShortLeavesTheStreamAtItsEnd) {
    // One kind of record: its class and version for the table, the function that writes its body,
    // and the name of its seed. The name is needed where a class occurs twice, since the default
    // name is made from the class alone and the later one would overwrite the earlier.
    struct Kind {
        int16_t cls;
        uint16_t version;
        std::function<void(Out&)> body;
        const char* seed = nullptr;   // the seed's name when not object_<class>
    };
    // What counts here is where a record ends, not its values. Several bodies therefore put runs
    // of zero doubles where the layout has points and mixed fields, and the import has to cope
    // with them all the same.
    const std::vector<Kind> kinds = {
        {37, 4, [](Out& o) { DimenBase(o, "d", "text record"); }, "object_37_text"},
        {35, 1, [](Out& o) { TextBody(o, "a text"); }},
        {69, 0, [](Out& o) {
             // A plain spline of three points and order 3, hence six knots; the last value of its
             // head is 0, so no chained spline follows.
             o.Common();
             int16_t order = 3, dim = 3, count = 3, cap = 3, seg = 2, flags = 4;
             int32_t next = 0;
             double xyz[9] = {0, 1, 2, 0, 1, 0, 0, 0, 0}, knots[6] = {0, 0, 0, 1, 1, 1};
             DrmRecord(o.f, "sss sss l 9d 6d", &order, &dim, &count, &cap, &seg, &flags, &next,
                       xyz, knots);
         }},
        // A member whose length passes the clump's end is refused at the clump's end.
        {45, 2, [](Out& o) {
             // The member's head is written by hand with a length of 60, more than the clump's
             // body has left for it.
             int32_t n = 1, pos = 2, length = 60, v = 0;
             double m[12] = {};
             DrmRecord(o.f, "i il i 12d", &n, &pos, &length, &v, m);
         }, "object_45_overlong"},
        {37, 4, [](Out& o) { DimenBase(o, "d"); }},
        {38, 5, [](Out& o) { DimenBase(o, "l"); double d[44] = {}; DrmRecord(o.f, "44d", d); o.Text(""); o.Text(""); }},
        {39, 1, [](Out& o) { DimenBase(o, "r"); double d[11] = {}; DrmRecord(o.f, "11d", d); }},
        {42, 3, [](Out& o) { DimenBase(o, "a"); double d[40] = {}; DrmRecord(o.f, "40d", d); }},
        {45, 2, [](Out& o) { int32_t n = 0; double m[12] = {}; DrmRecord(o.f, "i 12d", &n, m); }},
        {48, 2, [](Out& o) { o.Common(); o.Text("s"); int32_t z = 0; DrmRecord(o.f, "ii", &z, &z); double m[16] = {}; DrmRecord(o.f, "16d", m); o.Text(""); o.Text(""); }},
        {49, 1, [](Out& o) { o.Common(); double d[9] = {}; int32_t z = 0; DrmRecord(o.f, "9d i", d, &z); }},
        {62, 3, [](Out& o) { o.Common(); double d[7] = {}; int32_t z = 9, n = 0; DrmRecord(o.f, "7d l i", d, &z, &n); }},
        {63, 0, [](Out& o) { o.Common(); double d[8] = {}; DrmRecord(o.f, "8d", d); }},
        {72, 4, [](Out& o) { SurfaceBytes(o, 3); }},
        {73, 0, [](Out& o) { o.Common(); double d[11] = {}; uint8_t k = 0; DrmRecord(o.f, "b 11d", &k, d); }},
        {74, 1, [](Out& o) { int32_t a = 4, b = 4, n = 0; DrmRecord(o.f, "iii", &a, &b, &n); }},
    };
    // Whole is the body as written, padded has seven more bytes than the layout asks for, and cut
    // keeps the first third. The frame's length matches the body in each form, so it is the layout
    // that disagrees with the frame.
    enum Form { kWhole, kPadded, kCut };
    for (const Form form : {kWhole, kPadded, kCut}) {
        const bool cut = form == kCut;
        for (const Kind& k : kinds) {
            SCOPED_TRACE(testing::Message() << k.cls << " form " << form);
            // The body in the codec's byte forms, then cut to its first few bytes.
            // The class table in the fixture writer's order, so nested records name theirs.
            Out body({{60, 12}, {25, 3}, {27, 3}, {28, 4}, {33, 1}, {34, 3}, {35, 1}, {36, 4},
                      {k.cls, k.version}});
            k.body(body);
            std::string b = body.Bytes();
            if (cut)
                b.resize(b.size() / 3);
            if (form == kPadded)
                b += std::string(7, '\x05');
            const std::string path = dir_.file("kind.drm");
            {
                DrmFixtureWriter w(path);
                w.SetVersion(k.cls, k.version);
                w.Leading();
                // Three records are announced: a line, the record under test and a second line.
                // The second line is the one that would be lost if the reader came out at the
                // wrong place.
                w.Model(3);
                w.Line(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
                w.Begin(k.cls);
                // The prepared bytes go in as they are, between Begin and End, so the frame
                // measures the body after it was cut or padded.
                DrmPutBytes(w.f, reinterpret_cast<const uint8_t*>(b.data()), static_cast<int32_t>(b.size()));
                w.End();
                w.Line(DrmCommon{}, Pt3D(0, 1, 0), Pt3D(1, 1, 0));
                ASSERT_TRUE(w.Close());
            }
            // The import has to report success even when the middle record could not be read.
            ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
            int32_t lines = 0;
            // Counts the lines that are not deleted. The trimmed surface contains a line of its
            // own as a trim curve; the count of 2 also shows that such a curve does not become an
            // entity.
            for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
                if (!e->entity->IsDeleted(255) && e->entity->IsType(QEN_LINE))
                    ++lines;
            EXPECT_EQ(lines, 2);
            // All rounds share one document, one import context and one path, so both are emptied
            // here; otherwise the next count would include these lines.
            DocEntities()->Clear(true);
            DrmImport().Reset();
            // The whole bodies are the fuzz target's seeds.
            if (form == kWhole && std::getenv("ZD_WRITE_DRM_SEEDS")) {
                std::ifstream in(path, std::ios::binary);
                std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                std::ofstream seed(std::string(std::getenv("ZD_WRITE_DRM_SEEDS")) + "/" +
                                       (k.seed ? k.seed : "object_" + std::to_string(k.cls)),
                                   std::ios::binary);
                seed << '\x01' << file.substr(12);
            }
        }
    }
}

// A model whose head holds header variables keeps its records, and a variable cut short of its
// name does not end the model.
TEST_F(DrmObjectsImportTest, AModelWithHeaderVariablesKeepsItsRecords) {
    const std::string path = dir_.file("variables.drm");
    {
        DrmFixtureWriter w(path);
        w.Leading();
        // The head is written letter by letter and not with the fixture's Model call, so that the
        // variables can be placed between the name and the record count.
        int32_t one = 1, zero = 0;
        DrmRecord(w.f, "i", &one);
        w.Name("Model 1");
        // The 1 after the name announces the variables, as in the model head test above.
        DrmRecord(w.f, "i", &one);
        // Each variable holds a short as its value. Here "$END" has one too, and it still ends the
        // list by its name.
        auto variable = [&w](const char* name, int16_t value) {
            DrmBeginRecord(w.f, 0);
            auto length = static_cast<uint16_t>(std::strlen(name));
            DrmRecord(w.f, "C s", &length, const_cast<char*>(name), &value);
            DrmEndRecord(w.f, 1);
        };
        variable("$INTUNITS", 0);
        int32_t pos = 0, length = 1, nameLength = 30;
        // The same damaged record as before: one byte long, but announcing a name of 30. The
        // variable behind it is complete and has to be reached.
        DrmRecord(w.f, "il i", &pos, &length, &nameLength);
        variable("$OTHER", 3);
        variable("$END", 0);
        // Both values of the work-plane block are 0 and no plane record follows; the count of
        // records comes next.
        DrmRecord(w.f, "ii", &zero, &zero);
        int32_t records = 2;
        DrmRecord(w.f, "l", &records);
        w.Line(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
        w.Line(DrmCommon{}, Pt3D(0, 1, 0), Pt3D(1, 1, 0));
        ASSERT_TRUE(w.Close());
    }
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    // Both lines arrive only if the reader left the variables exactly at the work-plane block. Had
    // it lost its place at the damaged one, the count of 2 would have been read from the wrong
    // bytes.
    int32_t lines = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        if (!e->entity->IsDeleted(255) && e->entity->IsType(QEN_LINE))
            ++lines;
    EXPECT_EQ(lines, 2);
    if (std::getenv("ZD_WRITE_DRM_SEEDS")) {
        std::ifstream in(path, std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream seed(std::string(std::getenv("ZD_WRITE_DRM_SEEDS")) + "/object_header_variables",
                           std::ios::binary);
        seed << '\x01' << file.substr(12);
    }
}

}  // namespace
