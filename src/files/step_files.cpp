// STEP read and write between the document and the kernel's STEP exchange: converters from the
// file's items to entities, collectors from entities to items, the logs and the progress.
#include "files/step_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/app_folders.h"
#include "base/ds_line_font.h"
#include "base/qen_list.h"
#include "base/file_spec.h"
#include "base/istring.h"
#include "base/product_table.h"
#include "base/progress_sink.h"
#include "curves/acurve_class.h"
#include "curves/curve_kernel.h"
#include "document/active_view.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "curves/hatch_curves.h"
#include "dimensions/dimen_class.h"
#include "drafting/hatch_class.h"
#include "files/file_progress.h"
#include "files/open_events.h"
#include "files/filters/step_filter.h"
#include "files/import_helpers.h"
#include "kernel/ops/body_heal.h"
#include "kernel/ops/body_wireframe.h"
#include "kernel/kernel_body.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_pick.h"
#include "kernel/queries/kernel_silhouette.h"
#include "model/body_draw.h"
#include "model/entity_facets.h"
#include "model/entity_wires.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/kernel_report.h"
#include "prefs/display_prefs_group.h"
#include "prefs/prefs_store.h"
#include "solids/body_to_entity.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"

namespace {

constexpr int16_t kCounted = 1;  // the counted progress display

std::string Text(uint32_t id) {
    return FILE_MessageText(id);
}

std::string LogPath(const char* name) {
    std::string path;
    FILE_GetTempFilePath(path, name);
    return path;
}

// The translator's progress while it parses and transfers: text 3997, in percent.
class ReadProgress : public ExchangeProgress {
public:
    void Advance(ExchangePhase phase, double fraction) override {
        const int32_t percent = static_cast<int32_t>((phase == ExchangePhase::Parse ? 0.0 : 50.0) +
                                                     50.0 * (fraction < 0 ? 0 : fraction > 1 ? 1 : fraction));
        if (percent == last_)
            return;
        last_ = percent;
        Progress().Show(kCounted, text_.c_str(), 100, 1, percent);
    }

private:
    std::string text_ = Text(3997);
    int32_t last_ = -1;
};

// The entity into the list when one is given, else into the document; deleted when neither
// takes it.
bool Append(EntData* entity, qenList* into) {
    if (!entity)
        return false;
    if (into) {
        if (into->Append(entity))
            return true;
        delete entity;
        return false;
    }
    if (!DocEntities()) {
        delete entity;
        return false;
    }
    DocEntities()->Add(entity);
    return true;
}

// Name, pen and layer of the file's item on the entity made from it.
void ApplyFacts(EntData* entity, const ExchangeItem& item) {
    if (!entity)
        return;
    ImpResult r = 0;
    if (!item.name.empty())
        ImpSetName(&r, entity, item.name.c_str());
    if (item.hasColour) {
        const RGB8 pen = ImpPenOfUnitColour(item.colour.r, item.colour.g, item.colour.b);
        ImpSetPen(&r, entity, pen);
    }
    if (!item.layer.empty())
        ImpSetLayer(&r, entity, item.layer.c_str());
}

void Convert20(EntData* curve) {
    if (curve && curve->IsType(0) == QEN_ACURVE)
        ACurveClass::ConvertToSubtype20(curve);
}

} // namespace

// ---- reading --------------------------------------------------------------------------------

