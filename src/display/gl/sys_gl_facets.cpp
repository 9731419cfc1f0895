// The primitives through which model geometry reaches OpenGL: facets in immediate mode,
// triangle vertex arrays and indexed triangles kept in vertex buffers (the back faces of closed
// ones culled where they cannot show), polylines, points, rows of grid points and bitmap marks.
#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <exception>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/log.h"
#include "document/flag_data.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/gl/sys_gl_internal.h"
#include "facets/facet_cache.h"
#include "platform/plat/frame_log.h"
#include "platform/plat/gl_context.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/app_context.h"
#include "views/view_class.h"

using sysgl::S;

namespace {

// Floating-point exceptions masked for a scope; the environment (mask and flags) is put back.
class MaskedFloatingPoint {
public:
    MaskedFloatingPoint() { std::feholdexcept(&saved_); }
    ~MaskedFloatingPoint() { std::fesetenv(&saved_); }
    MaskedFloatingPoint(const MaskedFloatingPoint&) = delete;
    MaskedFloatingPoint& operator=(const MaskedFloatingPoint&) = delete;

private:
    std::fenv_t saved_;
};

bool TinyVector(float x, float y, float z) {
    return std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f && std::fabs(z) < 1e-6f;
}

void SendNormal(float x, float y, float z, int16_t normalMode) {
    if (normalMode == 3) {
        const Pt3D& d = S().viewDirection;
        if (x * d.x + y * d.y + z * d.z > 0.0) {
            x = -x;
            y = -y;
            z = -z;
        }
    }
    glNormal3f(x, y, z);
}

bool IndexOk(int32_t i, int32_t count) { return i >= 0 && i < count; }

// Every corner's vertex and normal index lies in its array.
template <class Facet>
bool FacetIndicesOk(const Facet& f, int32_t vertexCount, int32_t normalCount, bool normals) {
    const int32_t corners = FacetCorners(f);
    for (int32_t c = 0; c < corners; ++c) {
        if (!IndexOk(f.vertex[c], vertexCount))
            return false;
        if (normals && !IndexOk(f.Normal(c), normalCount))
            return false;
    }
    return true;
}

void LogBadIndexOnce() {
    if (S().badIndexLogged)
        return;
    S().badIndexLogged = true;
    LOGGER_Error("A facet refers to a vertex or normal that does not exist; it is not drawn.",
                 __FILE__, __LINE__);
}

void SetCulling(int16_t cull, bool callerChose) {
    if (cull || callerChose) {
        SYS_EnableState(GL_CULL_FACE);
        if (!callerChose)
            glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
    } else {
        SYS_DisableState(GL_CULL_FACE);
    }
}

// Facets: a mesh's MeshFace array or a cache face's FacetView.
template <class Facets>
int16_t DrawFacets(const Facets& facets, int32_t facetCount, const DPt3D* vertices,
                   int32_t vertexCount, DPt3D* normals, int16_t normalMode, int32_t normalCount,
                   int16_t drawKind, const uint8_t* colours, int16_t cull) {
    MaskedFloatingPoint masked;
    if (!SYS_GLReady())
        return 0;
    sysgl::FlushLineBatch();
    sysgl::State& s = S();
    SYS_EnableState(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    SYS_EnableState(GL_LIGHTING);
    SetCulling(cull, s.callerCulling != 0);
    SYS_EnableState(GL_COLOR_MATERIAL);
    if (normalMode < 0)
        normalMode = 0;
    const bool vertexColours = colours && drawKind == DRAW_KIND_VERTEX_COLOURS;
    if (vertexColours)
        SYS_DisableState(GL_LIGHTING);
    if (s.colourDirty) {
        glColor4ub(s.savedColour.red, s.savedColour.green, s.savedColour.blue, s.currentAlpha);
        s.colourDirty = 0;
    }
    if (!facets || facetCount <= 0 || !vertices || !normals)
        return 0;
    if (drawKind == DRAW_KIND_HIDDEN && gPrefsStore && gPrefsStore->ColorGroup()) {
        const RGB8* b = gPrefsStore->ColorGroup()->GetBackground();
        glColor4ub(b->red, b->green, b->blue, s.currentAlpha);
    }
    const bool perCornerNormals = drawKind != DRAW_KIND_FLAT && drawKind != DRAW_KIND_HIDDEN;
    for (int32_t i = 0; i < facetCount; ++i) {
        const auto& f = facets[i];
        if (!FacetIndicesOk(f, vertexCount, normalCount, perCornerNormals)) {
            LogBadIndexOnce();
            continue;
        }
        const int32_t corners = FacetCorners(f);
        glBegin(corners == 3 ? GL_TRIANGLES : GL_QUADS);
        if (drawKind == DRAW_KIND_FLAT) {
            auto P = [&](int32_t k) {
                const DPt3D& v = vertices[f.vertex[k]];
                return Pt3D(v.x, v.y, v.z);
            };
            const Pt3D a = P(0), b = P(1), c = P(2);
            Pt3D n = (b - a).Cross(c - a);
            const double len = n.Length();
            if (len > 0.0 && std::isfinite(len))
                n = n / len;
            if (!(std::fabs(n.x) >= 1e-6 || std::fabs(n.y) >= 1e-6 || std::fabs(n.z) >= 1e-6))
                n.z = 1.0;
            SendNormal(static_cast<float>(n.x), static_cast<float>(n.y),
                       static_cast<float>(n.z), normalMode);
        }
        for (int32_t c = 0; c < corners; ++c) {
            if (perCornerNormals) {
                if (vertexColours) {
                    const uint8_t* rgb = colours + 3 * static_cast<size_t>(f.vertex[c]);
                    const RGB8 colour(rgb[0], rgb[1], rgb[2]);
                    SYS_SetColor(&colour);
                }
                DPt3D& n = normals[f.Normal(c)];
                if (TinyVector(n.x, n.y, n.z)) {
                    n = DPt3D(0, 0, 1);
                    glColor4ub(255, 10, 10, 128);
                    s.colourDirty = 1;
                }
                SendNormal(n.x, n.y, n.z, normalMode);
            }
            const DPt3D& v = vertices[f.vertex[c]];
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }
    return 1;
}

}  // namespace

int16_t SYS_DrawFacets(const FacetView& facets, int32_t facetCount, const DPt3D* vertices,
                       int32_t vertexCount, DPt3D* normals, int16_t normalMode,
                       int32_t normalCount, int16_t drawKind, const uint8_t* colours,
                       int16_t cull) {
    return facets.Visit([&](const auto& typed) {
        return DrawFacets(typed, facetCount, vertices, vertexCount, normals, normalMode,
                          normalCount, drawKind, colours, cull);
    });
}

int16_t SYS_DrawFacets(const MeshFace* facets, int32_t facetCount, const DPt3D* vertices,
                       int32_t vertexCount, DPt3D* normals, int16_t normalMode,
                       int32_t normalCount, int16_t drawKind, const uint8_t* colours,
                       int16_t cull) {
    return DrawFacets(facets, facetCount, vertices, vertexCount, normals, normalMode, normalCount,
                      drawKind, colours, cull);
}

int16_t SYS_DrawTriangleArrays(int32_t vertexCount, const float* positions, const float* normals,
                               const uint8_t* colours, int16_t cull, const void*) {
    MaskedFloatingPoint masked;
    sysgl::FlushLineBatch();
    if (!SYS_GLReady() || !positions || !normals || vertexCount <= 0)
        return 1;
    sysgl::State& s = S();
    SYS_EnableState(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    SYS_EnableState(GL_COLOR_MATERIAL);
    SYS_EnableState(GL_LIGHTING);
    SetCulling(cull, s.callerCulling != 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (colours)
        glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glNormalPointer(GL_FLOAT, 0, normals);
    if (colours)
        glColorPointer(3, GL_UNSIGNED_BYTE, 0, colours);
    sysgl::LookUpArrayLock();
    const bool lock = s.lockArrays && s.unlockArrays;
    if (lock)
        s.lockArrays(0, vertexCount);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (colours)
        glDisableClientState(GL_COLOR_ARRAY);
    if (lock)
        s.unlockArrays();
    return 1;
}

namespace {

constexpr unsigned kArrayBuffer = 0x8892;         // GL_ARRAY_BUFFER
constexpr unsigned kElementArrayBuffer = 0x8893;  // GL_ELEMENT_ARRAY_BUFFER
constexpr unsigned kStaticDraw = 0x88E4;          // GL_STATIC_DRAW

bool LookUpBuffers() {
    sysgl::State& s = S();
    if (!s.buffersLooked) {
        s.buffersLooked = true;
        auto load = [](auto& f, const char* name) {
            f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
                plat::GlContext::ProcAddress(name));
            return f != nullptr;
        };
        const bool ok = load(s.genBuffers, "glGenBuffers") &&
                        load(s.deleteBuffers, "glDeleteBuffers") &&
                        load(s.bindBuffer, "glBindBuffer") &&
                        load(s.bufferData, "glBufferData") &&
                        load(s.bufferSubData, "glBufferSubData");
        if (!ok)
            s.genBuffers = nullptr;
    }
    return s.genBuffers != nullptr;
}

// Lets go of the buffers of builds that are gone; all are forgotten when the share group
// changed (its objects went with its last context).
void ReleaseGoneBuffers() {
    sysgl::State& s = S();
    const uint64_t group = plat::GlContext::ShareGroup();
    if (s.bufferGroup != group) {
        s.buffers.clear();
        s.bufferRanges.Clear();
        s.bufferGroup = group;
    }
    for (uint64_t serial : DisplayArrays::TakeReleased()) {
        auto it = s.buffers.find(serial);
        if (it == s.buffers.end())
            continue;
        const unsigned name = it->second.name;
        if (s.bufferRanges.Give(it->second.range)) {
            sysgl::FlushTriangleBatch();  // what it gathered from the buffer first
            s.deleteBuffers(1, &name);
        }
        s.buffers.erase(it);
    }
}

// Puts a build's bytes into a range of a shared buffer (a new one when none has room; a
// build larger than a shared buffer gets one of its own), starting on a multiple of `stride`
// bytes from the buffer's start (b->vertexOffset). Answers false when OpenGL gave no buffer.
bool PlaceBuild(const std::vector<uint8_t>& data, size_t stride, sysgl::State::Buffers* b) {
    sysgl::State& s = S();
    bool made = false;
    b->range = s.bufferRanges.Take(data.size() + (stride > 1 ? stride - 1 : 0), &made);
    if (made) {
        unsigned name = 0;
        s.genBuffers(1, &name);
        if (name == 0) {
            s.bufferRanges.Give(b->range);
            return false;
        }
        s.bufferRanges.SetName(b->range.pool, name);
        s.bindBuffer(kArrayBuffer, name);
        s.bufferData(kArrayBuffer,
                     static_cast<intptr_t>(s.bufferRanges.PoolBytes(b->range.pool)), nullptr,
                     kStaticDraw);
    }
    b->name = s.bufferRanges.Name(b->range.pool);
    b->vertexOffset = b->range.offset;
    if (stride > 1)
        b->vertexOffset += (stride - b->range.offset % stride) % stride;
    s.bindBuffer(kArrayBuffer, b->name);
    s.bufferSubData(kArrayBuffer, static_cast<intptr_t>(b->vertexOffset),
                    static_cast<intptr_t>(data.size()), data.data());
    s.bindBuffer(kArrayBuffer, 0);
    return true;
}

// Whether the triangles bound a volume wound counter-clockwise seen from outside: every edge
// between two distinct places is run as often one way as the other, every triangle of some
// size turns as the normals at its corners point, and the volume they enclose so wound is
// positive (a body turned inside out has its normals pointing in). Places are matched by their
// exact coordinates, which faces meeting at an edge share.
bool ClosedOutwards(int32_t vertexCount, const float* positions, const float* normals,
                    int32_t indexCount, const uint32_t* indices) {
    if (vertexCount <= 0 || indexCount < 3)
        return false;
    const size_t vertices = static_cast<size_t>(vertexCount);
    // Places: the vertices sorted by the bits of their coordinates, a run of equal ones one
    // place (a few flat arrays: a first frame of many solids tests each of them).
    struct Corner {
        uint32_t bits[3];
        uint32_t vertex;
    };
    std::vector<Corner> corners(vertices);
    for (size_t i = 0; i < vertices; ++i) {
        std::memcpy(corners[i].bits, positions + 3 * i, sizeof corners[i].bits);
        corners[i].vertex = static_cast<uint32_t>(i);
    }
    const auto samePlace = [](const Corner& a, const Corner& b) {
        return a.bits[0] == b.bits[0] && a.bits[1] == b.bits[1] && a.bits[2] == b.bits[2];
    };
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) {
        if (a.bits[0] != b.bits[0])
            return a.bits[0] < b.bits[0];
        if (a.bits[1] != b.bits[1])
            return a.bits[1] < b.bits[1];
        return a.bits[2] < b.bits[2];
    });
    std::vector<uint32_t> place(vertices);
    uint32_t places = 0;
    for (size_t k = 0; k < vertices; ++k) {
        if (k > 0 && !samePlace(corners[k - 1], corners[k]))
            ++places;
        place[corners[k].vertex] = places;
    }
    auto P = [&](uint32_t i) {
        return Pt3D(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    };
    auto N = [&](uint32_t i) { return Pt3D(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]); };
    // Each run of an edge: the pair of places (the lower first, 31 bits each) and, in the
    // lowest bit, whether it is run from the higher place to the lower.
    std::vector<uint64_t> runs;
    runs.reserve(static_cast<size_t>(indexCount));
    const Pt3D origin = P(0);
    double volume = 0.0;
    for (int32_t t = 0; t + 2 < indexCount; t += 3) {
        const uint32_t* c = indices + t;
        if (c[0] >= vertices || c[1] >= vertices || c[2] >= vertices)
            return false;
        for (int k = 0; k < 3; ++k) {
            const uint64_t a = place[c[k]], b = place[c[(k + 1) % 3]];
            if (a == b)
                continue;
            runs.push_back(a < b ? ((a << 31 | b) << 1) : ((b << 31 | a) << 1 | 1));
        }
        const Pt3D a = P(c[0]), b = P(c[1]), d = P(c[2]);
        const Pt3D turn = (b - a).Cross(d - a);
        const Pt3D ao = a - origin;
        volume += ao.x * turn.x + ao.y * turn.y + ao.z * turn.z;
        const double span = std::max({(b - a).Length(), (d - a).Length(), (d - b).Length()});
        // Slivers (at a sphere's pole, say) have no turn to speak of.
        if (turn.Length() <= 1e-6 * span * span)
            continue;
        const Pt3D n = N(c[0]) + N(c[1]) + N(c[2]);
        if (turn.x * n.x + turn.y * n.y + turn.z * n.z <= 0.0)
            return false;
    }
    if (runs.empty())
        return false;
    // Every edge is run as often one way as the other.
    std::sort(runs.begin(), runs.end());
    for (size_t i = 0; i < runs.size();) {
        const uint64_t edge = runs[i] >> 1;
        size_t forth = 0, back = 0;
        for (; i < runs.size() && runs[i] >> 1 == edge; ++i)
            ++(runs[i] & 1 ? back : forth);
        if (forth != back)
            return false;
    }
    return volume > 0.0;
}

// Normals go to OpenGL as three signed shorts, each axis times 32767 and rounded: half the
// memory of floats, and closer to them than shading can tell. A normal with an axis beyond 1
// (they are made of unit length) is scaled down as a whole so that it keeps its direction; one
// that is not finite becomes 0.
std::vector<int16_t> ShortNormals(int32_t vertexCount, const float* normals) {
    std::vector<int16_t> out(3 * static_cast<size_t>(vertexCount));
    for (size_t i = 0; i < out.size(); i += 3) {
        const float* n = normals + i;
        const bool finite = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
        const float largest = std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2])});
        const float scale = !finite ? 0.0f : largest > 1.0f ? 32767.0f / largest : 32767.0f;
        for (int k = 0; k < 3; ++k)
            out[i + k] = static_cast<int16_t>(std::lround(n[k] * scale));
    }
    return out;
}

