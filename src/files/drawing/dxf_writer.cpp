// The DXF writer: the group output, the header, classes, tables, blocks and objects sections, and
// the file written through a temporary file that replaces the target only once it is whole.
#include "files/drawing/dxf_writer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "base/log.h"
#include "files/drawing/dxf_summary.h"
#include "files/drawing/dxf_writer_out.h"
#include "files/drawing/text_codec.h"
#include "files/file_replace.h"

namespace drawing {

namespace dxf {

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

std::string Hex(Handle h) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string FormatReal(double v, int precision) {
    if (!std::isfinite(v))
        v = 0.0;  // a value no reader takes; nothing in a sound drawing holds one
    if (v == 0.0)
        v = 0.0;  // no "-0.0"
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    size_t digits = 0;
    for (char* p = buf; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            ++digits;
    // Leading zeros of a fraction are no significant digits.
    for (char* p = buf; p < r.ptr && (*p == '-' || *p == '0' || *p == '.'); ++p)
        if (*p == '0')
            --digits;
    if (static_cast<int>(digits) > precision)
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    std::string s(buf, r.ptr);
    if (s.find_first_of(".e") == std::string::npos)
        s += ".0";
    return s;
}

// ---- the group output -------------------------------------------------------------------------

void Out::code(int c) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, c);
    const size_t n = static_cast<size_t>(r.ptr - buf);
    if (n < 3)
        text.append(3 - n, ' ');
    text.append(buf, n);
    text += '\n';
}

std::string Out::encode(std::string_view utf8) const {
    std::string s = version_ >= Version::R2007 ? sanitizeUtf8(utf8)
                                               : encodeText(utf8, codePage_, Unmappable::Escape);
    // A control character would end the line or break the reading of the group: the caret
    // form stands for it ("^J" a line end, "^M" a carriage return).
    bool control = false;
    for (char ch : s)
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t')
            control = true;
    if (!control)
        return s;
    std::string o;
    o.reserve(s.size() + 8);
    for (char ch : s) {
        if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t') {
            o += '^';
            o += static_cast<char>(ch + 64);
        } else {
            o += ch;
        }
    }
    return o;
}

void Out::str(int c, std::string_view utf8) {
    code(c);
    text += encode(utf8);
    text += '\n';
}

void Out::encoded(int c, std::string_view bytes) {
    code(c);
    text += bytes;
    text += '\n';
}

void Out::real(int c, double v) {
    code(c);
    text += FormatReal(v, precision_);
    text += '\n';
}

void Out::angle(int c, double radians) { real(c, radians * kDegreesPerRadian); }

void Out::integer(int c, int64_t v) {
    code(c);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    text.append(buf, r.ptr);
    text += '\n';
}

void Out::handle(int c, Handle h) {
    code(c);
    text += Hex(h);
    text += '\n';
}

void Out::group(const GroupValue& g) {
    const int c = g.code();
    switch (g.type()) {
    case GroupType::Double:
        if (g.holdsText())
            str(c, g.asString());
        else
            real(c, g.asDouble());
        return;
    case GroupType::Int16:
    case GroupType::Int32:
    case GroupType::Int64:
    case GroupType::Bool:
        if (g.holdsText())
            str(c, g.asString());
        else
            integer(c, g.asInt());
        return;
    case GroupType::Handle:
        if (g.holdsText())
            str(c, g.asString());
        else
            handle(c, g.asHandle());
        return;
    case GroupType::Binary: {
        static const char digits[] = "0123456789ABCDEF";
        const Bytes& b = g.asBytes();
        if (g.holdsText()) {
            str(c, g.asString());
            return;
        }
        // Chunks of at most 127 bytes, as the format's readers expect.
        size_t at = 0;
        do {
            code(c);
            const size_t n = std::min<size_t>(127, b.size() - at);
            for (size_t i = 0; i < n; ++i) {
                text += digits[b[at + i] >> 4];
                text += digits[b[at + i] & 15];
            }
            text += '\n';
            at += n;
        } while (at < b.size());
        return;
    }
    case GroupType::String:
    case GroupType::Unknown:
    default:
        if (g.holdsText())
            str(c, g.asString());
        else if (g.holdsBytes())
            str(c, std::string(g.asBytes().begin(), g.asBytes().end()));
        else
            integer(c, g.asInt());
        return;
    }
}

// ---- the writer -------------------------------------------------------------------------------

namespace {

int CodePageOf(const Database& db) {
    const int cp = codePageFromName(db.header().dwgcodepage);
    return cp != codepage::kUnknown && cp != codepage::kUtf8 && isCodePageSupported(cp) ? cp : codepage::kWestern;
}

}  // namespace

Writer::Writer(const Database& d, const DxfWriteOptions& o)
    : db(d), options(o), version(o.version), out(o.version, std::clamp(o.precision, 1, 17), CodePageOf(d)),
      nextHandle_(d.handseed()) {}

void Writer::head(const Object& o, std::string_view name, Handle handle, Handle owner, int handleCode) {
    out.str(0, name);
    headRest(o, handle, owner, handleCode);
}

