// The drawing import's text converters (the text codes, single-line texts, MTEXT, attributes),
// block references as symbol instances, hatches and tables exploded into their block, and the
// kinds that make nothing; over drawings built here and over the files ezdxf wrote
// (tools/make_dxf_text_block_fixtures.py, and the hatches of tools/make_dxf_acis_fixtures.py).
#include <gtest/gtest.h>

#include "drafting/poly_class.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/istring.h"
#include "base/log.h"
#include "base/qen_list.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/drawing/database.h"
#include "files/drawing/host_services.h"
#include "files/dwgdxf/converters_blocks.h"
#include "files/dwgdxf/converters_texts.h"
#include "files/dwgdxf/db_dumper.h"
#include "files/dwgdxf/import_losses.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/import_helpers.h"
#include "model/model_test_support.h"
#include "prefs/prefs_store.h"

namespace {

using namespace drawing;

constexpr double kPi = 3.14159265358979323846;

// Copies the text of each logged record into a vector it does not own. The vector has to outlive
// the appender; in the fixture below it is the member log_, and TearDown resets the log manager
// before the fixture is destroyed.
class LogLines : public Log::IAppender {
public:
    explicit LogLines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// Counts lines, not occurrences: a line that holds the text twice still adds one.
int CountContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines)
        n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Point 0 is where a text or a symbol instance stands; for a line, points 0 and 1 are its two
// ends. GetPts writes into the local point, so the result does not depend on the entity's
// lifetime.
Pt3D PointOf(const EntData* e, int32_t i) {
    Pt3D p;
    e->GetPts(&p, i);
    return p;
}

// Whether the point lies within 1e-9 of (x, y, z).
::testing::AssertionResult At(const Pt3D& p, double x, double y, double z) {
    // Each comparison is false for a NaN, so a coordinate that is not a number fails the check
    // instead of slipping through.
    if (std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9 && std::fabs(p.z - z) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

// The cast is not checked, so the entity must already be known to be a text, from its type or from
// its place in the list.
std::string TextOf(const EntData* e) { return static_cast<const TextClass*>(e)->GetText(); }

// Fixture that runs an import and looks at both of its results, the entities made and the lines
// logged. Walk starts the converter registry, LogLines fills log_ while the import runs, and
// TearDown stops the registry. A test that walks more than once stops the registry itself between
// the walks.
class DwgTextsBlocksTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        LogManager::Instance().AddSink(new Log::Sink(new LogLines(&log_), new Log::LineFormatter));
        // Drops whatever the setup itself logged, so that a test can expect an empty log after a
        // quiet import.
        log_.clear();
    }
    void TearDown() override {
        // Stopping the registry can log a summary, so it comes before the log manager is reset. It
        // also runs in tests that have already stopped the registry or never started it, and must
        // do nothing harmful then.
        registry_.uninitialize();
        LogManager::Reset();
        GeiTest::TearDown();
    }
    // A new document in place of the one there.
    void Fresh() {
        NewDocument();
        LinePattern_Reset();
    }
    // Walks the database with an initialised registry; the list stays the walker's.
    std::vector<EntData*> Walk(DbDumper& walker, const Database& db) {
        // The registry has to be running before the walk, since the converters are reached through
        // it.
        registry_.initialize();
        const qenList* list = walker.ImportDatabase(db);
        // The vector copies the pointers only. The entities are reached through the walker's list,
        // so the walker has to stay alive while a test still reads them.
        std::vector<EntData*> out;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            out.push_back(static_cast<EntData*>(list->GetItem(i)));
        return out;
    }
    // Keeps the order of the input, which the hatch test relies on to tell the boundary's lines
    // from the pattern's.
    static std::vector<EntData*> OfType(const std::vector<EntData*>& items, int32_t type) {
        std::vector<EntData*> out;
        for (EntData* e : items)
            if (e->IsType(type))
                out.push_back(e);
        return out;
    }
    std::vector<EntData*> DocumentOfType(int32_t type) const {
        std::vector<EntData*> out;
        // The document's list can still hold entities marked as deleted, so they are filtered out
        // here and do not spoil the counts.
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (e->GetEnt()->IsType(type) && !e->GetEnt()->IsDeleted(255))
                out.push_back(e->GetEnt());
        return out;
    }

    std::vector<std::string> log_;
    ExProtocolExtension registry_;
};

// ---- text codes ------------------------------------------------------------------------------

TEST(DwgTextCodes, CodesBecomeCharactersAndFormattingGoes) {
    // The degree, plus-minus and diameter signs as single bytes of the program's 8-bit text.
    // Building them from numbers keeps the test independent of the encoding of this source file.
    const std::string deg(1, static_cast<char>(176)), pm(1, static_cast<char>(177)),
        dia(1, static_cast<char>(216));
    // One input with its expected outcome. mtext selects the parser; flags is the parser's return
    // value, in which 4 stands for underlined and 3 for bold and italic together.
    struct Case {
        const char* text;
        bool mtext;
        std::string parsed;
        int flags;
    };
    // A numeric code takes exactly three digits and wraps at 256: "%%065BC" gives character 65 and
    // then "BC", so "ABC", while "%%300" gives 300 - 256 = 44, a comma. In "100%%%%%d" the first
    // three signs make one "%" and the remaining "%%d" makes the degree sign. The same formatting
    // can differ by parser: "\C1;Red" loses only its code letter as a single-line text, but its
    // whole value as MTEXT.
    const Case cases[] = {
        {"50%%d", false, "50" + deg, 0},
        {"%%D", false, deg, 0},
        {"%%c20", false, dia + "20", 0},
        {"%%%", false, "%", 0},
        {"100%%%%%d", false, "100%" + deg, 0},
        {"%%176", false, deg, 0},
        {"%%065BC", false, "ABC", 0},
        {"%%300", false, std::string(1, static_cast<char>(300 % 256)), 0},
        {"%%p0.1", false, pm + "0.1", 0},
        {"%%uTitle%%u", false, "Title", 4},
        {"%%x stays", false, "%%x stays", 0},
        {"{\\fArial|b0|i0;Hello}", false, "Hello", 0},
        {"{\\fArial|b0|i0;Hello}", true, "Hello", 0},
        {"\\fArial|b0|i0;Hello", true, "Hello", 0},
        {"\\C1;Red", false, "1;Red", 0},
        {"\\C1;Red", true, "Red", 0},
        {"\\LUnder\\l", false, "Under\\l", 0},
        {"\\UUnder", false, "Under", 4},
        {"\\H2.5;Tall", false, "Tall", 0},
        {"\\H2.5 no end", false, "\\H2.5 no end", 0},
        {"\\PSecond", true, "\\PSecond", 0},
        {"\\A1;\\PSecond", true, "\\PSecond", 0},
        // Codes too near the end are left as they are: nothing is read past it.
        {"%%1", false, "%%1", 0},
        {"%%12", false, "%%12", 0},
        {"ab%%12", false, "ab%%12", 0},
        {"%%", false, "%%", 0},
        {"\\C", false, "\\C", 0},
        {"", false, "", 0},
        {"", true, "", 0},
        // The multi-line text's own codes: paragraphs stay the program's line breaks, stacks
        // read across, switches and values go, escaped characters are themselves.
        {"One\\PTwo\\NThree", true, "One\\PTwo\\PThree", 0},
        {"a\\~b", true, "a b", 0},
        {"\\S1/2;\\S+0.1^-0.2; x\\S2^;", true, "1/2+0.1/-0.2 x2", 0},
        {"\\S3#4;", true, "3/4", 0},
        {"\\Lunder\\l over\\O\\o\\Kstruck\\k", true, "under overstruck", 4},
        {"\\fArial|b1|i1|c0|p34;Bold\\fTimes|b0;plain", true, "Boldplain", 3},
        {"\\\\back\\{slash\\}", true, "\\back{slash}", 0},
        {"{\\H2.5x;\\C1;\\c255;red} \\W0.8;\\Q10;\\T1.1;\\pxi-3;plain", true, "red plain", 0},
        {"50%%d {%%uA}", true, "50" + deg + " A", 4},
    };
    for (const Case& c : cases) {
        // The parsers rewrite their argument in place, so each case works on a copy and the
        // literal stays available for the failure message.
        std::string text = c.text;
        std::string font;
        // Only the MTEXT parser reports a font. Both return the style flags and leave the cleaned
        // text in the argument.
        const int flags = c.mtext ? DwgImport_ParseMTextCodes(text, &font) : DwgImport_ParseTextCodes(text);
        EXPECT_EQ(text, c.parsed) << c.text << (c.mtext ? " (MTEXT)" : "");
        EXPECT_EQ(flags, c.flags) << c.text;
    }
    // The first font switch names the font.
    std::string switched = "\\fArial|b0|i0|c0|p34;A\\fTimes;B";
    std::string font;
    DwgImport_ParseMTextCodes(switched, &font);
    EXPECT_EQ(font, "Arial");
    // The database's UTF-8 becomes the program's 8-bit text first.
    std::string sign = DwgImport_ProgramText("\xC3\x98" "20%%p0.1");
    DwgImport_ParseTextCodes(sign);
    EXPECT_EQ(sign, dia + "20" + pm + "0.1");
}

// ---- texts -----------------------------------------------------------------------------------

TEST_F(DwgTextsBlocksTest, TextsKeepTheirPositionHeightAngleAndCodes) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // Returns a reference to the entity now owned by the database, so that a caller can set
    // further properties, as the first call does with the colour.
    auto add = [&](const std::string& s, drawing::Point3 at, double height, double rotation) -> Text& {
        auto t = std::make_unique<Text>();
        t->textString = s;
        t->position = at;
        t->height = height;
        t->rotation = rotation;
        return db->appendEntity(ms, std::move(t));
    };
    // Covers several conversions at once: UTF-8 to 8-bit text, the "%%p" code, a rotation in
    // radians and an indexed colour, where index 1 is red.
    add("\xC3\x98" "20%%p0.1", {1, 2, 0}, 2.5, kPi / 6).color = Color::fromIndex(1);
    add("%%uTitle%%u", {0, 0, 0}, 1, 0);
    // Longer than the program keeps: 300 characters go in and 254 are expected to come out.
    add(std::string(300, 'x'), {0, 0, 0}, 1, 0);
    // An empty string still makes a text entity, standing at its own position.
    add("", {5, 5, 0}, 1, 0);
    auto definition = std::make_unique<AttributeDefinition>();
    definition->textString = "default";
    db->appendEntity(ms, std::move(definition));
    DbDumper walker;
    const std::vector<EntData*> items = Walk(walker, *db);
    // Five entities went in and four come out. The check is an ASSERT because the lines below
    // index the items.
    ASSERT_EQ(items.size(), 4u) << "an attribute definition makes no text";
    for (EntData* e : items) {
        ASSERT_TRUE(e->IsType(QEN_TEXT));
        EXPECT_EQ(e->IsSubType(255), 2);
    }
    auto* first = static_cast<TextClass*>(items[0]);
    // The literal is split after each escape, since the digits that follow would otherwise be read
    // as part of it.
    EXPECT_EQ(TextOf(first), "\xD8" "20\xB1" "0.1");
    EXPECT_NEAR(first->GetHeight(nullptr, true), 2.5, 1e-6);
    // The database holds radians and the program degrees: pi / 6 becomes 30.
    EXPECT_NEAR(first->GetAngle(), 30.0, 1e-4);
    EXPECT_TRUE(At(PointOf(first, 0), 1, 2, 0));
    EXPECT_TRUE(first->Header.lineStyle.GetColor().Equals(RGB8(255, 0, 0)));
    EXPECT_EQ(first->GetStyleFlags(), 0);
    // (Its underline flag is kept by the program's fonts only; the MTEXT case below, in the
    // stroke font, shows it.)
    EXPECT_EQ(TextOf(items[1]), "Title");
    EXPECT_EQ(TextOf(items[2]), std::string(254, 'x'));
    EXPECT_EQ(TextOf(items[3]), "");
    EXPECT_TRUE(At(PointOf(items[3], 0), 5, 5, 0));
}

