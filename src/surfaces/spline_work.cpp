// The NURBS work records: knot forms, spans, de Boor evaluation, Boehm's knot insertion and
// degree elevation by blossoms, on curves and on the lines of control points of surfaces.
#include "surfaces/spline_work.h"

#include <algorithm>
#include <cmath>

#include "kernel/spline_surf_data.h"

namespace {

// Evaluates, differentiates, refines and degree-elevates NURBS data by working on points
// multiplied by their weights and dividing the weights out at the end. A curve record, or one line
// of a surface's control net, becomes an HCurve, is processed there and is written back with its
// multiplicities marked again. The numeric steps take short-form knots and pad them with LongOf
// themselves, so long-form data must first pass through Knots_ToShortForm. Surface insertion and
// elevation repeat the curve step over the parallel lines of the net; surface evaluation reduces
// each row at v, then the resulting column at u.
double Floor(double d) {
    // The sign is kept so that a small negative divisor does not flip the result; exact zero
    // becomes +5e-05. Thus -1e-6 gives -5e-05, and an empty knot interval divides by 5e-05 instead
    // of by zero.
    if (std::fabs(d) < kSplineFloor)
        return d < 0.0 ? -kSplineFloor : kSplineFloor;
    return d;
}

// A homogeneous point: (x w, y w, z w, w).
struct H {
    double x = 0, y = 0, z = 0, w = 0;
};
// Also extrapolates when alpha lies outside 0..1, which happens when a parameter or blossom
// argument lies outside the knot interval.
H Lerp(const H& a, const H& b, double alpha) {  // (1 - alpha) a + alpha b
    return H{a.x + alpha * (b.x - a.x), a.y + alpha * (b.y - a.y), a.z + alpha * (b.z - a.z),
             a.w + alpha * (b.w - a.w)};
}
H ToH(const Pt3D& p, double w) { return H{p.x * w, p.y * w, p.z * w, w}; }
// The weight handed back is the floored one that was divided by, so point times weight restores
// the homogeneous coordinates even for a tiny w. Without rational, h.w is ignored and the weight
// is 1.
void FromH(const H& h, bool rational, Pt3D* p, double* w) {
    const double ww = rational ? Floor(h.w) : 1.0;
    *p = rational ? Pt3D(h.x / ww, h.y / ww, h.z / ww) : Pt3D(h.x, h.y, h.z);
    *w = ww;
}

// The long form of a short-form vector: the end knots repeated once more.
std::vector<double> LongOf(const std::vector<double>& s) {
    std::vector<double> l;
    l.reserve(s.size() + 2);
    l.push_back(s.front());
    l.insert(l.end(), s.begin(), s.end());
    l.push_back(s.back());
    return l;
}

// The blossom of the polynomial piece of long-form span J (lk[J] <= x < lk[J + 1]) at the p
// arguments, de Boor's triangle fed with them.
H Blossom(const std::vector<H>& pts, const std::vector<double>& lk, int32_t p, int32_t J,
          const double* args) {
    std::vector<H> d(static_cast<size_t>(p + 1));
    for (int32_t k = 0; k <= p; ++k)
        d[static_cast<size_t>(k)] = pts[static_cast<size_t>(J - p + k)];
    // Level r consumes args[r - 1]. With p equal arguments this gives the curve point; with p
    // consecutive knots it gives a control point, which is what degree elevation builds on.
    for (int32_t r = 1; r <= p; ++r)
        for (int32_t k = p; k >= r; --k) {
            const int32_t i = J - p + k;
            const double den = Floor(lk[static_cast<size_t>(i + p + 1 - r)] -
                                     lk[static_cast<size_t>(i)]);
            const double alpha = (args[r - 1] - lk[static_cast<size_t>(i)]) / den;
            d[static_cast<size_t>(k)] = Lerp(d[static_cast<size_t>(k - 1)],
                                             d[static_cast<size_t>(k)], alpha);
        }
    return d[static_cast<size_t>(p)];
}

// The derivative of the order at t of the polynomial piece of long-form span J: de Boor's
// triangle whose last `order` levels take differences, level r scaled by r.
H DerivBlossom(const std::vector<H>& pts, const std::vector<double>& lk, int32_t p, int32_t J,
               double t, int32_t order) {
    // A polynomial of degree p has zero derivatives above order p; the level test below also
    // relies on order not exceeding p.
    if (order > p)
        return H{};
    std::vector<H> d(static_cast<size_t>(p + 1));
    for (int32_t k = 0; k <= p; ++k)
        d[static_cast<size_t>(k)] = pts[static_cast<size_t>(J - p + k)];
    for (int32_t r = 1; r <= p; ++r)
        for (int32_t k = p; k >= r; --k) {
            const int32_t i = J - p + k;
            const double den = Floor(lk[static_cast<size_t>(i + p + 1 - r)] -
                                     lk[static_cast<size_t>(i)]);
            H& a = d[static_cast<size_t>(k)];
            const H& b = d[static_cast<size_t>(k - 1)];
            // A difference level is the blossom fed with a unit direction instead of t, and the
            // factors r multiply up to p! / (p - order)!. For degree 3 and order 2, level 1
            // interpolates and levels 2 and 3 take differences, giving the factor 2 * 3 = 6. Order
            // 0 leaves plain interpolation.
            if (r > p - order) {
                const double f = r / den;
                a = H{f * (a.x - b.x), f * (a.y - b.y), f * (a.z - b.z), f * (a.w - b.w)};
            } else {
                a = Lerp(b, a, (t - lk[static_cast<size_t>(i)]) / den);
            }
        }
    return d[static_cast<size_t>(p)];
}

// The long-form span of t in the long vector (clamped to the range).
int32_t LongSpan(const std::vector<double>& lk, int32_t p, int32_t n, double t) {
    if (t >= lk[static_cast<size_t>(n)])
        t = lk[static_cast<size_t>(n)];
    int32_t J = p;
    for (int32_t j = p; j < n; ++j)
        if (lk[static_cast<size_t>(j)] <= t && lk[static_cast<size_t>(j)] < lk[static_cast<size_t>(j + 1)])
            J = j;
    return J;
}

// Curves on homogeneous points, the knots short, for the surface lines.
struct HCurve {
    int32_t degree = 0;
    std::vector<H> pts;
    std::vector<double> knots;
};

// A missing weight counts as 1, and the weights of a non-rational curve are not read.
HCurve ToHCurve(const CurveSplineRec& c) {
    HCurve h;
    h.degree = c.degree;
    h.knots = c.knots;
    for (int32_t i = 0; i < c.Count(); ++i) {
        const double w = c.rational && i < static_cast<int32_t>(c.weights.size())
                             ? c.weights[static_cast<size_t>(i)]
                             : 1.0;
        h.pts.push_back(ToH(c.points[static_cast<size_t>(i)], w));
    }
    return h;
}

// c->rational must be set beforehand, since it decides whether the weights are divided out.
// Marking the multiplicities here keeps them in step with the new knots, as the next span search
// requires.
void FromHCurve(const HCurve& h, CurveSplineRec* c) {
    c->degree = h.degree;
    c->knots = h.knots;
    c->points.resize(h.pts.size());
    c->weights.resize(h.pts.size());
    for (size_t i = 0; i < h.pts.size(); ++i)
        FromH(h.pts[i], c->rational != 0, &c->points[i], &c->weights[i]);
    Knots_MarkMultiplicity(c->knots, kKnotTolerance, &c->multiplicity);
}

// The elevated knot vector (short form): each distinct value of the range once more.
std::vector<double> ElevatedKnots(const std::vector<double>& k, double tolerance) {
    std::vector<double> out;
    size_t i = 0;
    while (i < k.size()) {
        size_t j = i;
        while (j < k.size() && std::fabs(k[j] - k[i]) < tolerance)
            ++j;
        for (size_t m = i; m < j; ++m)
            out.push_back(k[m]);
        out.push_back(k[j - 1]);
        i = j;
    }
    return out;
}

// Degree elevation of a homogeneous curve onto the given elevated (short) knots.
HCurve ElevateH(const HCurve& c, const std::vector<double>& newShort) {
    const int32_t p = c.degree, q = p + 1;
    const int32_t n = static_cast<int32_t>(c.pts.size());
    const std::vector<double> lk = LongOf(c.knots);
    const std::vector<double> nk = LongOf(newShort);
    // With the short knots 0 0 0 1 1 2 2 2 and q = 3, the long form has 10 knots and m = 10 - 3 -
    // 1 = 6.
    const int32_t m = static_cast<int32_t>(nk.size()) - q - 1;  // new control count
    HCurve out;
    out.degree = q;
    out.knots = newShort;
    out.pts.resize(static_cast<size_t>(std::max(m, 0)));
    std::vector<double> args(static_cast<size_t>(q)), less(static_cast<size_t>(p));
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t a = 0; a < q; ++a)
            args[static_cast<size_t>(a)] = nk[static_cast<size_t>(i + 1 + a)];
        // A non-empty span inside the support of the new basis function i.
        int32_t j = i;
        for (int32_t s = i; s <= i + q; ++s)
            if (nk[static_cast<size_t>(s)] < nk[static_cast<size_t>(s + 1)]) {
                j = s;
                break;
            }
        // The middle of the new span lies strictly inside one old span, so the lookup cannot land
        // on a neighbour as it might at a knot shared by two pieces.
        const double mid = 0.5 * (nk[static_cast<size_t>(j)] + nk[static_cast<size_t>(j + 1)]);
        const int32_t J = LongSpan(lk, p, n, mid);
        H sum;
        for (int32_t leave = 0; leave < q; ++leave) {
            int32_t b = 0;
            for (int32_t a = 0; a < q; ++a)
                if (a != leave)
                    less[static_cast<size_t>(b++)] = args[static_cast<size_t>(a)];
            const H h = Blossom(c.pts, lk, p, J, less.data());
            sum.x += h.x;
            sum.y += h.y;
            sum.z += h.z;
            sum.w += h.w;
        }
        out.pts[static_cast<size_t>(i)] = H{sum.x / q, sum.y / q, sum.z / q, sum.w / q};
    }
    return out;
}