namespace {

// How far a healed body may stray from the body as read: its volume within this part of the
// input's, and its gaps sewn or fixed at this part of its size.
constexpr double kVolumeTolerance = 1e-3;
constexpr double kHealPrecision = 1e-4;

// The healed body is at least as good as the input: valid, closed where the input was closed,
// as many solids (a closed shell may become its solid) and, where both enclose a volume, the
// same volume within the tolerance.
bool AtLeastAsGood(const BodyMeasure& in, const BodyMeasure& out) {
    if (!out.valid || (in.closed && !out.closed))
        return false;
    if (out.solids != in.solids && !(in.solids == 0 && in.closed && out.solids == 1))
        return false;
    if (in.closed && in.volume > 0.0)
        return std::fabs(out.volume - in.volume) <= kVolumeTolerance * in.volume;
    return true;
}

BodyMeasure Measure(const BodyData* body) {
    return KernelMeasureBodies({body}, false, true).front();
}

// The healed candidates of a body: shape fixing at a precision that follows its size, then
// its faces sewn again at that tolerance.
BodyData* HealAttempt(const BodyData* body, double size, int16_t attempt) {
    const double precision = std::max(size * kHealPrecision, 1e-7);
    if (attempt == 0) {
        BodyData* fixed = nullptr;
        return GEI_HealBodyAt(body, precision, &fixed) ? fixed : nullptr;
    }
    HealOptions options;
    options.stitchTolerance = precision;
    options.geometryBuildTolerance = precision;
    options.makeTolerant = 1;
    options.checkResult = 0;
    BodyData* copy = nullptr;
    if (!KernelCopyBody(const_cast<BodyData*>(body), &copy).ok() || !copy)
        return nullptr;
    std::vector<BodyData*> out;
    GEI_HealBodies({copy}, &out, options);
    GEI_DeleteAcisEntity(copy);
    BodyData* keep = out.size() == 1 ? out[0] : nullptr;
    for (BodyData* b : out)
        if (b != keep)
            GEI_DeleteAcisEntity(b);
    return keep;
}

// The repair of a body known to fail the check (m is what it measured, volume aside).
BodyData* RepairFailing(BodyData* body, BodyMeasure m, bool* keptAsRead) {
    if (m.closed && m.volume == 0.0)
        m.volume = Measure(body).volume;
    for (int16_t attempt = 0; attempt < 2; ++attempt) {
        BodyData* healed = HealAttempt(body, m.size, attempt);
        if (!healed)
            continue;
        if (AtLeastAsGood(m, Measure(healed))) {
            GEI_DeleteAcisEntity(body);
            return healed;
        }
        GEI_DeleteAcisEntity(healed);
    }
    if (keptAsRead)
        *keptAsRead = true;
    return body;
}

} // namespace

BodyData* StepRepairBody(BodyData* body, bool selfInterference, bool* keptAsRead) {
    if (keptAsRead)
        *keptAsRead = false;
    if (!body)
        return nullptr;
    const std::string text = Text(4009);
    Progress().Show(kCounted, text.c_str(), 5, 5, 5);
    const BodyMeasure m = KernelMeasureBodies({body}, selfInterference, false).front();
    if (m.valid)
        return body;
    return RepairFailing(body, m, keptAsRead);
}

