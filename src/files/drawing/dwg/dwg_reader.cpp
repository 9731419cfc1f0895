// The DWG reader of R13 to R2004: the file's container (file header, header variables, classes,
// object map, second header; R2004: the paged container's sections and the drawing's
// properties) and the placing of the objects in the drawing database.
#include "files/drawing/dwg/dwg_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "files/drawing/dwg/bit_stream.h"
#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/container_r2007.h"
#include "files/drawing/dwg/container_writer.h"
#include "files/drawing/dwg/data_store.h"
#include "files/drawing/dwg/entity_layouts.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_summary.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"
#include "files/drawing/dwg/preview.h"
#include "files/drawing/dwg/sections.h"
#include "files/drawing/text_codec.h"
#include "kernel/sat/sat_tokens.h"

namespace drawing {

namespace {

using namespace dwg;

std::string Hex(uint64_t v) { return hexHandle(v); }

[[noreturn]] void Damaged(const std::string& what) { throw Error(ErrorCode::DamagedFile, "DWG: " + what); }

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A run of bytes the reader reads a part from: the file (R13 to R2000) or a section (R2004).
struct Span {
    const uint8_t* p = nullptr;
    size_t n = 0;
};

struct Locator {
    uint8_t number = 0;
    uint32_t seeker = 0;
    uint32_t size = 0;
};

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}
    std::unique_ptr<Database> read();

private:
    void readFileHeader();
    // R2004: the sections of the paged container stand for the file's parts.
    void readPaged();
    void readSummary();
    void readTemplate();
    // The preview picture; a damaged one is named in the notes and left out.
    void readPreview();
    void readMeasurement(const uint8_t* b, size_t n);
    void checkAuxHeader(const uint8_t* b, size_t n) const;
    void keepSections();
    void readLocatedSections();
    // The data of a section framed by its sentinels, size and CRC (at byte p of in); its name
    // in errors.
    std::pair<const uint8_t*, size_t> framedSection(Span in, size_t p, const uint8_t* begin, const uint8_t* end,
                                                    const char* name) const;
    // The section of the name (R2004); DamagedFile when the file has none.
    Span section(const char* name) const;
    void linkOwned();
    void readHeaderVariables();
    void readClasses();
    void readObjectMap();
    void readSecondHeader();
    void readObjects();
    // R2013 and later: the modeler data of the entities that keep it in the data store.
    void attachDataStore();
    void place();
    void placeEntities(const std::unordered_map<Handle, size_t>& at, std::vector<bool>& placed);
    void applyHeader();
    void checkOwners() const;
    void resolveLayout(Layout& l, Handle plotView, const std::vector<Handle>& viewports);
    const Locator* locator(uint8_t n) const {
        for (const Locator& l : locators_)
            if (l.number == n)
                return &l;
        return nullptr;
    }

    const uint8_t* data_;
    size_t size_;
    // R2004: the sections; the object map's offsets count from the objects' section.
    PagedFile paged_;
    Span objects_bytes_;
    Version version_ = Version::R2000;
    int codePage_ = 1252;
    std::string codePageName_ = "ANSI_1252";
    int maintenance_ = 0;
    std::vector<Locator> locators_;
    Bytes freeSpace_;  // R13 to R2000: the objects' free space, when locator 3 names it
    // R2013 and later: a data store of the records of the entities kept whole (none: empty).
    Bytes keptStore_;
    std::vector<HeaderVariable> vars_;
    std::vector<DwgClass> classes_;
    std::vector<std::pair<Handle, size_t>> map_;
    std::vector<DecodedObject> objects_;
    std::unique_ptr<Database> db_;

public:
    // What the reader left out or kept whole, one line each.
    std::vector<std::string> notes_;
};

void Reader::readFileHeader() {
    if (size_ < 0x19)
        Damaged("the file header is cut short");
    maintenance_ = data_[0x0B];
    const int cp = Le16(data_ + 0x13);
    codePageName_ = codePageNameOfNumber(cp);
    codePage_ = codePageFromName(codePageName_);
    const uint32_t n = Le32(data_ + 0x15);
    if (n > (size_ - 0x19) / 9)
        Damaged("the file header counts " + std::to_string(n) + " section locators, more than the file holds");
    const size_t end = 0x19 + 9 * static_cast<size_t>(n);
    if (end + 2 + 16 > size_)
        Damaged("the file header is cut short");
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* p = data_ + 0x19 + 9 * i;
        locators_.push_back({p[0], Le32(p + 1), Le32(p + 5)});
    }
    const uint16_t crc = static_cast<uint16_t>(crc16(data_, end, 0) ^ locatorCrcMask(n));
    if (crc != Le16(data_ + end))
        Damaged("the CRC of the file header does not match");
    if (std::memcmp(data_ + end + 2, kFileHeaderEnd, 16) != 0)
        Damaged("the file header's end sentinel is wrong");
    for (uint8_t k = 0; k < 3; ++k)
        if (!locator(k))
            Damaged("the file header has no locator of section " + std::to_string(k));
}

std::pair<const uint8_t*, size_t> Reader::framedSection(Span in, size_t p, const uint8_t* begin, const uint8_t* end,
                                                        const char* name) const {
    const uint8_t* data_ = in.p;
    const size_t size_ = in.n;
    if (p > size_ || size_ - p < 16 + 4)
        Damaged(std::string("the ") + name + " section lies beyond the end of the file");
    if (std::memcmp(data_ + p, begin, 16) != 0)
        Damaged(std::string("the ") + name + " section's start sentinel is wrong");
    const uint32_t n = Le32(data_ + p + 16);
    // R2013 and later (and R2010 of a maintenance version past 3) give a second, high size
    // word after the size (zero for the sections a reader can hold).
    const bool highSize = version_ >= Version::R2013 || (version_ == Version::R2010 && maintenance_ > 3);
    const size_t head = 20 + (highSize ? 4 : 0);
    if (highSize && (size_ - p < head || Le32(data_ + p + 20) != 0))
        Damaged(std::string("the ") + name + " section's high size word is not zero or lies beyond the end");
    if (n > size_ - p - head || size_ - p - head - n < 2 + 16)
        Damaged(std::string("the ") + name + " section's size (" + std::to_string(n) + " bytes) runs past the end of the file");
    // The CRC covers the size and the data.
    const uint16_t crc = crc16(data_ + p + 16, head - 16 + n, kCrcSeed);
    if (crc != Le16(data_ + p + head + n))
        Damaged(std::string("the CRC of the ") + name + " section does not match");
    if (std::memcmp(data_ + p + head + 2 + n, end, 16) != 0)
        Damaged(std::string("the ") + name + " section's end sentinel is wrong");
    return {data_ + p + head, n};
}

