// The DWG reader's records drawing (tools/make_dwg_fixtures.py, records.dxf and its R2000 and
// R2004 files): true colours with their colour-book names and a transparency on layers, read to
// the values of the DXF twin; the R2004 layout's plot view and viewports, read and written; the
// template's measurement and the auxiliary header of R2000, the sections beside the drawing's of
// R2004 kept as they are, and damaged ones.
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/dwg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/objects.h"
#include "files/drawing/dwg/paged_writer.h"
#include "files/drawing/dwg/sections.h"
#include "files/drawing/dxf_reader.h"

namespace drawing {
namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, not a failure here, so a missing fixture shows up later in whatever parses the result.
std::string Fixture(const std::string& name) {
    std::ifstream in(zdtest::FixturePath("dwg/" + name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Turns a throw into a value the tests can compare: the description of the Error, or an empty
// string when f returned normally. Other exception types pass through to the test framework.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    return "";
}

// Gives the first section of that name, or null. The pointer leads into the database's own list,
// so the database must outlive it, and callers check for null before they dereference.
const std::pair<std::string, Bytes>* SectionOf(const Database& db, const std::string& name) {
    for (const auto& s : db.dwgSections())
        if (s.first == name)
            return &s;
    return nullptr;
}

// Compares raw bytes, so the text is found only where it is stored with one byte per character.
bool Holds(const Bytes& b, const std::string& text) {
    return std::search(b.begin(), b.end(), text.begin(), text.end()) != b.end();
}

// Builds the class list that encodeObject and decodeObject both take. Numbers run from 500 in the
// order of the database's classes, so the third class gets 502. Both calls must be given the same
// list, or a class number written by one would mean another class to the other.
std::vector<dwg::DwgClass> ClassesOf(const Database& db) {
    std::vector<dwg::DwgClass> classes;
    int16_t number = 500;
    for (const DrawingClass& c : db.classes())
        classes.push_back({number++, 0, c.application, c.className, c.dxfName, false, int16_t(c.isEntity ? 0x1F2 : 0x1F3)});
    return classes;
}

TEST(DwgRecords, LayerColoursNamesAndTransparencyReadAsTheDxfTwin) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/records.dxf"));
    // The twin itself: ezdxf's true colours, the name the script added, the transparency.
    const auto& rust = twin->open<Layer>(twin->findRecord(TableKind::Layer, "Rust"));
    // Asserted, not expected, because the rgb value below means something only for a true colour.
    ASSERT_TRUE(rust.color.isTrueColor());
    EXPECT_EQ(rust.color.rgb(), (Rgb{183, 65, 14}));
    EXPECT_EQ(rust.color.name(), "RAL CLASSIC$RAL 2001");
    const auto& glass = twin->open<Layer>(twin->findRecord(TableKind::Layer, "Glass"));
    ASSERT_EQ(glass.xdata.size(), 1u);
    EXPECT_EQ(glass.xdata[0].application, "AcCmTransparency");

    // The layers are matched by handle, which works because the DXF twin and both DWG files give
    // the same layer the same handle.
    for (const char* name : {"records_r2004.dwg", "records_r2000.dwg"}) {
        SCOPED_TRACE(name);
        // Decides how strictly colours are compared below: the whole colour for R2004, the index
        // alone for R2000.
        const bool r2004 = std::string(name).find("r2004") != std::string::npos;
        std::vector<std::string> notes;
        const auto db = readDwg(Fixture(name), &notes);
        size_t layers = 0;
        for (const SymbolTableRecord& r : twin->records(TableKind::Layer)) {
            const auto& want = cast<Layer>(r);
            const auto* got = db->tryOpen<Layer>(want.handle());
            ASSERT_NE(got, nullptr) << want.name();
            // R2000 holds an index only: the twin's index.
            if (r2004)
                EXPECT_EQ(got->color, want.color) << want.name();
            else
                EXPECT_EQ(got->color.index(), want.color.index()) << want.name();
            EXPECT_EQ(got->off, want.off) << want.name();
            // The sizes must agree before the loop, which indexes both lists with the same i.
            ASSERT_EQ(got->xdata.size(), want.xdata.size()) << want.name();
            for (size_t i = 0; i < got->xdata.size(); ++i) {
                EXPECT_EQ(got->xdata[i].application, want.xdata[i].application) << want.name();
                EXPECT_EQ(got->xdata[i].groups, want.xdata[i].groups) << want.name();
            }
            ++layers;
        }
        // The loop walks the twin's layers, so it would miss a layer that exists only in the DWG.
        // Comparing the counts catches that.
        EXPECT_EQ(layers, db->table(TableKind::Layer).count());
        // Shows that the R2000 file really lost the true colour, so its index comparison above is
        // not hiding a full one.
        EXPECT_EQ(db->open<Layer>(rust.handle()).color.isTrueColor(), r2004);
        for (const std::string& n : notes)
            EXPECT_EQ(n.find("layout"), std::string::npos) << n;
    }
}

// The colour routine both ways (through a layer and a multiline style), at R2004 and R2007 (whose
// names lie in the strings stream), and the colours R2000 can hold.
TEST(DwgRecords, RecordColoursRoundTripThroughTheLayouts) {
    const auto db = readDwg(Fixture("records_r2004.dwg"));
    // Taken from a real drawing so that the encoder and decoder get a realistic class list. The
    // probe objects themselves are not part of that drawing.
    const std::vector<dwg::DwgClass> classes = ClassesOf(*db);
    const struct {
        const char* what;
        Color color;
    } cases[] = {
        {"a true colour with its book", [] { Color c = Color::fromRgb(1, 2, 3); c.setName("BOOK ONE$COLOUR 7"); return c; }()},
        {"a true colour named without a book", [] { Color c = Color::fromRgb(200, 0, 50); c.setName("Signal"); return c; }()},
        {"a true colour", Color::fromRgb(0, 128, 128)},
        {"an index", Color::fromIndex(5)},
        {"by block", Color::byBlock()},
    };
    Layer layer("Probe");
    // The probe layer is never added to a database, so nothing else would give it an owner.
    layer.owner = db->tableId(TableKind::Layer);
    MlineStyle style;
    style.name = "Probe";
    // One element is enough: its colour is replaced in each case, to test colours inside a list as
    // well as the style's own fill.
    style.elements.push_back({0.5, Color::fromIndex(1), kNullHandle});
    for (Version v : {Version::R2004, Version::R2007, Version::R2000}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(acadverName(v)) + ": " + c.what);
            layer.color = c.color;
            style.fillColor = c.color;
            style.elements[0].color = c.color;
            for (const Object* o : {static_cast<const Object*>(&layer), static_cast<const Object*>(&style)}) {
                // The probes have no handle of their own from a database, so 0x4242 is passed in,
                // and the same value goes to the decoder.
                const Bytes bytes = dwg::encodeObject(*o, v, 1252, classes, 0x4242);
                const dwg::DecodedObject back = dwg::decodeObject(bytes.data(), bytes.size(), 0x4242, v, classes, 1252);
                // The address tells which probe is being tested, and so which type to cast to. The
                // colour is copied out for the comparisons below.
                const Color got = o == &layer ? cast<Layer>(*back.object).color : cast<MlineStyle>(*back.object).fillColor;
                if (v >= Version::R2004)
                    EXPECT_EQ(got, c.color);
                else
                    EXPECT_EQ(got.index(), c.color.index());
                // The element colours are compared in full, so R2000, which keeps an index only,
                // is left out. The call to at() throws if the element was lost, where an index
                // operator would read past the end.
                if (o == &style && v >= Version::R2004) {
                    EXPECT_EQ(cast<MlineStyle>(*back.object).elements.at(0).color, c.color);
                }
            }
        }
    }
}

