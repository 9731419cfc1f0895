// The bill of materials over plain entities: templates and keywords, equality and display
// numbers, the attribute record, rows with quantities, sums and numbers, column widths, the
// table's layout and rebuild, the text file, balloons and the links kept between commands.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/document_units.h"
#include "common/test_support.h"
#include "document/entity_test_support.h"
#include "document/links/history_flatten.h"
#include "document/links/link_mgr.h"
#include "drafting/bom_attribute.h"
#include "drafting/bom_model.h"
#include "drafting/bom_table.h"
#include "prefs/prefs_store.h"

namespace {

using zdtest::EntityTest;
using zdtest::PlainEntity;

void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// What the table and balloons are made of, recorded: lines with their two points and weight,
// texts with their characters, point and heading flag, balloons with tip and text.
class MadeEntity : public EntData {
public:
    // Every made entity has type QEN_LINE and two points, whatever it stands for. Kind tells them
    // apart, so tests look them up through Of and not by type code.
    MadeEntity(const char* kind, const Pt3D& a, const Pt3D& b, std::string text, double weight,
               bool heading)
        : Kind(kind), Text(std::move(text)), Weight(weight), Heading(heading) {
        SetType(QEN_LINE);
        const Pt3D pts[2] = {a, b};
        AssignPts(pts, 2);
    }
    std::string Kind;
    std::string Text;
    double Weight = 0.0;
    bool Heading = false;
};

class RecordingModel : public BomModel {
public:
    // The points are stored in the order given, a in Pts[0] and b in Pts[1]. The layout tests rely
    // on this when they read the upper end of a vertical line from Pts[1].
    EntData* MakeLine(const Pt3D& a, const Pt3D& b, double weight) override {
        return new MadeEntity("line", a, b, "", weight, false);
    }
    EntData* MakeText(const char* text, const Pt3D& at, const Pt3D& /*x*/, const Pt3D& /*y*/,
                      double /*height*/, bool heading) override {
        // A text has one position, stored in both points, so either of them can be compared.
        return new MadeEntity("text", at, at, text, 0.0, heading);
    }
    // The balloon's tip lies on the entity's first point, which for entities made by Carrying is
    // (x, 0, 0).
    Pt3D BalloonAnchor(EntData* entity) override { return entity->Pts[0]; }
    EntData* MakeBalloon(EntData* /*entity*/, const Pt3D& tip, const Pt3D& location,
                         const char* text) override {
        return new MadeEntity("balloon", tip, location, text, 0.0, false);
    }
    // Weight is the one kind that can be measured here. For any other kind the answer is false and
    // *value is left alone.
    bool MeasureNumber(EntData* entity, int16_t kind, double* value) override {
        if (kind != kBomWeight)
            return false;
        *value = entity->Pts[0].x;  // a weight the test can choose
        return true;
    }
};

class BomTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        // The model installed before is kept for TearDown, because model_ is a field of the
        // fixture and must not stay installed after it is gone.
        before_ = BOM_InstallModel(&model_);
    }
    void TearDown() override {
        BOM_InstallModel(before_);
        EntityTest::TearDown();
    }
    static std::string Fixture(const char* name) {
        return zdtest::FixturePath(std::string("drafting/bom/") + name);
    }
    static AttributeClass Template(const char* name,
                                   const std::vector<std::pair<const char*, int16_t>>& fields) {
        AttributeClass a;
        a.Name = name;
        for (const auto& [field, kind] : fields)
            a.AddField(field, kind);
        return a;
    }
    // A document entity at x carrying the template with the text in its string fields.
    EntData* Carrying(const AttributeClass& tmpl, double x, const char* text = "A") {
        auto* e = new PlainEntity(QEN_LINE, 1);
        // The x coordinate does double duty: it places the entity, and through MeasureNumber it is
        // also its weight. An entity at 2.5 weighs 2.5.
        const Pt3D p(x, 0, 0);
        e->AssignPts(&p, 1);
        DocEntities()->Add(e);
        AttributeClass* a = BOM_AttachTemplate(e, tmpl);
        // Only string fields take the text. Two entities with the same template, text and x
        // therefore carry equal rows, which the counting tests build on.
        for (int32_t i = 0; i < a->Count; ++i)
            if (a->Fields[static_cast<size_t>(i)].kind == kBomString)
                a->Fields[static_cast<size_t>(i)].text = text;
        return e;
    }
    // The order of the input is kept, so an index into the result is the order in which entities
    // of that kind were made.
    static std::vector<MadeEntity*> Of(const std::vector<EntData*>& made, const char* kind) {
        std::vector<MadeEntity*> out;
        for (EntData* e : made)
            if (auto* m = dynamic_cast<MadeEntity*>(e); m && m->Kind == kind)
                out.push_back(m);
        return out;
    }
    // The match is exact, and null means that no such text was made. Tests use this to check for
    // absence as well as presence.
    static MadeEntity* TextOf(const std::vector<EntData*>& made, const std::string& text) {
        for (MadeEntity* m : Of(made, "text"))
            if (m->Text == text)
                return m;
        return nullptr;
    }

    RecordingModel model_;
    BomModel* before_ = nullptr;
};

