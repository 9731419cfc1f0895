// SAT files: the export passes over the document, writing in the document's unit, and the
// import that builds solids, kernel surfaces (grouped), curves and points from a file. The
// SAT/SAB codec itself is the kernel's (kernel/sat/sat_body.h).
#include "files/sat_files.h"
#include "files/filters/import_frame.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "base/log.h"
#include "curves/curve_kernel.h"
#include "document/document_events.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "entities/group_class.h"
#include "files/import_helpers.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/sat/sat_body.h"
#include "kernel/sat/sat_file_info.h"
#include "kernel/sat/sat_tokens.h"
#include "math/matrix3d.h"
#include "model/body_draw.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "prefs/display_prefs_group.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "document/document.h"

namespace {

// Export walks the document's entity list, gathers kernel bodies and points into one
// AcisEntityList and hands it to WriteList, which encodes everything in memory before any byte
// reaches the file. Import goes the other way: GEI_ImportSatFile parses list after list, scales
// each to inches, and GEI_BuildFromBody chooses between solid, surfaces, curves and points. The
// save version, product id and units are shared state outside the functions, so they must be set
// before WriteList runs and put back afterwards. Builders that take a BodyData pointer own it from
// the call on, also when they fail, while those that take a KernelRef leave the body with the
// caller.
const char* Text(uint32_t id) {
    return gIString ? gIString->GetString(id) : "";
}

// The bytes of the list at the current save version, product id and the given units.
bool WriteList(const std::vector<const BodyData*>& bodies, const std::vector<Pt3D>& points,
               std::FILE* file, int16_t textMode, double units, std::string& error) {
    // 7.0 stands only if the call below leaves the two values alone; normally GEI_ExportSAT has
    // set the version just before.
    int16_t major = 7, minor = 0;
    GEI_GetSatSaveVersion(&major, &minor);
    SatWriteOptions opt;
    opt.major = major;
    opt.minor = minor;
    opt.units = units;
    opt.product = GEI_GetSatProductId();
    std::vector<uint8_t> bytes;
    // The codec fills the byte buffer first, so an entity that cannot be encoded fails here with
    // nothing written to the file. A textMode of 0 asks for the binary form.
    if (!SatSaveEntities(bodies, points, opt, textMode == 0, bytes, error)) return false;
    // A short write counts as a failure too, since a file cut off in the middle could not be read
    // back whole.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        error = "the SAT data could not be written";
        return false;
    }
    return true;
}

// The copy of a whole document (mode 5) leaves out deleted entities: their geometry is gone
// from the model and must not come back through the copy.
bool Removed(EntData* entity, int16_t mode) {
    // In the other modes a deleted entity is not held back here; what happens to it then rests on
    // GEI_IsSavable alone.
    return mode == 5 && entity->IsDeleted(255) != 0;
}

// Wraps a plain text as a kernel failure so that it takes the same reporting route as the kernel's
// own errors; no entity is named with it.
void Report(const std::string& error) {
    GEI_ReportError(KernelResult::Failure(KERR_EXCEPTION, error), nullptr, nullptr);
}

}  // namespace

bool GEI_SaveInDocumentUnits(const AcisEntityList& list, std::FILE* file, int16_t textMode) {
    double scale = 1.0, units = 25.4;
    SatScaleForUnitCode(GetCurrentUnit(), &scale, &units);
    // Owns the scaled copies and deletes them on every way out, while the bodies vector only
    // borrows the pointers. When the scale is 1 this stays empty and the list's own bodies are
    // written.
    std::vector<std::unique_ptr<BodyData, void (*)(BodyData*)>> copies;
    std::vector<const BodyData*> bodies;
    std::vector<Pt3D> points = list.Points();
    std::string error;
    bool ok = true;
    if (scale == 1.0) {
        bodies = list.Bodies();
    } else {
        for (const BodyData* b : list.Bodies()) {
            BodyData* c = SatScaledCopy(b, scale);
            if (!c) {
                ok = false;  // a body left out would be lost without a word: fail the write
                error = "a body could not be scaled to the document's unit";
                break;
            }
            copies.emplace_back(c, [](BodyData* d) { GEI_DeleteAcisEntity(d); });
            bodies.push_back(c);
        }
        // The points vector is already a copy of the list's, so scaling in place leaves the list
        // as it was.
        for (Pt3D& p : points) p = Pt3D(p.x * scale, p.y * scale, p.z * scale);
    }
    if (ok) {
        // The units are set only around the write and go back to 25.4 whether or not it succeeds,
        // so a later write in inches does not inherit the document's unit.
        GEI_SetSatUnits(units);
        ok = WriteList(bodies, points, file, textMode, units, error);
        GEI_SetSatUnits(25.4);
    }
    // The exact reason goes to the log only; the caller learns just that the write failed and
    // reports a text of its own.
    if (!ok) Log::Warning("SAT write in the document's unit failed: " + error);
    return ok;
}

