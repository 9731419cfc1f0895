// The entity writers of the database filler for polygons, meshes, texts, drawing views,
// hatches and symbol instances, and the symbol blocks with their members. Members and parts go
// through the shared writer, which scales them once; the model is only read.
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "curves/hatch_curves.h"
#include "document/ent_data.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "drafting/symbol_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "entities/text_layout.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/db_filler.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "math/matrix3d.h"
#include "model/mesh_class.h"

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;
constexpr double kTwoPi = 2.0 * 3.141592653589793;
// The text style bit that underlines.
constexpr uint8_t kUnderlineStyle = 4;

// How deep groups inside a drawing view's groups are followed.
constexpr int kMaxGroupDepth = 32;

drawing::Vector3 ToVector(const Pt3D& p) { return {p.x, p.y, p.z}; }

}  // namespace

std::string DbFiller::encodeText(const std::string& text, uint8_t styleFlags) {
    std::string out;
    out.reserve(text.size() * 5 + 3);
    if (styleFlags == kUnderlineStyle)
        out += "%%u";
    char code[8];
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= 127) {
            out += c;
            continue;
        }
        switch (u) {
        case 0xB0: out += "%%D"; break;
        case 0xB1: out += "%%P"; break;
        case 0xD8: out += "%%C"; break;
        default:
            std::snprintf(code, sizeof code, "%%%%%03u", static_cast<unsigned>(u));
            out += code;
            break;
        }
    }
    return out;
}

void DbFiller::addPolygon(drawing::Handle owner, EntData* entity) {
    const int32_t kind = entity->Header.subtype;
    if (kind == 5) {
        Pt3D corners[4];
        int32_t count = 0;
        ImpResult r = 0;
        if (ImpGetQuadPoints(&r, corners, &count, entity) == 0) {
            // The drawing's 2D solid runs round its corners 0, 1, 3, 2: the polygon's third and
            // fourth points trade places, or a quadrilateral would come out crossed.
            constexpr size_t kCorner[4] = {0, 1, 3, 2};
            auto solid = std::make_unique<drawing::Solid2d>();
            for (int32_t i = 0; i < 4; ++i) {
                const size_t at = kCorner[static_cast<size_t>(i)];
                solid->corners[at] = scaled(corners[i]);
                extend(solid->corners[at]);
            }
            appendWithProps(owner, entity, std::move(solid));
            return;
        }
        add3dPolyline(owner, entity);
        return;
    }
    if (kind >= 6 && kind <= 13)
        add3dPolyline(owner, entity);
}

void DbFiller::addMeshFaces(drawing::Handle owner, EntData* entity) {
    auto* mesh = dynamic_cast<MeshClass*>(entity);
    if (!mesh || !entity->IsSubType(1) || !mesh->Faces || mesh->FaceCount <= 0)
        return;
    addBodyFaces(owner, entity, *mesh, false);
}