// Boehm's insertion on a homogeneous curve at short-form span k with multiplicity s.
void InsertH(HCurve* c, double t, int32_t k, int32_t s) {
    const int32_t p = c->degree;
    const std::vector<double> lk = LongOf(c->knots);
    const int32_t K = k + 1;  // the long-form span
    const int32_t n = static_cast<int32_t>(c->pts.size());
    std::vector<H> q(static_cast<size_t>(n + 1));
    for (int32_t i = 0; i <= K - p; ++i)
        q[static_cast<size_t>(i)] = c->pts[static_cast<size_t>(i)];
    for (int32_t i = K - p + 1; i <= K - s; ++i) {
        const double den = Floor(lk[static_cast<size_t>(i + p)] - lk[static_cast<size_t>(i)]);
        const double alpha = (t - lk[static_cast<size_t>(i)]) / den;
        q[static_cast<size_t>(i)] = Lerp(c->pts[static_cast<size_t>(i - 1)],
                                         c->pts[static_cast<size_t>(i)], alpha);
    }
    for (int32_t i = K - s + 1; i <= n; ++i)
        q[static_cast<size_t>(i)] = c->pts[static_cast<size_t>(i - 1)];
    c->pts = std::move(q);
    // k is the last knot of its group not above t, so inserting right behind it keeps the vector
    // sorted. This must follow the point computation, which relies on the old knots.
    c->knots.insert(c->knots.begin() + (k + 1), t);
}

