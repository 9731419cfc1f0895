#include "facets/mesh_outline.h"

#include <algorithm>

#include "facets/facet_cache.h"

namespace {

// Normals this close are one: the triangle is flat and its facing the same at every corner but
// through rounding, which would draw a line across a plane seen edge on.
constexpr float kSameNormal = 1.0f - 1e-6f;

bool SameNormals(const float* a, const float* b, const float* c) {
    const float ab = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    const float ac = a[0] * c[0] + a[1] * c[1] + a[2] * c[2];
    return ab >= kSameNormal && ac >= kSameNormal;
}

// The facings of one mesh's vertices, kept for the next: the frames of a drag look at every
// solid's mesh anew, and allocate nothing once the largest has been seen.
std::vector<float>& FacingBuffer() {
    thread_local std::vector<float> facing;
    return facing;
}

// The triangles of one mesh the outline crosses, kept like the facings.
std::vector<uint32_t>& CrossedBuffer() {
    thread_local std::vector<uint32_t> crossed;
    return crossed;
}

// How much the normal at the point faces the viewer (its sign is what counts).
float Facing(const float* p, const float* n, const MeshOutlineSight& s) {
    if (!s.fromPoint)
        return n[0] * s.x + n[1] * s.y + n[2] * s.z;
    return n[0] * (s.x - p[0]) + n[1] * (s.y - p[1]) + n[2] * (s.z - p[2]);
}

// Appends the segment across the triangle of corners p[3] with facings f[3] where the facing
// changes sign; false when all three face one way.
bool Across(const float* const p[3], const float f[3], std::vector<float>& ends) {
    const bool front[3] = {f[0] > 0.0f, f[1] > 0.0f, f[2] > 0.0f};
    if (front[0] == front[1] && front[1] == front[2])
        return false;
    for (int side = 0; side < 3; ++side) {
        const int a = side, b = (side + 1) % 3;
        if (front[a] == front[b])
            continue;
        // One is above 0 and the other not: the difference is not 0.
        const float t = f[a] / (f[a] - f[b]);
        for (int k = 0; k < 3; ++k)
            ends.push_back(p[a][k] + t * (p[b][k] - p[a][k]));
    }
    return true;
}

}  // namespace

