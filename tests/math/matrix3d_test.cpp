// Tests of Matrix3D: records, builders and their type codes, products, inverses, point
// transforms and the linear solver.
#include "math/matrix3d.h"

#include "base/numeric_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>


namespace {

// Exact comparison, though 0.0 and -0.0 pass as equal; the bitwise test further down compares
// memory for that reason.
void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

void ExpectNear(const Pt3D& p, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

Pt3D Apply(const Matrix3D& m, double x, double y, double z) {
    const Pt3D p(x, y, z);
    return TransformPoint(&p, &m);
}

// The expected values are taken as a 4 by 4 reference, so a matrix's own entries can be passed
// too. Without a tolerance the entries must be equal, not just close.
void ExpectEntries(const Matrix3D& m, const double (&want)[4][4], double tol = 0.0) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (tol == 0.0)
                EXPECT_EQ(m.m[i][j], want[i][j]) << i << "," << j;
            else
                EXPECT_NEAR(m.m[i][j], want[i][j], tol) << i << "," << j;
        }
}

const double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// The descriptor is what a matrix records beside its entries and type: scale, angle, two axes and
// an origin. The axes are zero by default, not unit vectors.
void ExpectDefaultDescriptor(const Matrix3D& m) {
    EXPECT_EQ(m.scale, 1.0);
    EXPECT_EQ(m.angle, 0.0);
    ExpectPt(m.xAxis, 0, 0, 0);
    ExpectPt(m.yAxis, 0, 0, 0);
    ExpectPt(m.origin, 0, 0, 0);
}

TEST(Matrix3D, DefaultRecordAndInit) {
    Matrix3D m;
    ExpectEntries(m, kIdentity);
    EXPECT_EQ(m.GetType(), MATRIX_IDENTITY);
    ExpectDefaultDescriptor(m);
    // Entries, type and descriptor are all moved off their defaults first, so that Init has
    // something to undo in each.
    m.Translate(1, 2, 3).Scale(2, 3, 4);
    m.SetAngle(30);
    m.SetXAxis(Pt3D(1, 0, 0));
    m.SetOrigin(Pt3D(5, 5, 5));
    m.SetType(MATRIX_COMBINED);
    m.Init();
    ExpectEntries(m, kIdentity);
    EXPECT_EQ(m.GetType(), MATRIX_IDENTITY);
    ExpectDefaultDescriptor(m);
}

TEST(Matrix3D, EntryOperationsLeaveTheDescriptor) {
    Matrix3D m;
    // The type is set by hand because Translate changes only entries. Two moves by 1 add up to 2
    // in row 3, the translation row.
    m.SetType(MATRIX_TRANSLATION);
    m.Translate(1, 0, 0);
    m.Translate(1, 0, 0);
    EXPECT_EQ(m.m[3][0], 2.0);
    EXPECT_EQ(m.GetType(), MATRIX_TRANSLATION);
    m.Scale(2, 3, 4);  // rows times diag(2, 3, 4, 1), the translation row too
    EXPECT_EQ(m.m[3][0], 4.0);
    EXPECT_EQ(m.m[1][1], 3.0);
    // Of the three factors the descriptor keeps the first, here 2 of (2, 3, 4).
    EXPECT_EQ(m.GetScale(), 2.0);
    m.ScaleUniform(0.5);
    EXPECT_EQ(m.m[3][0], 2.0);
    EXPECT_EQ(m.m[3][3], 1.0);
    // The last factor replaces the recorded one: 0.5, not the product 2 * 0.5 = 1.
    EXPECT_EQ(m.GetScale(), 0.5);
    m.Identity();
    ExpectEntries(m, kIdentity);
    EXPECT_EQ(m.GetType(), MATRIX_IDENTITY);
    EXPECT_EQ(m.GetScale(), 0.5);  // Identity keeps the descriptor

    Matrix3D r;
    // The arguments are cosine and sine. The sine stands at [0][1] before the transposition, so
    // transposing turns the rotation round.
    r.SetRotZ(0.6, 0.8).Transpose();
    EXPECT_EQ(r.m[0][1], -0.8);
    EXPECT_EQ(r.m[1][0], 0.8);
    r.SetRotXBack(0, 1);
    EXPECT_EQ(r.m[1][2], -1.0);
    r.SetRotYBack(0, 1);
    EXPECT_EQ(r.m[2][0], 1.0);

    Matrix3D sum = Matrix3DSum(&r, &r);
    EXPECT_EQ(sum.m[2][0], 2.0);
    // The type is not worked out from the entries: the sum is far from an identity and still
    // carries that code.
    EXPECT_EQ(sum.GetType(), MATRIX_IDENTITY);
    Matrix3D diff = Matrix3DDifference(&sum, &r);
    EXPECT_EQ(diff.m[2][0], 1.0);
    // Entry by entry this is r + r - 2r; at [2][0] it is 1 + 1 - 2.
    diff.AddMatrix(r).SubtractMatrix(sum);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(diff.m[i][j], 0.0);
}