// ---- templates -------------------------------------------------------------------------------

TEST_F(BomTest, TemplateFilesGiveTheirFieldsOrNothing) {
    struct Case {
        const char* file;
        const char* name;  // null: no template
        std::vector<int16_t> kinds;
    };
    // The kinds are listed in field order and their number is the expected Count, so twelve.txt
    // has to give nine fields. An unknown kind keeps its field with kBomUnknown instead of
    // dropping it.
    const Case cases[] = {
        {"two_fields.txt", "Finishes", {kBomString, kBomWeight}},
        // Lines of one part and of three parts are skipped.
        {"shapes.txt", "Shapes", {kBomQty}},
        {"unknown_kind.txt", "Odd", {kBomUnknown, kBomString}},
        {"twelve.txt", "Twelve", std::vector<int16_t>(9, kBomFloat)},
        {"name_only.txt", nullptr, {}},
        {"long_name.txt", nullptr, {}},
        {"long_part.txt", nullptr, {}},
        {"missing.txt", nullptr, {}},
    };
    for (const Case& c : cases) {
        // The reader hands over a new object or null, and the unique_ptr frees it at the end of
        // each round.
        std::unique_ptr<AttributeClass> a(BOM_ReadTemplateFile(Fixture(c.file).c_str()));
        if (!c.name) {
            EXPECT_EQ(a, nullptr) << c.file;
            continue;
        }
        // The assertion stops the test before a null template is dereferenced below.
        ASSERT_NE(a, nullptr) << c.file;
        EXPECT_EQ(a->Name, c.name);
        ASSERT_EQ(a->Count, static_cast<int32_t>(c.kinds.size())) << c.file;
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(a->Fields[i].kind, c.kinds[i]) << c.file << " field " << i;
    }
    // The loop compared only the kinds. The names are read here from a fresh copy, because the
    // loop's templates are already freed.
    std::unique_ptr<AttributeClass> two(BOM_ReadTemplateFile(Fixture("two_fields.txt").c_str()));
    EXPECT_EQ(two->Fields[0].name, "Finish");
    EXPECT_EQ(two->Fields[1].name, "Mass");
}

TEST_F(BomTest, TheShippedTemplatesLoadInNameOrder) {
    std::vector<AttributeClass*> list;
    BOM_LoadTemplatesFrom(zdtest::SourceDir() + "/data/BOM", &list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->Name, "Centres");
    EXPECT_EQ(list[1]->Name, "Parts List");
    EXPECT_EQ(list[2]->Name, "Weights");
    // The kinds in field order show that the fields are kept as the file lists them and are not
    // sorted like the templates.
    const std::vector<int16_t> parts = {kBomIndex, kBomString, kBomString, kBomMaterial, kBomQty};
    ASSERT_EQ(list[1]->Count, 5);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(list[1]->Fields[i].kind, parts[i]);
    // The sum follows the weight, so it multiplies the weight and not the quantity.
    const AttributeClass* w = list[2];
    EXPECT_EQ(w->Fields[static_cast<size_t>(w->Count - 1)].kind, kBomSum);
    EXPECT_EQ(w->Fields[static_cast<size_t>(w->Count - 2)].kind, kBomWeight);
    // Freeing also empties the list. The pointers taken from it above, w among them, must not be
    // used after this call.
    BOM_FreeTemplates(&list);
    EXPECT_TRUE(list.empty());
}

TEST_F(BomTest, KeywordsAreMatchedIgnoringCase) {
    // The whole word has to match: "qty2" is unknown although it begins with a keyword, and so is
    // the empty string.
    const std::pair<const char*, int16_t> cases[] = {
        {"density", kBomDensity}, {"VOLUME", kBomVolume}, {"Perimeter", kBomPerimeter},
        {"weight", kBomWeight},   {"Layer", kBomLayer},   {"sTrInG", kBomString},
        {"area", kBomArea},       {"float", kBomFloat},   {"Integer", kBomInteger},
        {"sum", kBomSum},         {"QTY", kBomQty},       {"index", kBomIndex},
        {"cgx", kBomCgX},         {"CGY", kBomCgY},       {"cgz", kBomCgZ},
        {"name", kBomName},       {"Material", kBomMaterial}, {"shade", kBomUnknown},
        {"", kBomUnknown},        {"qty2", kBomUnknown},
    };
    for (const auto& [keyword, kind] : cases)
        EXPECT_EQ(BOM_KindFromName(keyword), kind) << keyword;
    EXPECT_EQ(BOM_KindFromName(nullptr), kBomUnknown);
}