TEST_F(DwgTextsBlocksTest, MTextStandsOneHeightLowerInTheDefaultFont) {
    // The angles are 0, 60 and 270 degrees. The last one shows that the angle is kept as it is and
    // not brought down to -90.
    for (double rotation : {0.0, kPi / 3, 1.5 * kPi}) {
        SCOPED_TRACE(rotation);
        auto db = createDatabase();
        auto m = std::make_unique<MText>();
        m->location = {10, 20, 0};
        m->textHeight = 2.5;
        // One string for three rules: the colour switch "\C1;" goes with its value, "%%c" becomes
        // the diameter sign, and "\P" stays because it is the program's own line break.
        m->contents = "\\C1;Red %%c5\\PSecond";
        m->setRotation(rotation);
        db->appendEntity(db->modelSpaceId(), std::move(m));
        DbDumper walker;
        const std::vector<EntData*> items = Walk(walker, *db);
        // Stopped here so that the next pass can start it again. The items stay usable, as the
        // walker lives to the end of the pass.
        registry_.uninitialize();
        ASSERT_EQ(items.size(), 1u);
        auto* text = static_cast<TextClass*>(items[0]);
        // The text height is taken off Y whatever the rotation: 20 - 2.5 = 17.5 at 60 and 270
        // degrees too. The shift does not turn with the text.
        EXPECT_TRUE(At(PointOf(text, 0), 10, 17.5, 0));
        EXPECT_EQ(text->GetFontId(), kFontPlotterId);
        EXPECT_EQ(text->IsSubType(255), 2);
        EXPECT_NEAR(text->GetHeight(nullptr, true), 2.5, 1e-6);
        EXPECT_NEAR(text->GetAngle(), rotation * 180 / kPi, 1e-3);
        EXPECT_EQ(TextOf(text), "Red \xD8" "5\\PSecond");
        EXPECT_EQ(text->GetStyleFlags(), 0);
    }
    auto db = createDatabase();
    auto m = std::make_unique<MText>();
    // The code is used twice, to switch the underline on and off again. The flag describes the
    // whole text, so it stays set although the last code ended the underline.
    m->contents = "%%uTitle%%u";
    db->appendEntity(db->modelSpaceId(), std::move(m));
    DbDumper walker;
    const std::vector<EntData*> items = Walk(walker, *db);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(TextOf(items[0]), "Title");
    EXPECT_EQ(static_cast<TextClass*>(items[0])->GetStyleFlags(), 4) << "underlined";
}

