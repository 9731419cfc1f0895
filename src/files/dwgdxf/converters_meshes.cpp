// The converters of the drawing's polyline meshes: a polyface mesh (vertices, then face records
// naming up to four of them by number) and a polygon mesh (a grid of M rows by N columns of
// vertices, open or closed each way) each become one mesh entity. Vertex positions are taken
// as the drawing gives them; the import driver scales what was made.
#include <cstdlib>
#include <string>
#include <vector>

#include "base/log.h"
#include "files/drawing/database.h"
#include "files/drawing/entities.h"
#include "files/dwgdxf/ex_protocol_extension.h"
#include "files/import_helpers.h"
#include "model/mesh_class.h"

EntData* OdDbPolyFaceMesh_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& polyface = drawing::cast<drawing::PolyFaceMesh>(entity);
    const drawing::Database* db = polyface.database();
    if (!db)
        return nullptr;
    std::vector<Pt3D> vertices;
    MeshClass* mesh = nullptr;
    int32_t dropped = 0;
    for (drawing::Entity& item : db->vertices(polyface)) {
        if (const auto* face = drawing::tryCast<drawing::FaceRecord>(&item)) {
            Pt3D corners[4];
            bool usable = true;
            for (int i = 0; i < 4 && usable; ++i) {
                // A negative number marks the edge after the corner invisible; the corner is
                // the same vertex.
                const int32_t v = std::abs(static_cast<int32_t>(face->vertexIndices[static_cast<size_t>(i)]));
                if (v == 0 && i == 3)
                    corners[3] = corners[0];  // a triangle
                else if (v == 0 || v > static_cast<int32_t>(vertices.size()))
                    usable = false;  // names no vertex read so far
                else
                    corners[i] = vertices[static_cast<size_t>(v - 1)];
            }
            if (!usable) {
                ++dropped;
                continue;
            }
            if (!mesh)
                mesh = ImpCreateMeshFace(corners);  // none for a face without area: the next tries
            else
                mesh->AddQuad(corners[0], corners[1], corners[2], corners[3]);
        } else if (const auto* vertex = drawing::tryCast<drawing::PolyFaceMeshVertex>(&item)) {
            vertices.push_back(DwgImport_PointToPt3D(vertex->position));
        } else {
            LOGGER_Error("Unexpected Entity", kProtocolExtensionSource, -1);
        }
    }
    if (dropped > 0)
        LOGGER_Error((std::to_string(dropped) +
                      " faces of a polyface mesh name vertices it does not have; they were left out")
                         .c_str(),
                     kProtocolExtensionSource, -1);
    if (!mesh)
        return nullptr;
    DwgImport_MapColorAndLayer(entity, created, mesh);
    mesh->Changed();
    return mesh;
}

EntData* OdDbPolygonMesh_Dumper::Convert(const drawing::Entity& entity, qenList* created) {
    const auto& grid = drawing::cast<drawing::PolygonMesh>(entity);
    const drawing::Database* db = grid.database();
    if (!db)
        return nullptr;
    std::vector<Pt3D> points;
    points.reserve(100);
    for (drawing::Entity& item : db->vertices(grid))
        if (const auto* vertex = drawing::tryCast<drawing::PolygonMeshVertex>(&item))
            points.push_back(DwgImport_PointToPt3D(vertex->position));
    const int32_t m = grid.mSize, n = grid.nSize;
    const int64_t cells = static_cast<int64_t>(m) * n;
    if (m < 2 || n < 2 || cells > static_cast<int64_t>(points.size())) {
        LOGGER_Error(("A polygon mesh of " + std::to_string(m) + " x " + std::to_string(n) +
                      " vertices gives " + std::to_string(points.size()) + "; it was left out")
                         .c_str(),
                     kProtocolExtensionSource, -1);
        return nullptr;
    }
    // Row M, on which a mesh closed in M closes, is a copy of row 0 when the drawing gives the
    // grid's vertices alone.
    if (cells == static_cast<int64_t>(points.size()))
        for (int32_t k = 0; k < n; ++k)
            points.push_back(points[static_cast<size_t>(k)]);
    ImpResult r = 0;
    EntData* mesh = nullptr;
    ImpCreateGridMesh(&r, points.data(), static_cast<int32_t>(points.size()), m, n,
                      grid.isMClosed() ? 1 : 0, grid.isNClosed() ? 1 : 0, &mesh);
    if (r != 0 || !mesh) {
        delete mesh;
        return nullptr;
    }
    DwgImport_MapColorAndLayer(entity, created, mesh);
    return mesh;
}
