// libFuzzer target for the body reader behind the SAT and SAB token layers: any bytes either
// give bodies and points or are refused; nothing crashes, hangs or reads past the end.
#include "fuzz_support.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_tokens.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KernelStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    // The first byte picks the form, so both get their share of the fuzzer's time.
    if (size == 0) return 0;
    std::vector<char> bytes;
    if (data[0] & 1) bytes.assign(kSabMagic, kSabMagic + kSabMagicSize);
    bytes.insert(bytes.end(), data + 1, data + size);
    SatFile file;
    std::string error;
    if (!SatParse(bytes.data(), bytes.size(), file, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    SatReadTopPoints(file);
    std::vector<SatReadBody> bodies;
    SatReadBodies(file, bodies, error);
    for (SatReadBody& one : bodies) {
        if (!one.body && one.message.empty()) std::abort();
        GEI_DeleteAcisEntity(one.body);
    }
    return 0;
}

