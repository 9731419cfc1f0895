// Tests of the dimension record in the native document: its size and format by target version,
// the old codes of the tolerance mode and the unit, the standard name, the section flag rule,
// the tolerance frame record, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dimensions/dim_storage.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "document/stream/document_stream.h"
#include "document/entity_test_support.h"
#include "entities/text_class.h"

namespace {

using zdtest::EntityTest;

// Numbers lie in the record with the high byte first. The casts to uint8_t matter where char is
// signed: a low byte of 0xFC would otherwise extend to a negative int and overwrite the high byte
// in the OR. The bytes FF FC give -4.
int16_t ShortAt(const std::string& b, size_t at) {
    return static_cast<int16_t>((static_cast<uint8_t>(b[at]) << 8) | static_cast<uint8_t>(b[at + 1]));
}
// Gathers the eight bytes, highest first, into an integer and copies its bits into the double. The
// memcpy avoids reading one type through a pointer to another.
double DoubleAt(const std::string& b, size_t at) {
    uint64_t u = 0;
    for (size_t i = 0; i < 8; ++i)
        u = (u << 8) | static_cast<uint8_t>(b[at + i]);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}
// The inverse of ShortAt: 57 becomes 00 39 and -3 becomes FF FD.
std::string ShortBytes(int16_t v) {
    return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
// The first four bytes hold the size of the whole record, themselves included, high byte first:
// 656 is written as 00 00 02 90. A test that makes a record longer or shorter on purpose has to
// call this, or the reader sees a wrong length instead of the case being tested. The string must
// already have those four bytes.
void PatchLength(std::string* b) {
    const uint32_t n = static_cast<uint32_t>(b->size());
    for (int i = 0; i < 4; ++i)
        (*b)[static_cast<size_t>(i)] = static_cast<char>((n >> (24 - 8 * i)) & 0xFF);
}

// Offsets in a binary record (the length field included).
constexpr size_t kAtFormat = 4;
constexpr size_t kAtMode = 46;
// Four options of one byte each, at 53 to 56, directly before the unit.
constexpr size_t kAtZeros = 53;
constexpr size_t kAtUnits = 57;
constexpr size_t kAtLower = 101;
constexpr size_t kAtCount = 195;
// Each component slot begins with a four-byte presence field, and an empty slot has nothing more.
// With 55 empty slots the data behind them starts at 197 + 55 * 4 = 417.
constexpr size_t kAtFirstPresence = 197;

// The document version is shared state that the reader consults, so it is set to 8.24 before each
// test and put back afterwards, as several tests change it.
class DimStorageTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        DimStorage_SetDocumentVersion(8.24);
    }
    void TearDown() override {
        DimStorage_SetDocumentVersion(8.24);
        EntityTest::TearDown();
    }
    // A dimension of the kind with no components and standard 0.
    static std::unique_ptr<DimenClass> Plain(uint8_t kind) {
        auto d = std::make_unique<DimenClass>();
        d->Header.subtype = kind;
        // Standard 0 is written with an empty name, which keeps the size of the records
        // predictable.
        d->SettingsRecord().SetStandard(0);
        return d;
    }
    // Gives back the bytes that WriteData produced for the target version. Its return code is
    // handed out through the optional pointer, because a refused record shows as an empty string
    // plus a code.
    std::string WriteRecord(DimenClass& d, int16_t target, uint8_t type = STRM_BINARY_DOCUMENT,
                            int16_t* result = nullptr) {
        return Write(type, [&](DocumentStream* s) {
            const int16_t r = d.WriteData(s, type, target);
            if (result)
                *result = r;
        });
    }
    // Returns the code of ReadData. The outcome can also depend on the document version, which has
    // to be set before the call.
    int16_t ReadRecord(DimenClass* d, const std::string& bytes,
                       uint8_t type = STRM_BINARY_DOCUMENT) {
        int16_t result = 0;
        Read(type, bytes, [&](DocumentStream* s) { result = d->ReadData(s, type); });
        return result;
    }
};

