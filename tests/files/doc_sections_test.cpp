// The trailing sections of native documents that other parts own: their bytes in a new
// document of each section level, and the read of each record (page set-up, PDF options, used
// line patterns, the current work plane, pen styles, the legacy equation block and the
// equations table).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "doc_test_support.h"
#include "drafting/pen_style_table.h"
#include "document/document.h"

namespace {

using zdtest::Bytes;
using zdtest::DocFile;
using zdtest::PlainEntity;
using zdtest::ReadFileBytes;
using zdtest::WriteFileBytes;

using DocSections = DocFile;

// A big-endian 32-bit value.
std::string Long(size_t n) {
    return std::string{char((n >> 24) & 0xFF), char((n >> 16) & 0xFF), char((n >> 8) & 0xFF), char(n & 0xFF)};
}

// The default page set-up record as a new document stores it.
const std::string kPageSetup =
    "0001"
    "0000000000000000 0000000000000000 0000000000000000"  // origin
    "00000000"                                            // layout mode
    "3FF0000000000000"                                    // factor 1
    "46 54 46 46"                                         // the four switches F T F F
    "0000000000000000"                                    // overlap
    "46"                                                  // portrait
    "C020000000000000 C025000000000000"                   // sheet height -8, width -10.5
    "3FF0000000000000"                                    // scale 1
    "0001 54 54 54 54 54";                                // the five flags

// The window's view record as a new document stores it: the analysis settings (empty ranges of
// kinds 0, 1, 2 and 4, curvature kind 0, flag T) and the default environment map (zebra
// stripes, thickness 2, horizontal, black, file-name choice 2, no file name, object colour T).
const std::string kViewRecord =
    "0001"
    "426D1A94A2000000 C26D1A94A2000000 426D1A94A2000000 C26D1A94A2000000"
    "426D1A94A2000000 C26D1A94A2000000 426D1A94A2000000 C26D1A94A2000000"
    "00000000 54"
    "0001 00000002 00000000 00000002 00000001 00 00 00 00000000 00000002 0000 54";

TEST_F(DocSections, NewDocumentEndsWithTheOwnersRecordsOfItsLevel) {
    struct Case {
        int16_t format;
        const char* afterLayers;  // what follows the layer section, up to the work plane's record
        const char* tail;         // what follows the work plane's record
    };
    const std::string page = kPageSetup;
    const Case cases[] = {
        // Level 5: PDF options, the window's view record, line patterns, the work plane, page
        // set-up, pen styles, the empty legacy equation block, the equations table.
        {9, "0002 00000000 00000000 FFFFFFFF",
         "00000006 0002" "0000" "0001 0000"},
        // Level 2: no PDF options and no equations table.
        {7, "0000" "0018", "00000006 0002" "0000"},
        // Level 1: page set-up, then the kernel data block.
        {4, "0000" "0018", "07D0 00000004"},
        // Level 0: no page set-up.
        {1, "0000" "0018", "07D0 00000004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string bytes = WriteDoc(doc_, c.format);
        const std::string after =
            Bytes(c.afterLayers) + (c.format == 9 ? Bytes(kViewRecord) + Bytes("0000 0018") : std::string());
        const size_t at = bytes.find(after, 134);
        ASSERT_NE(at, std::string::npos);
        const std::string tail = (c.format >= 2 ? Bytes(page) : std::string()) + Bytes(c.tail);
        ASSERT_GT(bytes.size(), tail.size());
        EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
        // The work plane's record begins with the header frame's version.
        EXPECT_EQ(bytes.substr(at + after.size(), 1), std::string(1, '\0'));
        EXPECT_TRUE(ReadDoc(doc_));
    }
}

TEST_F(DocSections, TheWorkPlaneSectionHoldsTheGlyphOutline) {
    // The 13 points of the outline, in plane units.
    const double outline[13][2] = {{-1, 1},  {4, 1},   {4, 1.5}, {8, 0},    {4, -1.5},
                                   {4, -1},  {-1, -1}, {-1, 4},  {-1.5, 4}, {0, 5},
                                   {1.5, 4}, {1, 4},   {1, -1}};
    CPClass fresh;
    ASSERT_EQ(fresh.GetNumPts(), 13);
    std::string points;
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(fresh.Pts[i].x, outline[i][0]) << i;
        EXPECT_EQ(fresh.Pts[i].y, outline[i][1]) << i;
        EXPECT_EQ(fresh.Pts[i].z, 0.0) << i;
        for (double v : {outline[i][0], outline[i][1], 0.0}) {
            uint64_t bits = 0;
            std::memcpy(&bits, &v, 8);
            for (int b = 7; b >= 0; --b)
                points += char((bits >> (8 * b)) & 0xFF);
        }
    }
    // A new document's section (the global plane stands in when no plane is current): the point
    // count 13, then the 13 points.
    gWorkPlane = nullptr;
    const std::string bytes = WriteDoc(doc_, 9);
    const std::string before = Bytes("0002 00000000 00000000 FFFFFFFF") + Bytes(kViewRecord) + Bytes("0000 0018");
    const size_t record = bytes.find(before, 134);
    ASSERT_NE(record, std::string::npos);
    // The record: the frame version, the point count, ..., the points.
    EXPECT_EQ(bytes.substr(record + before.size() + 2, 4), Bytes("0000000D"));
    const size_t at = bytes.find(points, record);
    EXPECT_NE(at, std::string::npos);
    EXPECT_LT(at - record, 200u);
    // In the ASCII form too, and it reads back in both.
    WriteDoc(doc_ + "a", 9, STRM_ASCII_DOCUMENT);
    ClearDoc();
    EXPECT_TRUE(ReadDoc(doc_));
    ClearDoc();
    EXPECT_TRUE(ReadDoc(doc_ + "a", STRM_ASCII_DOCUMENT));

    // A document whose plane has no points (as older writers stored it) still reads.
    CPClass bare(CPClass::kNamedPlane);
    bare.AssignPts(nullptr, 0);
    bare.SetBaseFrame(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    gWorkPlane = &bare;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        WriteDoc(doc_, 9, type);
        CPClass current(CPClass::kGlobalPlane);
        gWorkPlane = &current;
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        Pt3D origin;
        current.GetOrigin(&origin);
        EXPECT_EQ(origin.z, 3);
        gWorkPlane = &bare;
    }
    gWorkPlane = nullptr;
}

TEST_F(DocSections, PageSetupAndPdfOptionsRoundTripInBothForms) {
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        WindowPageSetup page;
        page.origin = Pt3D(1, 2, 3);
        page.layoutMode = 2;
        page.factor = 0.5;
        page.switches[0] = 1;
        page.overlap = 0.25;
        page.flags[4] = 0;
        page.orientation = 1;
        page.sheetHeight = 11;
        page.sheetWidth = -17;
        page.scale = 4;
        PdfOptions pdf;
        pdf.maps = {{1, 5, 9}, {}};
        PdfItem item;
        item.values[5] = -1.25;
        item.switches[1] = 1;
        item.number = 77;
        pdf.items = {item};
        pdf.option = 3;
        gCurrentPageSetup = &page;
        gCurrentPdfOptions = &pdf;
        WriteDoc(doc_, 9, type);

        WindowPageSetup page2;
        PdfOptions pdf2;
        gCurrentPageSetup = &page2;
        gCurrentPdfOptions = &pdf2;
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        EXPECT_EQ(page2.origin.z, 3);
        EXPECT_EQ(page2.layoutMode, 2);
        EXPECT_EQ(page2.factor, 0.5);
        EXPECT_EQ(page2.switches[0], 1);
        EXPECT_EQ(page2.switches[1], 1);
        EXPECT_EQ(page2.overlap, 0.25);
        EXPECT_EQ(page2.flags[4], 0);
        EXPECT_EQ(page2.flags[3], 1);
        EXPECT_EQ(page2.orientation, 1);
        EXPECT_EQ(page2.sheetHeight, 11);
        EXPECT_EQ(page2.sheetWidth, -17);
        EXPECT_EQ(page2.scale, 4);
        EXPECT_EQ(pdf2.maps, pdf.maps);
        ASSERT_EQ(pdf2.items.size(), 1u);
        EXPECT_EQ(pdf2.items[0].values[5], -1.25);
        EXPECT_EQ(pdf2.items[0].switches[1], 1);
        EXPECT_EQ(pdf2.items[0].number, 77);
        EXPECT_EQ(pdf2.option, 3);
        gCurrentPageSetup = nullptr;
        gCurrentPdfOptions = nullptr;
    }
}

