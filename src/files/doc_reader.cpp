// The native document reader.
#include "files/doc_reader.h"

#include "base/file_spec.h"

#include "base/alert_sink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "base/run_state.h"
#include "constraints/constraint_record.h"
#include "curves/acurve_class.h"
#include "curves/splines/bspline_class.h"
#include "curves/circles/circle_class.h"
#include "curves/conic_class.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "curves/splines/spline_class.h"
#include "dimensions/dim_storage.h"
#include "dimensions/dimen_class.h"
#include "dimensions/dim_units.h"
#include "document/stream/doc_container.h"
#include "document/doc_read_flags.h"
#include "document/document.h"
#include "document/entity_names.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/ent_data.h"
#include "document/stream/ent_data_stream.h"
#include "document/ent_list.h"
#include "document/flag_data.h"
#include "document/links/history_flatten.h"
#include "document/layer_class.h"
#include "document/stream/layer_storage.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "renderdata/render_decal.h"
#include "drafting/bom_attribute.h"
#include "drafting/hatch_class.h"
#include "drafting/pict_class.h"
#include "drafting/poly_class.h"
#include "drafting/drawing_views.h"
#include "drafting/symbol_class.h"
#include "files/drawing_view_sheet.h"
#include "entities/calculation_class.h"
#include "entities/generic_class.h"
#include "entities/group_class.h"
#include "entities/hot_button.h"
#include "entities/material_class.h"
#include "model/mesh_class.h"
#include "entities/sound_class.h"
#include "entities/surf_class.h"
#include "entities/text_class.h"
#include "files/doc_sections.h"
#include "files/file_progress.h"
#include "files/link_storage.h"
#include "files/open_events.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/entity_facets.h"
#include "renderdata/light_class.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "renderdata/render_props.h"
#include "renderdata/texture_files.h"
#include "solids/solid_class.h"
#include "solids/solid_record.h"
#include "surfaces/asurf_class.h"
#include "workplane/cp_class.h"