TEST(Matrix3D, ColumnAndRowConstructors) {
    const Pt3D a(1, 2, 3), b(4, 5, 6), c(7, 8, 9);
    // The points become columns, so row 1 starts with a.y = 2 and row 0 ends with c.x = 7. The
    // fourth row and column are those of an identity.
    const Matrix3D cols(&a, &b, &c);
    EXPECT_EQ(cols.GetType(), MATRIX_GENERAL);
    EXPECT_EQ(cols.m[1][0], 2.0);
    EXPECT_EQ(cols.m[0][2], 7.0);
    EXPECT_EQ(cols.m[3][3], 1.0);
    EXPECT_EQ(cols.m[0][3], 0.0);
    const double r0[4] = {1, 2, 3, 4}, r1[4] = {5, 6, 7, 8}, r2[4] = {9, 10, 11, 12},
                 r3[4] = {13, 14, 15, 16};
    const Matrix3D rows(r0, r1, r2, r3);
    EXPECT_EQ(rows.GetType(), MATRIX_GENERAL);
    EXPECT_EQ(rows.m[2][3], 12.0);
    // The rows grow by equal steps and so depend on each other, which makes the determinant zero.
    // The same holds for the columns above.
    EXPECT_EQ(rows.Determinant(), 0.0);
    EXPECT_EQ(cols.Determinant3(), 0.0);
    EXPECT_EQ(Det2x2(1, 2, 3, 4), -2.0);
}

TEST(Matrix3D, AxisConstructorTurnsClockwise) {
    // The axes are numbered 1, 2 and 3 for x, y and z. The sense is opposite to that of
    // MakeAxisRotation, so the two must not be swapped for one another.
    const Matrix3D z(3, 90.0);
    EXPECT_EQ(z.GetType(), MATRIX_ROTATION);
    ExpectNear(Apply(z, 1, 0, 0), 0, -1, 0);
    ExpectNear(Apply(Matrix3D(1, 90.0), 0, 1, 0), 0, 0, -1);
    ExpectNear(Apply(Matrix3D(2, 90.0), 0, 0, 1), -1, 0, 0);
    // A number that names no axis leaves the entries an identity but still sets the rotation type.
    const Matrix3D none(7, 90.0);
    ExpectEntries(none, kIdentity);
    EXPECT_EQ(none.GetType(), MATRIX_ROTATION);
    ExpectEntries(Matrix3D(3, 1e-14), kIdentity);  // guarded sine and cosine
}

