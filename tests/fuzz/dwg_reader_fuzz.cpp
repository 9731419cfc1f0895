// libFuzzer target for the DWG reader (R13 to R2000): any bytes are read as a DWG file, and
// once more behind the opening of a hand-made R2000 file's header, so that the fuzzer reaches
// the sections past the version check. A read either gives a drawing whose handles all lie
// below its seed and whose owner chains end, or raises drawing::Error with a description;
// nothing may crash, read past the bytes, allocate without bound (every count is checked
// against the bits left) or hang (a handle visited twice is an error). Seeds: the hand-made
// files of tools/make_dwg_fixtures.py,
//     dwg_reader_fuzz corpus/ tests/fixtures/fuzz/dwg_reader_fuzz/
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/drawing/dwg/dwg_reader.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadOnce(bytes);
    if (bytes.substr(0, 6) != "AC1015") {
        std::string r2000 = "AC1015";
        if (bytes.size() > 6)
            r2000.append(bytes.substr(6));
        ReadOnce(r2000);
    }
    return 0;
}