void Writer::headRest(const Object& o, Handle handle, Handle owner, int handleCode) {
    if (!handles())
        return;
    out.handle(handleCode, handle);
    if (!o.reactors.empty()) {
        out.str(102, "{ACAD_REACTORS");
        for (Handle r : o.reactors)
            out.handle(330, r);
        out.str(102, "}");
    }
    if (o.extensionDictionary) {
        out.str(102, "{ACAD_XDICTIONARY");
        out.handle(360, o.extensionDictionary);
        out.str(102, "}");
    }
    out.handle(330, owner);
}

std::string Writer::layerName(Handle layer) const {
    const std::string n = layer ? db.recordName(layer) : std::string();
    return n.empty() ? "0" : n;
}

std::string Writer::linetypeName(Handle linetype) const {
    return linetype ? db.recordName(linetype) : std::string();
}

std::string Writer::blockName(Handle block) const {
    std::string n = db.recordName(block);
    if (r12()) {
        if (equalsNoCase(n, "*Model_Space"))
            return "$MODEL_SPACE";
        if (equalsNoCase(n, "*Paper_Space"))
            return "$PAPER_SPACE";
    }
    return n;
}

void Writer::entityCommon(const Entity& e) {
    marker("AcDbEntity");
    if (e.paperSpace)
        out.integer(67, 1);
    out.str(8, layerName(e.layer));
    const std::string lt = linetypeName(e.linetype);
    if (!lt.empty())
        out.str(6, lt);
    if (!e.color.isByLayer())
        out.integer(62, e.color.index());
    if (r2004() && e.color.isTrueColor())
        out.integer(420, e.color.trueColorValue());
    if (r2004() && !e.color.name().empty())
        out.str(430, e.color.name());
    if (r2000() && e.lineWeight != lineweight::kByLayer)
        out.integer(370, e.lineWeight);
    if (e.linetypeScale != 1.0)
        out.real(48, e.linetypeScale);
    if (e.invisible)
        out.integer(60, 1);
}

void Writer::thicknessAndExtrusion(const Entity& e, bool thickness) {
    if (thickness && e.thickness != 0.0)
        out.real(39, e.thickness);
    extrusion(e.extrusion);
}

const GroupValue* Writer::rawGroup(const Object& o, int code) const { return findGroup(o.rawGroups, code); }

void Writer::rawGroups(const Object& o, std::initializer_list<int> skip) {
    for (const GroupValue& g : o.rawGroups) {
        if (std::find(skip.begin(), skip.end(), g.code()) != skip.end())
            continue;
        // Subclass markers and handles mean nothing in R12.
        if (r12() && (g.code() == 100 || g.code() == 5 || g.code() == 330 || g.code() == 102))
            continue;
        out.group(g);
    }
}

void Writer::xdata(const Object& o) {
    for (const XDataEntry& x : o.xdata) {
        out.str(1001, x.application);
        for (const GroupValue& g : x.groups)
            out.group(g);
    }
}

void Writer::leaveOut(const std::string& name) { ++leftOut_[name]; }

// ---- header -----------------------------------------------------------------------------------

void Writer::header() {
    const Header& h = db.header();
    out.str(0, "SECTION");
    out.str(2, "HEADER");
    out.str(9, "$ACADVER");
    out.str(1, acadverName(version));
    if (handles()) {
        out.str(9, "$ACADMAINTVER");
        out.integer(70, r2000() ? 6 : 0);
    }
    out.str(9, "$DWGCODEPAGE");
    out.str(3, codePageName(CodePageOf(db)));
    std::set<std::string> written = {"$ACADVER", "$DWGCODEPAGE", "$ACADMAINTVER", "$HANDSEED"};
    auto rawHas = [&](const char* name) { return h.raw(name) != nullptr; };
    for (const std::string& name : Header::typedValueNames()) {
        if (written.count(name) || rawHas(name.c_str()))
            continue;
        // Variables of later versions stay out of the older ones.
        if (!r2000() && (name == "$CELWEIGHT" || name == "$INSUNITS" || name == "$DIMADEC" ||
                         name == "$DIMFRAC" || name == "$DIMLUNIT" || name == "$DIMDSEP" ||
                         name == "$DIMTMOVE" || name == "$DIMATFIT" || name == "$DIMLWD" ||
                         name == "$DIMLWE"))
            continue;
        if (r12() && (name == "$DIMUNIT" || name == "$DIMDEC" || name == "$DIMTDEC" || name == "$DIMALTU" ||
                      name == "$DIMALTTD" || name == "$DIMAUNIT" || name == "$DIMJUST" || name == "$DIMSD1" ||
                      name == "$DIMSD2" || name == "$DIMTOLJ" || name == "$DIMTZIN" || name == "$DIMALTZ" ||
                      name == "$DIMALTTZ" || name == "$DIMFIT" || name == "$DIMUPT" || name == "$DIMAZIN" ||
                      name == "$DIMALTRND" || name == "$CELTSCALE" || name == "$MEASUREMENT"))
            continue;
        const auto groups = h.get(name);
        if (!groups)
            continue;
        out.str(9, name);
        for (const GroupValue& g : *groups)
            out.group(g);
        written.insert(name);
    }
    // The references by name.
    struct Ref {
        const char* name;
        int code;
        std::string value;
    };
    const DimVars& dv = h.dimVars;
    std::vector<Ref> refs = {
        {"$CLAYER", 8, layerName(h.clayer)},
        {"$CELTYPE", 6, recordName(h.celtype, "ByLayer")},
        {"$TEXTSTYLE", 7, recordName(h.textstyle, "Standard")},
        {"$DIMSTYLE", 2, recordName(h.dimstyle, "Standard")},
        {"$DIMTXSTY", 7, recordName(dv.dimtxsty(), "Standard")},
    };
    if (!r12()) {
        refs.push_back({"$DIMBLK", 1, db.recordName(dv.dimblk())});
        refs.push_back({"$DIMBLK1", 1, db.recordName(dv.dimblk1())});
        refs.push_back({"$DIMBLK2", 1, db.recordName(dv.dimblk2())});
    }
    if (r2000())
        refs.push_back({"$DIMLDRBLK", 1, db.recordName(dv.handle(DimVar::Dimldrblk))});
    for (const Ref& r : refs) {
        if (rawHas(r.name) || written.count(r.name))
            continue;
        out.str(9, r.name);
        out.str(r.code, r.value);
        written.insert(r.name);
    }
    for (const HeaderVariable& v : h.rawVariables()) {
        if (written.count(v.name))
            continue;
        out.str(9, v.name);
        for (const GroupValue& g : v.groups)
            out.group(g);
        written.insert(v.name);
    }
    if (handles()) {
        out.str(9, "$HANDSEED");
        out.handle(5, nextHandle_);
    }
    out.str(0, "ENDSEC");
}