Span Reader::section(const char* name) const {
    const PagedSection* s = paged_.find(name);
    if (!s)
        Damaged(std::string("the drawing has no section ") + name);
    return {s->data.data(), s->data.size()};
}

void Reader::readPaged() {
    const std::string_view bytes(reinterpret_cast<const char*>(data_), size_);
    paged_ = version_ == Version::R2007 ? readR2007Container(bytes) : readPagedContainer(bytes);
    maintenance_ = paged_.maintenance;
    codePageName_ = codePageNameOfNumber(paged_.codePage);
    codePage_ = codePageFromName(codePageName_);
    objects_bytes_ = section("AcDb:AcDbObjects");
}

// The drawing's properties (R2004): eight texts of a 16-bit length (with the closing zero) and
// their bytes, two times, then the custom properties as pairs of texts.
void Reader::readSummary() {
    const PagedSection* s = paged_.find("AcDb:SummaryInfo");
    if (!s)
        return;
    const Bytes& b = s->data;
    // R2007 and later keep the texts in UTF-16; the program's first R2010 to R2018 files kept
    // them in the code page, so a section that does not hold as UTF-16 (each text closed by its
    // zero) is read in the code page.
    auto parse = [&](bool unicode, bool strict) {
        size_t k = 0;
        auto text = [&](std::string& out) {
            if (b.size() - k < 2)
                Damaged("the section AcDb:SummaryInfo is cut short");
            const size_t n = b[k] | (b[k + 1] << 8);
            k += 2;
            if (unicode) {
                // UTF-16 units, the closing zero counted.
                if (n > (b.size() - k) / 2)
                    Damaged("a text of the section AcDb:SummaryInfo runs past its end");
                std::vector<uint16_t> units(n);
                for (uint16_t& u : units) {
                    u = static_cast<uint16_t>(b[k] | (b[k + 1] << 8));
                    k += 2;
                }
                if (strict && n > 0 && units.back() != 0)
                    Damaged("a text of the section AcDb:SummaryInfo lacks its closing zero");
                while (!units.empty() && units.back() == 0)
                    units.pop_back();
                out = utf16ToUtf8(units);
                return;
            }
            if (n > b.size() - k)
                Damaged("a text of the section AcDb:SummaryInfo runs past its end");
            std::string raw(reinterpret_cast<const char*>(b.data() + k), n);
            k += n;
            while (!raw.empty() && raw.back() == '\0')
                raw.pop_back();
            out = decodeEscapes(decodeText(raw, codePage_));
        };
        SummaryInfo info;
        for (std::string* t : {&info.title, &info.subject, &info.author, &info.keywords, &info.comments,
                               &info.lastSavedBy, &info.revisionNumber, &info.hyperlinkBase})
            text(*t);
        // The total editing time and the dates of creation and change: 8 bytes each.
        if (b.size() - k >= 24 + 2) {
            k += 24;
            const size_t count = b[k] | (b[k + 1] << 8);
            k += 2;
            for (size_t i = 0; i < count; ++i) {
                std::string key, value;
                text(key);
                text(value);
                info.customProperties.push_back({std::move(key), std::move(value)});
            }
        }
        db_->summaryInfo() = std::move(info);
    };
    if (version_ >= Version::R2010) {
        try {
            parse(true, true);
            return;
        } catch (const Error&) {
        }
    }
    parse(version_ == Version::R2007, false);
}

// The template: a description (a 16-bit length and its bytes) and $MEASUREMENT (16 bits); R13 to
// R2000 may hold the measurement alone. The measurement, 0 (imperial) or 1 (metric), goes into
// the header, which owns it; a section that holds neither form, or another value, leaves the
// default and is named in the notes.
void Reader::readMeasurement(const uint8_t* b, size_t n) {
    int measurement = -1;
    if (n == 2) {
        measurement = b[0] | (b[1] << 8);
    } else if (n >= 4) {
        const size_t text = b[0] | (b[1] << 8);
        if (text <= n - 4)
            measurement = b[2 + text] | (b[3 + text] << 8);
        else if (n == 4)
            measurement = static_cast<int>(text);  // the measurement alone in a 32-bit word
    }
    if (measurement == 0 || measurement == 1)
        db_->header().measurement = static_cast<int16_t>(measurement);
    else
        notes_.push_back("the template section (" + std::to_string(n) +
                         " bytes) gives no measurement of 0 or 1; the drawing keeps the imperial default");
}

void Reader::readTemplate() {
    if (const PagedSection* s = paged_.find("AcDb:Template"))
        readMeasurement(s->data.data(), s->data.size());
}

// The auxiliary header (R2000 and later): 0xFF 0x77 0x01, the version's number and its
// maintenance version, the number of saves and the drawing's dates and handle seed again. Its
// opening bytes are checked.
void Reader::checkAuxHeader(const uint8_t* b, size_t n) const {
    if (n < 7)
        Damaged("the auxiliary header is cut short (" + std::to_string(n) + " bytes)");
    if (b[0] != 0xFF || b[1] != 0x77 || b[2] != 0x01)
        Damaged("the auxiliary header does not open with FF 77 01");
}

// The sections beside the drawing's, kept raw for the writer: all but those the reader takes into
// the drawing (the header variables, classes, object map, objects, properties, template and data
// store), the preview, and the protection and signature, which no longer hold once the drawing is
// written again. Of the data store only the records of the entities kept whole stay, at its
// place, as a store of their own.
void Reader::keepSections() {
    static const char* const taken[] = {"AcDb:Header",   "AcDb:Classes",  "AcDb:Handles",  "AcDb:AcDbObjects",
                                        "AcDb:SummaryInfo", "AcDb:Template", "AcDb:Preview", kDataStoreSection,
                                        "AcDb:Security", "AcDb:Signature"};
    for (const PagedSection& s : paged_.sections) {
        if (s.name == kDataStoreSection && !keptStore_.empty())
            db_->dwgSections().push_back({s.name, std::exchange(keptStore_, Bytes())});
        if (std::find_if(std::begin(taken), std::end(taken), [&](const char* t) { return s.name == t; }) !=
            std::end(taken))
            continue;
        if (s.name == "AcDb:AuxHeader")
            checkAuxHeader(s.data.data(), s.data.size());
        db_->dwgSections().push_back({s.name, s.data});
    }
}

