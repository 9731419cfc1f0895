// Writing the container of a DWG file, R13 to R2000, and the sections of R2004's paged one.
#include "files/drawing/dwg/container_writer.h"

#include <algorithm>

#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/header_vars.h"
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

std::string Framed(const uint8_t* begin, const uint8_t* end, const std::vector<uint8_t>& body) {
    std::string sized;
    Put32(sized, static_cast<uint32_t>(body.size()));
    sized.append(body.begin(), body.end());
    std::string s(reinterpret_cast<const char*>(begin), 16);
    s += sized;
    Put16(s, Crc(sized, kCrcSeed));
    s.append(reinterpret_cast<const char*>(end), 16);
    return s;
}

}  // namespace

std::string writeContainer(ContainerParts& parts) {
    const Version v = parts.version;
    const bool paged = v >= Version::R2004;
    if (v > Version::R2004)
        throw Error(ErrorCode::NotImplemented, std::string("DWG: files of ") + acadverName(v) + " are not written yet");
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
    Handle lastH = 0;
    int64_t lastLoc = 0;
    BitWriter pairs(v);
    for (const auto& [h, loc] : map) {
        BitWriter pair(v);
        pair.writeMC(static_cast<int64_t>(h - lastH));
        pair.writeMC(static_cast<int64_t>(loc) - lastLoc);
        if (pairs.bytes().size() + pair.bytes().size() > kPagePairsLimit) {
            page(pairs.bytes());
            pairs = BitWriter(v);
        }
        pairs.append(pair);
        lastH = h;
        lastLoc = static_cast<int64_t>(loc);
    }
    if (!pairs.bytes().empty())
        page(pairs.bytes());
    page({});
    BitWriter hw(v);
    headerVariables(hw, parts.variables);
    BitWriter cw(v);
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
    const std::string header = Framed(kHeaderBegin, kHeaderEnd, hw.bytes());
    const std::string classes = Framed(kClassesBegin, kClassesEnd, cw.bytes());
    if (paged) {
        PagedFile file;
        file.version = v;
        file.codePage = parts.codePage;
        auto add = [&](const char* name, const std::string& bytes) {
            PagedSection s;
            s.name = name;
            s.data.assign(bytes.begin(), bytes.end());
            file.sections.push_back(std::move(s));
        };
        add("AcDb:Header", header);
        add("AcDb:Classes", classes);
        add("AcDb:Handles", mapBytes);
        add("AcDb:AcDbObjects", objects);
        return writePagedContainer(file);
    }
    const size_t mapAt = objectsStart + objects.size();  // (R13 to R2000)
    const size_t headerAt = mapAt + mapBytes.size();
    const size_t classesAt = headerAt + header.size();
    std::string f = acadverName(v);
    f += std::string(5, '\0');
    f += static_cast<char>(v == Version::R13 ? 0 : 6);  // the maintenance version
    f += '\x01';
    Put32(f, 0);  // no preview
    f += std::string(2, '\0');
    Put16(f, static_cast<uint16_t>(parts.codePage));
    Put32(f, static_cast<uint32_t>(locatorCount));
    const std::pair<size_t, size_t> locators[6] = {{headerAt, header.size()}, {classesAt, classes.size()},
                                                  {mapAt, mapBytes.size()}, {0, 0}, {0, 0}, {0, 0}};
    for (int k = 0; k < locatorCount; ++k) {
        f += static_cast<char>(k);
        Put32(f, static_cast<uint32_t>(locators[k].first));
        Put32(f, static_cast<uint32_t>(locators[k].second));
    }
    Put16(f, static_cast<uint16_t>(Crc(f, 0) ^ locatorCrcMask(static_cast<uint32_t>(locatorCount))));
    f.append(reinterpret_cast<const char*>(kFileHeaderEnd), 16);
    f += objects + mapBytes + header + classes;
    return f;
}

}  // namespace drawing::dwg