TEST(Matrix3D, AxisRotationRightHanded) {
    Matrix3D m;
    const Pt3D origin;
    // A quarter turn has to come out exact. The cosine of a rounded pi/2 is not zero, so working
    // it out plainly would leave tiny remainders.
    MakeAxisRotation(&origin, Pt3D(0, 0, 1), 90.0, &m);
    ExpectPt(Apply(m, 1, 0, 0), 0, 1, 0);  // exactly
    EXPECT_EQ(m.GetType(), MATRIX_ROTATION);
    EXPECT_EQ(m.GetAngle(), 90.0);

    const Pt3D p(1, 0, 0);
    // The output pointer is returned, so calls can be nested. Half a turn about the vertical line
    // through x = 1 takes x = 2 to 2 * 1 - 2 = 0.
    EXPECT_EQ(MakeAxisRotation(&p, Pt3D(0, 0, 5), 180.0, &m), &m);
    ExpectNear(Apply(m, 2, 0, 0), 0, 0, 0);
    EXPECT_EQ(m.GetType(), MATRIX_ROTATION);
    // A rotation keeps its point in the origin and its unit axis in the x axis of the descriptor;
    // the y axis stays zero.
    ExpectPt(m.GetOrigin(), 1, 0, 0);
    ExpectPt(m.GetXAxis(), 0, 0, 1);  // normalised
    EXPECT_EQ(m.GetAngle(), 180.0);
    EXPECT_EQ(m.GetScale(), 1.0);
    ExpectPt(m.GetYAxis(), 0, 0, 0);

    // A third of a turn about (1, 1, 1) cycles the axes.
    MakeAxisRotation(&origin, Pt3D(1, 1, 1), 120.0, &m);
    ExpectNear(Apply(m, 1, 0, 0), 0, 1, 0);
    ExpectNear(Apply(m, 0, 1, 0), 0, 0, 1);
    // About the x axis itself (the y-z part is zero).
    MakeAxisRotation(&origin, Pt3D(-2, 0, 0), 90.0, &m);
    // The axis points along -X, so y goes to -z and not to +z.
    ExpectNear(Apply(m, 0, 1, 0), 0, 0, -1);
}

// The axis rotation as the chain of products it stands for: to the axis's point, about X onto
// the XZ plane, about Y onto Z, the turn about Z, back, and to the point again.
Matrix3D AxisRotationByProducts(const Pt3D& p, Pt3D axis, double degrees) {
    axis.Normalize();
    Matrix3D t1;
    t1.Translate(-p.x, -p.y, -p.z);
    // The length of the axis's y-z part. The axis has unit length, so d and axis.x serve as cosine
    // and sine of the turn about Y.
    const double d = SafeSqrt(axis.y * axis.y + axis.z * axis.z);
    Matrix3D rx, ry, rz, ryb, rxb;
    // An axis along X has no y-z part to divide by, and the matrix stays an identity. The way back
    // below uses the same limit, so the two turns are made or left out together.
    if (d > 0.0001)
        rx.SetRotX(axis.z / d, axis.y / d);
    ry.SetRotY(d, axis.x);
    const double radians = degrees * MATH_DEG_TO_RAD;
    // 90 degrees gets an exact cosine and sine, without the rounding of the conversion to radians.
    if (degrees != 90.0)
        rz.SetRotZ(SafeCos(radians), SafeSin(radians));
    else
        rz.SetRotZ(0.0, 1.0);
    ryb.SetRotYBack(d, axis.x);
    if (d > 0.0001)
        rxb.SetRotXBack(axis.z / d, axis.y / d);
    Matrix3D t2;
    t2.Translate(p.x, p.y, p.z);
    // Points are rows, so the leftmost factor acts first. The products are formed strictly from
    // left to right, because another grouping could round differently and fail the bitwise
    // comparison.
    Matrix3D r = Matrix3DMultiply(&t1, &rx);
    for (const Matrix3D* f : {&ry, &rz, &ryb, &rxb, &t2})
        r = Matrix3DMultiply(&r, f);
    return r;
}

