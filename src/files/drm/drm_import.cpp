// The import of older Dorrin 3D files: the leading data, the model list and its records, each
// record handed to the reader of its class by one table, groups and symbol references through
// the import's letters, and the finish that puts the new entities into the document.
#include "files/drm/drm_import.h"

#include <cstring>
#include <set>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/qen_list.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "drafting/symbol_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_curves.h"
#include "files/drm/drm_objects.h"
#include "files/drm/drm_process.h"
#include "files/drm/drm_records.h"
#include "files/drm/drm_sections.h"
#include "files/drm/drm_sheets.h"
#include "files/drm/drm_text.h"
#include "files/file_progress.h"
#include "files/import_helpers.h"
#include "math/matrix3d.h"

namespace {

constexpr uint32_t kTextProgress = 842;
constexpr uint32_t kTextTooNew = 5003;
constexpr uint32_t kTextTooNewTitle = 5004;
constexpr const char* kImportTitle = "Importing Dorrin 3D";

// The progress of the import running (none outside one).
FileProgress* gProgress = nullptr;

// The letters' readers subtract two of these to answer how many bytes they consumed, and the
// progress takes it as its step.
long Position(DrmFile* f) { return static_cast<long>(DrmTell(f)); }

// The step is the read position in bytes, matching the file size the progress is made with.
// Outside an import gProgress is null and the call does nothing, so the record reader may run
// without a progress.
void ShowProgress(DrmFile* f) {
    if (gProgress)
        gProgress->Step(static_cast<int32_t>(Position(f)));
}

// The kinds of record the table knows.
enum class Reader : uint8_t {
    None, Line, Arc, Point, Ellipse, Chain, Text, Style, Spline, Dimen, LinearDimen, RadialDimen,
    AngularDimen, Clump, Instance, Wall, Hatch, Fill, NurbSurf, Light, Volume
};

// arcKind reaches DrmConvertArc alone and tells it which way the arc was defined; rows of other
// readers leave it 0.
struct Dispatch {
    int16_t classIndex;
    Reader reader;
    int16_t arcKind;
};

// One row per class that this reader reads; every other class (balloons and work planes among
// them) is skipped by its length. Fills are read and make nothing; the records nested in
// walls and hatches are read as records of their own, those of clumps as members of a group
// and those of volumes as the volume's edges and surfaces.
constexpr Dispatch kDispatch[] = {
    {kDrmClassDimen, Reader::Dimen, 0},   {kDrmClassLinearDimen, Reader::LinearDimen, 0},
    {kDrmClassRadialDimen, Reader::RadialDimen, 0}, {kDrmClassRadDimen, Reader::RadialDimen, 0},
    {kDrmClassDiaDimen, Reader::RadialDimen, 0}, {kDrmClassAngularDimen, Reader::AngularDimen, 0},
    {kDrmClassClump, Reader::Clump, 0},   {kDrmClassInstance, Reader::Instance, 0},
    {kDrmClassWall, Reader::Wall, 0},     {kDrmClassUnits, Reader::Hatch, 0},
    {kDrmClassHatch, Reader::Hatch, 0},   {kDrmClassFill, Reader::Fill, 0},
    {kDrmClassNurbSurface, Reader::NurbSurf, 0}, {kDrmClassLight, Reader::Light, 0},
    {kDrmClassVolume, Reader::Volume, 0},
    {kDrmClassLine, Reader::Line, 0},     {kDrmClassArc, Reader::Arc, 9},
    {kDrmClassArc3Pt, Reader::Arc, 8},    {kDrmClassArcTan, Reader::Arc, 10},
    {kDrmClassArcCtr, Reader::Arc, 9},    {kDrmClassPoint, Reader::Point, 0},
    {kDrmClassEllipse, Reader::Ellipse, 0}, {kDrmClassChain, Reader::Chain, 0},
    {kDrmClassText, Reader::Text, 0},     {kDrmClassStyle, Reader::Style, 0},
    {kDrmClassSpline, Reader::Spline, 0},
};

// A spline chained to another takes over the outer record's layer, style, colour and tag before it
// is converted, so both forms of the curve come in with the same properties.
void CopyCommonPart(const DrmGeomRecord& from, DrmGeomRecord* to) {
    to->marker = from.marker;
    to->attributes = from.attributes;
    to->style = from.style;
    to->colour = from.colour;
    to->tagByte = from.tagByte;
    to->tag = from.tag;
    to->layer = from.layer;
}

// The chained spline stands in for the outer one: it is converted only when the outer record's
// conversion answers false, so one record does not give the same curve twice.
void ReadSpline(DrmImportContext& ctx, DrmFile* f) {
    DrmSplineRecord record;
    DrmSpline_Init(kDrmClassSpline, &record);
    if (!DrmRecords_Visit(&record, f))
        return;
    if (DrmConvertSpline(ctx, record) || !record.chained)
        return;
    CopyCommonPart(record.g, &record.chained->g);
    DrmConvertSpline(ctx, *record.chained);
}

// A record nested in another, read as a record of its own.
bool ReadMember(DrmFile* f, int32_t /*index*/) {
    // Only a broken or ended stream stops the owner's member loop. A member of a class that no row
    // knows is skipped with status still 0, and the loop goes on.
    int16_t status = 0;
    DrmReadRecord(f, &status);
    return status >= 0;
}

// Each case follows one order: the init sets the defaults that rows missing from older versions
// leave standing, the layout reads the body, and only a complete layout is converted. A body that
// fails halfway therefore makes no entity from its own record. The position need not be right
// afterwards, as DrmReadRecord moves to the record's end.
void RunReader(const Dispatch& d, DrmFile* f) {
    DrmImportContext& ctx = DrmImport();
    switch (d.reader) {
    case Reader::Line: {
        DrmLineRecord r;
        DrmLine_Init(d.classIndex, &r);
        if (DrmLineLayout(ctx, &r, f) >= 0)
            DrmConvertLine(ctx, r);
        break;
    }
    case Reader::Arc: {
        DrmArcRecord r;
        DrmArc_Init(d.classIndex, &r);
        if (DrmArcLayout(ctx, &r, f) >= 0)
            DrmConvertArc(ctx, r, d.arcKind);
        break;
    }
    case Reader::Point: {
        DrmPointRecord r;
        DrmPoint_Init(d.classIndex, &r);
        if (DrmPointLayout(&r, f) >= 0)
            DrmConvertPoint(ctx, r);
        break;
    }
    case Reader::Ellipse: {
        DrmEllipseRecord r;
        DrmEllipse_Init(d.classIndex, &r);
        if (DrmEllipseLayout(&r, f) >= 0)
            DrmConvertEllipse(ctx, r);
        break;
    }
    case Reader::Chain: {
        DrmChainRecord r;
        DrmChain_Init(d.classIndex, &r);
        if (DrmChainLayout(&r, f) >= 0)
            DrmConvertChain(ctx, r);
        break;
    }
    case Reader::Text: {
        DrmTextRecord r;
        DrmText_Init(d.classIndex, &r);
        if (DrmTextLayout(ctx, &r, f) >= 0)
            DrmConvertText(ctx, r);
        break;
    }
    case Reader::Style:
        DrmReadStyle(ctx, f);
        break;
    case Reader::Spline:
        ReadSpline(ctx, f);
        break;
    case Reader::Dimen: {
        // The base class of the dimensions alone measures nothing.
        DrmDimenRecord r;
        DrmDimenInit(d.classIndex, &r);
        DrmDimenTransfer(ctx, &r, f);
        break;
    }
    case Reader::LinearDimen: {
        DrmLinearDimenRecord r;
        DrmLinearDimenInit(d.classIndex, &r);
        if (DrmLinearDimenTransfer(ctx, &r, f) >= 0)
            DrmLinearDimen_Process(ctx, r);
        break;
    }
    case Reader::RadialDimen: {
        DrmRadialDimenRecord r;
        DrmRadialDimenInit(d.classIndex, &r);
        if (DrmRadialDimenTransfer(ctx, &r, f) >= 0)
            DrmRadialDimen_Process(ctx, r);
        break;
    }
    case Reader::AngularDimen: {
        DrmAngularDimenRecord r;
        DrmAngularDimenInit(d.classIndex, &r);
        if (DrmAngularDimenTransfer(ctx, &r, f) >= 0)
            DrmAngularDimen_Process(ctx, r);
        break;
    }
    case Reader::Clump:
        DrmClump_Read(ctx, f);
        break;
    case Reader::Instance: {
        DrmInstanceRecord r;
        DrmInstanceInit(d.classIndex, &r);
        if (DrmInstanceTransfer(&r, f) >= 0)
            DrmInstance_Process(ctx, r);
        break;
    }
    case Reader::Wall: {
        DrmWallRecord r;
        DrmWallInit(d.classIndex, &r);
        // Set after the init, which resets the record, and before the transfer. Without a handler
        // the transfer would skip the nested records by their length and the wall's contents would
        // be lost.
        r.contents = ReadMember;
        DrmWallTransfer(&r, f);
        break;
    }
    case Reader::Hatch: {
        DrmHatchRecord r;
        DrmHatchInit(d.classIndex, &r);
        // As with walls, the boundary curves come in only through this handler; they are converted
        // one by one while the transfer runs, before the hatch record is complete.
        r.curves = ReadMember;
        DrmHatchTransfer(ctx, &r, f);
        break;
    }
    case Reader::Fill: {
        DrmFillRecord r;
        DrmFillInit(d.classIndex, &r);
        DrmFillTransfer(&r, f);
        break;
    }
    case Reader::NurbSurf: {
        DrmNurbSurfRecord r;
        DrmNurbSurfInit(d.classIndex, &r);
        if (DrmNurbSurfTransfer(ctx, &r, f) >= 0)
            DrmNurbSurf_Process(ctx, r);
        break;
    }
    case Reader::Light: {
        DrmLightRecord r;
        DrmLightInit(d.classIndex, &r);
        if (DrmLightTransfer(&r, f) >= 0)
            DrmLight_Process(ctx, r);
        break;
    }
    case Reader::Volume:
        DrmVolume_Read(ctx, f);
        break;
    case Reader::None:
        break;
    }
}

// Two passes: all entities are unlinked before the first is deleted, so that while links are being
// undone every entity of the list still exists.
void Destroy(std::vector<EntData*>* entities) {
    for (EntData* e : *entities)
        LinkMgr::UnlinkEntity(e, 0, 0);
    for (EntData* e : *entities)
        delete e;
    entities->clear();
}

// What the sections of a file that could not be opened made (its symbols, their members, its
// views): none of it joins the document.
void DiscardUnopened(DrmImportContext& ctx, qenList* imported, qenList* viewCopies) {
    // The same entity can stand in more than one of the lists, for instance a symbol member that
    // is also in the import list; the set lets it be collected, and so deleted, once.
    std::vector<EntData*> made;
    std::set<EntData*> seen;
    auto take = [&](EntData* e) {
        if (e && seen.insert(e).second)
            made.push_back(e);
    };
    for (qenList* list : {imported, viewCopies}) {
        if (!list)
            continue;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            take(static_cast<EntData*>(list->GetItem(i)));
        // Emptying the list leaves the entities themselves alive; they are deleted at the end from
        // the collected vector, when no list names them any more.
        list->RemoveAll(0, 0);
    }
    for (EntData* e : ctx.symbols)
        take(e);
    for (EntData* e : ctx.symbolEntities)
        take(e);
    ctx.symbols.clear();
    ctx.symbolEntities.clear();
    Destroy(&made);
}

// Nearly all that is read here is dropped; the point is to leave the read position exactly at the
// model list. Each block depends on the file class version. Version 8, for example, has the name,
// four longs, one data block, the counted views and then the view section, but neither the two
// records of version 14 nor the closing long of version 13. *status is only ever set to -1 here,
// so the caller presets it to 0.
void ReadLeadingData(DrmFile* f, int16_t* status) {
    const int16_t v = DrmImport().fileClassVersion;
    std::string name;
    if (DrmRecordName(&name, f) < 0) {
        *status = -1;
        return;
    }
    if (v >= 14) {
        DrmReadRecord(f, status);
        DrmReadRecord(f, status);
    }
    if (v >= 4) {
        int32_t dropped[4] = {};
        if (DrmRecord(f, "llll", dropped, dropped + 1, dropped + 2, dropped + 3) < 0) {
            *status = -1;
            return;
        }
    }
    if (v >= 5 && DrmSkipBlobs(f) < 0) {
        *status = -1;
        return;
    }
    if (v >= 1) {
        int32_t count = 0;
        // Each entry takes at least one byte, so a count beyond the bytes left cannot be true and
        // is refused before the loop starts.
        if (DrmRecord(f, "i", &count) < 0 || count < 0 || count > DrmBytesLeft(f)) {
            *status = -1;
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            std::string viewName;
            int16_t kind = 0;
            double plane[4] = {}, a[3] = {}, b[3] = {};
            if (DrmRecordName(&viewName, f) < 0 ||
                DrmRecord(f, "s 4d 3d 3d", &kind, plane, a, b) < 0) {
                *status = -1;
                return;
            }
        }
    }
    // Exactly version 8 has its views at this place; a test for "8 or later" would read the
    // following data as views and lose the position.
    if (v == 8 && DrmReadViews(f, 0) < 0) {
        *status = -1;
        return;
    }
    if (v >= 13) {
        int32_t dropped = 0;
        if (DrmRecord(f, "l", &dropped) < 0)
            *status = -1;
    }
}

// The result is not passed on: when a model breaks off, the models before it stay in the import
// list and the caller still tries the sheets.
void ReadModels(DrmFile* f) {
    int16_t handled = 0;
    DrmImport_ReadDocument(f, nullptr, &handled);
}

// Why a file cannot be imported, said once; false when it can be tried.
bool RefusedBeforeOpening(const char* path) {
    int16_t error = 0;
    if (DrmFile_CheckPath(path, &error))
        return false;
    std::string text;
    // Error 1 is a file that does not open and 4 one that is too new; any other code is told as a
    // file of another format.
    if (error == 1)
        text = std::string("The file cannot be opened:\n") + path;
    else if (error == 4)
        text = FILE_MessageText(kTextTooNew);
    else
        text = std::string("The file is not a Dorrin 3D model file:\n") + path;
    // The title's text is used only within this one call expression, so a string returned by value
    // lives until Ask has come back.
    Alerts().Ask(kMessageBoxOk, text.c_str(),
                 error == 4 ? FILE_MessageText(kTextTooNewTitle).c_str() : kImportTitle);
    return true;
}

}  // namespace