int16_t GEI_ExportSAT(std::FILE* file, int16_t curvesAndPoints, int16_t textMode, int16_t mode,
                      int16_t major, int16_t minor, int32_t /*progressCount*/, int16_t asWires,
                      int16_t colour, int16_t docUnits, int16_t /*last*/) {
    // Holds what both passes gather. Nothing is written until they are done, so an empty list can
    // be told apart from a failed write.
    AcisEntityList list;
    if (DocEntities()) {
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
            EntData* entity = e->entity;
            // Both tests apply to the group itself; its members are then left to
            // GEI_CollectGroupMembers.
            if (!GEI_IsSavable(entity, mode) || Removed(entity, mode)) continue;
            switch (entity->IsType(0)) {
            case QEN_SOLID:
            case QEN_ASURFACE: GEI_CollectBodyEntity(entity, &list, colour, colour); break;
            case QEN_ACURVE: GEI_CollectCurveEntity(entity, &list, asWires, colour); break;
            case QEN_GROUP: GEI_CollectGroupMembers(entity, &list, asWires, colour); break;
            default: break;
            }
        }
        if (curvesAndPoints) {
            for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext()) {
                EntData* entity = e->entity;
                // Kernel curves were collected in the first pass, so taking them again here would
                // put them in the file twice.
                if (entity->IsType(0) == QEN_ACURVE || !GEI_IsSavable(entity, mode) || Removed(entity, mode)) continue;
                if (entity->IsType(0) == QEN_POINT) {
                    // Points of another subtype, or without stored points, are passed over, so
                    // GetPts is called only when there is a point to fetch.
                    if (entity->IsSubType(255) == 0 && entity->HasPts()) {
                        Pt3D p;
                        entity->GetPts(&p, 0);
                        list.AddPoint(p);
                    }
                } else if (entity->GetCategory() == ENT_CATEGORY_CURVE) {
                    BodyData* wire = nullptr;
                    // The wire is newly made for this export. AddOwned hands it to the list, so it
                    // must not be deleted here.
                    if (GEI_MakeCurveEntity(entity, nullptr, &wire) && wire) {
                        GEI_SetEntityColor(entity, wire);
                        list.AddOwned(wire);
                    }
                }
            }
        }
    }
    // Stays 0 when nothing was collected; the file is then not touched at all.
    int16_t result = 0;
    if (!list.Empty()) {
        char product[64];
        std::snprintf(product, sizeof product, "%s v%ld.%ld.%ld", "Zandor", 8L, 0L, 824L);
        // Must come before the write, because WriteList fetches the product id again for the
        // file's header. The formatted version part reads v8.0.824.
        GEI_SetSatProductId(product);
        std::string error;
        // WriteList reads the version back rather than taking it as an argument, so nothing may be
        // written when it was refused.
        const bool versionSet = GEI_SetSatSaveVersion(major, minor) == 1;  // a refusal is reported there
        bool ok = versionSet;
        if (!versionSet) {
            // nothing written
        } else if (docUnits) {
            ok = GEI_SaveInDocumentUnits(list, file, textMode);
            if (!ok) error = "the SAT data could not be written in the document's unit";
        } else {
            GEI_SetSatUnits(25.4);
            ok = WriteList(list.Bodies(), list.Points(), file, textMode, 25.4, error);
        }
        // A refused version has already been reported by the setter, so this keeps the user from
        // getting a second message for the same failure.
        if (!ok && versionSet) Report(error);
        result = ok ? 1 : -1;
    }
    // Runs on every path, also with an empty list or a failed write, so the settings of this
    // export do not leak into the next one.
    GEI_SetSatFileInfo();
    return result;
}