namespace {

// What the last read could not read and dropped while keeping the rest, in file order.
std::vector<std::string> gReadDamage;

void NoteDamage(const std::string& what) {
    for (const std::string& known : gReadDamage)
        if (known == what)
            return;
    gReadDamage.push_back(what);
}

constexpr int16_t kEndTag = -1;
constexpr int16_t kSatBlockTag = 2000;
constexpr int16_t kNoSatTag = -2000;
constexpr int kHighestType = 41;

double gReadVersion = 0.0;

// A new entity for a record type; null when the record is to be kept as a generic entity.
// Points, lines and groups keep everything in the record's frame; the other classes read a
// class block of their own (kernel surfaces carry their bodies in it; those of older documents
// take them from the kernel data behind the sections); polygons have no record of their own
// yet and stay generic.
// "2 Text records kept as stored but not shown": a kind without a name of its own (one this
// program does not make) gives its number.
std::string KeptRecordsText(int kind, int32_t count) {
    char name[64] = {};
    const bool named = kind != QEN_GENERIC && FILE_ReaderMakesClass(kind) &&
                       BuildEntityName(kind, 0, name, sizeof name, 0) && name[0];
    const std::string what = named ? std::string(name) : "unknown kind " + std::to_string(kind);
    return std::to_string(count) + (named ? " " + what : " entities of " + what) +
           (count == 1 ? " record" : " records") + " kept as stored but not shown";
}

EntData* MakeEntity(int type) {
    if (!FILE_ReaderMakesClass(type))
        return nullptr;
    switch (type) {
    case QEN_SOLID: return GEI_IsModelerAvailable() ? new SolidClass() : nullptr;
    case QEN_ACURVE: return GEI_IsModelerAvailable() ? new ACurveClass() : nullptr;
    case QEN_ASURFACE: return GEI_IsModelerAvailable() ? new ASurfClass() : nullptr;
    case QEN_SPLINE: return new SplineClass();
    case QEN_BSPLINE: return new BSplClass();
    case QEN_POINT: return new PointClass();
    case QEN_LINE: return new LineClass();
    case QEN_CIRCLE: return new CircleClass();
    case QEN_CONIC: return new ConicClass();
    case QEN_ELLIPSE: return new EllipseClass();
    case QEN_GROUP: return new GroupClass();
    case QEN_MESH: return new MeshClass();
    case QEN_MATERIAL: return new MaterialClass();
    case QEN_SURFACE: return new SurfClass();
    case QEN_CALCULATION: return new CalculationClass();
    case QEN_CONSTRAINT: return new DCMClass();
    case QEN_TEXT: return new TextClass();
    case QEN_CPLANE: return new CPClass(CPClass::kScratchPlane);
    case QEN_DRAWINGVIEW: return new AuxViewClass();
    case QEN_DIMENSION: return new DimenClass();
    case QEN_SYMBOL: return new SymbolClass();
    case QEN_HATCH: return new HatchClass();
    case QEN_ATTRIBUTE: return new AttributeClass();
    case QEN_POLYGON: return new PolyClass();
    case QEN_PICTURE: return new PictClass();
    case QEN_LIGHT: return new LightClass();
    case QEN_DECAL: return new qenRenderDecal();
    case 27: return new EntData();
    case QEN_HOTBUTTON: return new HotButtonClass();
    case QEN_SOUND: return new SoundClass();
    case QEN_RENDERPROPS: return new qenRenderProps();
    case QEN_MODELRENDERPROPS: return new qenModelRenderProps();
    default: return nullptr;
    }
}

// Reads one record into a fresh entity and appends it when taken. Answers the record result.
// Records read whole but left out, their header naming no entity type (told with the read's
// other damage).
int32_t gTypelessRecords = 0;

// Reads one record into a fresh entity and appends it when taken; *taken (when given) says
// whether the entity is in the document, else it is deleted. Answers the record result.
int16_t ReadRecord(EntData* e, DocumentStream* s, uint8_t type, bool* taken = nullptr) {
    if (taken)
        *taken = false;
    const int16_t result = e->ReadBinary(s, type);
    if (result == ENT_RECORD_DONE && DocEntities()) {
        DocEntities()->Add(e);
        if (DocEntities()->GetLastEnt() == e) {
            if (taken)
                *taken = true;
            return result;
        }
        // The list takes no entity without a type: a damaged header. The record was read
        // whole, so the read goes on without it.
        LOGGER_Error("Damaged entity record: no entity type in its header", __FILE__, __LINE__);
        ++gTypelessRecords;
        delete e;
        return result;
    }
    delete e;
    return result == ENT_RECORD_DONE ? ENT_RECORD_STOP : result;
}

bool ReadSection(DocSection which, DocumentStream* s, uint8_t type, int16_t level, EntData* lastOld) {
    const DocSectionIO& io = DOC_GetSection(which);
    return !io.read || io.read(s, type, level, lastOld);
}

void ReadPreamble(DocumentStream* s, uint8_t type, DocumentSettings* st) {
    STRM_ReadGroupBegin(s, type);
    st->backFlag = STRM_ReadByte(s, type);
    st->backRed = STRM_ReadByte(s, type);
    st->backGreen = STRM_ReadByte(s, type);
    st->backBlue = STRM_ReadByte(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->zoomExtents = STRM_ReadByte(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->windowWidth = STRM_ReadShort(s, type);
    st->windowHeight = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->autoSpin = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->asciiKernelData = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->tutorialFile = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->sectionLevel = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
    STRM_ReadGroupBegin(s, type);
    st->future[0] = STRM_ReadShort(s, type);
    st->future[1] = STRM_ReadShort(s, type);
    STRM_ReadGroupEnd(s, type);
}

// The counted progress of the read running now (null between reads): the records, then the
// preparation of the entities read, then their faceting, each pass one third of the way.
constexpr uint32_t kTextOpening = 3763;
// The message line's word for each pass (the links say their own).
constexpr uint32_t kTextPreparing = 3605;
constexpr uint32_t kTextFaceting = 3770;
FileProgress* gReadProgress = nullptr;
int32_t gReadProgressCount = 0;

void ReadProgressStep(int32_t pass, int32_t done) {
    if (gReadProgress)
        gReadProgress->Step(pass * gReadProgressCount + done);
}

EntData* FirstReadEntity(EntData* before) {
    if (!DocEntities())
        return nullptr;
    if (!before)
        return DocEntities()->GetFirstEnt();
    EntListElement* n = DocEntities()->GetNextAfter(before);
    return n ? n->GetEnt() : nullptr;
}

EntData* LastEntity() { return DocEntities() ? DocEntities()->GetLastEnt() : nullptr; }

// The entities behind last (all of them when last is null), in document order.
std::vector<EntData*> ReadEntities(EntData* last) {
    std::vector<EntData*> out;
    if (!DocEntities())
        return out;
    EntListElement* node = last ? DocEntities()->Find(last) : nullptr;
    if (last && !node)
        return out;
    for (node = node ? node->GetNext() : DocEntities()->GetFirst(); node; node = node->GetNext())
        if (node->GetEnt())
            out.push_back(node->GetEnt());
    return out;
}

// The ids of the solids whose stored body could not be read, joined for the user's message.
std::string IdList(const std::vector<int32_t>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            text += i + 1 == ids.size() ? " and " : ", ";
        text += std::to_string(ids[i]);
    }
    return text;
}

// Solids read without a body (primitives and features of compact files, old records whose
// body did not come with the kernel data, bodies stored but unreadable) are rebuilt from their
// definition. This runs before the history is flattened: a feature solid keeps the inputs it is
// rebuilt from only until then. A solid whose stored body could not be read and that cannot be
// rebuilt keeps the stored bytes, marked failed, so that a save writes them back unchanged.
// The user is told which solids were rebuilt and which were kept without a body.
void RebuildReadSolids(EntData* last) {
    std::vector<int32_t> rebuilt, kept, lost;
    for (EntData* e : ReadEntities(last)) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid)
            continue;
        const bool unread = SolidRecord_BodyUnread(solid);
        SolidRecord_ForgetUnreadBody(solid);
        if (solid->Body || solid->IsDeleted(255) ||
            (!unread && solid->FeatureState == SOLID_FEATURE_FAILED))
            continue;
        // A solid whose stored body was unreadable is marked failed until its definition
        // rebuilds it.
        if (unread)
            solid->FeatureState = 0;
        const bool made = solid->EnsureBody() != 0 && solid->Body;
        if (!made)
            Log::Warning("A solid of the document could not be rebuilt from its definition");
        if (!unread) {
            // Stored without a body (a compact file) and not rebuilt: shown without one, and
            // the user is told.
            if (!made) {
                solid->FeatureState = SOLID_FEATURE_FAILED;
                lost.push_back(solid->GetId());
            }
            continue;
        }
        if (made) {
            GEI_ForgetRawAcisData(solid);
            rebuilt.push_back(solid->GetId());
        } else {
            solid->FeatureState = SOLID_FEATURE_FAILED;
            kept.push_back(solid->GetId());
        }
    }
    if (!rebuilt.empty())
        NoteDamage((rebuilt.size() == 1 ? "the stored body of solid " : "the stored bodies of solids ") +
                   IdList(rebuilt) + " (rebuilt from " + (rebuilt.size() == 1 ? "its" : "their") +
                   " definition)");
    if (!kept.empty())
        NoteDamage((kept.size() == 1 ? "the body of solid " : "the bodies of solids ") + IdList(kept) +
                   " (kept as stored, shown without a body and written back unchanged)");
    if (!lost.empty())
        NoteDamage((lost.size() == 1 ? "the body of solid " : "the bodies of solids ") + IdList(lost) +
                   " (not stored in the file and not rebuilt from " +
                   (lost.size() == 1 ? "its" : "their") + " definition: shown without a body)");
}

