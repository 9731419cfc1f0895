// The OpenGL layer of the model windows: one context per window, the frame of a view (camera,
// lights, material, background, clip planes), the small drawing state that entity drawing
// changes (colour with a global alpha, transparency, line width and stipple, smoothing, depth
// test, lighting by display mode), the lights, and the primitives through which model geometry
// reaches OpenGL (facets, triangle arrays, polylines, points, marks, glyphs).
//
// Every operation that talks to OpenGL does nothing unless the application context's
// OpenGL-available word is set and a context is current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"
#include "platform/w32/types.h"

class ViewClass;
class FacetView;
struct MeshFace;
class LightClass;

namespace plat {
class GlContext;
}

// ---- context ---------------------------------------------------------------------------------

// The pixel format every model window asks for and is given (there is no indexed-colour path).
struct GlPixelFormat {
    uint16_t nSize = 40;
    uint16_t nVersion = 1;
    uint32_t dwFlags = 0x25;  // draw to window, support OpenGL, double buffer
    uint8_t iPixelType = 0;   // RGBA
    uint8_t cColorBits = 24;
    uint8_t cRedBits = 0, cRedShift = 0, cGreenBits = 0, cGreenShift = 0, cBlueBits = 0,
            cBlueShift = 0;
    uint8_t cAlphaBits = 0, cAlphaShift = 0;
    uint8_t cAccumBits = 32;
    uint8_t cAccumRedBits = 8, cAccumGreenBits = 8, cAccumBlueBits = 8, cAccumAlphaBits = 8;
    uint8_t cDepthBits = 32;
    uint8_t cStencilBits = 8;
    uint8_t cAuxBuffers = 0, iLayerType = 0, bReserved = 0;
    uint32_t dwLayerMask = 0, dwVisibleMask = 0, dwDamageMask = 0;
};
// The shared request record; after each description it holds the format chosen last.
GlPixelFormat& SYS_PixelFormatRequest();
// Describes the format the window's context has into the request record. Answers 1.
int16_t SetDCPixelFormat(w32::HWND window);

// Makes the window's context (FBO the size of the client area), makes it current, sets the first
// state and makes the window the current window. A failure is reported once and leaves the
// window without a context.
void SYS_3DLibInit(w32::HWND window);
// Makes no context current and deletes the window's context.
void SYS_3DLibRelease(w32::HWND window);
// The window's context, null when it has none.
plat::GlContext* SYS_GetWindowContext(w32::HWND window);
// Makes no context current and clears the current window. Answers 1.
int16_t SYS_ReleaseCurrentContext();
// The window the next frame draws into (null: the active document window at the frame's start).
void SYS_SetCurrentWindow(w32::HWND window);
w32::HWND SYS_GetCurrentWindow();
// Whether OpenGL can be used on this system; sets the application context's OpenGL-available
// word and frees the six clip planes. Answers the word.
int16_t SYS_DetectPlatform(int16_t flag = 1);
// A sub-rectangle of the window (pixels, y downwards) that frames draw into; left -1 switches
// it off.
void SYS_SetSubViewport(int16_t left, int16_t top, int16_t right, int16_t bottom);
bool SYS_GetSubViewport(int16_t* left, int16_t* top, int16_t* right, int16_t* bottom);

// True when OpenGL calls may be made: the available word is set and a context is current.
bool SYS_GLReady();

// Errors of the OpenGL layer: logged at once, shown (through the alert sink) at most once per
// kind, never while a frame is open; held back until the frame ends.
void SYS_ShowLastError(const char* title);
// Shows what was held back (called at the frame's end; nothing inside a frame).
void SYS_FlushErrors();

// ---- state -----------------------------------------------------------------------------------

// Change a capability only when it differs; answer the previous state (non-zero: enabled).
int16_t SYS_EnableState(uint32_t capability);
int16_t SYS_DisableState(uint32_t capability);
void SYS_PushMatrix();
void SYS_PopMatrix();

// User clip planes: index 0-5 with set non-zero stores and loads the equation (not enabled);
// set 0 frees and disables all six.
void SYS_SetClipPlane(int16_t index, const double equation[4], int16_t set);
// The stored equation and whether the plane is in use.
bool SYS_GetClipPlane(int16_t index, double equation[4]);
// GL_MAX_CLIP_PLANES (0 without OpenGL).
int16_t SYS_GetMaxClipPlanes();
bool SYS_IsClipPlaneEnabled(int16_t i);
void SYS_EnableClipPlane(int16_t i);
void SYS_DisableClipPlane(int16_t i);