void DbFiller::addText(drawing::Handle owner, EntData* entity) {
    auto* source = dynamic_cast<TextClass*>(entity);
    if (!source || entity->GetNumPts() < 1)
        return;
    Pt3D at;
    entity->GetPts(&at, 0);
    auto text = std::make_unique<drawing::Text>();
    const drawing::Point3 world = scaled(at);
    extend(world);
    char characters[256] = {};
    uint8_t style = 0;
    ImpResult r = 0;
    ImpGetText(&r, characters, sizeof characters, entity);
    ImpGetTextStyleFlags(&r, &style, entity);
    text->textString = encodeText(characters, style);
    const double height = source->GetHeight(nullptr, false);
    text->height = (std::isfinite(height) && height > 0.0 ? height : 1.0) * unitFactor_;
    // The text lies on its own plane: the extrusion is its normal, and the rotation that of its
    // baseline (its X axis turned by its angle about the normal, as its layout turns it) in
    // the extrusion's object coordinates. A flat text keeps the world Z and its angle.
    float styleAngle = 0.0f;  // the style's size value: its angle in degrees
    ImpGetHeightValue(&r, &styleAngle, entity);
    const double angle = static_cast<double>(styleAngle);
    text->rotation = angle * kDegToRad;
    const drawing::Vector3 normal = ToVector(source->normal).normalized();
    const drawing::Vector3 x = ToVector(source->xAxis);
    const drawing::Vector3 along = x - normal * x.dot(normal);
    if (normal.length() > 0.5 && along.length() > 1e-12 && std::isfinite(along.length())) {
        Pt3D baseline(along.x, along.y, along.z);
        if (angle != 0.0) {
            const Pt3D origin(0, 0, 0);
            Matrix3D turn;
            MakeAxisRotation(&origin, Pt3D(normal.x, normal.y, normal.z), angle, &turn);
            baseline = TransformPoint(&baseline, &turn);
        }
        const drawing::Ocs ocs(normal);
        const drawing::Vector3 d = ToVector(baseline);
        double rotation = std::atan2(d.dot(ocs.yAxis), d.dot(ocs.xAxis));
        if (rotation < 0.0)
            rotation += kTwoPi;
        // A flat text keeps its angle as it stands (no round trip through the sine and cosine).
        if (!(normal == drawing::kZAxis && along.normalized() == drawing::kXAxis))
            text->rotation = rotation;
        text->extrusion = normal;
    }
    text->position = drawing::wcsToOcs(text->extrusion, world);
    const std::string content = source->GetText() ? source->GetText() : "";
    if (!TextHasLineBreak(content.c_str())) {
        appendWithProps(owner, entity, std::move(text));
        return;
    }
    // A text of several lines: a multi-line text whose first baseline lies where the text's
    // does (its lines one height apart, as the program lays them), or at R12 one text a line.
    const drawing::Ocs ocs(text->extrusion);
    const drawing::Vector3 baseline = ocs.xAxis * std::cos(text->rotation) + ocs.yAxis * std::sin(text->rotation);
    const drawing::Vector3 up = text->extrusion.cross(baseline).normalized();
    const std::vector<std::string> lines = SplitTextLines(content.c_str());
    if (versionCode_ == 16) {
        for (size_t i = 0; i < lines.size(); ++i) {
            auto line = std::make_unique<drawing::Text>(*text);
            line->textString = encodeText(lines[i], source->GetStyleFlags());
            line->position = drawing::wcsToOcs(text->extrusion, world - up * (text->height * static_cast<double>(i)));
            appendWithProps(owner, entity, std::move(line));
        }
        return;
    }
    auto multi = std::make_unique<drawing::MText>();
    multi->extrusion = text->extrusion;
    multi->textHeight = text->height;
    multi->attachment = 1;  // top left: the first line's top one height above its baseline
    multi->location = world + up * text->height;
    multi->direction = baseline;
    multi->lineSpacingStyle = 2;
    multi->lineSpacingFactor = 0.6;  // of the default 5/3 heights: one height
    const bool underline = source->GetStyleFlags() == kUnderlineStyle;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            multi->contents += "\\P";
        std::string part;
        for (char c : encodeText(lines[i], 0)) {
            if (c == '\\' || c == '{' || c == '}')
                part += '\\';
            part += c;
        }
        multi->contents += underline ? "\\L" + part + "\\l" : part;
    }
    appendWithProps(owner, entity, std::move(multi));
}

void DbFiller::addDrawingView(drawing::Handle owner, EntData* entity) {
    auto* view = dynamic_cast<AuxViewClass*>(entity);
    if (!view)
        return;
    // The view's 2D contents lie in the plane of its own view; the frame shows them on the
    // sheet: its own view's transform, then its window onto the frame.
    Pt3D s0, sx, sy;
    if (!view->WindowToSheet(0, 0, &s0) || !view->WindowToSheet(1, 0, &sx) || !view->WindowToSheet(0, 1, &sy))
        return;
    sx = sx - s0;
    sy = sy - s0;
    const double row0[4] = {sx.x, sx.y, 0, 0};
    const double row1[4] = {sy.x, sy.y, 0, 0};
    const double row2[4] = {0, 0, 1, 0};
    const double row3[4] = {s0.x, s0.y, 0, 1};
    const Matrix3D windowToSheet(row0, row1, row2, row3);
    Matrix3D toSheet = windowToSheet;
    Matrix3D own;
    if (view->GetViewTransform(&own))
        toSheet = Matrix3DMultiply(&own, &windowToSheet);
    // The entity loop leaves the contents out; each is written here once, through a placed copy
    // that is never in the document. A group among them writes its members (groups inside it
    // too, as deep as groups nest), each once whether the view also lists it or not: a copy
    // of the group would copy its members into the document.
    std::vector<EntData*> members;
    view->ForEachMember(&members);
    std::vector<EntData*> parts;
    std::unordered_set<const EntData*> seen{entity};
    const auto take = [&](const auto& self, EntData* member, int depth) -> void {
        if (!member || member->IsType(QEN_DRAWINGVIEW) || member->IsDeleted(255) != 0 ||
            !seen.insert(member).second)
            return;
        if (auto* group = dynamic_cast<GroupClass*>(member)) {
            if (depth < kMaxGroupDepth)
                for (EntData* inner : group->Members())
                    self(self, inner, depth + 1);
            return;
        }
        parts.push_back(member);
    };
    for (EntData* member : members)
        take(take, member, 0);
    for (EntData* part : parts) {
        std::unique_ptr<EntData> placed(part->CloneTransformed(&toSheet));
        if (placed)
            addEntity(owner, placed.get());
    }
}

