// Tests of the text entity: its style (angle range, heights by drawing scale), subtypes by
// angle and font, transforms and copies, its stored record in both stream forms, and its undo
// snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "base/ini_log_capture.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/entity_test_support.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "entities/text_metrics.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"

namespace {

using zdtest::EntityTest;

// Fill and ExpectSameFields cover the same ten members, so a test can fill two texts alike, change
// one and compare. A member added to one helper needs adding to the other, or the round trips
// through the record and through undo pass without checking it.
class TextTest : public EntityTest {
protected:
    // A text with every field set apart from the defaults.
    static void Fill(TextClass& t, const char* characters, int16_t fontId) {
        // The passed font id need not belong to a known face; the record tests pass 1234 to reach
        // the substitute. The axes and the normal agree in direction: (2,0,0) x (0,-1,0) =
        // (0,0,-2), which points along the normal (0,0,-1) set here. The box text is 18 characters
        // long with its line break, a length the record sizes below depend on.
        t.SetText(characters);
        t.SetFontId(fontId);
        t.SetFontFlags(kTextBold | kTextItalic);
        t.SetHeight(0.4, true);
        t.SetAngle(15.0);
        t.normal = Pt3D(0, 0, -1);
        t.xAxis = Pt3D(2, 0, 0);
        t.yAxis = Pt3D(0, -1, 0);
        t.SetBoxAlign(2);
        t.SetString("Box line 1\r\nline 2");
    }
    static void ExpectSameFields(const TextClass& a, const TextClass& b) {
        // The characters are compared by content, and height and angle with a float tolerance
        // since both are kept as floats. The style's pixelHeight is not compared here; the round
        // trip test checks it by itself.
        EXPECT_STREQ(a.text, b.text);
        EXPECT_EQ(a.style.fontId, b.style.fontId);
        EXPECT_EQ(a.style.flags, b.style.flags);
        EXPECT_FLOAT_EQ(a.style.height, b.style.height);
        EXPECT_FLOAT_EQ(a.style.angle, b.style.angle);
        EXPECT_TRUE(Pt3DIsEqual(&a.normal, &b.normal));
        EXPECT_TRUE(Pt3DIsEqual(&a.xAxis, &b.xAxis));
        EXPECT_TRUE(Pt3DIsEqual(&a.yAxis, &b.yAxis));
        EXPECT_EQ(a.boxAlign, b.boxAlign);
        EXPECT_EQ(a.boxText, b.boxText);
    }
};

TEST_F(TextTest, TheStyleAngleIsKeptWithinAFullTurn) {
    // Both ends of the range are valid results, and the side an angle comes from decides which one
    // it gets. From above, 720 - 360 = 360 and stops there; from below, -360 + 360 = 0. Likewise
    // 725 - 2 * 360 = 5 and -1000 + 3 * 360 = 80.
    const struct {
        double in, out;
    } cases[] = {{-30, 330}, {360, 360}, {725, 5}, {0, 0}, {-360, 0}, {720, 360}, {-1000, 80}};
    for (const auto& c : cases) {
        TextStyle style;
        style.SetAngle(c.in);
        EXPECT_FLOAT_EQ(style.GetAngle(), static_cast<float>(c.out)) << c.in;
    }
}

TEST_F(TextTest, HeightsFollowTheDrawingScaleUnlessUnscaled) {
    MakeDocument();
    AuxViewClass view;
    view.SetScale(2.0);
    // The document holds the address of a local view, so the pointer is cleared again before the
    // test ends. The text finds its scale through the view id put into its header.
    gDocument->activeDrawingView = &view;
    TextClass t(Pt3D(0, 0, 0));
    t.Header.drawingViewId = view.GetId();
    // The flag tells whether the height is taken as it stands (true) or by the drawing scale
    // (false). At scale 2, a height of 1.0 is stored as 1.0 / 2 = 0.5, and reading it with false
    // multiplies it back to 1.0.
    t.SetHeight(1.0, false);
    EXPECT_FLOAT_EQ(t.style.height, 0.5f);
    EXPECT_DOUBLE_EQ(t.GetHeight(nullptr, false), 1.0);
    float out = 0;
    EXPECT_DOUBLE_EQ(t.GetHeight(&out, true), 0.5);
    EXPECT_FLOAT_EQ(out, 0.5f);
    // An inch has 72 points: the stored 0.5 gives 36, and the scaled 1.0 gives 72.
    EXPECT_FLOAT_EQ(t.GetHeightPoints(nullptr, true), 36.0f);
    EXPECT_FLOAT_EQ(t.GetHeightPoints(nullptr, false), 72.0f);
    EXPECT_EQ(t.style.pixelHeight, 12) << "without a view a height is 12 pixels";
    t.SetHeight(-0.3, true);
    EXPECT_FLOAT_EQ(t.style.height, 0.3f);
    // The sign is dropped, then both conversions apply: 18 / 72 = 0.25, and 0.25 / 2 = 0.125.
    t.SetHeightPoints(-18, false);
    EXPECT_FLOAT_EQ(t.style.height, 0.125f);
    gDocument->activeDrawingView = nullptr;
    // Box alignment takes 0 to 2 only.
    t.SetBoxAlign(1);
    // A value out of range is ignored, not clamped. Starting from 1 tells the two apart, since
    // clamping would give 2.
    t.SetBoxAlign(3);
    EXPECT_EQ(t.GetBoxAlign(), 1);
}

TEST_F(TextTest, TheAngleAndTheFontChooseBetweenPlainAndTransformedText) {
    const int16_t arial = FindFontByName("Arial");
    struct Case {
        uint8_t subtype;
        int16_t font;
        double angle;
        uint8_t expected;
    };
    // An upright face at angle 0 ends as subtype 1 and at another angle as 2. The plotter font
    // ends as 2 even at angle 0, because it is not drawn by text output. Subtype 3 is kept
    // whatever the font and angle, while 4 with an angle of 10 falls back to 2.
    const Case cases[] = {
        {2, arial, 0, 1},          {2, arial, 30, 2},         {1, arial, 30, 2},
        {1, arial, 0, 1},          {1, kFontPlotterId, 0, 2}, {2, kFontPlotterId, 0, 2},
        {3, arial, 45, 3},         {3, kFontPlotterId, 0, 3}, {4, kFontPlotterId, 10, 2},
    };
    for (const Case& c : cases) {
        TextClass t(Pt3D(0, 0, 0));
        t.SetSubType(c.subtype);
        t.SetFontId(c.font);
        t.SetAngle(c.angle);
        // With 255, IsSubType returns the subtype's number instead of a yes or no.
        EXPECT_EQ(t.IsSubType(255), c.expected)
            << int(c.subtype) << " font " << c.font << " at " << c.angle;
    }
}

TEST_F(TextTest, AscentAndDescentOfTheStrokeFont) {
    TextClass t(Pt3D(0, 0, 0));
    t.SetFontId(kFontPlotterId);
    t.SetHeight(0.5, true);
    // Neither start value is a possible result, so an output left unwritten fails the checks. The
    // whole height lies above the baseline in this font: 0.5 + 0.0 is the returned 0.5.
    double ascent = -1, descent = -1;
    EXPECT_DOUBLE_EQ(t.GetAscentDescent(&ascent, &descent, true), 0.5);
    EXPECT_DOUBLE_EQ(ascent, 0.5);
    EXPECT_DOUBLE_EQ(descent, 0.0);
}

TEST_F(TextTest, TransformsScaleTheHeightAndTurnPlainTextIntoTransformedText) {
    TextClass t(Pt3D(1, 0, 0));
    t.SetHeight(0.25, true);
    t.xAxis = Pt3D(2, 0, 0);  // a width factor of 2
    Matrix3D scale;
    // The matrix carries a type and a scale factor besides its elements, so all three are set to
    // agree. The height then grows to 0.25 * 3 = 0.75 and the point moves from x = 1 to 3.
    scale.ScaleUniform(3.0);
    scale.SetType(MATRIX_SCALE);
    scale.SetScale(3.0);
    EXPECT_EQ(t.Transform(XFORM_ALL_POINTS, &scale), 1);
    EXPECT_FLOAT_EQ(t.style.height, 0.75f);
    EXPECT_EQ(t.IsSubType(255), 1) << "a scale keeps a plain text plain";
    EXPECT_NEAR(t.RefPts(0).x, 3.0, 1e-12);

    const Matrix3D turn(3, 90.0);
    // The checks below only mean something for a matrix marked as a rotation, so the test stops
    // here if the constructor gives another type.
    ASSERT_EQ(turn.GetType(), MATRIX_ROTATION);
    EXPECT_EQ(t.Transform(XFORM_ALL_POINTS, &turn), 1);
    EXPECT_EQ(t.IsSubType(255), 2);
    // The axes turn as vectors keeping their lengths (the width factor; the scale went into
    // the height), and the normal follows them.
    EXPECT_NEAR(t.xAxis.Length(), 2.0, 1e-12);
    // The absolute value leaves the sense of the turn open; what counts is that the width axis now
    // lies along y.
    EXPECT_NEAR(std::fabs(t.xAxis.y), 2.0, 1e-12);
    EXPECT_NEAR(t.yAxis.Length(), 1.0, 1e-12);
    // The normal is the plain cross product and is not brought to unit length: the axes are 2 and
    // 1 long, so its z is 2.
    const Pt3D n = t.xAxis.Cross(t.yAxis);
    EXPECT_TRUE(Pt3DIsEqual(&t.normal, &n));
    EXPECT_NEAR(t.normal.z, 2.0, 1e-12);

    // The copy has every field, its own box text and no glyphs, and is transformed.
    t.SetText("copy me");
    t.SetString("box");
    Matrix3D move;
    // Offsets sit in the fourth row, with x in column 0. The type is set along with the element,
    // as for the scale above.
    move.m[3][0] = 5.0;
    move.SetType(MATRIX_TRANSLATION);
    EntData* copy = t.CloneTransformed(&move);
    ASSERT_NE(copy, nullptr);
    auto* c = dynamic_cast<TextClass*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->text, "copy me");
    // These are addresses, not characters: two different buffers must hold the same words, or
    // deleting the copy or editing its box text would reach into the source.
    EXPECT_NE(c->GetString(), t.GetString());
    EXPECT_STREQ(c->GetString(), "box");
    EXPECT_NE(c->GetId(), t.GetId());
    EXPECT_NEAR(c->RefPts(0).x - t.RefPts(0).x, 5.0, 1e-12);
    EXPECT_TRUE(c->glyphs == nullptr || c->glyphs != t.glyphs) << "never the source's glyphs";
    // CloneTransformed hands the copy to the caller, and it is deleted through the base pointer it
    // came as.
    delete copy;
}

