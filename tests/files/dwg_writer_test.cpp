// The DWG writer of R13 to R2000: the reader's drawings written back and read again give the
// same database (compared through the DXF text of both) and, written again, the same bytes; the
// container's CRCs and the object map; kept kinds by version; the versions refused; the write
// through a temporary file.
#include "files/drawing/dwg/dwg_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/sections.h"
#include "files/drawing/dxf_writer.h"

namespace drawing {
namespace {

std::string Fixture(const std::string& name) { return zdtest::ReadFileBytes(zdtest::FixturePath("dwg/" + name)); }

Version VersionOf(const std::string& name) {
    return name.find("r13") != std::string::npos   ? Version::R13
           : name.find("r14") != std::string::npos ? Version::R14
                                                   : Version::R2000;
}

// The database as the DXF writer sees it: every table, block, entity and object with its
// handle, owner and fields (16 significant digits).
std::string DxfText(const Database& db) {
    DxfWriteOptions o;
    o.version = Version::R2000;
    return writeDxf(db, o);
}

// The first line where two texts differ, with its neighbours, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t line = 0, at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) {
        if (a[at] == '\n')
            ++line;
        ++at;
    }
    const size_t from = a.rfind('\n', at > 200 ? at - 200 : 0);
    return "line " + std::to_string(line) + ":\n" + a.substr(from == std::string::npos ? 0 : from, 400) +
           "\n---- against ----\n" + b.substr(from == std::string::npos ? 0 : from, 400);
}