// Every entry is the one the products give, to the bit (the sign of a zero included), whether
// the turn for the axis and angle is made anew or found kept from the calls before.
TEST(Matrix3D, AxisRotationIsItsProductsToTheBit) {
    // The -0.0 is there to catch a lost sign of zero.
    const Pt3D points[] = {Pt3D(0, 0, 0), Pt3D(5, -3, 0), Pt3D(-0.0, 2.5, -7.25), Pt3D(1e3, 1e-3, 3)};
    // (1, 0, 0) takes the path without a turn about X, and (1e-5, 0, 1) lies almost, but not
    // quite, on Z.
    const Pt3D axes[] = {Pt3D(0, 0, 1), Pt3D(0, 0, -1), Pt3D(1, 0, 0), Pt3D(0, 2, 0),
                         Pt3D(1, 2, 2), Pt3D(1e-5, 0, 1), Pt3D(-3, 0.5, 0.25)};
    const double angles[] = {360.0 / 79.0, 90.0, -45.0, 0.0, 180.0, 1e-9, 359.5};
    // Each pass runs 4 * 7 * 7 = 196 combinations. The second one repeats them all, so a kept turn
    // that differs from a new one would show.
    for (int pass = 0; pass < 2; ++pass)
        for (const Pt3D& p : points)
            for (const Pt3D& axis : axes)
                for (const double a : angles) {
                    Matrix3D made;
                    ASSERT_EQ(MakeAxisRotation(&p, axis, a, &made), &made);
                    const Matrix3D want = AxisRotationByProducts(p, axis, a);
                    for (int i = 0; i < 4; ++i)
                        for (int j = 0; j < 4; ++j) {
                            const double got = made.m[i][j], expected = want.m[i][j];
                            // Comparing memory tells -0.0 from 0.0, which == does not.
                            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                                << "entry " << i << j << " axis " << axis.x << " " << axis.y
                                << " " << axis.z << " angle " << a << ": " << got << " against "
                                << expected;
                        }
                    EXPECT_EQ(made.type, MATRIX_ROTATION);
                    // The angle is recorded in degrees just as given, with no reduction: -45 stays
                    // -45 and 359.5 stays 359.5.
                    EXPECT_EQ(made.angle, a);
                }
}

TEST(Matrix3D, ClockwiseRotationReversesTheSense) {
    const Pt3D origin;
    const Pt3D z(0, 0, 1);
    const Matrix3D cw = MakeAxisRotationClockwise(&origin, &z, 90.0);
    ExpectNear(Apply(cw, 1, 0, 0), 0, -1, 0);
    EXPECT_EQ(cw.GetType(), MATRIX_ROTATION);
    // Unlike MakeAxisRotation, this builder sets only the type; angle, axis and origin are not
    // recorded.
    ExpectDefaultDescriptor(cw);

    const Pt3D down(0, 0, -1);
    // Turning the axis round and turning the sense round cancel out, so this is the right-handed
    // quarter turn about +Z.
    ExpectNear(Apply(MakeAxisRotationClockwise(&origin, &down, 90.0), 1, 0, 0), 0, 1, 0);

    // A general axis through a point: undoes the right-handed rotation.
    const Pt3D p(1, 2, 3), axis(1, -2, 0.5);
    const Matrix3D back = MakeAxisRotationClockwise(&p, &axis, 37.0);
    Matrix3D fwd;
    MakeAxisRotation(&p, axis, 37.0, &fwd);
    // The forward turn is the first factor, so it acts first and the clockwise one takes it back.
    const Matrix3D both = Matrix3DMultiply(&fwd, &back);
    ExpectNear(Apply(both, 4, -5, 6), 4, -5, 6, 1e-12);
    ExpectNear(Apply(back, 1, 2, 3), 1, 2, 3, 1e-12);  // the axis point stays
}