// R13 to R2000: the template with the measurement (locator 4) and, R2000, the auxiliary header
// (locator 5), each where its locator says; a locator of size 0 names no section.
void Reader::readLocatedSections() {
    auto span = [&](uint8_t k, const char* name) -> Span {
        const Locator* at = locator(k);
        if (!at || at->size == 0)
            return {};
        if (at->seeker > size_ || at->size > size_ - at->seeker)
            Damaged(std::string("the ") + name + " lies beyond the end of the file");
        return {data_ + at->seeker, at->size};
    };
    if (!freeSpace_.empty())
        db_->dwgSections().push_back({"AcDb:ObjFreeSpace", std::move(freeSpace_)});
    if (const Span t = span(4, "template section"); t.p)
        readMeasurement(t.p, t.n);
    if (version_ == Version::R2000)
        if (const Span a = span(5, "auxiliary header"); a.p) {
            checkAuxHeader(a.p, a.n);
            db_->dwgSections().push_back({"AcDb:AuxHeader", Bytes(a.p, a.p + a.n)});
        }
}

void Reader::readPreview() {
    try {
        if (version_ >= Version::R2004) {
            if (const PagedSection* s = paged_.find("AcDb:Preview"); s && !s->data.empty())
                db_->thumbnail() = dwg::readPreview(s->data.data(), s->data.size());
        } else if (const uint32_t at = size_ >= 0x11 ? Le32(data_ + 0x0D) : 0; at != 0 && at < size_) {
            db_->thumbnail() = dwg::readPreview(data_ + at, size_ - at);
        }
    } catch (const Error& e) {
        notes_.push_back(e.description() + "; the drawing is read without its preview");
    }
}

void Reader::readHeaderVariables() {
    const auto [p, n] = version_ >= Version::R2004
                            ? framedSection(section("AcDb:Header"), 0, kHeaderBegin, kHeaderEnd, "header variables")
                            : framedSection({data_, size_}, locator(0)->seeker, kHeaderBegin, kHeaderEnd, "header variables");
    if (version_ >= Version::R2007) {
        // R2007 and later: the size in bits of the data and the strings (from the data's first
        // bit, the size included), after which the handles follow; the strings close the data.
        BitReader head(p, n, version_, "DWG header variables");
        const uint32_t bits = static_cast<uint32_t>(head.readRL());
        if (bits > n * 8 || bits <= 32)
            head.fail("the size in bits (" + std::to_string(bits) + ") leaves the section");
        const StringStream ss = locateStringStream(p, n, 32, bits, "DWG header variables");
        BitReader strings(p, n, ss.begin, ss.end, version_, "DWG header variables (strings)");
        BitReader io(p, n, 32, ss.dataEnd, version_, "DWG header variables");
        BitReader handles(p, n, bits, n * 8, version_, "DWG header variables (handles)");
        io.setStrings(&strings);
        headerVariables(io, vars_, &handles);
        return;
    }
    BitReader io(p, n, version_, "DWG header variables");
    io.setCodePage(codePage_);
    // The section's CRC holds, so its data is whole: a layout this reader does not follow
    // (AutoCAD's R2004 writers add variables the published description leaves out) costs the
    // drawing its settings, not its objects.
    try {
        headerVariables(io, vars_);
    } catch (const Error& e) {
        if (version_ < Version::R2004)
            throw;
        notes_.push_back(e.description() + "; the drawing takes the default settings");
        vars_.clear();
    }
}

void Reader::readClasses() {
    const auto [p, n] = version_ >= Version::R2004
                            ? framedSection(section("AcDb:Classes"), 0, kClassesBegin, kClassesEnd, "classes")
                            : framedSection({data_, size_}, locator(1)->seeker, kClassesBegin, kClassesEnd, "classes");
    BitReader io(p, n, version_, "DWG classes");
    io.setCodePage(codePage_);
    // R2007 and later: the size in bits of the classes and their strings, which close them.
    BitReader strings(p, n, version_, "DWG classes (strings)");
    if (version_ >= Version::R2007) {
        const uint32_t bits = static_cast<uint32_t>(io.readRL());
        if (bits > n * 8 || bits <= 32)
            io.fail("the size in bits (" + std::to_string(bits) + ") leaves the section");
        const StringStream ss = locateStringStream(p, n, 32, bits, "DWG classes");
        strings = BitReader(p, n, ss.begin, ss.end, version_, "DWG classes (strings)");
        io = BitReader(p, n, 32, ss.dataEnd, version_, "DWG classes");
        io.setStrings(&strings);
    }
    if (version_ >= Version::R2004) {
        // The largest class number, two zero bytes and a set bit open the classes.
        io.readBS();
        io.readRC();
        io.readRC();
        io.readB();
    }
    std::unordered_set<int> numbers;
    // Classes follow to the last whole byte (a byte of padding after them is passed over: no
    // class is that short).
    while (io.position() + 16 <= io.end()) {
        DwgClass c;
        classLayout(io, c);
        if (c.number < type::kFirstClass)
            io.fail("a class numbered " + std::to_string(c.number) + ", below the first class number 500");
        if (!numbers.insert(c.number).second)
            io.fail("the class number " + std::to_string(c.number) + " is given twice");
        classes_.push_back(std::move(c));
    }
}

