// Tests of Pt3D and DPt3D: zero-length rules, copies, near-equality and arithmetic.
#include "math/pt3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "base/log.h"

namespace {

// Collects the texts of the assertion records posted while it is alive.
class AssertCapture : public Log::IAppender {
public:
    // The level set from outside is ignored; the test on record.level in Append is the only
    // filter.
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override {
        if (record.level == 4)  // assertion records
            texts->push_back(record.text);
    }
    // Not owned. Append uses it without a check, so it must be set before the appender can receive
    // a record.
    std::vector<std::string>* texts = nullptr;
};

// A sink takes a formatter as well as an appender. AssertCapture reads the record directly, so
// this one has nothing to write.
class NullFormatter : public Log::IFormatter {
public:
    void Format(std::ostream&, const LogRecord&) override {}
};

// Routes log records into texts_, so that a test can ask whether a call posted an assertion. Tests
// clear texts_ between calls to tie a record to one call.
class Pt3DAsserts : public ::testing::Test {
protected:
    void SetUp() override {
        LogManager::Reset();
        auto* appender = new AssertCapture;
        // Set before the sink is added, so that no record meets a null pointer.
        appender->texts = &texts_;
        LogManager::Instance().AddSink(new Log::Sink(appender, new NullFormatter));
        texts_.clear();
    }
    // The appender points into this fixture, so the log is reset while texts_ still exists.
    void TearDown() override { LogManager::Reset(); }
    // Only a record whose whole text is "p" counts; an assertion with another text does not.
    bool Reported() const {
        for (const std::string& t : texts_)
            if (t == "p")
                return true;
        return false;
    }
    std::vector<std::string> texts_;
};

// Compares with ==, without a tolerance, so expected values must be exactly what the double
// arithmetic gives. A failure is reported at the lines here, not at the caller's.
void ExpectPt(const Pt3D& p, double x, double y, double z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

TEST(Pt3D, NormalizeByTheZeroLengthRule) {
    // 5e-8 lies under the zero-length limit and 2e-7 above it. Under the limit Length gives 0 and
    // Normalize returns 0 and clears the point; above it the point becomes a unit vector.
    Pt3D tiny(5e-8, 0, 0);
    EXPECT_EQ(tiny.Length(), 0.0);
    EXPECT_EQ(tiny.Normalize(), 0);
    ExpectPt(tiny, 0, 0, 0);

    Pt3D small(2e-7, 0, 0);
    EXPECT_EQ(small.Normalize(), 1);
    ExpectPt(small, 1, 0, 0);

    // 9 + 16 = 25, so the length is exactly 5 and the unit vector is (3/5, 0, 4/5).
    Pt3D v(3, 0, 4);
    EXPECT_EQ(v.Length(), 5.0);
    const Pt3D n = v.GetNormalized();
    ExpectPt(v, 3, 0, 4);  // unchanged
    ExpectPt(n, 0.6, 0, 0.8);
    // A zero vector stays zero instead of being divided by its length.
    EXPECT_EQ(Pt3D(0, 0, 0).GetNormalized().Length(), 0.0);
}

TEST(Pt3D, ScalingToALength) {
    // SetLength turns a zero vector into (0, 0, 1), whatever length was asked for: 5 is not
    // applied. The two free functions differ and give the zero vector back.
    Pt3D zero;
    const Pt3D r = zero.SetLength(5);
    ExpectPt(zero, 0, 0, 1);
    ExpectPt(r, 0, 0, 1);
    const Pt3D z0(0, 0, 0);
    ExpectPt(Pt3DScaleToLength(&z0, 5), 0, 0, 0);
    ExpectPt(Pt3DWithLength(5, &z0), 0, 0, 0);

    Pt3D v(3, 0, 4);
    // A negative length reverses the direction: the factor is -2 / 5, so 3 becomes -1.2 and 4
    // becomes -1.6. The receiver changes along with the returned value.
    ExpectPt(v.SetLength(-2), -1.2, 0, -1.6);
    ExpectPt(v, -1.2, 0, -1.6);

    const Pt3D w(0, 3, 4);
    ExpectPt(Pt3DScaleToLength(&w, 10), 0, 6, 8);
    ExpectPt(Pt3DWithLength(10, &w), 0, 6, 8);
    const Pt3D almost(0, 0, 9e-8);  // below the limit: the copy is unchanged
    ExpectPt(Pt3DScaleToLength(&almost, 10), 0, 0, 9e-8);
}

TEST(Pt3D, ArithmeticAndCross) {
    Pt3D a(1, 0, 0);
    a.CrossWith(Pt3D(0, 1, 0));
    ExpectPt(a, 0, 0, 1);
    Pt3D b(1, 2, 3);
    // The argument is the receiver itself. The product must be zero, as in x = 2 * 3 - 3 * 2.
    b.CrossWith(b);
    ExpectPt(b, 0, 0, 0);
    Pt3D c(1, 2, 3);
    // The second call works on the result of the first: (2, 3, 4) less (0, 0, 5). The check on c
    // shows that the chain changed c and not a copy.
    c.Add(Pt3D(1, 1, 1)).Subtract(Pt3D(0, 0, 5));
    ExpectPt(c, 2, 3, -1);
    c.Negate();
    ExpectPt(c, -2, -3, 1);
    ExpectPt(c.GetNegated(), 2, 3, -1);
    const Pt3D p(5, 5, 5), q(1, 2, 3);
    ExpectPt(Pt3DSubtract(&p, &q), 4, 3, 2);
    ExpectPt(Pt3D(1, 2, 3).Clear(), 0, 0, 0);
}

TEST_F(Pt3DAsserts, NullCopiesAreReported) {
    Pt3D a(7, 8, 9);
    // A null source leaves the old coordinates in place, while the constructors below fall back to
    // the origin. Both post an assertion.
    a.CopyFrom(nullptr);
    ExpectPt(a, 7, 8, 9);
    EXPECT_TRUE(Reported());

    texts_.clear();
    // The cast picks the constructor: Pt3D takes a pointer to either precision, so a bare nullptr
    // would be ambiguous.
    const Pt3D b(static_cast<const Pt3D*>(nullptr));
    ExpectPt(b, 0, 0, 0);
    EXPECT_TRUE(Reported());

    texts_.clear();
    const Pt3D c(static_cast<const DPt3D*>(nullptr));
    ExpectPt(c, 0, 0, 0);
    EXPECT_TRUE(Reported());

    texts_.clear();
    DPt3D d(1, 2, 3);
    d.CopyFrom(nullptr);
    EXPECT_EQ(d.z, 3.0f);
    const DPt3D e(static_cast<const DPt3D*>(nullptr));
    EXPECT_EQ(e.x, 0.0f);
    // One record for the copy and one for the constructor; the count takes in assertion records of
    // any text.
    EXPECT_EQ(texts_.size(), 2u);

    texts_.clear();
    const Pt3D src(1, 2, 3);
    a.CopyFrom(&src);
    ExpectPt(a, 1, 2, 3);
    EXPECT_TRUE(texts_.empty());
}

TEST(Pt3D, NearFloatPoint) {
    const Pt3D p(1, 1, 1);
    // Only z differs, by 0.00005 and by 0.0002, so the tolerance lies between the two and one
    // coordinate is enough to make points differ.
    const DPt3D near(1, 1, 1.00005f), far(1, 1, 1.0002f);
    EXPECT_EQ(Pt3DNearDPt3D(&p, &near), 1);
    EXPECT_EQ(Pt3DDiffersDPt3D(&p, &near), 0);
    EXPECT_EQ(Pt3DNearDPt3D(&p, &far), 0);
    EXPECT_EQ(Pt3DDiffersDPt3D(&p, &far), 1);
}

TEST(DPt3D, SinglePrecisionTwin) {
    DPt3D d;
    d.SetFromPt3D(Pt3D(0.1, 0.2, 0.3));
    EXPECT_EQ(d.x, 0.1f);
    EXPECT_EQ(d.z, 0.3f);
    // Widening keeps the float's value; the digits of 0.1 lost in the float do not come back.
    const Pt3D back(&d);
    EXPECT_NE(back.x, 0.1);
    EXPECT_EQ(back.x, static_cast<double>(0.1f));

    DPt3D tiny(5e-8f, 0, 0);
    EXPECT_EQ(tiny.Length(), 0.0f);
    EXPECT_EQ(tiny.Normalize(), 0);
    EXPECT_EQ(tiny.x, 0.0f);
    DPt3D v(3, 0, 4);
    EXPECT_EQ(v.Length(), 5.0f);
    // GetNormalized leaves v at (3, 0, 4), so Normalize still has a length of 5 to work on.
    EXPECT_EQ(v.GetNormalized().z, 0.8f);
    EXPECT_EQ(v.Normalize(), 1);
    EXPECT_EQ(v.x, 0.6f);
    DPt3D z(0, 0, 0);
    z.SetLength(2.0f);
    EXPECT_EQ(z.z, 1.0f);
    DPt3D w(0, 3, 4);
    w.SetLength(10.0f);
    EXPECT_EQ(w.y, 6.0f);
    EXPECT_EQ(w.GetNegated().z, -8.0f);
}

} // namespace

// ---- the shared implementation: operators, products and lengths in both precisions -------------

template <typename P>
class PointValues : public ::testing::Test {};
using PointTypes = ::testing::Types<Pt3D, DPt3D>;
// Runs each TYPED_TEST of this suite twice, with double and with float coordinates.
TYPED_TEST_SUITE(PointValues, PointTypes);

// P is deduced from the point alone, so literals such as 5 or 3.5 convert to its scalar type.
template <typename P>
void ExpectXyz(const P& p, typename P::Scalar x, typename P::Scalar y, typename P::Scalar z) {
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.z, z);
}

