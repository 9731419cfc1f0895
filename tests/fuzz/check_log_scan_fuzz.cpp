// libFuzzer target for the scan of the kernel check's log: any bytes as "checkEntity.log" are
// scanned without a crash, and a log that names an error on a line of its own is found
// failing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/app_folders.h"
#include "kernel/kernel_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static const bool rooted = [] {
        FILE_SetUserRoot(zdfuzz::TempFolder("checklog") + "/");
        return true;
    }();
    (void)rooted;
    std::string path;
    FILE_GetTempFilePath(path, "checkEntity.log");
    for (int pass = 0; pass < 2; ++pass) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return 0;
        std::fwrite(data, 1, size, f);
        if (pass == 1)
            std::fputs("\nError: the face is not closed\n", f);
        std::fclose(f);
        int16_t warnings = -1;
        const int16_t failed = GEI_ScanCheckLog(&warnings);
        if (warnings != 0 && warnings != 1)
            std::abort();
        if (pass == 1 && failed != 1)
            std::abort();
    }
    return 0;
}