// ---- classes ----------------------------------------------------------------------------------

namespace {

struct KnownClass {
    const char* dxfName;
    const char* className;
    bool entity;
};
// The kinds the drawing declares in its CLASSES section when it holds them.
constexpr KnownClass kKnownClasses[] = {
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", false},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", false},
    {"LAYOUT", "AcDbLayout", false},
    {"DICTIONARYVAR", "AcDbDictionaryVar", false},
    {"TABLESTYLE", "AcDbTableStyle", false},
    {"MATERIAL", "AcDbMaterial", false},
    {"VISUALSTYLE", "AcDbVisualStyle", false},
    {"SCALE", "AcDbScale", false},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", false},
    {"IMAGEDEF", "AcDbRasterImageDef", false},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", false},
    {"RASTERVARIABLES", "AcDbRasterVariables", false},
    {"SORTENTSTABLE", "AcDbSortentsTable", false},
    {"IMAGE", "AcDbRasterImage", true},
    {"WIPEOUT", "AcDbWipeout", true},
    {"ARC_DIMENSION", "AcDbArcDimension", true},
    {"LARGE_RADIAL_DIMENSION", "AcDbRadialDimensionLarge", true},
    {"ACAD_TABLE", "AcDbTable", true},
    {"MLEADER", "AcDbMLeader", true},
    {"ARCALIGNEDTEXT", "AcDbArcAlignedText", true},
};

}  // namespace

void Writer::classes() {
    std::vector<DrawingClass> list = db.classes();
    std::set<std::string> names;
    for (const DrawingClass& c : list)
        names.insert(c.dxfName);
    for (Handle h : db.handles()) {
        const Object* o = db.getObject(h);
        if (!o || o->isErased())
            continue;
        const std::string name = o->dxfName();
        for (const KnownClass& k : kKnownClasses)
            if (name == k.dxfName && !names.count(name)) {
                if (!r2000() && name == "LAYOUT")
                    continue;
                DrawingClass c;
                c.dxfName = k.dxfName;
                c.className = k.className;
                c.application = "ObjectDBX Classes";
                c.proxyFlags = k.entity ? 1153 : 0;
                c.isEntity = k.entity;
                list.push_back(c);
                names.insert(name);
            }
    }
    out.str(0, "SECTION");
    out.str(2, "CLASSES");
    for (const DrawingClass& c : list) {
        out.str(0, "CLASS");
        out.str(1, c.dxfName);
        out.str(2, c.className);
        out.str(3, c.application);
        out.integer(90, c.proxyFlags);
        if (r2004())
            out.integer(91, c.instanceCount);
        out.integer(280, c.wasProxy ? 1 : 0);
        out.integer(281, c.isEntity ? 1 : 0);
    }
    out.str(0, "ENDSEC");
}

// ---- tables -----------------------------------------------------------------------------------

void Writer::tables() {
    out.str(0, "SECTION");
    out.str(2, "TABLES");
    const TableKind order[] = {TableKind::Viewport, TableKind::Linetype, TableKind::Layer,
                               TableKind::TextStyle, TableKind::View,    TableKind::Ucs,
                               TableKind::RegApp,   TableKind::DimStyle, TableKind::Block};
    for (TableKind k : order) {
        if (k == TableKind::Block && r12())
            continue;
        table(k);
    }
    out.str(0, "ENDSEC");
}

