// libFuzzer target for the SAT text reader: any bytes parse or fail with a message, and what
// parses writes back to text that parses to the same records (types and token counts).
#include "fuzz_support.h"
#include "kernel/sat/sat_tokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    SatFile file;
    std::string error;
    if (!SatParseText(reinterpret_cast<const char*>(data), size, file, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string text = SatWriteText(file);
    SatFile again;
    if (!SatParseText(text.data(), text.size(), again, error) || again.records.size() != file.records.size())
        std::abort();
    for (size_t k = 0; k < file.records.size(); ++k)
        if (again.records[k].type != file.records[k].type ||
            again.records[k].tokens.size() != file.records[k].tokens.size())
            std::abort();
    return 0;
}
