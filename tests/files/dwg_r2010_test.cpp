// DWG files of R2010, R2013 and R2018 (the object layout of R2007 and later in R2004's paged
// container): the UTF-16 texts, the bit-coded object types and the strings stream of the bit
// layer, the objects framed by their three streams and the checks of their sizes, and the
// drawings of tools/make_dwg_fixtures.py read as their DXF twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/paged_writer.h"
#include "files/drawing/dwg/data_store.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/entity_layouts.h"
#include "files/drawing/dwg/layout_context.h"
#include "files/drawing/dwg/objects.h"
#include "files/drawing/dxf_reader.h"
#include "kernel/sat/sat_tokens.h"

namespace drawing {
namespace {

using dwg::BitReader;
using dwg::BitWriter;

std::string Fixture(const std::string& name) {
    std::ifstream in(zdtest::FixturePath("dwg/" + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    return "";
}

const Version kLater[] = {Version::R2007, Version::R2010, Version::R2013, Version::R2018};
const char* const kSuffix[] = {"r2007", "r2010", "r2013", "r2018"};

// ---- the bit layer ---------------------------------------------------------------------------

TEST(DwgLaterBitCodes, TextsAreUtf16InTheStringsStream) {
    const char* texts[] = {"", "Walls", "W\xC3\xA4nde", "\xC3\x98 20 \xC2\xB1" "0,1", "Erste\\Pzweite",
                           "\xF0\x9F\x93\x90 ruler"};  // a character outside the basic plane: a surrogate pair
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        BitWriter main(Version::R2018), strings(Version::R2018);
        main.setStrings(&strings);
        main.writeBS(7);
        main.writeTV(t);
        main.writeBS(9);
        // The text takes a count and two bytes a unit in the strings stream, none in the data.
        EXPECT_EQ(dwg::utf8ToUtf16(t).size() * 16 + (dwg::utf8ToUtf16(t).empty() ? 2 : 10), strings.position());
        BitWriter all(Version::R2018);
        all.append(main);
        all.appendStringStream(strings);
        const std::vector<uint8_t> bytes = all.bytes();
        const dwg::StringStream ss = dwg::locateStringStream(bytes.data(), bytes.size(), 0, all.position(), "test");
        ASSERT_TRUE(ss.present);
        EXPECT_EQ(ss.dataEnd, main.position());
        BitReader s(bytes.data(), bytes.size(), ss.begin, ss.end, Version::R2018, "strings");
        BitReader d(bytes.data(), bytes.size(), 0, ss.dataEnd, Version::R2018, "data");
        d.setStrings(&s);
        EXPECT_EQ(d.readBS(), 7);
        EXPECT_EQ(d.readTV(), t);
        EXPECT_EQ(d.readBS(), 9);
        EXPECT_EQ(s.bitsLeft(), 0u);
    }
    // Unpaired surrogates become U+FFFD; R2004 keeps its code-page texts.
    EXPECT_EQ(dwg::utf16ToUtf8({0x41, 0xD800, 0x42}), "A\xEF\xBF\xBD" "B");
    BitWriter old(Version::R2004);
    old.writeTV("W\xC3\xA4nde");
    EXPECT_EQ(old.position(), 10u + 5 * 8);
}

TEST(DwgLaterBitCodes, LongStringsStreamsTakeAHighSizeWord) {
    // 0x8000 bits and more: the high word comes before the low one, which has 0x8000 set.
    for (size_t units : {size_t(10), size_t(2100), size_t(4000)}) {
        SCOPED_TRACE(units);
        BitWriter main(Version::R2013), strings(Version::R2013);
        main.setStrings(&strings);
        const std::string text(units, 'x');
        main.writeTV(text);
        BitWriter all(Version::R2013);
        all.writeRL(0x12345678);
        all.append(main);
        all.appendStringStream(strings);
        const size_t words = strings.position() >= 0x8000 ? 2 : 1;
        EXPECT_EQ(all.position(), 32 + strings.position() + 16 * words + 1);
        const auto bytes = all.bytes();
        const dwg::StringStream ss = dwg::locateStringStream(bytes.data(), bytes.size(), 32, all.position(), "test");
        EXPECT_EQ(ss.begin, 32u);
        EXPECT_EQ(ss.end - ss.begin, strings.position());
        BitReader s(bytes.data(), bytes.size(), ss.begin, ss.end, Version::R2013, "strings");
        EXPECT_EQ(s.readTU(), text);
    }
    // No texts: one zero bit.
    BitWriter none(Version::R2010);
    none.writeBS(3);
    none.appendStringStream(BitWriter(Version::R2010));
    const auto b = none.bytes();
    const dwg::StringStream ss = dwg::locateStringStream(b.data(), b.size(), 0, none.position(), "test");
    EXPECT_FALSE(ss.present);
    EXPECT_EQ(ss.dataEnd, none.position() - 1);
}

TEST(DwgLaterBitCodes, ObjectTypesTakeTheirBitCodedForm) {
    const struct {
        int16_t type;
        size_t bits;  // 2 + 8 or 2 + 16
    } cases[] = {
        {0x13, 10},    // LINE, a fixed type
        {0x52, 10},    // LAYOUT's fixed type
        {0xFF, 10},
        {0x1F2, 10},   // the proxy entity: 0x1F0 + 2
        {500, 10},     // the first class number
        {0x2EF, 10},   // the last in the 0x1F0 range
        {0x2F0, 18},   // a class number past it: a word
        {0x100, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        BitWriter w(Version::R2018);
        w.writeObjectType(c.type);
        EXPECT_EQ(w.position(), c.bits);
        BitReader r(w.bytes().data(), w.bytes().size(), Version::R2018, "type");
        EXPECT_EQ(r.readObjectType(), c.type);
        // R2004 keeps the bit short.
        BitWriter old(Version::R2004);
        old.writeObjectType(c.type);
        BitReader o(old.bytes().data(), old.bytes().size(), Version::R2004, "type");
        EXPECT_EQ(o.readBS(), c.type);
    }
    // Codes 2 and 3 both give a word.
    BitWriter w(Version::R2010);
    w.writeBB(3);
    w.writeRS(0x0321);
    BitReader r(w.bytes().data(), w.bytes().size(), Version::R2010, "type");
    EXPECT_EQ(r.readOT(), 0x0321);
}

TEST(DwgLaterBitCodes, StringsSizesOutsideTheDataAreErrors) {
    // A flag set with a size longer than the data before it, and a size word that would lie
    // before the object's first bit.
    BitWriter w(Version::R2018);
    w.writeBS(1);
    w.writeRS(500);  // 500 bits of texts claimed, 2 + 16 bits there
    w.writeB(true);
    const auto b = w.bytes();
    EXPECT_NE(ErrorOf([&] { dwg::locateStringStream(b.data(), b.size(), 0, w.position(), "DWG object 2A"); })
                  .find("DWG object 2A"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { dwg::locateStringStream(b.data(), b.size(), 0, w.position(), "x"); }).find("leaves"),
              std::string::npos);
    BitWriter tiny(Version::R2018);
    tiny.writeBits(0x3, 2);
    const auto t = tiny.bytes();
    EXPECT_NE(ErrorOf([&] { dwg::locateStringStream(t.data(), t.size(), 0, 2, "x"); }), "");
    EXPECT_NE(ErrorOf([&] { dwg::locateStringStream(t.data(), t.size(), 0, 9, "x"); }), "");
}

// ---- objects ---------------------------------------------------------------------------------

// An object written for each later version reads back; its texts lie in the strings stream.
TEST(DwgLaterObjects, LayoutRoutinesRoundTripThroughTheThreeStreams) {
    const auto db = readDwg(Fixture("handmade_r2004.dwg"));
    std::vector<dwg::DwgClass> classes;
    int16_t number = 500;
    for (const DrawingClass& c : db->classes())
        classes.push_back({number++, 0, c.application, c.className, c.dxfName, false, int16_t(c.isEntity ? 0x1F2 : 0x1F3)});
    for (Version v : kLater) {
        SCOPED_TRACE(acadverName(v));
        size_t written = 0;
        for (Handle h : db->handles()) {
            const Object& o = *db->getObject(h);
            if (o.isKindOf<GenericObject>() || o.isKindOf<Entity>() || o.isKindOf<BlockRecord>() ||
                o.isKindOf<SymbolTable>())
                continue;
            const Bytes bytes = dwg::encodeObject(o, v, 1252, classes);
            dwg::DecodedObject back = dwg::decodeObject(bytes.data(), bytes.size(), h, v, classes, 1252);
            ASSERT_TRUE(back.object) << o.dxfName();
            EXPECT_EQ(back.object->dxfName(), o.dxfName());
            EXPECT_EQ(back.owner, o.owner) << o.dxfName();
            back.object->owner = back.owner;
            EXPECT_EQ(dwg::encodeObject(*back.object, v, 1252, classes, h), bytes) << o.dxfName();
            if (const auto* l = tryCast<Layer>(&o)) {
                EXPECT_EQ(back.object->isKindOf<Layer>() ? cast<Layer>(*back.object).name() : "", l->name());
            }
            ++written;
        }
        EXPECT_GT(written, 25u);
    }
}

// A layer of R2018 whose strings stream is cut short, or whose handle stream claims more than
// the object, is an error naming the object's handle; checked before any stream is read.
TEST(DwgLaterObjects, StreamSizesAreCheckedAgainstTheObject) {
    Layer layer("W\xC3\xA4nde");
    layer.owner = 2;
    const Handle h = 0x4A;
    for (Version v : kLater) {
        SCOPED_TRACE(acadverName(v));
        Bytes bytes = dwg::encodeObject(layer, v, 1252, {}, h);
        const dwg::DecodedObject ok = dwg::decodeObject(bytes.data(), bytes.size(), h, v, {}, 1252);
        ASSERT_TRUE(ok.object);
        EXPECT_EQ(cast<Layer>(*ok.object).name(), "W\xC3\xA4nde");
        // The strings stream's size word (the 16 bits before the flag at the data's end) made
        // larger than the data before it: the strings are cut short.
        {
            BitReader r(bytes.data(), bytes.size(), v, "x");
            const uint64_t handleBits = v >= Version::R2010 ? r.readUMC() : 0;
            size_t end = bytes.size() * 8 - handleBits;
            if (v < Version::R2010) {
                r.readBS();
                end = static_cast<size_t>(r.readRL());
            }
            Bytes cut = bytes;
            for (size_t bit = end - 17; bit < end - 1; ++bit)  // 0x7FFF: no high word, 32767 bits
                if (bit != end - 17)
                    cut[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
            // The word is little-endian: its high byte's top bit (0x8000) is bit 8 of the run.
            const size_t high = end - 17 + 8;
            cut[high / 8] &= static_cast<uint8_t>(~(0x80 >> (high % 8)));
            const std::string e = ErrorOf([&] { dwg::decodeObject(cut.data(), cut.size(), h, v, {}, 1252); });
            EXPECT_NE(e.find("DWG object 4A"), std::string::npos) << e;
            EXPECT_NE(e.find("strings stream"), std::string::npos) << e;
        }
        // The handle stream's size opens the object: claim more bits than it holds.
        Bytes big = bytes;
        big[0] = 0x7F;  // an unsigned modular char of 127 bits: the object has fewer
        if (big.size() * 8 > 127)
            big.resize(10);
        const std::string e1 = ErrorOf([&] { dwg::decodeObject(big.data(), big.size(), h, v, {}, 1252); });
        EXPECT_NE(e1.find("4A"), std::string::npos) << e1;
        // Cutting the object's last bytes moves the handle stream and the strings flag: the
        // strings' size no longer fits, or the data runs into the handles.
        for (size_t cut = 1; cut + 4 < bytes.size(); ++cut) {
            Bytes shorter(bytes.begin(), bytes.end() - static_cast<ptrdiff_t>(cut));
            const std::string e = ErrorOf([&] { dwg::decodeObject(shorter.data(), shorter.size(), h, v, {}, 1252); });
            if (!e.empty())
                EXPECT_NE(e.find("4A"), std::string::npos) << e;
        }
    }
}

// The LAYOUT objects of the R2018 entity drawing come as class numbers in the 0x1F0 range, the
// entities with fixed types; an object of a class the reader does not know is kept whole under
// its class name.
TEST(DwgLaterObjects, ClassNumberedAndFixedTypesReadAsTheyAreCoded) {
    const auto db = readDwg(Fixture("entities_r2018.dwg"));
    size_t layouts = 0;
    for (Handle h : db->handles())
        if (db->getObject(h)->isKindOf<Layout>())
            ++layouts;
    EXPECT_GE(layouts, 2u);
    const std::vector<dwg::DwgClass> classes = {
        {0x2F3, 0, "ZandorApp", "ZdCustomThing", "ZD_CUSTOM", false, 0x1F3},
    };
    for (Version v : kLater) {
        BitWriter type(v), after(v), body(v), handles(v), strings(v);
        body.setStrings(&strings);
        type.writeObjectType(0x2F3);
        after.writeH({0, 0x77});
        after.writeBS(0);  // no extended data
        body.writeBL(0);
        body.writeB(true);
        if (v >= Version::R2013)
            body.writeB(false);
        body.writeTV("custom text");
        handles.writeH({4, 0x0C});
        const Bytes bytes = dwg::FrameObject(v, type, after, body, handles, &strings);
        const dwg::DecodedObject o = dwg::decodeObject(bytes.data(), bytes.size(), 0x77, v, classes, 1252);
        EXPECT_EQ(o.type, 0x2F3);
        ASSERT_TRUE(o.object);
        EXPECT_EQ(o.object->dxfName(), "ZD_CUSTOM");
        EXPECT_TRUE(o.object->isKindOf<GenericObject>());
    }
    // A line: type 0x13 in two bits and a byte.
    Line line;
    line.end = {3, 4, 0};
    const Bytes bytes = dwg::encodeEntity(line, Version::R2018, 1252, 0x55, kNullHandle, kNullHandle);
    BitReader r(bytes.data(), bytes.size(), Version::R2018, "line");
    r.readUMC();
    EXPECT_EQ(r.readBB(), 0);
    EXPECT_EQ(r.readRC(), 0x13);
}

// Every entity of the annotation drawing written in the layout of R2018, cut short and with bits
// flipped, reads or raises Error: never anything else.
TEST(DwgLaterObjects, CutAndFlippedObjectsNeverCrash) {
    const auto db = readDwg(Fixture("annotations_r2000.dwg"));
    const std::vector<dwg::DwgClass> classes = {
        {600, 0, "ISM", "AcDbRasterImage", "IMAGE", false, 0x1F2},
        {601, 0, "WipeOut", "AcDbWipeout", "WIPEOUT", false, 0x1F2},
    };
    size_t tried = 0;
    for (Handle h : db->handles()) {
        const auto* e = tryCast<Entity>(db->getObject(h));
        if (!e || e->isKindOf<GenericEntity>() || !dwg::writesEntityLayout(*e))
            continue;
        const Bytes bytes = dwg::encodeEntity(*e, Version::R2018, 1252, h, kNullHandle, kNullHandle, kNullHandle,
                                              kNullHandle, classes);
        for (size_t k = 0; k < bytes.size() * 8; k += 7) {
            Bytes flipped = bytes;
            flipped[k / 8] ^= static_cast<uint8_t>(0x80 >> (k % 8));
            for (const Bytes& b : {flipped, Bytes(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(k / 8))}) {
                try {
                    dwg::decodeObject(b.data(), b.size(), h, Version::R2018, classes, 1252);
                } catch (const Error& err) {
                    EXPECT_FALSE(err.description().empty());
                }
                ++tried;
            }
        }
    }
    EXPECT_GT(tried, 1000u);
}

// ---- the drawings ----------------------------------------------------------------------------

TEST(DwgLaterDrawings, TextsReadAsTheirDxfTwins) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/strings.dxf"));
    for (size_t k = 0; k < std::size(kSuffix); ++k) {
        const char* s = kSuffix[k];
        SCOPED_TRACE(s);
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(std::string("strings_") + s + ".dwg"), &notes);
        EXPECT_TRUE(notes.empty()) << notes.front();
        const Handle layer = db->findRecord(TableKind::Layer, "W\xC3\xA4nde");
        ASSERT_NE(layer, kNullHandle);
        EXPECT_EQ(layer, twin->findRecord(TableKind::Layer, "W\xC3\xA4nde"));
        std::vector<std::string> got, want;
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step()) {
            if (const auto* t = tryCast<Text>(&w.object()))
                got.push_back("TEXT " + t->textString);
            if (const auto* m = tryCast<MText>(&w.object()))
                got.push_back("MTEXT " + m->contents);
            EXPECT_EQ(cast<Entity>(w.object()).layer, layer);
        }
        for (EntityWalk w = twin->entities(twin->modelSpaceId()); !w.done(); w.step()) {
            if (const auto* t = tryCast<Text>(&w.object()))
                want.push_back("TEXT " + t->textString);
            if (const auto* m = tryCast<MText>(&w.object()))
                want.push_back("MTEXT " + m->contents);
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(got, (std::vector<std::string>{"TEXT \xC3\x98 20 \xC2\xB1" "0,1", "MTEXT Erste Zeile\\Pzweite Zeile"}));
        EXPECT_EQ(db->header().acadver, acadverName(kLater[k]));
    }
}

// The 3D solids of R2013 and R2018 keep their SAB in the data store, found by the entity's
// handle; without its record a solid converts to nothing and is named in the notes, the rest
// of the drawing reads.
TEST(DwgLaterDrawings, SolidsFindTheirModelerDataInTheDataStore) {
    for (const char* name : {"solids_r2013.dwg", "solids_r2018.dwg"}) {
        SCOPED_TRACE(name);
        const std::string bytes = Fixture(name);
        std::vector<std::string> notes;
        const auto db = readDwg(bytes, &notes);
        EXPECT_TRUE(notes.empty()) << notes.front();
        std::vector<std::string> kinds;
        size_t solids = 0;
        for (EntityWalk w = db->entities(db->modelSpaceId()); !w.done(); w.step()) {
            kinds.push_back(w.object().dxfName());
            if (const auto* m = tryCast<Solid3d>(&w.object())) {
                ++solids;
                ASSERT_FALSE(m->sabData.empty());
                EXPECT_TRUE(m->satData.empty());
                SatFile file;
                std::string error;
                EXPECT_TRUE(SatParseBinary(reinterpret_cast<const char*>(m->sabData.data()), m->sabData.size(), file, error))
                    << error;
                EXPECT_EQ(file.header.asmVersion, 21800);
            }
        }
        EXPECT_EQ(kinds, (std::vector<std::string>{"LINE", "CIRCLE", "3DSOLID", "3DSOLID"}));
        EXPECT_EQ(solids, 2u);

        // The same drawing without its data store.
        dwg::PagedFile paged = dwg::readPagedContainer(bytes);
        std::erase_if(paged.sections, [](const dwg::PagedSection& s) { return s.name == "AcDb:AcDsPrototype_1b"; });
        paged.version = dwgVersion(bytes);
        std::vector<std::string> lost;
        const auto without = readDwg(dwg::writePagedContainer(paged), &lost);
        ASSERT_EQ(lost.size(), 2u);
        EXPECT_NE(lost[0].find("no record in the data store"), std::string::npos) << lost[0];
        size_t lines = 0, bare = 0;
        for (EntityWalk w = without->entities(without->modelSpaceId()); !w.done(); w.step()) {
            lines += w.object().isKindOf<Line>() || w.object().isKindOf<Circle>();
            if (const auto* m = tryCast<Solid3d>(&w.object()))
                bare += !m->hasData();
        }
        EXPECT_EQ(lines, 2u);
        EXPECT_EQ(bare, 2u);

        // A record whose bytes the kernel's codec refuses: the solid has no body, named once.
        dwg::PagedFile spoiled = dwg::readPagedContainer(bytes);
        spoiled.version = dwgVersion(bytes);
        for (dwg::PagedSection& s : spoiled.sections)
            if (s.name == "AcDb:AcDsPrototype_1b") {
                const std::string magic = "ACIS BinaryFile";
                auto it = std::search(s.data.begin(), s.data.end(), magic.begin(), magic.end());
                ASSERT_NE(it, s.data.end());
                *it = 'X';  // the first record's magic
            }
        std::vector<std::string> refused;
        const auto half = readDwg(dwg::writePagedContainer(spoiled), &refused);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find("no SAB the kernel reads"), std::string::npos) << refused[0];
        size_t withBody = 0;
        for (EntityWalk w = half->entities(half->modelSpaceId()); !w.done(); w.step())
            if (const auto* m = tryCast<Solid3d>(&w.object()))
                withBody += m->hasData();
        EXPECT_EQ(withBody, 1u);
    }
}

// A data store whose record, segment or count leaves the section is an error naming the part.
TEST(DwgLaterDrawings, DataStoreRecordsThatLeaveTheirSectionAreErrors) {
    const std::string bytes = Fixture("solids_r2018.dwg");
    const dwg::PagedFile paged = dwg::readPagedContainer(bytes);
    const dwg::PagedSection* s = paged.find("AcDb:AcDsPrototype_1b");
    ASSERT_NE(s, nullptr);
    const Bytes& store = s->data;
    const dwg::DataStore ok = dwg::DataStore::read(store.data(), store.size());
    EXPECT_EQ(ok.size(), 2u);
    auto le32 = [&](const Bytes& b, size_t at) {
        return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
    };
    auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The "_data_" segment is segment 2: its first record's size.
    const size_t index = le32(store, 0x18);
    const size_t dataAt = le32(store, index + 16) + 48;
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* says;
    } cases[] = {
        {"a record longer than its segment", [&](Bytes& b) { put32(b, dataAt, 0x7FFFFFF0); }, "leaves its segment"},
        {"a segment past the end", [&](Bytes& b) { put32(b, index + 8, 0x7FFFFFF0); }, "leaves the section"},
        {"the store's size", [&](Bytes& b) { put32(b, 0x34, 12); }, "size does not match"},
        {"a segment count past the end", [&](Bytes& b) { put32(b, 0x20, 0x10000000); }, "leaves the section"},
        {"a cut header", [&](Bytes& b) { b.resize(20); }, "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = store;
        c.damage(b);
        const std::string e = ErrorOf([&] { dwg::DataStore::read(b.data(), b.size()); });
        EXPECT_NE(e.find(c.says), std::string::npos) << e;
        EXPECT_NE(e.find("data store"), std::string::npos) << e;
    }
}

}  // namespace
}  // namespace drawing