bool GEI_SaveSatFile(const AcisEntityList* list, const char* path) {
    if (!list || !path) return false;
    std::FILE* f = std::fopen(path, "w+b");
    if (!f) return false;
    std::string error;
    // Writes text, in whatever units are set at the moment; unlike GEI_ExportSAT, this neither
    // sets nor resets the file information.
    bool ok = WriteList(list->Bodies(), list->Points(), f, 1, GEI_GetSatUnits(), error);
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Buffered data may only reach the disk here, so a failing close also makes the save fail.
    ok = std::fclose(f) == 0 && ok;
    // The error text is empty when only the close failed, hence the general message.
    if (!ok) Report(error.empty() ? std::string("the SAT file could not be written") : error);
    return ok;
}

bool GEI_WriteDocumentSatCopy(std::FILE* file) {
    if (!file) return false;
    // This asks for the document format's version, not the SAT save version that WriteList reads;
    // GEI_ExportSAT then sets the latter from it.
    int16_t major = 7, minor = 0;
    GEI_GetSaveVersion(&major, &minor);
    const int32_t count = DocEntities() ? DocEntities()->Count() : 0;
    // Mode 5 makes Removed leave out deleted entities. Comparing with 1 turns both "nothing to
    // write" (0) and "write failed" (-1) into false.
    return GEI_ExportSAT(file, 1, 1, 5, major, minor, count, 0, 1, 1, 0) == 1;
}

namespace {

// Writes the one entity through GEI_ExportSAT with the given mode; -1 when the file cannot be
// created.
int16_t ExportOne(const char* path, EntData* entity, int16_t mode, int16_t major, int16_t minor) {
    // Opening this way empties an existing file, so a second call with the same path replaces the
    // first result.
    std::FILE* f = std::fopen(path, "w+b");
    if (!f) return -1;
    EntListClass* saved = DocEntities();
    EntListClass only;
    only.Add(entity);
    // GEI_ExportSAT walks the document's list, so a list holding just this entity stands in for
    // it. No return may be added before the real list is put back below, or the document would be
    // left pointing at a local object.
    gDocument->entities = &only;
    const int16_t result = GEI_ExportSAT(f, 1, 1, mode, major, minor, 1, 1, 1, 0, 0);
    // The entity belongs to the caller, so it leaves the temporary list before that list goes out
    // of scope.
    only.RemoveEnt(entity);
    gDocument->entities = saved;
    if (std::fclose(f) != 0) return -1;
    return result;
}

bool HasVariableBlend(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f))
        found = std::strstr(line, "spline-surface") && std::strstr(line, "varblndsur");
    std::fclose(f);
    return found;
}

}  // namespace

int16_t GEI_SatHasUnsupportedSurfaces(const char* path, EntData* entity, int16_t major, int16_t minor) {
    if (!path || !entity) return 0;
    // A negative result means that the file could not be created, written or closed, so there is
    // nothing to search.
    const int16_t first = ExportOne(path, entity, 1, major, minor);
    if (first < 0) return 0;
    // The search reads back the text just written, so the export above has to be finished and
    // closed by now.
    if (HasVariableBlend(path)) {
        Matrix3D identity;
        // The conversion to splines is made on a copy, so the entity in the document keeps its own
        // surfaces.
        EntData* copy = entity->CloneTransformed(&identity);
        if (copy && GEI_ConvertToSpline(copy)) {
            copy->SetHighlighted(entity->IsHighlighted(255));
            ExportOne(path, copy, 4, major, minor);
        }
        delete copy;
    }
    // The answer rests on the first export only; the result of the second one does not change it.
    return first == 1 ? 1 : 0;
}

double GEI_ScaleToSatUnits() {
    return SatImportFactor(GEI_GetSatUnits());
}

// ---- building entities ----------------------------------------------------------------------

int16_t GEI_BuildSolidFromBody(BodyData* body) {
    if (!body) return 0;
    auto* solid = new (std::nothrow) SolidClass();
    // The body was handed over with the call, so it has to be freed even though no solid came
    // about.
    if (!solid) {
        GEI_DeleteAcisEntity(body);
        return 0;
    }
    GEI_GetEntityColor(KernelRef::Of(body), solid);
    // From here on the body belongs to the solid, and deleting the solid is the only cleanup left
    // to do.
    GEI_SetEntity(solid, body, 0);
    GEI_SyncIdCounter(solid);
    solid->SetSubType(16);
    solid->Tessellate(1, 0, 0);
    solid->UpdateExtents(17);
    if (DocEntities()) DocEntities()->Add(solid);
    DocEvents().EntityRebuilt(solid);
    // Without an entity list nobody would own the solid, so it is deleted and the caller gets 0.
    if (!DocEntities()) delete solid;
    return DocEntities() ? 1 : 0;
}