void Reader::readObjectMap() {
    // R2004: the map is its own section and its offsets count in the objects' section.
    const Span map = version_ >= Version::R2004 ? section("AcDb:Handles") : Span{data_, size_};
    const uint8_t* data_ = map.p;
    const size_t objectsSize = objects_bytes_.n;
    size_t p = 0, end = map.n;
    if (version_ < Version::R2004) {
        const Locator& at = *locator(2);
        p = at.seeker;
        if (p > size_ || at.size > size_ - p)
            Damaged("the object map lies beyond the end of the file");
        end = p + at.size;
    }
    Handle handle = 0;
    int64_t location = 0;
    std::unordered_set<Handle> seen;
    for (;;) {
        if (end - p < 2)
            Damaged("the object map ends without its empty last page");
        // A page: its size (big-endian, the pairs and the CRC), pairs of handle and location
        // offsets, its CRC (big-endian).
        const size_t pageSize = static_cast<size_t>(data_[p] << 8 | data_[p + 1]);
        if (pageSize < 2 || pageSize > kMapPageLimit)
            Damaged("an object map page at byte " + std::to_string(p) + " has the size " + std::to_string(pageSize));
        if (end - p < pageSize + 2)
            Damaged("an object map page at byte " + std::to_string(p) + " runs past the map");
        const uint16_t crc = crc16(data_ + p, pageSize, kCrcSeed);
        const uint16_t stored = static_cast<uint16_t>(data_[p + pageSize] << 8 | data_[p + pageSize + 1]);
        if (crc != stored)
            Damaged("the CRC of the object map page at byte " + std::to_string(p) + " does not match");
        if (pageSize == 2)
            break;
        BitReader io(data_ + p + 2, pageSize - 2, version_, "DWG object map page at byte " + std::to_string(p));
        bool pageStart = true;
        while (io.position() < io.end()) {
            // The handle's offset is unsigned, the location's signed. Each page counts afresh
            // from handle 0 and location 0 (other writers' files and the program's own since);
            // the program's earlier files went on from the page before, which the first pair
            // of a page shows (it does not reach past the last handle).
            const uint64_t dh = io.readUMC();
            const int64_t dl = io.readMC();
            if (dh == 0)
                io.fail("a handle offset of 0 (handles must grow)");
            if (pageStart && !map_.empty() && static_cast<Handle>(dh) > handle && dl >= 0 &&
                static_cast<uint64_t>(dl) < objectsSize) {
                handle = 0;
                location = 0;
            }
            pageStart = false;
            handle += static_cast<Handle>(dh);
            location += dl;
            if (location < 0 || static_cast<uint64_t>(location) >= objectsSize)
                io.fail("the object " + Hex(handle) + " lies at byte " + std::to_string(location) +
                        (version_ >= Version::R2004 ? ", outside the objects' section" : ", outside the file"));
            if (!seen.insert(handle).second)
                io.fail("the object " + Hex(handle) + " is listed twice");
            map_.push_back({handle, static_cast<size_t>(location)});
        }
        p += pageSize + 2;
    }
}

// Locator 3 names the second header, or the objects' free space that the second header follows
// (the free space is kept raw for the writer); a second header, where one opens, is checked.
void Reader::readSecondHeader() {
    const Locator* at = locator(3);
    if (!at || at->size == 0 || at->seeker == 0)
        return;
    size_t p = at->seeker;
    if (p > size_ || size_ - p < 16 + 4)
        Damaged("the second header lies beyond the end of the file");
    if (std::memcmp(data_ + p, kSecondHeaderBegin, 16) != 0) {
        if (at->size > size_ - p)
            Damaged("the objects' free space lies beyond the end of the file");
        freeSpace_.assign(data_ + p, data_ + p + at->size);
        p += at->size;
        if (size_ - p < 16 + 4 || std::memcmp(data_ + p, kSecondHeaderBegin, 16) != 0)
            return;
    }
    const uint32_t n = Le32(data_ + p + 16);
    if (n > size_ - p - 20 || size_ - p - 20 - n < 16)
        Damaged("the second header's size runs past the end of the file");
    if (std::memcmp(data_ + p + 20 + n, kSecondHeaderEnd, 16) != 0)
        Damaged("the second header's end sentinel is wrong");
    // Its fields, where they follow the layout the writer gives them and their CRC holds: the
    // handles it repeats are checked against the header's. Other writers' second headers (of
    // another layout) are left at their sentinels and size.
    SecondHeader second;
    try {
        second = parseSecondHeader(data_ + p, 20 + n + 16, version_);
    } catch (const Error&) {
        return;
    }
    if (!second.crcHolds)
        return;
    for (const auto& [index, h] : second.handles) {
        if (index >= std::size(kSecondHeaderHandles))
            continue;
        const Handle want = variableHandle(vars_, kSecondHeaderHandles[index]);
        if (h != want)
            notes_.push_back(std::string("the second header gives the handle ") + Hex(h) + " for the " +
                             kSecondHeaderHandles[index] + ", the header " + Hex(want) + "; the header's holds");
    }
}

void Reader::readObjects() {
    const uint8_t* data_ = objects_bytes_.p;
    const size_t size_ = objects_bytes_.n;
    objects_.reserve(map_.size());
    // Objects do not overlap: together they fit in the file (so that a map naming one place
    // many times cannot make the reader keep the file's bytes over and over).
    size_t total = 0;
    for (const auto& [handle, at] : map_) {
        BitReader io(data_ + at, size_ - at, version_, "DWG object " + Hex(handle));
        const uint32_t n = io.readMS();
        const size_t head = io.position() / 8;
        if (n > size_ - at - head || size_ - at - head - n < 2)
            io.fail("the object's size (" + std::to_string(n) + " bytes) runs past the end of the file");
        total += head + n + 2;
        if (total > size_)
            io.fail(version_ >= Version::R2004 ? "the objects overlap (together they are larger than their section)"
                                               : "the objects overlap (together they are larger than the file)");
        const uint16_t crc = crc16(data_ + at, head + n, kCrcSeed);
        if (crc != Le16(data_ + at + head + n))
            Damaged("the CRC of the object " + Hex(handle) + " does not match");
        objects_.push_back(decodeObject(data_ + at + head, n, handle, version_, classes_, codePage_));
    }
}

void Reader::attachDataStore() {
    const PagedSection* s = paged_.find(kDataStoreSection);
    const DataStore store = s ? DataStore::read(s->data.data(), s->data.size()) : DataStore();
    // The records of the entities kept whole stay with the drawing beside them, for the writer
    // to write back with their entities' bits (the drawing holds them nowhere else).
    std::vector<std::pair<Handle, Bytes>> kept;
    for (DecodedObject& d : objects_) {
        if (d.isEntity && d.keptWhole && d.hasDataStore && d.object) {
            if (const Bytes* record = store.find(d.handle))
                kept.push_back({d.handle, *record});
            continue;
        }
        auto* m = d.isEntity ? tryCast<ModelerEntity>(d.object.get()) : nullptr;
        if (!m || !d.hasDataStore || m->hasData())
            continue;
        const Bytes* sab = store.find(d.handle);
        if (!sab) {
            notes_.push_back("the " + m->dxfName() + " " + Hex(d.handle) +
                             " has no record in the data store; it converts to nothing");
            continue;
        }
        // The kernel's codec reads the bytes when the entity is converted; a record it refuses
        // leaves the entity without a body.
        SatFile file;
        std::string error;
        if (!SatParseBinary(reinterpret_cast<const char*>(sab->data()), sab->size(), file, error)) {
            notes_.push_back("the modeler data of the " + m->dxfName() + " " + Hex(d.handle) +
                             " in the data store is no SAB the kernel reads (" + error + "); it converts to nothing");
            continue;
        }
        m->sabData = *sab;
    }
    if (!kept.empty())
        keptStore_ = writeDataStore(std::move(kept));
}