void Writer::table(TableKind kind) {
    const Handle id = db.tableId(kind);
    const SymbolTable* t = id ? db.tryOpen<SymbolTable>(id) : nullptr;
    if (!t) {
        // A table the database lacks is written empty under a handle of its own.
        out.str(0, "TABLE");
        out.str(2, tableName(kind));
        if (handles()) {
            out.handle(5, newHandle());
            out.handle(330, kNullHandle);
        }
        marker("AcDbSymbolTable");
        out.integer(70, 0);
        out.str(0, "ENDTAB");
        return;
    }
    out.str(0, "TABLE");
    out.str(2, tableName(kind));
    headRest(*t, t->handle(), kNullHandle);
    marker("AcDbSymbolTable");
    out.integer(70, static_cast<int64_t>(t->count()));
    if (kind == TableKind::DimStyle && handles())
        out.str(100, "AcDbDimStyleTable");
    rawGroups(*t);
    xdata(*t);
    for (Handle h : t->recordIds()) {
        const auto* r = db.tryOpen<SymbolTableRecord>(h);
        if (!r)
            continue;
        if (r12() && kind == TableKind::Linetype && (r->name() == "ByBlock" || r->name() == "ByLayer"))
            continue;  // R12 knows them without records
        tableRecord(*r, t->handle());
    }
    // Records kept as objects of their own (the several *ACTIVE viewports of a split screen).
    for (Handle h : db.handles()) {
        const auto* g = db.tryOpen<GenericObject>(h);
        if (g && g->owner == t->handle())
            object(*g);
    }
    out.str(0, "ENDTAB");
}

namespace {

const char* RecordClass(TableKind k) {
    switch (k) {
    case TableKind::Block: return "AcDbBlockTableRecord";
    case TableKind::Layer: return "AcDbLayerTableRecord";
    case TableKind::Linetype: return "AcDbLinetypeTableRecord";
    case TableKind::TextStyle: return "AcDbTextStyleTableRecord";
    case TableKind::DimStyle: return "AcDbDimStyleTableRecord";
    case TableKind::RegApp: return "AcDbRegAppTableRecord";
    case TableKind::Viewport: return "AcDbViewportTableRecord";
    case TableKind::View: return "AcDbViewTableRecord";
    case TableKind::Ucs: return "AcDbUCSTableRecord";
    }
    return "";
}

}  // namespace

