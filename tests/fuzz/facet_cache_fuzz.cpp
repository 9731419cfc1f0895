// libFuzzer target: reads arbitrary bytes as a stored facet cache (record "FaceListClass") in
// the ASCII or binary document form, then walks and flattens what was read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "facets/facet_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size < 2)
        return 0;
    const uint8_t type = data[0] % 2 ? STRM_ASCII_DOCUMENT : STRM_BINARY_DOCUMENT;
    std::vector<uint8_t> copy(data + 1, data + size);
    std::FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    if (!f)
        return 0;
    DocumentStream s(f, type);
    FaceListClass cache;
    cache.Read(&s, type);
    int32_t nv = 0, nf = 0, nn = 0;
    DPt3D* v = nullptr;
    DPt3D* n = nullptr;
    MeshFace* facets = nullptr;
    cache.Flatten(&nv, &nf, &nn, &v, &n, &facets);
    delete cache.MakeUnsharedCopy();
    return 0;
}