// The lines of a surface along a direction as homogeneous curves, and back.
HCurve LineOf(const SurfSplineRec& r, int32_t direction, int32_t index) {
    HCurve h;
    h.degree = direction == 0 ? r.uDegree : r.vDegree;
    h.knots = direction == 0 ? r.uKnots : r.vKnots;
    const int32_t n = direction == 0 ? r.uCount : r.vCount;
    for (int32_t a = 0; a < n; ++a) {
        const int32_t i = direction == 0 ? a : index, j = direction == 0 ? index : a;
        const double w = r.rational ? r.weights[static_cast<size_t>(i)][static_cast<size_t>(j)] : 1.0;
        h.pts.push_back(ToH(r.points[static_cast<size_t>(i)][static_cast<size_t>(j)], w));
    }
    return h;
}

// Discards the old points and weights, so callers must have taken their lines out first. Degrees,
// knots and the rational flag stay.
void Resize(SurfSplineRec* r, int32_t nu, int32_t nv) {
    r->uCount = nu;
    r->vCount = nv;
    r->points.assign(static_cast<size_t>(nu), std::vector<Pt3D>(static_cast<size_t>(nv)));
    r->weights.assign(static_cast<size_t>(nu), std::vector<double>(static_cast<size_t>(nv), 1.0));
}