// ---- block references ------------------------------------------------------------------------

// A block "Bolt" with one line, and a reference of it with two attributes.
struct BoltDrawing {
    std::unique_ptr<Database> db = createDatabase();
    // Points into db and is valid as long as db is. Tests change the reference through it before
    // they walk the drawing.
    BlockReference* reference = nullptr;
    // With the null handle the reference goes into model space; any other handle names the block
    // that receives it.
    explicit BoltDrawing(Handle owner = kNullHandle) {
        BlockRecord& bolt = db->addBlock("Bolt");
        auto line = std::make_unique<Line>();
        line->end = {1, 0, 0};
        db->appendEntity(bolt.handle(), std::move(line));
        db->addRecord(std::make_unique<Layer>("Parts"));
        auto insert = std::make_unique<BlockReference>();
        insert->block = bolt.handle();
        insert->position = {3, 4, 0};
        insert->scale = {2, 2, 1};
        insert->rotation = kPi / 2;
        // The layer record has to be added before this lookup, or there would be no handle to
        // find.
        insert->layer = db->findRecord(TableKind::Layer, "Parts");
        reference = &db->appendEntity(owner ? owner : db->modelSpaceId(), std::move(insert));
        for (const char* value : {"M6", "20"}) {
            auto a = std::make_unique<Attribute>();
            a->textString = value;
            a->position = {3, 5, 0};
            db->appendAttribute(reference->handle(), std::move(a));
        }
        auto hidden = std::make_unique<Attribute>();
        hidden->textString = "not shown";
        // An invisible attribute must make no text. It is added last, after the two that do.
        hidden->flags = Attribute::kInvisible;
        db->appendAttribute(reference->handle(), std::move(hidden));
        // Closes the reference's run of attributes, so it comes after the last appendAttribute.
        db->setSequenceEnd(reference->handle());
    }
};

