// libFuzzer target for the pen-style record of native documents: any bytes, read in both
// stream forms, never crash, and the table never grows past the 255 styles a pen can name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "drafting/pen_style_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    std::vector<uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen takes no empty buffer
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        std::FILE* f = fmemopen(copy.data(), size ? size : 1, "rb");
        if (!f)
            continue;
        DocumentStream s(f, type);  // closes the file
        PenStyleTable::Reset();
        PenStyleTable::InitDefaults();
        PenStyleTable::ReadFromDocument(&s, type, nullptr);
        if (PenStyleTable::GetCount() > PenStyleTable::kMaxStyles)
            std::abort();
        for (int32_t n = 1; n <= PenStyleTable::GetCount(); ++n)
            if (PenStyleTable::GetStyle(n)->name.size() > PenStyleTable::kMaxName)
                std::abort();
    }
    PenStyleTable::Reset();
    return 0;
}