// The net must already have the length of the new line in this direction, because the points are
// stored by index without growing it.
void PutLine(SurfSplineRec* r, int32_t direction, int32_t index, const HCurve& h) {
    for (size_t a = 0; a < h.pts.size(); ++a) {
        const size_t i = direction == 0 ? a : static_cast<size_t>(index);
        const size_t j = direction == 0 ? static_cast<size_t>(index) : a;
        double w = 1.0;
        FromH(h.pts[a], r->rational != 0, &r->points[i][j], &w);
        r->weights[i][j] = r->rational ? w : 1.0;
    }
}

}  // namespace

void Knots_MarkMultiplicity(const std::vector<double>& knots, double tolerance,
                            std::vector<int32_t>* multiplicity) {
    multiplicity->assign(knots.size(), 0);
    size_t first = 0;
    for (size_t i = 0; i < knots.size(); ++i) {
        // Comparing with the group's first knot, not the previous one, stops a chain of close
        // knots from growing into one group. With tolerance 0.0005, the knots 0, 0.0004, 0.0008
        // give 2, 0, 1.
        if (i == 0 || std::fabs(knots[i] - knots[first]) >= tolerance) {
            first = i;
            (*multiplicity)[i] = 1;
        } else {
            ++(*multiplicity)[first];
        }
    }
}

void Knots_ToShortForm(int32_t degree, int32_t count, std::vector<double>* knots,
                       std::vector<int32_t>* multiplicity, int32_t* changed) {
    *changed = 0;
    // The length alone decides: for degree 2 and 4 points, 5 knots count as short and 7 lose one
    // at each end. On this early return the multiplicities are not recomputed.
    if (static_cast<int32_t>(knots->size()) == count + degree - 1 || knots->size() < 2)
        return;
    knots->erase(knots->begin());
    knots->pop_back();
    Knots_MarkMultiplicity(*knots, kKnotTolerance, multiplicity);
    *changed = 1;
}

// The flag is meant to be the *changed value of Knots_ToShortForm, so that a vector which was
// short from the start remains short.
void Knots_ToLongForm(int32_t, int32_t, std::vector<double>* knots,
                      std::vector<int32_t>* multiplicity, int32_t flag) {
    if (!flag || knots->empty())
        return;
    *knots = LongOf(*knots);
    Knots_MarkMultiplicity(*knots, kKnotTolerance, multiplicity);
}

int32_t Knots_FindSpan(double t, const std::vector<double>& knots,
                       const std::vector<int32_t>& multiplicity, int32_t degree, int32_t count,
                       bool* outside) {
    const int32_t p = degree, n = count;
    const double lo = knots[static_cast<size_t>(p - 1)], hi = knots[static_cast<size_t>(n - 1)];
    if (outside)
        *outside = t < lo - 1e-12 || t > hi + 1e-12;
    // Parameters at or before the start share the first span, even when they are reported as
    // outside.
    if (t <= lo)
        return p - 1;
    int32_t span = p - 1;
    for (int32_t k = p - 1; k <= n - 2; ++k) {
        // The last knot of its group that is not above t.
        const bool endsGroup = k + 1 >= static_cast<int32_t>(knots.size()) ||
                               (static_cast<size_t>(k + 1) < multiplicity.size() &&
                                multiplicity[static_cast<size_t>(k + 1)] != 0);
        // A non-zero multiplicity at k + 1 means that a new group starts there, so k ends its own.
        // The multiplicities must therefore match the knots. For degree 2, 4 points and knots 0 0
        // 1 2 2, t = 0.5 gives span 1, while t = 1 and t = 2 both give span 2.
        if (knots[static_cast<size_t>(k)] <= t && endsGroup)
            span = k;
    }
    return span;
}