int16_t GEI_BuildSurfaceFromFace(BodyData* sheet, EntData* group) {
    if (!sheet) return 0;
    auto* surface = new (std::nothrow) ASurfClass();
    if (!surface) {
        GEI_DeleteAcisEntity(sheet);
        return 0;
    }
    // Kernel parts are numbered from 1, so this names the first face. Its colour is preferred; a
    // sheet without a face falls back to the colour of the body.
    KernelRef face{sheet, KernelKind::Face, 1};
    GEI_GetEntityColor(KernelCount(sheet, KernelKind::Face) > 0 ? face : KernelRef::Of(sheet), surface);
    KernelSetDoubleSided(sheet, true);
    GEI_SetEntity(surface, sheet, 0);
    GEI_SyncIdCounter(surface);
    surface->SetSubType(225);
    surface->Changed();
    if (!DocEntities()) {
        delete surface;
        return 0;
    }
    DocEntities()->Add(surface);
    // A null group is normal: a body with a single face and a face saved on its own both come
    // without one.
    if (group) {
        ImpResult r = 0;
        ImpAddToGroup(&r, surface, group);
    }
    return 1;
}

int16_t GEI_BuildCurveFromEdge(const KernelRef& edge) {
    EntData* curve = nullptr;
    const int16_t displayMode = PREFS_DisplayModeForType(1);
    // Success with a null curve is treated as failure, since the lines below use the curve
    // unchecked.
    if (!GEI_EdgeToCurve(edge, nullptr, 3, displayMode, &curve) || !curve) return 0;
    GEI_GetEntityColor(edge, curve);
    if (!DocEntities()) {
        delete curve;
        return 0;
    }
    DocEntities()->Add(curve);
    return 1;
}

int16_t GEI_BuildFromBody(BodyData* body) {
    if (!body) return 0;
    const int32_t faces = KernelCount(body, KernelKind::Face);
    // A closed body passes to the solid builder, which then owns it, so this path returns without
    // the delete at the end. A closed body of six faces gives one solid; an open one of five faces
    // gives five surfaces in a group.
    if (faces > 0 && GEI_IsClosedBody(body, 0)) return GEI_BuildSolidFromBody(body);
    int16_t result = 0;
    if (faces > 0) {
        EntData* group = nullptr;
        // One face needs no group. If the group cannot be made, the surfaces are still built, only
        // ungrouped.
        if (faces > 1) {
            ImpResult r = 0;
            ImpCreateGroup(&r, nullptr, &group);
            if (group) group->Header.consumed = 0;
        }
        // Each surface gets a sheet of its own from KernelFaceSheet, which is why the whole body
        // can still be deleted below.
        for (int32_t k = 1; k <= faces; ++k) result = GEI_BuildSurfaceFromFace(KernelFaceSheet(body, k), group);
        if (group) {
            if (DocEntities()) DocEntities()->Add(group);
            else delete group;
            AlertBox(3, Text(5270), Text(25));
        }
    } else if (KernelCount(body, KernelKind::Edge) > 0) {
        // Edges are looked at only when there are no faces, and vertices only when there are no
        // edges either, so the edges of a sheet do not come in again as curves.
        for (int32_t k = 1; k <= KernelCount(body, KernelKind::Edge); ++k)
            result = GEI_BuildCurveFromEdge(KernelRef{body, KernelKind::Edge, k});
    } else if (KernelCount(body, KernelKind::Vertex) > 0) {
        for (int32_t k = 1; k <= KernelCount(body, KernelKind::Vertex); ++k)
            result = GEI_BuildPointFromVertex(KernelRef{body, KernelKind::Vertex, k});
    }
    // The curve and point builders only refer into the body, so it must live until their loops are
    // over.
    GEI_DeleteAcisEntity(body);
    return result;
}

int16_t GEI_BuildEntitiesFromBodies(BodyData* body, int16_t /*buildFlags*/) {
    return GEI_BuildFromBody(body);
}

