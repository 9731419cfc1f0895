// The export driver of older Dorrin 3D model files: the leading data, the model with its
// records and the fixed sheet with its one view, written to a temporary file that replaces the
// target only once it is complete.
#include "files/drm/drm_export.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_objects.h"
#include "files/drm/drm_records.h"
#include "files/drm/drm_sections.h"
#include "files/drm/drm_sheets.h"
#include "files/file_progress.h"
#include "platform/plat/file_mode.h"

namespace {

constexpr int16_t kContentVersion = 14;
constexpr int16_t kStampClass = 95;
int32_t gViewCounter = 1;

// The versions this writer writes its classes in (the reader takes the forms by them).
void RegisterClasses(DrmFile* f) {
    const std::pair<int16_t, uint16_t> versions[] = {
        {kDrmClassFile, kContentVersion}, {kDrmClassGObject, 3}, {kDrmClassLine, 3},
        {kDrmClassArc3Pt, 4}, {kDrmClassArcTan, 4}, {kDrmClassArcCtr, 4},
        {kDrmClassPoint, 1}, {kDrmClassEllipse, 1}, {kDrmClassSpline, 1},
        {kDrmClassClump, 3}, {kDrmClassWorkPlane, 1}, {kDrmClassText, 1}, {kDrmClassStyle, 4}, {kDrmClassVolume, 1}, {kDrmClassDimen, 4}, {kDrmClassLinearDimen, 5},
        {kDrmClassRadialDimen, 6},
        {kDrmClassNurbSurface, 4}};
    for (const auto& [cls, version] : versions) {
        const int32_t at = DrmFile_FindClass(f, cls, true);
        if (at >= 0)
            f->classes[static_cast<size_t>(at)].version = version;
    }
}

bool Ok(int32_t r) { return r >= 0; }

bool WriteName(DrmFile* f, const std::string& text) {
    std::string name = text;
    return Ok(DrmRecordName(&name, f));
}

// The two stamp records that readers skip: three texts, the time and a fourth text.
bool WriteStamps(DrmFile* f) {
    const int32_t at = DrmFile_FindClass(f, kStampClass, true);
    if (at < 0)
        return false;
    f->classes[static_cast<size_t>(at)].version = 1;
    const auto now = static_cast<int32_t>(std::time(nullptr));
    for (int i = 0; i < 2; ++i) {
        DrmBeginRecord(f, at);
        char product[] = "Zandor";
        char kind[] = "Dorrin 3D";
        char user[] = "";
        char note[] = "";
        char* texts[4] = {product, kind, user, note};
        int32_t stamp = now;
        const bool ok = Ok(DrmRecord(f, "SSSiS", texts, texts + 1, texts + 2, &stamp, texts + 3));
        DrmEndRecord(f, 1);
        if (!ok)
            return false;
    }
    return true;
}

bool WriteLeading(DrmFile* f, const std::string& path) {
    if (!WriteName(f, path) || !WriteStamps(f))
        return false;
    int16_t four[4] = {5, 45, 640, 480};
    int32_t zero = 0;
    // Content version 14: one empty blob.
    return Ok(DrmRecord(f, "ssss", four, four + 1, four + 2, four + 3)) &&
           Ok(DrmRecord(f, "i", &zero)) &&   // the blob's size
           Ok(DrmRecord(f, "i", &zero)) &&   // no work planes
           Ok(DrmRecord(f, "l", &zero));     // the preamble flags
}

bool WriteModel(DrmFile* f, DrmExportContext& ctx) {
    int32_t one = 1;
    if (!Ok(DrmRecord(f, "i", &one)) || !WriteName(f, "Model 1"))
        return false;
    int32_t zero = 0;
    if (!Ok(DrmRecord(f, "i", &zero)))   // no header variables
        return false;
    DrmWorkPlaneEntry world;
    world.name = "World";
    world.kind = 4;
    if (!Ok(DrmWorkPlaneBlock(f, 1, &world)))
        return false;
    // The records are gathered first, so the count written is the count of what follows.
    std::vector<DrmRecordWriter> records;
    if (EntListClass* list = DocEntities())
        for (EntListElement* el = list->GetFirst(); el; el = el->GetNext())
            DrmExport_CollectEntity(el->GetEnt(), ctx, false, &records);
    auto count = static_cast<int32_t>(records.size());
    if (!Ok(DrmRecord(f, "l", &count)))
        return false;
    for (DrmRecordWriter& w : records)
        if (!w(f))
            return false;
    return true;
}

bool WriteSheet(DrmFile* f) {
    DrmSheetRecord sheet;
    sheet.name = "Sheet 1";
    sheet.flag = 1;
    sheet.values[0] = 5;
    sheet.values[1] = 45;
    sheet.values[2] = 640;
    sheet.values[3] = 480;
    // One fixed view, which readers of the last sheet do not take; drawing views go into the
    // model as their curves.
    sheet.views.emplace_back();
    DrmSheetView& v = sheet.views.back();
    v.name = "View " + std::to_string(gViewCounter++);
    const double frame[4] = {-6.421875, 4.5885416666667, 6.4322916666667, -4.5989583333333};
    std::memcpy(v.frame, frame, sizeof frame);
    v.model = 0;
    v.viewId = 1;
    v.scale = 1.0;
    v.eyeOffset[0] = 0;
    v.eyeOffset[1] = 0;
    v.eyeOffset[2] = 3;
    const double shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -3, 0, 0, 0, 1};
    const double back[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 3, 0, 0, 0, 1};
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(v.matrices[0], shift, sizeof shift);
    std::memcpy(v.matrices[1], back, sizeof back);
    std::memcpy(v.matrices[2], identity, sizeof identity);
    std::memcpy(v.matrices[3], identity, sizeof identity);
    sheet.origin[0] = -6.671875;
    sheet.origin[1] = 4.7447916666667;
    sheet.scale = 1.0;
    const double m[16] = {96, 0, 0, 640.5, 0, -96, 0, 455.5, 0, 0, 96, 0, 0, 0, 0, 1};
    const double inv[16] = {0.010416666666667, 0, 0, -6.671875, 0, -0.010416666666667, 0,
                            4.744791666666667, 0, 0, 0.010416666666667, 0, 0, 0, 0, 1};
    std::memcpy(sheet.matrix, m, sizeof m);
    std::memcpy(sheet.inverse, inv, sizeof inv);
    sheet.four[0] = -4.25;
    sheet.four[1] = 5.5;
    sheet.four[2] = 4.25;
    sheet.four[3] = -5.5;
    sheet.one = 1.0;
    sheet.bytes[0] = 1;
    sheet.bytes[1] = 1;
    sheet.bytes[2] = 0;
    int32_t one = 1;
    // Not the reader's "last sheet" form: the count is the one view written, so that reading it
    // back gives the model alone and no drawing view.
    return Ok(DrmRecord(f, "i", &one)) && Ok(DrmSheetRead(f, kContentVersion, false, &sheet));
}