void Writer::tableRecord(const SymbolTableRecord& r, Handle tableHandle) {
    const TableKind kind = r.tableKind();
    std::string name = r.name();
    if (kind == TableKind::Block && r12())
        return;
    head(r, tableName(kind), r.handle(), tableHandle, kind == TableKind::DimStyle ? 105 : 5);
    marker("AcDbSymbolTableRecord");
    marker(RecordClass(kind));
    out.str(2, name);
    switch (kind) {
    case TableKind::Block: {
        const auto& b = static_cast<const BlockRecord&>(r);
        if (r2000()) {
            if (b.layout)
                out.handle(340, b.layout);
            out.integer(70, b.insertUnits);
            out.integer(280, b.explodable ? 1 : 0);
            out.integer(281, b.scaleUniformly ? 1 : 0);
            if (!b.preview.empty())
                out.group(GroupValue::binary(310, b.preview));
        }
        break;
    }
    case TableKind::Layer: {
        const auto& l = static_cast<const Layer&>(r);
        out.integer(70, l.flags);
        const int index = l.color.isIndexed() || l.color.isTrueColor() ? l.color.index() : 7;
        out.integer(62, l.off ? -index : index);
        if (r2004() && l.color.isTrueColor())
            out.integer(420, l.color.trueColorValue());
        if (r2004() && !l.color.name().empty())
            out.str(430, l.color.name());
        const std::string lt = l.linetype ? db.recordName(l.linetype) : std::string();
        out.str(6, lt.empty() ? "Continuous" : lt);
        if (r2000()) {
            if (!l.plottable)
                out.integer(290, 0);
            out.integer(370, l.lineWeight);
            if (l.plotStyle && db.getObject(l.plotStyle))
                out.handle(390, l.plotStyle);
        }
        if (version >= Version::R2007 && l.material && db.getObject(l.material))
            out.handle(347, l.material);
        break;
    }
    case TableKind::Linetype: {
        const auto& l = static_cast<const Linetype&>(r);
        out.integer(70, l.flags);
        out.str(3, l.description);
        out.integer(72, l.alignment);
        out.integer(73, static_cast<int64_t>(l.dashes.size()));
        out.real(40, l.patternLength);
        for (const Linetype::Dash& d : l.dashes) {
            out.real(49, d.length);
            if (!handles())
                continue;
            out.integer(74, d.shapeFlags);
            if (d.isComplex()) {
                out.integer(75, d.shapeNumber);
                if (d.style)
                    out.handle(340, d.style);
                out.real(46, d.scale);
                out.real(50, d.rotation);
                out.real(44, d.offset.x);
                out.real(45, d.offset.y);
                if (!d.text.empty())
                    out.str(9, d.text);
            }
        }
        break;
    }
    case TableKind::TextStyle: {
        const auto& s = static_cast<const TextStyle&>(r);
        out.integer(70, s.flags);
        out.real(40, s.fixedHeight);
        out.real(41, s.widthFactor);
        out.angle(50, s.obliqueAngle);
        out.integer(71, s.generationFlags);
        out.real(42, s.lastHeight);
        out.str(3, s.fontFile);
        out.str(4, s.bigFontFile);
        break;
    }
    case TableKind::DimStyle: {
        const auto& s = static_cast<const DimStyle&>(r);
        out.integer(70, s.flags);
        for (size_t i = 0; i < kDimVarCount; ++i) {
            const DimVar v = static_cast<DimVar>(i);
            const DimVarInfo& info = dimVarInfo(v);
            const GroupValue& g = s.vars.group(v);
            const int c = info.code;
            const bool isHandle = groupTypeOf(c) == GroupType::Handle;
            if (isHandle) {
                const Handle h = g.asHandle();
                if (!h || !db.getObject(h))
                    continue;
                if (!r2000()) {
                    // Before R2000 the arrow blocks go by name and the text style is a handle
                    // only from R13 on.
                    const int nameCode = v == DimVar::Dimblk ? 5 : v == DimVar::Dimblk1 ? 6 : v == DimVar::Dimblk2 ? 7 : 0;
                    if (nameCode)
                        out.str(nameCode, db.recordName(h));
                    else if (v == DimVar::Dimtxsty && handles())
                        out.handle(c, h);
                    continue;
                }
                out.handle(c, h);
                continue;
            }
            if (r12() && c >= 179)
                continue;
            if (!r2000() && (c == 179 || (c >= 276 && c <= 279) || c == 289 || c == 371 || c == 372))
                continue;
            if (r2000() && c == 287)
                continue;  // DIMFIT is DIMATFIT and DIMTMOVE from R2000 on
            out.group(g);
        }
        break;
    }
    case TableKind::RegApp: out.integer(70, r.flags); break;
    case TableKind::Viewport: {
        const auto& v = static_cast<const ViewportRecord&>(r);
        out.integer(70, v.flags);
        out.point2(10, v.lowerLeft);
        out.point2(11, v.upperRight);
        out.point2(12, v.viewCenter);
        out.point2(13, v.snapBase);
        out.point2(14, v.snapSpacing);
        out.point2(15, v.gridSpacing);
        out.point(16, v.viewDirection);
        out.point(17, v.viewTarget);
        out.real(40, v.viewHeight);
        out.real(41, v.aspectRatio);
        out.real(42, v.lensLength);
        out.real(43, v.frontClip);
        out.real(44, v.backClip);
        out.angle(50, v.snapRotation);
        out.angle(51, v.viewTwist);
        out.integer(71, v.viewMode);
        out.integer(72, v.circleSides);
        out.integer(75, v.snapOn ? 1 : 0);
        out.integer(76, v.gridOn ? 1 : 0);
        out.integer(77, v.snapStyle);
        out.integer(78, v.snapIsoPair);
        if (r2000()) {
            out.integer(281, v.renderMode);
            out.point(110, v.ucsOrigin);
            out.point(111, v.ucsXAxis);
            out.point(112, v.ucsYAxis);
        }
        break;
    }
    case TableKind::View: {
        const auto& v = static_cast<const View&>(r);
        out.integer(70, v.flags);
        out.real(40, v.height);
        out.point2(10, v.center);
        out.real(41, v.width);
        out.point(11, v.viewDirection);
        out.point(12, v.target);
        out.real(42, v.lensLength);
        out.real(43, v.frontClip);
        out.real(44, v.backClip);
        out.angle(50, v.twist);
        out.integer(71, v.viewMode);
        if (r2000()) {
            out.integer(281, v.renderMode);
            out.integer(72, v.ucsAssociated ? 1 : 0);
        }
        break;
    }
    case TableKind::Ucs: {
        const auto& u = static_cast<const Ucs&>(r);
        out.integer(70, u.flags);
        out.point(10, u.origin);
        out.point(11, u.xAxis);
        out.point(12, u.yAxis);
        if (r2000()) {
            out.integer(79, u.orthoType);
            out.real(146, u.elevation);
            if (u.baseUcs && db.getObject(u.baseUcs))
                out.handle(346, u.baseUcs);
        }
        break;
    }
    }
    rawGroups(r);
    if (kind == TableKind::TextStyle) {
        const auto& s = static_cast<const TextStyle&>(r);
        if (!s.typeface.empty() && !s.xdataFor("ACAD")) {
            out.str(1001, "ACAD");
            out.str(1000, s.typeface);
            const int64_t bits = (s.italic ? 0x1000000 : 0) | (s.bold ? 0x2000000 : 0) |
                                 ((s.charSet & 0xFF) << 8) | (s.pitchAndFamily & 0xFF);
            out.integer(1071, bits);
        }
    }
    xdata(r);
}

// ---- blocks and entities ----------------------------------------------------------------------