// The OpenGL colour (R, G, B, current alpha); the colour is remembered as the saved colour.
// 1, or 0 without OpenGL.
int16_t SYS_SetColor(const RGB8* colour);
RGB8 SYS_GetSavedColor();
bool SYS_IsColorDirty();
// Alpha of a transparency percentage: (1 - p / 100) * 255, truncated.
uint8_t SYS_AlphaOfPercent(double percent);
void SYS_SetAlphaA(double percent);
void SYS_SetAlphaB(double percent);
void SYS_SetAlphaC(double percent);
void SYS_UseAlphaA();
void SYS_UseAlphaB();
void SYS_UseAlphaC();
uint8_t SYS_GetAlphaB();
uint8_t SYS_GetCurrentAlpha();
void SYS_SetCurrentAlpha(uint8_t alpha);
// Blending and alpha test off (opaque) or on, depth writes as opaque; only inside a frame.
void SYS_SetTransparencyState(int16_t opaque);
// Stores the width; with OpenGL sets it and answers the previous width, else 0.
int16_t SYS_SetLineWidth(int16_t width);
int16_t SYS_GetLineWidth();
// 1 enables stippling, anything else disables it. 1, or 0 without OpenGL.
int16_t SYS_SetLineStipple(int16_t on);
// Anti-aliased lines when the display settings ask for them.
void SYS_SetLineSmoothing(int16_t on);
void SYS_SetDepthTest(int16_t on);
// 1, 7, 8, 9 lighting off, 2-6 on (answer 1); other modes change nothing (answer 0).
int16_t SYS_SetLightingForMode(int16_t mode);

// ---- frame -----------------------------------------------------------------------------------

// 1 opens a frame (answers Init3DDraw), 2 ends it, 3 the frame hook, 4 / 5 set / clear the
// no-wait flag; 0 without OpenGL, else 1.
int16_t SYS_3DCommand(int16_t code, ViewClass* view, int16_t mode);
// Opens a frame for the view in the display mode: 1 when open, 0 when nothing may be drawn.
int16_t Init3DDraw(ViewClass* view, int16_t mode);
// Reads the frame back into the window and selects the drawing window again.
void SYS_EndFrame();
// Hands what the open frame drew so far to OpenGL, which draws it while the program goes on
// with the frame (on llvmpipe its threads fill the pixels meanwhile); ends an open triangle
// batch. Nothing without OpenGL.
void SYS_DrawSoFar();
void SYS_DrawGradientBackground(const RGB8* top, const RGB8* bottom);
// The frame's view direction (refPt - eyePt) used to turn normals to the viewer.
Pt3D SYS_GetViewDirection();
void SYS_SetViewDirection(const Pt3D& direction);
int16_t SYS_GetNoWait();

// ---- lights ----------------------------------------------------------------------------------

int32_t SYS_GetMaxLights();
// Disables every light, no light used, light-model ambient black.
void SYS_ResetLights();
// One light entity to OpenGL; 1 when something was set (lighting then on).
int16_t SYS_SetupLights(const LightClass* light);
// Fall-off kind 1-5 to the attenuation factors; other kinds write nothing.
void SYS_FalloffToAttenuation(int16_t falloff, float* constant, float* linear, float* quadratic);
int32_t SYS_GetLightsUsed();

// ---- primitives ------------------------------------------------------------------------------

// Draw kinds besides display modes.
constexpr int16_t DRAW_KIND_FLAT = 2;
constexpr int16_t DRAW_KIND_HIDDEN = 7;
constexpr int16_t DRAW_KIND_VERTEX_COLOURS = 38;

// Facets over float vertex and normal arrays; every index is checked against its count (a
// facet with a bad index is skipped and logged once). 1 when drawn, 0 without OpenGL or arrays.
// A cache's facets take each corner's normal at its vertex index, a mesh's its own.
int16_t SYS_DrawFacets(const FacetView& facets, int32_t facetCount, const DPt3D* vertices,
                       int32_t vertexCount, DPt3D* normals, int16_t normalMode,
                       int32_t normalCount, int16_t drawKind, const uint8_t* colours,
                       int16_t cull);