// ---- the attribute -------------------------------------------------------------------------

TEST_F(BomTest, EqualityIgnoresCountedNumbersAndTheCaseOfTexts) {
    // The changes below address these fields by position: 0 is Item, 1 Part, 2 Weight, 3 Qty and 4
    // Total. Reordering them would change what each case tests.
    const AttributeClass base = Template("Parts", {{"Item", kBomIndex},
                                                   {"Part", kBomString},
                                                   {"Weight", kBomWeight},
                                                   {"Qty", kBomQty},
                                                   {"Total", kBomSum}});
    struct Case {
        const char* what;
        void (*change)(AttributeClass*);
        bool equal;
    };
    // Index, quantity and sum come from counting the rows, so they must not make two rows
    // different; otherwise rows already numbered would stop matching. Measured numbers are
    // compared without a tolerance, so setting one weight to 1e-12 is enough to tell the rows
    // apart.
    const Case cases[] = {
        {"index", [](AttributeClass* a) { a->Fields[0].value = 7; }, true},
        {"qty", [](AttributeClass* a) { a->Fields[3].value = 4; }, true},
        {"sum", [](AttributeClass* a) { a->Fields[4].value = 9; }, true},
        {"text case", [](AttributeClass* a) { a->Fields[1].text = "bolt"; }, true},
        {"name case", [](AttributeClass* a) { a->Name = "PARTS"; }, true},
        {"weight", [](AttributeClass* a) { a->Fields[2].value = 1e-12; }, false},
        {"text", [](AttributeClass* a) { a->Fields[1].text = "nut"; }, false},
        {"kind", [](AttributeClass* a) { a->Fields[1].kind = kBomName; }, false},
        {"field name", [](AttributeClass* a) { a->Fields[1].name = "Other"; }, false},
        {"count", [](AttributeClass* a) { a->AddField("More", kBomFloat); }, false},
    };
    for (const Case& c : cases) {
        // Both sides are copied afresh for each case and start with the same text, so the one
        // change made to b is the only difference between them.
        AttributeClass a, b;
        a.CopyFrom(base);
        b.CopyFrom(base);
        a.Fields[1].text = "Bolt";
        b.Fields[1].text = "Bolt";
        c.change(&b);
        EXPECT_EQ(a.Equals(b), c.equal) << c.what;
    }
}

TEST_F(BomTest, DisplayNumbersAreInTheDocumentUnit) {
    gPrefsStore->UnitGroup()->SetUnitType(kUnitMillimeters);
    // The expected numbers below are for millimetres, so the test stops here if the preference did
    // not take effect.
    ASSERT_EQ(GetCurrentUnit(), kUnitMillimeters);
    AttributeClass a = Template("T", {{"W", kBomWeight},
                                      {"V", kBomVolume},
                                      {"L", kBomPerimeter},
                                      {"F", kBomFloat},
                                      {"S", kBomString},
                                      {"I", kBomIndex}});
    // Every field stores the same raw 2.0, so a different result can only come from the way its
    // kind is converted.
    for (int i = 0; i < a.Count; ++i)
        a.Fields[static_cast<size_t>(i)].value = 2.0;
    const int16_t mm = kUnitMillimeters;
    // A weight goes through both the volume factor and the factor per volume, as a volume times a
    // density would.
    EXPECT_DOUBLE_EQ(a.GetNumber(0, true),
                     2.0 * CubicInchesToUnits(1.0, mm) * PerCubicInchToUnits(1.0, mm));
    EXPECT_DOUBLE_EQ(a.GetNumber(1, true), CubicInchesToUnits(2.0, mm));
    // The stored length is in inches: 2 x 25.4 gives 50.8 millimetres.
    EXPECT_DOUBLE_EQ(a.GetNumber(2, true), 50.8);
    EXPECT_DOUBLE_EQ(a.GetNumber(3, true), 2.0);
    // Text and index fields have no display number, so the answer is 0 even though 2.0 is stored
    // in them.
    EXPECT_EQ(a.GetNumber(4, true), 0.0);
    EXPECT_EQ(a.GetNumber(5, true), 0.0);
    EXPECT_EQ(a.GetNumber(0, false), 2.0);
    // The valid indexes are 0 to 5. Both -1 and 6 lie outside and give 0 instead of reading past
    // the fields.
    EXPECT_EQ(a.GetNumber(-1, false), 0.0);
    EXPECT_EQ(a.GetNumber(6, false), 0.0);
}