void Writer::blocks() {
    out.str(0, "SECTION");
    out.str(2, "BLOCKS");
    const Handle tid = db.blockTableId();
    const SymbolTable* t = tid ? db.tryOpen<SymbolTable>(tid) : nullptr;
    if (t) {
        for (Handle h : t->recordIds()) {
            const auto* b = db.tryOpen<BlockRecord>(h);
            if (!b)
                continue;
            if (r12() && b->isLayout())
                continue;  // R12 keeps its spaces in the ENTITIES section only
            const bool paper = b->isPaperSpace();
            const Entity* begin = b->blockBegin ? db.tryOpen<Entity>(b->blockBegin) : nullptr;
            const Handle beginHandle = begin ? begin->handle() : newHandle();
            if (begin)
                head(*begin, "BLOCK", beginHandle, b->handle());
            else {
                out.str(0, "BLOCK");
                if (handles()) {
                    out.handle(5, beginHandle);
                    out.handle(330, b->handle());
                }
            }
            marker("AcDbEntity");
            if (paper)
                out.integer(67, 1);
            out.str(8, layerName(begin ? begin->layer : kNullHandle));
            marker("AcDbBlockBegin");
            out.str(2, blockName(b->handle()));
            out.integer(70, b->blockFlags);
            out.point(10, b->origin);
            out.str(3, blockName(b->handle()));
            out.str(1, b->xrefPath);
            if (r2000() && !b->description.empty())
                out.str(4, b->description);
            if (begin) {
                rawGroups(*begin);
                xdata(*begin);
            }
            // Model space and the current paper space keep their entities in ENTITIES.
            const bool inEntities = b->isModelSpace() || equalsNoCase(b->name(), "*Paper_Space");
            if (!inEntities)
                for (const Entity& e : db.entities(h))
                    entity(e, h);
            const Entity* end = b->blockEnd ? db.tryOpen<Entity>(b->blockEnd) : nullptr;
            if (end)
                head(*end, "ENDBLK", end->handle(), b->handle());
            else {
                out.str(0, "ENDBLK");
                if (handles()) {
                    out.handle(5, newHandle());
                    out.handle(330, b->handle());
                }
            }
            marker("AcDbEntity");
            if (paper)
                out.integer(67, 1);
            out.str(8, layerName(end ? end->layer : kNullHandle));
            marker("AcDbBlockEnd");
            if (end) {
                rawGroups(*end);
                xdata(*end);
            }
        }
    }
    out.str(0, "ENDSEC");
}

void Writer::entities() {
    out.str(0, "SECTION");
    out.str(2, "ENTITIES");
    if (const Handle model = db.modelSpaceId())
        for (const Entity& e : db.entities(model))
            entity(e, model);
    if (const Handle paper = db.paperSpaceId())
        for (const Entity& e : db.entities(paper))
            entity(e, paper);
    if (r12()) {
        // R12 has one paper space: the entities of the other layouts join it.
        const Handle tid = db.blockTableId();
        if (const SymbolTable* t = tid ? db.tryOpen<SymbolTable>(tid) : nullptr)
            for (Handle h : t->recordIds()) {
                const auto* b = db.tryOpen<BlockRecord>(h);
                if (b && b->isPaperSpace() && h != db.paperSpaceId())
                    for (const Entity& e : db.entities(h))
                        entity(e, h);
            }
    }
    out.str(0, "ENDSEC");
}

// ---- objects ----------------------------------------------------------------------------------

namespace {

// The object a dictionary (typed, or kept as groups) holds under a key; 0 when none.
Handle DictionaryEntry(const Object& dictionary, std::string_view key) {
    if (const auto* d = tryCast<Dictionary>(&dictionary))
        return d->getAt(key);
    const Groups& raw = dictionary.rawGroups;
    for (size_t i = 0; i + 1 < raw.size(); ++i)
        if (raw[i].code() == 3 && raw[i].holdsText() && raw[i].asString() == key &&
            (raw[i + 1].code() == 350 || raw[i + 1].code() == 360))
            return raw[i + 1].asHandle();
    return kNullHandle;
}

bool IsModelerDataRecord(const Object& o) {
    if (o.owner || !o.isKindOf<GenericObject>())
        return false;
    const std::string name = o.dxfName();
    return name == "ACDSDATA" || name == "ACDSSCHEMA" || name == "ACDSRECORD";
}

bool IsSectionObject(const Database& db, const Object& o) {
    if (o.isKindOf<Entity>() || o.isKindOf<SymbolTable>() || o.isKindOf<SymbolTableRecord>())
        return false;
    if (o.isKindOf<GenericObject>()) {
        // Records kept beside their table, and the thumbnail's section, are written there.
        if (o.owner && db.tryOpen<SymbolTable>(o.owner))
            return false;
        if (o.dxfName() == "THUMBNAILIMAGE" && !o.owner)
            return false;
        // The section of modeler data of R2013 on, which the versions written here lack: its
        // bodies go into their entities as SAT text.
        if (IsModelerDataRecord(o))
            return false;
    }
    return true;
}

}  // namespace

