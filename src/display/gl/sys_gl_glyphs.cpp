// The two lit direction glyphs of plane-surface handles: a straight arrow and a circular arrow.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <vector>

#include "display/gl/sys_gl.h"

namespace {

// A vector of length 1e-14 or less comes back unchanged instead of being divided by almost
// nothing, so the result has length 1 only for longer input.
Pt3D Unit(const Pt3D& v) {
    const double len = v.Length();
    return len > 1e-14 ? v / len : v;
}

// v rotated by angle (degrees) about the unit axis a.
Pt3D RotateVector(const Pt3D& v, const Pt3D& a, double angle) {
    // Rodrigues' formula, which holds only while a has length 1. Turning (1, 0, 0) by 90 degrees
    // about (0, 0, 1) gives c = 0 and s = 1, so only the cross product is left and the result is
    // (0, 1, 0).
    const double r = angle * M_PI / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    return v * c + a.Cross(v) * s + a * (a.Dot(v) * (1.0 - c));
}

Pt3D RotatePoint(const Pt3D& p, const Pt3D& centre, const Pt3D& axis, double angle) {
    return centre + RotateVector(p - centre, axis, angle);
}

void Normal(const Pt3D& n) {
    glNormal3d(n.x, n.y, n.z);
}

void Vertex(const Pt3D& p) { glVertex3d(p.x, p.y, p.z); }

// Column-major matrix of a frame (x, y, z axes) at the origin.
void MultFrame(const Pt3D& x, const Pt3D& y, const Pt3D& z) {
    // Each axis fills one column, so local z lands on the z argument. SYS_DrawArrow3D relies on
    // this, because gluCylinder builds along local z.
    const GLdouble m[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
    glMultMatrixd(m);
}

}  // namespace

// Crosses v with the coordinate axis along which v is smallest, the one farthest from parallel, so
// the product cannot vanish for a usable v. For (0, 0, 5) the tie goes to x and the result is (0,
// 5, 0): not of unit length, so callers scale it. A zero v gives a zero vector.
Pt3D SYS_PerpendicularOf(const Pt3D&, const Pt3D& v) {
    if (v.Length() < 1e-14)
        return Pt3D(0, 0, 0);
    const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    const Pt3D other = ax <= ay && ax <= az ? Pt3D(1, 0, 0)
                       : ay <= az           ? Pt3D(0, 1, 0)
                                            : Pt3D(0, 0, 1);
    return v.Cross(other);
}

void SYS_DrawQuad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d,
                  const Pt3D* normal) {
    if (!SYS_GLReady())
        return;
    // With culling off the quad shows from both sides, whichever way its corners run. Without a
    // normal, the one current in OpenGL applies.
    const GLboolean culled = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    if (normal)
        Normal(*normal);
    Vertex(a);
    Vertex(b);
    Vertex(c);
    Vertex(d);
    glEnd();
    if (culled)
        glEnable(GL_CULL_FACE);
}

