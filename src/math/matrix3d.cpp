// Matrix3D: construction, entry operations, products, inverses, point transforms, builders of
// rotations, frame alignments and mirrors and the small linear solver.
#include "math/matrix3d.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "base/numeric_helpers.h"

namespace {

void SetIdentityEntries(double (&m)[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

Matrix3D TranslationBy(double dx, double dy, double dz) {
    Matrix3D t;
    t.Translate(dx, dy, dz);
    return t;
}

// Determinant of the 3x3 minor that leaves out row `skipRow` and column `skipCol`.
double Minor(const double (&m)[4][4], int skipRow, int skipCol) {
    int rows[3], cols[3];
    for (int i = 0, r = 0; i < 4; ++i)
        if (i != skipRow)
            rows[r++] = i;
    for (int j = 0, c = 0; j < 4; ++j)
        if (j != skipCol)
            cols[c++] = j;
    auto e = [&](int i, int j) { return m[rows[i]][cols[j]]; };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) -
           e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

} // namespace

// ---- construction -----------------------------------------------------------------------------

Matrix3D::Matrix3D() { Init(); }

Matrix3D::Matrix3D(const Pt3D* a, const Pt3D* b, const Pt3D* c) {
    Init();
    type = MATRIX_GENERAL;
    const Pt3D* cols[3] = {a, b, c};
    for (int j = 0; j < 3; ++j) {
        if (!cols[j])
            continue;
        m[0][j] = cols[j]->x;
        m[1][j] = cols[j]->y;
        m[2][j] = cols[j]->z;
    }
}

Matrix3D::Matrix3D(const double* row0, const double* row1, const double* row2,
                   const double* row3) {
    Init();
    type = MATRIX_GENERAL;
    const double* rows[4] = {row0, row1, row2, row3};
    for (int i = 0; i < 4; ++i) {
        if (!rows[i])
            continue;
        for (int j = 0; j < 4; ++j)
            m[i][j] = rows[i][j];
    }
}

Matrix3D::Matrix3D(int16_t axis, double angleDegrees) {
    Init();
    type = MATRIX_ROTATION;
    const double radians = angleDegrees * MATH_DEG_TO_RAD;
    const double c = SafeCos(radians);
    const double s = SafeSin(radians);
    switch (axis) {
    case 1:
        m[1][1] = c;
        m[1][2] = -s;
        m[2][1] = s;
        m[2][2] = c;
        break;
    case 2:
        m[0][0] = c;
        m[0][2] = s;
        m[2][0] = -s;
        m[2][2] = c;
        break;
    case 3:
        m[0][0] = c;
        m[0][1] = -s;
        m[1][0] = s;
        m[1][1] = c;
        break;
    default:
        break;
    }
}

Matrix3D::Matrix3D(Pt3D from, Pt3D to) {
    Init();
    type = MATRIX_ROTATION;
    from.Normalize();
    to.Normalize();
    Pt3D k = from;
    k.CrossWith(to);
    const double s = k.Length();
    if (s >= 1e-6) {
        const double c = Dot(from, to);
        const double t = 1.0 - c;
        if (t < 1e-6)
            return;  // closer than about 0.08 degrees
        if (s > 0.0) {
            k.x /= s;
            k.y /= s;
            k.z /= s;
        }
        const double x = k.x, y = k.y, z = k.z;
        m[0][0] = t * x * x + c;
        m[0][1] = t * x * y + s * z;
        m[0][2] = t * x * z - s * y;
        m[1][0] = t * x * y - s * z;
        m[1][1] = t * y * y + c;
        m[1][2] = t * y * z + s * x;
        m[2][0] = t * x * z + s * y;
        m[2][1] = t * y * z - s * x;
        m[2][2] = t * z * z + c;
        return;
    }
    if (Dot(from, to) > 0.99999)
        return;
    // Opposite directions: the mirror that takes `from` to -`from`.
    origin.Clear();
    Pt3D n = from;
    if (std::fabs(from.x) > 0.9999)
        n.Set(1, 0, 0);
    else if (std::fabs(from.y) > 0.9999)
        n.Set(0, 1, 0);
    else if (std::fabs(from.z) > 0.9999)
        n.Set(0, 0, 1);
    MakeMirror(n, this);
    type = MATRIX_MIRROR;
    xAxis = n;
}

void Matrix3D::Init() {
    SetIdentityEntries(m);
    type = MATRIX_IDENTITY;
    scale = 1.0;
    angle = 0.0;
    xAxis.Clear();
    yAxis.Clear();
    origin.Clear();
}

Matrix3D& Matrix3D::Copy(const Matrix3D& other) {
    *this = other;
    return *this;
}

// ---- entry operations -------------------------------------------------------------------------

Matrix3D& Matrix3D::Identity() {
    type = MATRIX_IDENTITY;
    SetIdentityEntries(m);
    return *this;
}

Matrix3D& Matrix3D::Translate(double dx, double dy, double dz) {
    m[3][0] += dx;
    m[3][1] += dy;
    m[3][2] += dz;
    return *this;
}

Matrix3D& Matrix3D::Scale(double sx, double sy, double sz) {
    scale = sx;
    for (int i = 0; i < 4; ++i) {
        m[i][0] *= sx;
        m[i][1] *= sy;
        m[i][2] *= sz;
    }
    return *this;
}

Matrix3D& Matrix3D::ScaleUniform(double s) {
    scale = s;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] *= s;
    return *this;
}

Matrix3D& Matrix3D::SetRotX(double c, double s) {
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
    return *this;
}

Matrix3D& Matrix3D::SetRotXBack(double c, double s) {
    m[1][1] = c;
    m[1][2] = -s;
    m[2][1] = s;
    m[2][2] = c;
    return *this;
}

Matrix3D& Matrix3D::SetRotY(double c, double s) {
    m[0][0] = c;
    m[0][2] = s;
    m[2][0] = -s;
    m[2][2] = c;
    return *this;
}

Matrix3D& Matrix3D::SetRotYBack(double c, double s) {
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
    return *this;
}

Matrix3D& Matrix3D::SetRotZ(double c, double s) {
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return *this;
}

Matrix3D& Matrix3D::Transpose() {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m[i][j], m[j][i]);
    return *this;
}