TEST_F(DocSections, OlderPageSetupAndPdfGroupVersions) {
    // A page set-up of another version is dropped and leaves the record as it was.
    WindowPageSetup page;
    page.scale = 9;
    Read(STRM_BINARY_DOCUMENT, Bytes("0002") + std::string(100, '\0'),
         [&](DocumentStream* s) { EXPECT_EQ(page.Read(s, STRM_BINARY_DOCUMENT), 100); });
    EXPECT_EQ(page.scale, 9);
    // Save versions 0 and 1 store no page set-up.
    EXPECT_EQ(Write(STRM_BINARY_DOCUMENT, [&](DocumentStream* s) { page.Write(s, STRM_BINARY_DOCUMENT, 1); }), "");
    // A version-1 group has both lists and no option; version 0 holds nothing.
    PdfOptions pdf;
    Read(STRM_BINARY_DOCUMENT,
         Bytes("0001 00000001 00000001 00000004 00000001 0001") + std::string(48, '\0') +
             Bytes("54 46 00000002"),
         [&](DocumentStream* s) { EXPECT_EQ(PdfOptions_Read(&pdf, s, STRM_BINARY_DOCUMENT), 1); });
    EXPECT_EQ(pdf.maps, (std::vector<std::vector<int16_t>>{{4}}));
    ASSERT_EQ(pdf.items.size(), 1u);
    EXPECT_EQ(pdf.items[0].number, 2);
    EXPECT_EQ(pdf.option, -1);
    // Counts beyond the file are refused.
    Read(STRM_BINARY_DOCUMENT, Bytes("0002 7FFFFFFF"),
         [&](DocumentStream* s) { EXPECT_EQ(PdfOptions_Read(&pdf, s, STRM_BINARY_DOCUMENT), 0); });
}