// Feature inputs the read does not keep: the hidden solids and kernel surfaces that nothing is
// linked to once the history is flattened (the link section's repair and the purge after the
// read remove them), among those that were stored alive.
int32_t CountUnusedMembers(EntData* last, const std::unordered_set<const EntData*>& storedAlive) {
    int32_t n = 0;
    for (EntData* e : ReadEntities(last))
        if ((e->IsType(QEN_SOLID) || e->IsType(QEN_ASURFACE)) && !e->Links &&
            e->Header.consumed != 0 && storedAlive.count(e) != 0)
            ++n;
    return n;
}
int32_t gFlattenedInputs = 0;

// The kernel-data block of the current formats (behind the last section; absent when no
// entity needed one): the bodies of the kernel surfaces read, handed to them by id. False
// when a block is there but cannot be read; the surfaces then stay without bodies.
bool ReadBodyBlock(DocumentStream* s, uint8_t type, EntData* before) {
    if (StreamBytesLeft(s) <= 0)
        return true;
    const int16_t marker = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return true;  // only the end of the text form's last line
    if (marker != kSatBlockTag)
        return false;
    const int32_t field = type == STRM_ASCII_DOCUMENT ? 12 : 4;
    const int32_t length = STRM_ReadBlockLength(s, type);
    const int32_t rest = length - field;
    if (s->LastReadFailed() || length < field || rest > StreamBytesLeft(s))
        return false;
    std::vector<EntData*> takers;
    for (EntData* e : ReadEntities(before))
        if (auto* surface = dynamic_cast<ASurfClass*>(e);
            surface && surface->IsType(QEN_ASURFACE) && !GEI_GetEntity(e) &&
            surface->PendingBody == ASURF_BODY_IN_DOCUMENT)
            takers.push_back(e);
    if (takers.empty())
        return true;
    const bool read = GEI_ImportBodyBlock(s, rest, takers) >= 0;
    for (EntData* e : takers)
        if (GEI_GetEntity(e))
            static_cast<ASurfClass*>(e)->PendingBody = 0;
    return read;
}