int32_t CurveSpline_FindSpanMult(const CurveSplineRec& c, double t, int32_t* span,
                                 int32_t* multiplicity) {
    bool outside = false;
    const int32_t k = Knots_FindSpan(t, c.knots, c.multiplicity, c.degree, c.Count(), &outside);
    *span = k;
    *multiplicity = 0;
    if (std::fabs(t - c.knots[static_cast<size_t>(k)]) < kKnotTolerance) {
        // The group's size is stored at its first knot, whereas k is normally its last, so the
        // search walks back to the first non-zero entry.
        for (int32_t i = k; i >= 0 && i > k - c.degree; --i)
            if (c.multiplicity[static_cast<size_t>(i)] != 0) {
                *multiplicity = c.multiplicity[static_cast<size_t>(i)];
                break;
            }
    } else if (const size_t end = static_cast<size_t>(c.Count() - 1);
               end < c.knots.size() && std::fabs(t - c.knots[end]) < kKnotTolerance) {
        // The end of the range: the last group's size (the degree when clamped).
        for (size_t i = end + 1; i-- > 0;)
            if (c.multiplicity[i] != 0) {
                *multiplicity = c.multiplicity[i];
                break;
            }
    }
    // The span and multiplicity are filled in even for an outside t, but callers here stop on the
    // 1.
    return outside ? 1 : 0;
}

int32_t CurveSpline_EvalPoint(const CurveSplineRec& c, double t, Pt3D* point, double* weight) {
    const HCurve h = ToHCurve(c);
    const std::vector<double> lk = LongOf(c.knots);
    const int32_t J = LongSpan(lk, c.degree, c.Count(), t);
    // Feeding the same t at each level turns the blossom into the ordinary de Boor evaluation.
    std::vector<double> args(static_cast<size_t>(c.degree), t);
    const H r = Blossom(h.pts, lk, c.degree, J, args.data());
    double w = 1.0;
    FromH(r, c.rational != 0, point, &w);
    if (weight)
        *weight = w;
    return 0;
}

int32_t CurveSpline_EvalDeriv(const CurveSplineRec& c, int32_t order, double t, double out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0;
    if (order < 0 || c.Count() < 1 || c.degree < 1)
        return 0;
    // The weights are not divided out, so a caller wanting the derivative of the rational curve
    // itself has to apply the quotient rule. For a non-rational curve, out[3] is 1 at order 0 and
    // 0 at higher orders.
    const HCurve h = ToHCurve(c);
    const std::vector<double> lk = LongOf(c.knots);
    const int32_t J = LongSpan(lk, c.degree, c.Count(), t);
    const H r = DerivBlossom(h.pts, lk, c.degree, J, t, order);
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.z;
    out[3] = r.w;
    return 0;
}

int32_t CurveSpline_InsertKnot(CurveSplineRec* c, double t) {
    int32_t k = 0, s = 0;
    // Both refusals come before the curve is touched, so it is unchanged when 1 or 3 is returned.
    if (CurveSpline_FindSpanMult(*c, t, &k, &s))
        return 1;
    if (s >= c->degree)
        return 3;
    if (s > 0)
        t = c->knots[static_cast<size_t>(k)];  // the knot itself once more
    HCurve h = ToHCurve(*c);
    InsertH(&h, t, k, s);
    FromHCurve(h, c);
    return 0;
}

int32_t CurveSpline_Elevate(const CurveSplineRec& source, CurveSplineRec* destination) {
    const HCurve h = ToHCurve(source);
    const HCurve e = ElevateH(h, ElevatedKnots(source.knots, kKnotTolerance));
    destination->reservedA = source.reservedA;
    destination->reservedB = source.reservedB;
    // Must precede FromHCurve, which reads this flag. The source's geometry has been consumed by
    // now, so the destination may be the same record.
    destination->rational = source.rational;
    FromHCurve(e, destination);
    return 0;
}

