// libFuzzer target for the named-colour palette file (RGB.txt): any bytes, read into a new
// table, never crash; every slot's name stays within its field, the table answers the names
// and colours it holds, and the table written back reads again without a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/named_color_table.h"

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("palette"); }

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

void CheckTable(NamedColorTable& table) {
    for (int32_t slot = 0; slot < NamedColorTable::kSlots; ++slot) {
        const NamedColorTable::Entry& e = table.At(slot);
        if (std::memchr(e.name, 0, sizeof e.name) == nullptr)
            std::abort();
        if (e.name[0] == '\0')
            continue;
        if (table.FindByName(e.name, -1) < 0)
            std::abort();
        char buffer[NamedColorTable::kNameSize];
        table.GetColorName(e.colour, buffer, sizeof buffer, 0);
        if (std::memchr(buffer, 0, sizeof buffer) == nullptr)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    const std::string path = Folder() + "/RGB.txt";
    if (!WriteBytes(path, data, size))
        return 0;
    NamedColorTable::SetPalettePath(path);
    auto table = std::make_unique<NamedColorTable>();
    CheckTable(*table);
    if (table->WritePaletteFile()) {
        auto again = std::make_unique<NamedColorTable>();
        CheckTable(*again);
    }
    NamedColorTable::SetPalettePath("");
    return 0;
}