TEST_F(DocSections, UsedLinePatternsAreAddedOrRemapped) {
    const double dash[] = {0.25, -0.125};
    const double dot[] = {0.0, -0.1};
    LinePattern_Add("Dash", "_ _ _", 2, dash);  // 1
    LinePattern_Add("Dot", ". . .", 2, dot);    // 2
    PlainEntity* a = new PlainEntity(27, 0);
    PlainEntity* b = new PlainEntity(27, 0);
    PlainEntity* c = new PlainEntity(27, 0);
    a->Header.lineStyle.SetPattern(2);
    b->Header.lineStyle.SetPattern(1);
    c->Header.lineStyle.SetPattern(40);  // an empty slot
    for (auto* e : {a, b, c})
        DocEntities()->Add(e);
    WriteDoc(doc_, 9);
    EXPECT_EQ(c->Header.lineStyle.GetPattern(), 0);

    // Read where "Dash" sits elsewhere and "Dot" is missing.
    ClearDoc();
    LinePattern_Reset();
    const double centre[] = {1.0, -0.25, 0.25, -0.25};
    LinePattern_Add("Center", "_ . _", 4, centre);  // 1
    LinePattern_Add("Dash", "_ _ _", 2, dash);      // 2
    ASSERT_TRUE(ReadDoc(doc_));
    ASSERT_EQ(LinePattern_GetCount(), 4);
    EXPECT_STREQ(LinePattern_GetEntry(3)->name, "Dot");
    EXPECT_EQ(LinePattern_GetEntry(3)->count, 2);
    EXPECT_EQ(LinePattern_GetEntry(3)->dashes[1], -0.1);
    const EntData* ra = DocEntities()->GetFirstEnt();
    const EntData* rb = DocEntities()->GetNextAfter(ra)->GetEnt();
    EXPECT_EQ(ra->Header.lineStyle.GetPattern(), 3);
    EXPECT_EQ(rb->Header.lineStyle.GetPattern(), 2);
    EXPECT_EQ(DocEntities()->GetLastEnt()->Header.lineStyle.GetPattern(), 0);
}

