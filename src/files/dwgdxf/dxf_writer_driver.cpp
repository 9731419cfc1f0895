// The DXF and DWG export driver.
#include "files/dwgdxf/dxf_writer_driver.h"

#include <climits>
#include <exception>
#include <memory>
#include <string>

#include "base/file_spec.h"
#include "base/log.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/drawing/dxf_writer.h"
#include "files/drawing/host_services.h"
#include "files/dwgdxf/db_filler.h"

namespace {

constexpr char kDxfWriterSource[] = "modeling/files/DxfWriter";
constexpr char kSummaryComment[] = "File was created by Korvane Dorrin";
constexpr double kInchMetres = 0.0254;

void Report(const std::string& text) { LOGGER_Assert(text.c_str(), kDxfWriterSource, -1); }

}  // namespace

void DxfWriter_Begin() {}

void DxfWriter_End() {}

int32_t DxfWriter_GetDwgVersion(int32_t versionIndex) {
    static constexpr int32_t kCodes[] = {16, 19, 21, 23, 25, 27};
    if (versionIndex >= 0 && versionIndex < 6)
        return kCodes[versionIndex];
    return 27;
}

double DxfWriter_UnitFactor(int16_t unitsCode) {
    switch (unitsCode) {
    case 2: return 1.0 / 12.0;
    case 4: return kInchMetres * 1000.0;
    case 5: return kInchMetres * 100.0;
    case 6: return kInchMetres;
    default: return 1.0;
    }
}

void DxfWriter_CheckObject(EntData* entity, int16_t mode, int16_t* flags) {
    if (!entity || !flags)
        return;
    const bool taken = mode == 3 ? entity->IsDisplayable() && entity->IsHighlighted(1)
                                 : entity->IsDeleted(255) == 0 && entity->Header.consumed == 0;
    if (!taken)
        return;
    if (entity->IsType(QEN_ACURVE) || entity->IsType(QEN_ASURFACE) || entity->IsType(QEN_SOLID))
        *flags |= 1;
}

int16_t DxfWriter_CheckObjects(int16_t mode) {
    int16_t flags = 0;
    for (EntListElement* node = EntListClass::GetFirst(DocEntities()); node; node = node->GetNext())
        DxfWriter_CheckObject(node->GetEnt(), mode, &flags);
    return flags;
}

bool DxfWriter_Export(const FileSpec& file, int16_t mode, uint8_t dxf, int16_t unitsCode,
                      int32_t versionIndex) {
    const int32_t versionCode = DxfWriter_GetDwgVersion(versionIndex);
    MyServices1 services;
    try {
        char pathBuffer[PATH_MAX + 1] = {};
        if (!file.GetFullPath(pathBuffer, sizeof pathBuffer))
            throw drawing::Error(drawing::ErrorCode::FileWriteError,
                                 "The target of the DXF export has no usable path");
        const std::string path = pathBuffer;
        if (!dxf)
            throw drawing::Error(drawing::ErrorCode::NotImplemented,
                                 "The program cannot write DWG drawings yet; \"" + path +
                                     "\" was not written (export as DXF instead)");
        const std::optional<drawing::Version> version = drawing::versionFromDwgCode(versionCode);
        if (!version)
            throw drawing::Error(drawing::ErrorCode::UnsupportedVersion);

        std::unique_ptr<drawing::Database> db = services.createDatabase(true, 0);
        db->summaryInfo().comments = kSummaryComment;
        {
            DbFiller filler(versionCode);
            filler.init(DxfWriter_UnitFactor(unitsCode));
            filler.fillDatabase(*db, mode);
        }
        drawing::DxfWriteOptions options;
        options.version = *version;
        options.precision = 16;
        drawing::writeDxfFile(*db, path, options);
        return true;
    } catch (const drawing::Error& e) {
        Report(e.description().empty() ? services.getErrorDescription(e.code()) : e.description());
    } catch (const std::exception& e) {
        Report(std::string("The DXF export failed: ") + e.what());
    } catch (...) {
        Report("The DXF export failed with an unknown error");
    }
    return false;
}
