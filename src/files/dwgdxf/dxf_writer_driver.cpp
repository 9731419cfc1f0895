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
#include "files/drawing/dwg/dwg_writer.h"
#include "files/drawing/dxf_writer.h"
#include "files/drawing/host_services.h"
#include "files/dwgdxf/db_filler.h"
#include "files/dwgdxf/drawing_preview.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "views/view_env.h"

namespace {

constexpr char kSummaryComment[] = "File was created by Korvane Dorrin";
// The message-line note of a DWG export at the oldest version code, written as Release 13.
constexpr uint32_t kWrittenAsR13Text = 5806;
constexpr int16_t kMessageKind = 4;

// The reason of a failed export goes to the log here; the caller of DxfWriter_Export learns only
// that it failed.
void Report(const std::string& text) { LOGGER_Assert(text.c_str(), kDxfWriterSource, -1); }

}  // namespace

void DxfWriter_Begin() {}

void DxfWriter_End() {}

// An index outside the table, negative ones included, gives 27, the same code as the last entry.
int32_t DxfWriter_GetDwgVersion(int32_t versionIndex) {
    static constexpr int32_t kCodes[] = {16, 19, 21, 23, 25, 27};
    if (versionIndex >= 0 && versionIndex < 6)
        return kCodes[versionIndex];
    return 27;
}

// The import's table serves both directions, so that a drawing written in millimetres (25.4 to the
// inch) is read back at the same size.
double DxfWriter_UnitFactor(int16_t unitsCode) { return Dxf_DrawingUnitsPerInch(unitsCode); }

// Only ever sets bit 1 and never clears it, so the caller must start the flags at zero and may
// gather many objects into them.
void DxfWriter_CheckObject(EntData* entity, int16_t mode, int16_t* flags) {
    if (!entity || !flags)
        return;
    // Mode 3 takes what is displayable and highlighted; any other mode takes everything neither
    // deleted nor consumed.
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
    // Declared outside the try block because the handler below asks it for the text of an error
    // without a description.
    MyServices1 services;
    try {
        char pathBuffer[PATH_MAX + 1] = {};
        if (!file.GetFullPath(pathBuffer, sizeof pathBuffer))
            throw drawing::Error(drawing::ErrorCode::FileWriteError,
                                 std::string("The target of the ") + (dxf ? "DXF" : "DWG") + " export has no usable path");
        const std::string path = pathBuffer;
        std::optional<drawing::Version> version = drawing::versionFromDwgCode(versionCode);
        if (!version)
            throw drawing::Error(drawing::ErrorCode::UnsupportedVersion);
        // DWG files are written from R13 on: the oldest code writes R13 with that code's
        // bodies (their 3D faces) and says so.
        const bool writtenAsR13 = !dxf && *version == drawing::Version::R12;
        // Only the version handed to the writer changes; the filler below still gets the oldest
        // code, which decides the bodies it makes.
        if (writtenAsR13)
            version = drawing::Version::R13;

        std::unique_ptr<drawing::Database> db = services.createDatabase(true, 0);
        db->summaryInfo().comments = kSummaryComment;
        // The drawing says in which unit it was written (no unit for -1).
        switch (unitsCode) {
        // These unit modes have the same numbers as the $INSUNITS codes of their units (4 is
        // millimetres in both), so the value is stored as it is.
        case 1: case 2: case 4: case 5: case 6: db->header().insunits = unitsCode; break;
        default: db->header().insunits = 0; break;
        }
        {
            // The filler's scope ends before the preview and the writers read the database.
            DbFiller filler(versionCode);
            filler.init(DxfWriter_UnitFactor(unitsCode));
            filler.fillDatabase(*db, mode);
        }
        // The preview walks model space, so it can be drawn only once the database is filled.
        if (!dxf) {
            // The drawing's preview picture, as other programs show it before opening the file.
            db->thumbnail() = DrawingPreview(*db);
            db->header().acadver = drawing::acadverName(*version);
            drawing::writeDwgFile(*db, path, *version);
            // Comes after the write, so that a write that throws shows no such note.
            if (writtenAsR13)
                View_Env().MessageLine(kWrittenAsR13Text, kMessageKind);
            return true;
        }
        drawing::DxfWriteOptions options;
        // A DXF file keeps the oldest version as chosen, since the step up to R13 is made for DWG
        // alone.
        options.version = *version;
        options.precision = 16;
        drawing::writeDxfFile(*db, path, options);
        return true;
    } catch (const drawing::Error& e) {
        // This handler stands before the general ones because it alone can turn the error's code
        // into a text.
        Report(e.description().empty() ? services.getErrorDescription(e.code()) : e.description());
    } catch (const std::exception& e) {
        Report(std::string(dxf ? "The DXF export failed: " : "The DWG export failed: ") + e.what());
    } catch (...) {
        Report(dxf ? "The DXF export failed with an unknown error" : "The DWG export failed with an unknown error");
    }
    return false;
}