TYPED_TEST(PointValues, ArithmeticOperators) {
    using P = TypeParam;
    // These values and all results below are sums of small powers of two, exact in float as well,
    // so == holds in both precisions.
    const P a(1, 2, 3), b(4, -5, 0.5);
    ExpectXyz(a + b, 5, -3, 3.5);
    ExpectXyz(a - b, -3, 7, 2.5);
    ExpectXyz(-a, -1, -2, -3);
    ExpectXyz(a * 2, 2, 4, 6);
    ExpectXyz(2 * a, 2, 4, 6);
    ExpectXyz(b / 2, 2, -2.5, 0.25);
    P c = a;
    // Each step starts from the last result: subtracting a gives b again. ExpectXyz sees the
    // returned value, and the check after the chain sees c itself.
    ExpectXyz(c += b, 5, -3, 3.5);
    ExpectXyz(c -= a, 4, -5, 0.5);
    ExpectXyz(c *= 4, 16, -20, 2);
    ExpectXyz(c /= 8, 2, -2.5, 0.25);
    ExpectXyz(c, 2, -2.5, 0.25);
    // The named operations agree with the operators and chain on the receiver.
    P d = a;
    d.Add(b).Subtract(a);
    ExpectXyz(d, 4, -5, 0.5);
    ExpectXyz(P(a).Clear(), 0, 0, 0);
}