TEST_F(BomTest, CellsClampLargeNumbersAndKeepTheCLocale) {
    AttributeClass a = Template("T", {{"Q", kBomQty}, {"F", kBomFloat}, {"U", kBomUnknown}});
    // Quantities are shown within the range of a 16-bit integer, so 1e12 ends at 32767 and -1e12
    // at -32768 instead of wrapping round.
    a.Fields[0].value = 1e12;
    a.Fields[1].value = 2.5;
    char text[64];
    ASSERT_TRUE(a.FormatValue(1, 0, text, sizeof text));
    EXPECT_STREQ(text, "32767");
    a.Fields[0].value = -1e12;
    ASSERT_TRUE(a.FormatValue(1, 0, text, sizeof text));
    EXPECT_STREQ(text, "-32768");
    // The name is copied into a string because the buffer returned by setlocale may be overwritten
    // by the next call to it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null where the German locale is not installed, and the check is then
    // skipped. Where it is installed, 2.5 must still be written with a point and not a comma.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        ASSERT_TRUE(a.FormatValue(1, 1, text, sizeof text));
        EXPECT_STREQ(text, "2.500000");
    }
    std::setlocale(LC_ALL, before.c_str());
    // A field of no known kind shows nothing.
    EXPECT_FALSE(a.FormatValue(1, 2, text, sizeof text));
    // A null buffer is refused even when a size is given with it.
    EXPECT_FALSE(a.FormatValue(1, 1, nullptr, 8));
}

TEST_F(BomTest, AnAttributeIsNeverPicked) {
    AttributeClass a;
    // The pick box reaches 1e9 in every direction, so a miss cannot be put down to the attribute
    // lying outside it.
    const double box[4] = {-1e9, -1e9, 1e9, 1e9};
    EXPECT_EQ(a.HitTest(nullptr, box, nullptr), 0);
    EXPECT_EQ(a.Header.typeCode, QEN_ATTRIBUTE);
    EXPECT_NE(a.Header.consumed, 0);
}

TEST_F(BomTest, NineFieldRecordsRoundTripInBothStreamForms) {
    std::unique_ptr<AttributeClass> a(BOM_ReadTemplateFile(Fixture("twelve.txt").c_str()));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Count, 9);
    a->Fields[2].text = "with text";
    // The last of the nine fields gets a value of its own, so a record that loses its end is
    // noticed. -3.25 has an exact binary form, which allows the plain equality check after the
    // text form too.
    a->Fields[8].value = -3.25;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        const std::string bytes = Write(type, [&](DocumentStream* s) {
            EXPECT_EQ(a->WriteData(s, type, 9), ENT_RECORD_DONE);
        });
        AttributeClass back;
        // ReadData answers 101 for a record taken in and 100 for one refused.
        Read(type, bytes, [&](DocumentStream* s) { EXPECT_EQ(back.ReadData(s, type), 101); });
        EXPECT_EQ(back.Name, "Twelve");
        // Capacity travels in the record itself and is not worked out again from the number of
        // fields.
        EXPECT_EQ(back.Capacity, a->Capacity);
        ASSERT_EQ(back.Count, 9) << int(type);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(back.Fields[i].name, a->Fields[i].name);
            EXPECT_EQ(back.Fields[i].kind, a->Fields[i].kind);
            EXPECT_EQ(back.Fields[i].value, a->Fields[i].value);
            EXPECT_EQ(back.Fields[i].text, a->Fields[i].text);
        }
    }
}

