// libFuzzer target for the SAB (binary SAT) reader: any bytes behind the magic parse or fail
// with a message, never reading past the end; what parses writes back to the same records.
#include "fuzz_support.h"
#include "kernel/sat/sat_tokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    // Behind the magic, so the fuzzer spends its time on the tokens.
    std::vector<char> bytes(kSabMagic, kSabMagic + kSabMagicSize);
    bytes.insert(bytes.end(), data, data + size);
    SatFile file;
    std::string error;
    size_t used = 0;
    if (!SatParseBinary(bytes.data(), bytes.size(), file, error, &used)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (used > bytes.size()) std::abort();
    std::vector<uint8_t> out = SatWriteBinary(file);
    SatFile again;
    if (!SatParseBinary(reinterpret_cast<const char*>(out.data()), out.size(), again, error) ||
        again.records.size() != file.records.size())
        std::abort();
    return 0;
}