TYPED_TEST(PointValues, ProductsAndLengths) {
    using P = TypeParam;
    const P x(1, 0, 0), y(0, 1, 0), v(3, 0, 4);
    ExpectXyz(Cross(x, y), 0, 0, 1);
    ExpectXyz(y.Cross(x), 0, 0, -1);
    ExpectXyz(Cross(v, v), 0, 0, 0);
    EXPECT_EQ(Dot(x, y), 0);
    EXPECT_EQ(Dot(v, P(1, 1, 1)), 7);
    EXPECT_EQ(v.Dot(v), 25);
    EXPECT_EQ(LengthSq(v), 25);
    EXPECT_EQ(Length(v), 5);
    // Cross leaves its operands; CrossWith changes the receiver, also when crossed with itself.
    P w = x;
    w.CrossWith(y);
    ExpectXyz(w, 0, 0, 1);
    ExpectXyz(x, 1, 0, 0);
    w.CrossWith(w);
    ExpectXyz(w, 0, 0, 0);
    // The zero-length rule holds for Length as for Normalize.
    EXPECT_EQ(Length(P(5e-8f, 0, 0)), 0);
    // LengthSq has no zero-length limit: the square is about 2.5e-15, small but well within the
    // range of a float.
    EXPECT_GT(LengthSq(P(5e-8f, 0, 0)), 0);
}