// Kernel surfaces stored without their bodies because their parents rebuild them are rebuilt
// once everything is read (before the history is flattened). Answers how many surfaces were
// left without a body and not yet told of: those whose body did not come with the document's
// kernel data and those that could not be rebuilt; a stored body that could not be read has
// been told by the kernel side.
int32_t SettleReadSurfaces(EntData* last) {
    int32_t missing = 0;
    for (EntData* e : ReadEntities(last)) {
        auto* surface = dynamic_cast<ASurfClass*>(e);
        if (!surface || !surface->IsType(QEN_ASURFACE))
            continue;
        const uint8_t pending = surface->PendingBody;
        surface->PendingBody = 0;
        if (surface->IsDeleted(255) || GEI_GetEntity(surface))
            continue;
        if (pending == ASURF_BODY_REBUILD) {
            surface->SetDirty(1);
            if (surface->Regenerate() == 1 && GEI_GetEntity(surface))
                continue;
            Log::Warning("A surface of the document could not be rebuilt from its parents");
        }
        if (pending != ASURF_BODY_UNREAD)
            ++missing;
    }
    return missing;
}

int16_t FacetOne(EntData* e) {
    if (!e || e->IsDeleted(255))
        return 1;
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        if (solid->Body && solid->FacetsStale != 0)
            solid->Tessellate(1, 0, 0);
    } else if (auto* surface = dynamic_cast<ASurfClass*>(e)) {
        if (surface->Body && surface->FacetsStale != 0)
            surface->Tessellate(1, 0, 0);
    }
    return 1;
}

int16_t FacetMember(EntData* member, void* /*context*/) { return FacetOne(member); }

}  // namespace

bool FILE_ReaderMakesClass(int type) {
    switch (type) {
    case QEN_SOLID:
    case QEN_ASURFACE:
    case QEN_ACURVE: return GEI_IsModelerAvailable() != 0;
    case QEN_POINT:
    case QEN_LINE:
    case QEN_CIRCLE:
    case QEN_CONIC:
    case QEN_SPLINE:
    case QEN_ELLIPSE:
    case QEN_BSPLINE:
    case QEN_MATERIAL:
    case QEN_SURFACE:
    case QEN_CALCULATION:
    case QEN_CONSTRAINT:
    case QEN_TEXT:
    case QEN_GROUP:
    case QEN_MESH:
    case QEN_CPLANE:
    case 27:
    case QEN_HOTBUTTON:
    case QEN_SOUND:
    case QEN_DIMENSION:
    case QEN_SYMBOL:
    case QEN_HATCH:
    case QEN_ATTRIBUTE:
    case QEN_POLYGON:
    case QEN_PICTURE:
    case QEN_RENDERPROPS:
    case QEN_MODELRENDERPROPS:
    case QEN_LIGHT:
    case QEN_DECAL:
    case QEN_DRAWINGVIEW: return true;
    default: return false;
    }
}