TEST_F(DimStorageTest, AnEmptyCurrentRecordIs656BytesAndRoundTripsInBothForms) {
    auto d = Plain(kDimLinear);
    const std::string bytes = WriteRecord(*d, 9);
    ASSERT_EQ(bytes.size(), 656u);
    EXPECT_EQ(ShortAt(bytes, kAtFormat), 11);
    EXPECT_EQ(ShortAt(bytes, kAtCount), 55);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        // The cast makes the trace show a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(type));
        auto src = Plain(kDimLinear);
        src->SetTextPart(0, "12.50");
        src->SetTextPart(6, "R");
        src->WitnessPts[1] = Pt3D(1, 2, 3);
        src->DimLinePts[3] = Pt3D(-4, 5, 6);
        src->AttachId[1] = 77;
        src->AttachParam[0] = 0.25;
        // Just the second reference is filled, so that the read must bring back one present and
        // one absent.
        src->AttachRef[1].emplace();
        src->AttachRef[1]->id = 9;
        src->SetSectionFlag(3);
        const std::string first = WriteRecord(*src, 9, type);
        DimenClass back;
        ASSERT_EQ(ReadRecord(&back, first, type), ENT_RECORD_DONE);
        ASSERT_NE(back.GetPart(0), nullptr);
        EXPECT_STREQ(back.GetPart(0)->text, "12.50");
        EXPECT_NE(back.GetPart(6), nullptr);
        EXPECT_EQ(back.GetPart(1), nullptr);
        EXPECT_EQ(back.AttachId[1], 77);
        ASSERT_TRUE(back.AttachRef[1].has_value());
        EXPECT_FALSE(back.AttachRef[0].has_value());
        EXPECT_EQ(back.GetSectionFlag(), 3);
        // Writing the result again and comparing the bytes also covers the stored fields without a
        // check of their own, such as the points.
        EXPECT_EQ(WriteRecord(back, 9, type), first);
    }
}

TEST_F(DimStorageTest, TheTargetVersionChoosesTheFormat) {
    // Neighbouring targets can share a format: 0 and 1 both write format 2, 6 and 7 both write
    // format 8. Offsets and expectations in the other tests go by the format, not the target.
    const struct { int16_t target; int16_t format; } cases[] = {
        {0, 2}, {1, 2}, {2, 4}, {3, 4}, {4, 5}, {5, 7}, {6, 8}, {7, 8}, {8, 10}, {9, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto d = Plain(kDimLinear);
        d->SetTextPart(0, "1");
        const std::string bytes = WriteRecord(*d, c.target);
        EXPECT_EQ(ShortAt(bytes, kAtFormat), c.format);
        DimenClass back;
        // Set before the read, because the version decides whether a format 10 record is expected
        // to hold the section flag. 6.15 is a version at which it is read.
        DimStorage_SetDocumentVersion(c.target == 8 ? 6.15 : 8.24);
        ASSERT_EQ(ReadRecord(&back, bytes), ENT_RECORD_DONE);
        EXPECT_NE(back.GetPart(0), nullptr);
        // The record read back writes the same bytes for the same target (before format 7 the
        // zero options come back as 1).
        if (c.format >= 7) {
            EXPECT_EQ(WriteRecord(back, c.target), bytes);
        }
    }
}

TEST_F(DimStorageTest, FormatFiveHasNoPointsAndTheFirstDrawingRebuilds) {
    auto d = Plain(kDimLinear);
    // None of these values is zero, so the zeros checked after the read show that format 5 did not
    // carry them.
    d->WitnessPts[0] = Pt3D(1, 1, 1);
    d->DimLinePts[2] = Pt3D(2, 2, 2);
    d->AttachId[0] = 5;
    d->AttachRef[0].emplace();
    DimenClass back;
    ASSERT_EQ(ReadRecord(&back, WriteRecord(*d, 4)), ENT_RECORD_DONE);
    EXPECT_EQ(back.WitnessPts[0].x, 0.0);
    EXPECT_EQ(back.DimLinePts[2].x, 0.0);
    EXPECT_EQ(back.AttachId[0], 0);
    EXPECT_FALSE(back.AttachRef[0].has_value());
    EXPECT_EQ(back.NeedsRebuild, 1);
}

TEST_F(DimStorageTest, OldToleranceCodesAndLowerDeviations) {
    // The stored columns are what the bytes of format 8 hold, the read columns what comes back
    // from them. The two can differ from the start values, as the old codes cannot express every
    // mode.
    const struct {
        int16_t mode; double upper, lower; int16_t stored; double storedLower;
        int16_t readMode; double readLower;
    } cases[] = {
        // Only mode 4 keeps a signed lower deviation in the old form.
        {13, 0.002, -0.001, 3, 0.001, 4, 0.001},
        {3, 0.002, -0.001, 1, 0.001, 1, -0.001},
        {5, 0.002, -0.001, 4, 0.001, 5, -0.001},
        {4, 0.002, 0.001, 3, 0.001, 4, 0.001},
        {4, 0.002, -0.001, 3, -0.001, 4, -0.001},
        {12, 0.002, -0.001, 12, 0.001, 12, -0.001},
        {10, 0.0, 0.0, 9, 0.0, 10, -0.0},
    };
    // In the first row mode 13 is stored as 3, and the deviation -0.001 as its size 0.001. Code 3
    // reads back as mode 4, which takes the deviation with its sign as stored, so +0.001 comes
    // back. Mode 3 is stored as 1 and read as 1, where the sign is put back: -0.001.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto d = Plain(kDimLinear);
        d->SetTolDisplayMode(c.mode);
        d->SetUpperTol(c.upper);
        d->SetLowerTol(c.lower);
        const std::string bytes = WriteRecord(*d, 7);
        // The offsets used below hold for this format, so a wrong one ends the test here.
        ASSERT_EQ(ShortAt(bytes, kAtFormat), 8);
        EXPECT_EQ(ShortAt(bytes, kAtMode), c.stored);
        EXPECT_DOUBLE_EQ(DoubleAt(bytes, kAtLower), c.storedLower);
        DimenClass back;
        ASSERT_EQ(ReadRecord(&back, bytes), ENT_RECORD_DONE);
        EXPECT_EQ(back.GetTolDisplayMode(), c.readMode);
        EXPECT_DOUBLE_EQ(back.GetLowerTol(), c.readLower);
        EXPECT_DOUBLE_EQ(back.GetUpperTol(), c.upper);
    }
}