namespace {

// Reads the SAT file a resolved specification names; 1 when a kernel entity was read.
int16_t ImportSatFileOf(const FileSpec* spec) {
    // A volume id other than 0 marks a folder that was not resolved; such a specification, or one
    // without a name, is not opened.
    if (!spec || spec->volumeId != 0 || spec->name[0] == '\0') return 0;
    char path[kFileSpecTextSize * 2];
    if (!FileSpecToPath(*spec, spec->name, path, sizeof path)) return 0;
    std::string error;
    // The last entity is remembered because the count from GEI_ImportSatFile also includes things
    // that were read but made no entity, such as a lone lump. A changed list end shows that
    // something was really added.
    const EntData* lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    const int32_t read = GEI_ImportSatFile(path, &error);
    // What was read but made no entity, or not read at all, goes to the import's box.
    if (!error.empty())
        FILTER_NoteImportLoss(error);
    const bool added = DocEntities() && DocEntities()->GetLastEnt() != lastBefore;
    return read > 0 && added ? 1 : 0;
}

}  // namespace

int16_t GEI_ImportSAT(const FileSpec* spec, DocumentStream* stream, int16_t /*textMode*/,
                      EntData* firstEntity, int16_t /*buildFlags*/) {
    // The stream branch returns before the reading message is shown, so no prompt has to be
    // restored for it.
    if (stream) return GEI_ImportSatBlock(stream, firstEntity);
    Alerts().ShowMessage(4, Text(11));
    const int16_t read = ImportSatFileOf(spec);
    // The reading message is over, whatever came of it: the running tool's prompt comes back.
    Alerts().ShowMessage(kMessagePromptAgain, nullptr);
    return read;
}

int16_t GEI_BuildPointFromApoint(const Pt3D& position, const KernelRgb* colour) {
    EntData* point = nullptr;
    ImpResult r = 0;
    if (ImpCreatePoint(&r, position, &point) != 0 || !point) return 0;
    // Without a colour the point keeps whatever pen ImpCreatePoint gave it.
    if (colour) {
        RGB8 rgb;
        rgb.Set(colour->r, colour->g, colour->b);
        point->SetPenRecord(&rgb);
    }
    if (!DocEntities()) {
        delete point;
        return 0;
    }
    DocEntities()->Add(point);
    return 1;
}

int16_t GEI_BuildPointFromVertex(const KernelRef& vertex) {
    // A reference to another kind of part has no single position, so it is refused before the
    // kernel is asked.
    if (vertex.IsNull() || vertex.kind != KernelKind::Vertex) return 0;
    Pt3D position;
    if (!KernelVertexPosition(vertex, &position)) return 0;
    EntData* point = nullptr;
    ImpResult r = 0;
    if (ImpCreatePoint(&r, position, &point) != 0 || !point) return 0;
    GEI_GetEntityColor(vertex, point);
    if (!DocEntities()) {
        delete point;
        return 0;
    }
    DocEntities()->Add(point);
    return 1;
}

