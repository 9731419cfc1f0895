// The OpenGL frame of a view: the frame command, the set-up (projection, camera, lights,
// material, background, clip planes), the read-back at its end, and the background pictures.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "display/frame_window.h"
#include "display/light_list.h"
#include "display/render_options.h"
#include "display/gl/sys_gl.h"
#include "display/gl/sys_gl_internal.h"
#include "drafting/pict_class.h"
#include "platform/plat/gl_context.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/prefs_view_link.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_camera.h"
#include "views/view_class.h"

using sysgl::S;

namespace {

qenColorPrefsGroup* ColourPrefs() { return gPrefsStore ? gPrefsStore->ColorGroup() : nullptr; }

// The state a background quad changes, kept and given back by hand (no attribute stack).
constexpr uint8_t kBackgroundState = SYS_KeptState::kEnables | SYS_KeptState::kDepth |
                                     SYS_KeptState::kLighting | SYS_KeptState::kTexture |
                                     SYS_KeptState::kCurrent;

// The OpenGL side of pictures: textures, the background quad and pictures at their corners.
class GlPictureOps : public PictTextureOps {
public:
    bool Bind(PictClass* p, bool environment) override {
        if (!SYS_GLReady() || !p || p->Width() <= 0 || p->Height() <= 0)
            return false;
        if (p->texture) {
            glBindTexture(GL_TEXTURE_2D, p->texture);
            return true;
        }
        // The texture is a copy made for the upload; the picture's pixels stay as they are. An
        // environment map's is opaque: the drawing lays it on by the layer's alpha of the moment.
        PictTextureImage image;
        if (!p->TextureImage(environment ? 255 : -1, &image))
            return false;
        GLuint name = 0;
        glGenTextures(1, &name);
        if (!name)
            return false;
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        GLint proxyW = 0, proxyH = 0;
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyW);
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &proxyH);
        bool loaded = true;
        if (proxyW > 0 && proxyH > 0) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, image.texels.data());
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            loaded = gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, image.width, image.height, GL_RGBA,
                                       GL_UNSIGNED_BYTE, image.texels.data()) == 0;
        }
        if (!loaded) {
            glBindTexture(GL_TEXTURE_2D, 0);
            glDeleteTextures(1, &name);
            return false;
        }
        p->texture = name;
        return true;
    }
    void Release(uint32_t texture) override {
        if (SYS_GLReady() && texture) {
            const GLuint name = texture;
            glDeleteTextures(1, &name);
        }
    }
    void DrawBackground(PictClass* p) override {
        if (!SYS_GLReady())
            return;
        const SYS_KeptState kept(kBackgroundState);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluOrtho2D(0, 1, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glDepthMask(GL_FALSE);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        float s = 1, t = 1;
        if (p->BindTexture(&s, &t)) {
            glEnable(GL_TEXTURE_2D);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glBegin(GL_QUADS);
            // Texture rows run from the picture's top row; the window's top is y = 1.
            glTexCoord2f(0, t); glVertex2f(0, 0);
            glTexCoord2f(s, t); glVertex2f(1, 0);
            glTexCoord2f(s, 0); glVertex2f(1, 1);
            glTexCoord2f(0, 0); glVertex2f(0, 1);
            glEnd();
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    void DrawQuad(PictClass* p, const Pt3D c[4]) override {
        if (!SYS_GLReady())
            return;
        float s = 1, t = 1;
        const SYS_KeptState kept(SYS_KeptState::kEnables | SYS_KeptState::kDepth |
                                 SYS_KeptState::kColour | SYS_KeptState::kLighting |
                                 SYS_KeptState::kTexture);
        if (!p->BindTexture(&s, &t))
            return;
        const Pt3D a = c[1] - c[2], b = c[0] - c[2];
        Pt3D n = a.Cross(b);
        const double len = n.Length();
        if (len > 0)
            n = n * (1.0 / len);
        // Pixels of the colour key are cut by the alpha test.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.5f);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glShadeModel(GL_SMOOTH);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBegin(GL_QUADS);
        glNormal3d(n.x, n.y, n.z);
        // Corner 2 is the picture's top left: the texture's first row.
        glTexCoord2f(0, t); glVertex3d(c[0].x, c[0].y, c[0].z);
        glTexCoord2f(s, t); glVertex3d(c[3].x, c[3].y, c[3].z);
        glTexCoord2f(s, 0); glVertex3d(c[1].x, c[1].y, c[1].z);
        glTexCoord2f(0, 0); glVertex3d(c[2].x, c[2].y, c[2].z);
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    void DrawBitmap(PictClass* p, int left, int top, int right, int bottom) override {
        if (!p || p->Width() <= 0 || p->Height() <= 0)
            return;
        if (!p->bitmap) {
            // A copy of the pixels in the device's order (blue, green, red), rows from the top.
            const std::vector<uint8_t>& rgba = p->Pixels();
            std::vector<uint8_t> bits(rgba.size());
            for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
                bits[i] = rgba[i + 2];
                bits[i + 1] = rgba[i + 1];
                bits[i + 2] = rgba[i];
                bits[i + 3] = 0;
            }
            p->bitmap = w32::CreateBitmap(p->Width(), p->Height(), 1, 32, bits.data());
            if (!p->bitmap)
                return;
        }
        const auto clamp16 = [](int v) {
            return static_cast<int16_t>(std::clamp(v, -32000, 32000));
        };
        W2D_DrawBitmap(2, clamp16(left), clamp16(top), clamp16(right), clamp16(bottom),
                       reinterpret_cast<intptr_t>(static_cast<w32::HBITMAP>(p->bitmap)), 0);
    }
    void ReleaseBitmap(void* bitmap) override {
        if (bitmap)
            w32::DeleteObject(static_cast<w32::HBITMAP>(bitmap));
    }
};

// The colour preferences' background picture: loaded once when none is held (a file that
// failed is not tried again until the name changes); the group owns it.
PictClass* HeldBackgroundPicture() {
    static std::string triedName;
    qenColorPrefsGroup* prefs = ColourPrefs();
    if (!prefs)
        return nullptr;
    const std::string name = prefs->GetBackgroundImageFile();
    if (!prefs->GetBackgroundImage() && !name.empty() && name != triedName) {
        triedName = name;
        prefs->LoadBackgroundImage();
    }
    const ::BackgroundPicture* picture = prefs->GetBackgroundImage();
    return picture && !picture->LoadFailed() ? picture->Picture() : nullptr;
}

void GlColourOf(const RGB8& c, float out[3]) {
    out[0] = c.red / 255.0f;
    out[1] = c.green / 255.0f;
    out[2] = c.blue / 255.0f;
}

}  // namespace

namespace sysgl {

void InstallPictureOps() {
    static GlPictureOps ops;
    PictClass_InstallTextureOps(&ops);
}

uint8_t& TextureAlphaRef() {
    static uint8_t alpha = 128;
    return alpha;
}
uint8_t TextureAlpha() { return TextureAlphaRef(); }

bool KeepsSortedFrames() {
    State& s = S();
    if (s.keepsSortedFrames < 0) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        s.keepsSortedFrames = renderer && std::strstr(renderer, "llvmpipe") ? 1 : 0;
    }
    return s.keepsSortedFrames == 1;
}

// llvmpipe sorts a frame's triangles and lines into the screen's tiles in batches of up to
// 36 MB, and a batch keeps its memory after it was drawn until it is taken again for later
// drawing, always the first one not busy: after a large frame tens of MB stay held by batches
// that nothing takes. Each empty triangle sent on its own takes the next batch (the ones
// before are still busy with the empty ones sent just before it) and so lets its memory go.
// The triangle has no area, so no pixel changes; it lies at the middle of the view volume
// and nothing culls it, so that it does reach the tiles.
void LetGoOfSortedFrame() {
    if (!KeepsSortedFrames())
        return;
    // The state changed is kept and given back by hand (a glPushAttrib would keep an
    // attribute-stack entry of megabytes for the context's life).
    const GLboolean cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean stipple = glIsEnabled(GL_POLYGON_STIPPLE);
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    const int16_t planes = std::min<int16_t>(SYS_GetMaxClipPlanes(), 32);
    uint32_t planesOn = 0;
    for (int16_t i = 0; i < planes; ++i)
        if (glIsEnabled(GL_CLIP_PLANE0 + i)) {
            planesOn |= 1u << i;
            glDisable(GL_CLIP_PLANE0 + i);
        }
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_STIPPLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (int i = 0; i < kSortedBatchesLetGo; ++i) {
        glBegin(GL_TRIANGLES);
        for (int k = 0; k < 3; ++k)
            glVertex3f(0.0f, 0.0f, 0.0f);
        glEnd();
        glFlush();
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    for (int16_t i = 0; i < planes; ++i)
        if (planesOn & (1u << i))
            glEnable(GL_CLIP_PLANE0 + i);
    if (cull)
        glEnable(GL_CULL_FACE);
    if (stipple)
        glEnable(GL_POLYGON_STIPPLE);
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

void LookUpArrayLock() {
    State& s = S();
    if (s.lockLooked || !SYS_GLReady())
        return;
    s.lockLooked = true;
    plat::GlContext* c = plat::GlContext::Current();
    if (!c->HasExtension("GL_EXT_compiled_vertex_array"))
        return;
    s.lockArrays = reinterpret_cast<void (*)(int, int)>(
        plat::GlContext::ProcAddress("glLockArraysEXT"));
    s.unlockArrays = reinterpret_cast<void (*)()>(
        plat::GlContext::ProcAddress("glUnlockArraysEXT"));
}

}  // namespace sysgl

int16_t SYS_3DCommand(int16_t code, ViewClass* view, int16_t mode) {
    if (!gAppContext || !gAppContext->glAvailable)
        return 0;
    switch (code) {
    case 1: return Init3DDraw(view, mode);
    case 2: SYS_EndFrame(); break;
    case 3: break;  // the frame hook: nothing to do
    case 4: S().noWait = 1; break;
    case 5: S().noWait = 0; break;
    default: break;
    }
    return 1;
}

int16_t Init3DDraw(ViewClass* view, int16_t mode) {
    sysgl::State& s = S();
    if (!view || !gAppContext || !gAppContext->glAvailable)
        return 0;
    sysgl::InstallPictureOps();
    if (!s.currentWindow) {
        const w32::HWND client = Win_MdiClient();
        if (client)
            s.currentWindow = reinterpret_cast<w32::HWND>(
                w32::SendMessageA(client, w32::WM_MDIGETACTIVE, 0, 0));
    }
    const w32::HWND window = s.currentWindow;
    if (!gStartupDone || !window || !w32::IsWindow(window) || w32::IsIconic(window) ||
        !w32::IsWindowEnabled(window))
        return 0;
    // What was drawn since the screen last took it (the last frame of a drag and its
    // feedback, with work such as silhouettes before the next frame) is shown before this
    // frame is drawn over it.
    plat::GlContext::PresentDrawn();
    plat::GlContext* context = SYS_GetWindowContext(window);
    if (!context || !context->MakeCurrent()) {
        // Nothing is drawn with whatever context happens to be current.
        SYS_ShowLastError("Init3DDraw::wglMakeCurrent");
        return 0;
    }
    const int width = context->Width();
    const int height = context->Height();
    sysgl::LookUpArrayLock();
    s.viewDirection = view->refPt - view->eyePt;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    double xmin, xmax, ymin, ymax, z;
    if (s.subViewport) {
        xmin = view->viewMin.x;
        ymin = view->viewMin.y;
        xmax = view->viewMax.x;
        ymax = view->viewMax.y;
        glViewport(s.subLeft, height - s.subBottom, s.subRight - s.subLeft,
                   s.subBottom - s.subTop);
    } else {
        double y0, y1;
        view->PixelToView(0, 0, &xmin, &y0, &z);
        view->PixelToView(static_cast<int16_t>(width), static_cast<int16_t>(height), &xmax, &y1,
                          &z);
        ymin = std::min(y0, y1);
        ymax = std::max(y0, y1);
        glViewport(0, 0, width, height);
    }
    Pt3D eye, ref;
    double nearDist = 0.1, farDist = 1000.0;
    const int16_t perspective = view->IsPerspective();
    view->GetPerspectiveParams(&eye, &ref, &nearDist, &farDist, perspective);
    if (perspective) {
        // The projection picking, snapping and the overlays use, from the eye the silhouettes
        // are seen from.
        double frustum[4];
        View_PerspectiveFrustum(*view, xmin, xmax, ymin, ymax, nearDist, frustum, &eye, &ref);
        if (frustum[0] < frustum[1] && frustum[2] < frustum[3])  // not a window of no size
            glFrustum(frustum[0], frustum[1], frustum[2], frustum[3], nearDist, farDist);
    } else {
        glOrtho(xmin, xmax, ymin, ymax, nearDist, farDist);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, ref.x, ref.y, ref.z, view->upPt.x, view->upPt.y,
              view->upPt.z);

    if (mode != 7 && mode != 9)
        LIGHT_BuildLightList(1);
    glShadeModel(mode == 2 || mode == 7 ? GL_FLAT : GL_SMOOTH);
    const bool phong = mode == 5 || mode == 6;
    const GLfloat specular[4] = {phong ? 1.0f : 0.0f, phong ? 1.0f : 0.0f, phong ? 1.0f : 0.0f,
                                 phong ? 1.0f : 0.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, phong ? 25.0f : 0.0f);

    if (s.subViewport) {
        // A drawing view's own view: its frame is cleared to the background and nothing else.
        qenColorPrefsGroup* prefs = ColourPrefs();
        float c[3] = {1.0f, 1.0f, 1.0f};
        if (prefs)
            GlColourOf(*prefs->GetBackground(), c);
        glEnable(GL_SCISSOR_TEST);
        glScissor(s.subLeft, height - s.subBottom, s.subRight - s.subLeft, s.subBottom - s.subTop);
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view->viewKind == 0) {
        qenColorPrefsGroup* prefs = ColourPrefs();
        float c[3] = {1.0f, 1.0f, 1.0f};
        if (prefs)
            GlColourOf(*prefs->GetBackground(), c);
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        PictClass* picture = prefs && prefs->IsBackgroundImageEnabled() ? HeldBackgroundPicture()
                                                                         : nullptr;
        if (picture)
            picture->DrawGeometry(7);
        else if (prefs && prefs->IsGradientEnabled())
            {
            RGB8 top, bottom;
            prefs->GetGradientColors(&top, &bottom);
            SYS_DrawGradientBackground(&top, &bottom);
        }
    }

    glPointSize(3.0f);
    sysgl::SetGlLineWidth(1);
    SYS_SetLineStipple(0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    SYS_SetLineSmoothing(0);
    for (int i = 0; i < 6; ++i) {
        if (gRenderOptions && gRenderOptions->UseClipPlanes && s.clip[i].inUse) {
            glClipPlane(GL_CLIP_PLANE0 + i, s.clip[i].equation);
            glEnable(GL_CLIP_PLANE0 + i);
        } else {
            glDisable(GL_CLIP_PLANE0 + i);
        }
    }
    s.inFrame = true;
    s.trianglesNotHanded = 0;
    SYS_DropPreparedTriangleBuilds();
    return 1;
}

void SYS_EndFrame() {
    SYS_EndLineBatch();
    S().triangleBatch.open = false;
    sysgl::State& s = S();
    plat::GlContext* context = plat::GlContext::Current();
    if (context && SYS_GLReady()) {
        if (!s.noWait)
            glFinish();
        if (s.subViewport) {
            glDisable(GL_SCISSOR_TEST);
            context->SwapBuffersPart(s.subLeft, s.subTop, s.subRight, s.subBottom);
        } else {
            context->SwapBuffers();
        }
        if (!(gRenderOptions && gRenderOptions->InMotion))
            sysgl::LetGoOfSortedFrame();
    }
    s.inFrame = false;
    SYS_DropPreparedTriangleBuilds();
    if (gAppContext && gAppContext->activeWindow > 0)
        SelectDrawWindow(gAppContext->activeWindow, 0);
    SYS_FlushErrors();
}

void SYS_DrawSoFar() {
    sysgl::FlushLineBatch();
    S().triangleBatch.open = false;
    S().trianglesNotHanded = 0;
    if (SYS_GLReady())
        glFlush();
}

void SYS_DrawGradientBackground(const RGB8* top, const RGB8* bottom) {
    if (!SYS_GLReady() || !top || !bottom)
        return;
    const SYS_KeptState kept(kBackgroundState);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDepthMask(GL_FALSE);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3ub(bottom->red, bottom->green, bottom->blue);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glColor3ub(top->red, top->green, top->blue);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

Pt3D SYS_GetViewDirection() { return S().viewDirection; }
void SYS_SetViewDirection(const Pt3D& direction) { S().viewDirection = direction; }
int16_t SYS_GetNoWait() { return S().noWait; }