TEST_F(DwgTextsBlocksTest, AReferenceBecomesAnInstanceAfterItsAttributeTexts) {
    BoltDrawing drawing;
    DbDumper walker;
    // The checks below depend on this order: 0 the definition, 1 its line, 2 and 3 the attribute
    // texts, 4 the instance. The hidden attribute would have made a sixth item.
    const std::vector<EntData*> items = Walk(walker, *drawing.db);
    // The definition with its line, then the two visible attributes' texts and the instance.
    ASSERT_EQ(items.size(), 5u);
    auto* definition = static_cast<SymbolClass*>(items[0]);
    ASSERT_TRUE(definition->IsType(QEN_SYMBOL) && definition->IsDefinition());
    EXPECT_STREQ(definition->SymbolName(), "Bolt");
    EXPECT_EQ(TextOf(items[2]), "M6");
    EXPECT_EQ(TextOf(items[3]), "20");
    auto* instance = dynamic_cast<SymbolClass*>(items[4]);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->IsInstance());
    SymbolClass* of = nullptr;
    ASSERT_TRUE(SymbolClass::GetInstanceOf(instance, &of));
    EXPECT_EQ(of, definition);
    // The drawing's scale and rotation end up on the instance and not on the definition: (2, 2, 1)
    // and pi / 2, which is 90 degrees.
    EXPECT_TRUE(At(instance->scale, 2, 2, 1));
    EXPECT_NEAR(instance->GetAngle(), 90.0, 1e-9);
    EXPECT_TRUE(At(PointOf(instance, 0), 3, 4, 0));
    // Only the instance is put on the reference's layer.
    const uint16_t parts = ImpFindLayerNumber("Parts");
    // Without this check a layer that was not found could compare equal to a header that also
    // holds the "none" value.
    ASSERT_NE(parts, LAYER_NONE);
    EXPECT_EQ(instance->Header.layer, static_cast<int16_t>(parts));
    EXPECT_NE(items[2]->Header.layer, static_cast<int16_t>(parts));
    EXPECT_NE(items[3]->Header.layer, static_cast<int16_t>(parts));
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty log.
    EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(DwgTextsBlocksTest, NegativeScalesMirrorTheInstance) {
    // The block's line from (0, 0) to (1, 0), placed at the origin.
    const struct {
        // Each case is a scale, a rotation and the expected box. In the third, the line's end (1,
        // 0) is unchanged by the Y mirror and the quarter turn takes it to (0, 1). Had the mirror
        // reversed the sense of the turn, it would end at (0, -1).
        Vector3 scale;
        double rotation;
        double loX, loY, hiX, hiY;
    } cases[] = {
        {{-1, 1, 1}, 0.0, -1, 0, 0, 0},
        {{1, -1, 1}, 0.0, 0, 0, 1, 0},
        {{1, -1, 1}, kPi / 2, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        BoltDrawing drawing;
        // Replaces the scale, turn and position that the constructor set. This works because the
        // walk has not started yet.
        drawing.reference->scale = c.scale;
        drawing.reference->rotation = c.rotation;
        drawing.reference->position = {0, 0, 0};
        DbDumper walker;
        const std::vector<EntData*> items = Walk(walker, *drawing.db);
        registry_.uninitialize();
        Pt3D lo, hi;
        // The instance is the last item, after the definition, the line and the attribute texts.
        // Its extents show scale, mirror and turn together, however the program stores them.
        items.back()->GetExtents(0, &lo, &hi);
        EXPECT_TRUE(At(Pt3D(lo.x, lo.y, 0), c.loX, c.loY, 0)) << c.scale.x << " " << c.rotation;
        EXPECT_TRUE(At(Pt3D(hi.x, hi.y, 0), c.hiX, c.hiY, 0)) << c.scale.x << " " << c.rotation;
    }
}

TEST_F(DwgTextsBlocksTest, InsideABlockOnlyTheInstanceBecomesAMember) {
    BoltDrawing drawing;
    BlockRecord& frame = drawing.db->addBlock("Frame");
    // A second reference of "Bolt" inside "Frame", listed after "Bolt".
    auto insert = std::make_unique<BlockReference>();
    // Looked up by name, because the constructor's own reference to the block record is out of
    // scope here.
    insert->block = drawing.db->findRecord(TableKind::Block, "Bolt");
    BlockReference& inner = drawing.db->appendEntity(frame.handle(), std::move(insert));
    auto a = std::make_unique<Attribute>();
    a->textString = "inner";
    drawing.db->appendAttribute(inner.handle(), std::move(a));
    drawing.db->setSequenceEnd(inner.handle());
    DbDumper walker;
    const std::vector<EntData*> items = Walk(walker, *drawing.db);
    EntData* frameSymbol = nullptr;
    // Nothing inserts "Frame", so the only symbol that can carry this name is its definition.
    for (EntData* e : items)
        if (e->IsType(QEN_SYMBOL) && std::string(static_cast<SymbolClass*>(e)->SymbolName()) == "Frame")
            frameSymbol = e;
    ASSERT_NE(frameSymbol, nullptr);
    int members = 0;
    for (EntData* e : items) {
        // A link of the symbol kind from an item to the definition is what makes the item a member
        // of the block.
        if (!LinkMgr::FindLinkRecord(e, frameSymbol, LINK_SYMBOL))
            continue;
        ++members;
        // Together with the count of 1 this shows that the attribute text did not join the block.
        // The count of "inner" texts below shows that it was still made, outside of it.
        EXPECT_TRUE(e->IsType(QEN_SYMBOL));
    }
    EXPECT_EQ(members, 1);
    int innerTexts = 0;
    for (EntData* e : OfType(items, QEN_TEXT))
        innerTexts += TextOf(e) == "inner" ? 1 : 0;
    EXPECT_EQ(innerTexts, 1);
}

// Blocks that insert blocks listed after them find their definitions; a block that inserts
// itself, directly or through another, loses the insert that closes the cycle, and the import
// log names the cycle.
TEST_F(DwgTextsBlocksTest, NestedBlocksComeInWhateverTheirOrderAndCyclesAreCutAndTold) {
    auto db = createDatabase();
    // The block is looked up by name when the lambda is called, so all five blocks are added
    // before the first insert. The walk still meets "Outer" before "Inner", which is the order
    // under test.
    const auto insert = [&](BlockRecord& into, const char* name) {
        auto ref = std::make_unique<BlockReference>();
        ref->block = db->findRecord(TableKind::Block, name);
        db->appendEntity(into.handle(), std::move(ref));
    };
    BlockRecord& outer = db->addBlock("Outer");
    BlockRecord& inner = db->addBlock("Inner");
    BlockRecord& a = db->addBlock("A");
    BlockRecord& b = db->addBlock("B");
    BlockRecord& self = db->addBlock("Self");
    insert(outer, "Inner");  // listed before its block
    auto line = std::make_unique<Line>();
    line->end = {1, 0, 0};
    db->appendEntity(inner.handle(), std::move(line));
    insert(a, "B");
    insert(b, "A");
    insert(self, "Self");
    insert(db->open<BlockRecord>(db->modelSpaceId()), "Outer");
    // The losses are kept outside the walker and add up over imports, so they are cleared before
    // the walk whose counts are checked.
    DwgImport_ResetLosses();
    DbDumper walker;
    const std::vector<EntData*> items = Walk(walker, *db);
    const auto symbol = [&](const char* name) -> EntData* {
        for (EntData* e : items)
            if (e->IsType(QEN_SYMBOL) && e->IsSubType(1) && std::string(static_cast<SymbolClass*>(e)->SymbolName()) == name)
                return e;
        return nullptr;
    };
    // Counts the items linked to the definition. A null definition counts as 0, so the ASSERT
    // below is what tells a missing symbol from an empty one.
    const auto members = [&](EntData* definition) {
        int n = 0;
        for (EntData* e : items)
            n += definition && LinkMgr::FindLinkRecord(e, definition, LINK_SYMBOL) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(symbol("Outer") && symbol("Inner") && symbol("A") && symbol("B") && symbol("Self"));
    EXPECT_EQ(members(symbol("Outer")), 1) << "the instance of Inner";
    EXPECT_EQ(members(symbol("Inner")), 1);
    // A is made after B, which holds the instance of A's... cut: B's insert of A closes A -> B -> A.
    EXPECT_EQ(members(symbol("A")) + members(symbol("B")), 1);
    // The block's only content was the insert of itself. With that cut, its definition still
    // exists but has no members.
    EXPECT_EQ(members(symbol("Self")), 0);
    const std::string report = DwgImport_LossReport();
    EXPECT_NE(report.find("1 INSERT left out: it closes a cycle of blocks (\"A\" -> \"B\" -> \"A\")"),
              std::string::npos) << report;
    EXPECT_NE(report.find("1 INSERT left out: it closes a cycle of blocks (\"Self\" -> \"Self\")"),
              std::string::npos) << report;
    // Two inserts are cut: the one of "A" inside "B" and the one of "Self" inside itself. The
    // inserts of "Inner", "B" and "Outer" close no cycle and are kept.
    EXPECT_EQ(DwgImport_LeftOutCount(), 2);
}

TEST_F(DwgTextsBlocksTest, AReferenceWithoutItsExactDefinitionMakesNothing) {
    BoltDrawing drawing;
    // The converter is called directly here, without a walker, so the test has to start the
    // registry itself.
    registry_.initialize();
    OdDbEntity_Dumper& converter = DwgConverterFor(*drawing.reference);
    // A definition whose name differs in letter case only.
    qenList list;
    ImpResult r = 0;
    EntData* upper = nullptr;
    ImpCreateSymbol(&r, Pt3D(), "BOLT", &upper);
    list.Append(upper);
    // The definition must match the block's name exactly, so "BOLT" does not serve for "Bolt". It
    // is looked for before any text is made: had the two visible attributes been converted first,
    // the list would hold 3 items and not 1.
    EXPECT_EQ(converter.Convert(*drawing.reference, &list), nullptr);
    EXPECT_EQ(list.GetCount(), 1) << "not even the attribute texts";
    // No definition at all.
    qenList none;
    EXPECT_EQ(converter.Convert(*drawing.reference, &none), nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    // The test frees the symbol it had made. The list still holds the pointer afterwards and must
    // not be read again.
    delete upper;
    EXPECT_TRUE(log_.empty());
}

// ---- hatches ---------------------------------------------------------------------------------

// A hatch over the rectangle (0, 0) to (w, h): rows along the angle, `spacing` apart.
Hatch& AddHatch(Database& db, Handle block, double w, double h, std::vector<Hatch::PatternLine> lines,
                bool polylineLoop = true) {
    auto hatch = std::make_unique<Hatch>();
    Hatch::Loop loop;
    // Counter-clockwise from the origin, so that each corner and the next one form a side.
    const Point2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    if (polylineLoop) {
        loop.flags = Hatch::Loop::kPolyline | Hatch::Loop::kExternal;
        // A bulge of 0 makes the segment that starts at this corner straight.
        for (const Point2& p : corners)
            loop.polyline.push_back({p, 0.0});
    } else {
        // Leaving out kPolyline is what marks the loop as made of edges. Only the container that
        // fits the flags is filled.
        loop.flags = Hatch::Loop::kExternal;
        for (int i = 0; i < 4; ++i) {
            Hatch::Edge e;
            e.start = corners[i];
            // The remainder closes the loop: edge 3 runs from corner 3 back to corner 0.
            e.end = corners[(i + 1) % 4];
            loop.edges.push_back(e);
        }
    }
    hatch->loops.push_back(loop);
    // An empty list of lines stands for a solid fill. This and the pattern name have to be worked
    // out before the list is moved away below.
    hatch->solidFill = lines.empty();
    hatch->patternName = lines.empty() ? "SOLID" : "_USER";
    hatch->patternLines = std::move(lines);
    hatch->color = Color::fromIndex(5);
    return db.appendEntity(block, std::move(hatch));
}

Hatch::PatternLine Rows(double angle, double spacing, std::vector<double> dashes = {}) {
    Hatch::PatternLine line;
    line.angle = angle;
    // The offset leads from one row to the next, at right angles to the rows. For angle 0 and
    // spacing 0.5 it is (0, 0.5); for 45 degrees and 0.5 it is about (-0.354, 0.354). No dashes
    // means an unbroken row; a positive dash is drawn and a negative one is a gap.
    line.offset = {-std::sin(angle) * spacing, std::cos(angle) * spacing};
    line.dashes = std::move(dashes);
    return line;
}

TEST_F(DwgTextsBlocksTest, AHatchExplodesIntoItsPatternLinesInsideTheBoundary) {
    for (bool polylineLoop : {true, false}) {
        SCOPED_TRACE(polylineLoop ? "polyline path" : "edge path");
        auto db = createDatabase();
        const Handle ms = db->modelSpaceId();
        // The boundary as the drawing gives it, four lines of its own.
        const drawing::Point3 c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}};
        for (int i = 0; i < 4; ++i) {
            auto edge = std::make_unique<Line>();
            edge->start = c[i];
            edge->end = c[(i + 1) % 4];
            db->appendEntity(ms, std::move(edge));
        }
        // Rows 0.5 apart over a height of 2 leave y = 0.5, 1.0 and 1.5. Rows at y = 0 and y = 2
        // would lie on the boundary itself and are not expected.
        AddHatch(*db, ms, 4, 2, {Rows(0.0, 0.5)}, polylineLoop);
        AddHatch(*db, ms, 4, 2, {});  // solid: one filled polygon, no lines
        DbDumper walker;
        const std::vector<EntData*> items = Walk(walker, *db);
        // The walk reaches the lines the explode appended and converts them.
        const std::vector<EntData*> lines = OfType(items, QEN_LINE);
        const std::vector<EntData*> fills = OfType(items, QEN_POLYGON);
        ASSERT_EQ(items.size(), lines.size() + 1);
        // The four boundary lines and the three rows. The solid hatch adds the one polygon and no
        // lines.
        ASSERT_EQ(lines.size(), 7u);
        ASSERT_EQ(fills.size(), 1u);
        const auto* fill = static_cast<const PolyClass*>(fills[0]);
        EXPECT_EQ(fill->GetNumPts(), 4);
        EXPECT_NE(fill->FillPattern, 0);
        EXPECT_EQ(fill->ShowOutline, 0);
        EXPECT_TRUE(fill->FillColor.Equals(RGB8(0, 0, 255)));
        std::vector<double> rows;
        // The boundary's lines were appended before the hatches and OfType keeps the order, so the
        // rows start at index 4.
        for (size_t i = 4; i < lines.size(); ++i) {
            const Pt3D a = PointOf(lines[i], 0), b = PointOf(lines[i], 1);
            EXPECT_NEAR((b - a).Length(), 4.0, 1e-9);
            EXPECT_NEAR(a.y, b.y, 1e-12);
            EXPECT_NEAR(std::min(a.x, b.x), 0.0, 1e-9);
            EXPECT_NEAR(std::max(a.x, b.x), 4.0, 1e-9);
            rows.push_back(a.y);
            // The hatch's colour.
            EXPECT_TRUE(lines[i]->Header.lineStyle.GetColor().Equals(RGB8(0, 0, 255)));
        }
        // Sorted because the order in which the rows are made is not part of what is tested.
        std::sort(rows.begin(), rows.end());
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_NEAR(rows[0], 0.5, 1e-9);
        EXPECT_NEAR(rows[1], 1.0, 1e-9);
        EXPECT_NEAR(rows[2], 1.5, 1e-9);
        // Exploding adds to the database and removes nothing: four lines, two hatches and three
        // rows.
        EXPECT_EQ(db->entityCount(ms), 4u + 2u + 3u);
        registry_.uninitialize();
        EXPECT_TRUE(log_.empty()) << log_.front();
    }
}

TEST_F(DwgTextsBlocksTest, HatchPatternsTurnDashStaggerAndFollowArcs) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // Rows at 45 degrees, dashed 0.2 on, 0.1 off, over the rectangle 4 x 2.
    AddHatch(*db, ms, 4, 2, {Rows(kPi / 4, 0.5, {0.2, -0.1})});
    int32_t n = DwgImport_ExplodeHatch(*db, cast<Hatch>(*db->entities(ms).begin()), ms);
    // The rows' total length is about the area over the spacing, 8 / 0.5 = 16, and a dash with its
    // gap takes 0.3, so about 53 pieces are likely. The loose bound only makes sure that the loop
    // below has something to check.
    EXPECT_GT(n, 20);
    int seen = 0;
    for (Entity& e : db->entities(ms)) {
        // The hatch stays in the block beside its lines, so it is skipped here.
        const auto* line = tryCast<Line>(&e);
        if (!line)
            continue;
        ++seen;
        const Vector3 d = line->end - line->start;
        const double length = std::sqrt(d.dot(d));
        // An upper bound and not an equality, since the boundary can cut a dash short.
        EXPECT_LE(length, 0.2 + 1e-9);
        EXPECT_NEAR(std::fabs(d.x), std::fabs(d.y), 1e-9) << "along 45 degrees";
        for (const drawing::Point3& p : {line->start, line->end}) {
            EXPECT_GE(p.x, -1e-9);
            EXPECT_LE(p.x, 4 + 1e-9);
            EXPECT_GE(p.y, -1e-9);
            EXPECT_LE(p.y, 2 + 1e-9);
        }
    }
    EXPECT_EQ(seen, n);

    // Rows 1 apart whose offset also moves 0.25 along them: each row's dashes (0.5 on, 0.5
    // off) start a quarter further on than the row's below.
    auto staggered = createDatabase();
    Hatch::PatternLine brick = Rows(0.0, 1.0, {0.5, -0.5});
    brick.offset = {0.25, 1.0};
    Hatch& bricks = AddHatch(*staggered, staggered->modelSpaceId(), 4, 3.5, {brick});
    // Rows lie at y = 1, 2 and 3, and their dashes start at 0.25, 0.5 and 0.75 plus whole numbers.
    // The first two rows have four whole dashes each. In the third, the dash from -0.25 to 0.25 is
    // cut to 0 ... 0.25 and the one from 3.75 is cut at 4, which makes five pieces.
    EXPECT_EQ(DwgImport_ExplodeHatch(*staggered, bricks, staggered->modelSpaceId()), 4 + 4 + 5);
    for (Entity& e : staggered->entities(staggered->modelSpaceId()))
        if (const auto* line = tryCast<Line>(&e)) {
            const double x = std::min(line->start.x, line->end.x), y = line->start.y;
            // Takes the row's own shift off the start: at y = 3 a dash starting at 1.75 gives 1.75
            // - 0.75 = 1, so phase 0. Adding 10 keeps the argument positive, because fmod takes
            // the sign of its first argument. A phase just below 1 is the same start after
            // rounding, and x near 0 is a dash cut by the left side.
            const double phase = std::fmod(x - 0.25 * y + 10.0, 1.0);
            EXPECT_TRUE(x < 1e-9 || phase < 1e-9 || phase > 1 - 1e-9) << x << ", " << y;
            EXPECT_LE(std::fabs(line->end.x - line->start.x), 0.5 + 1e-9);
        }

    // A circle of radius 1 as a polyline path of two half circles (bulge 1): rows stay inside it.
    auto circle = createDatabase();
    auto hatch = std::make_unique<Hatch>();
    Hatch::Loop loop;
    loop.flags = Hatch::Loop::kPolyline;
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees. The second
    // vertex's bulge leads back to the first and closes the circle.
    loop.polyline = {{{-1, 0}, 1.0}, {{1, 0}, 1.0}};
    hatch->loops.push_back(loop);
    hatch->solidFill = false;
    hatch->patternLines = {Rows(0.0, 0.25)};
    Hatch& round = circle->appendEntity(circle->modelSpaceId(), std::move(hatch));
    // Rows at multiples of 0.25 strictly between -1 and 1 make seven. At y = -1 and 1 a row would
    // only touch the circle and has no length.
    n = DwgImport_ExplodeHatch(*circle, round, circle->modelSpaceId());
    EXPECT_EQ(n, 7);  // y = -0.75 ... 0.75
    for (Entity& e : circle->entities(circle->modelSpaceId()))
        if (const auto* line = tryCast<Line>(&e)) {
            // Each end lies on the unit circle itself, so the arcs are not crossed as coarse
            // chords.
            EXPECT_NEAR(line->start.x * line->start.x + line->start.y * line->start.y, 1.0, 1e-6);
            EXPECT_NEAR(line->end.x * line->end.x + line->end.y * line->end.y, 1.0, 1e-6);
        }
}