// ---- records ----

int16_t DrmReadRecord(DrmFile* f, int16_t* status) {
    DrmImportContext& ctx = DrmImport();
    // Every 101st record the status area's memory figures are brought up to date.
    if (--ctx.recordCountdown < 0) {
        ctx.recordCountdown = 100;
        Alerts().MemoryFiguresChanged();
    }
    ShowProgress(f);
    int32_t pos = 0, raw = 0;
    // A record opens with its class's place in the file's class table and a raw length. A negative
    // place is the end marker and ends the caller's loop just as a broken stream does.
    if (!f || DrmRecord(f, "il", &pos, &raw) < 0 || pos < 0) {
        if (status)
            *status = -1;
        return 0;
    }
    const int32_t length = DrmResolveLength(f, raw);
    // Taken after the length is resolved, so that the end counts from the first byte of the body.
    const int64_t start = DrmTell(f);
    ShowProgress(f);
    const int64_t end = start + length;
    // A length that ends before its start, beyond the file or beyond the record holding this
    // one stops the caller's record loop.
    if (length < 0 || length > DrmBytesLeft(f)) {
        if (status)
            *status = -1;
        return 0;
    }
    // A place outside the class table gives class 0: nothing is dispatched, the body is skipped by
    // its length and *status stays as it was, so reading goes on with the next record.
    const int16_t classIndex =
        static_cast<size_t>(pos) < f->classes.size() ? f->classes[static_cast<size_t>(pos)].index : 0;
    if (classIndex != 0) {
        // The reader reads nothing beyond the record's end: a record shorter than its layout
        // fails its reader, and the next record is read where it starts.
        const int64_t outer = DrmEnterRecord(f, end);
        DrmDispatchRecord(classIndex, f);
        DrmLeaveRecord(f, outer);
    }
    // Example: a body that starts at 1000 with length 40 ends at 1040. A reader that stops at 1040
    // needs no move, one that stops at 1032 is moved on to 1040, and a position of 1044 or an
    // ended stream sets *status to -1, because the start of the next record can then not be relied
    // on.
    const int64_t at = DrmTell(f);
    if (!f->ended && at == end && classIndex != 0)
        return classIndex;
    if (f->ended || at > end) {
        if (status)
            *status = -1;
        return 0;
    }
    DrmSeek(f, end);
    return classIndex;
}