void FILE_PrepareReadEntities(EntData* last) {
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextPreparing).c_str());
    const std::vector<EntData*> read = ReadEntities(last);
    const auto skipped = [](EntData* e) { return e->IsDeleted(255) || e->Header.layer == 30000; };
    const auto shown = [](EntData* e) {
        return e->IsDisplayable() || e->IsType(QEN_TEXT) || e->IsType(QEN_POINT);
    };
    // A display that shows facets gets them with the open; otherwise a solid is faceted when
    // something first asks for its facets.
    const bool facets = OpenEvts().ShowsFacets();
    // The bodies the document stored only as their definition are rebuilt first; then the
    // meshes of all the bodies are made several at a time; then every display in document
    // order, which finds the meshes made.
    std::vector<FacetJob> meshes;
    const auto queueMesh = [&](SolidClass* solid) {
        if (!facets || !solid->Body || solid->FacetsStale == 0 || !shown(solid))
            return;
        meshes.push_back(FacetJobOf(solid));
    };
    // The rebuilds make the bodies only: their displays come with the others below.
    for (EntData* e : read) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (solid && !skipped(e) && solid->FeatureState != SOLID_FEATURE_FAILED && !solid->Body &&
            solid->RebuildGuard == SOLID_GUARD_IDLE && solid->GetKind() != SOLID_KIND_SPLIT &&
            solid->GetKind() != SOLID_KIND_SKETCH && gRunState.regenAllowed)
            solid->Regenerate();
    }
    std::vector<BodyData*> bodies;
    for (EntData* e : read)
        if (auto* solid = dynamic_cast<SolidClass*>(e); solid && !skipped(e)) {
            queueMesh(solid);
            if (solid->Body && shown(solid))
                bodies.push_back(solid->Body);
        }
    // The meshes are made on the workers while the displays below are built: each display
    // waits only for its own body's mesh (and those meshed with it).
    std::unique_ptr<KernelMeshRun> meshing = GEI_StartPremeshEntities(meshes);
    // Without facets a solid's box is its body's: measured several at a time.
    if (!facets)
        KernelMeasureBodies(bodies);
    // A solid whose display a rebuild above made already (one that another's rebuild brought
    // up to date) is not drawn a second time below.
    std::unordered_set<const EntData*> displayed;
    int32_t done = 0;
    for (EntData* e : read) {
        ReadProgressStep(1, done++);
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (solid && !skipped(e) && solid->RebuildGuard == SOLID_GUARD_DISPLAY_BUILT)
            displayed.insert(solid);
    }
    // The solids' silhouettes for the current view are left to the background: the first
    // frame shows their faces and edges, and the open waits for none of them. The solids come
    // first, while the workers mesh: each waits for its own body (a solid without one, whose
    // rebuild reads its parents' bodies, for them all); then, with every mesh made, the other
    // entities, whose displays may read the solids' bodies.
    const auto display = [&](EntData* e) {
        if (shown(e) && displayed.count(e) == 0) {
            if (auto* solid = dynamic_cast<SolidClass*>(e))
                solid->BuildReadDisplay(facets, true);
            else
                e->Tessellate(1, 0, 0);
            e->UpdateExtents(17);
            DocEvents().EntityRebuilt(e);
        }
    };
    for (EntData* e : read) {
        auto* solid = dynamic_cast<SolidClass*>(e);
        if (!solid || skipped(e))
            continue;
        if (meshing) {
            if (BodyData* body = GEI_GetEntity(e))
                meshing->Await(body);
            else
                meshing.reset();
        }
        display(e);
        if (solid->Body && solid->FaceIds.GetCount() == 0)
            solid->SyncFaceLists(false);
    }
    meshing.reset();
    for (EntData* e : read)
        if (!skipped(e) && dynamic_cast<SolidClass*>(e) == nullptr)
            display(e);
}

void FILE_FacetReadEntities(EntData* last) {
    if (!OpenEvts().ShowsFacets())
        return;
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextFaceting).c_str());
    const int16_t codeBefore = gRunState.errorCode;
    int32_t done = 0;
    for (EntData* e : ReadEntities(last)) {
        ReadProgressStep(2, done++);
        if (!e->IsDisplayable())
            continue;
        if (e->IsType(QEN_GROUP))
            LinkMgr::ForEachParent(e, LINK_GROUP, FacetMember, nullptr);
        else
            FacetOne(e);
        if (gRunState.errorCode != 0 && gRunState.errorCode != codeBefore)
            break;  // out of memory or a kernel failure: the rest is faceted when drawn
    }
}

double FILE_GetReadVersion() { return gReadVersion; }
bool FILE_GetCompatibilityFlag() { return gDocIsVersion805or806; }

void FILE_ClearLinkCounts() {
    if (!DocEntities())
        return;
    for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
        if (n->GetEnt())
            n->GetEnt()->Header.linkCount = 0;
}

void FILE_DropReadEntities(EntData* last) {
    if (!DocEntities())
        return;
    EntListElement* keep = last ? DocEntities()->Find(last) : nullptr;
    const bool found = keep != nullptr;
    // Every entity behind the kept node leaves the list and is destroyed.
    EntListElement* node = keep ? keep->GetNext() : DocEntities()->GetFirst();
    while (node) {
        EntListElement* next = node->GetNext();
        EntData* e = node->GetEnt();
        DocEntities()->Remove(node);
        delete e;
        node = next;
    }
    if (!found) {
        // Captioned with the product's name, as the program's other boxes.
        const char* product = ProductTable::Current().GetName(nullptr, 0);
        AlertBox(kMessageBoxOk, FILE_MessageText(3766).c_str(), product ? product : "");
    }
}

int32_t FILE_ReadFlattenedInputs() { return gFlattenedInputs; }

std::string FILE_ReadDamage() {
    std::string text;
    for (size_t i = 0; i < gReadDamage.size(); ++i) {
        if (i > 0)
            text += i + 1 == gReadDamage.size() ? " and " : ", ";
        text += gReadDamage[i];
    }
    return text;
}

