// Writes the documents the speed checks open (tools/orbit_real_check.sh, tools/open_real_check.sh):
// spheres on a grid, one finely faceted sphere, the spheres of the grid as the lumps of one
// solid, blocks, cylinders, spheres and cones in turn, or one sphere's face as a kernel
// surface with outlines that follow the view (unfaceted, COUNT 1), or one plate 3 thick drilled
// with COUNT x COUNT holes 10 apart (the hidden-line views' check, "plate"),
// and prints the triangles the program's faceting makes of them and the meshing values it uses,
// and beside the document (OUT.brep) the same bodies with those triangles in Open CASCADE's own
// form, so that a comparison program shows the very same triangles.
// SCALE (default 1) enlarges the whole model. After it, "bare": the document keeps the bodies
// only, without their facets (the reader makes them, as for a document another program's
// bodies came into); the BREP file keeps its triangles all the same. "fitted": the document
// opens in the isometric view fitted to the whole model (its stored main view is the window's
// Isometric view, its view window the model's box), as the open check's FreeCAD document opens
// in its saved isometric camera fitted to the model; without it the window's first view shows
// the model as it comes.
//   zd_bench_model spheres|sphere|lumps|mixed|surface|plate COUNT QUALITY OUT.zd [SCALE [bare] [fitted]]
#include <BRepBndLib.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Bnd_Box.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/memory.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "facets/facet_cache.h"
#include "files/doc_writer.h"
#include "kernel/occ_body.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "prefs/file_prefs_group.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "kernel/kernel_body.h"
#include "kernel/ops/body_boolean.h"
#include "surfaces/asurf_class.h"
#include "views/saved_view_record.h"
#include "views/view_class.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