int32_t GEI_ImportSatFile(const char* path, std::string* error) {
    std::string why;
    std::vector<char> bytes;
    if (!SatReadFileBytes(path, bytes, why)) {
        if (error) *error = why;
        return 0;
    }
    // Counts what was read, not what was built; the unbuilt count below covers the difference for
    // bodies and loose parts.
    int32_t restored = 0;
    int32_t unreadBodies = 0, unbuiltBodies = 0, unreadParts = 0;
    size_t offset = 0;
    // A file may hold several lists one after the other: read until one fails.
    while (offset < bytes.size()) {
        SatFile file;
        size_t used = 0;
        std::string err;
        // A list that used no bytes would leave the offset where it is and repeat forever, so it
        // ends the loop as well. The reason is kept only if nothing was read before.
        if (!SatParse(bytes.data() + offset, bytes.size() - offset, file, err, &used) || used == 0) {
            if (restored == 0) why = err;
            break;
        }
        offset += used;
        std::vector<SatReadBody> bodies;
        std::vector<Pt3D> points = SatReadTopPoints(file);
        std::vector<std::string> others;
        std::vector<SatReadBody> loose = SatReadTopShapes(file, &others);
        // SatReadBodies stands first so that it always runs and fills bodies; its failure ends the
        // reading only when the list holds no points, loose shapes or other parts either.
        if (!SatReadBodies(file, bodies, err) && points.empty() && loose.empty() && others.empty()) {
            if (restored == 0) why = err;
            break;
        }
        // Units that are zero, negative or not finite are ignored. With several lists, the last
        // valid value is the one that stays set.
        if (file.header.units > 0.0 && std::isfinite(file.header.units)) GEI_SetSatUnits(file.header.units);
        const double factor = SatImportFactor(file.header.units);
        for (SatReadBody& one : bodies) {
            if (!one.body) {
                Log::Warning("A body of the SAT file could not be read: " + one.message);
                ++unreadBodies;
                continue;
            }
            BodyData* body = one.body;
            // A factor of 1 saves the copy, and one that is not positive leaves the body at its
            // size in the file.
            if (factor > 0.0 && factor != 1.0) {
                body = SatScaledCopy(one.body, factor);
                // The original is freed whether or not the copy succeeded; from here only the
                // local pointer may be used.
                GEI_DeleteAcisEntity(one.body);
                if (!body) {
                    Log::Warning("A body of the SAT file could not be scaled to inches");
                    ++unreadBodies;
                    continue;
                }
            }
            ++restored;
            // The builder owns the body from this call, so there is nothing to free here when it
            // returns 0.
            if (!GEI_BuildEntitiesFromBodies(body, 0))
                ++unbuiltBodies;
        }
        // Faces, edges and vertices saved on their own: a surface, curves, points.
        for (SatReadBody& one : loose) {
            BodyData* body = one.body;
            if (body && factor > 0.0 && factor != 1.0) {
                body = SatScaledCopy(one.body, factor);
                GEI_DeleteAcisEntity(one.body);
            }
            // Reached both when the part could not be read and when its scaled copy failed, so
            // both are counted as unread.
            if (!body) {
                Log::Warning("A face, edge or vertex of the SAT file could not be read: " + one.message);
                ++unreadParts;
                continue;
            }
            ++restored;
            // A lone face goes straight to the surface builder, because GEI_BuildFromBody would
            // turn a closed one, such as a full sphere, into a solid.
            const int16_t built = KernelCount(body, KernelKind::Face) > 0 ? GEI_BuildSurfaceFromFace(body, nullptr)
                                                                          : GEI_BuildFromBody(body);
            if (!built)
                ++unbuiltBodies;
        }
        // Parts of bodies saved on their own make no entity; each says so.
        for (const std::string& type : others) {
            static const char* const kTypes[] = {"wire", "lump", "shell", "loop", "coedge"};
            // The order of the table fixes the message number: "shell" is entry 2 and shows text
            // 7.
            for (uint32_t k = 0; k < 5; ++k)
                if (type == kTypes[k]) AlertBox(3, Text(5 + k), Text(4));
            ++restored;
        }
        for (const Pt3D& p : points) {
            ++restored;
            const double f = factor > 0.0 ? factor : 1.0;
            GEI_BuildPointFromApoint(Pt3D(p.x * f, p.y * f, p.z * f), nullptr);
        }
        while (offset < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[offset]))) ++offset;
    }
    if (restored == 0) {
        // Nothing was read, so units taken from a list without usable content must not stay in
        // force.
        GEI_SetSatUnits(25.4);
        if (why.empty()) why = "the SAT file holds no body that could be read";
    }
    // What the file holds but did not come in: said as one text, after the reason nothing was
    // read when that is all.
    std::vector<std::string> lost;
    const auto count = [](int32_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    if (unreadBodies > 0)
        lost.push_back(count(unreadBodies, "body that could not be read", "bodies that could not be read"));
    if (unreadParts > 0)
        lost.push_back(count(unreadParts, "face, edge or vertex that could not be read",
                             "faces, edges or vertices that could not be read"));
    if (unbuiltBodies > 0)
        lost.push_back(count(unbuiltBodies, "body that made no entity", "bodies that made no entity"));
    if (!lost.empty()) {
        // With nothing read, the reason comes first, then the losses, as in "the SAT file holds no
        // body that could be read; 2 bodies that could not be read".
        std::string text = restored == 0 && !why.empty() ? why + "; " : std::string();
        for (size_t i = 0; i < lost.size(); ++i)
            text += (i ? ", " : "") + lost[i];
        why = text;
    } else if (restored > 0) {
        // ImportSatFileOf takes any text as a loss to show, so a complete read must hand back an
        // empty one.
        why.clear();
    }
    if (error) *error = why;
    return restored;
}
