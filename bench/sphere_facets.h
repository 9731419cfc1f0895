// The facets of a unit sphere for the display benchmarks: `faces` bands of grid x grid quads,
// each split into two triangles, with the sphere's normals.
#pragma once

#include <cmath>

#include "facets/facet_cache.h"
#include "math/pt3d.h"

inline FaceListClass* BenchSphereFacets(int faces, int grid) {
    auto* list = new FaceListClass();
    const int rows = faces * grid;
    for (int f = 0; f < faces; ++f) {
        list->BeginFace(f, (grid + 1) * (grid + 1), (grid + 1) * (grid + 1), 2 * grid * grid);
        for (int i = 0; i <= grid; ++i)
            for (int j = 0; j <= grid; ++j) {
                const double theta = M_PI * (f * grid + i) / rows;
                const double phi = 2 * M_PI * j / grid;
                const Pt3D p(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                             std::cos(theta));
                list->AddVertexXYZ(f, p.x, p.y, p.z);
                const DPt3D n(float(p.x), float(p.y), float(p.z));
                list->AddNormal(f, &n);
            }
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j) {
                const int a = i * (grid + 1) + j, b = a + 1, c = a + grid + 2, d = a + grid + 1;
                list->AddFacet(f, a, b, c, -1);
                list->AddFacet(f, c, d, a, -1);
            }
    }
    return list;
}