TEST_F(TextTest, ScalingTheLineWeightsScalesTheHeight) {
    // With two usable values the height is multiplied by second / first, so {2, 1} gives 0.5. With
    // a second value of 0 the first is the factor itself, so {2, 0} gives 2.0. A first value of 0
    // or close to it (1e-7) is refused, which avoids dividing by it. The result is 1 only where
    // the height changed, hence 0 for equal values.
    const struct {
        double first, second;
        int16_t result;
        float height;
    } cases[] = {{2, 1, 1, 0.5f}, {2, 2, 0, 1.0f}, {0, 1, 0, 1.0f}, {2, 0, 1, 2.0f}, {1e-7, 1, 0, 1.0f}};
    for (const auto& c : cases) {
        TextClass t(Pt3D(0, 0, 0));
        t.style.height = 1.0f;
        EXPECT_EQ(t.ScaleLineWeight(c.first, c.second), c.result) << c.first << " " << c.second;
        EXPECT_FLOAT_EQ(t.style.height, c.height) << c.first << " " << c.second;
    }
}

// ---- the record ---------------------------------------------------------------------------

class TextRecordTest : public TextTest {
protected:
    std::string WriteClassData(uint8_t type, TextClass& t, int16_t version) {
        return Write(type, [&](DocumentStream* s) { EXPECT_EQ(t.WriteData(s, type, version), ENT_RECORD_DONE); });
    }
    int16_t ReadClassData(uint8_t type, const std::string& bytes, TextClass& t) {
        // The result is handed back unchecked because callers expect either a finished or a
        // dropped record. Writing has one good outcome, so WriteClassData checks it on the spot.
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = t.ReadData(s, type); });
        return result;
    }
};

