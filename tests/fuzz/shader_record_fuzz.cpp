// libFuzzer target for shader records: any bytes, read as a shader record in both stream forms
// (nested records, unknown types and prototypes, texts of any length), never crash nor recurse
// without end; a record that is taken writes back and reads again.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "document/stream/document_stream.h"
#include "fuzz_temp_folder.h"
#include "raytrace/li_system.h"
#include "renderdata/shader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static bool started = [] {
        rt::LiSystemInitialise();
        rt::LiControlSet(rt::kLiControlDeviceConfig, rt::LiValue::Text("isa=sse2"));
        rt::LiSystemStart();
        return true;
    }();
    (void)started;
    const std::string folder = zdfuzz::TempFolder("shader_record");
    const std::string in = folder + "/in.bin";
    const std::string out = folder + "/out.bin";
    if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    for (uint8_t type : {STRM_PLAIN_BINARY, STRM_PLAIN_ASCII}) {
        DocumentStream* s = STRM_OpenFile(type, STRM_MODE_READ, in.c_str(), nullptr, 0);
        if (!s)
            continue;
        qenShader shader(0, nullptr);
        const int16_t result = shader.ReadRecord(s, type);
        STRM_CloseFile(s, type);
        if (result != 101 || !shader.GetHandle())
            continue;
        DocumentStream* w = STRM_OpenFile(type, STRM_MODE_WRITE, out.c_str(), nullptr, 0);
        if (!w)
            continue;
        shader.WriteRecord(w, type);
        STRM_CloseFile(w, type);
        DocumentStream* r = STRM_OpenFile(type, STRM_MODE_READ, out.c_str(), nullptr, 0);
        if (!r)
            continue;
        qenShader again(0, nullptr);
        if (again.ReadRecord(r, type) != 101)
            __builtin_trap();
        STRM_CloseFile(r, type);
    }
    return 0;
}