void DbFiller::addHatch(drawing::Handle owner, EntData* entity) {
    auto* hatch = dynamic_cast<HatchClass*>(entity);
    if (!hatch)
        return;
    std::vector<EntData*> lines;
    if (!HATCH_ExplodeToLines(hatch, &lines))
        return;
    RGB8 pen;
    entity->GetEffectivePen(&pen);
    for (EntData* line : lines) {
        std::unique_ptr<EntData> hold(line);
        if (!line)
            continue;
        EntData::CopyAttributes(entity, line);
        line->SetPenRecord(&pen);
        addEntity(owner, line);
    }
}

namespace {

// The reference's placement of a block through an instance's transform: the insertion point,
// the extrusion, the rotation about it in its object coordinates (radians) and the three
// scales. The instance's transform scales the block's axes and then turns them, so the images
// of the axes stand square to each other: the extrusion is the image of the Z axis (turned
// towards the instance's plane normal, so that a flat instance keeps the world Z), the
// rotation that of the X axis in the extrusion's object coordinates, and a mirrored instance
// has its Y and Z scales negative. False when the transform squashes an axis to nothing.
struct Placement {
    drawing::Point3 position;
    drawing::Vector3 extrusion = drawing::kZAxis;
    double rotation = 0.0;
    drawing::Vector3 scale{1, 1, 1};
};

bool PlacementOf(const SymbolClass& instance, const Pt3D& base, Placement* out) {
    const Matrix3D& t = instance.transform;
    const Pt3D corner[4] = {base, base + Pt3D(1, 0, 0), base + Pt3D(0, 1, 0), base + Pt3D(0, 0, 1)};
    Pt3D image[4];
    for (int i = 0; i < 4; ++i)
        image[i] = TransformPoint(&corner[i], &t);
    const drawing::Vector3 a = ToVector(image[1] - image[0]);
    const drawing::Vector3 b = ToVector(image[2] - image[0]);
    const drawing::Vector3 c = ToVector(image[3] - image[0]);
    const double sx = a.length(), lz = c.length();
    if (!(sx > 1e-300) || !(lz > 1e-300) || !std::isfinite(sx) || !std::isfinite(lz) ||
        !(b.length() > 1e-300))
        return false;
    drawing::Vector3 plane = ToVector(instance.xAxis).cross(ToVector(instance.yAxis)).normalized();
    if (plane.length() < 0.5)
        plane = drawing::kZAxis;
    drawing::Vector3 n = c / lz;
    if (n.dot(plane) < 0.0)
        n = -n;
    const drawing::Vector3 ux = a / sx;
    const drawing::Vector3 uy = n.cross(ux);
    const drawing::Ocs ocs(n);
    out->position = ToVector(image[0]);
    out->extrusion = n;
    double angle = std::atan2(ux.dot(ocs.yAxis), ux.dot(ocs.xAxis));
    if (angle < 0.0)
        angle += kTwoPi;
    out->rotation = angle;
    out->scale = {sx, b.dot(uy), c.dot(n)};
    return std::isfinite(out->rotation) && std::isfinite(out->scale.y) && std::isfinite(out->scale.z);
}

}  // namespace

void DbFiller::addSymbolInstance(drawing::Handle owner, EntData* entity) {
    SymbolClass* definition = nullptr;
    if (!SymbolClass::GetInstanceOf(entity, &definition) || !definition || entity->GetNumPts() < 1)
        return;
    auto it = symbolBlocks_.find(definition);
    if (it == symbolBlocks_.end())
        return;
    auto* instance = static_cast<SymbolClass*>(entity);
    Pt3D base;
    definition->GetPts(&base, 0);
    Placement placement;
    if (!PlacementOf(*instance, base, &placement)) {
        // A placement that squashes an axis to nothing: its point, scales and turn as stored.
        Pt3D at;
        entity->GetPts(&at, 0);
        placement.position = ToVector(at);
        placement.scale = ToVector(instance->scale);
        placement.rotation = instance->GetAngle() * kDegToRad;
    }
    auto insert = std::make_unique<drawing::BlockReference>();
    insert->block = it->second;
    const drawing::Point3 world = placement.position * unitFactor_;
    insert->extrusion = placement.extrusion;
    insert->position = drawing::wcsToOcs(placement.extrusion, world);
    insert->scale = placement.scale;
    insert->rotation = placement.rotation;
    extend(world);
    appendWithProps(owner, entity, std::move(insert));
}

void DbFiller::fillSymbolBlock(drawing::Handle block, EntData* definition) {
    auto* symbol = dynamic_cast<SymbolClass*>(definition);
    if (!symbol)
        return;
    for (EntData* member : symbol->Members())
        if (member && member != definition && member->IsDeleted(255) == 0)
            addEntity(block, member);
}