int16_t SYS_DrawFacets(const MeshFace* facets, int32_t facetCount, const DPt3D* vertices,
                       int32_t vertexCount, DPt3D* normals, int16_t normalMode,
                       int32_t normalCount, int16_t drawKind, const uint8_t* colours,
                       int16_t cull);
// Indexed triangles: three floats of position and of normal per vertex, three indices a
// triangle. With a serial (not 0) the arrays are kept in OpenGL buffers under it, made on the
// first draw of that serial and let go once DisplayArrays::TakeReleased names it; *uploaded is
// set when buffers hold them. Without buffers (serial 0, or no OpenGL 1.5) they are drawn from
// the arrays. Either way the normals reach OpenGL as three shorts (scaled by 32767), which
// buffers keep in half the memory of floats. Kept triangles that bound a volume, wound
// outwards, have their back faces culled whatever `cull` says while nothing could show them
// (an orthographic view, opaque, no clip plane on). Answers 1.
int16_t SYS_DrawIndexedTriangles(uint64_t serial, int32_t vertexCount, const float* positions,
                                 const float* normals, int32_t indexCount,
                                 const uint32_t* indices, int16_t cull, uint8_t* uploaded);
// A build of indexed triangles as SYS_DrawIndexedTriangles takes it.
struct SYS_TriangleBuild {
    uint64_t serial = 0;
    int32_t vertexCount = 0;
    const float* positions = nullptr;
    const float* normals = nullptr;
    int32_t indexCount = 0;
    const uint32_t* indices = nullptr;
};
// Whether a still frame may still make the builds it draws ready ahead of their draws (once
// a frame, and not while the view moves or with the preparation off).
bool SYS_TriangleBuildsDue();
// Makes the bytes of builds OpenGL does not hold yet ready several at a time, so that the
// frame's draws that upload them only hand them over (the same bytes and the same closed test
// as a draw makes alone); the arrays must stay as they are until the frame ends, which lets go
// of what no draw took. Counts as the frame's preparation however few the builds are (a handful
// is left to the draws).
void SYS_PrepareTriangleBuilds(const std::vector<SYS_TriangleBuild>& builds);
// What a frame's start and end do: let go of prepared builds no draw took.
void SYS_DropPreparedTriangleBuilds();
// The preparation on (the default) or off, and how many prepared builds draws took (test aids).
void SYS_SetTriangleBuildPreparation(bool on);
size_t SYS_PreparedTriangleBuildsTaken();
// Builds of indexed triangles kept in buffers (the benchmarks and tests look).
size_t SYS_KeptTriangleBuffers();
// OpenGL buffer objects that hold them: builds share a few large ones, a build larger than
// those has one of its own.
size_t SYS_TriangleBufferObjects();
// Whether the triangles kept under the serial hold their positions as shorts in their own box
// (where rounding to its steps moves no corner by more than an eighth of how far the triangles
// stand off the surface they show, and they were not first drawn while the view moved); else
// as floats.
bool SYS_KeepsShortPositions(uint64_t serial);
// Whether OpenGL buffers of the current share group hold the triangles kept under the serial
// (not after the group's last context went, nor once DisplayArrays::TakeReleased named it).
bool SYS_KeepsTriangles(uint64_t serial);
// vertexCount / 3 triangles from flat arrays of three floats per vertex. Answers 1.
int16_t SYS_DrawTriangleArrays(int32_t vertexCount, const float* positions, const float* normals,
                               const uint8_t* colours, int16_t cull, const void* entity);