void Writer::objects() {
    out.str(0, "SECTION");
    out.str(2, "OBJECTS");
    // The named-object dictionary comes first; a drawing read from a file holds it as the
    // first dictionary without an owner.
    Handle root = db.namedObjectsDictionaryId();
    const std::vector<Handle> all = db.handles();
    if (!root)
        for (Handle h : all) {
            const Object* o = db.getObject(h);
            if (o && !o->isErased() && !o->owner && o->dxfName() == "DICTIONARY") {
                root = h;
                break;
            }
        }
    const Object* rootObject = root ? db.tryOpen<Object>(root) : nullptr;
    rootHandle = rootObject ? root : kNullHandle;
    if (!r2000()) {
        // R13 and R14 have no layouts: the layouts and their dictionary stay out, and so do
        // the entries that name them.
        for (Handle h : all)
            if (const Object* o = db.getObject(h); o && o->dxfName() == "LAYOUT")
                omitted_.insert(h);
        if (rootObject)
            if (Handle layouts = DictionaryEntry(*rootObject, "ACAD_LAYOUT"))
                omitted_.insert(layouts);
    }
    // The drawing's properties: in the xrecord the dictionary names DWGPROPS, a new one when it
    // names none.
    if (r2000() && rootObject && !(db.summaryInfo() == SummaryInfo{})) {
        summaryHandle = SummaryRecordOf(db, *rootObject);
        if (!summaryHandle) {
            summaryHandle = newHandle();
            summaryIsNew = true;
        }
    }
    if (rootObject) {
        object(*rootObject);
        if (summaryHandle)
            summary(summaryIsNew ? nullptr : db.getObject(summaryHandle), root);
    }
    for (Handle h : all) {
        const Object* o = db.getObject(h);
        if (!o || o->isErased() || h == root)
            continue;
        // A record of modeler data that named no body of the drawing is lost: counted.
        if (IsModelerDataRecord(*o) && o->dxfName() == "ACDSRECORD")
            leaveOut("ACDSRECORD");
        if (!IsSectionObject(db, *o))
            continue;
        if (omitted_.count(h))
            continue;
        if (h != summaryHandle)
            object(*o);
    }
    out.str(0, "ENDSEC");
}

void Writer::object(const Object& o) {
    const std::string name = o.dxfName();
    head(o, name, o.handle(), o.owner);
    if (const auto* d = tryCast<Dictionary>(&o)) {
        marker("AcDbDictionary");
        if (d->hardOwner)
            out.integer(280, 1);
        out.integer(281, d->mergeStyle);
        for (const Dictionary::Entry& e : d->entries()) {
            if (omitted_.count(e.value))
                continue;
            out.str(3, e.key);
            out.handle(d->hardOwner ? 360 : 350, e.value);
        }
        if (const auto* dd = tryCast<DictionaryWithDefault>(&o)) {
            marker("AcDbDictionaryWithDefault");
            if (dd->defaultEntry)
                out.handle(340, dd->defaultEntry);
        }
    } else if (const auto* x = tryCast<Xrecord>(&o)) {
        marker("AcDbXrecord");
        out.integer(280, x->cloningFlag);
        for (const GroupValue& g : x->data)
            out.group(g);
    } else if (o.isKindOf<Placeholder>()) {
    } else if (const auto* l = tryCast<Layout>(&o)) {
        plotSettings(*l);
        marker("AcDbLayout");
        out.str(1, l->layoutName);
        out.integer(70, l->layoutFlags);
        out.integer(71, l->tabOrder);
        out.point2(10, l->limMin);
        out.point2(11, l->limMax);
        out.point(12, l->insertionBase);
        out.point(14, l->extMin);
        out.point(15, l->extMax);
        out.real(146, l->elevation);
        out.point(13, l->ucsOrigin);
        out.point(16, l->ucsXAxis);
        out.point(17, l->ucsYAxis);
        out.integer(76, l->ucsOrthoType);
        out.handle(330, l->blockRecord);
        if (l->lastActiveViewport && db.getObject(l->lastActiveViewport))
            out.handle(331, l->lastActiveViewport);
        if (l->ucs && db.getObject(l->ucs))
            out.handle(345, l->ucs);
        if (l->baseUcs && db.getObject(l->baseUcs))
            out.handle(346, l->baseUcs);
    } else if (const auto* m = tryCast<MlineStyle>(&o)) {
        marker("AcDbMlineStyle");
        out.str(2, m->name);
        out.integer(70, m->flags);
        out.str(3, m->description);
        out.integer(62, m->fillColor.index());
        out.angle(51, m->startAngle);
        out.angle(52, m->endAngle);
        out.integer(71, static_cast<int64_t>(m->elements.size()));
        for (const MlineStyle::Element& e : m->elements) {
            out.real(49, e.offset);
            out.integer(62, e.color.index());
            const std::string lt = e.linetype ? db.recordName(e.linetype) : std::string();
            // The line type of the layer is "BYLAYER" whether a record or no handle names it.
            out.str(6, lt.empty() || equalsNoCase(lt, "BYLAYER") ? "BYLAYER" : lt);
        }
    } else if (const auto* g = tryCast<Group>(&o)) {
        marker("AcDbGroup");
        out.str(300, g->description);
        out.integer(70, g->unnamed ? 1 : 0);
        out.integer(71, g->selectable ? 1 : 0);
        for (Handle e : g->entities)
            out.handle(340, e);
    } else if (const auto* p = tryCast<PlotSettings>(&o)) {
        plotSettings(*p);
    } else if (const auto* v = tryCast<DictionaryVar>(&o)) {
        marker("DictionaryVariables");
        out.integer(280, v->schema);
        out.str(1, v->value);
    } else if (const auto* px = tryCast<ProxyObject>(&o)) {
        marker("AcDbProxyObject");
        proxyGroups(*px, nullptr);
    }
    // A kind the database does not model (and the groups a modelled one kept) follow as they
    // came, their subclass markers among them; a dictionary kept so loses the entries of what
    // stays out.
    if (!omitted_.empty() && o.isKindOf<GenericObject>() && name == "DICTIONARY") {
        const Groups& raw = o.rawGroups;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i].code() == 3 && i + 1 < raw.size() && (raw[i + 1].code() == 350 || raw[i + 1].code() == 360) &&
                omitted_.count(raw[i + 1].asHandle())) {
                ++i;
                continue;
            }
            out.group(raw[i]);
        }
    } else {
        rawGroups(o);
    }
    if (summaryIsNew && o.handle() == rootHandle) {
        const auto* d = tryCast<Dictionary>(&o);
        out.str(3, "DWGPROPS");
        out.handle(d && d->hardOwner ? 360 : 350, summaryHandle);
    }
    xdata(o);
}