// Whether the build's positions may be kept as shorts in its own box, and where: the box's
// centre and a step (a power of two, so that the scale and its undoing in the lighting's
// normals are exact) that spans the box in 65,534 steps or fewer. They may when rounding to
// the step moves no vertex by more than an eighth of how far the triangles themselves stand
// off the surface they show: an edge between corners whose normals part by an angle t stands
// off its arc by about its length times t / 8, and the farthest such edge is taken (a build
// of flat faces only gives nothing to measure against and keeps its floats). At any zoom the
// triangles' own error then shows eight times larger than the rounding. Corners shared by
// triangles round alike, so the triangles stay closed.
bool ShortPositionsServe(int32_t vertexCount, const float* positions, const float* normals,
                         int32_t indexCount, const uint32_t* indices, double origin[3],
                         double* step) {
    const size_t vertices = static_cast<size_t>(vertexCount);
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = INFINITY;
        hi[k] = -INFINITY;
    }
    for (size_t i = 0; i < 3 * vertices; i += 3)
        for (int k = 0; k < 3; ++k) {
            const double x = positions[i + k];
            if (!std::isfinite(x))
                return false;
            lo[k] = std::min(lo[k], x);
            hi[k] = std::max(hi[k], x);
        }
    double extent = 0.0;
    for (int k = 0; k < 3; ++k) {
        origin[k] = (lo[k] + hi[k]) / 2.0;
        extent = std::max(extent, hi[k] - lo[k]);
    }
    if (!(extent > 0.0))
        return false;
    *step = std::exp2(std::ceil(std::log2(extent / 65534.0)));
    const double rounding = *step * std::sqrt(3.0) / 2.0;
    // The largest (length * sin t)^2 over the triangles' edges (sin t <= t: a bound from below).
    double farthest = 0.0;
    for (int32_t t = 0; t + 2 < indexCount; t += 3) {
        const uint32_t* c = indices + t;
        for (int k = 0; k < 3; ++k) {
            const uint32_t a = c[k], b = c[(k + 1) % 3];
            if (a >= vertices || b >= vertices)
                return false;
            const float* pa = positions + 3 * a;
            const float* pb = positions + 3 * b;
            const float* na = normals + 3 * a;
            const float* nb = normals + 3 * b;
            const double dx = pb[0] - pa[0], dy = pb[1] - pa[1], dz = pb[2] - pa[2];
            const double cx = double(na[1]) * nb[2] - double(na[2]) * nb[1];
            const double cy = double(na[2]) * nb[0] - double(na[0]) * nb[2];
            const double cz = double(na[0]) * nb[1] - double(na[1]) * nb[0];
            const double na2 =
                double(na[0]) * na[0] + double(na[1]) * na[1] + double(na[2]) * na[2];
            const double nb2 =
                double(nb[0]) * nb[0] + double(nb[1]) * nb[1] + double(nb[2]) * nb[2];
            if (!(na2 > 0.0) || !(nb2 > 0.0))
                continue;
            const double sin2 = (cx * cx + cy * cy + cz * cz) / (na2 * nb2);
            farthest = std::max(farthest, (dx * dx + dy * dy + dz * dz) * sin2);
        }
    }
    const double standOff = std::sqrt(farthest) / 8.0;
    return std::isfinite(standOff) && rounding <= standOff / 8.0;
}