namespace {

// A closed body as a solid of subtype 16 at facet quality 0, appended to the document and not
// faceted yet (FinishSolids does that); null when the body is not closed.
SolidClass* NewClosedSolid(BodyData* body) {
    if (KernelCount(body, KernelKind::Face) == 0 || !GEI_IsClosedBody(body, 0))
        return nullptr;
    auto* solid = new (std::nothrow) SolidClass();
    if (!solid)
        return nullptr;
    // Imported bodies draw at the lowest facet quality unless the user raises it.
    solid->Header.displayQuality = 0;
    GEI_SetEntity(solid, body, 0);
    GEI_SyncIdCounter(solid);
    solid->SetSubType(16);
    return solid;
}

// The solids' meshes made several at a time, then each solid's facets and extents. A progress
// given advances (text 822) from done to done + the solids' count of its total while they are
// meshed. The document hears of each only when it holds them (inDocument). Without facets
// (no window) each solid gets its display curves and the plain box of its body, and its facets
// are made when something first asks for them.
struct FinishProgress {
    int32_t done = 0;
    int32_t total = 0;
};

// A solid without facets bounded by its body's plain box (it encloses the body; the tight box
// costs more than a mesh on curved bodies): the box the facets give replaces it once they are
// made, the tight box once anything asks for the solid's model box again.
void SetPlainExtents(SolidClass* solid) {
    Pt3D low, high;
    BodyData* body = GEI_GetEntity(solid);
    if (!body || !KernelBodyPlainBox(body, &low, &high)) {
        solid->UpdateExtents(17);
        return;
    }
    if (!solid->Extents)
        solid->Extents = new (std::nothrow) ExtentsCache();
    if (!solid->Extents) {
        solid->UpdateExtents(17);
        return;
    }
    solid->Extents->modelMin = low;
    solid->Extents->modelMax = high;
    solid->UpdateExtents(4);  // the box in the view, from the model box set
    if (gDocument)
        gDocument->extentsDirty = 1;
}

void FinishSolids(const std::vector<SolidClass*>& solids, bool inDocument = true,
                  const FinishProgress* progress = nullptr, bool facets = true) {
    const size_t n = solids.size();
    std::vector<FacetJob> jobs;
    if (facets) {
        jobs.reserve(n);
        for (SolidClass* solid : solids)
            jobs.push_back(FacetJobOf(solid));
    } else {
        // The plain boxes the solids' extents come from, several at a time (those the check's
        // workers measured already are kept).
        std::vector<BodyData*> bodies;
        bodies.reserve(n);
        for (SolidClass* solid : solids)
            if (BodyData* body = GEI_GetEntity(solid))
                bodies.push_back(body);
        KernelMeasurePlainBoxes(bodies);
    }
    // Every mesh made in one pass over the kernel's workers (a pass a share at a time would
    // wait for the slowest body of each share). With many solids the pass runs in the
    // background: each solid takes its facets as soon as its own body (and those meshed with
    // it) is done, while the workers mesh the rest, and the progress moves as the solids are
    // faceted.
    const std::string text = progress ? Text(822) : std::string();
    std::unique_ptr<KernelMeshRun> meshing;
    if (facets && progress && n >= 10)
        meshing = GEI_StartPremeshEntities(jobs);
    else if (facets)
        GEI_PremeshEntities(jobs);
    const int32_t share = progress ? progress->total - progress->done : 0;
    int32_t shownAt = progress ? progress->done : 0;
    for (size_t i = 0; i < n; ++i) {
        SolidClass* solid = solids[i];
        if (meshing) {
            if (BodyData* body = GEI_GetEntity(solid))
                meshing->Await(body);
            else
                meshing.reset();
        }
        if (facets) {
            solid->Tessellate(1, 0, 0);
            solid->UpdateExtents(17);
        } else {
            solid->BuildReadDisplay(false, false);
            SetPlainExtents(solid);
        }
        if (inDocument)
            DocEvents().EntityRebuilt(solid);
        if (progress && n >= 10) {
            const int32_t at = progress->done + static_cast<int32_t>(static_cast<int64_t>(i + 1) *
                                                                     share / static_cast<int64_t>(n));
            if (at > shownAt)
                Progress().Show(kCounted, text.c_str(), progress->total, 1, at);
            shownAt = std::max(shownAt, at);
        }
    }
    meshing.reset();
    const int32_t end = progress ? progress->done + static_cast<int32_t>(n) : 0;
    if (progress && end > shownAt)
        Progress().Show(kCounted, text.c_str(), progress->total, 1, end);
}

EntData* ImportChecked(BodyData* body, SolidClass** deferred, qenList* into);

// StepImportBody with a closed body's solid handed to *deferred instead of faceted.
EntData* ImportBody(BodyData* body, int16_t repair, SolidClass** deferred, qenList* into) {
    if (!body)
        return nullptr;
    if (repair)
        body = StepRepairBody(body);
    return ImportChecked(body, deferred, into);
}

// ImportBody after the repair.
EntData* ImportChecked(BodyData* body, SolidClass** deferred, qenList* into) {
    if (!body)
        return nullptr;
    if (SolidClass* closed = NewClosedSolid(body)) {
        if (!Append(closed, into))
            return nullptr;
        if (deferred)
            *deferred = closed;
        else
            FinishSolids({closed}, into == nullptr);
        return closed;
    }
    SolidClass* solid = nullptr;
    ASurfClass* surface = nullptr;
    ACurveClass* curve = nullptr;
    EntData* made = nullptr;
    if (GEI_BodyToEntity(body, &solid, &surface, &curve)) {
        // Imported bodies draw at the lowest facet quality unless the user raises it.
        if (solid) {
            if (solid->Header.displayQuality != 0)
                solid->SetDisplayQuality(0);
            made = solid;
        } else if (surface) {
            if (surface->Header.displayQuality != 0)
                surface->SetDisplayQuality(0);
            made = surface;
        } else if (curve) {
            Convert20(curve);
            made = curve;
        }
    } else {
        auto* bare = new (std::nothrow) SolidClass();
        if (!bare) {
            GEI_DeleteAcisEntity(body);
            return nullptr;
        }
        GEI_SetEntity(bare, body, 0);
        GEI_SyncIdCounter(bare);
        bare->SetSubType(16);
        bare->Changed();
        made = bare;
    }
    if (!made)
        return nullptr;
    return Append(made, into) ? made : nullptr;
}

} // namespace

