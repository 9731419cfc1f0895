// libFuzzer target for the dimension settings read from settings files: any bytes, read as
// SysDimen.ini or StdDimen.ini, give each section to the standards' reader, and as zdPrefs.ini
// the keys of [DefaultDim], without a crash; a record read is written and reads back the same.
#include "fuzz_support.h"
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
    zdfuzz::InstallFaultHandling();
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
    // Every section is read before any is written back: a round trip below lets go of the ini
    // documents, the one the file reads among them.
    std::vector<DimStdDefItem> items(sections.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        DimStdDef::InitForStandard(&items[i].Record, 3);
        if (!DimStdDefs::ReadStandard(file, sections[i].c_str(), &items[i], nullptr))
            __builtin_trap();  // a listed section is there
    }
    for (const DimStdDefItem& item : items) {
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