// Where a build's parts lie in its bytes.
struct BuildLayout {
    GLenum indexType = GL_UNSIGNED_INT;
    bool interleaved = false;
    size_t normalOffset = 0;
    size_t indexOffset = 0;
    bool shortPositions = false;
    double origin[3] = {0, 0, 0};
    double step = 1.0;
};

// The bytes of one build in a buffer: the vertices, then the indices, two bytes each when
// every vertex can be named so (half the memory OpenGL keeps for them), else four (their
// start rounded up to four bytes). Positions kept as three shorts in the build's box (where
// ShortPositionsServe says they may) come as one array before the normals' (three shorts);
// float positions are interleaved with their normals, kVertexStride bytes a vertex, so that
// the draws of many builds in one buffer can share their pointers.
std::vector<uint8_t> BufferBytes(int32_t vertexCount, const float* positions,
                                 const float* normals, int32_t indexCount,
                                 const uint32_t* indices, bool shortsAllowed,
                                 BuildLayout* layout) {
    const size_t vertices = static_cast<size_t>(vertexCount), count = static_cast<size_t>(indexCount);
    layout->shortPositions =
        shortsAllowed && ShortPositionsServe(vertexCount, positions, normals, indexCount,
                                             indices, layout->origin, &layout->step);
    layout->interleaved = !layout->shortPositions;
    const size_t vertexBytes = layout->interleaved
                                   ? vertices * sysgl::kVertexStride
                                   : vertices * 3 * (sizeof(int16_t) + sizeof(int16_t));
    const bool small = vertexCount <= 65536;
    layout->indexType = small ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    layout->normalOffset = layout->interleaved ? 3 * sizeof(float) : vertices * 3 * sizeof(int16_t);
    layout->indexOffset = (vertexBytes + 3) / 4 * 4;
    std::vector<uint8_t> bytes(layout->indexOffset + count * (small ? 2 : 4));
    const std::vector<int16_t> shorts = ShortNormals(vertexCount, normals);
    if (layout->shortPositions) {
        int16_t* out = reinterpret_cast<int16_t*>(bytes.data());
        for (size_t i = 0; i < 3 * vertices; ++i) {
            const double steps = std::round((positions[i] - layout->origin[i % 3]) / layout->step);
            out[i] = static_cast<int16_t>(std::clamp(steps, -32767.0, 32767.0));
        }
        std::memcpy(bytes.data() + layout->normalOffset, shorts.data(),
                    vertices * 3 * sizeof(int16_t));
    } else {
        for (size_t i = 0; i < vertices; ++i) {
            uint8_t* at = bytes.data() + i * sysgl::kVertexStride;
            std::memcpy(at, positions + 3 * i, 3 * sizeof(float));
            std::memcpy(at + layout->normalOffset, shorts.data() + 3 * i, 3 * sizeof(int16_t));
        }
    }
    uint8_t* out = bytes.data() + layout->indexOffset;
    if (small) {
        for (size_t i = 0; i < count; ++i) {
            const uint16_t index = static_cast<uint16_t>(indices[i]);
            std::memcpy(out + 2 * i, &index, 2);
        }
    } else {
        std::memcpy(out, indices, count * sizeof(uint32_t));
    }
    return bytes;
}

