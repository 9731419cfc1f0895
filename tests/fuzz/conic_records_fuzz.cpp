// libFuzzer target for the ellipse and conic records: the first byte picks the class, the rest
// is read as its class data in both stream forms and never crashes; a binary record that is
// taken writes back to bytes that read again and write back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fuzz_temp_folder.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
#include "document/document_stream.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("conics"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

template <class T>
int16_t ReadInto(const std::string& path, uint8_t type, T* entity) {
    DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, path.c_str(), nullptr, 0);
    if (!s)
        return 0;
    const int16_t result = entity->ReadData(s, type);
    STRM_CloseFile(s, type);
    return result;
}

template <class T>
bool WriteRecord(const std::string& path, uint8_t type, T* entity) {
    DocumentStream* out = STRM_OpenFile(type, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
    if (!out)
        return false;
    entity->WriteData(out, type, 9);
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

template <class T>
void RoundTrip(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "/record.zd";
    const std::string again = Folder() + "/again.zd";
    const std::string third = Folder() + "/third.zd";
    if (!WriteBytes(path, data, size))
        return;
    for (uint8_t type : {STRM_BINARY_DOCUMENT, STRM_ASCII_DOCUMENT}) {
        T entity;
        if (ReadInto(path, type, &entity) != ENT_RECORD_DONE || type != STRM_BINARY_DOCUMENT)
            continue;
        if (!WriteRecord(again, type, &entity))
            continue;
        T back;
        if (ReadInto(again, type, &back) != ENT_RECORD_DONE)
            __builtin_trap();
        if (!WriteRecord(third, type, &back))
            continue;
        if (FileBytes(again) != FileBytes(third))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    if (data[0] & 1)
        RoundTrip<ConicClass>(data + 1, size - 1);
    else
        RoundTrip<EllipseClass>(data + 1, size - 1);
    return 0;
}
