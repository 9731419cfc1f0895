// libFuzzer target: reads arbitrary bytes through the document stream in every form, as a
// record reader would (typed values, texts, raw runs, groups, blocks and record lists).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "math/matrix3d.h"

// Reads the input as a document stream, in the ASCII form when the first byte is odd and the
// binary form when it is even, running one fixed sequence of readers up to eight times. No value
// read is checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    if (size < 2)
        return 0;
    const uint8_t type = data[0] % 2 ? STRM_ASCII_DOCUMENT : STRM_BINARY_DOCUMENT;
    // fmemopen takes a non-const buffer and reads from it in place, so the copy must outlive the
    // stream.
    std::vector<uint8_t> copy(data + 1, data + size);
    std::FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    if (!f)
        return 0;
    DocumentStream s(f, type);
    // Failure is tested only between rounds, so the readers after a failed one still run on the
    // failed stream.
    for (int round = 0; round < 8 && !s.LastReadFailed(); ++round) {
        STRM_ReadGroupBegin(&s, type);
        STRM_ReadBlockLength(&s, type);
        STRM_ReadByte(&s, type);
        STRM_ReadShort(&s, type);
        STRM_ReadHex32(&s, type);
        STRM_ReadFloat(&s, type);
        char chars[17];
        STRM_ReadChars(&s, type, chars, 16);
        char text[10];
        STRM_ReadString(&s, type, text, sizeof text);
        const std::string big = STRM_ReadStdString(&s, type);
        uint8_t run[100];
        // The mask clears the sign and the remainder keeps the length within run: a short of -1
        // gives 127, then 27.
        STRM_ReadHexBytes(&s, type, run, (STRM_ReadShort(&s, type) & 0x7F) % 100);
        Matrix3D m;
        m.Read(&s, type);
        std::vector<KeySet> sets;
        STRM_ReadKeySetList(&s, type, &sets);
        std::vector<OptionRecord> records;
        STRM_ReadOptionRecordList(&s, type, &records);
        STRM_ReadGroupEnd(&s, type);
    }
    return 0;
}