// Back faces of closed triangles are hidden behind their front faces as long as the eye is
// outside (an orthographic view), no clip plane cuts them open and nothing is seen through
// them: culling them then leaves the picture as it is and spares OpenGL half the triangles.
bool BackFacesHidden() {
    if (gCurrentView && gCurrentView->IsPerspective())
        return false;
    if (S().currentAlpha < 255 || glIsEnabled(GL_BLEND))
        return false;
    const int16_t planes = SYS_GetMaxClipPlanes();
    for (int16_t i = 0; i < planes; ++i)
        if (glIsEnabled(GL_CLIP_PLANE0 + i))
            return false;
    return true;
}

// The bytes of builds made ready ahead of their first draw (SYS_PrepareTriangleBuilds), by
// serial, with their layout and closed test; taken by the draw that uploads them, and those
// no draw took let go at the frame's end.
struct PreparedBuild {
    int32_t vertexCount = 0;
    int32_t indexCount = 0;
    std::vector<uint8_t> bytes;
    BuildLayout layout;
    bool closed = false;
};
struct PreparedBuilds {
    std::unordered_map<uint64_t, PreparedBuild> builds;
    bool madeThisFrame = false;
    bool on = true;
    size_t taken = 0;
};
PreparedBuilds& Prepared() {
    static PreparedBuilds prepared;
    return prepared;
}

// The prepared build of the serial for these counts, taken out of the store; false when there
// is none (or it was made for other arrays).
bool TakePreparedBuild(uint64_t serial, int32_t vertexCount, int32_t indexCount,
                       PreparedBuild* out) {
    PreparedBuilds& p = Prepared();
    auto it = p.builds.find(serial);
    if (it == p.builds.end())
        return false;
    const bool fits =
        it->second.vertexCount == vertexCount && it->second.indexCount == indexCount;
    if (fits) {
        *out = std::move(it->second);
        ++p.taken;
    }
    p.builds.erase(it);
    return fits;
}

}  // namespace

namespace {

bool LookUpMultiDraw() {
    sysgl::State& s = S();
    if (!s.multiDrawLooked) {
        s.multiDrawLooked = true;
        s.multiDrawElementsBaseVertex =
            reinterpret_cast<decltype(s.multiDrawElementsBaseVertex)>(
                plat::GlContext::ProcAddress("glMultiDrawElementsBaseVertex"));
    }
    return s.multiDrawElementsBaseVertex != nullptr;
}

// Counts a moving frame's triangles towards its next hand-over to OpenGL; true when it is due.
bool HandOverDue(int32_t indexCount) {
    sysgl::State& s = S();
    s.trianglesNotHanded += static_cast<uint64_t>(indexCount / 3);
    if (s.trianglesNotHanded < sysgl::kHandOverTriangles)
        return false;
    s.trianglesNotHanded = 0;
    return true;
}

}  // namespace