TEST_F(DwgTextsBlocksTest, AHatchThatGivesNoLinesIsCountedInOneReport) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // Rows far closer than the generation lays over a boundary, twice.
    AddHatch(*db, ms, 4, 2, {Rows(0.0, 1e-6)});
    // Over a height of 2 this spacing means about two million rows, and the 1e-8 hatch further
    // down about two hundred million. Only the latter is expected in the log as a pattern line of
    // too many rows, although neither gives any lines.
    AddHatch(*db, ms, 4, 2, {Rows(0.0, 1e-6)});
    AddHatch(*db, ms, 4, 2, {Rows(0.0, 1.0)});
    // Rows so close that crossing them with the boundary would take hours: left out, reported.
    AddHatch(*db, ms, 4, 2, {Rows(0.0, 1e-8)});
    // A damaged arc edge (its angles far beyond a turn, or not numbers) closing a path: the
    // path is taken as far as it goes, without endless steps.
    for (double start : {1e300, std::nan("")}) {
        // Built from edges, since a polyline loop has no edge to replace. The returned reference
        // is to the hatch in the database, so the change below reaches the import.
        Hatch& damaged = AddHatch(*db, ms, 4, 2, {Rows(0.0, 1.0)}, false);
        Hatch::Edge arc;
        arc.type = Hatch::Edge::Type::CircularArc;
        arc.center = {2, 2};
        arc.radius = 2;
        arc.startAngle = start;
        arc.endAngle = 0.0;
        // Edge 2 is the top side, from (4, 2) to (0, 2). With the arc in its place the boundary no
        // longer closes as a rectangle, and the hatch is expected to give no lines.
        damaged.loops[0].edges[2] = arc;
    }
    // A pattern line of damaged values beside a whole one: the hatch comes in with the one.
    std::vector<Hatch::PatternLine> mixed = {Rows(0.0, 1.0), Rows(std::nan(""), 1.0)};
    AddHatch(*db, ms, 4, 2, mixed);
    DwgImport_ResetLosses();
    DbDumper walker;
    // One row at y = 1 from the hatch with spacing 1.0, and one from the mixed hatch. The other
    // five give none: the two at 1e-6, the one at 1e-8 and the two with a damaged arc.
    EXPECT_EQ(OfType(Walk(walker, *db), QEN_LINE).size(), 2u);
    EXPECT_EQ(CountContaining(log_, "a pattern line of too many rows over its boundary was left out"), 1);
    // The import log counts them: the hatches that gave no lines (their reasons apart), and
    // the one that lost a damaged pattern line.
    const std::string report = DwgImport_LossReport();
    // The line break in the searched text makes sure that the reason ends there and that nothing
    // is added to it.
    EXPECT_NE(report.find("5 HATCH left out: its pattern gives no lines inside its boundary\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("1 HATCH changed: a pattern line of too many rows over its boundary was left out\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("1 HATCH changed: a pattern line of values that are no numbers was left out\n"),
              std::string::npos)
        << report;
    log_.clear();
    // The summary of hatches without lines is written when the registry stops. That is why the
    // test stops it here, with the log just cleared, and does not leave it to TearDown.
    registry_.uninitialize();
    ASSERT_EQ(CountContaining(log_, "Hatches whose pattern gave no lines: 5"), 1);
}

