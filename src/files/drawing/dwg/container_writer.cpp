// Writing the container of a DWG file, R13 to R2000, and the sections of R2004's paged one.
#include "files/drawing/dwg/container_writer.h"

#include <algorithm>
#include <cmath>

#include "files/drawing/dwg/container_r2007.h"
#include "files/drawing/dwg/data_store.h"
#include "files/drawing/dwg/paged_writer.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/preview.h"
#include "files/drawing/dwg/sections.h"

namespace drawing::dwg {

namespace {

constexpr size_t kPagePairsLimit = kMapPageLimit - 2;  // the pairs of a page beside its CRC

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
uint16_t Crc(const std::string& s, uint16_t seed) {
    return crc16(reinterpret_cast<const uint8_t*>(s.data()), s.size(), seed);
}

// R2013 and later follow the size by a high size word (0).
std::string Framed(const uint8_t* begin, const uint8_t* end, const std::vector<uint8_t>& body, bool highSize) {
    std::string sized;
    Put32(sized, static_cast<uint32_t>(body.size()));
    if (highSize)
        Put32(sized, 0);
    sized.append(body.begin(), body.end());
    std::string s(reinterpret_cast<const char*>(begin), 16);
    s += sized;
    Put16(s, Crc(sized, kCrcSeed));
    s.append(reinterpret_cast<const char*>(end), 16);
    return s;
}

// ---- the sections of R2004 beside the drawing's -----------------------------------------

// A variable's first value, or the fallback when the list lacks it.
const GroupValue* Variable(const std::vector<HeaderVariable>& vars, std::string_view name) {
    for (const HeaderVariable& v : vars)
        if (v.name == name && !v.groups.empty())
            return &v.groups[0];
    return nullptr;
}
double DateOf(const std::vector<HeaderVariable>& vars, std::string_view name) {
    const GroupValue* g = Variable(vars, name);
    return g && g->type() == GroupType::Double ? g->asDouble() : 0.0;
}
// A date as the day number and the milliseconds into the day.
void PutDate(std::string& s, double t) {
    const double days = std::floor(t);
    Put32(s, static_cast<uint32_t>(static_cast<int32_t>(days)));
    Put32(s, static_cast<uint32_t>(std::lround((t - days) * 86400000.0)));
}
// A text of these sections: its length with the closing zero (16 bits), its bytes, the zero.
void PutText(std::string& s, const std::string& bytes) {
    const std::string t = bytes.substr(0, 0xFFFE);
    Put16(s, static_cast<uint16_t>(t.size() + 1));
    s += t;
    s += '\0';
}

// R2007: the length in UTF-16 units with the closing zero, the units, the zero.
void PutText16(std::string& s, const std::string& utf8) {
    std::vector<uint16_t> units = utf8ToUtf16(utf8);
    if (units.size() > 0xFFFE)
        units.resize(0xFFFE);
    Put16(s, static_cast<uint16_t>(units.size() + 1));
    for (uint16_t u : units)
        Put16(s, u);
    Put16(s, 0);
}

// The drawing's properties: title, subject, author, keywords, comments, last saved by, revision
// number and hyperlink base; the editing time, the dates of creation and change (each a day
// number and milliseconds); the custom properties as a count and pairs of texts; two zero words.
std::string SummarySection(const ContainerParts& parts) {
    const SummaryInfo& i = parts.summary;
    std::string s;
    const auto PutText = [&](std::string& out, const std::string& t) {
        if (parts.version >= Version::R2007)
            PutText16(out, t);
        else
            dwg::PutText(out, t);
    };
    for (const std::string* t : {&i.title, &i.subject, &i.author, &i.keywords, &i.comments, &i.lastSavedBy,
                                 &i.revisionNumber, &i.hyperlinkBase})
        PutText(s, *t);
    PutDate(s, DateOf(parts.variables, "$TDINDWG"));
    PutDate(s, DateOf(parts.variables, "$TDCREATE"));
    PutDate(s, DateOf(parts.variables, "$TDUPDATE"));
    const size_t count = std::min<size_t>(i.customProperties.size(), 0xFFFF);
    Put16(s, static_cast<uint16_t>(count));
    for (size_t k = 0; k < count; ++k) {
        PutText(s, i.customProperties[k].first);
        PutText(s, i.customProperties[k].second);
    }
    Put32(s, 0);
    Put32(s, 0);
    return s;
}

// The auxiliary header: 0xFF 0x77 0x01, the version (25 for R2004, 27 R2007, 29 R2010, 31 R2013,
// 33 R2018) and maintenance version, the
// number of saves (one) in its parts, the versions twice more, fixed words, the dates of creation
// and change, the handle seed (-1 past 31 bits), zeros and the saves again.
// The number of saves of the kept auxiliary header (0 when the drawing kept none).
uint32_t KeptSaves(const ContainerParts& parts) {
    for (const auto& [name, b] : parts.keptSections)
        if (name == "AcDb:AuxHeader" && b.size() >= 11 && b[0] == 0xFF && b[1] == 0x77 && b[2] == 0x01)
            return b[7] | (b[8] << 8) | (b[9] << 16) | (static_cast<uint32_t>(b[10]) << 24);
    return 0;
}

std::string AuxHeaderSection(const ContainerParts& parts) {
    const uint16_t kVersion = static_cast<uint16_t>(dwgVersionNumber(parts.version));
    const uint16_t kMaintenance = 0;
    // The drawing's number of saves as it was read (one for a drawing that was never a DWG file):
    // counting this write too would make every write of a read-back drawing differ from the last.
    const uint32_t kept = KeptSaves(parts);
    const uint32_t kSaves = kept == 0 ? 1 : kept;
    std::string s = "\xFF\x77\x01";
    Put16(s, kVersion);
    Put16(s, kMaintenance);
    Put32(s, kSaves);
    Put32(s, 0xFFFFFFFF);
    Put16(s, static_cast<uint16_t>(kSaves & 0xFFFF));  // the saves in two parts: low and high word
    Put16(s, static_cast<uint16_t>(kSaves >> 16));
    Put32(s, 0);
    for (int k = 0; k < 2; ++k) {
        Put16(s, kVersion);
        Put16(s, kMaintenance);
    }
    for (uint16_t w : {0x0005, 0x0893, 0x0005, 0x0893, 0x0000, 0x0001})
        Put16(s, w);
    for (int k = 0; k < 5; ++k)
        Put32(s, 0);
    PutDate(s, DateOf(parts.variables, "$TDCREATE"));
    PutDate(s, DateOf(parts.variables, "$TDUPDATE"));
    const GroupValue* seed = Variable(parts.variables, "$HANDSEED");
    const Handle h = seed && seed->type() == GroupType::Handle ? seed->asHandle() : 0;
    Put32(s, h < 0x7FFFFFFF ? static_cast<uint32_t>(h) : 0xFFFFFFFF);
    Put32(s, 0);  // no educational plot stamp
    Put16(s, 0);
    Put16(s, static_cast<uint16_t>(kSaves));
    for (int k = 0; k < 4; ++k)
        Put32(s, 0);
    Put32(s, kSaves);
    for (int k = 0; k < 3; ++k)
        Put32(s, 0);
    return s;
}

// The application that wrote the file: "AppInfoDataList", 2, "4001", its product element and
// its version (R2007: the texts in UTF-16).
std::string AppInfoSection(bool unicode) {
    std::string s;
    const auto PutText = [&](std::string& out, const std::string& t) {
        if (unicode)
            PutText16(out, t);
        else
            dwg::PutText(out, t);
    };
    PutText(s, "AppInfoDataList");
    Put32(s, 2);
    PutText(s, "4001");
    PutText(s, "<ProductInformation name =\"Zandor\" build_version=\"1.0\" registry_version=\"1.0\" "
               "install_id_string=\"Zandor\" registry_localeID=\"1033\"/>");
    PutText(s, "1.0");
    return s;
}

// The objects' free space: 0, the number of objects, the date of change, the objects' offset
// (R2004: 0, they open their section; R13 to R2000: their place in the file), and four pairs of
// words.
std::string FreeSpaceSection(const ContainerParts& parts, size_t objectsAt) {
    std::string s;
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(parts.objects.size()));
    PutDate(s, DateOf(parts.variables, "$TDUPDATE"));
    Put32(s, static_cast<uint32_t>(objectsAt));
    s += static_cast<char>(4);
    for (uint32_t w : {0x32u, 0x64u, 0x200u, 0xFFFFFFFFu}) {
        Put32(s, w);
        Put32(s, 0);
    }
    return s;
}

// The template: an empty description and $MEASUREMENT.
std::string TemplateSection(const ContainerParts& parts) {
    std::string s;
    Put16(s, 0);
    Put16(s, static_cast<uint16_t>(parts.measurement));
    return s;
}

}  // namespace