// A class without a row falls through and reads nothing; DrmReadRecord then skips the body.
void DrmDispatchRecord(int16_t classIndex, DrmFile* f) {
    for (const Dispatch& d : kDispatch) {
        if (d.classIndex == classIndex) {
            RunReader(d, f);
            return;
        }
    }
}

// The members are read by DrmReadRecord and find their owner through ctx.currentGroup or
// ctx.currentSymbol. Both are saved and restored around each group, which is what lets groups
// nest. The answer is the bytes consumed even when the loop broke off early, so a caller has to
// look at the stream's state to learn of a failure.
int32_t DrmReadGroups(DrmFile* f, int32_t count, EntData** groups) {
    DrmImportContext& ctx = DrmImport();
    const long before = Position(f);
    for (int32_t i = 0; i < count; ++i) {
        int32_t members = 0;
        // A member takes at least one byte, so a count beyond what is left is refused before an
        // entity is created for it.
        if (DrmRecord(f, "i", &members) < 0 || members < 0 || members > DrmBytesLeft(f))
            break;
        ImpResult res = 0;
        if (ctx.readingSymbol) {
            // The records of a symbol definition become its members; the section names it
            // and places its base point once the members are read.
            EntData* symbol = nullptr;
            ImpCreateSymbol(&res, Pt3D(0, 0, 0), nullptr, &symbol);
            if (res != 0 || !symbol)
                break;
            // The current group is cleared while the definition is read, so its members go to the
            // symbol and not to a group that happens to be open around it. symbolDepth notes the
            // group depth at which the definition opens.
            EntData* outerSymbol = ctx.currentSymbol;
            const int32_t outerDepth = ctx.symbolDepth;
            EntData* outerGroup = ctx.currentGroup;
            ctx.currentSymbol = symbol;
            ctx.symbolDepth = ctx.groupDepth;
            ctx.currentGroup = nullptr;
            for (int32_t k = 0; k < members; ++k) {
                int16_t status = 0;
                DrmReadRecord(f, &status);
                if (status < 0)
                    break;
            }
            ctx.currentSymbol = outerSymbol;
            ctx.symbolDepth = outerDepth;
            ctx.currentGroup = outerGroup;
            // From here ctx.symbols holds the definition, also when its members broke off.
            // DrmFile_FinishImport hands it on to the import list, or DiscardUnopened deletes it.
            ctx.symbols.push_back(symbol);
            if (groups)
                groups[i] = symbol;
            continue;
        }
        EntData* group = nullptr;
        ImpCreateGroup(&res, "Dorrin Group1", &group);
        if (res != 0 || !group)
            break;
        EntData* outer = ctx.currentGroup;
        ctx.currentGroup = group;
        for (int32_t k = 0; k < members; ++k) {
            int16_t status = 0;
            DrmReadRecord(f, &status);
            if (status < 0)
                break;
        }
        // The outer group is restored before this one is added to it and filed, so the group
        // becomes a member of its parent and not of itself. When a member breaks the stream, the
        // group keeps the members read until then.
        ctx.currentGroup = outer;
        group->Changed();
        if (outer)
            ImpAddToGroup(&res, group, outer);
        DrmFileEntity(ctx, group, 0);
        if (groups)
            groups[i] = group;
    }
    return static_cast<int32_t>(Position(f) - before);
}