int Usage() {
    std::fprintf(stderr, "usage: zd_bench_model spheres|sphere|lumps|mixed|surface|plate COUNT QUALITY OUT.zd [SCALE [bare] [fitted]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 8)
        return Usage();
    bool bare = false, fitted = false;
    for (int a = 6; a < argc; ++a) {
        if (std::strcmp(argv[a], "bare") == 0 && !bare)
            bare = true;
        else if (std::strcmp(argv[a], "fitted") == 0 && !fitted)
            fitted = true;
        else
            return Usage();
    }
    const std::string kind = argv[1];
    const int count = std::atoi(argv[2]);
    const int quality = std::atoi(argv[3]);
    const char* out = argv[4];
    const double k = argc >= 6 ? std::atof(argv[5]) : 1.0;
    if (count < 1 || count > 100000 || quality < 0 || quality > 5 || !(k > 0.0 && k <= 1000.0) ||
        (kind != "spheres" && kind != "sphere" && kind != "lumps" && kind != "mixed" &&
         kind != "surface" && kind != "plate"))
        return Usage();
    TuneAllocator();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    Document doc;
    gDocument = &doc;
    doc.layers = new LayerClass(1, 0);
    EntListClass list;
    doc.entities = &list;
    PREFS_FilePrefs().SetCompactFile(false);
    GEI_StartKernel();
    const int columns = kind == "spheres" || kind == "lumps" ? 25 : 40;
    BRep_Builder lumpBuilder;
    TopoDS_Compound lumps;
    lumpBuilder.MakeCompound(lumps);
    for (int i = 0; kind == "lumps" && i < count; ++i)
        lumpBuilder.Add(lumps, BRepPrimAPI_MakeSphere(gp_Pnt(3.0 * k * (i % columns),
                                                             3.0 * k * (i / columns), 0),
                                                      (1.0 + 0.001 * i) * k)
                                   .Shape());
    if (kind == "surface") {
        BodyData* ball = nullptr;
        BodyData* sheet = nullptr;
        if (!KernelMakeSphere(Pt3D(0, 0, 0), 10.0 * k, &ball).ok() ||
            !KernelSheetFromFace(ball, 1, &sheet).ok())
            return 1;
        GEI_DeleteAcisEntity(ball);
        auto* surface = new ASurfClass();
        GEI_SetEntity(surface, sheet, 0);
        surface->SetSubType(ASURF_KIND_SPLINE_DATA);
        surface->SetSilhouetteMode(ASURF_SILHOUETTE_AUTO);
        surface->IsoU = 0;
        surface->IsoV = 0;
        surface->Header.displayQuality = static_cast<uint8_t>(quality);
        surface->Header.lineStyle.color = RGB8(60, 60, 60);
        list.Add(surface);
    }
    if (kind == "plate") {
        BodyData* plate = nullptr;
        if (!KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10.0 * k * count, 10.0 * k * count, 3.0 * k), &plate)
                 .ok())
            return 1;
        std::vector<BodyData*> drills;
        std::vector<const BodyData*> cutters;
        for (int i = 0; i < count * count; ++i) {
            const double x = k * (5 + 10.0 * (i % count)), y = k * (5 + 10.0 * (i / count));
            BodyData* drill = nullptr;
            if (!KernelMakeCylinderCone(Pt3D(x, y, -k), Pt3D(x, y, 4 * k), 2 * k, 2 * k, &drill).ok())
                return 1;
            drills.push_back(drill);
            cutters.push_back(drill);
        }
        if (!KernelSubtractAll(plate, cutters).ok())
            return 1;
        for (BodyData* d : drills)
            GEI_DeleteAcisEntity(d);
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(solid, plate, 1);
        solid->Header.displayQuality = static_cast<uint8_t>(quality);
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        list.Add(solid);
    }
    for (int i = 0; kind != "surface" && kind != "plate" && i < count; ++i) {
        const Pt3D at(3.0 * k * (i % columns), 3.0 * k * (i / columns), 0);
        const double d = 0.001 * i;
        SolidClass* solid = nullptr;
        if (kind == "lumps") {
            solid = new SolidClass();
            solid->SetKind(SOLID_KIND_BODY);
            GEI_SetEntity(solid, NewBodyData(lumps), 1);
        } else if (kind == "sphere")
            solid = new SphereClass(at, 10.0 * k);
        else if (kind == "spheres")
            solid = new SphereClass(at, (1.0 + d) * k);
        else if (i % 4 == 0)
            solid = new BlockClass(at, (1.0 + d) * k, 2.0 * k, 0.5 * k);
        else if (i % 4 == 1)
            solid = new CylinderClass(at, (0.6 + d) * k, (0.6 + d) * k, 1.5 * k);
        else if (i % 4 == 2)
            solid = new SphereClass(at, (0.8 + d) * k);
        else
            solid = new ConeClass(at, (0.9 + d) * k, 1.2 * k);
        solid->Header.displayQuality = static_cast<uint8_t>(quality);
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        list.Add(solid);
        if (kind == "sphere" || kind == "lumps")
            break;
    }
    // The program's faceting of the solids, for the counts and values.
    std::vector<FacetJob> jobs;
    for (EntListElement* n = list.GetFirst(); kind != "surface" && n; n = n->GetNext()) {
        FacetJob job;
        job.entity = n->GetEnt();
        int16_t refine = 0;
        GetFacetParams(job.entity, &job.params, &refine);
        job.fullTolerance = refine != 0;
        jobs.push_back(job);
    }
    GEI_PremeshEntities(jobs);
    long long triangles = 0;
    double deflection = 0.0, angle = 0.0;
    BRep_Builder builder;
    TopoDS_Compound bodies;
    builder.MakeCompound(bodies);
    for (EntListElement* n = list.GetFirst(); kind != "surface" && n; n = n->GetNext()) {
        auto* solid = static_cast<SolidClass*>(n->GetEnt());
        solid->Facet();
        if (BodyData* body = GEI_GetEntity(solid)) {
            deflection = body->meshDeflection;
            angle = body->meshAngle;
            // The program lets go of the kernel's triangles once it holds its facets: the body is
            // meshed again with its own values, which gives the same triangles, for the file.
            BRepMesh_IncrementalMesh(body->Shape(), body->meshDeflection, Standard_False,
                                     body->meshAngle, Standard_False);
            builder.Add(bodies, body->Shape());
        }
        for (int32_t f = 0; solid->FaceList && f < solid->FaceList->GetFaceCount(); ++f)
            if (solid->FaceList->GetFacetsAt(f))
                triangles += solid->FaceList->GetFacetCountAt(f);
        if (bare)
            solid->ClearFacets();
    }
    if (fitted && kind != "surface") {
        // The main view the document stores (no window here): a reader with a window makes its
        // view of the same name (the window's standard views are named from the language table,
        // "Isometric" in English) the main view and shows the stored view window in it, which
        // is the model's box seen from the isometric eye with a margin of a twentieth each side.
        ViewClass* main = View_MainViewRecord();
        main->SetSubType(7);
        main->name = "Isometric";
        main->SetStandardOrientation(7, 0);
        Bnd_Box box;
        BRepBndLib::Add(bodies, box);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        Pt3D corners[8];
        for (int c = 0; c < 8; ++c)
            corners[c] = Pt3D(c & 1 ? x1 : x0, c & 2 ? y1 : y0, c & 4 ? z1 : z0);
        Matrix3D::TransformPoints(8, corners, &main->viewMatrix);
        Pt3D lo = corners[0], hi = corners[0];
        for (const Pt3D& p : corners) {
            lo = Pt3D(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Pt3D(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        const Pt3D margin = (hi - lo) * 0.05;
        const double depth = (hi - lo).x + (hi - lo).y + (hi - lo).z;
        main->viewMin = Pt3D(lo.x - margin.x, lo.y - margin.y, lo.z - depth);
        main->viewMax = Pt3D(hi.x + margin.x, hi.y + margin.y, hi.z + depth);
    }
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE, out, nullptr, 1);
    const bool written = s && FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT) != 0 &&
                         BRepTools::Write(bodies, (std::string(out) + ".brep").c_str());
    std::printf("solids %d triangles %lld deflection %.9g angle %.9g\n", list.Count(), triangles,
                deflection, angle);
    list.Clear(true);
    doc.entities = nullptr;
    gDocument = nullptr;
    Alerts_Install(nullptr);
    return written ? 0 : 1;
}
