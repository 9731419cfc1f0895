// Tests of the entity header, the line style, the colours, the shading record and the id
// counter: setters, defaults, stored forms per format version, copies and ids.
#include "document/flag_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/ds_line_font.h"
#include "base/memory.h"
#include "document/entity_test_support.h"
#include "document/document.h"

namespace {

using zdtest::Bytes;
using zdtest::EntityTest;
using zdtest::PlainEntity;

using FlagDataTest = EntityTest;

// Checks the plain records that describe an entity: colours, the dsLineFont pen, the FlagData
// header with its id, and MeshBuffers. Setter tests work on local records, while stored-form tests
// write through the fixture's stream, compare the bytes or their headings, and read them back into
// a fresh record. The header tests share the hex constants and the header builders placed between
// them. Ids come from one global counter that the fixture resets, so expected ids depend on the
// order in which entities and copies are made.
TEST_F(FlagDataTest, RGB8SetClampsAndTruncates) {
    RGB8 c;
    EXPECT_TRUE(c.Equals(RGB8(0, 0, 0)));
    c.Set(1.5, 0.5, -0.2);
    EXPECT_EQ(c.red, 255);
    // 0.5 * 255 = 127.5 is truncated, not rounded. Values outside 0 to 1 are clamped first, so 1.5
    // gives 255 and -0.2 gives 0.
    EXPECT_EQ(c.green, 127);
    EXPECT_EQ(c.blue, 0);
    // 0.999 * 255 = 254.7 becomes 254. Converting a NaN to an integer is undefined in C++, so it
    // needs its own outcome, which is 0.
    c.Set(1.0, 0.999, std::nan(""));
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.green, 254);
    EXPECT_EQ(c.blue, 0);
    DColor d;
    d.red = 0.2;
    d.green = 2.0;
    d.blue = 0.0;
    c.SetFromVector(d);
    EXPECT_TRUE(c.Equals(RGB8(51, 255, 0)));
    EXPECT_EQ(c.Differs(RGB8(51, 255, 0)), 0);
    // A single step in one channel is enough to differ.
    EXPECT_EQ(c.Differs(RGB8(51, 255, 1)), 1);
}

TEST_F(FlagDataTest, LineStyleDefaults) {
    dsLineFont f;
    EXPECT_EQ(f.GetStyleIndex(), 0);
    EXPECT_EQ(f.GetPattern(), 0);
    EXPECT_EQ(f.GetArrowStart(), 1);
    EXPECT_EQ(f.GetArrowEnd(), 1);
    EXPECT_EQ(f.GetArrowStartFlag(), 0);
    // The floats are compared exactly, with float literals. These defaults also end up in the
    // stored header constants further down, so changing one here changes the expected bytes there.
    EXPECT_EQ(f.GetArrowLength(), 0.25f);
    EXPECT_EQ(f.GetArrowWidth(), 0.1f);
    EXPECT_TRUE(f.GetColor().Equals(RGB8()));
    EXPECT_EQ(f.GetScale(), 1.0f);
    EXPECT_EQ(f.GetWeight(), 1.0f);
}

TEST_F(FlagDataTest, SettersClearTheStyleIndexOnlyWhenTheValueChanges) {
    struct Case {
        const char* name;
        std::function<void(dsLineFont&)> same;
        std::function<void(dsLineFont&)> other;
    };
    // Each `same` sets the value a new pen already has, and each `other` a different one. A
    // negative weight is an ordinary value to the setter.
    const Case cases[] = {
        {"colour", [](dsLineFont& f) { f.SetColor(RGB8(0, 0, 0)); },
         [](dsLineFont& f) { f.SetColor(RGB8(0, 0, 1)); }},
        {"pattern", [](dsLineFont& f) { f.SetPattern(0); }, [](dsLineFont& f) { f.SetPattern(3); }},
        {"scale", [](dsLineFont& f) { f.SetScale(1.0f); }, [](dsLineFont& f) { f.SetScale(2.0f); }},
        {"weight", [](dsLineFont& f) { f.SetWeight(1.0f); }, [](dsLineFont& f) { f.SetWeight(-0.5f); }},
    };
    for (const Case& c : cases) {
        dsLineFont f;
        // The field is written directly to stand for a pen taken from a style. An edit that really
        // changes the pen has to break that tie by returning the index to 0.
        f.styleIndex = 4;
        c.same(f);
        EXPECT_EQ(f.GetStyleIndex(), 4) << c.name;
        c.other(f);
        EXPECT_EQ(f.GetStyleIndex(), 0) << c.name;
    }
}