int32_t DrmReadSymbolRefs(DrmFile* f, int32_t count, DrmSymbolRefs* refs) {
    const long before = Position(f);
    // Both fallbacks are at least 1, so only a class table that gives version 0 selects the short
    // form without the definition's place.
    const uint16_t version =
        DrmClassVersionOr(f, kDrmClassSymbolMaster, f->version > 1 ? 2 : 1);
    for (int32_t i = 0; i < count; ++i) {
        char* name = nullptr;
        int32_t parameters = 0, definition = -1;
        const int32_t r = version >= 1 ? DrmRecord(f, "Sii", &name, &parameters, &definition)
                                       : DrmRecord(f, "Si", &name, &parameters);
        if (r < 0 || parameters < 0 || parameters > DrmBytesLeft(f)) {
            // Letter S allocates the name, so it is freed on this path too: the read may fail
            // after the name has already come in.
            DrmFreeText(&name);
            break;
        }
        if (refs) {
            // The name is stored before the parameters are read, so the slot is filled even when a
            // parameter fails. The cursor moves on once per reference and keeps names and
            // references in step.
            if (refs->cursor >= refs->names.size())
                refs->names.resize(refs->cursor + 1);
            std::string& slot = refs->names[refs->cursor];
            // Newer files name the symbol by its place in the symbol table; older ones, and
            // a place the table does not hold, by the name written.
            const DrmSymbolDef* def = nullptr;
            // A table place that holds no definition also leaves def null and falls back to the
            // written name.
            if (version >= 1 && definition >= 0 &&
                static_cast<size_t>(definition) < f->symbols.size())
                def = f->symbols[static_cast<size_t>(definition)];
            slot = def ? def->name : (name ? name : "");
        }
        DrmFreeText(&name);
        bool failed = false;
        // The parameters are dropped but have to be read, since their texts have no fixed length
        // and the next reference starts after them.
        for (int32_t k = 0; k < parameters && !failed; ++k) {
            char* parameter = nullptr;
            double value = 0.0;
            failed = DrmRecord(f, "Sd", &parameter, &value) < 0;
            DrmFreeText(&parameter);
        }
        if (refs)
            ++refs->cursor;
        if (failed)
            break;
    }
    return static_cast<int32_t>(Position(f) - before);
}

