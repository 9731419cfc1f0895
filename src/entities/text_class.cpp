// The text entity: construction in the current work plane, and its glyph outlines.
#include "entities/text_class.h"

#include <algorithm>

#include "base/qen_list.h"
#include "math/frames.h"
#include "model/body_entity.h"
#include "workplane/cp_class.h"

namespace {

TextClass::OutlineSource gOutlineSource = nullptr;

}  // namespace

TextClass::TextClass(const Pt3D& at) {
    SetType(QEN_TEXT);
    AssignPts(&at, 1);
    if (gWorkPlane)
        gWorkPlane->GetNormal(&Normal);
}

void TextClass::BuildOutlineCurves(qenList* curves, qenList* groups) {
    if (gOutlineSource != nullptr && curves != nullptr)
        gOutlineSource(this, curves, groups);
}

int32_t TextClass::GetFontAttr() const {
    return gOutlineSource != nullptr ? 1 : 0;
}

void TextClass::SetOutlineSource(OutlineSource source) {
    gOutlineSource = source;
}

int16_t TextClass::ComputeLayout(Pt3D outline[5]) {
    Pt3D origin;
    if (!outline || !HasPts() || GetNumPts() < 1)
        return 0;
    GetPts(&origin, 0);
    for (int i = 0; i < 5; ++i)
        outline[i] = origin;
    qenList curves;
    BuildOutlineCurves(&curves, nullptr);
    Pt3D xAxis(1, 0, 0), yAxis(0, 1, 0);
    MakeFrameFromNormal(Normal, &xAxis, &yAxis);
    bool any = false;
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* curve = static_cast<EntData*>(curves.GetItem(i));
        // A glyph curve is sampled along its length (its class evaluates it); other outlines
        // give their points.
        auto* asCurve = curve && curve->GetCategory() == ENT_CATEGORY_CURVE
                            ? dynamic_cast<BodyEntity*>(curve)
                            : nullptr;
        constexpr int32_t kSamples = 64;
        const int32_t n = asCurve ? kSamples + 1 : (curve ? curve->GetNumPts() : 0);
        for (int32_t k = 0; k < n; ++k) {
            Pt3D p;
            if (asCurve)
                asCurve->Evaluate(0, static_cast<double>(k) / kSamples, &p, nullptr);
            else
                curve->GetPts(&p, k);
            const Pt3D d = p - origin;
            const double u = d.Dot(xAxis), v = d.Dot(yAxis);
            lo[0] = any ? std::min(lo[0], u) : u;
            hi[0] = any ? std::max(hi[0], u) : u;
            lo[1] = any ? std::min(lo[1], v) : v;
            hi[1] = any ? std::max(hi[1], v) : v;
            any = true;
        }
        delete curve;
    }
    if (any) {
        outline[0] = origin + xAxis * lo[0] + yAxis * lo[1];
        outline[1] = origin + xAxis * hi[0] + yAxis * lo[1];
        outline[2] = origin + xAxis * hi[0] + yAxis * hi[1];
        outline[3] = origin + xAxis * lo[0] + yAxis * hi[1];
        outline[4] = outline[0];
    }
    return 1;
}
