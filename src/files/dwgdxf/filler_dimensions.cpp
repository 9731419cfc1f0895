// The dimension writers of the database filler: horizontal, vertical and oblique linear
// dimensions, angular, radius, diameter and ordinate dimensions become the drawing's own
// dimensions, with the displayed text ("#", the value, as the drawing's measurement mark) and
// an anonymous "*D" block that draws them as the program does; every other kind is written as
// the plain lines, arcs and texts of its explode. The pieces of an explode are made for the
// write and freed after it, so the document is left as it was.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "dimensions/dimen_class.h"
#include "document/ent_data.h"
#include "files/drawing/database.h"
#include "files/drawing/text_codec.h"
#include "files/dwgdxf/db_filler.h"

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
constexpr double kDegToRad = 3.141592653589793 / 180.0;
constexpr size_t kDimensionTextSize = 1024;
constexpr char kDiameterSign = '\xD8';

// Point index of the dimension; a point the dimension lacks (a radius dimension saved without
// its text point, say) is the one given instead, never read past the dimension's points.
Pt3D PointOf(EntData* entity, int32_t index, const Pt3D& otherwise = Pt3D(0, 0, 0)) {
    if (index < 0 || index >= entity->GetNumPts())
        return otherwise;
    Pt3D p;
    entity->GetPts(&p, index);
    return p;
}

// The program's exploded pieces of the dimension, owned here.
std::vector<std::unique_ptr<EntData>> Pieces(DimenClass& dimension) {
    std::vector<std::unique_ptr<EntData>> pieces;
    dimension.Explode(&pieces);
    return pieces;
}

}  // namespace

void DbFiller::replaceMeasurementMark(std::string& text) {
    if (text == "#") {
        text.clear();
        return;
    }
    const size_t at = text.find('#');
    if (at != std::string::npos)
        text.replace(at, 1, "<>");
}

void DbFiller::removeDiameterSigns(std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != kDiameterSign)
            kept += c;
    text = std::move(kept);
}

void DbFiller::setDimensionText(DimenClass* dimension, drawing::Dimension& target) {
    char buffer[kDimensionTextSize] = {};
    std::string text = dimension->GetTextString(buffer, sizeof buffer);
    replaceMeasurementMark(text);
    removeDiameterSigns(text);
    // The program's 8-bit text is the drawing's Western code page; the database holds UTF-8.
    target.textOverride = drawing::fromProgramText(text);
    setEntityProps(dimension, target);
}

drawing::Handle DbFiller::addDimensionBlock(DimenClass* dimension) {
    drawing::BlockRecord& block = db_->addBlock(db_->uniqueBlockName("*D"));
    block.blockFlags |= drawing::BlockRecord::kAnonymous;
    const drawing::Handle handle = block.handle();
    for (const std::unique_ptr<EntData>& piece : Pieces(*dimension))
        if (piece && !piece->IsType(QEN_DIMENSION))
            addEntity(handle, piece.get());
    return handle;
}

void DbFiller::appendDimension(drawing::Handle owner, DimenClass* dimension,
                               std::unique_ptr<drawing::Dimension> target) {
    target->block = addDimensionBlock(dimension);
    const double value = dimension->MeasureValue();
    if (std::isfinite(value))
        target->measurement = dimension->Kind() == kDimAngular ? value * kDegToRad : value * unitFactor_;
    drawing::Dimension* raw = target.get();
    extend(raw->textPosition);
    appendToOwner(owner, std::move(target));
    setDimensionText(dimension, *raw);
}

void DbFiller::addDimension(drawing::Handle owner, EntData* entity) {
    auto* dimension = dynamic_cast<DimenClass*>(entity);
    if (!dimension)
        return;
    switch (dimension->Kind()) {
    case kDimHorizontal:
    case kDimVertical: addRotatedDimension(owner, dimension); return;
    case kDimOblique: addAlignedDimension(owner, dimension); return;
    case kDimAngular: add3PointAngularDimension(owner, dimension); return;
    case kDimRadius:
    case kDimRadius + 1: addRadialDimension(owner, dimension); return;
    case kDimDiameter:
    case kDimDiameter + 1: addDiametricDimension(owner, dimension); return;
    case kDimOrdinateX:
    case kDimOrdinateY: addOrdinateDimension(owner, dimension); return;
    default: break;
    }
    // Every other kind as the plain entities that draw it, each by its own writer.
    for (const std::unique_ptr<EntData>& piece : Pieces(*dimension))
        if (piece && !piece->IsType(QEN_DIMENSION))
            addEntity(owner, piece.get());
}

