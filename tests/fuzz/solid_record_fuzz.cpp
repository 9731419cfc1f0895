// libFuzzer target for the solid record: any bytes, read as a solid's data in both stream
// forms, never crash; a record that reads writes back to bytes that read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "solids/solid_class.h"
#include "solids/solid_record.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("solid"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

int16_t ReadOne(const std::string& path, uint8_t type, SolidClass* solid) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    const int16_t result = solid->ReadData(s, type);
    STRM_CloseFile(s, type);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = Folder() + "/record.zd";
    const std::string again = Folder() + "/again.zd";
    if (!WriteBytes(path, data, size))
        return 0;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        for (uint8_t kind : {uint8_t(3), uint8_t(16), uint8_t(120)}) {
            SolidClass solid;
            solid.SetKind(kind);
            if (ReadOne(path, type, &solid) != ENT_RECORD_DONE)
                continue;
            DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0);
            if (!out)
                continue;
            solid.WriteData(out, type, 9);
            STRM_CloseFile(out, type);
            SolidClass back;
            back.SetKind(kind);
            if (ReadOne(again, type, &back) != ENT_RECORD_DONE)
                std::abort();  // what the writer wrote must read again
        }
    }
    SolidRecord_ResetAwaitedBodies();
    return 0;
}
