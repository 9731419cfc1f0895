// The open and import dispatcher with its handler table and the native document opener.
#include "files/open_dispatcher.h"

#include <cstring>
#include <filesystem>
#include <optional>

#include "base/alert_sink.h"
#include "base/file_in_use.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "base/text_utils.h"
#include "base/log.h"
#include "base/win_folders.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "files/ai_import.h"
#include "files/doc_reader.h"
#include "files/catia_exchange.h"
#include "files/doc_save.h"
#include "files/drm/drm_file.h"
#include "files/drm/drm_import.h"
#include "document/links/link_mgr.h"
#include "files/open_events.h"
#include "files/filters/dxf_filter.h"
#include "files/filters/import_frame.h"
#include "files/spline_text_file.h"
#include "files/surface_grid_file.h"
#include "files/three_ds_import.h"
#include "files/cob_import.h"
#include "files/facet_file.h"
#include "files/text_file.h"
#include "prefs/autosave.h"
#include "prefs/file_prefs_group.h"

namespace {

constexpr int kHandlerCount = 15;
constexpr int16_t kHandlerNone = 14;

// Handler of file-type ids 1..63 (index id - 1).
constexpr uint8_t kHandlerOfId[63] = {
    0,  0,  1,  14, 14, 14, 2,  3,  14, 14,  // 1..10: zd, asc, dxf, fac, wmf
    14, 14, 14, 14, 4,  5,  14, 1,  14, 14,  // 11..20: spl, drm, dwg
    14, 14, 14, 14, 14, 14, 14, 14, 14, 14,  // 21..30
    14, 6,  7,  14, 14, 8,  14, 9,  14, 14,  // 31..40: ai, 3ds, cgm, model
    14, 14, 10, 11, 12, 14, 14, 14, 14, 14,  // 41..50: txt, dat, cob
    14, 14, 14, 14, 14, 14, 14, 14, 0,  14,  // 51..60: ds
    14, 14, 13,                              // 61..63: pdf
};

// Handlers whose reader's result is the dispatcher's result.
bool ReaderResultIsResult(int16_t handler) {
    return handler == 0 || handler == 5 || handler == 6 || handler == 7 || handler == 9 ||
           handler == 11;
}

// Handlers followed by "fit the view to the model".
bool FitsViewAfter(int16_t handler) {
    return handler == 1 || handler == 2 || handler == 6 || handler == 7 || handler == 8 ||
           handler == 10 || handler == 12;
}

int16_t NotAvailableReader(FileSpec* spec, int16_t fileTypeId, int16_t /*mode*/) {
    char ext[32] = {};
    if (!FILE_GetKindExtension(fileTypeId, ext, sizeof ext))
        std::strcpy(ext, "?");
    std::string text = std::string("Files of type \"") + ext +
                       "\" cannot be read: the reader for this format is not available.";
    if (spec && spec->name[0])
        text += std::string("\n") + spec->name;
    AlertBox(kMessageBoxOk, text.c_str(), "Open");
    return 0;
}

int16_t NativeReader(FileSpec* spec, int16_t fileTypeId, int16_t mode) {
    return FILE_OpenNativeDocument(spec, fileTypeId, mode);
}

int16_t SplineTextReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return ReadSplineTextFile(spec);
}

int16_t SurfaceGridReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return spec ? SurfaceGrid_Import(*spec) : 0;
}

// An older Dorrin 3D file read into the document; what changed is regenerated before the view
// is fitted to it.
int16_t DrmReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    if (!spec)
        return 0;
    const int16_t read = DrmFile_Import(*spec, nullptr);
    LinkMgr::UpdateAll(0);
    if (read)
        OpenEvts().ShowModel(ReadView::FitToModel);
    return read;
}

int16_t CatiaReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return spec ? CatiaImport(*spec) : 0;
}

// A 3D Studio file read into the document without a filter: the options of the last import.
int16_t ThreeDsReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return spec ? ThreeDsImport(spec, nullptr) : 0;
}

int16_t FacetReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return spec ? FacetFile_Read(*spec) : 0;
}

int16_t TextReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return spec ? TextFile_Read(*spec) : 0;
}

int16_t CobReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return spec ? CobImport(*spec) : 0;
}

