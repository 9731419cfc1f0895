// libFuzzer target for the kernel surface's record and the facet mesh format: any bytes, read as
// a surface's record in both stream forms and as a facet mesh whose counts come from the first
// bytes, never crash and never allocate beyond what the data can hold; a record that reads
// writes back to bytes that read again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "base/memory.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "facets/facet_cache.h"
#include "fuzz_temp_folder.h"
#include "model/gei_acis_data.h"
#include "surfaces/asurf_class.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("asurf"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

int16_t ReadOne(const std::string& path, uint8_t type, ASurfClass* surface) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    const int16_t result = surface->ReadData(s, type);
    STRM_CloseFile(s, type);
    return result;
}

int32_t Count(const uint8_t* data, size_t size, size_t at) {
    if (size < at + 4)
        return 0;
    uint32_t v = 0;
    std::memcpy(&v, data + at, 4);
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = Folder() + "/record.zd";
    const std::string again = Folder() + "/again.zd";
    if (!WriteBytes(path, data, size))
        return 0;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        ASurfClass surface;
        if (ReadOne(path, type, &surface) != ENT_RECORD_DONE)
            continue;
        DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, again.c_str(), nullptr, 0);
        if (!out)
            continue;
        surface.WriteData(out, type, 9);
        STRM_CloseFile(out, type);
        ASurfClass back;
        if (ReadOne(again, type, &back) != ENT_RECORD_DONE)
            std::abort();  // what the writer wrote must read again
    }
    // The mesh alone: counts from the first twelve bytes, the data behind them.
    if (size >= 12) {
        DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path.c_str(), nullptr, 0);
        if (s) {
            STRM_Seek(s, STRM_BINARY_DOCUMENT, 12);
            DPt3D* v = nullptr;
            DPt3D* n = nullptr;
            MeshFace* f = nullptr;
            const int32_t vc = Count(data, size, 0), nc = Count(data, size, 4), fc = Count(data, size, 8);
            const int16_t read = ASurfClass::ReadFacets(s, STRM_BINARY_DOCUMENT, vc, nc, fc,
                                                        static_cast<int64_t>(size) - 12, &v, &n, &f);
            if (read == 1) {
                for (int32_t i = 0; i < fc; ++i)
                    for (int k = 0; k < 4; ++k)
                        if ((f[i].vertex[k] >= vc || f[i].normal[k] >= nc) ||
                            (k < 3 && (f[i].vertex[k] < 0 || f[i].normal[k] < 0)))
                            std::abort();  // an index the reader should have refused
            } else if (v || n || f) {
                std::abort();  // a refused mesh keeps nothing
            }
            MemFree(v);
            MemFree(n);
            MemFree(f);
            STRM_CloseFile(s, STRM_BINARY_DOCUMENT);
        }
    }
    GEI_ResetRawAcisData();
    GEI_TakeUnreadBodies();
    return 0;
}