const char* const kSecondHeaderHandles[14] = {
    "$HANDSEED",          hv::kBlockControl,    hv::kLayerControl,     hv::kStyleControl,
    hv::kLinetypeControl, hv::kViewControl,     hv::kUcsControl,       hv::kVportControl,
    hv::kAppidControl,    hv::kDimstyleControl, hv::kVpEntHdrControl,  hv::kGroupDictionary,
    hv::kMlineStyleDictionary, hv::kNamedObjects};

int16_t dwgVersionNumber(Version v) {
    switch (v) {
    case Version::R13: return 19;
    case Version::R14: return 21;
    case Version::R2000: return 23;
    case Version::R2004: return 25;
    case Version::R2007: return 27;
    case Version::R2010: return 29;
    case Version::R2013: return 31;
    default: return 33;
    }
}

std::string secondHeaderBytes(const SecondHeader& h, Version v) {
    BitWriter w(v);
    w.writeRL(static_cast<int32_t>(h.address));
    std::string text = h.version.substr(0, 11);
    text.resize(11, '\0');
    for (char c : text)
        w.writeRC(static_cast<uint8_t>(c));
    w.writeRC(h.maintenance);
    w.writeRC(h.flag);
    w.writeBS(h.versionNumber);
    w.writeRS(static_cast<int16_t>(h.codePage));
    w.writeRC(static_cast<uint8_t>(h.sections.size()));
    for (const SecondHeader::Located& s : h.sections) {
        w.writeRC(s.number);
        w.writeBL(static_cast<int32_t>(s.address));
        w.writeBL(static_cast<int32_t>(s.size));
    }
    w.writeBS(static_cast<int16_t>(h.handles.size()));
    for (const auto& [index, handle] : h.handles) {
        std::vector<uint8_t> be;
        for (Handle x = handle; x != 0; x >>= 8)
            be.insert(be.begin(), static_cast<uint8_t>(x & 0xFF));
        w.writeRC(static_cast<uint8_t>(be.size()));
        w.writeRC(index);
        for (uint8_t b : be)
            w.writeRC(b);
    }
    const std::vector<uint8_t>& stream = w.bytes();
    const size_t junk = v >= Version::R14 ? 8 : 0;
    std::string sized;
    Put32(sized, static_cast<uint32_t>(stream.size() + 2 + junk));
    sized.append(stream.begin(), stream.end());
    std::string s(reinterpret_cast<const char*>(kSecondHeaderBegin), 16);
    s += sized;
    Put16(s, Crc(sized, kCrcSeed));
    s += std::string(junk, '\0');
    s.append(reinterpret_cast<const char*>(kSecondHeaderEnd), 16);
    return s;
}

