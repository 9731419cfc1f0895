// libFuzzer target for the model's environment-map, sun and wireframe records of native
// documents: any bytes, read in both stream forms, never crash; a damaged record answers 100
// and leaves the settings as they were; a record taken writes back to bytes that read again
// to the same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "renderdata/env_map_settings.h"
#include "renderdata/sun_settings.h"
#include "renderdata/wireframe_settings.h"

namespace {

// Hands read a stream over an in-memory copy of the bytes. When no file can be opened, read is not
// called and the caller's result keeps its earlier value.
template <typename Read>
void ReadBytes(const std::vector<uint8_t>& bytes, size_t size, uint8_t type, Read read) {
    // fmemopen reads this buffer in place, so it is declared before the stream and outlives it: s
    // closes the file first, then the vector is freed.
    std::vector<uint8_t> copy(bytes);
    copy.push_back(0);  // fmemopen takes no empty buffer
    // The extra zero lies outside the file unless size is 0; then the reader sees a file of one
    // zero byte.
    std::FILE* f = fmemopen(copy.data(), size ? size : 1, "rb");
    if (!f)
        return;
    DocumentStream s(f, type);  // closes the file
    read(&s);
}

// Collects what write puts on a stream in memory; an empty vector comes back when the stream
// cannot be opened.
template <typename Write>
std::vector<uint8_t> WriteBytes(uint8_t type, Write write) {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* f = open_memstream(&buffer, &length);
    if (!f)
        return {};
    {
        // The inner block closes the file before the copy below, because open_memstream settles
        // buffer and length only on a flush or close.
        DocumentStream s(f, type);
        write(&s);
    }
    std::vector<uint8_t> out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

bool Same(const EnvMapSettings& a, const EnvMapSettings& b) {
    for (int i = 0; i < 6; ++i)
        if (a.images[i] != b.images[i])
            return false;
    return a.enabled == b.enabled && a.type == b.type && a.fitToScene == b.fitToScene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::vector<uint8_t> bytes(data, data + size);
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        EnvMapSettings env;
        // A marker to recognise untouched settings by: a read that answers 100 must leave this
        // name in place and enabled at 0.
        env.images[0] = "kept.png";
        int16_t result = 0;
        ReadBytes(bytes, size, type, [&](DocumentStream* s) { result = env.ReadRecord(s, type); });
        if (result == 100 && (env.images[0] != "kept.png" || env.enabled != 0))
            std::abort();
        if (result == 101) {
            // Names taken from a record must be bare file names of at most 255 bytes, with neither
            // kind of slash.
            for (const std::string& image : env.images)
                if (image.find_first_of("\\/") != std::string::npos || image.size() > 255)
                    std::abort();
            const auto again = WriteBytes(type, [&](DocumentStream* s) { env.WriteRecord(s, type); });
            EnvMapSettings back;
            ReadBytes(again, again.size(), type, [&](DocumentStream* s) { result = back.ReadRecord(s, type); });
            if (result != 101 || !Same(env, back))
                std::abort();
        }

        SunSettings sun;
        // 12.5 has an exact binary form, so the plain comparison after a refused read is reliable;
        // 3.0f below works alike.
        sun.latitude = 12.5;
        ReadBytes(bytes, size, type, [&](DocumentStream* s) { result = sun.Read(s, type); });
        if (result == 100 && sun.latitude != 12.5)
            std::abort();

        WireframeSettings wire;
        wire.edges_line_weight = 3.0f;
        ReadBytes(bytes, size, type, [&](DocumentStream* s) { result = wire.Read(s, type); });
        if (result == 100 && wire.edges_line_weight != 3.0f)
            std::abort();
    }
    RENU_ResetModelRenderSettings();
    return 0;
}