void DbFiller::addRotatedDimension(drawing::Handle owner, DimenClass* dimension) {
    auto target = std::make_unique<drawing::RotatedDimension>();
    if (dimension->GetNumPts() > 2) {
        target->xLine1Point = scaled(PointOf(dimension, 0));
        target->xLine2Point = scaled(PointOf(dimension, 1));
        target->dimLinePoint = scaled(PointOf(dimension, 2));
        target->textPosition = target->dimLinePoint;
    }
    target->userTextPosition = false;
    if (dimension->Kind() == kDimVertical)
        target->rotation = kQuarterTurn;
    appendDimension(owner, dimension, std::move(target));
}

void DbFiller::addAlignedDimension(drawing::Handle owner, DimenClass* dimension) {
    auto target = std::make_unique<drawing::AlignedDimension>();
    target->xLine1Point = scaled(PointOf(dimension, 0));
    target->xLine2Point = scaled(PointOf(dimension, 1, PointOf(dimension, 0)));
    target->dimLinePoint = scaled(PointOf(dimension, 2, PointOf(dimension, 1)));
    target->textPosition = target->dimLinePoint;
    target->userTextPosition = false;
    appendDimension(owner, dimension, std::move(target));
}

void DbFiller::add3PointAngularDimension(drawing::Handle owner, DimenClass* dimension) {
    auto target = std::make_unique<drawing::ThreePointAngularDimension>();
    // The vertex is where the two lines meet (point 0 when they share it); an extension point
    // that lies at the vertex is taken from the other end of its line.
    Pt3D centre = PointOf(dimension, 0);
    Pt3D apex;
    if (AngularDimen::GetApex(*dimension, &apex))
        centre = apex;
    auto away = [&](int32_t end, int32_t other) {
        const Pt3D p = PointOf(dimension, end);
        return (p - centre).Length() > 1e-9 ? p : PointOf(dimension, other);
    };
    target->centerPoint = scaled(centre);
    target->arcPoint = scaled(PointOf(dimension, 4, PointOf(dimension, 1)));
    target->xLine1Point = scaled(away(3, 2));
    target->xLine2Point = scaled(away(1, 0));
    target->textPosition = target->arcPoint;
    appendDimension(owner, dimension, std::move(target));
}

void DbFiller::addRadialDimension(drawing::Handle owner, DimenClass* dimension) {
    auto target = std::make_unique<drawing::RadialDimension>();
    // Without its text point the text sits at the chord point.
    const Pt3D centre = PointOf(dimension, 0), chord = PointOf(dimension, 1, centre);
    target->center = scaled(centre);
    target->chordPoint = scaled(chord);
    target->textPosition = scaled(PointOf(dimension, 2, chord));
    appendDimension(owner, dimension, std::move(target));
}

void DbFiller::addDiametricDimension(drawing::Handle owner, DimenClass* dimension) {
    auto target = std::make_unique<drawing::DiametricDimension>();
    const Pt3D centre = PointOf(dimension, 0), chord = PointOf(dimension, 1, centre);
    target->farChordPoint = scaled(centre + (centre - chord));
    target->chordPoint = scaled(chord);
    target->textPosition = scaled(PointOf(dimension, 2, chord));
    appendDimension(owner, dimension, std::move(target));
}

void DbFiller::addOrdinateDimension(drawing::Handle owner, DimenClass* dimension) {
    auto target = std::make_unique<drawing::OrdinateDimension>();
    if (dimension->Kind() == kDimOrdinateX)
        target->usingXAxis = true;
    else if (dimension->Kind() == kDimOrdinateY)
        target->usingXAxis = false;
    else
        LOGGER_Assert("Incorrect dimension type in addOrdinateDimension()", "modeling/files/DbFiller", 5854);
    target->origin = scaled(PointOf(dimension, 0));
    target->definingPoint = scaled(PointOf(dimension, 1, PointOf(dimension, 0)));
    target->leaderEndPoint = scaled(PointOf(dimension, 2, PointOf(dimension, 1)));
    target->textPosition = target->leaderEndPoint;
    appendDimension(owner, dimension, std::move(target));
}