SecondHeader parseSecondHeader(const uint8_t* p, size_t n, Version v) {
    if (n < 16 + 4 + 16)
        throw Error(ErrorCode::DamagedFile, "DWG: the second header is cut short");
    const uint32_t size = p[16] | (p[17] << 8) | (p[18] << 16) | (static_cast<uint32_t>(p[19]) << 24);
    if (size > n - 20)
        throw Error(ErrorCode::DamagedFile, "DWG: the second header's size runs past its end");
    BitReader r(p + 20, size, v, "DWG second header");
    SecondHeader h;
    h.address = static_cast<uint32_t>(r.readRL());
    for (int k = 0; k < 11; ++k)
        if (const char c = static_cast<char>(r.readRC()); c != '\0')
            h.version += c;
    h.maintenance = r.readRC();
    h.flag = r.readRC();
    h.versionNumber = r.readBS();
    h.codePage = static_cast<uint16_t>(r.readRS());
    const int sections = r.readRC();
    for (int k = 0; k < sections; ++k) {
        SecondHeader::Located s;
        s.number = r.readRC();
        s.address = static_cast<uint32_t>(r.readBL());
        s.size = static_cast<uint32_t>(r.readBL());
        h.sections.push_back(s);
    }
    const int handles = r.readBS();
    if (handles < 0 || handles > 64)
        r.fail("it counts " + std::to_string(handles) + " handle records");
    for (int k = 0; k < handles; ++k) {
        const int length = r.readRC();
        const uint8_t index = r.readRC();
        if (length > 8)
            r.fail("a handle record of " + std::to_string(length) + " bytes");
        Handle x = 0;
        for (int b = 0; b < length; ++b)
            x = x << 8 | r.readRC();
        h.handles.push_back({index, x});
    }
    const size_t crcAt = 20 + (r.position() + 7) / 8;
    if (crcAt + 2 > 20 + size)
        r.fail("the CRC lies past its end");
    h.crc = static_cast<uint16_t>(p[crcAt] | (p[crcAt + 1] << 8));
    h.crcHolds = crc16(p + 16, crcAt - 16, kCrcSeed) == h.crc;
    return h;
}