TEST_F(FlagDataTest, ArrowBytesKeepStyleAndShownFlagApart) {
    dsLineFont f;
    f.SetArrowStartFlag(1);
    // The top bit of the byte holds the shown flag, so a style of 0xFF must be masked to 0x7F or
    // it would overwrite the flag.
    f.SetArrowStart(0xFF);  // only the low 7 bits are the style
    EXPECT_EQ(f.GetArrowStart(), 0x7F);
    EXPECT_EQ(f.GetArrowStartFlag(), 1);
    f.SetArrowStart(3);
    // Style 3 with the flag bit gives 0x03 | 0x80 = 0x83, and clearing the flag leaves the style
    // at 0x03.
    EXPECT_EQ(f.arrowStart, 0x83);
    f.SetArrowStartFlag(0);
    EXPECT_EQ(f.arrowStart, 0x03);
    f.SetArrowEndFlag(1);
    f.SetArrowEnd(2);
    EXPECT_EQ(f.arrowEnd, 0x82);
    EXPECT_EQ(f.GetArrowEnd(), 2);
    EXPECT_EQ(f.GetArrowEndFlag(), 1);
}

TEST_F(FlagDataTest, ArrowLengthWidthAngleAndSide) {
    dsLineFont f;
    // The arrow is stored as length and width only; opening and side are computed. For 0.25 by 0.1
    // the opening is 2 * atan(0.05 / 0.25) = 22.62 degrees and the side is sqrt(0.25² + 0.05²) =
    // 0.2550.
    EXPECT_NEAR(f.GetArrowOpening(), 22.62, 0.01);
    EXPECT_NEAR(f.GetArrowSide(), 0.2550, 0.0001);
    // A new opening keeps the side and recomputes the two stored values: the length becomes 0.2550
    // * cos 45° = 0.1803 and the width 2 * 0.2550 * sin 45° = 0.3606.
    f.SetArrowOpening(90.0);
    EXPECT_NEAR(f.GetArrowSide(), 0.2550, 0.0001);
    EXPECT_NEAR(f.GetArrowLength(), 0.1803, 0.0001);
    EXPECT_NEAR(f.GetArrowWidth(), 0.3606, 0.0001);
    EXPECT_NEAR(f.GetArrowOpening(), 90.0, 1e-4);

    // Angles outside (1e-6, 180) and sides of 1e-6 or less change nothing.
    for (double a : {180.0, 0.0, -5.0, 1e-7}) {
        f.SetArrowOpening(a);
        EXPECT_NEAR(f.GetArrowOpening(), 90.0, 1e-4) << a;
    }
    f.SetArrowSide(1e-7);
    EXPECT_NEAR(f.GetArrowSide(), 0.2550, 0.0001);
    // A new side does the reverse: it keeps the opening and scales length and width together.
    f.SetArrowSide(1.0);
    EXPECT_NEAR(f.GetArrowSide(), 1.0, 1e-6);
    EXPECT_NEAR(f.GetArrowOpening(), 90.0, 1e-4);

    // Length and width have the same lower bound as the side, and 1e-6 itself is still refused.
    // The unchanged side proves that neither value was stored.
    f.SetArrowLength(1e-6f);
    f.SetArrowWidth(0.0f);
    EXPECT_NEAR(f.GetArrowSide(), 1.0, 1e-6);
    f.SetArrowLength(0.5f);
    EXPECT_EQ(f.GetArrowLength(), 0.5f);

    // The dot size is the arrow length; values that are not finite change nothing.
    f.SetDotSize(0.125f);
    EXPECT_EQ(f.GetArrowLength(), 0.125f);
    EXPECT_EQ(f.GetDotSize(), 0.125f);
    // Length and width are the only values to compare afterwards, because side and opening are
    // derived from them.
    const dsLineFont kept = f;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    f.SetDotSize(static_cast<float>(inf));
    f.SetArrowWidth(static_cast<float>(nan));
    f.SetArrowSide(inf);
    f.SetArrowOpening(nan);
    EXPECT_EQ(f.GetArrowLength(), kept.GetArrowLength());
    EXPECT_EQ(f.GetArrowWidth(), kept.GetArrowWidth());
}

