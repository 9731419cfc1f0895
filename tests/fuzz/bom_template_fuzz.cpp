// libFuzzer target for the bill-of-materials template files: any bytes, read as a template,
// never crash and give either nothing or a template whose name and fields fit: a name of 1 to 59
// characters and 1 to 9 fields whose names hold at most 79.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "drafting/bom_attribute.h"
#include "fuzz_temp_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = zdfuzz::TempFolder("bom-template") + "/template.txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written)
        return 0;
    std::unique_ptr<AttributeClass> t(BOM_ReadTemplateFile(path.c_str()));
    if (!t)
        return 0;
    if (t->Name.empty() || t->Name.size() > kBomNameChars || t->Count < 1 || t->Count > 9)
        __builtin_trap();
    for (int32_t i = 0; i < t->Count; ++i)
        if (t->Fields[static_cast<size_t>(i)].name.size() > 79)
            __builtin_trap();
    return 0;
}