int32_t DrmSkipBlobs(DrmFile* f) {
    // Versions before 15 have exactly one block and no count in front of it; from 15 on the count
    // comes first. Reading a count from a version 14 file would take the block's size for it.
    const int16_t v = DrmImport().fileClassVersion;
    int32_t blocks = 1;
    if (v >= 15 && (DrmRecord(f, "i", &blocks) < 0 || blocks < 0 || blocks > DrmBytesLeft(f)))
        return -1;
    for (int32_t i = 0; i < blocks; ++i) {
        int32_t size = 0;
        if (DrmRecord(f, "i", &size) < 0 || size < 0 || size > DrmBytesLeft(f))
            return -1;
        if (!DrmSeek(f, DrmTell(f) + size))
            return -1;
    }
    return 0;
}

// ---- the model part ----

int16_t DrmImport_Begin(int16_t start, std::vector<uint16_t>* emptyBefore) {
    // Only a start does work here. It looks at ctx.keepEmptyLayers, so the options have to be in
    // the context before the call, and it has to come before any layer is created, or the import's
    // own layers would be noted as empty beforehand.
    if (!start || !emptyBefore)
        return 0;
    emptyBefore->clear();
    if (DrmImport().keepEmptyLayers)
        return 0;
    DrmLayers_Snapshot(1, emptyBefore);
    return 0;
}