TEST_F(FlagDataTest, EditedMask) {
    dsLineFont f;
    f.MarkEdited(0x05);
    // The answer is the masked bits themselves, not 0 or 1: 0x05 & 0x04 is 0x04.
    EXPECT_EQ(f.TestEdited(0x04), 0x04);
    EXPECT_EQ(f.TestEdited(0x02), 0);
    f.ClearEdited();
    EXPECT_EQ(f.TestEdited(0xFF), 0);
}

TEST_F(FlagDataTest, IdCounter) {
    // Reading the counter does not use up an id, so the first id taken is still 1.
    EXPECT_EQ(GetEntityIdCounter(), 1);
    EXPECT_EQ(TakeNextEntityId(), 1);
    EXPECT_EQ(TakeNextEntityId(), 2);
    SetEntityIdCounter(500);
    PlainEntity e;
    // Constructing an entity takes the next id from the counter, so creating one more in a test
    // shifts the ids that follow.
    EXPECT_EQ(e.GetId(), 500);
    // Ids start at 1, and a negative counter value is replaced by 1.
    SetEntityIdCounter(-3);
    EXPECT_EQ(GetEntityIdCounter(), 1);
    SetEntityIdCounter(INT32_MAX);
    EXPECT_EQ(TakeNextEntityId(), INT32_MAX);
    // Adding 1 to INT32_MAX would overflow a signed integer, so the counter starts again at 1.
    EXPECT_EQ(GetEntityIdCounter(), 1);  // never a negative id
    ResetEntityIdCounter();
    EXPECT_EQ(TakeNextEntityId(), 1);
}

TEST_F(FlagDataTest, CopyTakesANewIdAndDropsTheHighlight) {
    MakeDocument();
    PlainEntity source(QEN_CIRCLE, 4);
    source.Header.deleted = 2;
    source.Header.highlight = 1;
    source.Header.layer = 7;
    source.Header.flagMask = 0x1234;
    source.Header.lineStyle.SetWeight(4.0f);
    FlagData copy;
    FlagData::Copy(&copy, &source.Header);
    // Exactly one above the source: declaring a bare FlagData takes no id, only the copy does. The
    // deleted state is carried over, the highlight is not.
    EXPECT_EQ(copy.id, source.GetId() + 1);
    EXPECT_EQ(copy.highlight, 0);
    EXPECT_EQ(copy.deleted, 2);
    EXPECT_EQ(copy.typeCode, QEN_CIRCLE);
    EXPECT_EQ(copy.subtype, 4);
    EXPECT_EQ(copy.layer, 7);
    EXPECT_EQ(copy.flagMask, 0x1234u);
    EXPECT_EQ(copy.lineStyle.GetWeight(), 4.0f);

    FlagData fresh;
    // A null source still takes an id and leaves a header with default values.
    FlagData::Copy(&fresh, nullptr);
    EXPECT_EQ(fresh.id, copy.id + 1);
    EXPECT_EQ(fresh.typeCode, 0);
}