// R2004 and later list what an owner holds instead of linking it: the lists become the links
// the placing follows.
void Reader::linkOwned() {
    if (version_ < Version::R2004)
        return;
    std::unordered_map<Handle, size_t> at;
    for (size_t i = 0; i < objects_.size(); ++i)
        at[objects_[i].handle] = i;
    for (DecodedObject& d : objects_) {
        if (d.owned.empty())
            continue;
        if (d.isEntity)
            d.firstOwned = d.owned.front(), d.lastOwned = d.owned.back();
        else
            d.firstEntity = d.owned.front(), d.lastEntity = d.owned.back();
        for (size_t k = 0; k < d.owned.size(); ++k) {
            const auto it = at.find(d.owned[k]);
            if (it != at.end() && objects_[it->second].isEntity)
                objects_[it->second].next = k + 1 < d.owned.size() ? d.owned[k + 1] : kNullHandle;
        }
    }
}

// The extended data of one application as groups 1000 to 1071.
Groups DecodeXData(const Bytes& bytes, Handle owner, int codePage, Version version) {
    BitReader io(bytes.data(), bytes.size(), Version::R2000, "DWG object " + Hex(owner) + " (extended data)");
    Groups g;
    while (io.bitsLeft() >= 8) {
        const int code = io.readRC();
        switch (code) {
        case 0:
            if (version >= Version::R2007) {
                // R2007 and later: the count of UTF-16 units and the units.
                const size_t len = io.checkCount(static_cast<uint16_t>(io.readRS()), 16, "extended-data text units");
                std::vector<uint16_t> units(len);
                for (uint16_t& u : units)
                    u = static_cast<uint16_t>(io.readRS());
                g.push_back(GroupValue::text(1000, decodeEscapes(utf16ToUtf8(units))));
                break;
            } else {
            const size_t len = io.readRC();
            io.readRS();  // the code page
            std::string s(len, '\0');
            io.need(len * 8, "an extended-data text");
            for (char& c : s)
                c = static_cast<char>(io.readRC());
            g.push_back(GroupValue::text(1000, decodeEscapes(decodeText(s, codePage))));
            break;
            }
        case 2: g.push_back(GroupValue::text(1002, io.readRC() ? "}" : "{")); break;
        case 3:
        case 5: {
            uint64_t v = 0;
            for (int i = 0; i < 8; ++i)
                v = (v << 8) | io.readRC();
            g.push_back(code == 3 ? GroupValue::text(1003, Hex(v)) : GroupValue::handle(1005, v));
            break;
        }
        case 4: {
            Bytes b;
            io.Bytes(b, io.readRC());
            g.push_back(GroupValue::binary(1004, std::move(b)));
            break;
        }
        case 10: case 11: case 12: case 13: {
            const double x = io.readRD(), y = io.readRD(), z = io.readRD();
            g.push_back(GroupValue::real(1000 + code, x));
            g.push_back(GroupValue::real(1010 + code, y));
            g.push_back(GroupValue::real(1020 + code, z));
            break;
        }
        case 40: case 41: case 42: g.push_back(GroupValue::real(1000 + code, io.readRD())); break;
        case 70: g.push_back(GroupValue::integer(1070, io.readRS())); break;
        case 71: g.push_back(GroupValue::integer(1071, io.readRL())); break;
        default: io.fail("an extended-data item of the unknown code " + std::to_string(code));
        }
    }
    return g;
}

void Reader::applyHeader() {
    Header& h = db_->header();
    h.acadver = acadverName(version_);
    h.dwgcodepage = codePageName_;
    h.setRaw("$ACADMAINTVER", {GroupValue::integer(70, maintenance_)});
    for (const HeaderVariable& v : vars_) {
        const std::string& n = v.name;
        if (n == "$HANDSEED")
            continue;
        const bool isHandle = !v.groups.empty() && v.groups[0].type() == GroupType::Handle;
        if (isHandle) {
            const Handle x = v.groups[0].asHandle();
            if (n == "$CLAYER") h.clayer = x;
            else if (n == "$TEXTSTYLE") h.textstyle = x;
            else if (n == "$CELTYPE") h.celtype = x;
            else if (n == "$DIMSTYLE") h.dimstyle = x;
            else if (auto dv = dimVarByName(n))
                h.dimVars.setHandle(*dv, x);
            else
                h.dwgVariables.push_back(v);
            continue;
        }
        if (n[0] != '$') {
            h.dwgVariables.push_back(v);
            continue;
        }
        // R13 and R14 name the arrow blocks; they are found once the blocks are in.
        if ((n == "$DIMBLK" || n == "$DIMBLK1" || n == "$DIMBLK2") && !v.groups.empty() && v.groups[0].holdsText())
            continue;
        h.set(n, v.groups);
    }
}