TEST(DwgRecords, TheR2004LayoutNamesItsPlotViewAndListsItsViewports) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/records.dxf"));
    const auto db = readDwg(Fixture("records_r2004.dwg"));
    // The handles in this dictionary come from the DWG, and are used below to open the layouts of
    // the twin too.
    const auto& layouts = db->open<Dictionary>(db->namedObject("ACAD_LAYOUT"));
    const Layout* paper = nullptr;
    for (const Dictionary::Entry& e : layouts.entries()) {
        const auto& got = db->open<Layout>(e.value);
        EXPECT_EQ(got.plotViewName, twin->open<Layout>(e.value).plotViewName) << got.layoutName;
        // Remembers the one paper layout with a named view. The pointer stays usable because the
        // database lives to the end of the test.
        if (got.layoutName == "Layout1")
            paper = &got;
    }
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->plotViewName, "Front");
    // Written again: the viewports of its block in the block's order, and the view by handle.
    std::vector<Handle> viewports;
    // Walks the layout's block in its stored order and keeps just the entities that open as
    // viewports. This is the list the encoder is expected to write.
    for (Handle e : db->open<BlockRecord>(paper->blockRecord).entities)
        if (db->tryOpen<Viewport>(e))
            viewports.push_back(e);
    // Without this, a block with no viewports would make the comparison below pass on two empty
    // lists.
    ASSERT_EQ(viewports.size(), 2u);
    const std::vector<dwg::DwgClass> classes = ClassesOf(*db);
    for (Version v : {Version::R2004, Version::R2010}) {
        SCOPED_TRACE(acadverName(v));
        const Bytes bytes = dwg::encodeObject(*paper, v, 1252, classes);
        // The decoder has no database here, so the viewports and the plot view come back as
        // handles beside the object, and the view's name cannot be checked at this level.
        const dwg::DecodedObject back = dwg::decodeObject(bytes.data(), bytes.size(), paper->handle(), v, classes, 1252);
        EXPECT_EQ(back.layoutViewports, viewports);
        EXPECT_EQ(back.plotView, db->findRecord(TableKind::View, "Front"));
        // Rules out that the two sides of the line above agree merely because both are the null
        // handle.
        EXPECT_NE(back.plotView, kNullHandle);
    }
    // R2000 keeps the plot view's name in the layout itself.
    const auto r2000 = readDwg(Fixture("records_r2000.dwg"));
    EXPECT_EQ(r2000->open<Layout>(paper->handle()).plotViewName, "Front");
}