void SurfSpline_FromNurbs(const SplineSurfData& d, SurfSplineRec* r) {
    *r = SurfSplineRec();
    r->uDegree = d.degreeU;
    r->vDegree = d.degreeV;
    // The knots are copied in the form they arrive in; they have to be shortened before the steps
    // that pad them.
    r->uKnots = d.knotsU;
    r->vKnots = d.knotsV;
    r->rational = d.rationalU || d.rationalV ? 1 : 0;
    Resize(r, d.nu, d.nv);
    for (int32_t i = 0; i < d.nu; ++i)
        for (int32_t j = 0; j < d.nv; ++j) {
            // Points are stored row by row with v running fastest: with nv = 4, point (2, 1) is
            // entry 9. Entries beyond the data keep a default point and weight 1.
            const size_t at = static_cast<size_t>(i * d.nv + j);
            if (at < d.points.size())
                r->points[static_cast<size_t>(i)][static_cast<size_t>(j)] = d.points[at];
            r->weights[static_cast<size_t>(i)][static_cast<size_t>(j)] =
                at < d.weights.size() ? d.weights[at] : 1.0;
        }
}

void SurfSpline_ToNurbs(const SurfSplineRec& r, int16_t formU, int16_t formV, int16_t poleU,
                        int16_t poleV, SplineSurfData* d) {
    *d = SplineSurfData();
    d->rationalU = d->rationalV = static_cast<int16_t>(r.rational ? 1 : 0);
    d->dimension = r.rational ? 4 : 3;
    d->nu = r.uCount;
    d->nv = r.vCount;
    d->formU = formU;
    d->formV = formV;
    d->poleU = poleU;
    d->poleV = poleV;
    d->degreeU = static_cast<int16_t>(r.uDegree);
    d->degreeV = static_cast<int16_t>(r.vDegree);
    // Copied in whichever form the record holds, with the counts following the vector sizes, so a
    // receiver needing long-form knots must be given a record already brought back to it.
    d->knotsU = r.uKnots;
    d->knotsV = r.vKnots;
    d->knotCountU = static_cast<int32_t>(r.uKnots.size());
    d->knotCountV = static_cast<int32_t>(r.vKnots.size());
    for (int32_t i = 0; i < r.uCount; ++i)
        for (int32_t j = 0; j < r.vCount; ++j) {
            d->points.push_back(r.points[static_cast<size_t>(i)][static_cast<size_t>(j)]);
            d->weights.push_back(r.rational ? r.weights[static_cast<size_t>(i)][static_cast<size_t>(j)]
                                            : 1.0);
        }
}

int32_t SurfSpline_EvalPoint(const SurfSplineRec& r, double u, double v, Pt3D* point,
                             double* weight) {
    // Every row at v, then the column of results at u, homogeneous throughout.
    CurveSplineRec column;
    column.degree = r.uDegree;
    // Set even for a non-rational surface, so that the evaluation at u multiplies the row weights
    // back in. Dividing by the floored weight and storing that same weight restores the
    // homogeneous row result.
    column.rational = 1;
    column.knots = r.uKnots;
    for (int32_t i = 0; i < r.uCount; ++i) {
        HCurve row = LineOf(r, 1, i);
        const std::vector<double> lk = LongOf(row.knots);
        const int32_t J = LongSpan(lk, row.degree, r.vCount, v);
        std::vector<double> args(static_cast<size_t>(row.degree), v);
        const H h = Blossom(row.pts, lk, row.degree, J, args.data());
        column.points.push_back(Pt3D(h.x / Floor(h.w), h.y / Floor(h.w), h.z / Floor(h.w)));
        column.weights.push_back(Floor(h.w));
    }
    Knots_MarkMultiplicity(column.knots, kKnotTolerance, &column.multiplicity);
    double w = 1.0;
    CurveSpline_EvalPoint(column, u, point, &w);
    if (weight)
        *weight = r.rational ? w : 1.0;
    return 0;
}