TEST_F(DocSections, UsedLinePatternWithAnUnusableCountIsClampedAsANumber) {
    const double dot[] = {0.0, -0.1};
    LinePattern_Add("Dot", ". . .", 2, dot);  // 1
    PlainEntity* a = new PlainEntity(27, 0);
    a->Header.lineStyle.SetPattern(1);
    DocEntities()->Add(a);
    const std::string written = WriteDoc(doc_, 9);
    // The stored count 2 right before the dashes 0 and -0.1.
    const std::string stored = Bytes("4000000000000000 0000000000000000 BFB999999999999A");
    const size_t at = written.find(stored);
    ASSERT_NE(at, std::string::npos);
    struct Case {
        const char* count;
        int32_t pattern;     // the entity's pattern after the read
        double tableCount;   // the count of the pattern added to the table
    } const cases[] = {
        {"7FF8000000000000", 0, 0},  // NaN: nothing to add, drawn solid
        {"FFF8000000000000", 0, 0},  // negative NaN
        {"7FF0000000000000", 1, 9},  // infinity: as many dashes as a pattern holds
        {"7E37E43C8800759C", 1, 9},  // 1e300
        {"C1E0000000000000", 0, 0},  // -2^31
        {"41E0000000000000", 1, 9},  // 2^31
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::string damaged = written;
        damaged.replace(at, 8, Bytes(c.count));
        WriteFileBytes(doc_, damaged);
        ClearDoc();
        LinePattern_Reset();
        ASSERT_TRUE(ReadDoc(doc_));
        EXPECT_EQ(DocEntities()->GetFirstEnt()->Header.lineStyle.GetPattern(), c.pattern);
        if (c.pattern == 1) {
            ASSERT_EQ(LinePattern_GetCount(), 2);
            EXPECT_EQ(LinePattern_GetEntry(1)->count, c.tableCount);
        } else {
            EXPECT_EQ(LinePattern_GetCount(), 1);
        }
    }
}

TEST_F(DocSections, LinePatternTableRules) {
    const double v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    LinePattern_Add("A very long pattern name", "sample", 12, v);
    LinePattern_Add("A very long pattern name", "again", 1, v);  // same name (after the cut)
    LinePattern_Add("Empty", "", 0, v);
    ASSERT_EQ(LinePattern_GetCount(), 2);
    EXPECT_EQ(std::string(LinePattern_GetEntry(1)->name).size(), 19u);
    EXPECT_EQ(LinePattern_GetEntry(1)->count, 9);
    EXPECT_EQ(LinePattern_FindByName("A very"), 1);
    EXPECT_EQ(LinePattern_FindByName(""), -1);
    EXPECT_EQ(LinePattern_FindByName("Zzz"), -1);
    for (int i = 0; i < 100; ++i)
        LinePattern_Add(("P" + std::to_string(i)).c_str(), "", 1, v);
    EXPECT_EQ(LinePattern_GetCount(), LINE_PATTERN_CAPACITY);
}

TEST_F(DocSections, StoredWorkPlaneBecomesCurrentKeepingTheShownFlag) {
    CPClass stored(CPClass::kNamedPlane);
    stored.SetBaseFrame(Pt3D(1, 2, 3), Pt3D(0, 1, 0), Pt3D(0, 0, 1), Pt3D(1, 0, 0));
    stored.shown = 1;
    const int32_t storedId = stored.GetId();
    gWorkPlane = &stored;
    WriteDoc(doc_, 9);

    CPClass current(CPClass::kGlobalPlane);
    current.shown = 0;
    gWorkPlane = &current;
    ClearDoc();
    const int32_t counter = GetEntityIdCounter();
    ASSERT_TRUE(ReadDoc(doc_));
    EXPECT_EQ(GetEntityIdCounter(), counter);
    EXPECT_EQ(CPClass::GetPendingPlane(), nullptr);
    EXPECT_EQ(current.baseOrigin.z, 3);
    EXPECT_EQ(current.baseX.y, 1);
    EXPECT_EQ(current.GetId(), storedId);
    EXPECT_EQ(current.GetKind(), CPClass::kNamedPlane);
    EXPECT_EQ(current.shown, 0);
    gWorkPlane = nullptr;

    // A block that is not a work plane stops the read.
    std::string bytes = ReadFileBytes(doc_);
    const std::string before = Bytes("FFFFFFFF") + Bytes(kViewRecord) + Bytes("0000 0018");
    const size_t at = bytes.find(before, 134);
    ASSERT_NE(at, std::string::npos);
    bytes[at + before.size() - 1] = 0x17;
    ASSERT_TRUE(WriteFileBytes(doc_, bytes));
    ClearDoc();
    EXPECT_FALSE(ReadDoc(doc_));
    EXPECT_EQ(CPClass::GetPendingPlane(), nullptr);
}