// Set by the plane-surface drawing while it chooses the culled face itself.
void SYS_SetCallerCulling(uint8_t on);
int16_t SYS_DrawPolylineF(const DPt3D* points, int32_t count);
int16_t SYS_DrawPolyline(const Pt3D* points, int32_t count);
// While a line batch is open, the polylines drawn one after another in the same colour, alpha,
// smoothing and depth test are kept and drawn together as separate segments (the same pixels as
// their strips) when any of those changes, when anything else is drawn or the matrix or line
// width changes, and when the batch ends. Each polyline of a drawing would otherwise cost
// OpenGL a draw of its own in a state changed for it.
// count separate segments, x, y, z of both ends of each: drawn as a strip's segments are (the
// same pixels), or kept in the open line batch.
int16_t SYS_DrawLineSegmentsF(const float* ends, int32_t count);
void SYS_BeginLineBatch();
void SYS_EndLineBatch();
bool SYS_LineBatchOpen();
// The draws line batches made so far (the benchmarks and tests look).
size_t SYS_LineBatchDraws();
// While the view moves, the indexed triangles of solids kept in buffers with float positions
// are gathered from here on and drawn with as few calls as their buffers, colours and culling
// allow; SYS_DrawSoFar, SYS_EndFrame and any other drawing or change of state draw them
// first. Nothing while the view is still or without OpenGL.
void SYS_BeginTriangleBatch();
// The calls triangle batches made so far, and the triangles facing away they did not send to
// OpenGL (the benchmarks and tests look).
size_t SYS_TriangleBatchDraws();
uint64_t SYS_TrianglesLeftOut();
int16_t SYS_TranslateModel(const Pt3D& vector, int16_t sign);
int16_t SYS_DrawPoint(int16_t size, const Pt3D& point);
void SYS_DrawPointRow(int32_t count, Pt3D* point, double dx, double dy, double dz);
// Kinds 10 plus, 11 cross, 12 circle, 13 square; others set the raster position only.
int16_t SYS_DrawMarkerBitmap(int16_t kind, const Pt3D& point);
// Whether glLockArraysEXT / glUnlockArraysEXT are used.
bool SYS_HasArrayLock();

// ---- glyphs ----------------------------------------------------------------------------------

void SYS_DrawArrow3D(const Pt3D& tail, const Pt3D& reference, const Pt3D& arrow, double radius);
void SYS_DrawRotationArrow(const Pt3D& centre, const Pt3D& axis, const Pt3D& start,
                           double radius);
// The passes of a section cap at the user clip plane `plane` (0-5; another index cuts nothing):
// 1 counts the back faces of what is drawn next into a cleared stencil buffer (colour, blending
// and lighting off, only the plane's own cut), 2 takes its front faces off again, 3 lets
// through only where the count is 1 (colour on, the other cuts back, the plane's own off, the
// cap colour's default magenta, lighting for the display mode), 4 gives back what pass 1
// found. A pass out of turn does nothing.
void SYS_SectionCapPass(int16_t pass, int16_t plane, int16_t displayMode);
// The quadrilateral depth tested and written, blending off (the states are put back after).
void SYS_DrawOpaqueQuad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d,
                        const Pt3D* normal);
// The quad in the current colour with the second alpha value (highlighted) or the third,
// blended over what is drawn and leaving the depth buffer as it was; blending, depth writes and
// the alpha are put back.
void SYS_DrawTranslucentQuad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d,
                             const Pt3D* normal, bool highlighted = false);
void SYS_DrawQuad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d,
                  const Pt3D* normal);
void SYS_DrawTriangle(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D* normal);
Pt3D SYS_PerpendicularOf(const Pt3D& point, const Pt3D& vector);

// Back to the state at load (tests): contexts released, module values reset.
void SYS_ResetModuleState();

// Parts of OpenGL's drawing state kept when made and given back when it goes, as a
// glPushAttrib of the matching bits and its glPopAttrib would, without the attribute stack
// (an implementation may keep a large entry of it for the context's life once it is used).
class SYS_KeptState {
public:
    enum Part : uint8_t {
        // lighting, depth test, blending, 2D textures, alpha test, culling, colour material
        kEnables = 1,
        kDepth = 2,     // depth test, function and writes
        kColour = 4,    // blending and its functions, the alpha test and its function
        kLighting = 8,  // lighting, colour material, the shade model
        kTexture = 16,  // the 2D texture bound and the texture environment's mode
        kCurrent = 32,  // the current colour and matrix mode
    };
    explicit SYS_KeptState(uint8_t parts);
    ~SYS_KeptState();
    SYS_KeptState(const SYS_KeptState&) = delete;
    SYS_KeptState& operator=(const SYS_KeptState&) = delete;

private:
    static constexpr int kCapabilities = 7;
    uint8_t parts_;
    uint8_t enabled_[kCapabilities] = {};
    uint8_t depthMask_ = 1;
    int32_t depthFunc_ = 0, blend_[4] = {}, alphaFunc_ = 0, shadeModel_ = 0, binding_ = 0,
            envMode_ = 0;
    float alphaRef_ = 0.0f;
    float colour_[4] = {1, 1, 1, 1};
    int32_t matrixMode_ = 0;
};