void SYS_DrawTranslucentQuad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d,
                             const Pt3D* normal, bool highlighted) {
    if (!SYS_GLReady())
        return;
    // Read before SYS_UseAlphaB or SYS_UseAlphaC is called, so that the caller's alpha can be put
    // back at the end.
    const uint8_t alpha = SYS_GetCurrentAlpha();
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    const int16_t blended = SYS_EnableState(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The quad leaves no depth behind, so things drawn later behind it still show through.
    glDepthMask(GL_FALSE);
    if (highlighted)
        SYS_UseAlphaB();
    else
        SYS_UseAlphaC();
    GLfloat colour[4] = {0, 0, 0, 1};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // Keeps the current red, green and blue and replaces only the alpha; an alpha of 128 becomes
    // about 0.5.
    glColor4f(colour[0], colour[1], colour[2], SYS_GetCurrentAlpha() / 255.0f);
    SYS_DrawQuad(a, b, c, d, normal);
    glColor4f(colour[0], colour[1], colour[2], alpha / 255.0f);
    SYS_SetCurrentAlpha(alpha);
    glDepthMask(depthWrites);
    if (!blended)
        SYS_DisableState(GL_BLEND);
}

void SYS_DrawOpaqueQuad(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& d,
                        const Pt3D* normal) {
    if (!SYS_GLReady())
        return;
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    const GLboolean tested = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blended = glIsEnabled(GL_BLEND);
    // OpenGL writes no depth while the depth test is off, even with the mask set, so both are
    // switched on here.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    SYS_DrawQuad(a, b, c, d, normal);
    if (blended)
        glEnable(GL_BLEND);
    if (!tested)
        glDisable(GL_DEPTH_TEST);
    glDepthMask(depthWrites);
}

void SYS_DrawTriangle(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D* normal) {
    if (!SYS_GLReady())
        return;
    const GLboolean culled = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glBegin(GL_TRIANGLES);
    if (normal)
        Normal(*normal);
    Vertex(a);
    Vertex(b);
    Vertex(c);
    glEnd();
    if (culled)
        glEnable(GL_CULL_FACE);
}

// The shaft has radius a and runs the whole length of arrow; the head starts where it ends and
// adds 3 * a. With a length of 10 and a = 0.5, the glyph reaches 11.5 from tail.
void SYS_DrawArrow3D(const Pt3D& tail, const Pt3D& reference, const Pt3D& arrow, double a) {
    if (!SYS_GLReady() || arrow.Length() < 1e-14)
        return;
    const SYS_KeptState kept(SYS_KeptState::kLighting | SYS_KeptState::kColour |
                             SYS_KeptState::kDepth | SYS_KeptState::kEnables);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    const Pt3D z = Unit(arrow);
    Pt3D x = reference.Cross(z);
    // A reference that is zero or parallel to the arrow gives no usable x axis, so any
    // perpendicular is taken.
    if (x.Length() < 1e-9)
        x = SYS_PerpendicularOf(tail, z);
    x = Unit(x);
    // The order z, x keeps the frame right-handed; the reverse would mirror the shapes.
    const Pt3D y = z.Cross(x);
    GLUquadric* q = gluNewQuadric();
    if (q) {
        const Pt3D tip = tail + arrow;
        glPushMatrix();
        glTranslated(tip.x, tip.y, tip.z);
        MultFrame(x, y, z);
        gluCylinder(q, 2 * a, 0, 3 * a, 20, 20);
        // A disk's normals point along +z by default, here into the head. Flipping them makes the
        // base face the tail, and the setting is turned back before the shaft is drawn.
        gluQuadricOrientation(q, GLU_INSIDE);
        gluDisk(q, 0, 2 * a, 20, 20);
        gluQuadricOrientation(q, GLU_OUTSIDE);
        glPopMatrix();
        glPushMatrix();
        glTranslated(tail.x, tail.y, tail.z);
        MultFrame(x, y, z);
        gluCylinder(q, a, a, arrow.Length(), 20, 20);
        glPopMatrix();
        gluDeleteQuadric(q);
    }
}

// start gives the direction from centre to the first point. It has to be perpendicular to the axis
// for the path to be a circle of radius R about centre.
void SYS_DrawRotationArrow(const Pt3D& centre, const Pt3D& axisIn, const Pt3D& start, double R) {
    if (!SYS_GLReady() || R == 0.0 || start.Length() < 1e-14 || axisIn.Length() < 1e-14)
        return;
    const Pt3D axis = Unit(axisIn);
    const SYS_KeptState kept(SYS_KeptState::kLighting | SYS_KeptState::kColour |
                             SYS_KeptState::kDepth | SYS_KeptState::kEnables);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    // Forty steps of 9 degrees make a full turn, so p[40] falls on p[0] again and p[30] lies at
    // 270 degrees. The tangents t come from the neighbours on both sides, which is why the points
    // past the drawn part are needed too.
    std::vector<Pt3D> p(41), t(41);
    p[0] = centre + Unit(start) * R;
    for (int i = 1; i <= 40; ++i)
        p[i] = RotatePoint(p[i - 1], centre, axis, 9.0);
    for (int i = 1; i <= 39; ++i)
        t[i] = Unit(p[i + 1] - p[i - 1]);
    t[0] = Unit(p[1] - p[39]);
    t[40] = t[0];
    // Tube along the first three quarters of the circle.
    const double tube = R / 6.0;
    // Twenty points around p[k], 18 degrees apart. The first lies on the outer side of the circle
    // for each k, so equal indices of neighbouring rings match and the tube does not twist.
    auto ring = [&](int k) {
        std::vector<Pt3D> r(20);
        Pt3D offset = t[k].Cross(axis);
        offset = Unit(offset) * tube;
        for (int j = 0; j < 20; ++j)
            r[j] = p[k] + RotateVector(offset, t[k], 18.0 * j);
        return r;
    };
    for (int k = 0; k < 30; ++k) {
        const std::vector<Pt3D> r0 = ring(k), r1 = ring(k + 1);
        for (int j = 0; j < 20; ++j) {
            const int j1 = (j + 1) % 20;
            // One normal per facet, from the centre line through the middle of the facet's edge on
            // ring k.
            const Pt3D n = Unit((r0[j] + r0[j1]) * 0.5 - p[k]);
            SYS_DrawQuad(r0[j], r0[j1], r1[j1], r1[j], &n);
        }
    }
    {
        // Closes both ends of the tube with fans of triangles around p[0] and p[30].
        const std::vector<Pt3D> r0 = ring(0), r30 = ring(30);
        const Pt3D n0 = -t[0];
        const Pt3D n30 = Unit(p[30] - p[29]);
        for (int j = 0; j < 20; ++j) {
            const int j1 = (j + 1) % 20;
            SYS_DrawTriangle(p[0], r0[j1], r0[j], &n0);
            SYS_DrawTriangle(p[30], r30[j], r30[j1], &n30);
        }
    }
    // Cone head at p(30) pointing on along the rotation.
    const Pt3D base = p[30];
    // The head is R long with a base radius of R / 2, three times the tube's. For R = 6 the tube
    // has radius 1, the base 3 and the length is 6.
    const Pt3D tip = base + t[30] * R;
    const Pt3D coneAxis = Unit(tip - base);
    const Pt3D radial = Unit(base - centre) * (R / 2.0);
    // The 21st point repeats the first at 360 degrees, so j + 1 needs no wrapping here, unlike in
    // the rings.
    std::vector<Pt3D> rim(21);
    for (int j = 0; j <= 20; ++j)
        rim[j] = base + RotateVector(radial, coneAxis, 18.0 * j);
    const Pt3D cap = Unit(base - tip);
    for (int j = 0; j < 20; ++j) {
        SYS_DrawTriangle(rim[j], rim[j + 1], base, &cap);
        const Pt3D side = Unit((rim[j] - rim[j + 1]).Cross(tip - rim[j + 1]));
        SYS_DrawTriangle(rim[j + 1], rim[j], tip, &side);
    }
}