MeshOutlinePart MeshOutline_CurvedPart(const float* positions, const float* normals,
                                       int32_t vertexCount, const uint32_t* indices,
                                       int32_t indexCount) {
    MeshOutlinePart part;
    if (!positions || !normals || !indices || vertexCount <= 0 || indexCount < 3)
        return part;
    std::vector<uint32_t> placed(static_cast<size_t>(vertexCount), UINT32_MAX);
    for (int32_t t = 0; t + 2 < indexCount; t += 3) {
        const uint32_t* tri = indices + t;
        if (tri[0] >= static_cast<uint32_t>(vertexCount) ||
            tri[1] >= static_cast<uint32_t>(vertexCount) ||
            tri[2] >= static_cast<uint32_t>(vertexCount))
            continue;
        if (SameNormals(normals + 3 * tri[0], normals + 3 * tri[1], normals + 3 * tri[2]))
            continue;
        for (int c = 0; c < 3; ++c) {
            uint32_t& at = placed[tri[c]];
            if (at == UINT32_MAX) {
                at = static_cast<uint32_t>(part.corners.size() / 6);
                const float* p = positions + 3 * tri[c];
                const float* n = normals + 3 * tri[c];
                part.corners.insert(part.corners.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
            }
            part.triangles.push_back(at);
        }
    }
    part.corners.shrink_to_fit();
    part.triangles.shrink_to_fit();
    return part;
}

int32_t MeshOutline_Append(const float* corners, int32_t vertexCount, const uint32_t* triangles,
                           int32_t indexCount, const MeshOutlineSight& sight,
                           std::vector<float>& ends) {
    if (!corners || !triangles || vertexCount <= 0 || indexCount < 3)
        return 0;
    const uint32_t vertices = static_cast<uint32_t>(vertexCount);
    std::vector<float>& facing = FacingBuffer();
    if (facing.size() < vertices)
        facing.resize(vertices);
    float* const f = facing.data();
    // The facing of every vertex, the view's kind chosen once rather than per vertex.
    const float sx = sight.x, sy = sight.y, sz = sight.z;
    if (sight.fromPoint) {
        for (uint32_t i = 0; i < vertices; ++i) {
            const float* c = corners + 6 * static_cast<size_t>(i);
            f[i] = c[3] * (sx - c[0]) + c[4] * (sy - c[1]) + c[5] * (sz - c[2]);
        }
    } else {
        for (uint32_t i = 0; i < vertices; ++i) {
            const float* c = corners + 6 * static_cast<size_t>(i);
            f[i] = c[3] * sx + c[4] * sy + c[5] * sz;
        }
    }
    // First the triangles the outline crosses (few of them), then their segments written in
    // place: the scan of every triangle does no more than look at three signs.
    std::vector<uint32_t>& crossed = CrossedBuffer();
    crossed.clear();
    const int32_t last = indexCount - 2;
    for (int32_t t = 0; t < last; t += 3) {
        const uint32_t* tri = triangles + t;
        if (tri[0] >= vertices || tri[1] >= vertices || tri[2] >= vertices)
            continue;
        const unsigned front = static_cast<unsigned>(f[tri[0]] > 0.0f) |
                               static_cast<unsigned>(f[tri[1]] > 0.0f) << 1 |
                               static_cast<unsigned>(f[tri[2]] > 0.0f) << 2;
        if (front != 0 && front != 7)
            crossed.push_back(static_cast<uint32_t>(t));
    }
    if (crossed.empty())
        return 0;
    const size_t start = ends.size();
    ends.resize(start + 6 * crossed.size());
    float* out = ends.data() + start;
    for (const uint32_t t : crossed) {
        const uint32_t* tri = triangles + t;
        const float* p[3] = {corners + 6 * static_cast<size_t>(tri[0]),
                             corners + 6 * static_cast<size_t>(tri[1]),
                             corners + 6 * static_cast<size_t>(tri[2])};
        const float g[3] = {f[tri[0]], f[tri[1]], f[tri[2]]};
        // Of the three sides exactly two join a corner facing the viewer to one that does not.
        for (int side = 0; side < 3; ++side) {
            int a = side, b = side == 2 ? 0 : side + 1;
            if ((g[a] > 0.0f) == (g[b] > 0.0f))
                continue;
            // Worked out from the side's corner of the lower index, so that the triangle across
            // the side gets the very same point (a line batch then keeps it once).
            if (tri[a] > tri[b])
                std::swap(a, b);
            // One is above 0 and the other not: the difference is not 0.
            const float s = g[a] / (g[a] - g[b]);
            for (int k = 0; k < 3; ++k)
                *out++ = p[a][k] + s * (p[b][k] - p[a][k]);
        }
    }
    return static_cast<int32_t>(crossed.size());
}

int32_t MeshOutline_AppendFaces(const FaceListClass& faces, const MeshOutlineSight& sight,
                                std::vector<float>& ends) {
    int32_t segments = 0;
    std::vector<float>& facing = FacingBuffer();
    for (int32_t i = 0; i < faces.GetFaceCount(); ++i) {
        const DPt3D* v = faces.GetVerticesAt(i);
        const DPt3D* n = faces.GetNormalsAt(i);
        const FacetView facets = faces.GetFacetsAt(i);
        const int32_t nv = faces.GetVertexCountAt(i), nn = faces.GetNormalCountAt(i);
        const int32_t count = std::min(nv, nn);
        if (!v || !n || !facets || count <= 0)
            continue;
        if (facing.size() < static_cast<size_t>(count))
            facing.resize(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) {
            const float p[3] = {v[k].x, v[k].y, v[k].z}, m[3] = {n[k].x, n[k].y, n[k].z};
            facing[static_cast<size_t>(k)] = Facing(p, m, sight);
        }
        for (int32_t k = 0; k < faces.GetFacetCountAt(i); ++k) {
            const FacetRec r = facets[k];
            if (r.vertex[0] < 0 || r.vertex[1] < 0 || r.vertex[2] < 0 || r.vertex[0] >= count ||
                r.vertex[1] >= count || r.vertex[2] >= count)
                continue;
            const float f[3] = {facing[static_cast<size_t>(r.vertex[0])],
                                facing[static_cast<size_t>(r.vertex[1])],
                                facing[static_cast<size_t>(r.vertex[2])]};
            if ((f[0] > 0.0f) == (f[1] > 0.0f) && (f[1] > 0.0f) == (f[2] > 0.0f))
                continue;
            float corner[3][3], normal[3][3];
            for (int c = 0; c < 3; ++c) {
                const DPt3D& a = v[r.vertex[c]];
                const DPt3D& b = n[r.vertex[c]];
                corner[c][0] = a.x, corner[c][1] = a.y, corner[c][2] = a.z;
                normal[c][0] = b.x, normal[c][1] = b.y, normal[c][2] = b.z;
            }
            if (SameNormals(normal[0], normal[1], normal[2]))
                continue;
            const float* p[3] = {corner[0], corner[1], corner[2]};
            segments += Across(p, f, ends);
        }
    }
    return segments;
}