void Reader::place() {
    std::unordered_map<Handle, size_t> at;
    for (size_t i = 0; i < objects_.size(); ++i)
        at[objects_[i].handle] = i;
    std::vector<bool> placed(objects_.size(), false);
    auto add = [&](size_t i) {
        DecodedObject& d = objects_[i];
        placed[i] = true;
        db_->add(std::move(d.object), d.owner, d.handle);
    };
    // The tables, then their records in the tables' order.
    for (size_t i = 0; i < objects_.size(); ++i) {
        DecodedObject& d = objects_[i];
        if (!d.isControl)
            continue;
        if (db_->tableId(d.table))
            Damaged("the drawing has two " + std::string(tableName(d.table)) + " tables (the second is " +
                    Hex(d.handle) + ")");
        SymbolTable& t = db_->addTable(d.table, d.handle);
        const auto& src = cast<SymbolTable>(*d.object);
        t.reactors = src.reactors;
        t.extensionDictionary = src.extensionDictionary;
        placed[i] = true;
    }
    auto addRecord = [&](size_t i) {
        DecodedObject& d = objects_[i];
        auto* rec = tryCast<SymbolTableRecord>(d.object.get());
        if (!db_->tableId(rec->tableKind()))
            db_->addTable(rec->tableKind());
        std::unique_ptr<SymbolTableRecord> r(static_cast<SymbolTableRecord*>(d.object.release()));
        placed[i] = true;
        try {
            db_->addRecord(std::move(r), d.handle);
        } catch (const Error& e) {
            Damaged("the record " + Hex(d.handle) + " cannot join its table: " + e.description());
        }
    };
    for (DecodedObject& c : objects_) {
        if (!c.isControl)
            continue;
        for (Handle e : c.entries) {
            const auto it = at.find(e);
            if (e == kNullHandle || it == at.end() || placed[it->second])
                continue;
            auto* rec = tryCast<SymbolTableRecord>(objects_[it->second].object.get());
            if (!rec || rec->tableKind() != c.table)
                Damaged("the " + std::string(tableName(c.table)) + " table lists the object " + Hex(e) +
                        ", which is no record of it");
            addRecord(it->second);
        }
    }
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!placed[i] && objects_[i].object && tryCast<SymbolTableRecord>(objects_[i].object.get()))
            addRecord(i);
    // The blocks' BLOCK and ENDBLK records by their handles.
    for (Handle b : db_->table(TableKind::Block).recordIds()) {
        auto& block = db_->open<BlockRecord>(b, true);
        const Handle begin = block.blockBegin, end = block.blockEnd;
        block.blockBegin = block.blockEnd = kNullHandle;
        auto boundary = [&](Handle h, bool isBegin) {
            const auto it = h ? at.find(h) : at.end();
            const bool fits = it != at.end() && !placed[it->second] &&
                              objects_[it->second].type == (isBegin ? type::kBlock : type::kEndblk);
            std::unique_ptr<Entity> e;
            if (fits) {
                placed[it->second] = true;
                Object* o = objects_[it->second].object.get();
                if (o && (isBegin ? o->isKindOf<BlockBegin>() : o->isKindOf<BlockEnd>()))
                    e.reset(static_cast<Entity*>(objects_[it->second].object.release()));
            }
            if (!e) {
                if (isBegin)
                    e = std::make_unique<BlockBegin>();
                else
                    e = std::make_unique<BlockEnd>();
            }
            db_->setBlockBoundary(b, std::move(e), fits ? h : kNullHandle);
        };
        boundary(begin, true);
        boundary(end, false);
    }
    placeEntities(at, placed);
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!placed[i] && objects_[i].object)
            add(i);
}

void Reader::placeEntities(const std::unordered_map<Handle, size_t>& at, std::vector<bool>& placed) {
    const Handle model = db_->modelSpaceId(), paper = db_->paperSpaceId();
    // The entities of each owner in handle order; an entity in a space names none.
    std::unordered_map<Handle, std::vector<size_t>> byOwner;
    std::map<std::string, size_t> keptWhole;
    for (size_t i = 0; i < objects_.size(); ++i) {
        DecodedObject& d = objects_[i];
        if (placed[i] || !d.isEntity || !d.object)
            continue;
        if (d.entityMode == 1)
            d.owner = paper;
        else if (d.entityMode == 2)
            d.owner = model;
        byOwner[d.owner].push_back(i);
        if (d.keptWhole)
            ++keptWhole[d.object->dxfName()];
    }
    // The owner's entities in the order of their links from first to last, the ones the links
    // miss after them in handle order. looped tells whether the links came back to an entity.
    // fault, when given, tells why links from first did not reach last: they came back to an
    // entity, or left the owner's entities.
    auto ordered = [&](Handle owner, Handle first, Handle last, std::string* fault) {
        std::vector<size_t> out;
        const auto it = byOwner.find(owner);
        if (it == byOwner.end()) {
            if (fault && first)
                *fault = "its first entity " + Hex(first) + " is not one of its own";
            return out;
        }
        std::unordered_set<size_t> members(it->second.begin(), it->second.end()), taken;
        for (Handle x = first; x != kNullHandle;) {
            const auto k = at.find(x);
            if (k == at.end() || !members.count(k->second) || placed[k->second]) {
                if (fault)
                    *fault = "its links leave its own entities at " + Hex(x);
                break;
            }
            if (!taken.insert(k->second).second) {
                if (fault)
                    *fault = "its links come back to " + Hex(x);
                break;
            }
            out.push_back(k->second);
            if (x == last)
                break;
            x = objects_[k->second].next;
            if (x == kNullHandle && fault)
                *fault = "its links end before its last entity " + Hex(last);
        }
        for (size_t i : it->second)
            if (!taken.count(i) && !placed[i])
                out.push_back(i);
        return out;
    };
    auto take = [&](size_t i) {
        placed[i] = true;
        DecodedObject& d = objects_[i];
        std::unique_ptr<Entity> e(static_cast<Entity*>(d.object.release()));
        if (d.linetypeFlags == 1)
            e->linetype = db_->findRecord(TableKind::Linetype, "ByBlock");
        else if (d.linetypeFlags == 2)
            e->linetype = db_->findRecord(TableKind::Linetype, "Continuous");
        return e;
    };
    for (Handle b : db_->table(TableKind::Block).recordIds()) {
        const auto bt = at.find(b);
        const Handle first = bt != at.end() ? objects_[bt->second].firstEntity : kNullHandle;
        const Handle last = bt != at.end() ? objects_[bt->second].lastEntity : kNullHandle;
        for (size_t i : ordered(b, first, last, nullptr)) {
            if (placed[i])
                continue;
            DecodedObject& d = objects_[i];
            const Handle handle = d.handle;
            if (d.object->isKindOf<Attribute>() || d.object->isKindOf<SequenceEnd>() || d.object->isKindOf<Vertex>() ||
                d.object->isKindOf<BlockBegin>() || d.object->isKindOf<BlockEnd>()) {
                notes_.push_back("the entity " + Hex(handle) + " (" + d.object->dxfName() +
                                 ") lies in a block without the entity that owns it; it is left out");
                placed[i] = true;
                continue;
            }
            // Inserts own attributes, polylines and meshes their vertices: the first and the
            // last are named, the others follow their links; links that come back or leave
            // the owner's entities make the owner an error, which leaves it out (with what it
            // owns) and goes on.
            const bool isInsert = d.object->isKindOf<BlockReference>();
            const bool ownsVertices = dynamic_cast<const VertexOwner*>(d.object.get()) != nullptr;
            const Handle firstOwned = d.firstOwned, lastOwned = d.lastOwned, seqEnd = d.seqEnd;
            std::string fault;
            std::vector<size_t> owned;
            if ((isInsert || ownsVertices) && firstOwned)
                owned = ordered(handle, firstOwned, lastOwned, &fault);
            if (!fault.empty()) {
                notes_.push_back("the " + std::string(isInsert ? "attributes" : "vertices") + " of the " +
                                 d.object->dxfName() + " " + Hex(handle) + " are broken (" + fault +
                                 "); the entity is left out");
                placed[i] = true;
                for (size_t k : owned)
                    placed[k] = true;
                continue;
            }
            try {
                db_->appendEntity(b, take(i), handle);
                for (size_t k : owned) {
                    if (placed[k] || objects_[k].handle == seqEnd)
                        continue;
                    const bool fits = isInsert ? objects_[k].object->isKindOf<Attribute>()
                                               : objects_[k].object->isKindOf<Vertex>();
                    if (!fits) {
                        notes_.push_back("the entity " + Hex(handle) + " owns the entity " + Hex(objects_[k].handle) +
                                         " (" + objects_[k].object->dxfName() + "), which it cannot hold; it is left out");
                        placed[k] = true;
                        continue;
                    }
                    const Handle oh = objects_[k].handle;
                    std::unique_ptr<Entity> a = take(k);
                    try {
                        if (isInsert)
                            db_->appendAttribute(handle, std::unique_ptr<Attribute>(static_cast<Attribute*>(a.release())), oh);
                        else
                            db_->appendVertex(handle, std::unique_ptr<Vertex>(static_cast<Vertex*>(a.release())), oh);
                    } catch (const Error& e) {
                        notes_.push_back("the entity " + Hex(oh) + " cannot join its owner " + Hex(handle) + ": " +
                                         e.description());
                    }
                }
                if ((isInsert && (firstOwned || seqEnd)) || ownsVertices) {
                    const auto st = seqEnd ? at.find(seqEnd) : at.end();
                    if (st != at.end() && !placed[st->second] && objects_[st->second].object &&
                        objects_[st->second].object->isKindOf<SequenceEnd>()) {
                        std::unique_ptr<Entity> s = take(st->second);
                        db_->setSequenceEnd(handle, std::unique_ptr<SequenceEnd>(static_cast<SequenceEnd*>(s.release())),
                                            seqEnd);
                    } else {
                        db_->setSequenceEnd(handle);
                    }
                }
            } catch (const Error& e) {
                notes_.push_back("the entity " + Hex(handle) + " cannot be placed: " + e.description());
            }
        }
    }
    // What is left (owned by what is no block nor placed entity) is left out, said once.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!placed[i] && objects_[i].isEntity && objects_[i].object) {
            notes_.push_back("the entity " + Hex(objects_[i].handle) + " (" + objects_[i].object->dxfName() +
                             ") names the owner " + Hex(objects_[i].owner) + ", which holds no entities; it is left out");
            placed[i] = true;
        }
    for (const auto& [kind, n] : keptWhole)
        notes_.push_back(std::to_string(n) + (n == 1 ? " entity" : " entities") + " of the kind " + kind +
                         " kept whole (the reader does not follow its layout); they convert to nothing");
}

