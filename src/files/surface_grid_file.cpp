// The surface grid import: the points read, a spline surface fitted through them, added to the
// document with its undo.
#include "files/surface_grid_file.h"

#include <fstream>
#include <memory>
#include <string>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "surfaces/asurf_class.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surface_grid.h"

namespace {

// Imports a grid of points as one spline surface. SurfaceGrid_Import reads the points,
// FittedSurface fits and regenerates the surface, and AddWithUndo gives it to the document,
// records the undo and draws it. A failure at any of these stages before the addition leaves the
// document as it was and ends in a progress message. Message texts come from the string table,
// with a numbered placeholder when one is missing.
std::string Text(uint32_t id) {
    IStringRef text(id);
    if (text.HasText() && *text.Text())
        return text.Text();
    return "Message " + std::to_string(id);
}

// The surface fitted through the points, regenerated; null when either step fails.
std::unique_ptr<ASurfClass> FittedSurface(const SurfaceGridPoints& grid) {
    auto surface = std::make_unique<ASurfClass>();
    surface->SetSubType(ASURF_KIND_SPLINE_DATA);
    if (GEI_FitSplineSurface(static_cast<int32_t>(grid.n), static_cast<int32_t>(grid.m),
                             kSurfaceGridFitTolerance, grid.points.data(), surface.get()) != 1)
        return nullptr;
    if (surface->Regenerate() != 1)
        return nullptr;
    return surface;
}

// Adds the surface, recording its addition in the open undo command, else in one of its own.
void AddWithUndo(ASurfClass* surface, const FileSpec& spec) {
    UndoList* undo = DocUndo();
    UndoCommand* top = undo ? undo->TopUndoCmd() : nullptr;
    // A command is opened here only when none is open, so an import inside a larger command is
    // undone together with it.
    const bool own = undo != nullptr && (top == nullptr || !top->open) &&
                     undo->InitList((Text(770) + " " + spec.name).substr(0, 49).c_str(), 1);
    DocEntities()->Add(surface);
    if (undo != nullptr && undo->TopUndoCmd() != nullptr && undo->TopUndoCmd()->open) {
        // Undoing an addition means removing the entity, hence the remove action. SaveRemove steps
        // in only if UndoAction left no such record, which avoids a second one.
        surface->UndoAction(UNDO_REMOVE, 0);
        if (!undo->TopUndoCmd()->FindAction(UNDO_REMOVE, surface))
            undo->SaveRemove(surface, 0);
    }
    // A command opened by the caller stays open for the caller to close.
    if (own)
        undo->CloseList();
    if (gDocument)
        gDocument->extentsDirty = 1;
    surface->DrawGeometry(1);
}

}  // namespace

int16_t SurfaceGrid_Import(const FileSpec& spec) {
    Alerts().ShowMessage(kMessageProgress, Text(kSurfaceGridTextReading).c_str());
    const std::string path = std::string(spec.folder) + spec.name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Alerts().ShowMessage(kMessageProgress,
                             (Text(kSurfaceGridTextCannotOpen) + " " + spec.name).c_str());
        return 0;
    }
    SurfaceGridPoints grid;
    std::string done = Text(kSurfaceGridTextDone);
    int16_t added = 0;
    if (!SurfaceGrid_ReadPoints(in, &grid)) {
        done += std::string(": ") + spec.name + ": " + SurfaceGrid_ErrorText(grid.error) +
                "; no surface made.";
    } else if (DocEntities() == nullptr) {
        done += ".";
    } else if (std::unique_ptr<ASurfClass> surface = FittedSurface(grid)) {
        // The document's list takes over the surface here. AddWithUndo uses that list unchecked,
        // so the null test above must come first.
        AddWithUndo(surface.release(), spec);
        added = 1;
        done += ".";
    } else {
        done += std::string(": ") + spec.name + ": no surface fits the points.";
    }
    Alerts().ShowMessage(kMessageProgress, done.c_str());
    return added;
}
