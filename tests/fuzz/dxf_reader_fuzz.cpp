// libFuzzer target for the DXF reader: any bytes are read as they are (the text form, or the
// binary form when they open with its sentinel) and once more behind the binary sentinel, so
// that both forms get the fuzzer's time. A read either gives a drawing whose handles all lie
// below its seed and whose owner chains end, or raises drawing::Error; nothing may crash, read
// past the bytes, allocate without bound or hang. Seeds: the files ezdxf wrote and the hand-made
// drawings of the structured kinds (hatches, solids, tables, proxies ...),
//     dxf_reader_fuzz corpus/ tests/fixtures/dxf/ tests/fixtures/fuzz/dxf_reader_fuzz/
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/dxf_tokens.h"

namespace {

void ReadOnce(std::string_view bytes) {
    try {
        const auto db = drawing::readDxf(bytes);
        for (drawing::Handle h : db->handles()) {
            if (h >= db->handseed())
                std::abort();
            // Every owner chain ends within the number of objects.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadOnce(bytes);
    if (bytes.substr(0, drawing::dxf::kBinarySentinel.size()) != drawing::dxf::kBinarySentinel) {
        std::string binary(drawing::dxf::kBinarySentinel);
        binary.append(bytes);
        ReadOnce(binary);
    }
    return 0;
}
