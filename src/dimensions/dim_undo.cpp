// The dimension's undo: the usual entity actions, and for its own data a snapshot object that
// holds the plain settings and the drawn points with copies of the components and the frame; a
// restore clones from the snapshot, so that a snapshot is never owned twice.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

#include "base/log.h"
#include "dimensions/dimen_class.h"
#include "dimensions/gdt_frame.h"
#include "document/document.h"
#include "document/undo/entity_undo.h"
#include "document/undo/undo_list.h"
#include "entities/text_class.h"
#include "math/matrix3d.h"

// The saved state of one dimension.
struct DimUndoSnapshot {
    DimStdDef settings;
    // The drawn points the settings gave (the dimension line's pieces, the witness lines).
    Pt3D witness[4];
    Pt3D dimLine[4];
    std::unique_ptr<TextClass> parts[kDimParts];
    std::unique_ptr<GDTFrame> frame;
};

namespace {

std::unique_ptr<TextClass> CopyPart(const TextClass* part) {
    if (!part)
        return nullptr;
    const Matrix3D identity;
    EntData* copy = const_cast<TextClass*>(part)->CloneTransformed(&identity);
    auto* text = dynamic_cast<TextClass*>(copy);
    if (!text)
        delete copy;
    return std::unique_ptr<TextClass>(text);
}

// The undo list keeps the block's bytes: the pointer to the snapshot.
void FreeSnapshotBlock(void* data, int32_t size) {
    if (!data || size != static_cast<int32_t>(sizeof(DimUndoSnapshot*)))
        return;
    DimUndoSnapshot* snapshot = nullptr;
    std::memcpy(&snapshot, data, sizeof snapshot);
    delete snapshot;
    std::memset(data, 0, sizeof snapshot);
}

}  // namespace

DimUndoSnapshot* DimenClass::MakeUndoSnapshot() const {
    auto* snapshot = new (std::nothrow) DimUndoSnapshot();
    if (!snapshot)
        return nullptr;
    snapshot->settings = settings_;
    std::copy(std::begin(WitnessPts), std::end(WitnessPts), snapshot->witness);
    std::copy(std::begin(DimLinePts), std::end(DimLinePts), snapshot->dimLine);
    for (int32_t i = 0; i < kDimParts; ++i)
        snapshot->parts[i] = CopyPart(parts_[static_cast<size_t>(i)].get());
    if (frame_)
        snapshot->frame.reset(new (std::nothrow) GDTFrame(*frame_));
    return snapshot;
}

int16_t DimenClass::UndoAction(int16_t kind, int32_t argument) {
    if (kind != UNDO_MISC_DATA)
        return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
    UndoList* undo = DocUndo();
    if (!undo)
        return 0;
    DimUndoSnapshot* snapshot = MakeUndoSnapshot();
    if (!snapshot)
        return 0;
    // A capture that already holds a block takes no other; without an open command nothing is
    // recorded. The snapshot then belongs to nobody and is freed here.
    const bool captureFull = undo->captureFor && undo->captureFor->misc;
    const bool taken = !captureFull &&
                       undo->SaveMiscData(this, &snapshot, static_cast<int32_t>(sizeof snapshot),
                                          &DimenClass::RestoreUndoSnapshot, &FreeSnapshotBlock) &&
                       (!undo->captureFor || undo->captureFor->misc);
    if (!taken) {
        delete snapshot;
        return 0;
    }
    undo->SavePts(this);
    return 1;
}

int16_t DimenClass::RestoreUndoSnapshot(EntData* entity, void* data, int32_t size) {
    if (!entity || !data || size != static_cast<int32_t>(sizeof(DimUndoSnapshot*)))
        return 0;
    DimUndoSnapshot* snapshot = nullptr;
    std::memcpy(&snapshot, data, sizeof snapshot);
    auto* d = dynamic_cast<DimenClass*>(entity);
    if (!snapshot || !d || !entity->IsType(QEN_DIMENSION))
        return 0;
    d->settings_ = snapshot->settings;
    std::copy(std::begin(snapshot->witness), std::end(snapshot->witness), d->WitnessPts);
    std::copy(std::begin(snapshot->dimLine), std::end(snapshot->dimLine), d->DimLinePts);
    for (int32_t i = 0; i < kDimParts; ++i)
        d->parts_[static_cast<size_t>(i)] = CopyPart(snapshot->parts[i].get());
    d->frame_.reset(snapshot->frame ? new (std::nothrow) GDTFrame(*snapshot->frame) : nullptr);
    // The undo list drops the block's bytes after a restore without its free operation: the
    // snapshot goes with them.
    FreeSnapshotBlock(data, size);
    if (d->settings_.DimFlags & kDimFlagOverridden)
        d->SetDirty(1);
    return 1;
}