void Writer::plotSettings(const PlotSettings& p) {
    marker("AcDbPlotSettings");
    out.str(1, p.pageSetupName);
    out.str(2, p.plotConfigFile);
    out.str(4, p.paperSizeName);
    out.str(6, p.plotViewName);
    out.real(40, p.marginLeft);
    out.real(41, p.marginBottom);
    out.real(42, p.marginRight);
    out.real(43, p.marginTop);
    out.real(44, p.paperWidth);
    out.real(45, p.paperHeight);
    out.real(46, p.plotOrigin.x);
    out.real(47, p.plotOrigin.y);
    out.real(48, p.windowMin.x);
    out.real(49, p.windowMin.y);
    out.real(140, p.windowMax.x);
    out.real(141, p.windowMax.y);
    out.real(142, p.scaleNumerator);
    out.real(143, p.scaleDenominator);
    out.integer(70, p.plotLayoutFlags);
    out.integer(72, p.paperUnits);
    out.integer(73, p.plotRotation);
    out.integer(74, p.plotType);
    out.str(7, p.currentStyleSheet);
    out.integer(75, p.standardScaleType);
    if (r2004()) {
        out.integer(76, p.shadePlotMode);
        out.integer(77, p.shadePlotResolution);
        out.integer(78, p.shadePlotDpi);
    }
    out.real(147, p.scaleFactor);
    out.real(148, p.paperImageOrigin.x);
    out.real(149, p.paperImageOrigin.y);
}

void Writer::summary(const Object* existing, Handle owner) {
    if (existing) {
        head(*existing, "XRECORD", existing->handle(), owner);
    } else {
        out.str(0, "XRECORD");
        out.handle(5, summaryHandle);
        out.str(102, "{ACAD_REACTORS");
        out.handle(330, owner);
        out.str(102, "}");
        out.handle(330, owner);
    }
    marker("AcDbXrecord");
    out.integer(280, 1);
    for (const GroupValue& g : SummaryGroups(db.summaryInfo()))
        out.group(g);
}

void Writer::thumbnail() {
    const Bytes& t = db.thumbnail();
    if (t.empty() || !r2000())
        return;
    out.str(0, "SECTION");
    out.str(2, "THUMBNAILIMAGE");
    out.integer(90, static_cast<int64_t>(t.size()));
    out.group(GroupValue::binary(310, t));
    out.str(0, "ENDSEC");
}

// ---- the whole --------------------------------------------------------------------------------

std::string Writer::write() {
    if (version > Version::R2007)
        throw Error(ErrorCode::UnsupportedVersion,
                    std::string("DXF files of ") + acadverName(version) + " are not written");
    out.text.reserve(1 << 16);
    if (handles())
        classes();
    tables();
    blocks();
    entities();
    if (handles())
        objects();
    thumbnail();
    out.str(0, "EOF");
    std::string body = std::move(out.text);
    out.text.clear();
    header();
    std::string all = std::move(out.text);
    all += body;
    report.leftOut.assign(leftOut_.begin(), leftOut_.end());
    if (report.leftOutCount()) {
        std::string line = std::string("DXF ") + acadverName(version) + ": left out what the version cannot hold:";
        for (const auto& [name, n] : report.leftOut)
            line += " " + std::to_string(n) + " " + name;
        LOGGER_Assert(line.c_str(), "files/drawing/dxf_writer", __LINE__);
    }
    return all;
}

}  // namespace dxf

int DxfWriteReport::leftOutCount() const {
    int n = 0;
    for (const auto& [name, count] : leftOut)
        n += count;
    return n;
}

std::optional<Version> versionFromDwgCode(int code) {
    switch (code) {
    case 16: return Version::R12;
    case 19: return Version::R13;
    case 21: return Version::R14;
    case 23: return Version::R2000;
    case 25: return Version::R2004;
    case 27: return Version::R2007;
    default: return std::nullopt;
    }
}

std::string writeDxf(const Database& db, const DxfWriteOptions& options, DxfWriteReport* report) {
    dxf::Writer w(db, options);
    std::string text = w.write();
    if (report)
        *report = w.report;
    return text;
}

void writeFileReplacing(const std::string& path, const std::string& text) {
    int error = 0;
    errno = 0;
    const bool ok = FILE_WriteReplacing(path, [&](std::FILE* f) {
        if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fflush(f) != 0) {
            error = errno;
            return false;
        }
        return true;
    });
    if (ok)
        return;
    if (!error)
        error = errno;
    throw Error(ErrorCode::FileWriteError, "The file \"" + path + "\" cannot be written: " +
                                               (error ? std::strerror(error) : "the write failed"));
}

void writeDxfFile(const Database& db, const std::string& path, const DxfWriteOptions& options,
                  DxfWriteReport* report) {
    writeFileReplacing(path, writeDxf(db, options, report));
}

}  // namespace drawing
