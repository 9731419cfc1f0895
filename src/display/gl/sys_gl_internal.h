// The module state shared by the files of the OpenGL layer (not for use elsewhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/ds_line_font.h"
#include "display/gl/sys_gl.h"
#include "display/gl/sys_gl_ranges.h"
#include "math/pt3d.h"

namespace sysgl {

struct ClipPlane {
    double equation[4] = {0, 0, 0, 0};
    bool inUse = false;
};

struct State {
    w32::HWND currentWindow = nullptr;
    GlPixelFormat pixelFormat;
    bool subViewport = false;
    int16_t subLeft = 0, subTop = 0, subRight = 0, subBottom = 0;
    ClipPlane clip[6];

    uint8_t currentAlpha = 255;
    uint8_t alphaA = 128;
    uint8_t alphaB = 128;
    uint8_t alphaC = 128;
    RGB8 savedColour{0, 0, 0};
    int16_t colourDirty = 0;
    int16_t lineWidth = 1;
    int16_t noWait = 0;
    Pt3D viewDirection{0, 0, 0};
    bool inFrame = false;  // between Init3DDraw and SYS_EndFrame

    // glLockArraysEXT / glUnlockArraysEXT when the implementation offers them.
    // Whether the implementation keeps a drawn frame's tile batches (llvmpipe); -1 until asked.
    int8_t keepsSortedFrames = -1;

    bool lockLooked = false;
    void (*lockArrays)(int, int) = nullptr;
    void (*unlockArrays)() = nullptr;

    int32_t lightsUsed = 0;
    int32_t maxLights = -1;
    // GL_MAX_CLIP_PLANES, asked once (the implementation's constant); -1 until then.
    int16_t maxClipPlanes = -1;
    uint8_t callerCulling = 0;
    bool badIndexLogged = false;

    // Vertex buffer objects: the entry points (OpenGL 1.5) and the indexed display arrays kept
    // in buffers, by the serial of their build, for the contexts' share group bufferGroup.
    struct Buffers {
        // A range of a shared buffer (or a buffer of its own): positions (floats, or shorts
        // in the build's box), normals (shorts), then from indexOffset the indices; offsets
        // from the buffer's start.
        // Float positions lie interleaved with their normals, a vertex every kVertexStride
        // bytes from vertexOffset (a multiple of the stride, so that one pair of pointers
        // serves every such build of the buffer).
        BufferRanges::Range range;
        unsigned name = 0;
        bool interleaved = false;
        size_t vertexOffset = 0;
        size_t normalOffset = 0;
        size_t indexOffset = 0;
        bool closed = false;  // the triangles bound a volume, wound outwards
        unsigned indexType = 0x1405;  // GL_UNSIGNED_INT, or GL_UNSIGNED_SHORT when they fit
        // Positions kept as shorts: a vertex lies at origin + step * (its shorts).
        bool shortPositions = false;
        double origin[3] = {0, 0, 0};
        double step = 1.0;
        // Of a closed build made while the view moves (a coarse one): its indices and the
        // normal of each triangle as its corners turn (not of unit length), so that a moving
        // frame sends OpenGL only the triangles that do not face away (OpenGL culls those).
        std::vector<uint32_t> indices;
        std::vector<float> turns;
        // The indices of those triangles last found not facing away from `facingFront` by
        // more than a margin, kept while the view turns so little from there that they hold
        // every triangle that may face it (FacingFor).
        std::vector<uint32_t> facing;
        float facingFront[3] = {0.0f, 0.0f, 0.0f};
        bool facingMade = false;
    };
    bool buffersLooked = false;
    void (*genBuffers)(int, unsigned*) = nullptr;
    void (*deleteBuffers)(int, const unsigned*) = nullptr;
    void (*bindBuffer)(unsigned, unsigned) = nullptr;
    void (*bufferData)(unsigned, intptr_t, const void*, unsigned) = nullptr;
    void (*bufferSubData)(unsigned, intptr_t, intptr_t, const void*) = nullptr;
    uint64_t bufferGroup = 0;
    std::unordered_map<uint64_t, Buffers> buffers;
    BufferRanges bufferRanges;

    // The open line batch: the segments kept (two indices each into the points, x, y, z a
    // point, an end shared by segments that meet there kept once) and what they are drawn
    // with.
    struct LineBatch {
        bool open = false;
        std::vector<float> points;
        std::vector<uint32_t> ends;
        RGB8 colour{0, 0, 0};
        uint8_t alpha = 255;
        bool smooth = false;
        bool depthTest = false;
        // The width OpenGL draws lines in now (what the kept segments are drawn in).
        int16_t glWidth = 1;
        size_t draws = 0;  // made so far
    };
    LineBatch lineBatch;
    // Triangles a moving frame drew since it last handed its drawing to OpenGL.
    uint64_t trianglesNotHanded = 0;

    // The open triangle batch of a moving frame's faces: draws of interleaved builds of one
    // buffer, one index type, colour and culling, drawn together as one call.
    struct TriangleBatch {
        bool open = false;
        unsigned name = 0;
        unsigned indexType = 0;
        bool cull = false;
        float colour[4] = {0, 0, 0, 1};  // OpenGL's current colour when they were drawn
        // Indices from the program's memory (the triangles facing the viewer): offsets are
        // then element positions in shorts or longs.
        bool ownIndices = false;
        std::vector<uint16_t> shorts;
        std::vector<uint32_t> longs;
        std::vector<int32_t> counts;
        std::vector<const void*> offsets;
        std::vector<int32_t> bases;
        size_t draws = 0;  // calls made so far
        uint64_t leftOut = 0;  // triangles facing away not sent so far
    };
    TriangleBatch triangleBatch;
    bool multiDrawLooked = false;
    void (*multiDrawElementsBaseVertex)(unsigned, const int32_t*, unsigned, const void* const*,
                                        int32_t, const int32_t*) = nullptr;
};
// Bytes of one interleaved vertex: three floats of position, three shorts of normal, two
// bytes to spare.
constexpr size_t kVertexStride = 20;
// A moving frame hands its drawing to OpenGL each time it drew this many triangles, so that
// llvmpipe's threads fill the pixels of the first while the later are sent (it sorts a
// frame's triangles into tiles first and fills them only once it is handed the frame).
constexpr uint64_t kHandOverTriangles = 20000;

State& S();
// Draws what the open triangle batch keeps, then the segments an open line batch keeps (the
// batches stay open).
void FlushLineBatch();
// Draws what the open triangle batch keeps (it stays open).
void FlushTriangleBatch();
// Sets OpenGL's line width (pixels, at least 1), drawing first what the line batch kept in
// another width.
void SetGlLineWidth(int16_t width);
// Makes the implementation let go of the memory it kept for the frame just drawn (a still
// frame's end).
void LetGoOfSortedFrame();
constexpr int kSortedBatchesLetGo = 8;
// Looks up the array-lock entry points once per program.
void LookUpArrayLock();
// Installs the OpenGL side of pictures (textures, the background quad).
void InstallPictureOps();
// The alpha written into every texel of a picture's texture (128 at load).
uint8_t& TextureAlphaRef();
uint8_t TextureAlpha();

}  // namespace sysgl