EntData* StepImportBody(BodyData* body, int16_t repair, qenList* into) {
    return ImportBody(body, repair, nullptr, into);
}

EntData* StepImportFace(BodyData* sheet, qenList* into) {
    if (!sheet)
        return nullptr;
    auto* surface = new (std::nothrow) ASurfClass();
    if (!surface) {
        GEI_DeleteAcisEntity(sheet);
        return nullptr;
    }
    KernelSetDoubleSided(sheet, true);
    GEI_SetEntity(surface, sheet, 0);
    GEI_SyncIdCounter(surface);
    surface->SetSubType(225);
    surface->Header.displayQuality = 0;
    surface->Changed();
    return Append(surface, into) ? surface : nullptr;
}

EntData* StepImportEdge(BodyData* edgeBody, qenList* into) {
    if (!edgeBody)
        return nullptr;
    EntData* curve = nullptr;
    if (KernelCount(edgeBody, KernelKind::Edge) > 0)
        GEI_EdgeToCurve(KernelRef{edgeBody, KernelKind::Edge, 1}, nullptr, 3,
                        PREFS_DisplayModeForType(1), &curve);
    GEI_DeleteAcisEntity(edgeBody);
    Convert20(curve);
    return Append(curve, into) ? curve : nullptr;
}

EntData* StepImportPoint(const Pt3D& position, qenList* into) {
    EntData* point = nullptr;
    ImpResult r = 0;
    if (ImpCreatePoint(&r, position, &point) != 0 || !point)
        return nullptr;
    return Append(point, into) ? point : nullptr;
}

EntData* StepImportVertex(BodyData* vertexBody, qenList* into) {
    if (!vertexBody)
        return nullptr;
    Pt3D position;
    const bool found = KernelCount(vertexBody, KernelKind::Vertex) > 0 &&
                       KernelVertexPosition(KernelRef{vertexBody, KernelKind::Vertex, 1}, &position);
    GEI_DeleteAcisEntity(vertexBody);
    return found ? StepImportPoint(position, into) : nullptr;
}

namespace {

// Bodies that fail the check and that no healing made better stay as read: the message line
// says how many, and the import's log (beside the translator's) keeps it.
void ReportKeptAsRead(int32_t count) {
    char text[512];
    std::snprintf(text, sizeof text, Text(5788).c_str(), static_cast<int>(count));
    Alerts().ShowMessage(2, text);
    if (std::FILE* log = std::fopen(LogPath("STEPRead.LOG").c_str(), "a")) {
        std::fprintf(log, "%s\n", text);
        std::fclose(log);
    }
}

}  // namespace

