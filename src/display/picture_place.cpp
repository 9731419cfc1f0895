// The interactive placement of a picture file.
#include "display/picture_place.h"

#include <string>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "drafting/pict_class.h"
#include "files/filters/raster_filter.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

// Asks the user for a point, loads a picture file and adds it to the document there. The break
// flag is cleared while the point is read, and the prompt line is emptied on each way out after
// that. The picture is loaded only once a point is taken, and joins the document, inside an undo
// command, only after it has loaded. The reader form resolves a file specification to a path and
// uses the same route.
constexpr uint32_t kPromptPoint = 642;
constexpr uint32_t kPromptReading = 643;
constexpr uint32_t kTextCannotRead = 5844, kTitleOpen = 813;

}  // namespace

int16_t PICT_PlacePicture(int16_t kind, const char* path) {
    if (!path || !*path || (kind != 1 && kind != 2) || !gCurrentView || !DocEntities())
        return 0;
    // The menu command that opened the file raised the break to end the running tool; the
    // placement reads its own point, and the break is raised again afterwards.
    const auto breakBefore = gBreakFlag;
    gBreakFlag = 0;
    MsgLine_Show(1, 0, Menu_Text(kPromptPoint).c_str());
    InputEvent input(1, 1);
    input.Collect(1);
    const bool taken = !gBreakFlag && input.count >= 1;
    // The old flag returns only if the input raised no break itself, so a break during the point
    // stays in force for the caller.
    if (!gBreakFlag)
        gBreakFlag = breakBefore;
    if (!taken) {
        MsgLine_Show(1, 0, "");
        return 0;
    }
    Pt3D at;
    input.GetPts(&at, 0);
    MsgLine_Show(1, 0, Menu_Text(kPromptReading).c_str());
    auto* picture = new (std::nothrow) PictClass(path, 1);
    // Covers both a failed allocation and a failed load; deleting a null pointer is harmless. The
    // reason is copied before the delete because the picture holds it.
    if (!picture || picture->LoadFailed()) {
        const std::string reason = picture ? picture->LoadError() : std::string("out of memory");
        delete picture;
        MsgLine_Show(1, 0, "");
        Alerts().Ask(kMessageBoxOk, (Menu_Text(kTextCannotRead) + " " + path +
                                     (reason.empty() ? "" : "\n" + reason))
                                        .c_str(),
                     Menu_Text(kTitleOpen).c_str());
        return 0;
    }
    picture->SetDisplayMode(kind == 2 ? 2 : 1);
    // The z axis serves when there is no work plane.
    Pt3D normal(0, 0, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&normal);
    Pt3D corners[4];
    if (FILTER_RasterCorners(*gCurrentView, picture->Width(), picture->Height(), false, true, at,
                             normal, corners))
        picture->AssignPts(corners, 4);
    // One undo command, unless the caller (the open dispatcher's merge) records one already.
    UndoList* undo = DocUndo();
    // Dropping the pointer also skips the CloseList below, so a command opened by the caller stays
    // open for the caller to close.
    if (undo && undo->TopUndoCmd() && undo->TopUndoCmd()->open)
        undo = nullptr;
    if (undo)
        undo->InitList(FileSpec(path).name, 1);
    DocEntities()->Add(picture);
    // From the Add onwards this function no longer deletes the picture. Without a layer list it
    // goes to layer 0.
    picture->SetLayer(static_cast<int16_t>(DocLayers() ? DocLayers()->GetCurrentLayer() : 0),
                      picture);
    picture->UndoAction(UNDO_REMOVE, 0);
    picture->Changed();
    picture->UpdateExtents(17);
    if (undo)
        undo->CloseList();
    picture->Draw(1);
    if (gDocument)
        gDocument->extentsDirty = 1;
    MsgLine_Show(1, 0, "");
    return 1;
}

int16_t PICT_PlacePictureReader(FileSpec* spec, int16_t /*fileTypeId*/, int16_t /*mode*/) {
    char path[2 * kFileSpecTextSize] = {};
    // A null specification or a path that cannot be built gives 0 before any prompt appears.
    if (!spec || !spec->GetFullPath(path, sizeof path))
        return 0;
    return PICT_PlacePicture(1, path);
}