// A drawing opened without the Import/Export dialog: read with the options the dialog stored
// last.
int16_t AutocadReader(FileSpec* spec, int16_t fileTypeId, int16_t /*mode*/) {
    return spec ? FILTER_ReadAutocadFile(*spec, fileTypeId) : 0;
}

// An Illustrator file without a filter: every import option on.
int16_t IllustratorReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    return AiImport(spec, nullptr);
}

FileKindReader BuiltInReader(int16_t handler) {
    switch (handler) {
    case 0:
        return NativeReader;
    case 9:
        return CatiaReader;
    case 4:
        return SplineTextReader;
    case 5:
        return DrmReader;
    case 11:
        return SurfaceGridReader;
    case 7:
        return ThreeDsReader;
    case 12:
        return CobReader;
    case 6:
        return IllustratorReader;
    case 1:
        return AutocadReader;
    case 2:
        return FacetReader;
    case 10:
        return TextReader;
    default:
        return NotAvailableReader;
    }
}

FileKindReader gReaders[kHandlerCount] = {};

FileKindReader ReaderOf(int16_t handler) {
    if (handler < 0 || handler >= kHandlerCount)
        return nullptr;
    return gReaders[handler] ? gReaders[handler] : BuiltInReader(handler);
}


}  // namespace

int16_t FILE_GetKindHandler(int32_t fileTypeId) {
    if (fileTypeId < 1 || fileTypeId > 63)
        return kHandlerNone;
    return kHandlerOfId[fileTypeId - 1];
}

FileKindReader FILE_SetKindReader(int16_t handler, FileKindReader reader) {
    if (handler < 0 || handler >= kHandlerCount)
        return nullptr;
    FileKindReader old = ReaderOf(handler);
    gReaders[handler] = reader;
    return old;
}

int16_t FILE_OpenNativeDocument(FileSpec* spec, int16_t /*fileTypeId*/, int16_t mode) {
    if (!spec)
        return 0;
    char path[2 * kFileSpecTextSize];
    if (!spec->GetFullPath(path, sizeof path))
        return 0;
    // The file's header tells the binary form from the ASCII one.
    DocumentSettings settings;
    const NativeOpen result = FILE_OpenNativeFile(path, mode == kOpenModeMerge, &settings);
    if (result == NativeOpen::NotNative) {
        IStringRef text(3765);
        AlertBox(kMessageBoxOk, text.Text(), "Open");
        return 0;
    }
    if (result != NativeOpen::Read)
        return 0;
    OpenEvts().ShowModel(settings.zoomExtents ? ReadView::FitToModel : ReadView::AsStored);
    if (settings.autoSpin == 1)
        OpenEvts().SpinAsked();
    return 1;
}