int16_t StepRead(FileSpec spec, const qenSTEPFilterC* filter) {
    char path[kFileSpecTextSize * 2];
    if (!Exchange_JoinPath(spec, path, sizeof path))
        return 0;
    const int16_t repair = filter ? filter->AutoRepair() : 0;
    const bool selfInterference = filter && filter->CheckSelfIntersection() != 0;
    // A window gets the solids' facets with the import (it asks for them at once, the moving
    // frames even in a wireframe mode: made one by one then, they would come later than the
    // import's, made beside the check); without one a solid is faceted when something first
    // asks for its facets, and its extents are its body's plain box.
    const bool facets = OpenEvts().HasWindow() || OpenEvts().ShowsFacets();
    std::vector<ExchangeItem> items;
    std::vector<std::string> notes;
    KernelResult read;
    {
        ReadProgress progress;
        progress.Advance(ExchangePhase::Parse, 0.0);
        read = StepReadFile(path, LogPath("STEPRead.LOG"), &items, &progress, &notes);
    }
    // Damaged entities that no shape uses were skipped: the message line says so.
    for (const std::string& note : notes)
        Alerts().ShowMessage(2, note.c_str());
    if (!read.ok()) {
        Progress().End(kCounted);
        GEI_ReportError(read, nullptr, nullptr);
        return 0;
    }
    const int32_t n = static_cast<int32_t>(items.size());
    int32_t bodyCount = 0;
    for (const ExchangeItem& item : items)
        bodyCount += item.kind == ExchangeKind::Body;
    // The items converted, then the solids meshed: both advance the one progress.
    const int32_t total = std::max(n + bodyCount, 5);
    const int32_t step = total >= 20 ? total / 20 : 1;
    const std::string text = Text(822);
    // The repair checks every body first, several at a time (a shape placed several times
    // once), and heals only those that fail. The progress moves as each share of the shapes is
    // checked.
    std::vector<BodyMeasure> measures;
    int32_t keptAsRead = 0;
    if (repair) {
        std::vector<const BodyData*> bodies;
        for (const ExchangeItem& item : items)
            bodies.push_back(item.kind == ExchangeKind::Body ? item.body : nullptr);
        const std::string checking = Text(4009);
        const auto shown = [](void* context, size_t measured, size_t shapes) {
            Progress().Show(kCounted, static_cast<const std::string*>(context)->c_str(),
                            static_cast<int32_t>(std::max<size_t>(shapes, 1)), 1,
                            static_cast<int32_t>(measured));
        };
        // A body that passes and is closed becomes a solid as it is: with facets, its mesh
        // (with the values of an imported solid's lowest facet quality) is made on the worker
        // right after its check, while the other bodies are still checked, once the parsed
        // file is let go of (before, the meshes would add to the memory it still holds); the
        // bodies checked until then are meshed with the solids. Without facets nothing follows
        // the check: the plain box the solid's extents come from was measured with it.
        struct Premesh {
            std::vector<const BodyData*>* bodies;
            FacetParams params;
            int16_t refine = 0;
        } premesh{&bodies, {}, 0};
        GetFacetParams(nullptr, &premesh.params, &premesh.refine);
        const auto checked = [](void* context, size_t i, const BodyMeasure& m) {
            const Premesh& p = *static_cast<const Premesh*>(context);
            if (!m.valid || !m.closed)
                return;
            if (!StepTranslator_TeardownDone())
                return;
            auto* body = const_cast<BodyData*>((*p.bodies)[i]);
            GEI_SetRefinement(body, &p.params, p.refine ? 1 : 0);
            KernelPremeshBody(body, m.large);
        };
        measures = KernelMeasureBodies(bodies, selfInterference, false, shown,
                                       const_cast<std::string*>(&checking),
                                       facets ? +checked : nullptr, &premesh);
        measures.resize(bodies.size());
    }
    std::vector<SolidClass*> solids;  // faceted together once every item is in
    for (int32_t i = 0; i < n; ++i) {
        Progress().Show(kCounted, text.c_str(), total, step, i + 1);
        ExchangeItem& item = items[static_cast<size_t>(i)];
        BodyData* body = item.body;
        item.body = nullptr;  // the converter owns it from here
        EntData* made = nullptr;
        SolidClass* deferred = nullptr;
        switch (item.kind) {
        case ExchangeKind::Body:
            if (repair && body && !measures[static_cast<size_t>(i)].valid) {
                // A large body may have been meshed beside its check: the repair starts from
                // the body as read.
                if (measures[static_cast<size_t>(i)].large) {
                    KernelDeleteFacets(body);
                    KernelDetachRefinements(body);
                }
                bool kept = false;
                body = RepairFailing(body, measures[static_cast<size_t>(i)], &kept);
                keptAsRead += kept ? 1 : 0;
            }
            made = ImportChecked(body, &deferred, nullptr);
            break;
        case ExchangeKind::Face: made = StepImportFace(body); break;
        case ExchangeKind::Edge: made = StepImportEdge(body); break;
        case ExchangeKind::Vertex: made = StepImportVertex(body); break;
        }
        ApplyFacts(made, item);
        if (deferred)
            solids.push_back(deferred);
    }
    FinishProgress finishing;
    finishing.done = n;
    finishing.total = total;
    // The meshes are made once a large parsed file's memory is back with the system.
    if (!StepTranslator_TeardownDone())
        StepTranslator_WaitForTeardown();
    FinishSolids(solids, true, &finishing, facets);
    Progress().End(kCounted);
    ExchangeItems_Free(items);
    if (keptAsRead > 0)
        ReportKeptAsRead(keptAsRead);
    return 1;
}

// ---- writing --------------------------------------------------------------------------------