uint32_t Le32(const std::string& f, size_t at) {
    return static_cast<uint8_t>(f[at]) | static_cast<uint8_t>(f[at + 1]) << 8 | static_cast<uint8_t>(f[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(f[at + 3])) << 24;
}

// ---- read back ------------------------------------------------------------------------------

// Every drawing of the reader's fixtures, written in its own version, reads back to the same
// database; the read-back database written again gives the same bytes.
TEST(DwgWriter, TheReadersDrawingsWriteBackToTheSameDatabaseAndBytes) {
    for (const char* name : {"handmade_r13.dwg", "handmade_r14.dwg", "handmade_r2000.dwg", "entities_r13.dwg",
                             "entities_r14.dwg", "entities_r2000.dwg", "walls_r2000.dwg", "annotations_r13.dwg",
                             "annotations_r14.dwg", "annotations_r2000.dwg"}) {
        SCOPED_TRACE(name);
        const Version v = VersionOf(name);
        const auto db = readDwg(Fixture(name));
        DwgWriteReport report;
        const std::string bytes = writeDwg(*db, v, &report);
        EXPECT_EQ(report.leftOutCount(), 0);
        EXPECT_EQ(bytes.substr(0, 6), acadverName(v));
        std::unique_ptr<Database> back;
        ASSERT_NO_THROW(back = readDwg(bytes));
        EXPECT_EQ(back->handles(), db->handles());
        EXPECT_EQ(back->handseed(), db->handseed());
        const std::string want = DxfText(*db), got = DxfText(*back);
        EXPECT_TRUE(want == got) << FirstDifference(want, got);
        EXPECT_EQ(back->header().dwgVariables, db->header().dwgVariables);
        EXPECT_TRUE(writeDwg(*back, v) == bytes) << "the second write differs";
    }
}

// The database createDatabase gives, with an entity of every kind the layouts cover (the
// entity drawing's), written in each version: the same database comes back.
TEST(DwgWriter, EveryVersionTakesTheEntitiesOfEveryLayout) {
    const auto db = readDwg(Fixture("entities_r2000.dwg"));
    for (Version v : {Version::R13, Version::R14}) {
        SCOPED_TRACE(acadverName(v));
        DwgWriteReport report;
        const std::string bytes = writeDwg(*db, v, &report);
        std::unique_ptr<Database> back;
        ASSERT_NO_THROW(back = readDwg(bytes));
        // What R13 and R14 cannot hold is said; everything else comes back.
        for (Handle h : db->handles()) {
            const Object* o = db->getObject(h);
            const Object* b = back->getObject(h);
            if ( o->isKindOf<GenericEntity>() || o->isKindOf<GenericObject>()) {
                EXPECT_EQ(b, nullptr) << dwg::hexHandle(h);
                continue;
            }
            ASSERT_NE(b, nullptr) << dwg::hexHandle(h) << " " << o->dxfName();
            EXPECT_EQ(b->dxfName(), o->dxfName());
            EXPECT_EQ(b->owner, o->owner) << dwg::hexHandle(h);
        }
        EXPECT_GT(report.leftOutCount(), 0);
    }
}

// ---- the container --------------------------------------------------------------------------

// The object map lists every object once, at the offset where its size starts; each object's
// CRC, each map page's and each section's verify (the reader checks them all; a flipped byte in
// any object is found).
TEST(DwgWriter, TheMapListsEveryObjectOnceAtItsStart) {
    const auto db = readDwg(Fixture("entities_r2000.dwg"));
    const std::string f = writeDwg(*db, Version::R2000);
    // The locators: header variables, classes, map.
    const uint32_t mapAt = Le32(f, 0x19 + 9 * 2 + 1), mapSize = Le32(f, 0x19 + 9 * 2 + 5);
    ASSERT_LE(static_cast<size_t>(mapAt) + mapSize, f.size());
    size_t p = mapAt, pages = 0;
    std::vector<Handle> listed;
    std::vector<size_t> offsets;
    Handle h = 0;
    int64_t at = 0;
    while (true) {
        const size_t size = static_cast<uint8_t>(f[p]) << 8 | static_cast<uint8_t>(f[p + 1]);
        EXPECT_LE(size, dwg::kMapPageLimit);
        if (size == 2)
            break;
        ++pages;
        dwg::BitReader r(reinterpret_cast<const uint8_t*>(f.data()) + p + 2, size - 2, Version::R2000, "map");
        while (r.position() < r.end()) {
            h += static_cast<Handle>(r.readMC());
            at += r.readMC();
            listed.push_back(h);
            offsets.push_back(static_cast<size_t>(at));
        }
        p += size + 2;
    }
    EXPECT_GE(pages, 1u);
    // Every object of the database once, in handle order, each where the one before it ends
    // (its size, its bytes and its CRC).
    EXPECT_EQ(listed, db->handles());
    for (size_t k = 0; k + 1 < offsets.size(); ++k) {
        dwg::BitReader r(reinterpret_cast<const uint8_t*>(f.data()) + offsets[k], 4, Version::R2000, "size");
        const uint32_t n = r.readMS();
        EXPECT_EQ(offsets[k] + r.position() / 8 + n + 2, offsets[k + 1]) << k;
    }
    // Every byte of the objects is under a CRC: flipping one anywhere in them is an error.
    const size_t objectsStart = 0x19 + 9 * 6 + 2 + 16;
    for (size_t at = objectsStart; at < mapAt; at += 97) {
        std::string broken = f;
        broken[at] = static_cast<char>(broken[at] ^ 0x10);
        EXPECT_THROW(readDwg(broken), Error) << "byte " << at;
    }
}

// A map larger than one page: many objects, pages of at most 2032 bytes, every handle found.
TEST(DwgWriter, ManyObjectsFillSeveralMapPages) {
    auto db = createDatabase();
    const Handle model = db->modelSpaceId();
    for (int i = 0; i < 3000; ++i) {
        auto l = std::make_unique<Line>();
        l->start = {double(i), 0, 0};
        l->end = {double(i), 1, 0.5};
        db->appendEntity(model, std::move(l));
    }
    for (Version v : {Version::R13, Version::R14, Version::R2000}) {
        SCOPED_TRACE(acadverName(v));
        const std::string f = writeDwg(*db, v);
        const size_t n = v >= Version::R2000 ? 6 : 5;
        const uint32_t mapAt = Le32(f, 0x19 + 9 * 2 + 1);
        size_t p = mapAt, pages = 0;
        for (size_t size; (size = static_cast<uint8_t>(f[p]) << 8 | static_cast<uint8_t>(f[p + 1])) != 2; p += size + 2) {
            EXPECT_LE(size, dwg::kMapPageLimit);
            ++pages;
        }
        EXPECT_GE(pages, 2u);
        EXPECT_EQ(Le32(f, 0x15), n);
        const auto back = readDwg(f);
        EXPECT_EQ(back->handles(), db->handles());
        EXPECT_EQ(back->entityCount(back->modelSpaceId()), 3000u);
        size_t k = 0;
        for (const Entity& e : back->entities(back->modelSpaceId())) {
            const auto& l = cast<Line>(e);
            EXPECT_EQ(l.start.x, double(k));
            EXPECT_EQ(l.end.z, 0.5);
            ++k;
        }
    }
}

// ---- what the version cannot hold -----------------------------------------------------------

// Kinds kept whole (a proxy entity, a custom object) go back as their bits in the version they
// were read in, and are left out and counted in another.
TEST(DwgWriter, KeptKindsGoBackBitForBitInTheirOwnVersionOnly) {
    const auto db = readDwg(Fixture("entities_r2000.dwg"));
    std::vector<Handle> kept;
    for (Handle h : db->handles()) {
        const Object* o = db->getObject(h);
        if (o->isKindOf<GenericEntity>() || o->isKindOf<GenericObject>())
            kept.push_back(h);
    }
    ASSERT_FALSE(kept.empty()) << "the fixture keeps no kind whole";
    const std::string same = writeDwg(*db, Version::R2000);
    const auto back = readDwg(same);
    for (Handle h : kept) {
        const Object* b = back->getObject(h);
        ASSERT_NE(b, nullptr) << dwg::hexHandle(h);
        EXPECT_EQ(b->rawGroups, db->getObject(h)->rawGroups) << dwg::hexHandle(h);
    }
    DwgWriteReport report;
    const auto older = readDwg(writeDwg(*db, Version::R13, &report));
    int counted = 0;
    for (Handle h : kept) {
        EXPECT_EQ(older->getObject(h), nullptr);
        for (const auto& [name, n] : report.leftOut)
            if (name == db->getObject(h)->dxfName())
                counted = 1;
    }
    EXPECT_EQ(counted, 1);
}

TEST(DwgWriter, VersionsBeforeR13AreRefused) {
    const auto db = createDatabase();
    for (Version v : {Version::R12}) {
        try {
            writeDwg(*db, v);
            ADD_FAILURE() << acadverName(v);
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), ErrorCode::UnsupportedVersion);
            EXPECT_NE(e.description().find(acadverName(v)), std::string::npos) << e.description();
        }
    }
}