TEST(DwgRecords, TheMeasurementAndTheAuxiliaryHeaderOfR2000) {
    const auto twin = readDxfFile(zdtest::FixturePath("dwg/records.dxf"));
    // The default is 0, so a twin with 1 is needed: otherwise a reader that ignored the template
    // would pass.
    ASSERT_EQ(twin->header().measurement, 1);
    const auto db = readDwg(Fixture("records_r2000.dwg"));
    EXPECT_EQ(db->header().measurement, twin->header().measurement);
    ASSERT_EQ(db->dwgSections().size(), 1u);
    const auto& [name, aux] = db->dwgSections()[0];
    EXPECT_EQ(name, "AcDb:AuxHeader");
    // Guards the indexed reads below, the furthest of which is at byte 7.
    ASSERT_GE(aux.size(), 11u);
    // The opening three bytes, then 23 as a 16-bit number with its low byte first. The R2004 file
    // has 25 in the same place.
    EXPECT_EQ(Bytes(aux.begin(), aux.begin() + 5), (Bytes{0xFF, 0x77, 0x01, 23, 0}));
    EXPECT_EQ(aux[7], 7) << "the number of saves";
    // A drawing without them keeps the default and nothing beside.
    const auto plain = readDwg(Fixture("handmade_r2000.dwg"));
    EXPECT_EQ(plain->header().measurement, 0);
    EXPECT_TRUE(plain->dwgSections().empty());
}