namespace {

// Keeps a copy of the build's indices and the unit normal of each triangle as its corners turn
// (none for a triangle of no size).
void KeepTurns(int32_t vertexCount, const float* positions, int32_t indexCount,
               const uint32_t* indices, sysgl::State::Buffers* b) {
    const size_t count = static_cast<size_t>(indexCount) / 3 * 3;
    b->indices.assign(indices, indices + count);
    b->turns.assign(count, 0.0f);
    for (size_t t = 0; t < count; t += 3) {
        const uint32_t* c = indices + t;
        if (c[0] >= static_cast<uint32_t>(vertexCount) || c[1] >= static_cast<uint32_t>(vertexCount) ||
            c[2] >= static_cast<uint32_t>(vertexCount))
            continue;  // such a triangle is sent as it is
        const float* a = positions + 3 * c[0];
        const float* p = positions + 3 * c[1];
        const float* q = positions + 3 * c[2];
        const double u[3] = {double(p[0]) - a[0], double(p[1]) - a[1], double(p[2]) - a[2]};
        const double v[3] = {double(q[0]) - a[0], double(q[1]) - a[1], double(q[2]) - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (!(length > 0.0) || !std::isfinite(length))
            continue;
        for (int k = 0; k < 3; ++k)
            b->turns[t + k] = static_cast<float>(n[k] / length);
    }
}

// The direction, in model coordinates and of unit length, a triangle's turn points to when
// OpenGL shows its front in the current matrices: false unless they project in parallel.
// Window x and y are affine in the model's coordinates there, so a triangle's area on the
// window is its turn dotted with the cross product of the two rows that make them.
bool FrontDirection(float out[3]) {
    GLfloat m[16], p[16], c[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_PROJECTION_MATRIX, p);
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += double(p[k * 4 + row]) * m[col * 4 + k];
            c[col * 4 + row] = static_cast<GLfloat>(sum);
        }
    if (c[3] != 0.0f || c[7] != 0.0f || c[11] != 0.0f || c[15] == 0.0f)
        return false;
    const double rx[3] = {c[0], c[4], c[8]}, ry[3] = {c[1], c[5], c[9]};
    const double w[3] = {rx[1] * ry[2] - rx[2] * ry[1], rx[2] * ry[0] - rx[0] * ry[2],
                         rx[0] * ry[1] - rx[1] * ry[0]};
    const double length = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<float>(w[k] / length);
    return true;
}

// Triangles turned away from the viewer by more than this (the cosine of their turn with the
// direction to the viewer below its negative) are not sent: OpenGL would cull them, and those
// nearer edge-on are left for it to judge.
constexpr float kSurelyAway = 0.01f;

// How far (the length of their difference, unit directions) the direction to the viewer may
// turn from the one a build's facing triangles were found for before they are found again. A
// triangle's facing (its unit turn dotted with the direction) moves by no more than that
// length, so the triangles found with this much more margin hold every one that may face any
// direction so near: a drag's frames find them anew every few degrees (about three), and send
// OpenGL the few edge-on ones within the margin besides (it culls them).
constexpr float kFacingReuse = 0.05f;

// The indices of the build's triangles that may face `front` (those not turned away by more
// than kSurelyAway), with more that OpenGL culls: the list kept from a near direction, or one
// found now (and kept).
const std::vector<uint32_t>& FacingFor(sysgl::State::Buffers& b, const float front[3]) {
    if (b.facingMade) {
        const float d[3] = {front[0] - b.facingFront[0], front[1] - b.facingFront[1],
                            front[2] - b.facingFront[2]};
        if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] <= kFacingReuse * kFacingReuse)
            return b.facing;
    }
    const size_t count = b.indices.size();
    b.facing.resize(count);
    uint32_t* at = b.facing.data();
    const uint32_t* idx = b.indices.data();
    const float* turn = b.turns.data();
    const float least = -(kSurelyAway + kFacingReuse);
    for (size_t t = 0; t < count; t += 3) {
        const float facing = turn[t] * front[0] + turn[t + 1] * front[1] + turn[t + 2] * front[2];
        if (facing < least)
            continue;
        at[0] = idx[t];
        at[1] = idx[t + 1];
        at[2] = idx[t + 2];
        at += 3;
    }
    b.facing.resize(static_cast<size_t>(at - b.facing.data()));
    std::copy(front, front + 3, b.facingFront);
    b.facingMade = true;
    return b.facing;
}

// Appends the build's triangles that may face the viewer to the batch's own indices; answers
// how many indices were appended.
template <class Index>
int32_t AppendFacing(sysgl::State::Buffers& b, const float front[3], std::vector<Index>& out) {
    const std::vector<uint32_t>& facing = FacingFor(b, front);
    const size_t before = out.size();
    out.resize(before + facing.size());
    Index* at = out.data() + before;
    for (size_t i = 0; i < facing.size(); ++i)
        at[i] = static_cast<Index>(facing[i]);
    return static_cast<int32_t>(facing.size());
}

}  // namespace

void sysgl::FlushTriangleBatch() {
    State& s = S();
    State::TriangleBatch& t = s.triangleBatch;
    if (t.counts.empty())
        return;
    if (SYS_GLReady()) {
        // Drawn in the colour and culling they were gathered in; the colour OpenGL has now is
        // put back after.
        GLfloat now[4];
        glGetFloatv(GL_CURRENT_COLOR, now);
        const bool otherColour = !std::equal(now, now + 4, t.colour);
        if (otherColour)
            glColor4fv(t.colour);
        const bool cullWas = glIsEnabled(GL_CULL_FACE) != 0;
        if (cullWas != t.cull)
            (t.cull ? glEnable : glDisable)(GL_CULL_FACE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        s.bindBuffer(kArrayBuffer, t.name);
        s.bindBuffer(kElementArrayBuffer, t.ownIndices ? 0 : t.name);
        if (t.ownIndices) {
            // Element positions become addresses now that the arrays no longer grow.
            const bool small = t.indexType == GL_UNSIGNED_SHORT;
            for (const void*& at : t.offsets) {
                const size_t element = reinterpret_cast<size_t>(at);
                at = small ? static_cast<const void*>(t.shorts.data() + element)
                           : static_cast<const void*>(t.longs.data() + element);
            }
        }
        const GLsizei stride = static_cast<GLsizei>(kVertexStride);
        glVertexPointer(3, GL_FLOAT, stride, nullptr);
        glNormalPointer(GL_SHORT, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        s.multiDrawElementsBaseVertex(GL_TRIANGLES, t.counts.data(), t.indexType,
                                      t.offsets.data(), static_cast<int32_t>(t.counts.size()),
                                      t.bases.data());
        ++t.draws;
        s.bindBuffer(kArrayBuffer, 0);
        s.bindBuffer(kElementArrayBuffer, 0);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        if (cullWas != t.cull)
            (cullWas ? glEnable : glDisable)(GL_CULL_FACE);
        if (otherColour)
            glColor4fv(now);
    }
    t.counts.clear();
    t.offsets.clear();
    t.bases.clear();
    t.shorts.clear();
    t.longs.clear();
}

void SYS_BeginTriangleBatch() {
    sysgl::State::TriangleBatch& t = S().triangleBatch;
    if (!t.open && SYS_GLReady() && gRenderOptions && gRenderOptions->InMotion &&
        LookUpBuffers() && LookUpMultiDraw()) {
        t.open = true;
        t.counts.clear();
        t.offsets.clear();
        t.bases.clear();
    }
}

size_t SYS_TriangleBatchDraws() { return S().triangleBatch.draws; }

uint64_t SYS_TrianglesLeftOut() { return S().triangleBatch.leftOut; }

// Builds few enough are made in the draw that uploads them, as before.
constexpr size_t kPrepareMinBuilds = 4;

bool SYS_TriangleBuildsDue() {
    const PreparedBuilds& p = Prepared();
    return p.on && !p.madeThisFrame && !(gRenderOptions && gRenderOptions->InMotion);
}

void SYS_PrepareTriangleBuilds(const std::vector<SYS_TriangleBuild>& builds) {
    PreparedBuilds& p = Prepared();
    p.madeThisFrame = true;
    p.builds.clear();
    if (!p.on || builds.size() < kPrepareMinBuilds || (gRenderOptions && gRenderOptions->InMotion))
        return;
    std::vector<PreparedBuild> made(builds.size());
    std::vector<char> ok(builds.size(), 0);
    // The workers start with the caller's floating-point environment: exceptions masked, as
    // the draw itself masks them.
    MaskedFloatingPoint masked;
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < builds.size(); i = next++) {
            const SYS_TriangleBuild& b = builds[i];
            if (b.serial == 0 || !b.positions || !b.normals || !b.indices || b.vertexCount <= 0 ||
                b.indexCount <= 0)
                continue;
            try {
                PreparedBuild& m = made[i];
                m.vertexCount = b.vertexCount;
                m.indexCount = b.indexCount;
                m.bytes = BufferBytes(b.vertexCount, b.positions, b.normals, b.indexCount,
                                      b.indices, true, &m.layout);
                m.closed = ClosedOutwards(b.vertexCount, b.positions, b.normals, b.indexCount,
                                          b.indices);
                ok[i] = 1;
            } catch (const std::exception&) {
                made[i] = PreparedBuild();  // out of memory: this one is made when drawn
            }
        }
    };
    const size_t threads = std::min<size_t>(
        std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16), builds.size() / 2);
    std::vector<std::thread> pool;
    try {
        for (size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::exception&) {
        // fewer threads than asked for: the caller's own and those started do it all
    }
    work();
    for (std::thread& t : pool)
        t.join();
    p.builds.reserve(builds.size());
    for (size_t i = 0; i < builds.size(); ++i)
        if (ok[i])
            p.builds.emplace(builds[i].serial, std::move(made[i]));
}