TEST_F(BomTest, RecordsThatDoNotFitTheirFieldsAreRefusedWhole) {
    // Binary records written by hand: format, name, capacity, count, one field.
    auto record = [](int16_t nameWidth, const std::string& name, int32_t capacity, int32_t count,
                     int16_t textWidth, const std::string& text) {
        std::string b;
        // Numbers are written with the high byte first, so 257 becomes the bytes 1, 1.
        auto put16 = [&](int16_t v) {
            b.push_back(static_cast<char>(v >> 8));
            b.push_back(static_cast<char>(v));
        };
        auto put32 = [&](int32_t v) {
            for (int s = 24; s >= 0; s -= 8)
                b.push_back(static_cast<char>(v >> s));
        };
        put32(0);  // block length, patched below
        put16(1);
        put16(nameWidth);
        b += name;
        put32(capacity);
        put32(count);
        // One field is written whatever count says, so the record with count 21 announces more
        // than it holds. The width 2 includes the terminating zero, which is why the string below
        // is built with an explicit length.
        put16(2);
        b += std::string("F\0", 2);
        put16(kBomString);
        // Eight zero bytes are the field's value, a double of 0.
        b += std::string(8, '\0');
        put16(textWidth);
        b += text;
        // The length includes its own four bytes. For the "fits" record that is 4 + 2 + 2 + 2 + 4
        // + 4 + 2 + 2 + 2 + 8 + 2 + 3 = 37.
        const auto n = static_cast<uint32_t>(b.size());
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(i)] = static_cast<char>(n >> (24 - 8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int16_t result;
    };
    // With the terminating zero these take 61 and 257 bytes, and both are refused.
    const std::string name60(60, 'N'), text256(256, 't');
    const Case cases[] = {
        {"fits", record(2, std::string("A\0", 2), 10, 1, 3, std::string("ok\0", 3)), 101},
        {"name of 60", record(61, name60 + '\0', 10, 1, 1, std::string(1, '\0')), 100},
        {"text of 256", record(2, std::string("A\0", 2), 10, 1, 257, text256 + '\0'), 100},
        {"count 21", record(2, std::string("A\0", 2), 10, 21, 1, std::string(1, '\0')), 100},
        {"capacity -1", record(2, std::string("A\0", 2), -1, 1, 1, std::string(1, '\0')), 100},
        {"negative width", record(-5, "", 10, 1, 1, std::string(1, '\0')), 100},
        {"cut short", record(2, std::string("A\0", 2), 10, 1, 3, "o"), 100},
    };
    for (const Case& c : cases) {
        AttributeClass back;
        // The name set beforehand shows whether a refused record has touched the object: it must
        // still be "kept", while an accepted one replaces it with "A".
        back.Name = "kept";
        int16_t result = 0;
        Read(STRM_BINARY_DOCUMENT, c.bytes,
             [&](DocumentStream* s) { result = back.ReadData(s, STRM_BINARY_DOCUMENT); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(back.Name, c.result == 101 ? "A" : "kept") << c.what;
    }
    // A block longer than its fields is read to its end; one shorter than them is damaged.
    const std::string fits = cases[0].bytes;
    auto withLength = [](std::string b, uint32_t n) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(i)] = static_cast<char>(n >> (24 - 8 * i));
        return b;
    };
    const auto n = static_cast<uint32_t>(fits.size());
    struct Block {
        std::string bytes;
        int16_t result;
        long endsAt;
    };
    // With n = 37, the first block claims 40 bytes and the file must stand at 40 afterwards, past
    // the three extra ones. The second claims 35, two fewer than its fields need. An endsAt of -1
    // means that the position is not checked.
    const Block blocks[] = {{withLength(fits + "XYZ", n + 3), 101, static_cast<long>(n + 3)},
                            {withLength(fits, n - 2), 100, -1}};
    for (const Block& b : blocks) {
        AttributeClass back;
        Read(STRM_BINARY_DOCUMENT, b.bytes, [&](DocumentStream* s) {
            EXPECT_EQ(back.ReadData(s, STRM_BINARY_DOCUMENT), b.result);
            if (b.endsAt >= 0) {
                EXPECT_EQ(std::ftell(s->GetFile()), b.endsAt);
            }
        });
    }
    // The stream is null, so the refusal has to come from the stream type alone.
    AttributeClass raw;
    EXPECT_EQ(raw.ReadData(nullptr, STRM_RAW_BINARY), 100);
}

// ---- rows ----------------------------------------------------------------------------------

TEST_F(BomTest, EqualRowsAreCountedOnlyWithAQuantityField) {
    const AttributeClass withQty = Template("P", {{"Part", kBomString}, {"Qty", kBomQty}});
    const AttributeClass without = Template("Q", {{"Part", kBomString}});
    // Within each template the three entities agree in text and position, so the quantity field is
    // what decides whether they are merged.
    for (int i = 0; i < 3; ++i) {
        Carrying(withQty, 1.0);
        Carrying(without, 1.0);
    }
    // A row with DuplicateMark 0 is shown; the comparison adds 1 for each of these. Repeats stay
    // in the vector and are only marked.
    auto shown = [](const std::vector<AttributeClass*>& rows) {
        int n = 0;
        for (const AttributeClass* r : rows)
            n += r->DuplicateMark == 0;
        return n;
    };
    // The template is collected as "p" and gathered as "P", so its name is found whatever its
    // case.
    std::vector<AttributeClass*> rows = BOM_GatherRows(BOM_CollectAttributedEntities("p", false), "P");
    ASSERT_EQ(rows.size(), 3u);
    // The marks and the quantity are read after the sums have been computed: all three rows are
    // still there, one is shown, and it counts 3.
    BOM_ComputeSums(rows);
    EXPECT_EQ(shown(rows), 1);
    EXPECT_EQ(rows[0]->GetQuantity(), 3);
    rows = BOM_GatherRows(BOM_CollectAttributedEntities("Q", false), "Q");
    BOM_ComputeSums(rows);
    EXPECT_EQ(shown(rows), 3);
}

TEST_F(BomTest, SumsMultiplyTheStoredFieldBeforeThemAndRowsAreNumbered) {
    const AttributeClass tmpl = Template(
        "W", {{"Item", kBomIndex}, {"Part", kBomString}, {"Qty", kBomQty}, {"Weight", kBomWeight},
              {"Total", kBomSum}});
    // Two equal bolts of weight 2.5 and one nut of 4.0 give one repeated and one single row.
    EntData* a = Carrying(tmpl, 2.5, "bolt");
    Carrying(tmpl, 2.5, "bolt");
    EntData* c = Carrying(tmpl, 4.0, "nut");
    const std::vector<EntData*> entities = BOM_CollectAttributedEntities("W", false);
    // The values are refreshed before the rows are added up, because the sums multiply the weight
    // stored in the field.
    for (EntData* e : entities)
        BOM_RefreshValues(e);
    const std::vector<AttributeClass*> rows = BOM_GatherRows(entities, "W");
    BOM_ComputeSums(rows);
    BOM_AssignIndexes(rows);
    // The bolts give 2 x 2.5 = 5, and the nut's quantity is 1, so its sum is its own weight.
    EXPECT_DOUBLE_EQ(rows[0]->Fields[4].value, 2 * 2.5);
    EXPECT_DOUBLE_EQ(rows[2]->Fields[4].value, 4.0);
    EXPECT_EQ(rows[0]->Fields[0].value, 1);
    EXPECT_EQ(rows[1]->Fields[0].value, 1);  // the repeat takes its first equal's number
    // The number skips the repeat: the nut is the third row but the second one shown.
    EXPECT_EQ(rows[2]->Fields[0].value, 2);
    EXPECT_EQ(BOM_GetIndexText(c, "w"), "2");
    // An entity without an attribute of that name gives an empty text and not a number.
    EXPECT_EQ(BOM_GetIndexText(a, "other"), "");
}

TEST_F(BomTest, ColumnWidthsGoInStepsOfFiveCharacters) {
    struct Case {
        size_t longest;
        double width;
    };
    // The longest entry is taken to the next multiple of five above it: 4 becomes 5, 5 becomes 10
    // and 10 becomes 15. Each character is 0.7 of the text height wide, so ten characters need 15
    // x 0.25 x 0.7 = 2.625. An empty column still gets five characters.
    const Case cases[] = {{10, 15 * 0.25 * 0.7}, {4, 5 * 0.25 * 0.7}, {5, 10 * 0.25 * 0.7},
                          {0, 5 * 0.25 * 0.7}};
    for (const Case& c : cases) {
        // The field has an empty name, so the text alone decides the width.
        AttributeClass row = Template("T", {{"", kBomString}});
        row.Fields[0].text = std::string(c.longest, 'x');
        const std::vector<double> w = BOM_ComputeColumnWidths({&row}, 0.25);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_NEAR(w[0], c.width, 1e-12) << c.longest;
    }
    // The field name counts as an entry.
    AttributeClass named = Template("T", {{"Description", kBomString}});
    // "Description" has 11 characters, which go up to 15 and give 2.625.
    EXPECT_NEAR(BOM_ComputeColumnWidths({&named}, 0.25)[0], 2.625, 1e-12);
}

// ---- the table -----------------------------------------------------------------------------

TEST_F(BomTest, TheTableLaysOutItsGridHeadingAndRowsFromTheAnchor) {
    const AttributeClass tmpl = Template("P", {{"Part", kBomString}, {"Qty", kBomQty}});
    Carrying(tmpl, 1.0, "bolt");
    Carrying(tmpl, 1.0, "bolt");
    Carrying(tmpl, 1.0, "nut");
    for (int16_t topDown : {1, 0}) {
        BomTableSettings settings;
        settings.textHeight = 0.25;
        settings.topDown = topDown;
        std::vector<EntData*> made;
        AttributeClass* table = BOM_BuildTable(tmpl, Pt3D(10, 20, 0), settings, &made);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Header.subtype, kBomTableSubtype);
        // The table's attribute holds the two fields of the template, followed by eight more that
        // describe the table. Its own fields are therefore addressed as 2 + n.
        ASSERT_EQ(table->Count, 2 + 8);
        EXPECT_EQ(table->Fields[2 + 3].value, 2);  // shown rows
        EXPECT_EQ(table->Fields[2 + 5].value, 0.25);
        const std::vector<MadeEntity*> lines = Of(made, "line");
        // Three vertical lines, then four horizontal ones (two rows and a heading).
        ASSERT_EQ(lines.size(), 7u);
        // A row is twice the text height. The heading and two shown rows make 1.5, so the table
        // reaches from y = 20 down to 18.5.
        const double h = 0.5, height = 3 * h;
        ExpectNear(lines[0]->Pts[1], Pt3D(10, 20, 0));
        ExpectNear(lines[0]->Pts[0], Pt3D(10, 20 - height, 0));
        EXPECT_EQ(lines[0]->Weight, 2.0);
        EXPECT_EQ(lines[2]->Weight, 2.0);
        // The horizontal lines have indexes 3 to 6 and go from the bottom up: 18.5, 19, 19.5 and
        // 20. Index 5 is therefore the line at 19.5, between the heading and the rows.
        EXPECT_EQ(lines[5]->Weight, 3.0);  // the rule under the heading
        EXPECT_EQ(lines[4]->Weight, 0.0);
        MadeEntity* heading = TextOf(made, "Part");
        MadeEntity* bolt = TextOf(made, "bolt");
        MadeEntity* nut = TextOf(made, "nut");
        ASSERT_TRUE(heading && bolt && nut);
        EXPECT_TRUE(heading->Heading);
        EXPECT_FALSE(bolt->Heading);
        // The text stands 0.1333 of a row above the lower line of its cell, here at 19.5 +
        // 0.06665. The heading stays at the top whichever way the rows run.
        EXPECT_NEAR(heading->Pts[0].y, 20 - h + 0.1333 * h, 1e-9);
        // Row 1 (bolt, 2 of them) is under the heading with the switch on, at the bottom off.
        EXPECT_NEAR(bolt->Pts[0].y, topDown ? 20 - 2 * h + 0.1333 * h : 20 - 3 * h + 0.1333 * h,
                    1e-9);
        EXPECT_GT(heading->Pts[0].y, nut->Pts[0].y);
        // The two bolts share one row, so their quantity appears as the text "2".
        EXPECT_NE(TextOf(made, "2"), nullptr);
        // The entities built for made are the caller's to delete, and each round of the loop
        // builds its own set.
        for (EntData* e : made)
            delete e;
    }
}