// The DWG writer writes the records the reader read: the true colours with their names, the
// extended data of the transparency, the layout's plot view and viewports, the measurement.
TEST(DwgRecords, WrittenAgainTheRecordsReadTheSame) {
    // The R2004 file is the source because it holds the full colours; the R2000 one would have
    // only indexes to pass on.
    const auto db = readDwg(Fixture("records_r2004.dwg"));
    for (Version v : {Version::R2004, Version::R2007}) {
        SCOPED_TRACE(acadverName(v));
        std::vector<std::string> notes;
        const auto back = readDwg(writeDwg(*db, v), &notes);
        // Looked up by name in each database, so the comparison does not depend on the writer
        // keeping the handles.
        for (const char* name : {"Rust", "Teal", "Glass"}) {
            const auto& want = db->open<Layer>(db->findRecord(TableKind::Layer, name));
            const auto& got = back->open<Layer>(back->findRecord(TableKind::Layer, name));
            EXPECT_EQ(got.color, want.color) << name;
            ASSERT_EQ(got.xdata.size(), want.xdata.size()) << name;
            for (size_t i = 0; i < got.xdata.size(); ++i)
                EXPECT_EQ(got.xdata[i].groups, want.xdata[i].groups) << name;
        }
        // Checks the plot view by its name after a whole write and read, which needs the view's
        // handle to be resolved in the new drawing.
        const auto& layouts = back->open<Dictionary>(back->namedObject("ACAD_LAYOUT"));
        EXPECT_EQ(back->open<Layout>(layouts.getAt("Layout1")).plotViewName, "Front");
        EXPECT_EQ(back->header().measurement, 1);
        for (const std::string& n : notes)
            EXPECT_EQ(n.find("layout"), std::string::npos) << n;
    }
}

// The file header's locators 4 (the template) and 5 (the auxiliary header) of the R2000 file, and
// the file with one of them changed and its file header's CRC made good again.
struct Located {
    // Declared before the arrays and filled by moving the argument, so the constructor body must
    // read this member, not f.
    std::string file;
    uint32_t at[6] = {}, size[6] = {};
    // Parses six locators of 9 bytes from offset 0x19: one byte of number, then a 4-byte position
    // and a 4-byte size, low byte first. For locator 5 the record starts at 25 + 45 = 70, with the
    // position in bytes 71 to 74 and the size in 75 to 78. The file must therefore hold at least
    // 79 bytes.
    explicit Located(std::string f) : file(std::move(f)) {
        for (int k = 0; k < 6; ++k) {
            const auto* p = reinterpret_cast<const uint8_t*>(file.data()) + 0x19 + 9 * k;
            // The top byte is widened to unsigned before the shift, since shifting it by 24 as an
            // int could reach the sign bit.
            at[k] = p[1] | p[2] << 8 | p[3] << 16 | uint32_t(p[4]) << 24;
            size[k] = p[5] | p[6] << 8 | p[7] << 16 | uint32_t(p[8]) << 24;
        }
    }
    // Changes the bytes of the file only. The arrays at and size keep what the constructor read,
    // so a test can still find the original place of a section after moving its locator.
    void setLocator(int k, uint32_t seeker, uint32_t n) {
        for (int i = 0; i < 4; ++i) {
            file[0x19 + 9 * k + 1 + i] = static_cast<char>(seeker >> (8 * i));
            file[0x19 + 9 * k + 5 + i] = static_cast<char>(n >> (8 * i));
        }
        // The locators end at 25 + 54 = 79. The CRC covers bytes 0 to 78 and lies right behind
        // them in bytes 79 and 80, low byte first, so it must be computed after the loop above.
        const size_t end = 0x19 + 9 * 6;
        // The CRC is stored combined with a mask that depends on the number of locators, here 6.
        const uint16_t crc = dwg::crc16(reinterpret_cast<const uint8_t*>(file.data()), end, 0) ^ dwg::locatorCrcMask(6);
        file[end] = static_cast<char>(crc & 0xFF);
        file[end + 1] = static_cast<char>(crc >> 8);
    }
};