TEST_F(TextRecordTest, OlderSavesWriteTheFormatWithoutTheBoxFields) {
    const int16_t arial = FindFontByName("Arial");
    TextClass t(Pt3D(0, 0, 0));
    Fill(t, "Hello", arial);
    const std::string v5 = WriteClassData(STRM_BINARY_DOCUMENT, t, 5);
    const std::string v6 = WriteClassData(STRM_BINARY_DOCUMENT, t, 6);
    // The difference is unsigned, so a record shorter than 404 bytes wraps to a huge number and
    // still fails the check. The offsets below build on these 4 bytes. Format (2), text (255) and
    // face name (64) take 321 of the 404, leaving 83 for the other fields.
    const size_t lengthField = v5.size() - 404;
    ASSERT_EQ(lengthField, 4u) << "a 32-bit block length, then 404 bytes";
    t.SetString("AB");
    const std::string box = WriteClassData(STRM_BINARY_DOCUMENT, t, 6);
    // The box adds an alignment byte, a 16-bit length and the characters with their terminator:
    // 404 + 1 + 2 + 3 = 410.
    EXPECT_EQ(box.size() - lengthField, 410u);
    EXPECT_EQ(v6.size() - lengthField, 404u + 1 + 2 + std::strlen("Box line 1\r\nline 2") + 1);
    // Format, the text padded to 255 bytes, the face name padded to 64.
    EXPECT_EQ(v5.substr(4, 2), std::string("\x00\x01", 2));
    // The explicit length is needed because the literal starts with a zero byte. Numbers are
    // stored high byte first, so format 2 reads 00 02.
    EXPECT_EQ(box.substr(4, 2), std::string("\x00\x02", 2));
    EXPECT_EQ(v5.substr(6, 6), std::string("Hello\0", 6));
    EXPECT_EQ(v5.substr(6 + 255, 6), std::string("Arial\0", 6));
    // The literal is split after \x03 because A and B are hex digits and would otherwise be read
    // as part of the escape.
    EXPECT_EQ(box.substr(box.size() - 6), std::string("\x02\x00\x03" "AB\0", 6))
        << "alignment, the length with its terminator, the characters";

    TextClass back(Pt3D(0, 0, 0));
    // Old values are put in first to show that reading format 1 clears the box fields instead of
    // leaving them.
    back.SetString("stale");
    back.SetBoxAlign(1);
    ASSERT_EQ(ReadClassData(STRM_BINARY_DOCUMENT, v5, back), ENT_RECORD_DONE);
    EXPECT_STREQ(back.text, "Hello");
    EXPECT_EQ(back.GetString(), nullptr) << "format 1 has no box text";
    EXPECT_EQ(back.GetBoxAlign(), 0);
    EXPECT_EQ(back.GetFontId(), arial);
    ASSERT_EQ(ReadClassData(STRM_BINARY_DOCUMENT, box, back), ENT_RECORD_DONE);
    EXPECT_STREQ(back.GetString(), "AB");
    EXPECT_EQ(back.GetBoxAlign(), 2);
}