namespace {

// The mixed derivative without the edge rule.
void SurfDeriv(const SurfSplineRec& r, double u, double v, int32_t orderU, int32_t orderV,
               double out[4]) {
    std::vector<H> column;
    for (int32_t i = 0; i < r.uCount; ++i) {
        const HCurve row = LineOf(r, 1, i);
        const std::vector<double> lk = LongOf(row.knots);
        const int32_t J = LongSpan(lk, row.degree, r.vCount, v);
        // The column stays homogeneous, unlike in SurfSpline_EvalPoint: a derivative in v can have
        // a w of zero, and dividing by it would destroy the value.
        column.push_back(DerivBlossom(row.pts, lk, row.degree, J, v, orderV));
    }
    const std::vector<double> lk = LongOf(r.uKnots);
    const int32_t J = LongSpan(lk, r.uDegree, r.uCount, u);
    const H h = DerivBlossom(column, lk, r.uDegree, J, u, orderU);
    out[0] = h.x;
    out[1] = h.y;
    out[2] = h.z;
    out[3] = h.w;
}

}  // namespace

bool MatchSurface_NudgeParam(const std::vector<double>& knots, double* t) {
    // The comparison with 0 and 1 is exact, so a parameter merely close to an edge is left alone.
    if (!t || knots.size() < 2 || (*t != 0.0 && *t != 1.0))
        return false;
    // The first (or last) span of non-zero length.
    double span = 0.0;
    // Repeated end knots give zero lengths and are passed over. With knots 0 0 0.4 1 1, t = 0
    // moves to 0.4 / 4 = 0.1 and t = 1 moves to 1 - 0.6 / 4 = 0.85.
    if (*t == 0.0) {
        for (size_t i = 0; i + 1 < knots.size() && span <= 0.0; ++i)
            span = knots[i + 1] - knots[i];
    } else {
        for (size_t i = knots.size() - 1; i > 0 && span <= 0.0; --i)
            span = knots[i] - knots[i - 1];
    }
    if (!(span > 0.0))
        return false;
    *t = *t == 0.0 ? span / 4.0 : 1.0 - span / 4.0;
    return true;
}

int32_t SurfSpline_EvalDeriv(int32_t side, const SurfSplineRec& r, double u, double v,
                             int32_t orderU, int32_t orderV, double out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0;
    if (r.uCount < 1 || r.vCount < 1 || r.uDegree < 1 || r.vDegree < 1 || orderU < 0 ||
        orderV < 0)
        return 0;
    SurfDeriv(r, u, v, orderU, orderV, out);
    // Truly mixed derivatives are exempt, since they may legitimately vanish. The weight component
    // is not tested.
    const bool degenerate = !(orderU != 0 && orderV != 0) && std::fabs(out[0]) < 1e-6 &&
                            std::fabs(out[1]) < 1e-6 && std::fabs(out[2]) < 1e-6;
    if (!degenerate)
        return 0;
    // A collapsed edge: the coordinate along the side moved inwards, evaluated there once.
    double along = side <= 1 ? u : v;
    if (MatchSurface_NudgeParam(side <= 1 ? r.uKnots : r.vKnots, &along))
        SurfDeriv(r, side <= 1 ? along : u, side <= 1 ? v : along, orderU, orderV, out);
    // Returned whether or not the parameter could be moved; if it could not, out still holds the
    // first evaluation.
    return 4;
}

int32_t SurfSpline_RaiseToCubic(SurfSplineRec* r) {
    for (int32_t direction = 0; direction < 2; ++direction) {
        // Each pass raises the degree by one, so degree 1 takes two passes. A degree of 3 or more
        // is left as it is, knots included.
        while ((direction == 0 ? r->uDegree : r->vDegree) < 3) {
            const int32_t degree = direction == 0 ? r->uDegree : r->vDegree;
            const int32_t count = direction == 0 ? r->uCount : r->vCount;
            int32_t wasLong = 0;
            // ElevateH pads the knots itself and would misnumber long ones. Degree 1 knots 0 0 1 1
            // shrink to 0 1, rise to 0 0 1 1 and return as 0 0 0 1 1 1. Degree and count are read
            // again in each pass because the elevation changes both.
            Knots_ToShortForm(degree, count, direction == 0 ? &r->uKnots : &r->vKnots,
                              direction == 0 ? &r->uMult : &r->vMult, &wasLong);
            SurfSplineRec raised;
            SurfSpline_ElevateDirection(direction, *r, &raised);
            *r = std::move(raised);
            Knots_ToLongForm(direction == 0 ? r->uDegree : r->vDegree,
                             direction == 0 ? r->uCount : r->vCount,
                             direction == 0 ? &r->uKnots : &r->vKnots,
                             direction == 0 ? &r->uMult : &r->vMult, wasLong);
        }
    }
    return 0;
}

