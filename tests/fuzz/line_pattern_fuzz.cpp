// libFuzzer target for the line-pattern table: any bytes, read as a pattern file and as the
// used-pattern block of a native document in both stream forms, never crash, and the table
// never holds more than its 75 patterns or a pattern of more than nine values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "drafting/line_pattern_table.h"
#include "fuzz/fuzz_temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = zdfuzz::TempFolder("linepattern") + "/vorn.lin";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LinePattern_Reset();
    LinePattern_ReadFile(path.c_str());
    std::vector<uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen takes no empty buffer
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        std::FILE* f = fmemopen(copy.data(), size ? size : 1, "rb");
        if (!f)
            continue;
        DocumentStream s(f, type);  // closes the file
        LinePattern_ReadUsed(&s, type, nullptr);
    }
    if (LinePattern_GetCount() > LINE_PATTERN_CAPACITY)
        std::abort();
    for (int32_t i = 0; i < LinePattern_GetCount(); ++i) {
        double dashes[10];
        LinePattern_GetDashes(i, 1.0, dashes);
        if (dashes[0] < 0 || dashes[0] > LINE_PATTERN_MAX_DASHES)
            std::abort();
        char name[32], sample[20];
        LinePattern_GetName(i, name, sample);
        LinePattern_GetSample(i, sample);
    }
    return 0;
}