TEST_F(DimStorageTest, OldUnitCodesAndZeroOptions) {
    // Units 1 to 6 have an old code and survive. Unit 8 has none: it is stored as 0 and comes back
    // as -1, the same as a record without a unit.
    const struct { int16_t units; int16_t stored; int16_t read; } cases[] = {
        {1, -4, 1}, {2, -5, 2}, {3, -2, 3}, {4, -7, 4}, {5, -8, 5}, {6, -9, 6},
        {8, 0, -1}, {-1, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        auto d = Plain(kDimLinear);
        d->SetUnits(c.units);
        d->SetDimLeadingZeros(0);
        d->SetDimTrailingZeros(0);
        d->SetTolLeadingZeros(0);
        d->SetTolTrailingZeros(0);
        const std::string bytes = WriteRecord(*d, 4);
        EXPECT_EQ(ShortAt(bytes, kAtUnits), c.stored);
        // The zeros do reach the record, yet the checks below expect 1. For this format the reader
        // sets the options itself and does not use the stored bytes.
        EXPECT_EQ(bytes.substr(kAtZeros, 4), std::string(4, '\0'));
        DimenClass back;
        ASSERT_EQ(ReadRecord(&back, bytes), ENT_RECORD_DONE);
        EXPECT_EQ(back.GetUnits(false), c.read);
        EXPECT_EQ(back.GetDimLeadingZeros(), 1);
        EXPECT_EQ(back.GetDimTrailingZeros(), 1);
        EXPECT_EQ(back.GetTolLeadingZeros(), 1);
        EXPECT_EQ(back.GetTolTrailingZeros(), 1);
    }
    // From format 7 the unit is stored as it is and the zero options kept.
    auto d = Plain(kDimLinear);
    // The same unit 8 that was lost above survives at target 5, which writes format 7.
    d->SetUnits(8);
    d->SetDimLeadingZeros(0);
    DimenClass back;
    ASSERT_EQ(ReadRecord(&back, WriteRecord(*d, 5)), ENT_RECORD_DONE);
    EXPECT_EQ(back.GetUnits(false), 8);
    EXPECT_EQ(back.GetDimLeadingZeros(), 0);
}

TEST_F(DimStorageTest, AnUnknownStandardNameIsKeptAndWrittenBack) {
    auto d = Plain(kDimLinear);
    // 0xFFFF with a name marks a standard that is not known here. The name is what the record
    // stores and what identifies it after reading.
    d->SettingsRecord().SetStandard(0xFFFF);
    d->SettingsRecord().SetName("Works Standard 7");
    const std::string bytes = WriteRecord(*d, 9);
    EXPECT_NE(bytes.find("Works Standard 7"), std::string::npos);
    DimenClass back;
    ASSERT_EQ(ReadRecord(&back, bytes), ENT_RECORD_DONE);
    EXPECT_EQ(back.GetSettings().Standard, 0xFFFF);
    EXPECT_STREQ(back.GetSettings().Name, "Works Standard 7");
    // Equal bytes mean that a document with such a standard can be opened and saved without losing
    // the name.
    EXPECT_EQ(WriteRecord(back, 9), bytes);
    // An empty name is standard 0; formats before 4 hold no name at all.
    DimenClass plain;
    ASSERT_EQ(ReadRecord(&plain, WriteRecord(*Plain(kDimLinear), 9)), ENT_RECORD_DONE);
    EXPECT_EQ(plain.GetSettings().Standard, 0);
    DimenClass old;
    // Target 1 writes format 2. The source still has its name, so the empty one read back shows
    // that the format left it out.
    ASSERT_EQ(ReadRecord(&old, WriteRecord(*d, 1)), ENT_RECORD_DONE);
    EXPECT_EQ(old.GetSettings().Standard, 0);
    EXPECT_STREQ(old.GetSettings().Name, "");
}

TEST_F(DimStorageTest, TheSectionFlagFollowsTheDocumentsVersion) {
    const struct { int16_t target; double version; int16_t expected; } cases[] = {
        {8, 8.05, 0},   // format 10 of 8.0 to 8.09: not in the record
        {8, 8.24, 7},   // read
        {8, 6.15, 7},   // a target-8 document's header version
        {8, 6.14, 0},
        {7, 8.24, 1},   // format 8 never holds it
        {8, 0.5, 7},    // implausible versions read it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto d = Plain(kDimLinear);
        // 7 differs from the 0 and 1 that the reader supplies itself, so a result of 7 can only
        // have come from the record.
        d->SetSectionFlag(7);
        std::string bytes = WriteRecord(*d, c.target);
        // A record written without the field, as older programs did.
        if (c.expected != 7 && c.target == 8) {
            // The flag is the last field, a two-byte number. After cutting it the length has to be
            // corrected, or the record would count as cut short. This applies to the rows with
            // versions 8.05 and 6.14.
            bytes.resize(bytes.size() - 2);
            PatchLength(&bytes);
        }
        // Set after the writing and before the reading, since it is the reader's decision that is
        // tested.
        DimStorage_SetDocumentVersion(c.version);
        DimenClass back;
        ASSERT_EQ(ReadRecord(&back, bytes), ENT_RECORD_DONE);
        EXPECT_EQ(back.GetSectionFlag(), c.expected);
    }
}

TEST_F(DimStorageTest, TheToleranceFrameRecord) {
    auto gdt = Plain(kDimGdt);
    gdt->SetGdtFrame(std::make_unique<GDTFrame>());
    int16_t result = 0;
    // Target 3 has no form for a tolerance frame: not one byte is written and the code says that
    // the record is dropped.
    EXPECT_TRUE(WriteRecord(*gdt, 3, STRM_BINARY_DOCUMENT, &result).empty());
    EXPECT_EQ(result, ENT_RECORD_DROP);

    // The frame alone: 212 bytes.
    const std::string frame = Write(STRM_BINARY_DOCUMENT, [](DocumentStream* s) {
        GDT_WriteFrame(s, STRM_BINARY_DOCUMENT, GDTFrame());
    });
    ASSERT_EQ(frame.size(), 212u);
    EXPECT_EQ(frame.substr(0, 12), zdtest::Bytes("00 01 00 01 54 46 00 0D 00 00 FF FF"));

    GDTFrame f;
    f.Count = 4;
    f.SizeSymbol = 1;
    f.Value = 0.5;
    f.FrameKind = 3;
    f.Rows[0].Characteristic = 8;
    f.Rows[0].Tolerance = 0.01;
    f.Rows[0].UnitBasis.Kind = 2;
    f.Rows[0].UnitBasis.Length2 = 3;
    f.Rows[0].Datums[0].Kind = 2;
    std::strcpy(f.Rows[0].Datums[0].Letters1, "ABC");
    std::strcpy(f.Rows[0].Datums[0].Letters2, "D");
    f.Rows[1].Datums[2].Mod2 = 3;
    f.Origin = Pt3D(5, 5, 5);  // a layout result: not stored
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SCOPED_TRACE(int(type));
        // SetGdtFrame takes ownership, so each pass hands over a new copy and f stays available
        // for the comparison.
        gdt->SetGdtFrame(std::make_unique<GDTFrame>(f));
        const std::string bytes = WriteRecord(*gdt, 9, type, &result);
        EXPECT_EQ(result, ENT_RECORD_DONE);
        DimenClass back;
        // The kind is set on the receiving object before the read, as the damaged records test
        // does too, rather than being expected from the bytes.
        back.Header.subtype = kDimGdt;
        ASSERT_EQ(ReadRecord(&back, bytes, type), ENT_RECORD_DONE);
        ASSERT_NE(back.GetGdtFrame(), nullptr);
        // Compares the stored fields only. The origin is 5, 5, 5 in f and must be 0 after the
        // read, so a full comparison would fail.
        EXPECT_TRUE(back.GetGdtFrame()->SameStoredFields(f));
        EXPECT_EQ(back.GetGdtFrame()->Origin.x, 0.0);
        EXPECT_EQ(WriteRecord(back, 9, type), bytes);
    }

    // Letters longer than three come back cut to three.
    std::string longer = frame;
    const size_t at = 2 + 42 + 48 + 4;  // the first datum's first string
    // The two bytes of an empty string's length give way to seven: the length 4, the four letters
    // and a zero byte. The frame by itself has no length field, so there is nothing to patch.
    longer.replace(at, 2, ShortBytes(4) + "ABCD" + std::string(1, '\0'));
    GDTFrame cut;
    Read(STRM_BINARY_DOCUMENT, longer, [&](DocumentStream* s) {
        EXPECT_EQ(GDT_ReadFrame(s, STRM_BINARY_DOCUMENT, &cut), ENT_RECORD_DONE);
    });
    EXPECT_STREQ(cut.Rows[0].Datums[0].Letters1, "ABC");
    // The second row still reads its default, so the reader went past the whole longer string and
    // not just the three letters it kept.
    EXPECT_EQ(cut.Rows[1].Characteristic, -1);
}