// A temporary file beside the target: its folder and a name of its own.
std::string TemporaryBeside(const std::string& path, int* fd) {
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::string pattern = folder + "/.zd_drm_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    *fd = mkstemp(buffer.data());
    return *fd >= 0 ? std::string(buffer.data()) : std::string();
}

}  // namespace

void DrmExport_ResetViewCounter() { gViewCounter = 1; }

int16_t DrmFile_ExportPath(const char* path, int16_t mode, int16_t flat) {
    if (!path || !*path)
        return 0;
    int fd = -1;
    const std::string temp = TemporaryBeside(path, &fd);
    if (temp.empty())
        return 0;
    // The file takes the mode of the one it replaces, or the user's umask (mkstemp's 0600
    // would otherwise stay with it).
    ::fchmod(fd, static_cast<mode_t>(plat::ReplacementFileMode(path)));
    close(fd);
    DrmFile* f = nullptr;
    if (!DrmFile_Open(&f, temp.c_str(), static_cast<int32_t>(temp.size()), kDrmModeWrite) || !f) {
        std::remove(temp.c_str());
        return 0;
    }
    RegisterClasses(f);
    DrmExportContext ctx;
    ctx.file = f;
    ctx.mode = mode;
    ctx.flat = flat;
    const bool written = WriteLeading(f, path) && WriteModel(f, ctx) && WriteSheet(f);
    const bool failedBefore = f->stream && std::ferror(f->stream);
    const int16_t closed = DrmFile_Close(f);
    if (!written || failedBefore || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return 0;
    }
    return 1;
}

int16_t DrmFile_Export(const FileSpec& spec, int16_t mode, void* /*filter*/, int16_t flat) {
    char path[2 * kFileSpecTextSize] = {};
    if (FileSpecToPath(spec, spec.name, path, sizeof path) && DrmFile_ExportPath(path, mode, flat))
        return 1;
    Alerts().Ask(kMessageBoxOk, FILE_MessageText(kDrmExportFailedText).c_str(), "Dorrin 3D");
    return 0;
}