TEST_F(TextRecordTest, BothStreamFormsReadBackEveryField) {
    // The record holds the face's name, not its id, so the face must be in the table for reading
    // to arrive at the same id.
    const int16_t courier = FONT_AddFace("Courier New");
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        TextClass t(Pt3D(0, 0, 0));
        // Characters above 127 must survive both forms, where a signed char could go wrong. The
        // split keeps the C out of the hex escape.
        Fill(t, "\xB0" "C and \xD8 5", courier);
        if (type == STRM_ASCII_DOCUMENT)
            t.SetString("one line");  // the text form keeps a field to its line
        const std::string bytes = WriteClassData(type, t, 9);
        TextClass back(Pt3D(0, 0, 0));
        ASSERT_EQ(ReadClassData(type, bytes, back), ENT_RECORD_DONE) << int(type);
        ExpectSameFields(back, t);
        EXPECT_EQ(back.style.pixelHeight, 12);
    }
}

TEST_F(TextRecordTest, AnUnknownFontIdIsWrittenUndefinedAndReadAsTheSubstitute) {
    TextClass t(Pt3D(0, 0, 0));
    Fill(t, "x", 1234);
    const std::string bytes = WriteClassData(STRM_BINARY_DOCUMENT, t, 9);
    // The name field starts after length, format and text, at 4 + 2 + 255 = 261.
    EXPECT_EQ(bytes.substr(4 + 2 + 255, 10), std::string("UNDEFINED\0", 10));
    TextClass back(Pt3D(0, 0, 0));
    ASSERT_EQ(ReadClassData(STRM_BINARY_DOCUMENT, bytes, back), ENT_RECORD_DONE);
    EXPECT_EQ(back.GetFontId(), FindFontByName("Arial"));
}