TEST_F(BomTest, NoAttributedEntityMakesNoTable) {
    const AttributeClass tmpl = Template("P", {{"Part", kBomString}});
    std::vector<EntData*> made;
    EXPECT_EQ(BOM_BuildTable(tmpl, Pt3D(0, 0, 0), BomTableSettings(), &made), nullptr);
    EXPECT_TRUE(made.empty());
    // The list of made entities is optional, and null is passed for it here.
    EXPECT_EQ(BOM_PlaceTable(tmpl, Pt3D(0, 0, 0), BomTableSettings(), nullptr), 0);
    EXPECT_EQ(BOM_PlaceBalloons(tmpl), 0);
}

TEST_F(BomTest, AnchorCornersPlaceTheLowerLeftCorner) {
    const Pt3D a(10, 20, 0);
    struct Case {
        int16_t corner;
        Pt3D origin;
    };
    // The table is 4 wide and 3 high. Corner 1 puts the anchor at the upper left, 2 at the upper
    // right, 3 at the lower right and 4 at the lower left; the origin moves left by 4 or down by 3
    // to suit. An unknown corner such as 9 counts as 1.
    const Case cases[] = {{1, Pt3D(10, 17, 0)}, {2, Pt3D(6, 17, 0)}, {3, Pt3D(6, 20, 0)},
                          {4, Pt3D(10, 20, 0)}, {9, Pt3D(10, 17, 0)}};
    for (const Case& c : cases)
        ExpectNear(BOM_TableOrigin(a, c.corner, 4, 3), c.origin);
}