// R2004 and later: a layout names its plot view by its handle, and lists its viewports, which
// its block owns (the writer lists them from there). A handle that names no view, or a listed
// object that is no viewport of the layout's block, is named in the notes.
void Reader::resolveLayout(Layout& l, Handle plotView, const std::vector<Handle>& viewports) {
    if (plotView) {
        if (const auto* v = db_->tryOpen<View>(plotView))
            l.plotViewName = v->name();
        else
            notes_.push_back("the layout " + Hex(l.handle()) + " names the object " + Hex(plotView) +
                             " as its plot view, which is no view; it is left out");
    }
    const auto* block = db_->tryOpen<BlockRecord>(l.blockRecord);
    for (Handle h : viewports) {
        const bool own = block && db_->tryOpen<Viewport>(h) &&
                         std::find(block->entities.begin(), block->entities.end(), h) != block->entities.end();
        if (!own)
            notes_.push_back("the layout " + Hex(l.handle()) + " lists the object " + Hex(h) +
                             " among its viewports, which is no viewport of its block; it is left out");
    }
}

void Reader::checkOwners() const {
    // Owner chains end: a chain that comes back to an object runs in a cycle.
    std::unordered_map<Handle, int> state;
    for (Handle h : db_->handles()) {
        std::vector<Handle> chain;
        for (Handle x = h; x != kNullHandle;) {
            const auto it = state.find(x);
            if (it != state.end()) {
                if (it->second == 1)
                    Damaged("the owners of the object " + Hex(x) + " run in a cycle");
                break;
            }
            const Object* o = db_->getObject(x);
            if (!o)
                break;
            state[x] = 1;
            chain.push_back(x);
            x = o->owner;
        }
        for (Handle c : chain)
            state[c] = 2;
    }
}

