// libFuzzer target for the dimension settings read from settings files: any bytes, read as
// SysDimen.ini or StdDimen.ini, give each section to the standards' reader, and as zdPrefs.ini
// the keys of [DefaultDim], without a crash; a record read is written and reads back the same.
#include "fuzz_temp_folder.h"
#include "base/ini_file.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_standards.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string& Folder() { return zdfuzz::TempFolder("dimension_settings"); }

// Doubles are written with 16 digits after the point.
bool Same(double a, double b) {
    return a == b || std::fabs(a - b) <= 1e-15 + 1e-12 * std::fabs(a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = Folder() + "/in.ini";
    const std::string out = Folder() + "/out.ini";
    {
        std::ofstream file(in, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ResetIniFileDocuments();
    IniFile file(in, false);
    DimStdDef defaults;
    DimStdDef::InitForStandard(&defaults, 3);
    DimDefaults_ReadKeys(file, &defaults);
    std::vector<std::string> sections;
    file.GetSectionNames(sections);
    for (const std::string& section : sections) {
        DimStdDefItem item;
        DimStdDef::InitForStandard(&item.Record, 3);
        if (!DimStdDefs::ReadStandard(file, section.c_str(), &item, nullptr))
            __builtin_trap();  // a listed section is there
        if (DimStdDefs::CheckName(item.Record.Name) != kDimNameOk)
            continue;  // a name no standard may take is never written
        {
            IniFile written(out);
            written.Clear();
            DimStdDefs::WriteStandard(written, item);
        }
        ResetIniFileDocuments();
        IniFile again(out, false);
        DimStdDefItem back;
        DimStdDef::InitForStandard(&back.Record, 3);
        if (!DimStdDefs::ReadStandard(again, item.Record.Name, &back, nullptr))
            __builtin_trap();
        if (back.Record.ArrowType != item.Record.ArrowType ||
            back.Record.TextPlacement != item.Record.TextPlacement ||
            back.Record.DimFlags != item.Record.DimFlags ||
            !Same(back.Record.FirstOffset, item.Record.FirstOffset))
            __builtin_trap();
    }
    return 0;
}