TEST_F(TextRecordTest, OtherFormatsRawStreamsAndCutRecordsAreNotTaken) {
    TextClass t(Pt3D(0, 0, 0));
    Fill(t, "whole", FindFontByName("Arial"));
    std::string bytes = WriteClassData(STRM_BINARY_DOCUMENT, t, 9);
    std::string format3 = bytes;
    // Byte 5 is the low byte of the format, after the 4 length bytes and the high byte.
    format3[5] = 3;
    TextClass back(Pt3D(0, 0, 0));
    back.SetText("untouched");
    EXPECT_EQ(ReadClassData(STRM_BINARY_DOCUMENT, format3, back), ENT_RECORD_DROP);
    EXPECT_EQ(ReadClassData(STRM_RAW_BINARY, bytes, back), ENT_RECORD_DROP);
    // The cuts fall inside the length field, inside the text, 4 bytes before the end of the
    // 404-byte fixed part (4 + 404 = 408), and inside the box text. At the last cut the fixed part
    // is complete, yet the object must still be unchanged, so a read may only store its fields
    // once the whole record has arrived.
    for (size_t cut : {size_t(3), size_t(100), size_t(404), bytes.size() - 2}) {
        EXPECT_EQ(ReadClassData(STRM_BINARY_DOCUMENT, bytes.substr(0, cut), back), ENT_RECORD_DROP)
            << cut;
        EXPECT_STREQ(back.text, "untouched") << cut;
        EXPECT_EQ(back.GetString(), nullptr) << cut;
    }
    // A text of more than 255 characters is kept to 255 and terminated.
    TextClass longText(Pt3D(0, 0, 0));
    longText.SetText(std::string(400, 'q').c_str());
    EXPECT_EQ(std::strlen(longText.text), 255u);
}

// ---- undo ---------------------------------------------------------------------------------

TEST_F(TextTest, UndoOfAChangeRestoresEveryFieldAndRedoTheChange) {
    MakeDocument();
    auto* t = new TextClass(Pt3D(0, 0, 0));
    DocEntities()->Add(t);
    Fill(*t, "before", FindFontByName("Arial"));
    TextClass before(Pt3D(0, 0, 0));
    Fill(before, "before", FindFontByName("Arial"));

    DocUndo()->InitList("Change", 1);
    // The snapshot has to be taken while the list is open and before the first setter runs,
    // otherwise undo would bring back values already changed.
    EXPECT_EQ(t->UndoAction(UNDO_MISC_DATA, 0), 1);
    const int16_t courier = FONT_AddFace("Courier New");
    TextClass after(Pt3D(0, 0, 0));
    // The same changes go to a second text outside the undo list, which serves as the expected
    // state after redo.
    for (TextClass* which : {t, &after}) {
        which->SetText("after");
        which->SetFontId(courier);
        which->SetFontFlags(0);
        which->SetHeight(2.0, true);
        which->SetAngle(200);
        which->normal = Pt3D(1, 0, 0);
        which->xAxis = Pt3D(0, 1, 0);
        which->yAxis = Pt3D(0, 0, 1);
        which->SetBoxAlign(1);
        // Going from a box text to none makes undo bring the string back and redo remove it again.
        which->boxText.reset();
    }
    DocUndo()->CloseList();

    DocUndo()->PerformUndo(0);
    ExpectSameFields(*t, before);
    DocUndo()->PerformRedo();
    ExpectSameFields(*t, after);
    // The second undo shows that a redo leaves the step fit to be undone again.
    DocUndo()->PerformUndo(0);
    ExpectSameFields(*t, before);
}

TEST_F(TextTest, UndoKindsOutsideTheRangeAreReportedAndRecordNothing) {
    MakeDocument();
    TextClass t(Pt3D(0, 0, 0));
    zdtest::LogCapture log;
    DocUndo()->InitList("Edit", 1);
    // Both limits are exclusive, as the logged condition shows. A refused kind returns 0 and
    // leaves the open list without an action.
    EXPECT_EQ(t.UndoAction(0, 0), 0);
    EXPECT_EQ(t.UndoAction(16, 0), 0);
    EXPECT_EQ(DocUndo()->TopUndoCmd()->FirstAction(), nullptr);
    int asserted = 0;
    for (const auto& r : log.records)
        asserted += r.text.find("UNDO_MIN_ACTION_TYPE < cmd && cmd < UNDO_MAX_ACTION_TYPE") !=
                    std::string::npos;
    EXPECT_EQ(asserted, 2);
    // The snapshot's restore only takes a text.
    zdtest::PlainEntity other(QEN_LINE);
    std::string bytes(4096, '\0');
    EXPECT_EQ(TextClass::RestoreUndoSnapshot(&other, bytes.data(), 4096), 0);
}

}  // namespace