TEST_F(FlagDataTest, CopiesMadeWhileEditingSymbolsGoToTheSymbolLayer) {
    MakeDocument();
    gDocument->symbolEditing = 1;
    PlainEntity source;
    // The layer does not exist until the first copy is made in symbol-editing mode, and the search
    // answers -1 until then.
    EXPECT_EQ(DocLayers()->FindSystemLayer("SymbolConLayer"), -1);
    FlagData a, b;
    FlagData::Copy(&a, &source.Header);
    const int32_t layer = DocLayers()->FindSystemLayer("SymbolConLayer");
    ASSERT_GT(layer, 0);
    EXPECT_EQ(a.layer, layer);
    // The second copy has to find the layer made by the first, otherwise every copy would add
    // another one.
    FlagData::Copy(&b, &source.Header);
    EXPECT_EQ(b.layer, layer);  // made once
    EXPECT_EQ(DocLayers()->FindByName("SymbolConLayer", 0xFF), layer);
}

// The stored header of a line (id 42, layer 3) with the default pen.
const char* kHeaderV5 =
    "0005 09 01 02 00 00000000 00 00 00 0000002A 0000 0003 01 00 00 01 00"
    " 0001 00 00 01 01 000000 3F800000 3F800000 3E800000 3DCCCCCD 00 00000000";
// Version 4 lacks the 0001 and one zero byte that stand before the pen values in version 5; apart
// from the version number the rest is identical.
const char* kHeaderV4 =
    "0004 09 01 02 00 00000000 00 00 00 0000002A 0000 0003 01 00 00 01 00"
    " 00 01 01 000000 3F800000 3F800000 3E800000 3DCCCCCD 00 00000000";
// Version 3 is version 4 without the last four bytes, the flag mask. A reader must therefore
// supply a mask itself.
const char* kHeaderV3 =
    "0003 09 01 02 00 00000000 00 00 00 0000002A 0000 0003 01 00 00 01 00"
    " 00 01 01 000000 3F800000 3F800000 3E800000 3DCCCCCD 00";

// The id is set by hand rather than taken from the counter, so the stored bytes stay the same
// whatever ran before. Fields not set here keep their defaults, which the constants above contain.
FlagData LineHeader() {
    FlagData h;
    h.typeCode = QEN_LINE;
    h.subtype = 1;
    h.id = 42;
    h.layer = 3;
    return h;
}

TEST_F(FlagDataTest, StoredFormByFormatVersion) {
    struct Case {
        int16_t format;
        const char* bytes;
    };
    // The document format picks the header version: 6 and up write version 5, 2 to 5 write version
    // 4, 0 and 1 write version 3. The pairs 6/5 and 2/1 sit on the two boundaries.
    const Case cases[] = {{9, kHeaderV5}, {6, kHeaderV5}, {5, kHeaderV4}, {2, kHeaderV4},
                          {1, kHeaderV3}, {0, kHeaderV3}};
    for (const Case& c : cases) {
        FlagData h = LineHeader();
        const std::string got =
            Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { EXPECT_EQ(h.Write(s, 2, c.format), 1); });
        EXPECT_EQ(got, Bytes(c.bytes)) << "format " << c.format;
    }
}

TEST_F(FlagDataTest, OldHeadersReadBackExemptFromTheViewScale) {
    for (const char* bytes : {kHeaderV5, kHeaderV4, kHeaderV3}) {
        Read(STRM_BINARY_DOCUMENT, Bytes(bytes), [&](DocumentStream* s) {
            FlagData h;
            // Both fields start nonzero to show that reading sets them and does not just leave the
            // defaults in place.
            h.highlight = 1;
            h.displayFlags = 1;
            ASSERT_EQ(h.Read(s, STRM_BINARY_DOCUMENT), 1);
            EXPECT_EQ(h.typeCode, QEN_LINE);
            EXPECT_EQ(h.id, 42);
            EXPECT_EQ(h.layer, 3);
            EXPECT_EQ(h.highlight, 0);
            EXPECT_EQ(h.displayFlags, 0);
            EXPECT_EQ(h.lineStyle.GetArrowLength(), 0.25f);
            // This compares pointers, not text, which works because the loop runs over the
            // constants themselves.
            const bool old = bytes == kHeaderV3;
            EXPECT_EQ(h.flagMask, old ? ENT_FLAG_NO_VIEW_SCALE : 0u);
        });
    }
}