const char* FILE_NameWithoutExtension(const FileSpec& spec, char* area, size_t size) {
    if (area == nullptr || size == 0)
        return area;
    char name[kFileSpecTextSize] = {};
    spec.GetNameOrUntitled(name, sizeof name);
    std::string stem = name;
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos)
        stem.resize(dot);
    const size_t n = std::min(stem.size(), size - 1);
    std::memcpy(area, stem.data(), n);
    area[n] = '\0';
    return area;
}

bool FILE_ReadDocument(DocumentStream* s, uint8_t type, DocumentSettings* settings,
                       double version, int16_t mode, int16_t layerOption, const char* mergeName) {
    if (!s)
        return false;
    if (type == STRM_RAW_BINARY) {
        AlertBox(kMessageBoxOk, FILE_MessageText(5112).c_str(), "");
        STRM_CloseFile(s, type);
        return false;
    }
    if (version > FILE_NEWEST_VERSION + 0.00001) {
        char text[96];
        std::snprintf(text, sizeof text, " (%ld / %ld)", static_cast<long>(version * 100.0 + 1e-6),
                      824L);
        AlertBox(kMessageBoxOk, (FILE_MessageText(3768) + text).c_str(), "");
        STRM_CloseFile(s, type);
        return false;
    }
    gDocIsVersion805or806 = std::fabs(version - 8.05) < 0.00001 || std::fabs(version - 8.06) < 0.00001;
    // Each read asks afresh about the texture files it misses.
    struct AskTexturesAfresh {
        ~AskTexturesAfresh() { RENDER_TextureQuestionsNewRead(); }
    } askAfresh;
    gReadVersion = version;
    DimStorage_SetDocumentVersion(version);

    gReadDamage.clear();
    gFlattenedInputs = 0;
    GEI_TakeUnreadBodies();
    DocumentSettings local;
    DocumentSettings* st = settings ? settings : &local;
    ReadPreamble(s, type, st);
    Alerts().ShowMessage(kMessageProgress, FILE_MessageText(kTextOpening).c_str());
    FILE_ClearLinkCounts();
    EntData* before = LastEntity();
    // The header counts four steps for every entity written.
    gReadProgressCount = std::max<int32_t>(0, STRM_GetHeaderTotal() / 4);
    FileProgress progress(kTextOpening, 3 * gReadProgressCount);
    gReadProgress = &progress;
    struct ForgetProgress {
        ~ForgetProgress() { gReadProgress = nullptr; }
    } forget;
    int32_t records = 0;

    int16_t result = ENT_RECORD_DONE;
    gTypelessRecords = 0;
    // Records kept as stored and written back but neither read nor shown, by their kind: of a
    // kind the reader knows that it could not read (damaged, or of a newer form), or of a kind
    // this program does not make.
    std::map<int, int32_t> keptAsStored;
    // The bodies of the records are decoded together once every record is read.
    GEI_HoldBodiesWhileReading(true);
    for (;;) {
        // The message line's spinner turns while a long document is read.
        Progress().Advance(kProgressSpinner);
        ReadProgressStep(0, records++);
        const int16_t tag = STRM_ReadShort(s, type);
        if (s->LastReadFailed()) {
            LOGGER_Error("Damaged document: the entity records end early", __FILE__, __LINE__);
            result = ENT_RECORD_STOP;
            break;
        }
        if (tag == kEndTag)
            break;
        const uint16_t u = static_cast<uint16_t>(tag);
        const int entityType = (u >> 8) ? (u >> 8) : (u & 0xFF);
        if (entityType > kHighestType) {
            result = ENT_RECORD_STOP;
            break;
        }
        const long at = std::ftell(s->GetFile());
        EntData* e = entityType == 6 ? nullptr : MakeEntity(entityType);
        if (e) {
            result = ReadRecord(e, s, type);
            if (result == ENT_RECORD_DROP) {
                if (std::fseek(s->GetFile(), at, SEEK_SET) != 0) {
                    result = ENT_RECORD_STOP;
                    break;
                }
                auto* kept = new GenericClass();
                bool taken = false;
                result = ReadRecord(kept, s, type, &taken);
                // Kept as it is and written back so, but neither read nor shown: told.
                if (taken)
                    ++keptAsStored[kept->storedType];
            }
        } else {
            auto* kept = new GenericClass();
            bool taken = false;
            result = ReadRecord(kept, s, type, &taken);
            if (taken)
                ++keptAsStored[kept->storedType];
        }
        if (result == ENT_RECORD_STOP)
            break;
    }
    GEI_HoldBodiesWhileReading(false);
    if (result == ENT_RECORD_STOP) {
        GEI_DropHeldBodies();
    } else {
        // A solid whose body cannot be read is kept, to be rebuilt from its definition; bytes
        // that are whole but not understood stay with it to be written back.
        std::vector<EntData*> unread;
        GEI_GiveHeldBodies(&unread);
        for (EntData* e : unread) {
            if (auto* solid = dynamic_cast<SolidClass*>(e)) {
                solid->FeatureState = SOLID_FEATURE_FAILED;
                SolidRecord_NoteUnreadBody(solid);
                if (solid->Body != nullptr)
                    GEI_DetachEntity(solid);
            }
        }
    }

    if (result != ENT_RECORD_STOP) {
        for (const auto& [kind, count] : keptAsStored)
            NoteDamage(KeptRecordsText(kind, count));
        if (gTypelessRecords > 0)
            NoteDamage(std::to_string(gTypelessRecords) +
                       (gTypelessRecords == 1 ? " entity record" : " entity records") +
                       " whose header names no kind (left out)");
    }
    const int16_t level = st->sectionLevel;
    // The entities as stored alive, before the link section's repair deletes used-up ones,
    // and the drawing views among them.
    std::unordered_set<const EntData*> storedAlive, drawingViews;
    for (EntData* e : ReadEntities(before)) {
        if (e->IsDeleted(255) == 0)
            storedAlive.insert(e);
        if (e->IsType(QEN_DRAWINGVIEW))
            drawingViews.insert(e);
    }
    if (result != ENT_RECORD_STOP) {
        // A damaged link or saved-view section ends the read there, keeping what was read.
        LinkMgr::TakeCutOneSidedRecords();
        bool ok = LinkMgr::ReadAll(s, type, before, level, version);
        const int32_t oneSided = LinkMgr::TakeCutOneSidedRecords();
        if (!ok)
            NoteDamage("the links between entities and the document's settings");
        else if (oneSided > 0)
            NoteDamage(oneSided == 1 ? std::string("1 link held by one of its entities only (cut)")
                                     : std::to_string(oneSided) +
                                           " links held by one of their entities only (cut)");
        ok = ok && ReadSection(DocSection::SavedViews, s, type, level, before);
        if (!ok && gReadDamage.empty())
            NoteDamage("the saved views and the document's settings");
        if (ok && !LayerStorage_Read(DocLayers(), s, type, before, level,
                                     mode == FILE_READ_MERGE ? mergeName : nullptr, layerOption)) {
            LOGGER_Error("Damaged document: the layer section cannot be read", __FILE__, __LINE__);
            ok = false;
            result = ENT_RECORD_STOP;
        }
        if (ok) {
            if (level >= 4)
                ok = ReadSection(DocSection::PdfOptions, s, type, level, before);
            if (ok && level >= 5)
                ok = ReadSection(DocSection::ViewRecord, s, type, level, before);
            ok = ok && ReadSection(DocSection::LinePatterns, s, type, level, before);
            ok = ok && ReadSection(DocSection::WorkPlane, s, type, level, before);
            if (!ok)
                result = ENT_RECORD_STOP;
            if (ok && level >= 1 && !ReadSection(DocSection::PageSetup, s, type, level, before))
                NoteDamage("the page set-up");
            if (ok && level >= 2) {
                if (!ReadSection(DocSection::PenStyles, s, type, level, before))
                    NoteDamage("the pen styles");
                if (!ReadSection(DocSection::EquationBlock, s, type, level, before))
                    NoteDamage("the equations");
            }
            if (ok && level >= 3 && !ReadSection(DocSection::Equations, s, type, level, before))
                NoteDamage("the equations table");
            if (ok && level >= 2 && !ReadBodyBlock(s, type, before))
                NoteDamage("the kernel-data block of the surfaces");
            if (ok && level <= 1) {
                const int16_t marker = STRM_ReadShort(s, type);
                if (marker == kSatBlockTag) {
                    // The length counts the block's bytes in the file, its own field included.
                    const int32_t field = type == STRM_ASCII_DOCUMENT ? 12 : 4;
                    const long start = std::ftell(s->GetFile());
                    const int32_t length = STRM_ReadBlockLength(s, type);
                    const int32_t rest = length - field;
                    if (length < field || rest > StreamBytesLeft(s)) {
                        result = ENT_RECORD_STOP;
                    } else if (rest > 0) {
                        // The kernel data of the solids; bodies that cannot be read leave their
                        // entities without one and are reported by the kernel side.
                        EntData* first = FirstReadEntity(before);
                        if (first && !GEI_ImportSatBlock(s, first)) {
                            LOGGER_Message("Kernel data of an old document not read", __FILE__,
                                           __LINE__);
                            NoteDamage("the kernel data of the solids");
                        }
                        std::fseek(s->GetFile(), start + length, SEEK_SET);
                    }
                } else if (marker != kNoSatTag) {
                    result = ENT_RECORD_STOP;
                }
            }
        }
    }
    STRM_CloseFile(s, type);
    int32_t missingBodies = 0;
    // A solid of an old record waits for its body only while the kernel data block is read. A
    // plain body that did not get one is an empty entity and goes, as the link repair treats
    // bodies whose data is missing.
    for (EntData* e : ReadEntities(before)) {
        if (SolidRecord_AwaitsBody(e) && e->Header.subtype == SOLID_KIND_BODY &&
            !GEI_GetEntity(e) && !GEI_GetRawAcisData(e)) {
            Log::Warning("A body of the document was missing from its kernel data");
            e->SetDeleted(2);
            ++missingBodies;
        }
        SolidRecord_ForgetAwaitedBody(e);
    }
    missingBodies += GEI_TakeUnreadBodies();
    // Bodies of solids whose stored body was unreadable are told by the rebuild below, with
    // which solids they are; the rest here.
    for (EntData* e : ReadEntities(before))
        if (SolidRecord_BodyUnread(e) && missingBodies > 0)
            --missingBodies;
    if (result == ENT_RECORD_STOP) {
        for (EntData* e : ReadEntities(before))
            SolidRecord_ForgetUnreadBody(e);
        gReadDamage.clear();
        CPClass::DropPendingPlane();
        FILE_DropReadEntities(before);
        // The read's progress messages are over: the running tool's prompt comes back.
        Alerts().ShowMessage(kMessagePromptAgain, nullptr);
        return false;
    }
    RebuildReadSolids(before);
    // A kernel surface whose body did not come with the document (a damaged block, a file
    // saved before surfaces kept their bodies) or could not be rebuilt has none.
    missingBodies += SettleReadSurfaces(before);
    if (missingBodies > 0)
        NoteDamage(missingBodies == 1 ? std::string("the body of 1 entity")
                                      : "the bodies of " + std::to_string(missingBodies) + " entities");
    if (!gReadDamage.empty())
        LOGGER_Error(("Damaged document read in part; not read: " + FILE_ReadDamage()).c_str(),
                     __FILE__, __LINE__);
    // A product without feature history (this one) keeps no history and no drawing views in
    // the open document: the hidden inputs of its features go with the purge below, and the
    // caller tells the user how many (FILE_ReadFlattenedInputs).
    gFlattenedInputs = 0;
    if (!ProductTable::HasFeatureBit2()) {
        DeleteAllDrawingViews();
        // A curve-length dimension keeps the polyline of its curve once the link goes.
        for (EntData* e : ReadEntities(before))
            if (auto* d = dynamic_cast<DimenClass*>(e))
                LengthDimen::KeepShapeForCut(*d);
        FlattenDocumentHistory();
        gFlattenedInputs = CountUnusedMembers(before, storedAlive);
        if (gFlattenedInputs > 0)
            LOGGER_Message(("The read keeps no feature history: " + std::to_string(gFlattenedInputs) +
                            " hidden feature inputs are not kept").c_str(),
                           __FILE__, __LINE__);
    }
    EntList_PurgeDeleted(0, before);
    // Every entity stored alive that the read did not keep, other than the hidden feature
    // inputs told above and the drawing views this product dissolves, is told: the repair of
    // the links drops entities it cannot keep (a plain solid left without a body, an entity
    // whose links no longer hold), and none of them goes without a word.
    {
        std::unordered_set<const EntData*> kept;
        for (EntData* e : ReadEntities(before))
            if (e->IsDeleted(255) == 0)
                kept.insert(e);
        int32_t lost = 0;
        for (const EntData* e : storedAlive)
            if (kept.count(e) == 0 && drawingViews.count(e) == 0)
                ++lost;
        lost -= gFlattenedInputs;
        if (lost > 0)
            NoteDamage(lost == 1 ? std::string("1 entity that could not be kept")
                                 : std::to_string(lost) + " entities that could not be kept");
    }
    FILE_PrepareReadEntities(before);
    FILE_FacetReadEntities(before);
    // Texts typed into dimensions of another unit follow the document's unit.
    DIM_UpdateOverriddenTexts(before);
    ReadProgressStep(3, 0);  // all done, whether or not the faceting ran
    Alerts().ShowMessage(kMessagePromptAgain, nullptr);
    // The work plane stored with the document becomes current once everything is read.
    CPClass::ApplyReadPlane();
    return true;
}
