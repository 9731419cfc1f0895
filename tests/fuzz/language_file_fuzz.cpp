// libFuzzer target for the language-file reader: any bytes are either refused or read into a
// table whose every text can be fetched, without reading past the end of the input.
#include "fuzz_support.h"
#include "base/istring.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    // An exact-size copy, so that any read past the end is caught.
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    IString table;
    if (!table.LoadFromBytes(bytes.get(), size))
        return table.Count() == 0 ? 0 : (__builtin_trap(), 0);
    for (uint32_t id = 0; id <= table.Count() + 1; ++id) {
        const char* text = table.GetString(id);
        if (!text)
            __builtin_trap();
        (void)std::strlen(text);
        table.ReleaseString(id);
    }
    return 0;
}