TEST_F(FlagDataTest, VersionOneAndTwoHeadersStoreTheViewIdAsASignedByte) {
    // Version 2: a byte drawing-view id and no flag mask; version 1 also without display flags.
    Read(STRM_BINARY_DOCUMENT,
         Bytes("0001 F6 00 02 00 FF 00 00 00 00000007 0000 0001 01 00 00 01 00"
               " 00 01 01 000000 3F800000 3F800000 3E800000 3DCCCCCD"),
         [&](DocumentStream* s) {
             FlagData h;
             h.displayFlags = 6;  // kept: version 1 has none
             ASSERT_EQ(h.Read(s, STRM_BINARY_DOCUMENT), 1);
             // 0xF6 is 246 unsigned and 246 - 256 = -10 signed. The view id byte FF becomes -1 in
             // the same way, so reading either as unsigned would give a wrong value in the wider
             // field.
             EXPECT_EQ(h.typeCode, -10);  // a signed byte, widened
             EXPECT_EQ(h.drawingViewId, -1);
             EXPECT_EQ(h.displayFlags, 6);
             EXPECT_EQ(h.flagMask, ENT_FLAG_NO_VIEW_SCALE);
         });
}

TEST_F(FlagDataTest, UnknownHeaderVersionsAreRefused) {
    // 0 and 6 lie just outside the accepted versions 1 to 5. FFFF is refused whether it is taken
    // as -1 or as 65535.
    for (const char* version : {"0000", "0006", "FFFF"}) {
        Read(STRM_BINARY_DOCUMENT, Bytes(std::string(version) + " 09 01 02"), [&](DocumentStream* s) {
            FlagData h;
            EXPECT_EQ(h.Read(s, STRM_BINARY_DOCUMENT), 0) << version;
        });
    }
    FlagData h;
    EXPECT_EQ(h.Read(nullptr, STRM_BINARY_DOCUMENT), 0);
    EXPECT_EQ(h.Write(nullptr, STRM_BINARY_DOCUMENT, 9), 0);
}

// The values are chosen to expose a field stored too narrow or with the wrong sign: -70000 does
// not fit 16 bits, 200 and 250 do not fit a signed byte, and the mask has its top bit set. The
// floats are exact binary fractions, -0.015625 being -1/64, so they can be compared for equality
// after passing through text. Highlight is left alone because reading clears it.
FlagData FullHeader() {
    FlagData h;
    h.typeCode = QEN_ATTRIBUTE;
    h.subtype = 215;
    h.displayQuality = 4;
    h.groupKind = 3;
    h.drawingViewId = -70000;
    h.changed = 1;
    h.classByte = 200;
    h.consumed = 2;
    h.id = 123456;
    h.linkCount = -2;
    h.layer = 0x7FFF;
    h.shown = 0;
    h.deleted = 2;
    h.drawn = 0;
    h.locked = 1;
    h.lineStyle.styleIndex = 9;
    h.lineStyle.pattern = 250;
    h.lineStyle.arrowStart = 0x85;
    h.lineStyle.arrowEnd = 0x02;
    h.lineStyle.arrowLength = 0.5f;
    h.lineStyle.arrowWidth = 0.125f;
    h.lineStyle.color = RGB8(255, 128, 1);
    h.lineStyle.scale = 2.5f;
    h.lineStyle.weight = -0.015625f;
    h.displayFlags = 5;
    h.flagMask = 0x88008001u;
    return h;
}