Matrix3D& Matrix3D::AddMatrix(const Matrix3D& other) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] += other.m[i][j];
    return *this;
}

Matrix3D& Matrix3D::SubtractMatrix(const Matrix3D& other) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] -= other.m[i][j];
    return *this;
}

Matrix3D Matrix3DSum(const Matrix3D* a, const Matrix3D* b) {
    Matrix3D result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m[i][j] = a->m[i][j] + b->m[i][j];
    return result;
}

Matrix3D Matrix3DDifference(const Matrix3D* a, const Matrix3D* b) {
    Matrix3D result;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result.m[i][j] = a->m[i][j] - b->m[i][j];
    return result;
}

// ---- products, inverses, determinants -----------------------------------------------------------

Matrix3D Matrix3DMultiply(const Matrix3D* a, const Matrix3D* b) {
    Matrix3D result;
    for (int r = 0; r < 4; ++r) {
        for (int s = 0; s < 4; ++s) {
            double sum = a->m[r][0] * b->m[0][s];
            for (int k = 1; k < 4; ++k)
                sum += a->m[r][k] * b->m[k][s];
            result.m[r][s] = sum;
        }
    }
    const bool bPlain = b->type == MATRIX_IDENTITY || b->type == MATRIX_TRANSLATION;
    const bool aKind = a->type == MATRIX_GENERAL || a->type == MATRIX_ROTATION ||
                       a->type == MATRIX_SCALE || a->type == MATRIX_MIRROR;
    const Matrix3D* d = bPlain && aKind ? a : b;
    result.type = d->type;
    result.scale = d->scale;
    result.angle = d->angle;
    result.xAxis = d->xAxis;
    result.yAxis = d->yAxis;
    result.origin = d->origin;
    return result;
}