TEST_F(DocSections, PenStylesOfAVersionOneRecordAreAddedOnce) {
    PenStyleTable::InitDefaults();  // the nine built-in styles
    ASSERT_EQ(PenStyleTable::CountBuiltIn(), 9);
    PenStyle local;
    local.name = "Red";
    local.color = RGB8(255, 0, 0);
    local.pattern = 2;
    local.weight = -0.01f;
    ASSERT_EQ(PenStyleTable::AddStyle(local), 10);
    // Four stored styles: one equal to the local one in every field, an unnamed one, a new one
    // with a small positive weight (a width in inches), and one that differs from the local
    // one in its colour only.
    auto style = [](const char* name, const char* rgb, const char* weight, const char* pattern) {
        std::string body = Bytes("0001") + std::string(name) + std::string(64 - std::strlen(name), '\0') +
                           Bytes(rgb) + Bytes(weight) + Bytes(pattern) + Bytes("3F800000") +
                           Bytes("00 00 00000000 00000000");
        return Long(body.size() + 4) + body;
    };
    std::string styles = style("Red", "FF0000", "BC23D70A", "02") + style("", "000000", "00000000", "00") +
                         style("Blue", "0000FF", "3C23D70A", "01") + style("Red", "00FF00", "BC23D70A", "02");
    std::string record = Bytes("0001") + Bytes("00000004") + styles;
    record = Long(record.size() + 4) + record + Bytes("ABCD");
    // Pens of the document that name its user styles 1, 2 and 3 (numbers 10, 11, 12: the
    // unnamed one takes no place) and the built-in style 3.
    auto* before = new PlainEntity(27, 0);
    DocEntities()->Add(before);
    std::vector<PlainEntity*> pens;
    for (uint8_t number : {10, 11, 12, 3}) {
        pens.push_back(new PlainEntity(27, 0));
        pens.back()->Header.lineStyle.styleIndex = number;
        DocEntities()->Add(pens.back());
    }
    Read(STRM_BINARY_DOCUMENT, record, [&](DocumentStream* s) {
        EXPECT_TRUE(PenStyleTable::ReadFromDocument(s, STRM_BINARY_DOCUMENT, before));
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), static_cast<int16_t>(0xABCD));
    });
    ASSERT_EQ(PenStyleTable::GetCount(), 12) << "Blue and the green Red added, Red reused";
    EXPECT_EQ(PenStyleTable::GetStyle(11)->name, "Blue");
    EXPECT_FLOAT_EQ(PenStyleTable::GetStyle(11)->weight, -0.01f) << "a positive width in inches";
    EXPECT_EQ(PenStyleTable::GetStyle(12)->color.green, 255);
    EXPECT_EQ(pens[0]->Header.lineStyle.GetStyleIndex(), 10);
    EXPECT_EQ(pens[1]->Header.lineStyle.GetStyleIndex(), 11);
    EXPECT_EQ(pens[1]->Header.lineStyle.GetColor().blue, 255);
    EXPECT_EQ(pens[2]->Header.lineStyle.GetStyleIndex(), 12);
    EXPECT_EQ(pens[3]->Header.lineStyle.GetStyleIndex(), 3) << "a built-in style keeps its number";
    // Records of version 2 hold nothing; the stream lands behind them.
    Read(STRM_BINARY_DOCUMENT, Bytes("00000008 0002 1234 5678"), [&](DocumentStream* s) {
        EXPECT_TRUE(PenStyleTable::ReadFromDocument(s, STRM_BINARY_DOCUMENT, nullptr));
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 0x5678);
    });
    EXPECT_EQ(PenStyleTable::GetCount(), 12);
    // A style block that runs past its record's end is dropped and the record ends there;
    // what was read before stays.
    std::string overrun = style("Green", "00FF00", "BC23D70A", "00") + style("Long", "000000", "BC23D70A", "00");
    std::string damaged = Bytes("0001") + Bytes("00000002") + overrun.substr(0, overrun.size() - 10);
    damaged = Long(damaged.size() + 4) + damaged;
    Read(STRM_BINARY_DOCUMENT, damaged + Bytes("0000000000"), [&](DocumentStream* s) {
        EXPECT_FALSE(PenStyleTable::ReadFromDocument(s, STRM_BINARY_DOCUMENT, nullptr));
    });
    EXPECT_EQ(PenStyleTable::GetCount(), 13);
    EXPECT_EQ(PenStyleTable::GetStyle(13)->name, "Green");
}