int16_t DrmImport_ReadDocument(DrmFile* f, void* out, int16_t* handled) {
    int32_t count = 0;
    int16_t error = 0;
    // The count is handed out even after an error, and *handled is set to 1 either way; only the
    // return value tells whether a model failed.
    DrmModels_Read(DrmImport(), f, &count, &error);
    if (out)
        *static_cast<int32_t*>(out) = count;
    if (handled)
        *handled = 1;
    return error ? 0 : 1;
}

// The order matters: the lists are merged first so that the scaling reaches the view copies and
// the symbols, scaling comes before the entities join the document, and the empty layers are
// cleared last, when the layers in use have their entities.
int16_t DrmFile_FinishImport(std::vector<uint16_t>* emptyBefore, int32_t /*zero*/,
                             qenList* imported, qenList* viewCopies) {
    DrmImportContext& ctx = DrmImport();
    if (imported && viewCopies) {
        for (int32_t i = 0; i < viewCopies->GetCount(); ++i)
            imported->Append(viewCopies->GetItem(i));
        viewCopies->RemoveAll(0, 0);
    }
    // The symbol definitions and their members join the document with the rest.
    if (imported) {
        for (EntData* e : ctx.symbols)
            imported->Append(e);
        for (EntData* e : ctx.symbolEntities)
            imported->Append(e);
        // The import list has these entities now. Left in ctx.symbolEntities, they would be
        // deleted by the Destroy below although the document holds them.
        ctx.symbols.clear();
        ctx.symbolEntities.clear();
    }
    if (imported && ctx.millimetres) {
        Matrix3D toInches;
        // One inch is 25.4 mm, so a coordinate of 50.8 becomes 2.
        toInches.ScaleUniform(1.0 / 25.4);
        for (int32_t i = 0; i < imported->GetCount(); ++i) {
            auto* e = static_cast<EntData*>(imported->GetItem(i));
            // A group's members are in the list themselves; moving the group moves nothing.
            if (!e || e->IsType(QEN_GROUP))
                continue;
            // The members of a symbol definition are scaled themselves: an instance moves to
            // its place at the scale it has.
            if (auto* symbol = dynamic_cast<SymbolClass*>(e); symbol && symbol->IsInstance()) {
                // Only the instance's points are scaled. An instance at x 254 goes to x 10 while
                // its definition is scaled on its own; a full transform would shrink the
                // instance's contents a second time.
                for (int32_t k = 0; k < symbol->NumDefPts && symbol->Pts; ++k)
                    symbol->Pts[k] = symbol->Pts[k] * (1.0 / 25.4);
                symbol->Changed();
                continue;
            }
            e->Transform(XFORM_ALL_POINTS, &toInches);
        }
    }
    ImpResult res = 0;
    if (imported) {
        if (DocEntities()) {
            ImpFinishSymbols(&res, imported);
            ImpAddToDocument(&res, &imported, 1, ctx.viewsRead ? 1 : 0);
        } else {
            // The entities are moved to ctx.symbolEntities so that the Destroy below deletes them,
            // and the import list is emptied so that it names none of them afterwards.
            for (int32_t i = 0; i < imported->GetCount(); ++i)
                ctx.symbolEntities.push_back(static_cast<EntData*>(imported->GetItem(i)));
            imported->RemoveAll(0, 0);
        }
    }
    // Without a document nothing can keep what was read.
    Destroy(&ctx.symbolEntities);
    if (!ctx.keepEmptyLayers && emptyBefore)
        DrmLayers_Snapshot(0, emptyBefore);
    return 0;
}

