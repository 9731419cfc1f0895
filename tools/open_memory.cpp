// The memory side of the open checks (tools/memory_check.sh): opens a document as the program
// does without a window ("zandor"; with "shaded" the open facets what a shaded window shows),
// or reads the same bodies with Open CASCADE alone ("occt": zd_bench_model's BREP file, which
// holds the program's triangles with the shapes), and prints the process's resident memory at the
// end and at its peak (VmRSS, VmHWM, in MB). After an open a second line tells where the heap
// went: the bytes in use and held free by the allocator, the solids' facet caches (facet
// records; vertices and normals), their display arrays, their edge curves and the kernel bodies
// alive (the solids' and their edge curves' own) with what the solids' bodies' maps hold; a third
// line splits the free heap into free blocks between blocks in use and the untouched room at
// the top of the allocator's arenas (which costs address space, not memory).
// With "stl" it imports an STL file as one mesh entity, as the program does, and tells what the
// mesh's arrays take and what a face-list copy of it (the soft shade's and a group's road)
// takes; then the same for those triangles with shared vertices and one normal a triangle (a
// flat-shaded mesh).
//   zd_open_memory zandor DOC.zd [shaded]
//   zd_open_memory occt BODIES.brep
//   zd_open_memory stl FILE.stl
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/alert_sink.h"
#include "base/file_spec.h"
#include "base/memory.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "facets/facet_cache.h"
#include "files/doc_reader.h"
#include "files/open_events.h"
#include "files/stl_files.h"
#include "kernel/kernel_body.h"
#include "model/kernel_report.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"

namespace {

struct QuietAlerts : AlertSink {
    int32_t Ask(int32_t, const char*, const char*) override { return kAnswerOk; }
    void ShowMessage(int16_t, const char*) override {}
};

// The display of a shaded window: the open facets what it shows.
struct ShadedDisplay : OpenEvents {
    bool ShowsFacets() const override { return true; }
};

// VmRSS and VmHWM of this process in MB.
void PrintMemory(const char* what, long long count) {
    std::ifstream status("/proc/self/status");
    std::string line;
    long long rss = 0, hwm = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            rss = std::atoll(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            hwm = std::atoll(line.c_str() + 6);
    }
    std::printf("%s solids %lld rss_mb %lld hwm_mb %lld\n", what, count, rss / 1024, hwm / 1024);
}

double Mb(double bytes) { return bytes / 1048576.0; }

// The allocator's arenas and their free blocks (from malloc_info: the totals after the last
// arena), against the free bytes mallinfo2 counts, which take in each arena's top as well.
void PrintArenas(const struct mallinfo2& heap) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!out)
        return;
    malloc_info(0, out);
    std::fclose(out);
    const std::string xml(text, size);
    std::free(text);
    long long arenas = 0;
    for (size_t at = xml.find("<heap nr="); at != std::string::npos; at = xml.find("<heap nr=", at + 1))
        ++arenas;
    // Free blocks are listed by size class in each arena (fast bins, bins, the unsorted list);
    // the top of an arena is none of them.
    double binned = 0;
    for (const char* tag : {"<size from=", "<unsorted from="}) {
        for (size_t at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + 1)) {
            const size_t field = xml.find("total=\"", at);
            if (field != std::string::npos)
                binned += std::atof(xml.c_str() + field + 7);
        }
    }
    std::printf("heap arenas %lld free_blocks_mb %.1f arena_tops_mb %.1f\n", arenas, Mb(binned),
                Mb(static_cast<double>(heap.fordblks) - binned));
}