// Compares everything except highlight, with exact equality for floats as well. A field added to
// FlagData needs a line here and a distinctive value in FullHeader, or the round trip will not
// notice it missing.
void ExpectSameHeader(const FlagData& a, const FlagData& b, bool withStyleIndex) {
    EXPECT_EQ(a.typeCode, b.typeCode);
    EXPECT_EQ(a.subtype, b.subtype);
    EXPECT_EQ(a.displayQuality, b.displayQuality);
    EXPECT_EQ(a.groupKind, b.groupKind);
    EXPECT_EQ(a.drawingViewId, b.drawingViewId);
    EXPECT_EQ(a.changed, b.changed);
    EXPECT_EQ(a.classByte, b.classByte);
    EXPECT_EQ(a.consumed, b.consumed);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.linkCount, b.linkCount);
    EXPECT_EQ(a.layer, b.layer);
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.deleted, b.deleted);
    EXPECT_EQ(a.drawn, b.drawn);
    EXPECT_EQ(a.locked, b.locked);
    if (withStyleIndex) {
        EXPECT_EQ(a.lineStyle.styleIndex, b.lineStyle.styleIndex);
    }
    EXPECT_EQ(a.lineStyle.pattern, b.lineStyle.pattern);
    EXPECT_EQ(a.lineStyle.arrowStart, b.lineStyle.arrowStart);
    EXPECT_EQ(a.lineStyle.arrowEnd, b.lineStyle.arrowEnd);
    EXPECT_EQ(a.lineStyle.arrowLength, b.lineStyle.arrowLength);
    EXPECT_EQ(a.lineStyle.arrowWidth, b.lineStyle.arrowWidth);
    EXPECT_TRUE(a.lineStyle.color.Equals(b.lineStyle.color));
    EXPECT_EQ(a.lineStyle.scale, b.lineStyle.scale);
    EXPECT_EQ(a.lineStyle.weight, b.lineStyle.weight);
    EXPECT_EQ(a.displayFlags, b.displayFlags);
    EXPECT_EQ(a.flagMask, b.flagMask);
}

TEST_F(FlagDataTest, EveryFieldRoundTripsInBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const FlagData h = FullHeader();
        const std::string bytes = Write(type, [&](DocumentStream* s) { h.Write(s, type, 9); });
        // Only the text form has group headings, and the nested records write their own: the
        // header contains the pen, and the pen contains the colour.
        if (type == STRM_ASCII_DOCUMENT) {
            EXPECT_NE(bytes.find("# FlagData"), std::string::npos);
            EXPECT_NE(bytes.find("# dsLineFont"), std::string::npos);
            EXPECT_NE(bytes.find("# RGB8"), std::string::npos);
            EXPECT_EQ(bytes.find(','), std::string::npos);  // numbers never follow the locale
        }
        Read(type, bytes, [&](DocumentStream* s) {
            FlagData back;
            ASSERT_EQ(back.Read(s, type), 1);
            ExpectSameHeader(back, h, true);
        });
    }
}