// The context is reset first so that nothing of an earlier import leaks into this one, and the
// options go in before DrmImport_Begin, which depends on them. Each way of failing tells the user
// once: a bad name here, a refused path in RefusedBeforeOpening, a refused content in
// DrmFile_Open.
int16_t DrmFile_Import(const FileSpec& spec, const DrmImportOptions* options) {
    DrmImportContext& ctx = DrmImport();
    ctx.Reset();
    if (options) {
        ctx.withFilterOptions = true;
        ctx.createLayers = options->createLayers ? 1 : 0;
        // Keeping empty layers or displaying all layers counts only together with creating layers:
        // createLayers 0 with keepEmptyLayers 1 gives 0.
        ctx.keepEmptyLayers = ctx.createLayers && options->keepEmptyLayers ? 1 : 0;
        ctx.displayAllLayers = ctx.createLayers && options->displayAllLayers;
        ctx.autoHeal = options->autoHeal;
        ctx.autoFeatureRecognition = options->autoFeatureRecognition;
    } else {
        ctx.withFilterOptions = false;
        ctx.createLayers = 1;
        ctx.keepEmptyLayers = 1;
        ctx.displayAllLayers = false;
    }
    ctx.groupLetter = DrmReadGroups;
    ctx.symbolRefsLetter = DrmReadSymbolRefs;
    ctx.forcedLayer = -1;

    char path[2 * kFileSpecTextSize] = {};
    const bool named = FileSpecToPath(spec, spec.name, path, sizeof path);
    qenList* imported = nullptr;
    ImpResult res = 0;
    ImpNewList(&res, &imported);
    qenList viewCopies;
    viewCopies.SetGrowBy(100);
    std::vector<uint16_t> emptyBefore;
    DrmImport_Begin(1, &emptyBefore);
    // The context only borrows the list for the readers; this function creates it and deletes it
    // at the end.
    ctx.importList = imported;

    bool read = false;
    if (!named) {
        Alerts().Ask(kMessageBoxOk, "The file cannot be opened.", kImportTitle);
    } else if (!RefusedBeforeOpening(path)) {
        DrmFile* f = nullptr;
        // The open says why it refuses a file it has looked into (too new, truncated).
        if (DrmFile_Open(&f, path, static_cast<int32_t>(std::strlen(path)), kDrmModeImport) && f) {
            FileProgress progress(kTextProgress, static_cast<int32_t>(f->size));
            gProgress = &progress;
            int16_t status = 0;
            ReadLeadingData(f, &status);
            // When the leading data fails, the start of the model list is unknown, so neither
            // models nor sheets are tried. The file still counts as read, and the finish runs with
            // whatever came in.
            if (status >= 0) {
                ReadModels(f);
                if (DrmSheets_Read(f, &viewCopies) > 0)
                    ctx.viewsRead = true;
            }
            // Cleared while the progress object still exists; it dies at the end of this block,
            // and a later ShowProgress would otherwise step a dead object.
            gProgress = nullptr;
            DrmFile_Close(f);
            read = true;
        }
    }
    if (read) {
        DrmFile_FinishImport(&emptyBefore, 0, imported, &viewCopies);
    } else {
        // The layers are tidied on this path as well, after the entities are gone, since opening
        // the file may already have made some.
        DiscardUnopened(ctx, imported, &viewCopies);
        if (!ctx.keepEmptyLayers)
            DrmLayers_Snapshot(0, &emptyBefore);
    }
    ImpDeleteList(&res, imported);
    DrmImport_Begin(0, nullptr);
    ctx.Reset();
    return read ? 1 : 0;
}
