// libFuzzer target for the equation blocks of native documents: any bytes, read as the legacy
// equation block and as the equations table block in both stream forms, never crash; the
// pairs of a table read are then searched for cycles and re-evaluated from every name, which
// must end however the references are crafted.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "constraints/equation_record.h"
#include "constraints/equation_table.h"
#include "document/stream/document_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    std::vector<uint8_t> copy(data, data + size);
    copy.push_back(0);  // fmemopen takes no empty buffer
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        if (std::FILE* f = fmemopen(copy.data(), size ? size : 1, "rb")) {
            DocumentStream s(f, type);  // closes the file
            EquationList::Read(&s, type, nullptr);
        }
        std::FILE* f = fmemopen(copy.data(), size ? size : 1, "rb");
        if (!f)
            continue;
        DocumentStream s(f, type);
        EquationTable_Destroy();
        if (!Equations_Read(&s, type) || !EquationTable_Get())
            continue;
        std::vector<std::string> names;
        for (const auto& [k, v] : EquationTable_Get()->References())
            names.push_back(k);
        for (const std::string& n : names) {
            std::string cycle;
            Equations_Expand(n, &cycle);
            Equations_Evaluate(n);
        }
    }
    EquationTable_Destroy();
    return 0;
}
