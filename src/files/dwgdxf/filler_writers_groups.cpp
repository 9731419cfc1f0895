// The group writer of the database filler: a group of lines and arcs that join end to end in one
// plane (the program's polyline) goes out as a light-weight polyline with bulges; any other group
// as its members and a GROUP object that names them. The model is only read.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "curves/circles/circle_class.h"
#include "document/ent_data.h"
#include "entities/group_class.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/db_filler.h"

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;
// An arc drawn as a whole circle is no polyline segment.
constexpr double kFullTurn = 359.999;

// One segment of a chain: its ends in the order the chain runs, and for an arc its sweep (in
// radians, positive counter-clockwise about the chain's normal).
struct Segment {
    Pt3D from, to;
    double sweep = 0.0;
    bool arc = false;
};

double Distance(const Pt3D& a, const Pt3D& b) { return (a - b).Length(); }

// The segments of a group that joins end to end, with the plane they lie in; false for any
// other group (a member of another kind, a gap, a bend out of the plane).
bool ChainOf(const std::vector<EntData*>& members, std::vector<Segment>& chain, Pt3D& normal) {
    if (members.size() < 2)
        return false;
    // The plane: an arc's normal, else the lines' common one, else the drawing's Z.
    normal = Pt3D(0, 0, 1);
    bool haveNormal = false;
    double size = 0.0;
    struct Piece {
        Pt3D a, b;
        const CircleClass* arc = nullptr;
    };
    std::vector<Piece> pieces;
    pieces.reserve(members.size());
    for (EntData* m : members) {
        if (!m || m->IsDeleted(255) != 0)
            return false;
        Piece p;
        if (m->IsType(QEN_LINE)) {
            m->GetPts(&p.a, 0);
            m->GetPts(&p.b, 1);
        } else if (m->IsType(QEN_CIRCLE)) {
            const auto* c = static_cast<const CircleClass*>(m);
            if (std::fabs(c->GetAngle()) >= kFullTurn || c->GetRadius() <= 0.0)
                return false;
            c->GetStartEndPoints(&p.a, &p.b);
            p.arc = c;
            if (!haveNormal) {
                c->GetNormal(&normal);
                haveNormal = normal.Length() > 0.0;
            }
        } else {
            return false;
        }
        size = std::max({size, std::fabs(p.a.x), std::fabs(p.a.y), std::fabs(p.a.z), std::fabs(p.b.x),
                         std::fabs(p.b.y), std::fabs(p.b.z)});
        pieces.push_back(p);
    }
    const double tol = 1e-9 * std::max(1.0, size);
    if (!haveNormal) {
        for (size_t i = 0; i + 1 < pieces.size() && !haveNormal; ++i) {
            const Pt3D u = pieces[i].b - pieces[i].a, v = pieces[i + 1].b - pieces[i + 1].a;
            Pt3D n = u.Cross(v);
            if (n.Length() > tol * std::max(1.0, u.Length() * v.Length())) {
                normal = n;
                haveNormal = true;
            }
        }
    }
    normal.Normalize();
    // The first segment runs towards the second; each next one starts where the last ended.
    chain.clear();
    Pt3D at = pieces[0].a;
    {
        const Piece& p0 = pieces[0];
        const Piece& p1 = pieces[1];
        const bool forward = Distance(p0.b, p1.a) <= tol || Distance(p0.b, p1.b) <= tol;
        at = forward ? p0.a : p0.b;
    }
    const Pt3D origin = at;
    for (const Piece& p : pieces) {
        Segment s;
        bool reversed = false;
        if (Distance(p.a, at) <= tol) {
            s.from = p.a, s.to = p.b;
        } else if (Distance(p.b, at) <= tol) {
            s.from = p.b, s.to = p.a;
            reversed = true;
        } else {
            return false;
        }
        if (p.arc) {
            Pt3D n;
            p.arc->GetNormal(&n);
            n.Normalize();
            const double side = n.Dot(normal);
            if (std::fabs(std::fabs(side) - 1.0) > 1e-9)
                return false;
            s.arc = true;
            s.sweep = p.arc->GetAngle() * kDegToRad * (side > 0 ? 1.0 : -1.0) * (reversed ? -1.0 : 1.0);
        }
        for (const Pt3D& q : {s.from, s.to})
            if (std::fabs((q - origin).Dot(normal)) > tol)
                return false;
        at = s.to;
        chain.push_back(s);
    }
    return true;
}

}  // namespace

