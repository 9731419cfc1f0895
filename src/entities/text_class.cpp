// The text entity: construction in the current work plane, and its glyph outlines.
#include "entities/text_class.h"

#include "entities/cp_class.h"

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