int32_t SurfSpline_InsertKnotAt(int32_t direction, SurfSplineRec* r, double t) {
    CurveSplineRec probe;
    probe.degree = direction == 0 ? r->uDegree : r->vDegree;
    probe.knots = direction == 0 ? r->uKnots : r->vKnots;
    // The span search needs just the number of points, so the probe's points carry no coordinates.
    // Its multiplicities are marked afresh, so those in the record need not be filled.
    probe.points.resize(static_cast<size_t>(direction == 0 ? r->uCount : r->vCount));
    Knots_MarkMultiplicity(probe.knots, kKnotTolerance, &probe.multiplicity);
    int32_t k = 0, s = 0;
    if (CurveSpline_FindSpanMult(probe, t, &k, &s) || s >= probe.degree)
        return 2;
    if (s > 0)
        t = probe.knots[static_cast<size_t>(k)];
    const int32_t lines = direction == 0 ? r->vCount : r->uCount;
    std::vector<HCurve> done;
    // One k and s serve each line because the lines share a knot vector. The results are collected
    // first, since Resize below wipes the points that LineOf reads.
    for (int32_t line = 0; line < lines; ++line) {
        HCurve h = LineOf(*r, direction, line);
        InsertH(&h, t, k, s);
        done.push_back(std::move(h));
    }
    SurfSplineRec old = *r;
    Resize(r, direction == 0 ? old.uCount + 1 : old.uCount,
           direction == 0 ? old.vCount : old.vCount + 1);
    for (int32_t line = 0; line < lines; ++line)
        PutLine(r, direction, line, done[static_cast<size_t>(line)]);
    std::vector<double>& knots = direction == 0 ? r->uKnots : r->vKnots;
    // The lines end with identical knots, so the last one speaks for them; with no lines the old
    // knots stay.
    knots = done.empty() ? knots : done.back().knots;
    Knots_MarkMultiplicity(knots, kKnotTolerance, direction == 0 ? &r->uMult : &r->vMult);
    return 0;
}

int32_t SurfSpline_ElevateDirection(int32_t direction, const SurfSplineRec& source,
                                    SurfSplineRec* destination) {
    const std::vector<double> elevated =
        ElevatedKnots(direction == 0 ? source.uKnots : source.vKnots, kKnotTolerance);
    const int32_t lines = direction == 0 ? source.vCount : source.uCount;
    std::vector<HCurve> done;
    for (int32_t line = 0; line < lines; ++line)
        done.push_back(ElevateH(LineOf(source, direction, line), elevated));
    const int32_t newCount = done.empty() ? 0 : static_cast<int32_t>(done[0].pts.size());
    // Starting from a copy carries over the rational flag and the other direction's degree and
    // knots. Building the result aside also lets the destination be the source itself.
    SurfSplineRec out = source;
    if (direction == 0) {
        out.uDegree = source.uDegree + 1;
        out.uKnots = elevated;
    } else {
        out.vDegree = source.vDegree + 1;
        out.vKnots = elevated;
    }
    Resize(&out, direction == 0 ? newCount : source.uCount,
           direction == 0 ? source.vCount : newCount);
    for (int32_t line = 0; line < lines; ++line)
        PutLine(&out, direction, line, done[static_cast<size_t>(line)]);
    Knots_MarkMultiplicity(out.uKnots, kKnotTolerance, &out.uMult);
    Knots_MarkMultiplicity(out.vKnots, kKnotTolerance, &out.vMult);
    *destination = std::move(out);
    return 0;
}