void DbFiller::addGroupMember(drawing::Handle owner, EntData* member) {
    // Members are hidden in the model (the group draws them); the shared writer takes them as
    // they are, so nothing of the member is changed.
    if (!member || member->IsDeleted(255) != 0)
        return;
    addEntity(owner, member);
}

bool DbFiller::addPolyline(drawing::Handle owner, EntData* group, const std::vector<EntData*>& members) {
    std::vector<Segment> chain;
    Pt3D n;
    if (!ChainOf(members, chain, n))
        return false;
    auto polyline = std::make_unique<drawing::LwPolyline>();
    polyline->extrusion = {n.x, n.y, n.z};
    const bool closed = Distance(chain.front().from, chain.back().to) <=
                        1e-9 * std::max(1.0, Distance(chain.front().from, Pt3D(0, 0, 0)));
    for (size_t i = 0; i < chain.size(); ++i) {
        const drawing::Point3 p = drawing::wcsToOcs(polyline->extrusion, scaled(chain[i].from));
        extend(scaled(chain[i].from));
        if (i == 0)
            polyline->elevation = p.z;
        drawing::LwPolyline::Vertex v;
        v.point = {p.x, p.y};
        v.bulge = chain[i].arc ? std::tan(chain[i].sweep / 4.0) : 0.0;
        polyline->vertices.push_back(v);
    }
    if (closed) {
        polyline->setClosed(true);
    } else {
        const drawing::Point3 p = drawing::wcsToOcs(polyline->extrusion, scaled(chain.back().to));
        extend(scaled(chain.back().to));
        polyline->vertices.push_back({{p.x, p.y}});
    }
    appendWithProps(owner, group, std::move(polyline));
    return true;
}

void DbFiller::addGroup(drawing::Handle owner, EntData* entity) {
    auto* group = dynamic_cast<GroupClass*>(entity);
    if (!group)
        return;
    std::vector<EntData*> members;
    for (EntData* member : group->Members())
        if (member != entity)
            members.push_back(member);
    if (addPolyline(owner, entity, members))
        return;
    // The members, then the group that names what they became (a member may become several
    // entities, a group inside it its own group).
    std::vector<drawing::Handle> written;
    std::vector<drawing::Handle>* outer = collecting_;
    collecting_ = &written;
    for (EntData* member : members)
        addGroupMember(owner, member);
    collecting_ = outer;
    if (outer)
        outer->insert(outer->end(), written.begin(), written.end());
    if (written.empty())
        return;
    const drawing::Handle dictionary = db_->namedObject("ACAD_GROUP");
    if (!dictionary)
        return;
    auto object = std::make_unique<drawing::Group>();
    object->entities = written;
    // A named group keeps its name; the others are the drawing's unnamed groups (*A1 ...).
    const std::string own = entity->Name && entity->Name[0] ? std::string(entity->Name) : std::string();
    std::string key = own;
    const auto& dict = db_->open<drawing::Dictionary>(dictionary);
    if (key.empty() || dict.has(key)) {
        object->unnamed = true;
        do
            key = "*A" + std::to_string(++unnamedGroups_);
        while (dict.has(key));
    }
    object->description = own;
    drawing::Group& added = db_->addToDictionary(dictionary, key, std::move(object));
    for (drawing::Handle h : written)
        if (auto* e = db_->tryOpen<drawing::Entity>(h))
            e->reactors.push_back(added.handle());
}