// No document is needed here, so the test runs without the fixture.
TEST(GdtFrame, DatumLettersAndRowCounts) {
    // Capitals are accepted except I, O and Q. Small letters, separators, an empty string and null
    // are refused.
    const struct { const char* text; bool valid; } letters[] = {
        {"A", true}, {"AB", true}, {"ABC", true}, {"Z", true}, {"", false}, {nullptr, false},
        {"I", false}, {"O", false}, {"Q", false}, {"a", false}, {"A-B", false}, {"A B", false}};
    for (const auto& c : letters)
        EXPECT_EQ(GDT_IsValidDatumLetters(c.text), c.valid) << (c.text ? c.text : "null");

    // The first row's characteristic decides whether there are rows at all: with -1 there the
    // count is 0. For kind 2 a second characteristic adds a row (8 and 3 give 2), while kind 3 has
    // two rows and is composite even with -1 in the second. Kinds -1 and 7 give none.
    const struct { int16_t kind, first, second, rows, composite; } rows[] = {
        {1, 8, -1, 1, 0}, {2, 8, -1, 1, 0}, {2, 8, 3, 2, 0}, {3, 8, -1, 2, 1},
        {2, -1, 3, 0, 0}, {3, -1, 3, 0, 0}, {-1, 8, 3, 0, 0}, {7, 8, 3, 0, 0}};
    for (const auto& c : rows) {
        GDTFrame f;
        f.FrameKind = c.kind;
        f.Rows[0].Characteristic = c.first;
        f.Rows[1].Characteristic = c.second;
        // Starts at a value the function does not give, so an output left unset would be noticed.
        int16_t composite = -5;
        EXPECT_EQ(f.GetRowCount(&composite), c.rows) << c.kind << " " << c.first;
        EXPECT_EQ(composite, c.composite) << c.kind << " " << c.first;
    }
}

