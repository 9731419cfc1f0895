// Header variables: the typed ones by name, the raw ones as they came, and the drawing versions.
#include "files/drawing/header.h"

#include <algorithm>
#include <functional>

#include "files/drawing/text_codec.h"

namespace drawing {

namespace {

// Gives access to header variables by name, on top of the typed fields of Header. A table built
// once pairs each typed name with a getter, which turns the field into groups, and a setter, which
// reads groups back into it. Header::get and Header::set look in this table first and turn to the
// raw list for other names. A setter that refuses its groups leaves the field alone, and
// Header::set then keeps them as a raw variable. Names are compared without regard to case
// throughout.
constexpr const char* kAcadver[] = {"AC1009", "AC1012", "AC1014", "AC1015", "AC1018",
                                    "AC1021", "AC1024", "AC1027", "AC1032"};

// The setter returns false without having changed the header, which Header::set relies on when it
// falls back to the raw list.
struct TypedVariable {
    std::string name;
    std::function<Groups(const Header&)> get;
    std::function<bool(Header&, const Groups&)> set;
};

// Readers of one value out of a variable's groups; false when the group is missing or holds
// another kind of value.
bool ReadText(const Groups& g, int code, std::string* out) {
    // Only the first group of the code is tried; if it holds another kind, a later one with the
    // same code is not considered.
    const GroupValue* v = findGroup(g, code);
    if (!v || !v->holdsText())
        return false;
    *out = v->asString();
    return true;
}

template <class T> bool ReadNumber(const Groups& g, int code, T* out) {
    const GroupValue* v = findGroup(g, code);
    if (!v || v->holdsText() || v->holdsBytes())
        return false;
    // Either number form is accepted and converted to the field's type, so a stored 2.9 read into
    // an integer field becomes 2.
    if constexpr (std::is_floating_point_v<T>)
        *out = static_cast<T>(v->asDouble());
    else
        *out = static_cast<T>(v->asInt());
    return true;
}

// Collects into a local point, so a missing x or y leaves the target as it was instead of half
// changed.
bool ReadPoint3(const Groups& g, Point3* out) {
    Point3 p;
    if (!ReadNumber(g, 10, &p.x) || !ReadNumber(g, 20, &p.y))
        return false;
    // The result is ignored because z is optional: without a group 30, z is that of a new Point3,
    // not the target's previous one.
    ReadNumber(g, 30, &p.z);
    *out = p;
    return true;
}

bool ReadPoint2(const Groups& g, Point2* out) {
    Point2 p;
    if (!ReadNumber(g, 10, &p.x) || !ReadNumber(g, 20, &p.y))
        return false;
    *out = p;
    return true;
}

Groups Point3Groups(const Point3& p) {
    return {GroupValue::real(10, p.x), GroupValue::real(20, p.y), GroupValue::real(30, p.z)};
}

Groups Point2Groups(const Point2& p) { return {GroupValue::real(10, p.x), GroupValue::real(20, p.y)}; }

// The lambdas capture the code and the member pointer by value, so the entry stays usable after
// this function returns and works on whichever Header it is given.
template <class T> TypedVariable TextVar(const char* name, int code, T Header::*field) {
    return {name, [=](const Header& h) { return Groups{GroupValue::text(code, h.*field)}; },
            [=](Header& h, const Groups& g) { return ReadText(g, code, &(h.*field)); }};
}

template <class T> TypedVariable IntVar(const char* name, int code, T Header::*field) {
    return {name, [=](const Header& h) { return Groups{GroupValue::integer(code, h.*field)}; },
            [=](Header& h, const Groups& g) { return ReadNumber(g, code, &(h.*field)); }};
}

TypedVariable RealVar(const char* name, double Header::*field) {
    return {name, [=](const Header& h) { return Groups{GroupValue::real(40, h.*field)}; },
            [=](Header& h, const Groups& g) { return ReadNumber(g, 40, &(h.*field)); }};
}

TypedVariable Point3Var(const char* name, Point3 Header::*field) {
    return {name, [=](const Header& h) { return Point3Groups(h.*field); },
            [=](Header& h, const Groups& g) { return ReadPoint3(g, &(h.*field)); }};
}

TypedVariable Point2Var(const char* name, Point2 Header::*field) {
    return {name, [=](const Header& h) { return Point2Groups(h.*field); },
            [=](Header& h, const Groups& g) { return ReadPoint2(g, &(h.*field)); }};
}

// Dimension variables have a code of their own, but the header writes them under 1, 40 or 70 by
// kind. A variable whose own code is 140, for example, falls in a Double range and so goes out
// under 40; whatever is neither text nor real goes under 70.
TypedVariable DimVariable(DimVar v) {
    const DimVarInfo& info = dimVarInfo(v);
    const GroupType type = groupTypeOf(info.code);
    const int code = type == GroupType::String ? 1 : type == GroupType::Double ? 40 : 70;
    return {std::string("$") + info.name,
            [=](const Header& h) {
                const GroupValue& value = h.dimVars.group(v);
                if (type == GroupType::String)
                    return Groups{GroupValue::text(code, value.asString())};
                if (type == GroupType::Double)
                    return Groups{GroupValue::real(code, value.asDouble())};
                return Groups{GroupValue::integer(code, value.asInt())};
            },
            [=](Header& h, const Groups& g) {
                const GroupValue* value = findGroup(g, code);
                // Text must meet a text variable and a number a numeric one; bytes fit neither.
                if (!value || value->holdsBytes() || value->holdsText() != (type == GroupType::String))
                    return false;
                // The group passed on still carries the header's code (1, 40 or 70), not the
                // variable's own.
                h.dimVars.set(v, *value);
                return true;
            }};
}

// The order of the entries is the order typedValueNames reports, so moving a line here changes the
// order in which variables are written.
const std::vector<TypedVariable>& TypedVariables() {
    static const std::vector<TypedVariable> vars = [] {
        std::vector<TypedVariable> v;
        v.push_back(TextVar("$ACADVER", 1, &Header::acadver));
        v.push_back(TextVar("$DWGCODEPAGE", 3, &Header::dwgcodepage));
        v.push_back(Point3Var("$INSBASE", &Header::insbase));
        v.push_back(Point3Var("$EXTMIN", &Header::extmin));
        v.push_back(Point3Var("$EXTMAX", &Header::extmax));
        v.push_back(Point2Var("$LIMMIN", &Header::limmin));
        v.push_back(Point2Var("$LIMMAX", &Header::limmax));
        v.push_back(RealVar("$LTSCALE", &Header::ltscale));
        v.push_back(RealVar("$TEXTSIZE", &Header::textsize));
        v.push_back(IntVar("$PDMODE", 70, &Header::pdmode));
        v.push_back(RealVar("$PDSIZE", &Header::pdsize));
        v.push_back(RealVar("$CELTSCALE", &Header::celtscale));
        v.push_back(IntVar("$CELWEIGHT", 370, &Header::celweight));
        v.push_back({"$CECOLOR", [](const Header& h) { return Groups{GroupValue::integer(62, h.cecolor.index())}; },
                     [](Header& h, const Groups& g) {
                         int index = 0;
                         // Indexes 0 to 256 are taken; 257 or -1 is refused, and the current
                         // colour stays.
                         if (!ReadNumber(g, 62, &index) || index < 0 || index > 256)
                             return false;
                         h.cecolor = Color::fromIndex(index);
                         return true;
                     }});
        for (size_t i = 0; i < kDimVarCount; ++i) {
            const DimVar d = static_cast<DimVar>(i);
            // Handle variables are references, not values, so they get no entry, and get and set
            // by name treat them as raw variables.
            if (groupTypeOf(dimVarInfo(d).code) != GroupType::Handle)
                v.push_back(DimVariable(d));
        }
        v.push_back(IntVar("$LUNITS", 70, &Header::lunits));
        v.push_back(IntVar("$LUPREC", 70, &Header::luprec));
        v.push_back(IntVar("$AUNITS", 70, &Header::aunits));
        v.push_back(IntVar("$AUPREC", 70, &Header::auprec));
        v.push_back(IntVar("$TILEMODE", 70, &Header::tilemode));
        v.push_back(IntVar("$MEASUREMENT", 70, &Header::measurement));
        v.push_back(IntVar("$INSUNITS", 70, &Header::insunits));
        return v;
    }();
    return vars;
}

// The returned pointer stays valid, since the table is never changed after it is built.
const TypedVariable* FindTyped(std::string_view name) {
    for (const TypedVariable& t : TypedVariables())
        if (equalsNoCase(t.name, name))
            return &t;
    return nullptr;
}

}  // namespace

// The enum value is the index, so the table and Version must keep the same order and length: R2000
// is 3 and gives "AC1015".
const char* acadverName(Version v) { return kAcadver[static_cast<int>(v)]; }

std::optional<Version> versionFromAcadver(std::string_view acadver) {
    for (int i = 0; i < static_cast<int>(std::size(kAcadver)); ++i)
        if (equalsNoCase(acadver, kAcadver[i]))
            return static_cast<Version>(i);
    return std::nullopt;
}

// The body runs after the member initializers and sets these four fields in both cases, so
// changing their initializers in the class has no effect; the defaults have to be changed here.
Header::Header(bool metric) : dimVars(metric) {
    measurement = metric ? 1 : 0;
    insunits = metric ? units::kMillimeters : units::kInches;
    limmax = metric ? Point2{420, 297} : Point2{12, 9};
    textsize = metric ? 2.5 : 0.2;
}

// The typed field wins: groups that a failed set left under a typed name are not returned here,
// only by raw().
std::optional<Groups> Header::get(std::string_view name) const {
    if (const TypedVariable* t = FindTyped(name))
        return t->get(*this);
    if (const Groups* g = raw(name))
        return *g;
    return std::nullopt;
}

bool Header::set(std::string_view name, const Groups& groups) {
    if (const TypedVariable* t = FindTyped(name)) {
        if (t->set(*this, groups)) {
            // Drops groups kept from an earlier refused set, so that the name does not exist both
            // as a field and as a raw variable.
            removeRaw(name);
            return true;
        }
        // The typed field keeps its previous value while the refused groups are stored beside it.
        setRaw(std::string(name), groups);
        return false;
    }
    setRaw(std::string(name), groups);
    return true;
}

const std::vector<std::string>& Header::typedValueNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const TypedVariable& t : TypedVariables())
            n.push_back(t.name);
        return n;
    }();
    return names;
}

// The pointer refers into the raw list, so adding or removing a raw variable can invalidate it.
const Groups* Header::raw(std::string_view name) const {
    for (const HeaderVariable& v : raw_)
        if (equalsNoCase(v.name, name))
            return &v.groups;
    return nullptr;
}

// Replaces in place, keeping the position and the first spelling: setting "$angbase" when
// "$ANGBASE" exists changes only its groups. Names thus stay unique apart from case.
void Header::setRaw(std::string name, Groups groups) {
    for (HeaderVariable& v : raw_) {
        if (equalsNoCase(v.name, name)) {
            v.groups = std::move(groups);
            return;
        }
    }
    raw_.push_back({std::move(name), std::move(groups)});
}

bool Header::removeRaw(std::string_view name) {
    // Removing one match is enough, as setRaw never adds a second entry for a name.
    const auto it = std::find_if(raw_.begin(), raw_.end(),
                                 [&](const HeaderVariable& v) { return equalsNoCase(v.name, name); });
    if (it == raw_.end())
        return false;
    raw_.erase(it);
    return true;
}

}  // namespace drawing