void SYS_DropPreparedTriangleBuilds() {
    PreparedBuilds& p = Prepared();
    p.builds.clear();
    p.madeThisFrame = false;
}

void SYS_SetTriangleBuildPreparation(bool on) { Prepared().on = on; }

size_t SYS_PreparedTriangleBuildsTaken() { return Prepared().taken; }

int16_t SYS_DrawIndexedTriangles(uint64_t serial, int32_t vertexCount, const float* positions,
                                 const float* normals, int32_t indexCount,
                                 const uint32_t* indices, int16_t cull, uint8_t* uploaded) {
    MaskedFloatingPoint masked;
    sysgl::State& s = S();
    // Lines kept before these triangles are drawn before them; triangles of the open batch
    // stay gathered.
    if (!s.lineBatch.points.empty()) {
        sysgl::FlushTriangleBatch();
        sysgl::FlushLineBatch();
    }
    if (!SYS_GLReady() || vertexCount <= 0 || indexCount <= 0)
        return 1;
    SYS_EnableState(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    SYS_EnableState(GL_COLOR_MATERIAL);
    SYS_EnableState(GL_LIGHTING);
    // In perspective the faces lie a little behind the curves drawn on them however steeply
    // they are seen, so that an outline on the rim of its own triangles is not hidden by them
    // (back faces are drawn there: a parallel view culls them, and its curves need no more
    // than their nudge towards the eye).
    const bool offset = gCurrentView && gCurrentView->IsPerspective();
    sysgl::State::Buffers* kept = nullptr;
    if (serial != 0 && LookUpBuffers()) {
        ReleaseGoneBuffers();
        auto it = s.buffers.find(serial);
        if (it == s.buffers.end() && positions && normals && indices) {
            // Builds share a few large buffers (OpenGL keeps some memory for each buffer).
            // Builds made while the view moves (the coarse ones) keep float positions: the
            // box's matrix for each of their draws costs the moving frames more than their
            // memory gains.
            sysgl::State::Buffers b;
            const bool moving = gRenderOptions && gRenderOptions->InMotion;
            PreparedBuild ready;
            const bool prepared =
                !moving && TakePreparedBuild(serial, vertexCount, indexCount, &ready);
            if (!prepared)
                ready.bytes = BufferBytes(vertexCount, positions, normals, indexCount, indices,
                                          !moving, &ready.layout);
            const std::vector<uint8_t>& data = ready.bytes;
            const BuildLayout& layout = ready.layout;
            if (PlaceBuild(data, layout.interleaved ? sysgl::kVertexStride : 1, &b)) {
                b.indexType = layout.indexType;
                b.interleaved = layout.interleaved;
                b.normalOffset = b.vertexOffset + layout.normalOffset;
                b.indexOffset = b.vertexOffset + layout.indexOffset;
                b.shortPositions = layout.shortPositions;
                std::copy(layout.origin, layout.origin + 3, b.origin);
                b.step = layout.step;
                b.closed = prepared ? ready.closed
                                    : ClosedOutwards(vertexCount, positions, normals,
                                                     indexCount, indices);
                if (moving && b.closed && b.interleaved)
                    KeepTurns(vertexCount, positions, indexCount, indices, &b);
                it = s.buffers.emplace(serial, b).first;
                if (uploaded)
                    *uploaded = 1;
            }
        }
        if (it != s.buffers.end())
            kept = &it->second;
    }
    // Culling is set once, whether asked for or chosen for closed triangles: switching it
    // between solids makes OpenGL check its state again for the next draw.
    const bool cullBack = !cull && kept && kept->closed && BackFacesHidden();
    SetCulling(cullBack ? 1 : cull, s.callerCulling != 0);
    if (!kept && !(positions && normals && indices))
        return 1;
    plat::CountFrameTriangles(static_cast<uint64_t>(indexCount / 3));
    const bool moving = gRenderOptions && gRenderOptions->InMotion;
    // Gathered into the open batch: interleaved triangles of a parallel view in the culling
    // this call chose itself.
    sysgl::State::TriangleBatch& t = s.triangleBatch;
    if (t.open && moving && kept && kept->interleaved && !offset && s.callerCulling == 0) {
        const bool culled = glIsEnabled(GL_CULL_FACE) != 0;
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Culled back faces (OpenGL's own choice of front, counter-clockwise) of a build whose
        // triangles' turns are kept: only those that may face the viewer are sent.
        GLint cullFace = GL_BACK, frontFace = GL_CCW;
        float front[3];
        bool own = false;
        if (culled && !kept->turns.empty()) {
            glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
            glGetIntegerv(GL_FRONT_FACE, &frontFace);
            own = cullFace == GL_BACK && frontFace == GL_CCW && FrontDirection(front);
        }
        if (!t.counts.empty() &&
            (t.name != kept->name || t.indexType != kept->indexType || t.cull != culled ||
             t.ownIndices != own || !std::equal(colour, colour + 4, t.colour)))
            sysgl::FlushTriangleBatch();
        t.name = kept->name;
        t.indexType = kept->indexType;
        t.cull = culled;
        t.ownIndices = own;
        std::copy(colour, colour + 4, t.colour);
        int32_t sent = indexCount;
        if (own) {
            const bool small = kept->indexType == GL_UNSIGNED_SHORT;
            const size_t at = small ? t.shorts.size() : t.longs.size();
            sent = small ? AppendFacing(*kept, front, t.shorts) : AppendFacing(*kept, front, t.longs);
            t.leftOut += static_cast<uint64_t>(kept->indices.size() - static_cast<size_t>(sent)) / 3;
            if (sent == 0)
                return 1;
            t.offsets.push_back(reinterpret_cast<const void*>(at));
        } else {
            t.offsets.push_back(reinterpret_cast<const void*>(kept->indexOffset));
        }
        t.counts.push_back(sent);
        t.bases.push_back(static_cast<int32_t>(kept->vertexOffset / sysgl::kVertexStride));
        if (HandOverDue(sent)) {
            sysgl::FlushTriangleBatch();
            glFlush();
        }
        return 1;
    }
    sysgl::FlushTriangleBatch();
    GLboolean offsetWas = GL_FALSE;
    GLfloat factorWas = 0.0f, unitsWas = 0.0f;
    if (offset) {
        offsetWas = glIsEnabled(GL_POLYGON_OFFSET_FILL);
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factorWas);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &unitsWas);
        glPolygonOffset(1.0f, 1.0f);
        glEnable(GL_POLYGON_OFFSET_FILL);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (kept) {
        s.bindBuffer(kArrayBuffer, kept->name);
        s.bindBuffer(kElementArrayBuffer, kept->name);
        const void* at = reinterpret_cast<const void*>(kept->vertexOffset);
        GLint matrixMode = GL_MODELVIEW;
        if (kept->shortPositions) {
            // The modelview takes the shorts to the build's box; the lighting undoes the
            // scale on the normals (the view's own modelview is rigid).
            glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
            if (matrixMode != GL_MODELVIEW)
                glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            glTranslated(kept->origin[0], kept->origin[1], kept->origin[2]);
            glScaled(kept->step, kept->step, kept->step);
            glEnable(GL_RESCALE_NORMAL);
            glVertexPointer(3, GL_SHORT, 0, at);
            glNormalPointer(GL_SHORT, 0, reinterpret_cast<const void*>(kept->normalOffset));
        } else {
            const GLsizei stride = static_cast<GLsizei>(sysgl::kVertexStride);
            glVertexPointer(3, GL_FLOAT, stride, at);
            glNormalPointer(GL_SHORT, stride, reinterpret_cast<const void*>(kept->normalOffset));
        }
        glDrawElements(GL_TRIANGLES, indexCount, kept->indexType,
                       reinterpret_cast<const void*>(kept->indexOffset));
        if (kept->shortPositions) {
            glDisable(GL_RESCALE_NORMAL);
            glPopMatrix();
            if (matrixMode != GL_MODELVIEW)
                glMatrixMode(static_cast<GLenum>(matrixMode));
        }
        s.bindBuffer(kArrayBuffer, 0);
        s.bindBuffer(kElementArrayBuffer, 0);
    } else if (positions && normals && indices) {
        // Arrays drawn as they are light as their buffers would: their normals in shorts.
        const std::vector<int16_t> shorts = ShortNormals(vertexCount, normals);
        glVertexPointer(3, GL_FLOAT, 0, positions);
        glNormalPointer(GL_SHORT, 0, shorts.data());
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, indices);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (offset) {
        glPolygonOffset(factorWas, unitsWas);
        if (!offsetWas)
            glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (moving && HandOverDue(indexCount))
        glFlush();
    return 1;
}

size_t SYS_KeptTriangleBuffers() { return S().buffers.size(); }

size_t SYS_TriangleBufferObjects() { return S().bufferRanges.Pools(); }

bool SYS_KeepsTriangles(uint64_t serial) {
    if (serial == 0 || !SYS_GLReady() || !LookUpBuffers())
        return false;
    ReleaseGoneBuffers();
    return S().buffers.count(serial) != 0;
}

bool SYS_KeepsShortPositions(uint64_t serial) {
    if (!SYS_KeepsTriangles(serial))
        return false;
    return S().buffers.at(serial).shortPositions;
}

void SYS_SetCallerCulling(uint8_t on) { S().callerCulling = on; }

bool SYS_HasArrayLock() {
    sysgl::LookUpArrayLock();
    return S().lockArrays && S().unlockArrays;
}

namespace {

bool Smoothing() { return gRenderOptions && gRenderOptions->AntiAlias; }

// The open batch ready for segments drawn now: what it kept is drawn first when it was kept
// with another colour, alpha, smoothing or depth test.
sysgl::State::LineBatch& ReadyBatch() {
    sysgl::FlushTriangleBatch();
    sysgl::State& s = S();
    sysgl::State::LineBatch& b = s.lineBatch;
    const bool smooth = Smoothing(), depthTest = glIsEnabled(GL_DEPTH_TEST) != 0;
    if (!b.points.empty() &&
        (!b.colour.Equals(s.savedColour) || b.alpha != s.currentAlpha || b.smooth != smooth ||
         b.depthTest != depthTest))
        sysgl::FlushLineBatch();
    b.colour = s.savedColour;
    b.alpha = s.currentAlpha;
    b.smooth = smooth;
    b.depthTest = depthTest;
    return b;
}

// Keeps the strip's segments in the open batch, each point once.
template <class P>
void KeepInBatch(const P* points, int32_t count) {
    sysgl::State::LineBatch& b = ReadyBatch();
    const uint32_t first = static_cast<uint32_t>(b.points.size() / 3);
    for (int32_t i = 0; i < count; ++i)
        b.points.insert(b.points.end(), {static_cast<float>(points[i].x),
                                         static_cast<float>(points[i].y),
                                         static_cast<float>(points[i].z)});
    for (int32_t i = 0; i + 1 < count; ++i)
        b.ends.insert(b.ends.end(), {first + static_cast<uint32_t>(i),
                                     first + static_cast<uint32_t>(i) + 1});
}

// Keeps separate segments (x, y, z of both ends of each) in the open batch, an end that another
// of them has (the very same floats: a chain of an edge, the outline's crossing of a side two
// triangles share) kept once, so that OpenGL works out each point once.
void KeepSegmentsInBatch(sysgl::State::LineBatch& b, const float* ends, int32_t count) {
    // A table of the points kept from these segments, by their bits (open addressing).
    thread_local std::vector<uint32_t> table;
    size_t size = 16;
    while (size < 4 * static_cast<size_t>(count))
        size *= 2;
    table.assign(size, UINT32_MAX);
    const size_t mask = size - 1;
    for (size_t e = 0; e < 2 * static_cast<size_t>(count); ++e) {
        const float* p = ends + 3 * e;
        uint32_t bits[3];
        std::memcpy(bits, p, sizeof bits);
        size_t h = (bits[0] * 0x9E3779B1u) ^ (bits[1] * 0x85EBCA77u) ^ (bits[2] * 0xC2B2AE3Du);
        h ^= h >> 15;
        for (;; h = h + 1) {
            uint32_t& slot = table[h & mask];
            if (slot == UINT32_MAX) {
                slot = static_cast<uint32_t>(b.points.size() / 3);
                b.points.insert(b.points.end(), p, p + 3);
                b.ends.push_back(slot);
                break;
            }
            if (std::memcmp(b.points.data() + 3 * static_cast<size_t>(slot), p, sizeof bits) == 0) {
                b.ends.push_back(slot);
                break;
            }
        }
    }
}

template <class P>
int16_t DrawStrip(const P* points, int32_t count, GLenum type) {
    if (!SYS_GLReady() || count == 0 || !points)
        return 1;
    if (S().lineBatch.open) {
        if (count >= 2) {
            KeepInBatch(points, count);
            return 1;
        }
        sysgl::FlushLineBatch();
    }
    sysgl::FlushTriangleBatch();
    SYS_SetLineSmoothing(1);
    glDepthFunc(GL_LEQUAL);
    SYS_DisableState(GL_LIGHTING);
    if (count >= 2) {
        sysgl::LookUpArrayLock();
        sysgl::State& s = S();
        const bool lock = s.lockArrays && s.unlockArrays;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, type, 0, points);
        if (lock)
            s.lockArrays(0, count);
        glDrawArrays(GL_LINE_STRIP, 0, count);
        plat::CountFrameSegments(static_cast<uint64_t>(count - 1));
        if (lock)
            s.unlockArrays();
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    SYS_SetLineSmoothing(0);
    return 1;
}

}  // namespace

void sysgl::FlushLineBatch() {
    FlushTriangleBatch();
    State& s = S();
    State::LineBatch& b = s.lineBatch;
    if (b.points.empty())
        return;
    if (!SYS_GLReady()) {
        b.points.clear();
        b.ends.clear();
        return;
    }
    // What a strip is drawn with (DrawStrip), in the batch's colour.
    SYS_SetLineSmoothing(1);
    glDepthFunc(GL_LEQUAL);
    SYS_DisableState(GL_LIGHTING);
    glColor4ub(b.colour.red, b.colour.green, b.colour.blue, b.smooth ? 255 : b.alpha);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, b.points.data());
    if (s.bindBuffer)
        s.bindBuffer(kElementArrayBuffer, 0);  // the indices are the batch's own
    glDrawElements(GL_LINES, static_cast<GLsizei>(b.ends.size()), GL_UNSIGNED_INT, b.ends.data());
    plat::CountFrameSegments(b.ends.size() / 2);
    ++b.draws;
    glDisableClientState(GL_VERTEX_ARRAY);
    SYS_SetLineSmoothing(0);
    glColor4ub(s.savedColour.red, s.savedColour.green, s.savedColour.blue, s.currentAlpha);
    b.points.clear();
    b.ends.clear();
}

void sysgl::SetGlLineWidth(int16_t width) {
    State& s = S();
    if (s.lineBatch.glWidth != width)
        FlushLineBatch();
    s.lineBatch.glWidth = width;
    glLineWidth(static_cast<GLfloat>(width));
}

void SYS_BeginLineBatch() {
    sysgl::State::LineBatch& b = S().lineBatch;
    if (!b.open && SYS_GLReady()) {
        b.open = true;
        b.points.clear();
        b.ends.clear();
    }
}

void SYS_EndLineBatch() {
    sysgl::FlushLineBatch();
    S().lineBatch.open = false;
}

bool SYS_LineBatchOpen() { return S().lineBatch.open; }

size_t SYS_LineBatchDraws() { return S().lineBatch.draws; }

int16_t SYS_DrawLineSegmentsF(const float* ends, int32_t count) {
    if (!SYS_GLReady() || count <= 0 || !ends)
        return 1;
    if (S().lineBatch.open) {
        KeepSegmentsInBatch(ReadyBatch(), ends, count);
        return 1;
    }
    sysgl::FlushTriangleBatch();
    SYS_SetLineSmoothing(1);
    glDepthFunc(GL_LEQUAL);
    SYS_DisableState(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, ends);
    glDrawArrays(GL_LINES, 0, 2 * count);
    plat::CountFrameSegments(static_cast<uint64_t>(count));
    glDisableClientState(GL_VERTEX_ARRAY);
    SYS_SetLineSmoothing(0);
    return 1;
}

int16_t SYS_DrawPolylineF(const DPt3D* points, int32_t count) {
    static_assert(sizeof(DPt3D) == 3 * sizeof(float), "DPt3D is three floats");
    return DrawStrip(points, count, GL_FLOAT);
}

int16_t SYS_DrawPolyline(const Pt3D* points, int32_t count) {
    static_assert(sizeof(Pt3D) == 3 * sizeof(double), "Pt3D is three doubles");
    return DrawStrip(points, count, GL_DOUBLE);
}

int16_t SYS_TranslateModel(const Pt3D& v, int16_t sign) {
    sysgl::FlushLineBatch();
    if (!SYS_GLReady())
        return 0;
    if (sign)
        glTranslated(v.x, v.y, v.z);
    else
        glTranslated(-v.x, -v.y, -v.z);
    return 1;
}

int16_t SYS_DrawPoint(int16_t size, const Pt3D& point) {
    sysgl::FlushLineBatch();
    SYS_DisableState(GL_LIGHTING);
    if (!SYS_GLReady())
        return 0;
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3d(point.x, point.y, point.z);
    glEnd();
    glPointSize(3.0f);
    return 1;
}

void SYS_DrawPointRow(int32_t count, Pt3D* point, double dx, double dy, double dz) {
    sysgl::FlushLineBatch();
    if (!SYS_GLReady() || !point || !gCurrentView)
        return;
    int16_t px = 0, py = 0;
    gCurrentView->ProjectToPixel16(*point, &px, &py);
    if (px < gCurrentView->sMinX || px > gCurrentView->sMaxX)
        return;
    gCurrentView->PixelToModel(px, py, &point->x, &point->y, &point->z);
    glPointSize(2.0f);
    glBegin(GL_POINTS);
    for (int32_t i = 0; i < count; ++i) {
        glVertex3d(point->x, point->y, point->z);
        point->x += dx;
        point->y += dy;
        point->z += dz;
    }
    glEnd();
    glPointSize(3.0f);
}

int16_t SYS_DrawMarkerBitmap(int16_t kind, const Pt3D& point) {
    struct Mark {
        uint8_t rows[7];
        int height;
        float ox, oy;
    };
    static const Mark kMarks[4] = {
        {{0x10, 0x10, 0x7C, 0x10, 0x10}, 5, 3, 2},
        {{0x44, 0x28, 0x10, 0x28, 0x44}, 5, 3, 2},
        {{0x3C, 0x66, 0x42, 0x42, 0x66, 0x3C}, 6, 3, 3},
        {{0xFE, 0x82, 0x82, 0x82, 0x82, 0x82, 0xFE}, 7, 3, 3},
    };
    sysgl::FlushLineBatch();
    SYS_DisableState(GL_LIGHTING);
    if (!SYS_GLReady())
        return 1;
    glRasterPos3d(point.x, point.y, point.z);
    if (kind < 10 || kind > 13)
        return 1;
    const Mark& m = kMarks[kind - 10];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBitmap(8, m.height, m.ox, m.oy, 0, 0, m.rows);
    return 1;
}