TEST(Matrix3D, FrameTurnsOneDirectionOntoAnother) {
    // The constructor gives the rotation that takes the first direction onto the second. What is
    // perpendicular to both stays where it is.
    const Matrix3D turn(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    EXPECT_EQ(turn.GetType(), MATRIX_ROTATION);
    ExpectNear(Apply(turn, 1, 0, 0), 0, 1, 0);
    ExpectNear(Apply(turn, 0, 0, 1), 0, 0, 1);

    // The directions are about 0.006 degrees apart, which counts as equal: the entries are exactly
    // an identity, but the type is still a rotation.
    const Matrix3D close(Pt3D(1, 0, 0), Pt3D(1, 0.0001, 0));
    ExpectEntries(close, kIdentity);
    EXPECT_EQ(close.GetType(), MATRIX_ROTATION);
    // Only directions count, so lengths 2 and 3 make no difference.
    ExpectEntries(Matrix3D(Pt3D(0, 2, 0), Pt3D(0, 3, 0)), kIdentity);

    // Opposite directions do not fix an axis to turn about, so a mirror is made in place of a half
    // turn, with its normal kept in the descriptor's x axis. Callers must expect this type, since
    // a mirror changes handedness.
    const Matrix3D flipZ(Pt3D(0, 0, 1), Pt3D(0, 0, -1));
    const double mz[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    ExpectEntries(flipZ, mz);
    EXPECT_EQ(flipZ.GetType(), MATRIX_MIRROR);
    ExpectPt(flipZ.GetXAxis(), 0, 0, 1);

    const Matrix3D flipX(Pt3D(1, 0, 0), Pt3D(-1, 0, 0));
    const double mx[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ExpectEntries(flipX, mx);
    EXPECT_EQ(flipX.GetType(), MATRIX_MIRROR);
    ExpectPt(flipX.GetXAxis(), 1, 0, 0);

    // Opposite directions off the axes: the mirror in the plane normal to `from`.
    const Matrix3D flip(Pt3D(1, 1, 0), Pt3D(-1, -1, 0));
    EXPECT_EQ(flip.GetType(), MATRIX_MIRROR);
    ExpectNear(Apply(flip, 1, 1, 0), -1, -1, 0);
    // (1, -1, 5) is perpendicular to the mirror's normal and so lies in its plane, where nothing
    // moves.
    ExpectNear(Apply(flip, 1, -1, 5), 1, -1, 5);
}

TEST(Matrix3D, MirrorBuilder) {
    Matrix3D m;
    // A unit normal along an axis takes a short way that sets one entry in the record as it is, so
    // the caller has to start from a suitable matrix and set the type.
    MakeMirror(Pt3D(0, -1, 0), &m);
    EXPECT_EQ(m.m[1][1], -1.0);
    EXPECT_EQ(m.GetType(), MATRIX_IDENTITY);  // only the entry changes
    MakeMirror(Pt3D(0, 0, 2), &m);  // not exactly unit: the full reflection
    const double mz[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    // The -1 left at [1][1] by the first call is gone, which shows that the whole record was
    // replaced.
    ExpectEntries(m, mz);
    EXPECT_EQ(m.GetType(), MATRIX_GENERAL);
    ExpectDefaultDescriptor(m);

    Matrix3D d;
    d.Translate(5, 5, 5);
    MakeMirror(Pt3D(0, 2, 2), &d);  // the record is replaced, translation too
    // For the unit normal (0, 1, 1) / sqrt(2) the reflection swaps y and z and negates both. The
    // translation by 5 is gone.
    const double want[4][4] = {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}};
    ExpectEntries(d, want);
}

TEST(Matrix3D, ProductDescriptor) {
    Matrix3D rot;
    const Pt3D p(1, 2, 3);
    MakeAxisRotation(&p, Pt3D(0, 1, 0), 30.0, &rot);
    const Matrix3D id;
    // A product with a plain identity keeps the rotation's type, angle, point and axis.
    Matrix3D r = Matrix3DMultiply(&rot, &id);
    EXPECT_EQ(r.GetType(), MATRIX_ROTATION);
    EXPECT_EQ(r.GetAngle(), 30.0);
    ExpectPt(r.GetOrigin(), 1, 2, 3);
    ExpectPt(r.GetXAxis(), 0, 1, 0);

    Matrix3D tr;
    tr.Translate(1, 0, 0);
    tr.SetType(MATRIX_TRANSLATION);
    tr.SetOrigin(Pt3D(1, 0, 0));
    r = Matrix3DMultiply(&tr, &id);
    // A translation's descriptor is not carried over: the product is marked as an identity
    // although its entries still move points. Code that goes by the type alone would miss the
    // move.
    EXPECT_EQ(r.GetType(), MATRIX_IDENTITY);
    ExpectDefaultDescriptor(r);

    Matrix3D sc;
    sc.ScaleUniform(2);
    sc.SetType(MATRIX_SCALE);
    sc.SetOrigin(Pt3D(4, 4, 4));
    r = Matrix3DMultiply(&sc, &tr);
    // With a scale as the first factor its type, factor and origin win over those of the
    // translation.
    EXPECT_EQ(r.GetType(), MATRIX_SCALE);
    EXPECT_EQ(r.GetScale(), 2.0);
    ExpectPt(r.GetOrigin(), 4, 4, 4);
    ExpectPt(Apply(r, 1, 1, 1), 3, 2, 2);  // scale first, then translate

    r = Matrix3DMultiply(&tr, &rot);  // b is a rotation: its descriptor
    EXPECT_EQ(r.GetType(), MATRIX_ROTATION);
}

TEST(Matrix3D, InversionOfEachKind) {
    Matrix3D tr;
    tr.Translate(1, 2, 3);
    tr.SetType(MATRIX_TRANSLATION);
    tr.SetOrigin(Pt3D(1, 2, 3));
    int16_t flag = 0;
    // Invert works in place, so a copy is inverted and the original kept. The flag starts at 0 to
    // show that success sets it.
    Matrix3D inv = tr;
    inv.Invert(&flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(inv.GetType(), MATRIX_TRANSLATION);
    // For a translation the origin is inverted too, so it still agrees with row 3.
    ExpectPt(inv.GetOrigin(), -1, -2, -3);
    ExpectPt(Apply(inv, 0, 0, 0), -1, -2, -3);

    Matrix3D rot;
    const Pt3D p(1, 2, 3);
    MakeAxisRotation(&p, Pt3D(1, 2, 2), 50.0, &rot);
    Matrix3D sc;
    sc.ScaleUniform(4);
    sc.Translate(1, 1, 1);
    // Set by hand, since the scaling and the move leave the type at identity.
    sc.SetType(MATRIX_SCALE);
    Matrix3D mirror(Pt3D(1, 1, 1), Pt3D(-1, -1, -1));
    const double r0[4] = {2, 1, 0, 0}, r1[4] = {0, 0, 3, 0}, r2[4] = {0, 5, 1, 0},
                 r3[4] = {1, 2, 3, 1};
    // Invertible: the last column is that of an identity, and the upper 3 by 3 part has the
    // determinant 2 * (0 * 1 - 3 * 5) = -30.
    Matrix3D general(r0, r1, r2, r3);
    for (const Matrix3D* m : {&rot, &sc, &mirror, &general}) {
        Matrix3D out;
        EXPECT_EQ(Matrix3DInverse(m, &out), 1);
        EXPECT_EQ(out.GetType(), m->GetType());
        // The inverse keeps the type but not the angle: the 50 degree rotation comes back with 0,
        // not -50.
        EXPECT_EQ(out.GetAngle(), 0.0);
        const Matrix3D both = Matrix3DMultiply(m, &out);
        ExpectEntries(both, kIdentity, 1e-12);
        Matrix3D adj;
        EXPECT_EQ(m->InvertAdjugate(&adj), 1);
        // The inversion by type and the one by adjugate must agree, whichever kind the matrix is.
        ExpectEntries(adj, out.m, 1e-12);
        EXPECT_NEAR(m->Determinant() * out.Determinant(), 1.0, 1e-12);
    }

    const double z0[4] = {1, 2, 3, 0}, z1[4] = {0, 0, 0, 0}, z2[4] = {0, 1, 0, 0},
                 z3[4] = {0, 0, 0, 1};
    // The second row is all zeros, so no inverse exists.
    Matrix3D singular(z0, z1, z2, z3);
    const Matrix3D before = singular;
    // Starts at 1, so that 0 can only come from the failed inversion.
    flag = 1;
    singular.Invert(&flag);
    EXPECT_EQ(flag, 0);
    ExpectEntries(singular, before.m);
    Matrix3D untouched;
    // The 9s mark the output: a failed adjugate inversion must return 0 without writing to it.
    untouched.Translate(9, 9, 9);
    EXPECT_EQ(singular.InvertAdjugate(&untouched), 0);
    EXPECT_EQ(untouched.m[3][0], 9.0);
    EXPECT_EQ(Matrix3DInverse(&singular, &untouched), 0);
}

TEST(Matrix3D, ApplyingToPointsAndVectors) {
    Matrix3D m;
    m.m[0][3] = 1e-8;
    m.m[3][3] = 0.0;  // w = x * 1e-8: too small to divide by
    Pt3D p(1, 2, 3);
    // With w = 1e-8 the point comes back undivided, not blown up by a factor of 1e8.
    ExpectPt(TransformPointProjective(&p, &m), 1, 2, 3);
    Matrix3D h;
    h.m[3][3] = 2.0;
    ExpectPt(TransformPointProjective(&p, &h), 0.5, 1, 1.5);
    Pt3D pts[2] = {Pt3D(1, 2, 3), Pt3D(2, 4, 6)};
    // This array form divides by w as well: (2, 4, 6) with w = 2 becomes (1, 2, 3).
    Matrix3D::TransformPoints(2, pts, &h);
    ExpectPt(pts[1], 1, 2, 3);

    Matrix3D t;
    t.Translate(10, 0, 0);
    t.ScaleUniform(2);  // the translation row is scaled too: (20, 0, 0)
    TransformPoints(2, pts, &t);
    // The first point was already halved to x = 0.5 above, so x is now 0.5 * 2 + 20 = 21.
    ExpectPt(pts[0], 21, 2, 3);
    TransformPoints(2, nullptr, &t);
    DPt3D d[1] = {DPt3D(1, 1, 1)};
    TransformDPt3Ds(1, d, &t);
    // 1 * 2 + 20 = 22 is written back into the array; the single-point form returns 22 * 2 + 20 =
    // 64.
    EXPECT_EQ(d[0].x, 22.0f);
    EXPECT_EQ(TransformDPt3D(&d[0], &t).x, 64.0f);

    Pt3D v[2] = {Pt3D(0, 3, 0), Pt3D(0, 0, 0)};
    TransformVectors(2, v, &t);  // no translation, then normalised
    ExpectPt(v[0], 0, 1, 0);
    // A vector without length stays zero, as there is nothing to normalise.
    ExpectPt(v[1], 0, 0, 0);
    DPt3D dv[1] = {DPt3D(0, 0, 5)};
    DPt3DArray_Transform(1, dv, &t);
    EXPECT_EQ(dv[0].z, 1.0f);
    // Null arrays are accepted by these three even when the count is not zero.
    TransformVectors(1, nullptr, &t);
    DPt3DArray_Transform(1, nullptr, &t);
    TransformDPt3Ds(1, nullptr, &t);
}

TEST(Matrix3D, FrameAlignment) {
    const Pt3D o1(1, 2, 3), o2(-5, 0, 7);
    const Pt3D world[3] = {Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 0, 1)};
    const Pt3D frames[][3] = {
        {Pt3D(0, 1, 0), Pt3D(-1, 0, 0), Pt3D(0, 0, 1)},   // turned about z
        {Pt3D(1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, -1)},  // normal reversed
        {Pt3D(-1, 0, 0), Pt3D(0, -1, 0), Pt3D(0, 0, 1)},  // x reversed in the plane
        {Pt3D(0, 0, 1), Pt3D(1, 0, 0), Pt3D(0, 1, 0)},
    };
    for (const auto& f2 : frames) {
        Matrix3D m;
        EXPECT_EQ(MakeFrameAlignTransform(&o1, world, &o2, f2, &m), 1);
        EXPECT_EQ(m.GetType(), MATRIX_ROTATION);
        ExpectNear(TransformPoint(&o1, &m), o2.x, o2.y, o2.z);
        // Directions are checked through points: the tip of an axis is transformed like any other
        // point, and the new origin is then taken off.
        Pt3D x = o1, n = o1;
        x.Add(world[0]);
        n.Add(world[2]);
        // The result is stored in x first because the subtraction takes an address, which a
        // temporary does not have.
        const Pt3D xr = Pt3DSubtract(&(x = TransformPoint(&x, &m)), &o2);
        const Pt3D nr = Pt3DSubtract(&(n = TransformPoint(&n, &m)), &o2);
        ExpectNear(xr, f2[0].x, f2[0].y, f2[0].z);
        ExpectNear(nr, f2[2].x, f2[2].y, f2[2].z);
    }
}

TEST(Matrix3D, LineMirror) {
    const Pt3D p(0, 5, 0), n(0, 0, 1);
    // The mirror plane holds the line and the normal n, so only the distance across the line
    // changes: y = 7 is 2 above the line at 5 and goes to 3, while z stays.
    const Matrix3D m = MakeLineMirrorTransform(&p, Pt3D(1, 0, 0), &n);
    ExpectNear(Apply(m, 1, 7, 3), 1, 3, 3);
    ExpectNear(Apply(m, 0, 5, 0), 0, 5, 0);
    const Pt3D q(1, 1, 0);
    const Matrix3D diag = MakeLineMirrorTransform(&q, Pt3D(1, 1, 0), &n);
    // The line is y = x, so x and y change places.
    ExpectNear(Apply(diag, 2, 0, 4), 0, 2, 4);
}

TEST(Matrix3D, SolveLinearSystem) {
    // Each row holds its coefficients and then the constant, all on one side: x + y - 3 = 0 and x
    // - y - 1 = 0, which gives 2 and 1. A constant meant for the right-hand side needs its sign
    // changed.
    double a0[3] = {1, 1, -3}, a1[3] = {1, -1, -1};
    double* rows[2] = {a0, a1};
    double x[2] = {};
    EXPECT_EQ(SolveLinearSystem(2, rows, x), 1);
    EXPECT_EQ(x[0], 2.0);
    EXPECT_EQ(x[1], 1.0);

    // The first pivot is zero: rows are reordered.
    double b0[4] = {0, 2, 1, -5}, b1[4] = {1, 0, 0, -1}, b2[4] = {0, 1, 1, -3};
    double* rows3[3] = {b0, b1, b2};
    double y[3] = {};
    EXPECT_EQ(SolveLinearSystem(3, rows3, y), 1);
    EXPECT_NEAR(y[0], 1, 1e-15);
    EXPECT_NEAR(y[1], 2, 1e-15);
    EXPECT_NEAR(y[2], 1, 1e-15);
    // Rows are reordered by swapping the pointers in the caller's array, so after a call an index
    // may lead to a different row than before.
    EXPECT_EQ(rows3[0], b1);

    // A pivot of 1e-11 counts as zero and the system as unsolvable.
    double z0[3] = {1, 1, 1}, z1[3] = {0, 1e-11, 5};
    double* zero[2] = {z0, z1};
    EXPECT_EQ(SolveLinearSystem(2, zero, x), 0);
    // The second row's coefficients are twice the first's, so elimination leaves 4 - 2 * 2 = 0 as
    // the pivot.
    double s0[3] = {1, 2, 1}, s1[3] = {2, 4, 1};
    double* dependent[2] = {s0, s1};
    EXPECT_EQ(SolveLinearSystem(2, dependent, x), 0);
    double big[9][10] = {};
    double* nine[9];
    for (int i = 0; i < 9; ++i) {
        big[i][i] = 1;
        nine[i] = big[i];
    }
    double solution[9] = {};
    // Sizes from 1 to 8 are the range tested as valid by these limits: 9 and 0 are refused even
    // though the rows are well formed, and 8 is solved.
    EXPECT_EQ(SolveLinearSystem(9, nine, solution), 0);
    EXPECT_EQ(SolveLinearSystem(0, nine, solution), 0);
    EXPECT_EQ(SolveLinearSystem(8, nine, solution), 1);
}

} // namespace