TEST_F(DocSections, LegacyEquationBlockIsPassedOver) {
    auto text = [](const std::string& t) {
        const size_t n = t.size() + 1;
        return std::string{char(n >> 8), char(n)} + t + std::string(1, '\0');
    };
    std::string one = Bytes("0001 00000005 0002 0005 4004000000000000 0000 54 46") + text("Width") + text("2*3");
    one = Long(one.size() + 4) + one;
    const std::string other = Bytes("00000008 0002 FFFF");  // another version: passed over whole
    const std::string block = Bytes("0002") + other + one + Bytes("4242");
    Read(STRM_BINARY_DOCUMENT, block, [&](DocumentStream* s) {
        EXPECT_EQ(EquationList::Read(s, STRM_BINARY_DOCUMENT, nullptr), 101);
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 0x4242);
    });
    Equation e;
    Read(STRM_BINARY_DOCUMENT, one, [&](DocumentStream* s) { EXPECT_EQ(e.Read(s, STRM_BINARY_DOCUMENT), 101); });
    EXPECT_EQ(e.name, "Width");
    EXPECT_EQ(e.expression, "2*3");
    EXPECT_EQ(e.value, 2.5);
    EXPECT_EQ(e.kind, 5);
    EXPECT_EQ(e.unitFlag, 1);
    // A name longer than the file is damage.
    Read(STRM_BINARY_DOCUMENT, Bytes("0001 00000020 0001 00000000 0000 0000") + std::string(8, '\0') + Bytes("0000 54 54 7FFF"),
         [&](DocumentStream* s) { EXPECT_EQ(EquationList::Read(s, STRM_BINARY_DOCUMENT, nullptr), 0); });
}

TEST_F(DocSections, EquationsTableRoundTripsAndReadingAddsAgain) {
    EquationTable* table = EquationTable_Create();
    table->AddReference("B", "x");
    table->AddReference("A", "B");
    table->AddReference("B", "A");
    const std::vector<std::pair<std::string, std::string>> expected = {{"A", "B"}, {"B", "x"}, {"B", "A"}};
    EXPECT_EQ(table->References(), expected);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        WriteDoc(doc_, 9, type);
        // Reading a document whose table holds pairs makes the holder.
        EquationTable_Destroy();
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_, type));
        ASSERT_NE(EquationTable_Get(), nullptr);
        EXPECT_EQ(EquationTable_Get()->References(), expected);
        ASSERT_TRUE(ReadDoc(doc_, type));
        EXPECT_EQ(EquationTable_Get()->References().size(), 6u);
        EquationTable_Destroy();
        for (const auto& [k, v] : expected)
            EquationTable_Create()->AddReference(k, v);
    }
    // Without the holder the block is written with no pairs, and reading it makes none.
    EquationTable_Destroy();
    WriteDoc(doc_, 9, STRM_BINARY_DOCUMENT);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_, STRM_BINARY_DOCUMENT));
    EXPECT_EQ(EquationTable_Get(), nullptr);
    // Format below 1: nothing more is read.
    Read(STRM_BINARY_DOCUMENT, Bytes("0000 0005"), [&](DocumentStream* s) {
        EXPECT_EQ(Equations_Read(s, STRM_BINARY_DOCUMENT), 1);
        EXPECT_EQ(STRM_ReadShort(s, STRM_BINARY_DOCUMENT), 5);
    });
    // A count the file cannot hold, or a pair cut short, is damage and adds nothing.
    for (const std::string& bad : {Bytes("0001 7FFF 0001 41"), Bytes("0001 0002 0001 41 00 0001 42 00")}) {
        Read(STRM_BINARY_DOCUMENT, bad, [&](DocumentStream* s) { EXPECT_EQ(Equations_Read(s, STRM_BINARY_DOCUMENT), 0); });
        EXPECT_EQ(EquationTable_Get(), nullptr);
    }
}

}  // namespace