TEST_F(DwgTextsBlocksTest, PatternLinesBeyondTheLimitAreCutWithOneReport) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // Two families of 60000 rows each.
    AddHatch(*db, ms, 1, 60000, {Rows(0.0, 1.0), Rows(0.0, 1.0)});
    const auto& hatch = cast<Hatch>(*db->entities(ms).begin());
    // A family has about 60000 rows and stays below the limit alone; the two together exceed it.
    // The limit therefore applies to the whole hatch and not to each pattern line.
    EXPECT_EQ(DwgImport_ExplodeHatch(*db, hatch, ms), kHatchMaxLines);
    // The hatch itself and exactly as many lines as the limit allows: the cut keeps what was made
    // up to there.
    EXPECT_EQ(db->entityCount(ms), 1u + static_cast<size_t>(kHatchMaxLines));
    EXPECT_EQ(CountContaining(log_, "pattern lines beyond 100000 were left out"), 1);
}

// ---- tables ------------------------------------------------------------------------------------

TEST_F(DwgTextsBlocksTest, ATableExplodesIntoItsBlockWithTheTablesPen) {
    auto db = createDatabase();
    auto dashed = std::make_unique<Linetype>("DASHED");
    const Handle dashedId = db->addRecord(std::move(dashed)).handle();
    // The program's own table needs a pattern under the linetype's name, because the import is
    // checked below against what that name finds there.
    LinePattern_Add("DASHED", "__ __", 2, std::vector<double>{0.5, -0.25}.data());
    // The 2 x 2 table's block: three lines of its grid and the four cell texts.
    BlockRecord& graphics = db->addBlock("*T1");
    for (double y : {0.0, 1.0, 2.0}) {
        auto line = std::make_unique<Line>();
        line->start = {0, y, 0};
        line->end = {4, y, 0};
        db->appendEntity(graphics.handle(), std::move(line));
    }
    for (int cell = 0; cell < 4; ++cell) {
        auto text = std::make_unique<MText>();
        text->contents = "C" + std::to_string(cell);
        // Two cells a row: cell 3 lies at x = 0.1 + 2 = 2.1 and y = 0.9 + 1 = 1.9. The integer
        // division cell / 2 gives the row.
        text->location = {0.1 + 2.0 * (cell % 2), 0.9 + (cell / 2), 0};
        text->textHeight = 0.5;
        db->appendEntity(graphics.handle(), std::move(text));
    }
    auto table = std::make_unique<Table>();
    table->block = graphics.handle();
    table->rowCount = table->columnCount = 2;
    // Moves the layout well away from the block's own coordinates, which lie between x = 0 and 4,
    // so that the check at the end can tell the two apart.
    table->position = {10, 0, 0};
    table->color = Color::fromIndex(3);
    table->lineWeight = 50;
    table->linetype = dashedId;
    db->appendEntity(db->modelSpaceId(), std::move(table));
    // A table whose block is gone.
    auto lost = std::make_unique<Table>();
    // A handle that belongs to no record. This table makes nothing but one log line, and the other
    // table must come in all the same.
    lost->block = 0x7777;
    db->appendEntity(db->modelSpaceId(), std::move(lost));

    DbDumper walker;
    const std::vector<EntData*> items = Walk(walker, *db);
    EXPECT_EQ(CountContaining(log_, "Cannot explode Table object"), 1);
    // The layout's objects: what follows the symbol of "*T1" and its members.
    std::vector<EntData*> layout;
    // The block's own lines and texts also come in, as members of the symbol "*T1", and are marked
    // as consumed. Without this filter each grid line and cell text would be counted twice.
    for (EntData* e : items)
        if (!e->IsType(QEN_SYMBOL) && !e->Header.consumed)
            layout.push_back(e);
    ASSERT_EQ(OfType(layout, QEN_LINE).size(), 3u);
    ASSERT_EQ(OfType(layout, QEN_TEXT).size(), 4u);
    for (EntData* e : layout) {
        EXPECT_TRUE(e->Header.lineStyle.GetColor().Equals(RGB8(0, 255, 0)));
        // The database gives the weight in hundredths of a millimetre: 50 is 0.5 mm, or 50 / 2540
        // = 0.0197 inch. The program holds it here as a negative number.
        EXPECT_FLOAT_EQ(e->Header.lineStyle.GetWeight(), static_cast<float>(-50.0 / 2540));
        EXPECT_EQ(e->Header.lineStyle.GetPattern(), LinePattern_FindByName("DASHED"));
        EXPECT_GE(PointOf(e, 0).x, 10.0 - 1e-9) << "placed by the table's insert";
    }
}