TEST(DwgRecords, DamagedTemplatesAndAuxiliaryHeaders) {
    const Located good(Fixture("records_r2000.dwg"));
    // The cases rely on this layout: a 2-byte length of the description, which is empty here, and
    // then the 2-byte measurement. Offset 0 is thus the length and offset 2 the measurement.
    ASSERT_EQ(good.size[4], 4u);
    // Makes sure that the cut to 3 bytes below really shortens the section.
    ASSERT_GT(good.size[5], 40u);
    // Three outcomes are told apart by which text is empty: an error text means the read must
    // throw, a note alone means it succeeds with the measurement back at 0, and neither means it
    // succeeds with 1. In the last case a 2-byte template holds just the value 1, with no length
    // before it.
    const struct {
        const char* what;
        std::function<void(Located&)> edit;
        const char* error;  // empty: read, with the note
        const char* note;
    } cases[] = {
        {"an auxiliary header without its opening bytes", [](Located& l) { l.file[l.at[5]] = 0; }, "auxiliary header does not open",
         ""},
        {"an auxiliary header cut to 3 bytes", [](Located& l) { l.setLocator(5, l.at[5], 3); }, "auxiliary header is cut short", ""},
        {"an auxiliary header past the end", [](Located& l) { l.setLocator(5, l.at[5], 0x7FFFFFF0); },
         "auxiliary header lies beyond the end", ""},
        {"a template past the end", [](Located& l) { l.setLocator(4, static_cast<uint32_t>(l.file.size()), 4); },
         "template section lies beyond the end", ""},
        {"a measurement of 7", [](Located& l) { l.file[l.at[4] + 2] = 7; }, "", "no measurement of 0 or 1"},
        {"a description longer than the template", [](Located& l) { l.file[l.at[4]] = 9; l.file[l.at[4] + 2] = 1; }, "",
         "no measurement of 0 or 1"},
        {"the measurement alone in two bytes", [](Located& l) { l.file[l.at[4]] = 1; l.setLocator(4, l.at[4], 2); }, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that edits do not add up.
        Located l = good;
        c.edit(l);
        std::vector<std::string> notes;
        std::unique_ptr<Database> db;
        const std::string e = ErrorOf([&] { db = readDwg(l.file, &notes); });
        // Tests the first character, which is zero for an empty text. If nothing was thrown, e is
        // empty and the search below fails as it should.
        if (*c.error) {
            EXPECT_NE(e.find(c.error), std::string::npos) << e;
            continue;
        }
        ASSERT_EQ(e, "");
        const bool noted = std::any_of(notes.begin(), notes.end(), [&](const std::string& n) {
            // The check for an empty text comes first because searching for an empty string
            // succeeds in any note.
            return *c.note && n.find(c.note) != std::string::npos;
        });
        EXPECT_EQ(noted, *c.note != 0);
        // A template that cannot be used leaves the default of 0; the fixture's own value is 1.
        EXPECT_EQ(db->header().measurement, *c.note ? 0 : 1);
    }
}

// Locator 3 names the second header, or the objects' free space that the second header follows.
TEST(DwgRecords, LocatorThreeNamesTheSecondHeaderOrTheObjectsFreeSpace) {
    // The same object serves two edits of locator 3. That works because setLocator leaves at[5]
    // and size[5] as they were read.
    Located l(Fixture("records_r2000.dwg"));
    // The free space (here the auxiliary header's bytes stand for it) with no second header after
    // it: kept beside the drawing.
    l.setLocator(3, l.at[5], l.size[5]);
    const auto db = readDwg(l.file);
    // Asserted because the next line dereferences the result.
    ASSERT_NE(SectionOf(*db, "AcDb:ObjFreeSpace"), nullptr);
    // Locators 3 and 5 now name the same bytes, so the two kept sections must be equal.
    EXPECT_EQ(SectionOf(*db, "AcDb:ObjFreeSpace")->second, SectionOf(*db, "AcDb:AuxHeader")->second);
    // A free space running past the end is an error; a damaged second header still is one.
    l.setLocator(3, l.at[5], l.size[5] + 1000);
    EXPECT_NE(ErrorOf([&] { readDwg(l.file); }).find("free space lies beyond the end"), std::string::npos);
    // Starts from the unedited fixture, because here locator 3 must name the real second header
    // again.
    Located second(Fixture("records_r2000.dwg"));
    // Flips one bit in the last byte of the second header, which belongs to its end sentinel.
    second.file[second.at[3] + second.size[3] - 1] ^= 0x40;
    EXPECT_NE(ErrorOf([&] { readDwg(second.file); }).find("second header's end sentinel"), std::string::npos);
}

TEST(DwgRecords, TheSectionsBesideTheDrawingsOfR2004AreKeptAsTheyAre) {
    // Kept as a string because it is read twice: once as a drawing and once as a bare container.
    const std::string f = Fixture("records_r2004.dwg");
    const auto db = readDwg(f);
    EXPECT_EQ(db->header().measurement, 1) << "from the template";
    std::vector<std::string> names;
    for (const auto& s : db->dwgSections())
        names.push_back(s.first);
    // Compares the order as well as the names, and the name the reader cannot know is in the list
    // too.
    EXPECT_EQ(names, (std::vector<std::string>{"AcDb:AuxHeader", "AcDb:AppInfo", "AcDb:FileDepList", "AcDb:RevHistory",
                                               "AcDb:ObjFreeSpace", "AcDb:Zandor_Unknown"}));
    // Reads the container without interpreting the sections, which gives the raw bytes to hold the
    // kept ones against.
    const dwg::PagedFile paged = dwg::readPagedContainer(f);
    for (const auto& [name, bytes] : db->dwgSections())
        EXPECT_EQ(bytes, paged.find(name)->data) << name;
    EXPECT_EQ(Bytes(SectionOf(*db, "AcDb:AuxHeader")->second.begin(), SectionOf(*db, "AcDb:AuxHeader")->second.begin() + 4),
              (Bytes{0xFF, 0x77, 0x01, 25}));
    EXPECT_TRUE(Holds(SectionOf(*db, "AcDb:AppInfo")->second, "AppInfoDataList"));
    EXPECT_TRUE(Holds(SectionOf(*db, "AcDb:FileDepList")->second, "romans.shx"));
    EXPECT_EQ(SectionOf(*db, "AcDb:Zandor_Unknown")->second, Bytes({'k', 'e', 'p', 't', ' ', 'a', 's', ' ', 'i', 't', ' ', 'i', 's'}));
    // A drawing of the drawing's own sections alone keeps nothing beside.
    const auto plain = readDwg(Fixture("handmade_r2004.dwg"));
    EXPECT_TRUE(plain->dwgSections().empty());

    // A damaged auxiliary header, and a template without a measurement of 0 or 1.
    for (const char* which : {"AcDb:AuxHeader", "AcDb:Template"}) {
        SCOPED_TRACE(which);
        // Each round damages a copy, so the template round has an intact auxiliary header.
        dwg::PagedFile edited = paged;
        // In the auxiliary header, byte 1 is the second opening byte, 0x77, and becomes 5. In the
        // template, byte 2 is the low byte of the measurement, which becomes 5 and so is neither 0
        // nor 1.
        for (dwg::PagedSection& s : edited.sections)
            if (s.name == which)
                s.data[which == std::string("AcDb:AuxHeader") ? 1 : 2] = 5;
        std::vector<std::string> notes;
        std::unique_ptr<Database> back;
        const std::string e = ErrorOf([&] { back = readDwg(dwg::writePagedContainer(edited), &notes); });
        // Compared as a std::string, because comparing two character pointers would compare
        // addresses. The two kinds of damage differ in effect: a bad auxiliary header stops the
        // read, a bad template does not.
        if (which == std::string("AcDb:AuxHeader")) {
            EXPECT_NE(e.find("auxiliary header does not open"), std::string::npos) << e;
        } else {
            ASSERT_EQ(e, "");
            // The intact file gives 1, so 0 shows that the damaged value was dropped for the
            // default.
            EXPECT_EQ(back->header().measurement, 0);
            EXPECT_TRUE(std::any_of(notes.begin(), notes.end(),
                                    [](const std::string& n) { return n.find("template") != std::string::npos; }));
        }
    }
}

}  // namespace
}  // namespace drawing
