// The polygon mesh entity's arrays: vertices and normals as floats, and the faces.
#include "facets/mesh_class.h"

#include <cstring>

#include "base/memory.h"

namespace {

// Makes *array hold n points, reusing it when its capacity suffices; false on failure.
bool Reserve(DPt3D** array, int32_t* capacity, int32_t n, const char* label) {
    if (*array && *capacity >= n)
        return true;
    auto* fresh = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * static_cast<size_t>(n)));
    if (!CheckAllocation(fresh, label))
        return false;
    MemFree(*array);
    *array = fresh;
    *capacity = n;
    return true;
}

void Store(DPt3D* array, const Pt3D* points, int32_t n) {
    if (points == nullptr)
        return;
    for (int32_t i = 0; i < n; ++i)
        array[i].SetFromPt3D(points[i]);
}

} // namespace

MeshClass::MeshClass() {
    SetType(QEN_MESH);
    SetSubType(1);
    Header.shown = 1;
}

MeshClass::~MeshClass() {
    MemFree(Colors);
    MemFree(Normals);
    MemFree(Vertices);
    MemFree(Faces);
}

void MeshClass::SetVertices(const Pt3D* points, int32_t n) {
    Display.Free();  // made from the arrays being replaced
    if (n <= 0 || !Reserve(&Vertices, &vertexCapacity_, n, "mesh vertices"))
        return;
    VertexCount = n;
    Store(Vertices, points, n);
}

void MeshClass::SetNormals(const Pt3D* vectors, int32_t n) {
    Display.Free();  // made from the arrays being replaced
    if (n <= 0 || !Reserve(&Normals, &normalCapacity_, n, "mesh normals"))
        return;
    NormalCount = n;
    Store(Normals, vectors, n);
}

int16_t MeshClass::AssignFaces(const MeshFace* faces, int32_t n) {
    Display.Free();  // made from the arrays being replaced
    if (faces == nullptr || n <= 0)
        return 0;
    if (Faces == nullptr || faceCapacity_ < n) {
        auto* fresh = static_cast<MeshFace*>(MemAlloc(sizeof(MeshFace) * static_cast<size_t>(n)));
        if (!CheckAllocation(fresh, "mesh faces"))
            return 0;
        MemFree(Faces);
        Faces = fresh;
        faceCapacity_ = n;
    }
    std::memcpy(static_cast<void*>(Faces), faces, sizeof(MeshFace) * static_cast<size_t>(n));
    FaceCount = n;
    return 1;
}