StepWriteList::~StepWriteList() {
    for (BodyData* b : made)
        GEI_DeleteAcisEntity(b);
}

namespace {

// The item of an entity: its name, pen and layer with the body given.
ExchangeItem ItemOf(EntData* entity, BodyData* body) {
    ExchangeItem item;
    item.body = body;
    char buffer[256] = {};
    if (entity->GetName(buffer, sizeof buffer) && buffer[0])
        item.name = buffer;
    RGB8 pen;
    ImpResult r = 0;
    if (ImpGetPenColor(&r, entity, &pen) == 0) {
        item.hasColour = true;
        item.colour = KernelRgb{pen.red / 255.0, pen.green / 255.0, pen.blue / 255.0};
    }
    char layer[256] = {};
    if (ImpGetLayerName(&r, entity, layer, sizeof layer) == 0 && layer[0])
        item.layer = layer;
    return item;
}

void AddMade(EntData* entity, BodyData* body, StepWriteList& list) {
    if (!body)
        return;
    list.made.push_back(body);
    list.items.push_back(ItemOf(entity, body));
}

} // namespace

bool StepIsExported(EntData* entity, int16_t mode) {
    if (!entity || !entity->IsDisplayable())
        return false;
    return mode != 3 || entity->IsHighlighted(255) != 0;
}

void StepCollectCurve(EntData* entity, StepWriteList& list) {
    BodyData* wire = GEI_EnsureEntity(entity);
    if (wire)
        list.items.push_back(ItemOf(entity, wire));  // the curve keeps its wire; no copy needed
}

namespace {

// The body's edges (and, when asked and a view is active, its outlines from that view) as
// wires made for the export.
void CollectWireframe(EntData* entity, BodyData* body, StepWriteList& list) {
    BodyData* edges = nullptr;
    if (KernelBodyEdgesWire(body, &edges).ok())
        AddMade(entity, edges, list);
    if (list.bodies != StepBodyForm::WireframeWithSilhouettes || !Doc_ActiveView().Exists())
        return;
    const Pt3D eye = Doc_ActiveView().EyePoint();
    const Pt3D target = eye - Doc_ActiveView().ViewDirection();
    BodyData* outlines = nullptr;
    if (KernelBodySilhouettes(body, eye, target, 0, &outlines, nullptr).ok())
        AddMade(entity, outlines, list);
}

}  // namespace

void StepCollectSolid(EntData* entity, StepWriteList& list) {
    BodyData* body = GEI_GetEntity(entity);
    if (!body)
        return;
    if (list.bodies != StepBodyForm::Body)
        CollectWireframe(entity, body, list);
    else
        list.items.push_back(ItemOf(entity, body));
}

void StepCollectSurface(EntData* entity, StepWriteList& list) {
    BodyData* body = GEI_GetEntity(entity);
    if (!body)
        return;
    if (list.bodies != StepBodyForm::Body && Doc_ActiveView().Exists())
        CollectWireframe(entity, body, list);
    else
        list.items.push_back(ItemOf(entity, body));
}

void StepCollectPolygon(EntData* entity, StepWriteList& list) {
    const int32_t count = entity->GetNumPts();
    if (count < 2 || !entity->HasPts())
        return;
    for (int32_t i = 0; i + 1 < count; ++i) {
        Pt3D side[2];
        entity->GetPts(&side[0], i);
        entity->GetPts(&side[1], i + 1);
        BodyData* edge = nullptr;
        if (KernelMakePolylineWire(side, 2, false, &edge).ok())
            AddMade(entity, edge, list);
    }
}

void StepCollectPoint(EntData* entity, StepWriteList& list) {
    if (entity->IsSubType(255) != 0 || !entity->HasPts())
        return;
    Pt3D p;
    entity->GetPts(&p, 0);
    BodyData* point = nullptr;
    if (KernelMakePointBody(p, &point).ok())
        AddMade(entity, point, list);
}

namespace {

int16_t CollectMember(EntData* member, void* context) {
    if (member && !member->IsDeleted(255))
        StepCollectEntity(member, *static_cast<StepWriteList*>(context));
    return 1;
}

} // namespace