// Where the heap of an open went.
void PrintParts(const EntListClass& list) {
    double facets = 0, points = 0, display = 0, maps = 0;
    long long faces = 0, edgeCurves = 0;
    for (EntListElement* n = list.GetFirst(); n; n = n->GetNext()) {
        auto* solid = dynamic_cast<SolidClass*>(n->GetEnt());
        if (!solid)
            continue;
        edgeCurves += solid->EdgeCurves.GetCount();
        maps += static_cast<double>(KernelBodyMapBytes(solid->Body));
        const DisplayArrays& d = solid->Display;
        if (d.HasCopies())
            display += 6.0 * sizeof(float) * d.vertexCount + sizeof(uint32_t) * d.indexCount;
        if (FaceListClass* cache = solid->FaceList) {
            for (int32_t i = 0; i < cache->GetFaceCount(); ++i) {
                ++faces;
                const FaceRecord* face = cache->GetRecordAt(i);
                facets += (face->FacetsAreWide() ? sizeof(FacetRec) : 3 * sizeof(uint16_t)) *
                          static_cast<double>(face->FacetCount());
                points += sizeof(DPt3D) * static_cast<double>(cache->GetVertexCountAt(i) +
                                                              cache->GetNormalCountAt(i));
            }
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    std::printf("parts heap_mb %.1f free_mb %.1f faces %lld facet_records_mb %.1f "
                "vertices_normals_mb %.1f display_arrays_mb %.1f edge_curves %lld "
                "kernel_bodies %d body_maps_mb %.1f\n",
                Mb(static_cast<double>(heap.uordblks + heap.hblkhd)),
                Mb(static_cast<double>(heap.fordblks)), faces, Mb(facets), Mb(points),
                Mb(display), edgeCurves, KernelLiveBodyCount(), Mb(maps));
    PrintArenas(heap);
}

int Usage() {
    std::fprintf(stderr, "usage: zd_open_memory zandor DOC.zd [shaded]\n"
                         "       zd_open_memory occt BODIES.brep\n"
                         "       zd_open_memory stl FILE.stl\n");
    return 2;
}

int OpenWithOcct(const char* path) {
    TopoDS_Shape bodies;
    BRep_Builder reader;
    if (!BRepTools::Read(bodies, path, reader))
        return 1;
    long long count = 0;
    for (TopoDS_Iterator it(bodies); it.More(); it.Next())
        ++count;
    PrintMemory("occt", count);
    return 0;
}

int OpenWithZandor(const char* path, bool shaded) {
    TuneAllocator();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    ShadedDisplay display;
    if (shaded)
        OpenEvts_Install(&display);
    Document doc;
    gDocument = &doc;
    doc.layers = new LayerClass(1, 0);
    EntListClass list;
    doc.entities = &list;
    GEI_StartKernel();
    double version = 8.24;
    DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_READ, path, &version, 1);
    const bool read =
        s && FILE_ReadDocument(s, STRM_BINARY_DOCUMENT, nullptr, version, FILE_READ_OPEN, 1);
    if (read) {
        PrintMemory(shaded ? "zandor_shaded" : "zandor", list.Count());
        PrintParts(list);
    }
    list.Clear(true);
    doc.entities = nullptr;
    gDocument = nullptr;
    OpenEvts_Install(nullptr);
    Alerts_Install(nullptr);
    return read ? 0 : 1;
}

// What the mesh's arrays and a face-list copy of it take.
void PrintMeshParts(const char* what, MeshClass* mesh) {
    std::printf("%s vertices %d normals %d faces %d arrays_mb %.1f\n", what, mesh->VertexCount,
                mesh->NormalCount, mesh->FaceCount,
                Mb(sizeof(DPt3D) * (static_cast<double>(mesh->VertexCount) + mesh->NormalCount) +
                   sizeof(MeshFace) * static_cast<double>(mesh->FaceCount)));
    const std::unique_ptr<FaceListClass> faces(mesh->GetFaceList());
    long long vertices = 0, normals = 0, facets = 0;
    double facetBytes = 0;
    for (int32_t i = 0; faces && i < faces->GetFaceCount(); ++i) {
        const FaceRecord* face = faces->GetRecordAt(i);
        vertices += face->VertexCount();
        normals += face->NormalCount();
        facets += face->FacetCount();
        facetBytes += (face->FacetsAreWide() ? sizeof(FacetRec) : 3 * sizeof(uint16_t)) *
                      static_cast<double>(face->FacetCount());
    }
    const double bytes = sizeof(DPt3D) * static_cast<double>(vertices + normals) + facetBytes;
    std::printf("%s_face_list vertices %lld normals %lld facets %lld mb %.1f\n", what, vertices,
                normals, facets, Mb(bytes));
}

// The mesh's triangles over shared vertices (equal positions merged), one normal a triangle.
MeshClass* FlatShadedCopy(const MeshClass& mesh) {
    std::map<std::tuple<float, float, float>, int32_t> index;
    std::vector<Pt3D> vertices, normals;
    std::vector<MeshFace> faces;
    for (int32_t f = 0; f < mesh.FaceCount; ++f) {
        const MeshFace& source = mesh.Faces[f];
        MeshFace face;
        for (int32_t c = 0; c < source.CornerCount(); ++c) {
            const DPt3D& p = mesh.Vertices[source.vertex[c]];
            auto [at, added] = index.emplace(std::make_tuple(p.x, p.y, p.z),
                                             static_cast<int32_t>(vertices.size()));
            if (added)
                vertices.emplace_back(p.x, p.y, p.z);
            face.vertex[c] = at->second;
            face.normal[c] = static_cast<int32_t>(normals.size());
        }
        const DPt3D& n = mesh.Normals[source.normal[0]];
        normals.emplace_back(n.x, n.y, n.z);
        faces.push_back(face);
    }
    auto* flat = new MeshClass();
    flat->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
    flat->SetNormals(normals.data(), static_cast<int32_t>(normals.size()));
    flat->AssignFaces(faces.data(), static_cast<int32_t>(faces.size()));
    return flat;
}

int ImportStl(const char* path) {
    TuneAllocator();
    QuietAlerts quiet;
    Alerts_Install(&quiet);
    Document doc;
    gDocument = &doc;
    doc.layers = new LayerClass(1, 0);
    EntListClass list;
    doc.entities = &list;
    MeshClass* mesh = nullptr;
    if (StlRead(FileSpec(path), 0) == 1 && list.GetFirst())
        mesh = dynamic_cast<MeshClass*>(list.GetFirst()->GetEnt());
    if (mesh) {
        PrintMemory("stl", list.Count());
        PrintMeshParts("mesh", mesh);
        const std::unique_ptr<MeshClass> flat(FlatShadedCopy(*mesh));
        PrintMeshParts("flat_shaded", flat.get());
    }
    list.Clear(true);
    doc.entities = nullptr;
    gDocument = nullptr;
    Alerts_Install(nullptr);
    return mesh ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "zandor") == 0 && argc <= 4)
        return OpenWithZandor(argv[2], argc == 4 && std::strcmp(argv[3], "shaded") == 0);
    if (argc == 3 && std::strcmp(argv[1], "occt") == 0)
        return OpenWithOcct(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "stl") == 0)
        return ImportStl(argv[2]);
    return Usage();
}