TEST_F(DimStorageTest, DamagedRecordsAreRefusedWhole) {
    auto d = Plain(kDimGdt);
    d->SetGdtFrame(std::make_unique<GDTFrame>());
    d->SetTextPart(0, "25");
    const std::string bytes = WriteRecord(*d, 9);
    // Cut anywhere: refused, nothing kept, never a crash.
    for (size_t cut : {size_t(3), size_t(5), size_t(100), kAtFirstPresence + 2, size_t(400),
                       bytes.size() - 300, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        // The length field keeps its old value, so the record promises more than there is. The
        // cuts range from inside the length field itself to a single missing byte at the end.
        std::string part = bytes.substr(0, cut);
        DimenClass back;
        back.Header.subtype = kDimGdt;
        // The object already holds a component. A refused record must clear that one too, so the
        // caller is not left with a mix of old and new.
        back.SetTextPart(3, "held before");
        EXPECT_EQ(ReadRecord(&back, part), ENT_RECORD_DROP);
        EXPECT_EQ(back.GetPart(0), nullptr);
        EXPECT_EQ(back.GetPart(3), nullptr);
        EXPECT_EQ(back.GetGdtFrame(), nullptr);
    }
    // A format outside 1..11.
    for (int16_t format : {0, 12, -1}) {
        std::string bad = bytes;
        // Two bytes replace two, so the length stays right and the format is the only thing wrong.
        bad.replace(kAtFormat, 2, ShortBytes(format));
        DimenClass back;
        EXPECT_EQ(ReadRecord(&back, bad), ENT_RECORD_DROP);
    }
}

TEST_F(DimStorageTest, SurplusAndForeignComponentsAreReadAndDropped) {
    auto empty = Plain(kDimLinear);
    empty->SetAutoValue(1);
    const std::string base = WriteRecord(*empty, 9);
    auto one = Plain(kDimLinear);
    one->SetAutoValue(1);
    one->SetTextPart(0, "99");
    const std::string withPart = WriteRecord(*one, 9);
    // Both records contain the presence field of the first slot, so the difference is the
    // component's record alone; the 4 adds the presence field back.
    const size_t partBytes = withPart.size() - base.size() + 4;  // presence and record
    // The text was put in slot 0, so its bytes begin at the first slot.
    const std::string part = withPart.substr(kAtFirstPresence, partBytes);

    // 57 components: the two past 54 are read and dropped; what follows is read in place.
    std::string surplus = base.substr(0, kAtCount) + ShortBytes(57) +
                          base.substr(kAtFirstPresence, 55 * 4) + part + part +
                          base.substr(kAtFirstPresence + 55 * 4);
    // The count and two more components were put in by hand, so the record has grown and needs its
    // new length.
    PatchLength(&surplus);
    DimenClass back;
    ASSERT_EQ(ReadRecord(&back, surplus), ENT_RECORD_DONE);
    // The surplus components must not land in any of the regular slots either.
    for (int32_t i = 0; i < kDimParts; ++i)
        EXPECT_EQ(back.GetPart(i), nullptr) << i;
    EXPECT_EQ(back.GetAutoValue(), 1);

    // A component whose header names another type is dropped.
    auto foreign = Plain(kDimLinear);
    // SetTextPart hands back the component, and its type is changed before the record is written.
    // The record itself is still well formed, so the read succeeds and just this slot stays empty.
    foreign->SetTextPart(2, "x")->SetType(QEN_LINE);
    DimenClass back2;
    ASSERT_EQ(ReadRecord(&back2, WriteRecord(*foreign, 9)), ENT_RECORD_DONE);
    EXPECT_EQ(back2.GetPart(2), nullptr);

    // A negative count is damage.
    std::string negative = base;
    // Replaced in place, so the length still fits. Too many components can be read past, but a
    // negative number of them gives no way to go on, and the record is refused.
    negative.replace(kAtCount, 2, ShortBytes(-3));
    DimenClass back3;
    EXPECT_EQ(ReadRecord(&back3, negative), ENT_RECORD_DROP);
}

} // namespace