bool writerMakesSection(std::string_view name) {
    static constexpr std::string_view made[] = {
        "AcDb:SummaryInfo", "AcDb:Preview",  "AcDb:AppInfo",  "AcDb:AcDbObjects", "AcDb:ObjFreeSpace",
        "AcDb:Template",    "AcDb:Handles",  "AcDb:Classes",  "AcDb:AuxHeader",   "AcDb:Header",
        kDataStoreSection,  "AcDb:Security", "AcDb:Signature"};
    return std::find(std::begin(made), std::end(made), name) != std::end(made);
}

std::string writeContainer(ContainerParts& parts) {
    const Version v = parts.version;
    const bool paged = v >= Version::R2004;
    if (v > Version::R2018)
        throw Error(ErrorCode::NotImplemented, std::string("DWG: files of ") + acadverName(v) + " are not written");
    const int locatorCount = v >= Version::R2000 ? 6 : 5;
    // R2004: the objects' section opens with 0x0DCA and the map counts from its start.
    const size_t objectsStart = paged ? 0 : 0x19 + 9 * static_cast<size_t>(locatorCount) + 2 + 16;
    std::string objects;
    if (paged)
        Put32(objects, 0x0DCA);
    std::vector<std::pair<Handle, size_t>> map;
    for (const auto& [h, data] : parts.objects) {
        if (!map.empty() && h <= map.back().first)
            throw Error(ErrorCode::InvalidInput, "DWG: the objects are not in handle order");
        BitWriter ms(v);
        ms.writeMS(static_cast<uint32_t>(data.size()));
        std::string chunk(ms.bytes().begin(), ms.bytes().end());
        chunk.append(data.begin(), data.end());
        map.push_back({h, objectsStart + objects.size()});
        objects += chunk;
        Put16(objects, Crc(chunk, kCrcSeed));
    }
    // The map: pages of pairs (handle and location offsets), each with its big-endian size (of
    // the pairs and the CRC) and big-endian CRC; an empty page ends it.
    std::string mapBytes;
    auto page = [&](const std::vector<uint8_t>& pairs) {
        std::string p;
        p += static_cast<char>((pairs.size() + 2) >> 8);
        p += static_cast<char>((pairs.size() + 2) & 0xFF);
        p.append(pairs.begin(), pairs.end());
        const uint16_t crc = Crc(p, kCrcSeed);
        p += static_cast<char>(crc >> 8);
        p += static_cast<char>(crc & 0xFF);
        mapBytes += p;
    };
    // Each page counts its offsets afresh from handle 0 and location 0, as other writers' files
    // and readers have it.
    Handle lastH = 0;
    int64_t lastLoc = 0;
    BitWriter pairs(v);
    for (const auto& [h, loc] : map) {
        auto pairOf = [&](Handle fromH, int64_t fromLoc) {
            BitWriter pair(v);
            pair.writeUMC(static_cast<uint64_t>(h - fromH));
            pair.writeMC(static_cast<int64_t>(loc) - fromLoc);
            return pair;
        };
        BitWriter pair = pairOf(lastH, lastLoc);
        if (pairs.bytes().size() + pair.bytes().size() > kPagePairsLimit) {
            page(pairs.bytes());
            pairs = BitWriter(v);
            pair = pairOf(0, 0);
        }
        pairs.append(pair);
        lastH = h;
        lastLoc = static_cast<int64_t>(loc);
    }
    if (!pairs.bytes().empty())
        page(pairs.bytes());
    page({});
    BitWriter hw(v);
    BitWriter cw(v), classStrings(v);
    if (v >= Version::R2007) {
        // The size in bits of the data and its strings (from the section's first bit), the
        // data, the strings stream, the handles.
        BitWriter data(v), strings(v), handles(v);
        data.setStrings(&strings);
        headerVariables(data, parts.variables, &handles);
        BitWriter body(v);
        body.append(data);
        body.appendStringStream(strings);
        hw.writeRL(static_cast<int32_t>(32 + body.position()));
        hw.append(body);
        hw.append(handles);
        cw.setStrings(&classStrings);
    } else {
        headerVariables(hw, parts.variables);
    }
    if (paged) {
        // The largest class number, two zero bytes and a set bit open the classes.
        int16_t largest = 0;
        for (const DwgClass& c : parts.classes)
            largest = std::max(largest, c.number);
        cw.writeBS(largest);
        cw.writeRC(0);
        cw.writeRC(0);
        cw.writeB(true);
    }
    for (DwgClass& c : parts.classes)
        classLayout(cw, c);
    // R2004: classes that end on a byte's boundary get a byte of padding, as other readers
    // skip one byte past the last class's bits before the CRC.
    if (v == Version::R2004 && cw.position() % 8 == 0)
        cw.writeRC(0);
    if (v >= Version::R2007) {
        // The classes' size in bits with their strings, which close them.
        BitWriter body(v);
        body.append(cw);
        body.appendStringStream(classStrings);
        cw = BitWriter(v);
        cw.writeRL(static_cast<int32_t>(32 + body.position()));
        cw.append(body);
    }
    const bool highSize = v >= Version::R2013;
    const std::string header = Framed(kHeaderBegin, kHeaderEnd, hw.bytes(), highSize);
    const std::string classes = Framed(kClassesBegin, kClassesEnd, cw.bytes(), highSize);
    if (paged) {
        PagedFile file;
        file.version = v;
        file.codePage = parts.codePage;
        // The sections in the order of the section map, with their page sizes; the small
        // ones (properties, preview, application) are not compressed.
        auto add = [&](const char* name, const std::string& bytes, uint32_t pageSize, bool compressed) {
            PagedSection s;
            s.name = name;
            s.data.assign(bytes.begin(), bytes.end());
            s.pageSize = pageSize;
            s.compressed = compressed;
            file.sections.push_back(std::move(s));
        };
        add("AcDb:SummaryInfo", SummarySection(parts), 0x100, false);
        add("AcDb:Preview", previewData(parts.preview, 0), 0x400, false);
        add("AcDb:AppInfo", AppInfoSection(v >= Version::R2007), 0x80, false);
        // The kept sections the writer does not make itself (the file dependencies, the revision
        // history, sections of other names), as they were read.
        for (const auto& [name, bytes] : parts.keptSections) {
            if (name.empty() || writerMakesSection(name))
                continue;
            add(name.c_str(), std::string(bytes.begin(), bytes.end()), kDataPageSize, true);
        }
        add("AcDb:AcDbObjects", objects, kDataPageSize, true);
        add("AcDb:ObjFreeSpace", FreeSpaceSection(parts, 0), kDataPageSize, true);
        add("AcDb:Template", TemplateSection(parts), kDataPageSize, true);
        add("AcDb:Handles", mapBytes, kDataPageSize, true);
        add("AcDb:Classes", classes, kDataPageSize, true);
        add("AcDb:AuxHeader", AuxHeaderSection(parts), kDataPageSize, true);
        add("AcDb:Header", header, kDataPageSize, true);
        // R2013 and later: the modeler data of the solids, regions and bodies in the data store.
        if (v >= Version::R2013 && !parts.dataStore.empty()) {
            const Bytes store = writeDataStore(parts.dataStore);
            add(kDataStoreSection, std::string(store.begin(), store.end()), kDataPageSize, true);
        }
        return v == Version::R2007 ? writeR2007Container(file, parts.compression)
                                   : writePagedContainer(file, parts.compression);
    }
    const size_t mapAt = objectsStart + objects.size();  // (R13 to R2000)
    const size_t headerAt = mapAt + mapBytes.size();
    const size_t classesAt = headerAt + header.size();
    // After the classes: the preview, when the drawing has one; the objects' free space (locator
    // 3) with the second header after it; the template with the measurement (locator 4); R2000,
    // the auxiliary header (locator 5).
    const size_t previewAt = parts.preview.empty() ? 0 : classesAt + classes.size();
    const std::string preview = previewAt ? previewData(parts.preview, previewAt) : std::string();
    const size_t freeAt = classesAt + classes.size() + preview.size();
    const std::string freeSpace = FreeSpaceSection(parts, objectsStart);
    const size_t secondAt = freeAt + freeSpace.size();
    const std::string templ = TemplateSection(parts);
    const std::string aux = v == Version::R2000 ? AuxHeaderSection(parts) : std::string();
    std::pair<size_t, size_t> locators[6] = {{headerAt, header.size()}, {classesAt, classes.size()},
                                             {mapAt, mapBytes.size()},  {freeAt, freeSpace.size()},
                                             {0, 0},                    {0, 0}};
    SecondHeader second;
    second.address = static_cast<uint32_t>(secondAt);
    second.version = acadverName(v);
    second.maintenance = v == Version::R13 ? 0 : 6;
    second.flag = 1;
    second.versionNumber = dwgVersionNumber(v);
    second.codePage = static_cast<uint16_t>(parts.codePage);
    for (int k = 0; k < 14; ++k) {
        const Handle h = variableHandle(parts.variables, kSecondHeaderHandles[k]);
        second.handles.push_back({static_cast<uint8_t>(k), h});
    }
    // The second header lists the locators, among them those of the sections after it: its
    // size (the locators' bit-coded numbers) settles in a pass or two.
    std::string secondBytes;
    for (int pass = 0; pass < 4; ++pass) {
        locators[4] = {secondAt + secondBytes.size(), templ.size()};
        if (!aux.empty())
            locators[5] = {secondAt + secondBytes.size() + templ.size(), aux.size()};
        second.sections.clear();
        for (int k = 0; k < locatorCount; ++k)
            second.sections.push_back({static_cast<uint8_t>(k), static_cast<uint32_t>(locators[k].first),
                                       static_cast<uint32_t>(locators[k].second)});
        const std::string next = secondHeaderBytes(second, v);
        const bool settled = next.size() == secondBytes.size();
        secondBytes = next;
        if (settled)
            break;
    }
    std::string f = acadverName(v);
    f += std::string(5, '\0');
    f += static_cast<char>(second.maintenance);  // the maintenance version
    f += '\x01';
    Put32(f, static_cast<uint32_t>(previewAt));
    f += std::string(2, '\0');
    Put16(f, static_cast<uint16_t>(parts.codePage));
    Put32(f, static_cast<uint32_t>(locatorCount));
    for (int k = 0; k < locatorCount; ++k) {
        f += static_cast<char>(k);
        Put32(f, static_cast<uint32_t>(locators[k].first));
        Put32(f, static_cast<uint32_t>(locators[k].second));
    }
    Put16(f, static_cast<uint16_t>(Crc(f, 0) ^ locatorCrcMask(static_cast<uint32_t>(locatorCount))));
    f.append(reinterpret_cast<const char*>(kFileHeaderEnd), 16);
    f += objects + mapBytes + header + classes + preview + freeSpace + secondBytes + templ + aux;
    return f;
}

}  // namespace drawing::dwg