Matrix3D& Matrix3D::Invert(int16_t* flag) {
    double a[4][4];
    double w[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            a[i][j] = m[i][j];
    SetIdentityEntries(w);

    for (int p = 0; p < 4; ++p) {
        int pivot = p;
        double best = std::fabs(a[p][p]);
        for (int s = p + 1; s < 4; ++s) {
            if (std::fabs(a[s][p]) > best) {
                best = std::fabs(a[s][p]);
                pivot = s;
            }
        }
        if (pivot != p) {
            for (int j = 0; j < 4; ++j) {
                std::swap(a[p][j], a[pivot][j]);
                std::swap(w[p][j], w[pivot][j]);
            }
        }
        if (a[p][p] == 0.0)
            continue;  // singular: found in the backward pass
        for (int s = p + 1; s < 4; ++s) {
            const double f = a[s][p] / a[p][p];
            for (int j = 0; j < 4; ++j) {
                a[s][j] -= f * a[p][j];
                w[s][j] -= f * w[p][j];
            }
        }
    }
    for (int p = 3; p >= 0; --p) {
        if (a[p][p] == 0.0 || std::isnan(a[p][p])) {
            if (flag)
                *flag = 0;
            return *this;
        }
        for (int s = 0; s < p; ++s) {
            const double f = a[s][p] / a[p][p];
            for (int j = 0; j < 4; ++j)
                w[s][j] -= f * w[p][j];
        }
    }
    for (int p = 0; p < 4; ++p)
        for (int j = 0; j < 4; ++j)
            w[p][j] /= a[p][p];

    const int16_t keptType = type;
    const Pt3D negatedOrigin = origin.GetNegated();
    Init();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = w[i][j];
    type = keptType;
    origin = negatedOrigin;
    if (flag)
        *flag = 1;
    return *this;
}

int16_t Matrix3DInverse(const Matrix3D* in, Matrix3D* out) {
    Matrix3D copy(*in);
    int16_t flag = 0;
    copy.Invert(&flag);
    if (out)
        *out = copy;
    return flag;
}

double Matrix3D::Determinant() const {
    double det = 0.0;
    for (int j = 0; j < 4; ++j) {
        const double term = m[0][j] * Minor(m, 0, j);
        det += (j % 2 == 0) ? term : -term;
    }
    return det;
}

int16_t Matrix3D::InvertAdjugate(Matrix3D* out) const {
    const double det = Determinant();
    if (det == 0.0 || !out)
        return 0;
    double inv[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double cofactor = ((i + j) % 2 == 0 ? 1.0 : -1.0) * Minor(m, j, i);
            inv[i][j] = cofactor / det;
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = inv[i][j];
    return 1;
}

double Matrix3D::Determinant3() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double Det2x2(double a, double b, double c, double d) { return a * d - b * c; }

// ---- applying transforms ------------------------------------------------------------------------

Pt3D Matrix3D::TransformPoint(const Matrix3D* matrix, const Pt3D* p) {
    const auto& m = matrix->m;
    return Pt3D(p->x * m[0][0] + p->y * m[1][0] + p->z * m[2][0] + m[3][0],
                p->x * m[0][1] + p->y * m[1][1] + p->z * m[2][1] + m[3][1],
                p->x * m[0][2] + p->y * m[1][2] + p->z * m[2][2] + m[3][2]);
}

DPt3D Matrix3D::TransformDPt3D(const Matrix3D* matrix, const DPt3D* p) {
    const Pt3D wide(p);
    const Pt3D r = TransformPoint(matrix, &wide);
    return DPt3D(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z));
}

Pt3D TransformPoint(const Pt3D* point, const Matrix3D* matrix) {
    return Matrix3D::TransformPoint(matrix, point);
}

DPt3D TransformDPt3D(const DPt3D* point, const Matrix3D* matrix) {
    return Matrix3D::TransformDPt3D(matrix, point);
}

Pt3D TransformPointProjective(const Pt3D* p, const Matrix3D* matrix) {
    const auto& m = matrix->m;
    Pt3D r = Matrix3D::TransformPoint(matrix, p);
    const double w = p->x * m[0][3] + p->y * m[1][3] + p->z * m[2][3] + m[3][3];
    if (w != 1.0 && std::fabs(w) >= 1e-7) {
        const double f = 1.0 / w;
        r.Set(r.x * f, r.y * f, r.z * f);
    }
    return r;
}

void Matrix3D::TransformPoints(int32_t n, Pt3D* points, const Matrix3D* matrix) {
    if (!points || !matrix)
        return;
    for (int32_t i = 0; i < n; ++i)
        points[i] = TransformPointProjective(&points[i], matrix);
}

void TransformPoints(int32_t n, Pt3D* points, const Matrix3D* matrix) {
    if (!points || !matrix)
        return;
    for (int32_t i = 0; i < n; ++i)
        points[i] = Matrix3D::TransformPoint(matrix, &points[i]);
}

void TransformDPt3Ds(int32_t n, DPt3D* points, const Matrix3D* matrix) {
    if (!points || !matrix)
        return;
    for (int32_t i = 0; i < n; ++i)
        points[i] = Matrix3D::TransformDPt3D(matrix, &points[i]);
}

namespace {
Pt3D TransformVector(const Pt3D& v, const Matrix3D* matrix) {
    const auto& m = matrix->m;
    return Pt3D(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}
} // namespace

void TransformVectors(int32_t n, Pt3D* vectors, const Matrix3D* matrix) {
    if (!vectors || !matrix)
        return;
    for (int32_t i = 0; i < n; ++i) {
        vectors[i] = TransformVector(vectors[i], matrix);
        vectors[i].Normalize();
    }
}

void DPt3DArray_Transform(int32_t n, DPt3D* vectors, const Matrix3D* matrix) {
    if (!vectors || !matrix)
        return;
    for (int32_t i = 0; i < n; ++i) {
        const Pt3D r = TransformVector(Pt3D(&vectors[i]), matrix);
        vectors[i].Set(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z));
        vectors[i].Normalize();
    }
}

// ---- builders ---------------------------------------------------------------------------------

int16_t MakeMirror(Pt3D n, Matrix3D* matrix) {
    if (!matrix)
        return 1;
    if (std::fabs(n.x) == 1.0) {
        matrix->m[0][0] = -matrix->m[0][0];
    } else if (std::fabs(n.y) == 1.0) {
        matrix->m[1][1] = -matrix->m[1][1];
    } else if (std::fabs(n.z) == 1.0) {
        matrix->m[2][2] = -matrix->m[2][2];
    } else {
        const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
        if (nn > 0.0001) {
            matrix->Init();
            matrix->type = MATRIX_GENERAL;
            const double nv[3] = {n.x, n.y, n.z};
            for (int j = 0; j < 3; ++j) {
                const double f = 2.0 * (nv[j] / nn);
                for (int k = 0; k < 3; ++k)
                    matrix->m[j][k] = (j == k ? 1.0 : 0.0) - f * nv[k];
            }
        }
        // A shorter normal leaves the record as it was.
    }
    return 1;
}

namespace {

// One row of a * b, each entry summed as Matrix3DMultiply sums it.
inline void MultiplyRow(const double (&a)[4], const double (&b)[4][4], double (&out)[4]) {
    for (int s = 0; s < 4; ++s) {
        double sum = a[0] * b[0][s];
        for (int k = 1; k < 4; ++k)
            sum += a[k] * b[k][s];
        out[s] = sum;
    }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The part of an axis rotation that does not depend on where the axis passes: the five turns
// between the two translations (about X onto the XZ plane, about Y onto Z, the turn itself
// about Z, and back), and rows 0 to 2 of the first translation times those five, which the
// translation leaves as they are. A row of a product depends on that row of its left factor
// only, so these rows are the ones the full chain of products gives.
struct AxisTurn {
    // The unit axis and the angle they were made for (zero-initialised, as is all thread
    // storage, and so needing no construction).
    double axis[3];
    double angle;
    bool made;
    double factors[5][4][4];
    double rows[3][4];

    bool Fits(const Pt3D& a, double degrees) const {
        return made && SameBits(angle, degrees) && SameBits(axis[0], a.x) &&
               SameBits(axis[1], a.y) && SameBits(axis[2], a.z);
    }

    void Make(const Pt3D& a, double degrees) {
        axis[0] = a.x;
        axis[1] = a.y;
        axis[2] = a.z;
        angle = degrees;
        const double d = SafeSqrt(a.y * a.y + a.z * a.z);
        Matrix3D rx;
        if (d > 0.0001)
            rx.SetRotX(a.z / d, a.y / d);
        Matrix3D ry;
        ry.SetRotY(d, a.x);
        double c = 0.0, s = 1.0;
        if (degrees != 90.0) {
            const double radians = degrees * MATH_DEG_TO_RAD;
            c = SafeCos(radians);
            s = SafeSin(radians);
        }
        Matrix3D rz;
        rz.SetRotZ(c, s);
        Matrix3D ryb;
        ryb.SetRotYBack(d, a.x);
        Matrix3D rxb;
        if (d > 0.0001)
            rxb.SetRotXBack(a.z / d, a.y / d);
        const Matrix3D* turns[5] = {&rx, &ry, &rz, &ryb, &rxb};
        for (int f = 0; f < 5; ++f)
            std::memcpy(factors[f], turns[f]->m, sizeof factors[f]);
        const Matrix3D identity;
        for (int i = 0; i < 3; ++i) {
            double row[4];
            std::memcpy(row, identity.m[i], sizeof row);
            for (const auto& factor : factors) {
                double next[4];
                MultiplyRow(row, factor, next);
                std::memcpy(row, next, sizeof row);
            }
            std::memcpy(rows[i], row, sizeof row);
        }
        made = true;
    }
};

// The turns of the latest axes and angles asked on this thread: a circle's display turns its
// points by one step about one axis, an arc's definition by its start and end angles.
constexpr int kKeptTurns = 4;
thread_local AxisTurn tTurns[kKeptTurns];
thread_local int tNextTurn = 0;

const AxisTurn& TurnFor(const Pt3D& axis, double degrees) {
    for (const AxisTurn& t : tTurns)
        if (t.Fits(axis, degrees))
            return t;
    AxisTurn& t = tTurns[tNextTurn];
    tNextTurn = (tNextTurn + 1) % kKeptTurns;
    t.Make(axis, degrees);
    return t;
}

} // namespace

// The translation to the axis's point, the five turns and the translation back, multiplied in
// that order; the rows that do not depend on the point come from the turns kept for the axis
// and angle, the others are multiplied out here, entry by entry as the full product gives them.
Matrix3D* MakeAxisRotation(const Pt3D* p, Pt3D axis, double angleDegrees, Matrix3D* out) {
    if (!out)
        return out;
    const Pt3D at = p ? *p : Pt3D();
    axis.Normalize();
    const AxisTurn& turn = TurnFor(axis, angleDegrees);
    const Matrix3D t2 = TranslationBy(at.x, at.y, at.z);
    Matrix3D r;
    for (int i = 0; i < 3; ++i)
        MultiplyRow(turn.rows[i], t2.m, r.m[i]);
    // Row 3 starts as the first translation's.
    const Matrix3D t1 = TranslationBy(-at.x, -at.y, -at.z);
    double row[4];
    std::memcpy(row, t1.m[3], sizeof row);
    for (const auto& factor : turn.factors) {
        double next[4];
        MultiplyRow(row, factor, next);
        std::memcpy(row, next, sizeof row);
    }
    MultiplyRow(row, t2.m, r.m[3]);
    r.type = MATRIX_ROTATION;
    r.origin = at;
    r.xAxis = axis;
    r.angle = angleDegrees;
    r.scale = 1.0;
    r.yAxis.Clear();
    *out = r;
    return out;
}

Matrix3D MakeAxisRotationClockwise(const Pt3D* p, const Pt3D* axisIn, double angleDegrees) {
    const Pt3D at = p ? *p : Pt3D();
    Pt3D a = axisIn ? *axisIn : Pt3D();
    a.Normalize();
    const Matrix3D t1 = TranslationBy(-at.x, -at.y, -at.z);
    Matrix3D t1i = t1;
    t1.InvertAdjugate(&t1i);

    int16_t code = 0;
    double theta = angleDegrees;
    if (std::fabs(a.y) < 1e-5 && std::fabs(a.z) < 1e-5) {
        code = 1;
        theta = a.x < 0 ? -angleDegrees : angleDegrees;
    }
    if (std::fabs(a.x) < 1e-5 && std::fabs(a.z) < 1e-5) {
        code = 2;
        theta = a.y < 0 ? -angleDegrees : angleDegrees;
    }
    if (std::fabs(a.x) < 1e-5 && std::fabs(a.y) < 1e-5) {
        code = 3;
        theta = a.z < 0 ? -angleDegrees : angleDegrees;
    }

    Matrix3D result;
    if (code != 0) {
        const Matrix3D r(code, theta);
        result = Matrix3DMultiply(&t1, &r);
        result = Matrix3DMultiply(&result, &t1i);
    } else {
        const double d = std::sqrt(a.y * a.y + a.z * a.z);
        const double rx0[4] = {1, 0, 0, 0}, rx1[4] = {0, a.z / d, a.y / d, 0},
                     rx2[4] = {0, -a.y / d, a.z / d, 0}, rx3[4] = {0, 0, 0, 1};
        const double ry0[4] = {d, 0, a.x, 0}, ry1[4] = {0, 1, 0, 0}, ry2[4] = {-a.x, 0, d, 0},
                     ry3[4] = {0, 0, 0, 1};
        const Matrix3D rx(rx0, rx1, rx2, rx3);
        const Matrix3D ry(ry0, ry1, ry2, ry3);
        const Matrix3D rz(int16_t(3), angleDegrees);
        Matrix3D rxi = rx, ryi = ry;
        rx.InvertAdjugate(&rxi);
        ry.InvertAdjugate(&ryi);
        result = Matrix3DMultiply(&t1, &rx);
        for (const Matrix3D* f : std::initializer_list<const Matrix3D*>{&ry, &rz, &ryi, &rxi, &t1i})
            result = Matrix3DMultiply(&result, f);
    }
    Matrix3D out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = result.m[i][j];
    out.type = MATRIX_ROTATION;
    return out;
}

int16_t MakeFrameAlignTransform(const Pt3D* o1, const Pt3D* f1, const Pt3D* o2, const Pt3D* f2,
                                Matrix3D* out) {
    if (!o1 || !f1 || !o2 || !f2 || !out)
        return 1;
    const Pt3D& x1 = f1[0];
    const Pt3D& n1 = f1[2];
    const Pt3D& x2 = f2[0];
    const Pt3D& n2 = f2[2];
    const Pt3D zero;

    const Matrix3D t = TranslationBy(-o1->x, -o1->y, -o1->z);
    Matrix3D r1(n1, n2);
    if (Dot(n1, n2) < -0.9999)
        MakeAxisRotation(&zero, x1, 180.0, &r1);
    const Pt3D x1r = TransformPoint(&x1, &r1);
    Matrix3D r2(x1r, x2);
    if (Dot(x1r, x2) < -0.9999) {
        const Pt3D n1r = TransformPoint(&n1, &r1);
        MakeAxisRotation(&zero, n1r, 180.0, &r2);
    }
    Matrix3D r = Matrix3DMultiply(&t, &r1);
    r = Matrix3DMultiply(&r, &r2);
    r.Translate(o2->x, o2->y, o2->z);
    r.type = MATRIX_ROTATION;
    *out = r;
    return 1;
}

Matrix3D MakeLineMirrorTransform(const Pt3D* p, Pt3D d, const Pt3D* n) {
    const Pt3D at = p ? *p : Pt3D();
    const Pt3D normal = n ? *n : Pt3D(0, 0, 1);
    const Matrix3D r1(normal, Pt3D(0, 0, 1));
    Matrix3D r1i = r1;
    int16_t flag = 0;
    r1i.Invert(&flag);
    const Pt3D dr = TransformPoint(&d, &r1);
    const Matrix3D r2(dr, Pt3D(1, 0, 0));
    Matrix3D r2i = r2;
    r2i.Invert(&flag);
    Matrix3D mirror;
    mirror.m[1][1] = -1.0;
    const Matrix3D t = TranslationBy(-at.x, -at.y, -at.z);

    Matrix3D r = Matrix3DMultiply(&t, &r1);
    for (const Matrix3D* f : std::initializer_list<const Matrix3D*>{&r2, &mirror, &r2i, &r1i})
        r = Matrix3DMultiply(&r, f);
    r.Translate(at.x, at.y, at.z);
    return r;
}

// ---- linear systems -----------------------------------------------------------------------------

int16_t SolveLinearSystem(int16_t n, double** rows, double* solution) {
    if (n < 1 || n > 8 || !rows || !solution)
        return 0;
    for (int i = 0; i < n; ++i) {
        if (!rows[i])
            return 0;
        double largest = 0.0;
        for (int j = 0; j < n; ++j)
            largest = std::fmax(largest, std::fabs(rows[i][j]));
        if (!(largest >= 1e-10))
            return 0;
    }
    for (int r = 0; r < n; ++r) {
        int best = r;
        for (int p = r + 1; p < n; ++p)
            if (std::fabs(rows[p][r]) > std::fabs(rows[best][r]))
                best = p;
        std::swap(rows[r], rows[best]);
        const double pivot = rows[r][r];
        if (!(std::fabs(pivot) >= 1e-10))
            return 0;
        for (int c = r; c <= n; ++c)
            rows[r][c] /= pivot;
        for (int p = r + 1; p < n; ++p) {
            const double f = rows[p][r];
            for (int c = r; c <= n; ++c)
                rows[p][c] -= f * rows[r][c];
        }
    }
    for (int r = n - 1; r >= 0; --r) {
        if (!(std::fabs(rows[r][r]) >= 1e-10))
            return 0;
        double sum = rows[r][n];
        for (int p = r + 1; p < n; ++p)
            sum += rows[r][p] * solution[p];
        solution[r] = -sum;
    }
    return 1;
}

