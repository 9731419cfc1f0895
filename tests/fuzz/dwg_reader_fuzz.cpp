// libFuzzer target for the DWG reader (R13 to R2018): any bytes are read as a DWG file, and
// once more behind the opening of a hand-made R2000 file's header, so that the fuzzer reaches
// the sections past the version check. A read either gives a drawing whose handles all lie
// below its seed and whose owner chains end, or raises drawing::Error with a description;
// nothing may crash, read past the bytes, allocate without bound (every count is checked
// against the bits left) or hang (a handle visited twice is an error). Seeds: the hand-made
// files and the entity and annotation drawings of tools/make_dwg_fixtures.py (dimensions,
// hatches, solids, OLE frames). Past the CRCs, which stop most changed files early, the
// bytes are also read as the header variables section and as one object of each version (its
// own handle taken as the map's), with the classes of the hand-made files, and decompressed
// by the R2004 decompression (bounded by a page's size); the R2004 seeds reach the paged
// container's file header, maps and pages; the R2010, R2013 and R2018 seeds (walls, entities,
// texts, solids) the objects of three streams, the strings streams and the data store, which
// the bytes are also read as; the R2007 seeds (walls, entities, texts, annotations) the coded
// file header, its copies and maps, the Reed-Solomon decoding and the R2007 decompression, which
// the bytes also go through (coded blocks as many as fit, bounded by the bytes; a page's size),
//     dwg_reader_fuzz corpus/ tests/fixtures/fuzz/dwg_reader_fuzz/
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "files/drawing/dwg/container_r2004.h"
#include "files/drawing/dwg/container_r2007.h"
#include "files/drawing/dwg/data_store.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dwg/header_vars.h"
#include "files/drawing/dwg/objects.h"

namespace {

void ReadOnce(std::string_view bytes) {
    try {
        const auto db = drawing::readDwg(bytes);
        for (drawing::Handle h : db->handles()) {
            if (h >= db->handseed())
                std::abort();
            drawing::Handle owner = db->getObject(h)->owner;
            for (size_t steps = 0; owner != drawing::kNullHandle; ++steps) {
                if (steps > db->objectCount())
                    std::abort();
                const drawing::Object* o = db->getObject(owner);
                if (!o)
                    break;
                owner = o->owner;
            }
        }
    } catch (const drawing::Error& e) {
        if (e.description().empty())
            std::abort();
    }
}

void ReadParts(const uint8_t* data, size_t size) {
    using namespace drawing;
    static const std::vector<dwg::DwgClass> classes = [] {
        std::vector<dwg::DwgClass> c;
        int16_t n = dwg::type::kFirstClass;
        for (const char* name : {"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "LAYOUT", "DICTIONARYVAR", "XRECORD"})
            c.push_back({n++, 0, "ObjectDBX Classes", "", name, false, 0x1F3});
        // Entity classes: one the reader follows, one it keeps whole.
        c.push_back({n++, 0, "ObjectDBX Classes", "AcDbPolyline", "LWPOLYLINE", false, 0x1F2});
        c.push_back({n++, 0, "ObjectDBX Classes", "AcDbHatch", "HATCH", false, 0x1F2});
        c.push_back({n++, 0, "ISM", "AcDbRasterImage", "IMAGE", false, 0x1F2});
        c.push_back({n++, 0, "Stamps", "ZdStamp", "ZANDOR_STAMP", false, 0x1F2});
        return c;
    }();
    try {
        const Bytes out = dwg::decompressR2004(data, size, dwg::kDataPageSize, "fuzz");
        if (out.size() > dwg::kDataPageSize)
            std::abort();
    } catch (const Error& e) {
        if (e.description().empty())
            std::abort();
    }
    try {
        const Bytes out = dwg::decompressR2007(data, size, dwg::kR2007PageSize, "fuzz");
        if (out.size() != dwg::kR2007PageSize)
            std::abort();
    } catch (const Error& e) {
        if (e.description().empty())
            std::abort();
    }
    for (int checks : {16, 4}) {
        try {
            const size_t blocks = std::min<size_t>(size / 255, 64);
            const Bytes out = dwg::rsDecodeInterleaved(data, size, blocks, checks, "fuzz");
            if (out.size() != blocks * static_cast<size_t>(255 - checks))
                std::abort();
        } catch (const Error& e) {
            if (e.description().empty())
                std::abort();
        }
    }
    try {
        dwg::DataStore::read(data, size);
    } catch (const Error& e) {
        if (e.description().empty())
            std::abort();
    }
    for (Version v : {Version::R13, Version::R14, Version::R2000, Version::R2004, Version::R2007, Version::R2010,
                      Version::R2013, Version::R2018}) {
        try {
            dwg::BitReader r(data, size, v, "fuzz");
            std::vector<HeaderVariable> vars;
            dwg::headerVariables(r, vars);
        } catch (const Error& e) {
            if (e.description().empty())
                std::abort();
        }
        try {
            dwg::BitReader r(data, size, v, "fuzz");
            if (v >= Version::R2010)
                r.readUMC();
            r.readObjectType();
            if (v >= Version::R2000 && v < Version::R2010)
                r.readRL();
            const Handle self = r.readH().value;
            dwg::decodeObject(data, size, self, v, classes, 1252);
        } catch (const Error& e) {
            if (e.description().empty())
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadOnce(bytes);
    ReadParts(data, size);
    if (bytes.substr(0, 6) != "AC1015") {
        std::string r2000 = "AC1015";
        if (bytes.size() > 6)
            r2000.append(bytes.substr(6));
        ReadOnce(r2000);
    }
    return 0;
}