TEST_F(FlagDataTest, MeshBuffersStoredFormAndAssign) {
    MeshBuffers a;
    EXPECT_EQ(a.percent[0], 100.0);
    EXPECT_EQ(a.enabled[2], 0);
    a.enabled[0] = 1;
    a.enabled[2] = 1;
    // Three different percentages, and flags that are not all alike, make the stored order
    // visible.
    a.percent[0] = 25.0;
    a.percent[1] = 50.0;
    a.percent[2] = 75.0;
    a.value = 3;
    a.arrays[0] = MemAlloc(16);
    // Short 1, flags third, first, second, percentages in the same order.
    const std::string got = Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { a.Write(s, 2); });
    // The flags are the letters T, T, F for third, first and second, followed by 75, 25 and 50 as
    // doubles. Neither `value` nor the arrays are part of the stored form.
    EXPECT_EQ(got, Bytes("0001 54 54 46 4052C00000000000 4039000000000000 4049000000000000"));
    Read(STRM_BINARY_DOCUMENT, got, [&](DocumentStream* s) {
        MeshBuffers b;
        b.Read(s, 2);
        EXPECT_EQ(b.enabled[0], 1);
        EXPECT_EQ(b.enabled[1], 0);
        EXPECT_EQ(b.enabled[2], 1);
        EXPECT_EQ(b.percent[0], 25.0);
        EXPECT_EQ(b.percent[1], 50.0);
        EXPECT_EQ(b.percent[2], 75.0);
    });
    EXPECT_EQ(a.Write(nullptr, 2), 0);

    MeshBuffers c;
    // Gives the target an array of its own, so that Assign has something to free before it takes
    // over the settings.
    c.arrays[1] = MemAlloc(8);
    c.Assign(a);
    EXPECT_EQ(c.arrays[1], nullptr);  // its own arrays are freed, none taken
    EXPECT_EQ(c.value, 3);
    EXPECT_EQ(c.percent[2], 75.0);
    // Assigning a record to itself must not free or reset what it is about to copy.
    c.Assign(c);
    EXPECT_EQ(c.value, 3);
    // Releases the array allocated above and resets `value`; Assign took no array, so `c` has no
    // claim on it.
    a.Free();
    EXPECT_EQ(a.arrays[0], nullptr);
    EXPECT_EQ(a.value, 0);
}

TEST_F(FlagDataTest, MeshBuffersPercentageCheck) {
    struct Case {
        uint8_t on[3];
        double pct[3];
        bool ok;
    };
    // Only enabled layers count. Two at 50 add up to 100 and fail, just as a single one at 100
    // does, while three at 20 reach 60 and pass. In the last row the disabled 100 is ignored,
    // leaving 30 + 30.
    const Case cases[] = {
        {{0, 0, 0}, {500, 500, 500}, true},   // nothing on: nothing converted
        {{1, 0, 0}, {50, 100, 100}, true},    // one layer at half
        {{1, 0, 0}, {100, 0, 0}, false},      // one layer covering everything
        {{1, 1, 0}, {50, 50, 0}, false},      // the first layer is fully covered
        {{1, 1, 1}, {20, 20, 20}, true},
        {{0, 1, 1}, {100, 30, 30}, true},     // disabled percentages count 0
    };
    for (const Case& c : cases) {
        MeshBuffers m;
        for (int i = 0; i < 3; ++i) {
            m.enabled[i] = c.on[i];
            m.percent[i] = c.pct[i];
        }
        EXPECT_EQ(m.CheckPercentages(), c.ok) << c.pct[0] << " " << c.pct[1] << " " << c.pct[2];
    }
}

TEST_F(FlagDataTest, ColourRecordsStoredForm) {
    // 250 is above 127, so the channel has to be written and read as unsigned.
    const RGB8 c(1, 2, 250);
    const std::string ascii = Write(STRM_ASCII_DOCUMENT, [&](DocumentStream* s) { c.Write(s, 1); });
    EXPECT_NE(ascii.find("# RGB8"), std::string::npos);
    Read(STRM_ASCII_DOCUMENT, ascii, [&](DocumentStream* s) {
        RGB8 back;
        back.Read(s, 1);
        EXPECT_TRUE(back.Equals(c));
    });
    DColor d;
    d.red = 0.25;
    d.green = 0.5;
    d.blue = 1.0;
    // The caller supplies the group's heading, and ReadGroup gets the values back without being
    // told that name.
    const std::string text = Write(STRM_ASCII_DOCUMENT, [&](DocumentStream* s) { d.WriteGroup(s, 1, "Tint"); });
    EXPECT_NE(text.find("# Tint"), std::string::npos);
    Read(STRM_ASCII_DOCUMENT, text, [&](DocumentStream* s) {
        DColor back;
        back.ReadGroup(s, 1);
        // 0.25, 0.5 and 1.0 are exact in binary, which allows an exact comparison after the trip
        // through text.
        EXPECT_EQ(back.red, 0.25);
        EXPECT_EQ(back.green, 0.5);
        EXPECT_EQ(back.blue, 1.0);
    });
}

} // namespace
