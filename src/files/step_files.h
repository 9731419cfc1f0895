// STEP files and the document: the reader that turns a file's items into solids, kernel
// surfaces, curves and points (named, coloured, on their layers), and the writer that collects
// the exportable entities into a STEP file. The translator itself is the kernel's
// (kernel/exchange/exchange_step.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/exchange/exchange_step.h"
#include "math/pt3d.h"

class EntData;
class FileSpec;
class qenList;
class qenSTEPFilterC;

// Reads the STEP file into the current document (no undo group of its own; the filter opens
// one when it merges). The filter's AutoRepair switches the repair of bodies (off without a
// filter). 1 when the translator read the file, 0 when it failed: the kernel's message has
// then been shown once and the document is unchanged. The translator's log goes to
// "STEPRead.LOG" in the temporary folder.
int16_t StepRead(FileSpec spec, const qenSTEPFilterC* filter);

// Writes the entities that pass StepIsExported under the mode (3 the selection, 2 everything)
// as a STEP file in millimetres. 1 when the file was written; 0 after the kernel's message when
// it was not (a partly written file is never left behind). The document is not changed. The
// translator's log goes to "STEPWrite.LOG" in the temporary folder.
int16_t StepWrite(FileSpec spec, int16_t mode, const qenSTEPFilterC* filter);

// ---- the converters of the reader: each appends what it made to the document, or to the
// list into when one is given (the document is then not touched) ----
// A solid (closed body, subtype 16, facet quality 0), a kernel surface (open body, display
// quality 0) or a kernel curve of subtype 20 (edges only); a body of nothing becomes a solid
// of subtype 16 holding it. With repair the body is first replaced by StepRepairBody's answer.
// The entity made, or null.
EntData* StepImportBody(BodyData* body, int16_t repair, qenList* into = nullptr);
// The body to use: the body itself when it passes the validity check (with the
// self-interference test only when asked); otherwise the first healed form (shape fixing, then
// sewing, each at a precision that follows the body's size) that is at least as good as the
// body as read: valid, closed where the body was closed, as many solids (a closed shell may
// become its solid) and the volume within 0.1 %; else the body as read, with *keptAsRead set.
// A healed body replaces the given one (which is deleted).
BodyData* StepRepairBody(BodyData* body, bool selfInterference = false, bool* keptAsRead = nullptr);
// A kernel surface of subtype 225 holding the one-face sheet body.
EntData* StepImportFace(BodyData* sheet, qenList* into = nullptr);
// A curve from the edge of the wire body (a kernel curve becomes subtype 20); the body is
// deleted.
EntData* StepImportEdge(BodyData* edgeBody, qenList* into = nullptr);
// A point entity at the position / at the body's vertex (the body is deleted).
EntData* StepImportPoint(const Pt3D& position, qenList* into = nullptr);
EntData* StepImportVertex(BodyData* vertexBody, qenList* into = nullptr);

// ---- the collectors of the writer ----
// Whether the entity is written under the mode: displayable, and with mode 3 also selected.
bool StepIsExported(EntData* entity, int16_t mode);

// What the writer gathers: the items to write and the bodies made only for the export (the
// items of the document's own bodies point at those bodies and are not owned).
// How the bodies of solids and kernel surfaces are written: as they are, or as lines for a
// receiving program that takes wireframes (a solid's edges; a surface's edges while a view is
// active, else its body), with the outlines seen from the active view when asked.
enum class StepBodyForm : uint8_t { Body, Wireframe, WireframeWithSilhouettes };

struct StepWriteList {
    std::vector<ExchangeItem> items;
    std::vector<BodyData*> made;
    StepBodyForm bodies = StepBodyForm::Body;
    // Dimensions are written as the lines and arcs they explode into (IGES).
    bool dimensions = false;
    StepWriteList() = default;
    ~StepWriteList();
    StepWriteList(const StepWriteList&) = delete;
    StepWriteList& operator=(const StepWriteList&) = delete;
};
void StepCollectCurve(EntData* entity, StepWriteList& list);
void StepCollectSolid(EntData* entity, StepWriteList& list);
void StepCollectSurface(EntData* entity, StepWriteList& list);
// The sides between consecutive outline points as kernel edges (no closing side).
void StepCollectPolygon(EntData* entity, StepWriteList& list);
// A kernel point at the first point of a point of subtype 0.
void StepCollectPoint(EntData* entity, StepWriteList& list);
// With the list's dimensions flag: the curves a dimension explodes into, their bodies copied
// for the write (the exploded parts go again at once).
void StepCollectDimension(EntData* entity, StepWriteList& list);
// Every member that is not deleted, through the collector of its kind (groups recurse); the
// export test is not applied to members.
void StepCollectGroup(EntData* entity, StepWriteList& list);
// The collector of the entity's kind; other kinds add nothing.
void StepCollectEntity(EntData* entity, StepWriteList& list);
// Every document entity that passes StepIsExported under the mode, collected into the list.
void StepCollectExported(int16_t mode, StepWriteList& list);
// The file spec's full path into the buffer; false, with the kernel's error shown, when the path
// is too long.
bool Exchange_JoinPath(FileSpec& spec, char* path, size_t size);

// The header values of a write to the named file: author and organisation from the
// preferences store ("unknown author"/"unknown organization" without one).
StepHeaderValues StepHeaderFor(const char* fileName);