TEST_F(BomTest, TheTableAttributeRebuildsAtTheTopLeftCornerAfterTheCommandEnds) {
    const AttributeClass tmpl = Template("P", {{"Part", kBomString}, {"Qty", kBomQty}});
    EntData* bolt = Carrying(tmpl, 1.0, "bolt");
    BomTableSettings settings;
    // With the anchor at the lower right, the upper left corner is a different point. A rebuild
    // that started from the wrong one would show up as a moved table.
    settings.anchorCorner = 3;
    std::vector<EntData*> made;
    ASSERT_GT(BOM_PlaceTable(tmpl, Pt3D(10, 20, 0), settings, &made), 0);
    // The first line made is the left edge, and its second point is the upper end.
    const Pt3D topLeft = Of(made, "line")[0]->Pts[1];
    // Between commands the links of the bill of materials stay.
    FlattenDocumentHistory();
    ASSERT_NE(BOM_FindAttribute(bolt, "P"), nullptr);
    BOM_FindAttribute(bolt, "P")->Fields[0].text = "screw";
    // The washer carries the same template but is added after the table was placed, so it is not
    // among the table's sources.
    Carrying(tmpl, 1.0, "washer");
    AttributeClass* table = nullptr;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (auto* a = dynamic_cast<AttributeClass*>(n->GetEnt()); a && a->Header.subtype == 2)
            table = a;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Changed(), 1);
    // The old entities are marked deleted but still exist, so the pointers in made can be read
    // here.
    for (EntData* e : made)
        EXPECT_EQ(e->Header.deleted, 2);
    std::vector<EntData*> rebuilt;
    EntData* child = nullptr;
    // Children are numbered from 1, and GetChild ends the loop when there is no further one.
    // Deleted children are passed over, so entities of the former table cannot be mistaken for
    // rebuilt ones.
    for (int32_t n = 1; LinkMgr::GetChild(table->Links, LINK_ATT_BOM_TABLE, n, &child); ++n)
        if (child->Header.deleted == 0)
            rebuilt.push_back(child);
    ASSERT_FALSE(rebuilt.empty());
    ExpectNear(Of(rebuilt, "line")[0]->Pts[1], topLeft);
    EXPECT_NE(TextOf(rebuilt, "screw"), nullptr);
    // Only the table's own sources are its rows: the washer came later.
    EXPECT_EQ(TextOf(rebuilt, "washer"), nullptr);
    // The only bolt was renamed, so its old text must be gone from the rebuilt table.
    EXPECT_EQ(TextOf(rebuilt, "bolt"), nullptr);
}