// ---- kinds that make nothing -----------------------------------------------------------------

TEST_F(DwgTextsBlocksTest, KindsThatMakeNothingAreCountedInTheImportLogOnly) {
    auto db = createDatabase();
    const Handle ms = db->modelSpaceId();
    // The block is left empty, so its definition is the one entity the whole import makes.
    BlockRecord& block = db->addBlock("Grid");
    auto minsert = std::make_unique<MInsertBlock>();
    minsert->block = block.handle();
    minsert->rows = minsert->columns = 3;
    db->appendEntity(ms, std::move(minsert));
    auto part = std::make_unique<ProxyEntity>();
    part->originalClassName = "AcAdPart";
    db->appendEntity(ms, std::move(part));
    // A proxy without an original class name is counted with the named one under the same kind,
    // which gives the 2 in the report.
    db->appendEntity(ms, std::make_unique<ProxyEntity>());
    db->appendEntity(ms, std::make_unique<RasterImage>());
    db->appendEntity(ms, std::make_unique<Wipeout>());
    db->appendEntity(ms, std::make_unique<Viewport>());
    db->appendEntity(ms, std::make_unique<FeatureControlFrame>());
    db->appendEntity(ms, std::make_unique<Leader>());
    db->appendEntity(ms, std::make_unique<MLine>());
    db->appendEntity(ms, std::make_unique<Ole2Frame>());
    db->appendEntity(ms, std::make_unique<Shape>());
    db->appendEntity(ms, std::make_unique<ArcAlignedText>());
    // An entity known by its names only. The report uses the first of them, the one from the
    // drawing file.
    db->appendEntity(ms, std::make_unique<GenericEntity>("MESH", "AcDbSubDMesh"));
    // A circle of radius 0: a kind the program has, of which nothing can be made.
    db->appendEntity(ms, std::make_unique<Circle>());
    DwgImport_ResetLosses();
    DbDumper walker;
    const std::vector<EntData*> items = Walk(walker, *db);
    ASSERT_EQ(items.size(), 1u) << "only the symbol of the block";
    EXPECT_TRUE(items[0]->IsType(QEN_SYMBOL));
    EXPECT_TRUE(log_.empty()) << log_.front();
    // Each kind counted, the viewport (no drawing of its own) not.
    const std::string report = DwgImport_LossReport();
    // These are the kind names of the DXF format and not those of the classes: a
    // FeatureControlFrame is reported as TOLERANCE and a RasterImage as IMAGE.
    for (const char* kind : {"MINSERT", "IMAGE", "WIPEOUT", "TOLERANCE", "LEADER", "MLINE", "OLE2FRAME", "SHAPE",
                             "ARCALIGNEDTEXT", "MESH"})
        EXPECT_NE(report.find(std::string("1 ") + kind + " left out: the program has no such kind\n"), std::string::npos)
            << kind << " in:\n" << report;
    EXPECT_NE(report.find("2 ACAD_PROXY_ENTITY left out: the program has no such kind\n"), std::string::npos) << report;
    EXPECT_NE(report.find("1 CIRCLE left out: nothing could be made of its data\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("VIEWPORT"), std::string::npos) << report;
    // Ten kinds once each, two proxies and one circle. The viewport is not among them.
    EXPECT_EQ(DwgImport_LeftOutCount(), 13);
}

// ---- files ezdxf wrote -------------------------------------------------------------------------

TEST_F(DwgTextsBlocksTest, DrawingsOfEzdxfBringTheirTextsInstancesAndHatchLines) {
    for (const char* name : {"texts_blocks_r2000.dxf", "texts_blocks_r2018.dxf"}) {
        SCOPED_TRACE(name);
        // An import adds to the current document, so each file gets a new one; otherwise the
        // counts would include the file before.
        Fresh();
        // With 4 as the second argument the drawing's millimetres are expected in inches, divided
        // by 25.4. The files further down are read with 1 and their coordinates are expected
        // unchanged.
        ASSERT_TRUE(DxfReader_Import(FileSpec(zdtest::FixturePath(std::string("dxf/") + name).c_str()), 4,
                                     true, true, true));
        std::vector<std::string> texts;
        for (EntData* e : DocumentOfType(QEN_TEXT))
            texts.push_back(TextOf(e));
        for (const char* expected : {"\xD8" "20\xB1" "0.1", "Title", "MTEXT 45\xB0", "M6", "20", "M8", "30"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
        // The exact count shows that nothing else became a text, besides finding the seven
        // expected ones.
        EXPECT_EQ(texts.size(), 7u);
        int definitions = 0, instances = 0;
        for (EntData* e : DocumentOfType(QEN_SYMBOL)) {
            auto* s = static_cast<SymbolClass*>(e);
            definitions += s->IsDefinition() && std::string(s->SymbolName()) == "Bolt" ? 1 : 0;
            instances += s->IsInstance() ? 1 : 0;
        }
        EXPECT_EQ(definitions, 1);
        // Both references share the one definition of "Bolt"; each brings two attribute texts of
        // its own.
        EXPECT_EQ(instances, 2);
        // The rectangle's four lines and the five rows of the hatch (y = 8 ... 24 mm), in inches;
        // the block's line; nothing of the solid fill.
        int rows = 0;
        for (EntData* e : DocumentOfType(QEN_LINE)) {
            const Pt3D a = PointOf(e, 0), b = PointOf(e, 1);
            // A row is level, 40 mm long and strictly between y = 5 and 25 mm. The margins leave
            // out level lines at those two heights, which could have the same length.
            if (std::fabs(a.y - b.y) < 1e-9 && std::fabs((b - a).Length() - 40 / 25.4) < 1e-9 &&
                a.y > 5 / 25.4 + 1e-6 && a.y < 25 / 25.4 - 1e-6)
                ++rows;
        }
        EXPECT_EQ(rows, 5);
        EXPECT_EQ(DocumentOfType(QEN_LINE).size(), 4u + 5u + 1u);
    }
    // Texts on their own planes: each stands where it was placed, on the plane of its
    // extrusion, and runs along its rotation in that plane; the attribute on the tilted plane
    // too.
    {
        Fresh();
        ASSERT_TRUE(DxfReader_Import(FileSpec(zdtest::FixturePath("dxf/tilted_texts_r2000.dxf").c_str()), 1,
                                     true, true, true));
        const double c40 = std::cos(40 * kPi / 180), s40 = std::sin(40 * kPi / 180);
        const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
        // The Z axis turned by 40 degrees about X. The expected directions (1, 0, 0) and (0, c40,
        // s40) both lie in the plane it defines, a quarter turn apart.
        const Pt3D tilted(0, -s40, c40);
        // The position tells the texts apart, because four of them read "A". normal is the plane's
        // and runs is the direction of the baseline in the world. For the normal (0, 0, -1) the
        // plane's own X axis is (-1, 0, 0) and its Y axis (0, 1, 0), so a turn of 30 degrees gives
        // (-c30, s30, 0).
        struct Placed {
            const char* text;
            Pt3D at, normal, runs;
        } expected[] = {
            {"A", Pt3D(2, 1, 3), tilted, Pt3D(1, 0, 0)},
            {"A", Pt3D(-1, 4, 2), tilted, Pt3D(0, c40, s40)},
            {"A", Pt3D(0, 3, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
            {"A", Pt3D(3, -2, -1), Pt3D(0, 0, -1), Pt3D(-c30, s30, 0)},
            {"B", Pt3D(5, 6, 1), tilted, Pt3D(1, 0, 0)},
        };
        const std::vector<EntData*> texts = DocumentOfType(QEN_TEXT);
        ASSERT_EQ(texts.size(), std::size(expected));
        for (const Placed& p : expected) {
            SCOPED_TRACE(::testing::PrintToString(p.at.x) + " " + ::testing::PrintToString(p.at.y));
            const TextClass* found = nullptr;
            for (EntData* e : texts)
                if (TextOf(e) == p.text && (PointOf(e, 0) - p.at).Length() < 1e-9)
                    found = static_cast<const TextClass*>(e);
            ASSERT_TRUE(found) << p.text;
            EXPECT_LT((found->normal - p.normal).Length(), 1e-12);
            // The baseline: the text's X axis turned by its angle about its normal.
            Pt3D runs = found->xAxis * (1.0 / found->xAxis.Length());
            const double a = found->GetAngle() * kPi / 180;
            // Turns a vector that is at right angles to the normal: the cross product is the same
            // vector a quarter turn further on, so cosine and sine parts add up to the turned one.
            runs = runs * std::cos(a) + found->normal.Cross(runs) * std::sin(a);
            EXPECT_LT((runs - p.runs).Length(), 1e-6);
            // The axes must form a right-handed set with the normal, and the Y axis must be as
            // long as the X axis.
            EXPECT_LT((found->yAxis - found->normal.Cross(found->xAxis)).Length(), 1e-12);
        }
    }
    // The hand-made drawing of the reader's suite with a table: its block's two lines come in
    // placed by the table's insert at (100, 50).
    {
        Fresh();
        ASSERT_TRUE(DxfReader_Import(FileSpec(zdtest::FixturePath("fuzz/dxf_reader_fuzz/tables_r2000.dxf").c_str()),
                                     1, true, true, true));
        int placed = 0;
        for (EntData* e : DocumentOfType(QEN_LINE)) {
            // Skips the lines that belong to the table block's own symbol, which stay at the
            // block's coordinates.
            if (e->Header.consumed)
                continue;
            const Pt3D a = PointOf(e, 0), b = PointOf(e, 1);
            // Accepts the two lines in either order: 4 long, from x = 100, at y = 50 and y = 49.
            placed += (At(a, 100, 50, 0) && At(b, 104, 50, 0)) || (At(a, 100, 49, 0) && At(b, 104, 49, 0)) ? 1 : 0;
        }
        EXPECT_EQ(placed, 2);
    }
    // The hatches of the other ezdxf drawings give lines too.
    for (const char* name : {"hatches_r2000.dxf", "hatches_r2010.dxf"}) {
        SCOPED_TRACE(name);
        Fresh();
        ASSERT_TRUE(DxfReader_Import(FileSpec(zdtest::FixturePath(std::string("dxf/") + name).c_str()), 1,
                                     true, true, true));
        // A loose lower bound that shows the patterns gave lines at all; the exact geometry is
        // tested on the drawings built above.
        EXPECT_GT(DocumentOfType(QEN_LINE).size(), 10u);
    }
}

}  // namespace