TYPED_TEST(PointValues, DivisionByZeroFollowsTheFloatingPointRules) {
    using P = TypeParam;
    // 1 / 0 is plus infinity, -1 / 0 minus infinity and 0 / 0 not a number; no coordinate is
    // treated specially.
    const P q = P(1, -1, 0) / 0;
    EXPECT_TRUE(std::isinf(q.x) && q.x > 0);
    EXPECT_TRUE(std::isinf(q.y) && q.y < 0);
    EXPECT_TRUE(std::isnan(q.z));
}

TEST(PointValues, LayoutAndConversionsBetweenThePrecisions) {
    // Three scalars without padding or a virtual table.
    static_assert(sizeof(Pt3D) == 3 * sizeof(double) && sizeof(DPt3D) == 3 * sizeof(float));
    static_assert(std::is_standard_layout_v<Pt3D> && std::is_standard_layout_v<DPt3D>);
    static_assert(std::is_trivially_copyable_v<Pt3D> && std::is_trivially_copyable_v<DPt3D>);
    // A float point is set before use; a double point starts at the origin.
    static_assert(std::is_trivially_default_constructible_v<DPt3D>);
    ExpectPt(Pt3D(), 0, 0, 0);
    // Widening is exact; narrowing rounds each coordinate to the nearest float.
    const DPt3D d(0.1f, -1e-30f, 3.0e38f);
    const Pt3D wide(&d);
    EXPECT_EQ(wide.x, static_cast<double>(0.1f));
    EXPECT_EQ(wide.y, static_cast<double>(-1e-30f));
    EXPECT_EQ(wide.z, static_cast<double>(3.0e38f));
    DPt3D back;
    back.SetFromPt3D(wide);
    EXPECT_EQ(back.x, d.x);
    EXPECT_EQ(back.y, d.y);
    EXPECT_EQ(back.z, d.z);
    // Floats near 1 are about 1e-7 apart, so 1e-12 is lost; 1e300 is beyond the float range and
    // becomes infinity.
    back.SetFromPt3D(Pt3D(1.0 + 1e-12, 1e300, 0.1));
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_TRUE(std::isinf(back.y));
    EXPECT_EQ(back.z, 0.1f);
    // Float arithmetic stays in float: 1e-4 squared is summed as a float.
    const DPt3D tiny(1e-4f, 0, 0);
    EXPECT_EQ(tiny.LengthSq(), 1e-4f * 1e-4f);
}

TEST(PointValues, ReferenceFormsAgreeWithThePointerForms) {
    const Pt3D a(1, 2, 3), b(4, 6, 3), zero(0, 0, 0);
    ExpectPt(Pt3DSubtract(a, b), -3, -4, 0);
    ExpectPt(Pt3DSubtract(&a, &b), -3, -4, 0);
    // b - a is (3, 4, 0) with length 5, so length 10 doubles it. The reference forms accept such a
    // temporary directly.
    ExpectPt(Pt3DScaleToLength(b - a, 10), 6, 8, 0);
    ExpectPt(Pt3DWithLength(10, b - a), 6, 8, 0);
    ExpectPt(Pt3DScaleToLength(zero, 10), 0, 0, 0);
    const DPt3D near(1, 2, 3.00005f);
    EXPECT_EQ(Pt3DNearDPt3D(a, near), 1);
    EXPECT_EQ(Pt3DDiffersDPt3D(a, near), 0);
    EXPECT_EQ(Pt3DDiffersDPt3D(b, near), 1);
}