std::unique_ptr<Database> Reader::read() {
    version_ = dwgVersion(std::string_view(reinterpret_cast<const char*>(data_), size_));
    objects_bytes_ = {data_, size_};
    if (version_ >= Version::R2004)
        readPaged();
    else
        readFileHeader();
    readHeaderVariables();
    readClasses();
    readObjectMap();
    if (version_ < Version::R2004)
        readSecondHeader();
    readObjects();
    if (version_ >= Version::R2013)
        attachDataStore();
    linkOwned();

    db_ = std::make_unique<Database>();
    Handle largest = 0;
    for (const auto& m : map_)
        largest = std::max(largest, m.first);
    const Handle fileSeed = variableHandle(vars_, "$HANDSEED");
    if (largest >= (Handle{1} << 62) || fileSeed >= (Handle{1} << 62))
        Damaged("the file's handles leave no room for new ones");
    db_->setHandseed(std::max(fileSeed, largest + 1));
    applyHeader();
    for (const DwgClass& c : classes_)
        db_->classes().push_back({c.dxfName, c.cppName, c.application, c.proxyFlags, 0, c.wasZombie,
                                  c.itemClassId == 0x1F2});

    // What the objects name that the reader resolves once they are in.
    struct Pending {
        Handle handle;
        std::vector<std::pair<DimVar, std::string>> blockNames;
        std::vector<int16_t> linetypeIndices;
        std::vector<RawXData> xdata;
        std::vector<Handle> layoutViewports;
        Handle plotView = kNullHandle;
        std::vector<std::pair<int16_t, double>> styleValues;
    };
    std::vector<Pending> pending;
    std::vector<Handle> linetypes;
    for (DecodedObject& d : objects_) {
        if (d.isControl && d.table == TableKind::Linetype)
            linetypes = d.entries;
        if (!d.blockNames.empty() || !d.linetypeIndices.empty() || !d.xdata.empty() || !d.layoutViewports.empty() ||
            d.plotView || !d.styleValues.empty())
            pending.push_back({d.handle, std::move(d.blockNames), std::move(d.linetypeIndices), std::move(d.xdata),
                               std::move(d.layoutViewports), d.plotView, std::move(d.styleValues)});
    }
    place();
    for (Pending& p : pending) {
        Object* o = db_->getObject(p.handle);
        if (!o)
            continue;
        for (const RawXData& x : p.xdata) {
            const auto* app = db_->tryOpen<RegApp>(x.application);
            o->xdata.push_back({app ? app->name() : Hex(x.application), DecodeXData(x.bytes, p.handle, codePage_, version_)});
        }
        if (auto* v = tryCast<Viewport>(o); v && version_ < Version::R2000)
            takeViewportExtendedData(*v);
        if (auto* l = tryCast<Leader>(o); l && !p.styleValues.empty()) {
            const auto* style = db_->tryOpen<DimStyle>(l->dimStyle);
            takeLeaderStyleValues(*l, p.styleValues, style ? style->vars : db_->header().dimVars);
        }
        if (auto* s = tryCast<DimStyle>(o))
            for (const auto& [var, name] : p.blockNames) {
                if (Handle b = db_->findRecord(TableKind::Block, name))
                    s->vars.setHandle(var, b);
                else
                    s->rawGroups.push_back(GroupValue::text(dimVarInfo(var).code, name));
            }
        if (auto* l = tryCast<Layout>(o))
            resolveLayout(*l, p.plotView, p.layoutViewports);
        if (auto* m = tryCast<MlineStyle>(o))
            for (size_t i = 0; i < m->elements.size() && i < p.linetypeIndices.size(); ++i) {
                const int16_t k = p.linetypeIndices[i];
                if (k >= 0 && static_cast<size_t>(k) < linetypes.size())
                    m->elements[i].linetype = linetypes[static_cast<size_t>(k)];
            }
    }
    // The header's arrow blocks by name (R13, R14).
    for (const HeaderVariable& v : vars_)
        if ((v.name == "$DIMBLK" || v.name == "$DIMBLK1" || v.name == "$DIMBLK2") && !v.groups.empty() &&
            v.groups[0].holdsText() && !v.groups[0].asString().empty()) {
            if (Handle b = db_->findRecord(TableKind::Block, v.groups[0].asString()))
                db_->header().dimVars.setHandle(*dimVarByName(v.name), b);
            else
                db_->header().setRaw(v.name, {GroupValue::text(1, v.groups[0].asString())});
        }
    Handle named = variableHandle(vars_, hv::kNamedObjects);
    if (!named)
        // Without the header's variables: the dictionary that nothing owns.
        for (const auto& [h, at] : map_)
            if (const auto* d = db_->tryOpen<Dictionary>(h); d && d->owner == kNullHandle) {
                named = h;
                break;
            }
    if (db_->tryOpen<Dictionary>(named))
        db_->setNamedObjectsDictionaryId(named);
    for (int k = 0; k < kTableKindCount; ++k)
        if (!db_->tableId(static_cast<TableKind>(k)))
            db_->addTable(static_cast<TableKind>(k));
    if (!db_->modelSpaceId())
        db_->addBlock("*Model_Space");
    if (!db_->paperSpaceId())
        db_->addBlock("*Paper_Space");
    checkOwners();
    if (version_ >= Version::R2004) {
        readSummary();
        readTemplate();
        keepSections();
    } else {
        readLocatedSections();
    }
    if (db_->summaryInfo() == SummaryInfo{})
        dxf::ReadSummaryInfo(*db_);
    readPreview();
    return std::move(db_);
}

}  // namespace

bool looksLikeDwg(std::string_view head) {
    // "AC1015", "AC1009", "AC2.10", "AC1.50" ... and the first releases' "MC0.0".
    if (head.size() < 6)
        return false;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (head.substr(0, 2) == "AC")
        return digit(head[2]) && (digit(head[3]) || head[3] == '.') && digit(head[4]) && digit(head[5]);
    return head.substr(0, 5) == "MC0.0";
}

Version dwgVersion(std::string_view bytes) {
    if (bytes.size() < 6)
        throw Error(ErrorCode::DamagedFile, "DWG: the file is too short for a version");
    const std::string v(bytes.substr(0, 6));
    if (v == "AC1012")
        return Version::R13;
    if (v == "AC1014")
        return Version::R14;
    if (v == "AC1015")
        return Version::R2000;
    if (v == "AC1018") {
        if (bytes.size() >= 0x1C && Le32(reinterpret_cast<const uint8_t*>(bytes.data()) + 0x18) != 0)
            throw Error(ErrorCode::DecryptionFailed,
                        "DWG: the drawing (version AC1018) is protected by a password; protected drawings are not read");
        return Version::R2004;
    }
    if (v == "AC1021" || v == "AC1024" || v == "AC1027" || v == "AC1032") {
        // R2007 has a container of its own; R2010, R2013 and R2018 keep R2004's.
        if (bytes.size() >= 0x1C && Le32(reinterpret_cast<const uint8_t*>(bytes.data()) + 0x18) != 0)
            throw Error(ErrorCode::DecryptionFailed,
                        "DWG: the drawing (version " + v + ") is protected by a password; protected drawings are not read");
        return v == "AC1021" ? Version::R2007 : v == "AC1024" ? Version::R2010 : v == "AC1027" ? Version::R2013 : Version::R2018;
    }
    std::string shown;
    for (char c : v)
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (v.compare(0, 2, "AC") == 0 && v >= "AC1018" && v.size() == 6 && v[2] == '1') {
        // R2004 and later keep the drawing's protection in the file header.
        if (bytes.size() >= 0x1C) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
            if (Le32(p + 0x18) != 0)
                throw Error(ErrorCode::DecryptionFailed,
                            "DWG: the drawing (version " + shown + ") is protected by a password; it is not read");
        }
        throw Error(ErrorCode::UnsupportedVersion,
                    "DWG: version not supported yet: " + shown +
                        " (the reader reads AC1012, AC1014, AC1015, AC1018, AC1021, AC1024, AC1027 and AC1032)");
    }
    throw Error(ErrorCode::UnsupportedVersion,
                "DWG: version not supported: " + shown +
                    " (the reader reads R13 to R2018: AC1012, AC1014, AC1015, AC1018, AC1021, AC1024, AC1027, AC1032)");
}

std::unique_ptr<Database> readDwg(std::string_view bytes, std::vector<std::string>* notes) {
    Reader reader(bytes);
    std::unique_ptr<Database> db = reader.read();
    if (notes)
        *notes = std::move(reader.notes_);
    return db;
}

std::unique_ptr<Database> readDwgFile(const std::string& path, std::vector<std::string>* notes) {
    return readDwg(readDrawingFileBytes(path), notes);
}

}  // namespace drawing