int16_t FILE_OpenOrImport(FileSpec* spec, int32_t fileTypeId, int16_t mode) {
    if (!spec)
        return 0;
    // What the read marks is no command of the user's; every way out resumes.
    AutoSaveSuspension suspended;
    const bool native = fileTypeId == 1 || fileTypeId == 59;
    if (native) {
        bool readOnly = false;
        if (!spec->Exists(&readOnly)) {
            IStringRef text(812), title(813);
            char path[2 * kFileSpecTextSize];
            std::string said = text.Text();
            if (spec->GetFullPath(path, sizeof path))
                said += std::string("\n") + path;
            AlertBox(kMessageBoxOk, said.c_str(), title.Text());
            return 0;
        }
        if ((readOnly || FILE_IsInUse(*spec)) && mode != kOpenModeMerge) {
            IStringRef a(814), b(815), title(803);
            // Two sentences: what the file is, and the question.
            const std::string text = STR_JoinSentences(a.Text(), b.Text());
            if (!AlertBox(kMessageBoxOkCancel, text.c_str(), title.Text())) {
                    return 0;
            }
            spec->openReadOnly = 1;
        } else {
            spec->openReadOnly = 0;
        }
    }

    const bool merge = mode == kOpenModeMerge;
    EntData* lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    UndoList* mergeHistory = nullptr;
    if (merge) {
        mergeHistory = FILTER_BeginMergeUndo(spec->name);
    } else {
        // The interface gives the file a window of its own when the active one shows entities;
        // only a document the open replaces is asked about, and Cancel keeps it.
        OpenEvts().OpenStarting();
        if (!FILE_AskSaveChanges()) {
            Alerts().ShowMessage(2, (std::string(spec->name) + ": not opened.").c_str());
            OpenEvts().OpenFailed();
            OpenEvts().OpenFinished(false);
            return 0;
        }
    }

    const int16_t handler = FILE_GetKindHandler(fileTypeId);
    int16_t result = 1;
    bool readOk = true;
    switch (handler) {
    case 8:
        break;  // the CGM filter reads these files before it calls
    case 13:
        AlertBox(kMessageBoxOk, "Export to PDF second time", "Export to PDF");
        readOk = false;
        break;
    case kHandlerNone:
        // Nothing can read the file: say so, and leave the document unbound to it.
        NotAvailableReader(spec, static_cast<int16_t>(fileTypeId), mode);
        readOk = false;
        result = 0;
        break;
    default: {
        if (handler == 3)
            OpenEvts().PictureImportStarting();
        // A file of another format tells what it read: nothing read leaves the document as it
        // was, with one box that says so.
        std::optional<ImportCheck> check;
        if (handler != 0)
            check.emplace(*spec);
        int16_t r = ReaderOf(handler)(spec, static_cast<int16_t>(fileTypeId), mode);
        if (check)
            r = check->Finish(r);
        readOk = r != 0;
        // An import answers what its check found: success only when something was read.
        if (ReaderResultIsResult(handler) || (check && !readOk))
            result = r;
        if (handler == 0 && readOk && fileTypeId != 2) {
            if (qenFilePrefsGroup* filing = PREFS_GetFileGroup())
                filing->AddRecentFile(*spec);
            if (PREFS_GetFileGroup() && PREFS_GetFileGroup()->GetNetFileSharing() &&
                !spec->openReadOnly && !merge)
                FILE_MarkInUse(*spec);
        }
        break;
    }
    }
    if (FitsViewAfter(handler))
        OpenEvts().ShowModel(ReadView::FitToModel);

    if (!merge && !readOk)
        OpenEvts().OpenFailed();  // the reader said why; the windows stay as they were
    if (merge) {
        FILTER_EndMergeUndo(mergeHistory, lastBefore);
    } else if (readOk && gDocument) {
        // Only a document that was read is bound to its file and counts as unmodified. What
        // another format's reader made is new to the document: bound to that file, a Save
        // would write a document over it.
        if (handler == 0) {
            if (gDocument->file.name[0] && (std::strcmp(gDocument->file.folder, spec->folder) != 0 ||
                                            std::strcmp(gDocument->file.name, spec->name) != 0))
                FILE_ReleaseInUse(gDocument->file);
            gDocument->file = *spec;
            SetDocumentModified(false);
        } else {
            SetDocumentModified(true);
        }
        OpenEvts().DocumentOpened();
    }
    OpenEvts().OpenFinished(merge);
    return result;
}

int16_t FILE_OpenDocumentPath(const std::string& path) {
    const std::filesystem::path p(path);
    std::string folder = p.parent_path().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    FileSpec spec;
    if (spec.SetFolderAndName(folder.c_str(), p.filename().string().c_str()))
        return FILE_OpenOrImport(&spec, DrmFile_Check(spec, nullptr) ? 16 : 1, kOpenModeOpen);
    AutoSaveSuspension suspended;
    if (!Win_FileExists(path.c_str())) {
        IStringRef text(812), title(813);
        AlertBox(kMessageBoxOk, (std::string(text.Text()) + "\n" + path).c_str(), title.Text());
        return 0;
    }
    OpenEvts().OpenStarting();
    NativeOpen result = NativeOpen::Failed;
    if (FILE_AskSaveChanges()) {
        DocumentSettings settings;
        result = FILE_OpenNativeFile(path, false, &settings);
        if (result == NativeOpen::NotNative) {
            IStringRef text(3765);
            AlertBox(kMessageBoxOk, text.Text(), "Open");
        } else if (result == NativeOpen::Read) {
            OpenEvts().ShowModel(settings.zoomExtents ? ReadView::FitToModel : ReadView::AsStored);
            SetDocumentModified(false);
            OpenEvts().DocumentOpened();
        }
    } else {
        Alerts().ShowMessage(2, (p.filename().string() + ": not opened.").c_str());
    }
    if (result != NativeOpen::Read)
        OpenEvts().OpenFailed();
    OpenEvts().OpenFinished(false);
    return result == NativeOpen::Read ? 1 : 0;
}