// Texts in the drawing's code page, characters outside it as "\U+XXXX", read back as they were.
TEST(DwgWriter, TextsOutsideTheCodePageComeBackWhole) {
    auto db = createDatabase();
    auto t = std::make_unique<Text>();
    t->textString = "Maße ≤ 5 Ω";
    db->appendEntity(db->modelSpaceId(), std::move(t));
    auto layer = std::make_unique<Layer>("Schicht-é");
    db->addRecord(std::move(layer));
    const auto back = readDwg(writeDwg(*db, Version::R2000));
    bool found = false;
    for (const Entity& e : back->entities(back->modelSpaceId()))
        if (const auto* x = tryCast<Text>(&e)) {
            EXPECT_EQ(x->textString, "Maße ≤ 5 Ω");
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_NE(back->findRecord(TableKind::Layer, "Schicht-é"), kNullHandle);
}

// ---- the file -------------------------------------------------------------------------------

TEST(DwgWriter, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (Version version : {Version::R2000, Version::R2004}) {
        SCOPED_TRACE(acadverName(version));
        const auto db = readDwg(Fixture(version == Version::R2000 ? "walls_r2000.dwg" : "walls_r2004.dwg"));
        zdtest::TempDir temp;
        const std::filesystem::path folder = temp.path() / "locked";
        std::filesystem::create_directory(folder);
        const std::string old = (folder / "old.dwg").string();
        ASSERT_TRUE(zdtest::WriteFileBytes(old, "old bytes"));
        ::chmod(folder.c_str(), 0500);
        if (::access(folder.c_str(), W_OK) != 0) {
            try {
                writeDwgFile(*db, old, version);
                ADD_FAILURE() << "the write to a locked folder succeeded";
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), ErrorCode::FileWriteError);
                EXPECT_NE(e.description().find(old), std::string::npos) << e.description();
            }
            EXPECT_EQ(zdtest::ReadFileBytes(old), "old bytes");
        }
        ::chmod(folder.c_str(), 0700);
        size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1u);
        // A folder where the target should be: nothing replaced, no temporary file.
        const std::filesystem::path busy = temp.path() / "busy.dwg";
        std::filesystem::create_directory(busy);
        EXPECT_THROW(writeDwgFile(*db, busy.string(), version), Error);
        EXPECT_TRUE(std::filesystem::is_directory(busy));
        files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 0u);
        // A usable target is written whole.
        writeDwgFile(*db, old, version);
        EXPECT_EQ(readDwgFile(old)->handles(), db->handles());
    }
}

}  // namespace
}  // namespace drawing