// ---- the text file -------------------------------------------------------------------------

TEST_F(BomTest, TheExportWritesTabSeparatedLinesWithCrLfInTheCLocale) {
    const AttributeClass tmpl =
        Template("P", {{"Part", kBomString}, {"Qty", kBomQty}, {"Odd", kBomUnknown}});
    const std::string path = dir_.file("bom.txt");
    EXPECT_EQ(BOM_ExportTable(tmpl, path), BomExportResult::NoEntities);
    // With nothing to write, the file must not even be created.
    EXPECT_FALSE(std::filesystem::exists(path));
    for (int i = 0; i < 3; ++i)
        Carrying(tmpl, 1.0, "bolt");
    Carrying(tmpl, 1.0, "nut");
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // Under a German locale where one is installed: numbers keep their decimal point.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(BOM_ExportTable(tmpl, path), BomExportResult::Written);
    std::setlocale(LC_ALL, before.c_str());
    // Each cell ends with a tab, the last one too. The field of unknown kind has its name in the
    // heading but writes no cell, so the rows have one tab fewer than the heading. The three bolts
    // are one line with quantity 3.
    EXPECT_EQ(zdtest::ReadFileBytes(path),
              "Part\tQty\tOdd\t\r\nbolt\t3.000000\t\r\nnut\t1.000000\t\r\n");
    // Missing folders are not created; the export reports that it cannot open the file.
    EXPECT_EQ(BOM_ExportTable(tmpl, dir_.file("no/such/folder/bom.txt")),
              BomExportResult::CannotOpen);
}

// ---- balloons ------------------------------------------------------------------------------

TEST_F(BomTest, BalloonsCarryTheRowNumberOrNothing) {
    const AttributeClass numbered = Template("N", {{"Item", kBomIndex}, {"Part", kBomString}, {"Qty", kBomQty}});
    const AttributeClass plain = Template("U", {{"Part", kBomString}});
    // The template has no weight field, so the different positions do not keep the two bolts from
    // being equal.
    Carrying(numbered, 1.0, "bolt");
    Carrying(numbered, 2.0, "nut");
    Carrying(numbered, 3.0, "bolt");
    Carrying(plain, 4.0);
    // Every entity gets a balloon, repeats included, so three entities with two row numbers give
    // three.
    EXPECT_EQ(BOM_PlaceBalloons(numbered), 3);
    EXPECT_EQ(BOM_PlaceBalloons(plain), 1);
    std::vector<EntData*> all;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        all.push_back(n->GetEnt());
    const std::vector<MadeEntity*> balloons = Of(all, "balloon");
    ASSERT_EQ(balloons.size(), 4u);
    // The balloons stand in the document in the order they were placed. Both bolts show "1", and
    // the template without an index field gives an empty text.
    const std::string texts[] = {"1", "2", "1", ""};
    // The balloon lies one unit from its tip along the diagonal, which is sqrt(0.5), about 0.707,
    // in both x and y.
    const double s = std::sqrt(0.5);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(balloons[i]->Text, texts[i]) << i;
        ExpectNear(balloons[i]->Pts[1] - balloons[i]->Pts[0], Pt3D(s, s, 0));
    }
}

}  // namespace
