// libFuzzer target for the plane record: any bytes, read as a plane's class data in both stream
// forms, never crash; a binary record that is taken writes back to bytes that read again and
// write back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fuzz_temp_folder.h"
#include "entities/surf_class.h"
#include "document/document_stream.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("plane"); }

// An empty input still counts as written: fwrite returns 0, which equals size, so the readers also
// get a zero-length file. The file is closed even after a short write, because fclose is evaluated
// before ok.
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

int16_t ReadInto(const std::string& path, uint8_t type, SurfClass* plane) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    // The result is held until the stream is closed, so a refused record leaves no stream open
    // across the many inputs of a run.
    const int16_t result = plane->ReadData(s, type);
    STRM_CloseFile(s, type);
    return result;
}

bool WritePlane(const std::string& path, uint8_t type, SurfClass* plane) {
    DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    if (!out)
        return false;
    plane->WriteData(out, type, 9);
    // A nonzero result from the close makes the whole write count as failed, and the caller then
    // skips its comparison.
    return STRM_CloseFile(out, type) == 0;
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    std::fclose(f);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/plane.zd";
    const std::string again = Folder() + "/again.zd";
    if (!WriteBytes(path, data, size))
        return 0;
    const std::string third = Folder() + "/third.zd";
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        SurfClass plane;
        // Both forms are read, but the ASCII pass ends here whatever the result; only a binary
        // record that was taken goes on to the round trip.
        if (ReadInto(path, type, &plane) != ENT_RECORD_DONE || type != STRM_BINARY_DOCUMENT)
            continue;
        if (!WritePlane(again, type, &plane))
            continue;
        SurfClass back;
        if (ReadInto(again, type, &back) != ENT_RECORD_DONE)
            __builtin_trap();
        if (!WritePlane(third, type, &back))
            continue;
        // The two written files are compared with each other, not with the input, so input bytes
        // that the writer does not reproduce are no failure.
        if (FileBytes(again) != FileBytes(third))
            __builtin_trap();
    }
    return 0;
}