namespace {

// A temporary part (an exploded piece of an annotation) collected on its own list, its bodies
// copied into the list's own so that they outlive the part.
void CollectTemporaryPart(EntData* part, StepWriteList& list) {
    StepWriteList own;
    own.bodies = list.bodies;
    StepCollectEntity(part, own);
    for (ExchangeItem& item : own.items) {
        BodyData* copy = nullptr;
        if (!KernelCopyBody(item.body, &copy).ok() || !copy)
            continue;
        list.made.push_back(copy);
        item.body = copy;
        list.items.push_back(item);
    }
}

}  // namespace

void StepCollectDimension(EntData* entity, StepWriteList& list) {
    auto* dimension = dynamic_cast<DimenClass*>(entity);
    if (!list.dimensions || !dimension)
        return;
    std::vector<std::unique_ptr<EntData>> parts;
    dimension->Explode(&parts);
    for (const std::unique_ptr<EntData>& part : parts)
        CollectTemporaryPart(part.get(), list);
}

// A hatch goes out as its lines (the annotations' flag, as dimensions do).
void StepCollectHatch(EntData* entity, StepWriteList& list) {
    auto* hatch = dynamic_cast<HatchClass*>(entity);
    if (!list.dimensions || !hatch)
        return;
    std::vector<EntData*> lines;
    HATCH_ExplodeToLines(hatch, &lines);
    for (EntData* line : lines) {
        CollectTemporaryPart(line, list);
        delete line;
    }
}

void StepCollectGroup(EntData* entity, StepWriteList& list) {
    LinkMgr::ForEachParent(entity, LINK_GROUP, &CollectMember, &list);
}

void StepCollectEntity(EntData* entity, StepWriteList& list) {
    if (!entity)
        return;
    if (entity->GetCategory() == ENT_CATEGORY_CURVE) {
        StepCollectCurve(entity, list);
        return;
    }
    switch (entity->IsType(0)) {
    case QEN_SOLID: StepCollectSolid(entity, list); break;
    case QEN_POLYGON: StepCollectPolygon(entity, list); break;
    case QEN_POINT: StepCollectPoint(entity, list); break;
    case QEN_ASURFACE: StepCollectSurface(entity, list); break;
    case QEN_GROUP: StepCollectGroup(entity, list); break;
    case QEN_DIMENSION: StepCollectDimension(entity, list); break;
    case QEN_HATCH: StepCollectHatch(entity, list); break;
    default: break;
    }
}

StepHeaderValues StepHeaderFor(const char* fileName) {
    StepHeaderValues h;
    h.fileName = fileName ? fileName : "";
    if (gPrefsStore) {
        h.author = gPrefsStore->userName;
        h.organization = gPrefsStore->userCompany;
    }
    const char* product = ProductTable::Current().Name();
    const std::string name = product ? product : "";
    h.preprocessorVersion = "ACIS Interop";
    h.originatingSystem = "Korvane, Incorporated";
    h.authorization = name + " BY KORVANE, INCORPORATED";
    h.description = name;
    h.implementationLevel = "Build 824";
    return h;
}

void StepCollectExported(int16_t mode, StepWriteList& list) {
    if (DocEntities())
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (StepIsExported(e->entity, mode))
                StepCollectEntity(e->entity, list);
}

bool Exchange_JoinPath(FileSpec& spec, char* path, size_t size) {
    if (FileSpec_JoinPath(&spec, path, size))
        return true;
    GEI_ReportError(KernelResult::Failure(KERR_BAD_ARGUMENT, "the file's path is too long"),
                    nullptr, nullptr);
    return false;
}

int16_t StepWrite(FileSpec spec, int16_t mode, const qenSTEPFilterC* /*filter*/) {
    char path[kFileSpecTextSize * 2];
    if (!Exchange_JoinPath(spec, path, sizeof path))
        return 0;
    const std::string collecting = Text(3995);
    Progress().Show(kCounted, collecting.c_str(), 5, 1, 5);
    StepWriteList list;
    StepCollectExported(mode, list);
    const std::string writing = Text(3996);
    Progress().Show(kCounted, writing.c_str(), 5, 1, 5);
    const KernelResult written =
        StepWriteFile(path, LogPath("STEPWrite.LOG"), list.items, StepHeaderFor(spec.name));
    Progress().End(kCounted);
    if (!written.ok()) {
        GEI_ReportError(written, nullptr, nullptr);
        return 0;
    }
    return 1;
}
