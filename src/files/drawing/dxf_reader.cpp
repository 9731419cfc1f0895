// The DXF reader: records out of the group stream, the common groups, the header, classes and
// blocks, the sections the database does not model, the references by name and the checks of
// the whole.
#include "files/drawing/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "files/drawing/dxf_reader_records.h"
#include "files/drawing/dxf_summary.h"
#include "files/drawing/text_codec.h"

namespace drawing {

namespace dxf {

namespace {

// Tells decodeText when the bytes can be copied as they are. An empty text passes; a backslash or
// a byte from 0x80 on sends the text through the codec.
bool PlainAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
            return false;
    return true;
}

// Gives -1 for anything but a digit, so a caller has to test the result before it joins two of
// them into a byte.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

Reader::Reader(std::string_view bytes) : bytes_(bytes), tokens_(bytes) {}

std::string Reader::at(const Field& g) const {
    return "DXF " + tokens_.where(g.where) + ", group " + std::to_string(g.code);
}

void Reader::fail(const Field& g, const std::string& what) const {
    throw Error(ErrorCode::DamagedFile, at(g) + ": " + what);
}

void Reader::failAt(size_t where, ErrorCode code, const std::string& what) const {
    throw Error(code, "DXF " + tokens_.where(where) + ": " + what);
}

// The section readers come here when nextRecord gives false, that is, when the groups ran out
// before the record that closes the section. It always throws, so nothing after the call runs.
void Reader::endsInside(const std::string& what) const {
    throw Error(ErrorCode::EndOfFile, "DXF: the file ends inside " + what + " (at its " +
                                          tokens_.where() + ")");
}

Handle Reader::handleOf(const Field& g) const {
    // A name where a handle belongs (libdxfrw writes them) points nowhere, as the common
    // readers take it; the groups that name a record by it are looked up by name where they
    // are read.
    if (g.value.holdsText())
        return kNullHandle;
    return g.value.asHandle();
}

// The result depends on unicode_ and codePage_, which the HEADER section sets. A text decoded
// before that uses their starting values, which is why readHeader decodes its own texts a second
// time from the raw bytes.
std::string Reader::decodeText(std::string_view bytes) const {
    if (PlainAscii(bytes))
        return std::string(bytes);
    return unicode_ ? sanitizeUtf8(bytes) : drawing::decodeText(bytes, codePage_);
}

// Values the token stream has already typed (real, integer, bytes) are wrapped and returned at
// once, and raw stays unset for them. A text token goes on, and its group code decides whether it
// becomes a handle, a binary chunk or a string.
Field Reader::toField(const Token& t, std::string_view recordName) const {
    Field g;
    g.code = t.code;
    g.where = t.where;
    switch (t.form) {
    case ValueForm::Real: g.value = GroupValue::real(t.code, t.real); return g;
    case ValueForm::Integer: g.value = GroupValue::integer(t.code, t.integer); return g;
    case ValueForm::Bytes:
        g.value = GroupValue::binary(t.code, Bytes(t.text.begin(), t.text.end()));
        return g;
    case ValueForm::Text: break;
    }
    g.raw = t.text;
    const GroupType type = groupTypeOf(t.code);
    if (type == GroupType::Handle) {
        // Text that is no handle is kept as text instead of stopping the read: handleOf makes it
        // null, and code that looks records up by name can still use it.
        Handle h = 0;
        g.value = parseHandle(t.text, h) ? GroupValue::handle(t.code, h)
                                         : GroupValue::text(t.code, decodeText(t.text));
        return g;
    }
    if (type == GroupType::Binary) {
        std::string_view hex = t.text;
        // Blanks at the end of the line are no digits; left in place they would upset the even
        // count tested next or fail as digits.
        while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t'))
            hex.remove_suffix(1);
        if (hex.size() % 2)
            failAt(t.where, ErrorCode::DamagedFile, "group " + std::to_string(t.code) +
                                                        ": the binary chunk has an odd number of digits");
        Bytes bytes;
        bytes.reserve(hex.size() / 2);
        // Two digits make one byte: "1F" gives 1 * 16 + 15 = 31. An empty chunk passes through and
        // gives no bytes.
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                failAt(t.where, ErrorCode::DamagedFile,
                       "group " + std::to_string(t.code) + ": the binary chunk is not hexadecimal");
            bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
        }
        g.value = GroupValue::binary(t.code, std::move(bytes));
        return g;
    }
    std::string text = decodeText(t.text);
    // A multi-line text's pieces are decoded once they are joined (an escape may run across two
    // of them).
    const bool piece = recordName == "MTEXT" && (t.code == 1 || t.code == 3);
    // The text of a DIMENSION (group 1) is scanned with the rules for multi-line text, other
    // strings with the plain ones. A text without a backslash skips the scan.
    if (!piece && text.find('\\') != std::string::npos)
        text = decodeEscapes(text, recordName == "DIMENSION" && t.code == 1 ? EscapeScan::MText : EscapeScan::Plain);
    g.value = GroupValue::text(t.code, std::move(text));
    return g;
}

// Works with one group of look-ahead: look_ holds the group 0 that opens the next record, and has
// to be filled once before the first call. The record is reused between calls and its groups are
// cleared, so whatever a caller needs later must be copied out. False means the groups have ended.
bool Reader::nextRecord(Record& r) {
    while (haveLook_ && look_.code == 999)
        haveLook_ = tokens_.next(look_);
    if (!haveLook_)
        return false;
    if (look_.code != 0)
        failAt(look_.where, ErrorCode::DamagedFile,
               "a group " + std::to_string(look_.code) + " stands where a record (group 0) begins");
    r.name = TrimName(look_.text);
    r.where = look_.where;
    r.groups.clear();
    // Stops at the next group 0 and leaves it in look_ for the next call. When the stream ends
    // here the record is still returned whole, and the following call gives false. Comments (group
    // 999) are dropped before they are converted.
    while ((haveLook_ = tokens_.next(look_)) && look_.code != 0)
        if (look_.code != 999)
            r.groups.push_back(toField(look_, r.name));
    return true;
}

// Looks at the next record without taking it; an empty name means the end of the file or a group
// that opens no record.
std::string Reader::peekName() const {
    return haveLook_ && look_.code == 0 ? TrimName(look_.text) : std::string();
}

// ---- common groups ----------------------------------------------------------------------------

void Reader::keep(Object& o, const Field& g) { o.rawGroups.push_back(g.value); }

// True means the group was dealt with, even if that meant keeping it raw; false leaves it to the
// caller. The brace state lives in the Common, so a record needs a fresh one and must pass its
// groups in file order. A 330 inside the reactors' braces is a reactor, outside them the owner.
bool Reader::readObjectGroup(Object& o, const Field& g, Common& c) {
    using Brace = Common::Brace;
    if (c.brace != Brace::None) {
        if (g.code == 102 && TrimName(g.value.asString()) == "}") {
            // The braces of an unknown list are kept along with its contents, so the raw groups
            // hold the list whole. Those of the reactors and the extension dictionary are dropped,
            // as their handles live in fields of the object.
            if (c.brace == Brace::Other)
                keep(o, g);
            c.brace = Brace::None;
        } else if (c.brace == Brace::Reactors && g.code == 330) {
            o.reactors.push_back(handleOf(g));
        } else if (c.brace == Brace::XDictionary && g.code == 360) {
            o.extensionDictionary = handleOf(g);
        } else {
            keep(o, g);
        }
        return true;
    }
    switch (g.code) {
    case 5: c.handle = handleOf(g); return true;
    case 330:
        // The first 330 with a handle names the owner and later ones stay raw: after 330 1F and
        // 330 2A the owner is 1F and 2A is a kept group. A null handle does not count, so the next
        // 330 may still fill the owner.
        if (c.owner == kNullHandle)
            c.owner = handleOf(g);
        else
            keep(o, g);
        return true;
    // Subclass markers vanish here without a trace. A caller that wants them has to look at the
    // group before it calls, as readUnknownSection does.
    case 100: return true;
    case 102: {
        const std::string s = TrimName(g.value.asString());
        if (s == "{ACAD_REACTORS")
            c.brace = Brace::Reactors;
        else if (s == "{ACAD_XDICTIONARY")
            c.brace = Brace::XDictionary;
        else {
            c.brace = Brace::Other;
            keep(o, g);
        }
        return true;
    }
    default: return false;
    }
}

// Catches a record that names itself as owner, reactor or extension dictionary while its place in
// the file is still known. A record without a handle of its own cannot be named, so it passes.
// Longer loops between several owners are left to checkOwners.
void Reader::checkSelf(const Object& o, const Common& c, const Record& r) const {
    if (c.handle == kNullHandle)
        return;
    if (c.owner == c.handle || o.extensionDictionary == c.handle ||
        std::find(o.reactors.begin(), o.reactors.end(), c.handle) != o.reactors.end())
        failAt(r.where, ErrorCode::DamagedFile,
               "the " + r.name + " record (handle " + HexHandle(c.handle) + ") points to itself");
}

// Takes the properties entities share and gives false for the rest, which the caller then keeps
// raw. Layers and linetypes come as names, and looking them up may add a record to the database.
bool Reader::readEntityGroup(Entity& e, const Field& g) {
    switch (g.code) {
    case 8: e.layer = layerByName(g.value.asString()); return true;
    case 6: e.linetype = linetypeByName(g.value.asString()); return true;
    case 62: {
        const int64_t i = g.value.asInt();
        if (i < 0 || i > 256)
            return false;  // kept as it came
        // A true colour wins over an index whichever comes first: 420 replaces what 62 set, and a
        // 62 that follows a 420 changes nothing but still counts as taken.
        if (!e.color.isTrueColor())
            e.color = Color::fromIndex(static_cast<int>(i));
        return true;
    }
    case 420: {
        // The colour is replaced as a whole below, so a name that group 430 set earlier has to be
        // carried over by hand.
        std::string name = e.color.name();
        e.color = Color::fromTrueColorValue(static_cast<uint32_t>(g.value.asInt()) & 0xFFFFFF);
        e.color.setName(std::move(name));
        return true;
    }
    case 430: e.color.setName(g.value.asString()); return true;
    case 370: e.lineWeight = static_cast<int16_t>(g.value.asInt()); return true;
    case 48: e.linetypeScale = g.value.asDouble(); return true;
    case 60: e.invisible = g.value.asInt() != 0; return true;
    case 67: e.paperSpace = g.value.asInt() != 0; return true;
    case 39: e.thickness = g.value.asDouble(); return true;
    default: return SetPoint(e.extrusion, g, 210);
    }
}

// Splits the record at its first 1001: from there on the groups go to the extended data, and the
// returned index tells the caller where its own groups stop. Without a 1001 the index is the
// number of groups, and the object is left as it was.
size_t Reader::readXData(Object& o, const Record& r) {
    size_t start = r.groups.size();
    for (size_t i = 0; i < r.groups.size(); ++i)
        if (r.groups[i].code == 1001) {
            start = i;
            break;
        }
    // The first group seen here is a 1001, which opens an entry; so back() below always has one to
    // add to.
    for (size_t i = start; i < r.groups.size(); ++i) {
        const Field& g = r.groups[i];
        if (g.code == 1001) {
            o.xdata.push_back({g.value.asString(), {}});
        } else if (g.code >= 1000 && g.code <= 1071) {
            // Handles go through handleOf, so one that did not parse is stored as null under its
            // code and not as text.
            if (groupTypeOf(g.code) == GroupType::Handle)
                o.xdata.back().groups.push_back(GroupValue::handle(g.code, handleOf(g)));
            else
                o.xdata.back().groups.push_back(g.value);
        } else {
            // A group outside 1000 to 1071 after the extended data has begun is no part of it, and
            // the caller no longer sees it; it is kept raw so that it is not lost.
            keep(o, g);
        }
    }
    return start;
}

// ---- references by name --------------------------------------------------------------------

SymbolTable& Reader::ensureTable(TableKind kind) {
    // Tables are made on first use, since a name may be looked up in a file that has no such table
    // or not yet.
    if (!db_->tableId(kind))
        db_->addTable(kind);
    return db_->table(kind);
}

// A dimension style takes its defaults from the header's measurement, so that value counts only if
// it has been read by then.
std::unique_ptr<Object> Reader::makeRecord(TableKind kind, const std::string& name) const {
    switch (kind) {
    case TableKind::Block: return std::make_unique<BlockRecord>(name);
    case TableKind::Layer: return std::make_unique<Layer>(name);
    case TableKind::Linetype: return std::make_unique<Linetype>(name);
    case TableKind::TextStyle: return std::make_unique<TextStyle>(name);
    case TableKind::DimStyle: return std::make_unique<DimStyle>(name, db_->header().measurement == 1);
    case TableKind::RegApp: return std::make_unique<RegApp>(name);
    case TableKind::Viewport: return std::make_unique<ViewportRecord>(name);
    case TableKind::View: return std::make_unique<View>(name);
    case TableKind::Ucs: return std::make_unique<Ucs>(name);
    }
    return nullptr;
}

namespace {

// Finds the record of that name or adds one with default values, so a reference to a record the
// file never defines still gets a handle. The lookup comes first: a second call with the same name
// gives the same handle and adds nothing.
Handle RecordOrNew(Reader& reader, TableKind kind, const std::string& name,
                   std::unique_ptr<Object> (*make)(const std::string&)) {
    SymbolTable& t = reader.ensureTable(kind);
    if (Handle h = t.find(name))
        return h;
    auto record = make(name);
    // The pointer is released from one owner and wrapped by the next in the same expression. The
    // cast is unchecked, so make must give a class derived from SymbolTableRecord.
    return reader.db().addRecord(std::unique_ptr<SymbolTableRecord>(
                                     static_cast<SymbolTableRecord*>(record.release())))
        .handle();
}

// Has the plain function signature RecordOrNew asks for, so a record class can be passed as a
// function pointer.
template <class R> std::unique_ptr<Object> Make(const std::string& name) {
    return std::make_unique<R>(name);
}

}  // namespace

Handle Reader::layerByName(const std::string& name) {
    return name.empty() ? kNullHandle : RecordOrNew(*this, TableKind::Layer, name, Make<Layer>);
}

Handle Reader::linetypeByName(const std::string& name) {
    // BYLAYER is held as a null handle and not as a record, in any case of letters, and an absent
    // name is treated alike. BYBLOCK does get a record, under one spelling.
    if (name.empty() || equalsNoCase(name, "BYLAYER"))
        return kNullHandle;
    return RecordOrNew(*this, TableKind::Linetype, equalsNoCase(name, "BYBLOCK") ? "ByBlock" : name,
                       Make<Linetype>);
}

Handle Reader::textStyleByName(const std::string& name) {
    return name.empty() ? kNullHandle : RecordOrNew(*this, TableKind::TextStyle, name, Make<TextStyle>);
}

Handle Reader::dimStyleByName(const std::string& name) {
    return name.empty() ? kNullHandle : RecordOrNew(*this, TableKind::DimStyle, name, Make<DimStyle>);
}

// The block may be defined further on in the file, so the name is noted and finish looks it up.
// Until then the slot and its holder must stay where they are in memory, as plain pointers to both
// are kept.
void Reader::blockByName(Handle* slot, Object& holder, const std::string& name, int code) {
    blockRefs_.push_back({slot, &holder, name, code});
}

// ---- the file -------------------------------------------------------------------------------

void Reader::setVersion(const std::string& acadver, size_t where) {
    // A version name the program knows is taken first. Otherwise a name of six characters that
    // starts with AC and sorts before AC1009, such as AC1006, is read as R12, and anything else
    // stops the read.
    if (auto v = versionFromAcadver(acadver)) {
        version_ = *v;
    } else if (acadver.size() == 6 && acadver.compare(0, 2, "AC") == 0 && acadver < "AC1009") {
        version_ = Version::R12;  // the drawings before R12 have R12's form
    } else {
        failAt(where, ErrorCode::UnsupportedVersion,
               "the drawing version \"" + cutToCharacters(acadver, 20) + "\" is not one the program reads");
    }
    // From R2007 on texts are UTF-8, and decodeText no longer looks at the code page.
    unicode_ = version_ >= Version::R2007;
}

void Reader::prescan() {
    // Every group is read once before anything is built, so that a damaged value stops the
    // read early, and the largest handle of the file is known: the handles the database gives
    // to what lacks one lie above it.
    Token t;
    Handle largest = 0;
    bool seedValue = false;  // the value of $HANDSEED is the next handle, no object's
    while (tokens_.next(t)) {
        // The mark holds for one group: it is taken over from the group before and set anew for
        // this one, so only a value directly after the $HANDSEED name is read as the seed.
        const bool seed = seedValue;
        seedValue = t.code == 9 && t.form == ValueForm::Text && TrimName(t.text) == "$HANDSEED";
        if (seed && t.code == 5 && t.form == ValueForm::Text) {
            Handle h = 0;
            // The seed is the next free handle, so the largest one it vouches for is one less.
            // With a seed of 2F and objects up to 2A the result is 2E, and new handles start at 2F
            // again; an object 40 would move the start to 41.
            if (parseHandle(t.text, h) && h > 0)
                largest = std::max(largest, h - 1);
            continue;
        }
        // Handles stand in group 5, or in 105 where a dimension style has its own. Text that does
        // not parse is passed over here without an error.
        if ((t.code == 5 || t.code == 105) && t.form == ValueForm::Text) {
            Handle h = 0;
            if (parseHandle(t.text, h))
                largest = std::max(largest, h);
        }
    }
    // If the largest handle is the highest possible value this wraps to 0, which read turns away.
    fileSeed_ = largest + 1;
}

std::unique_ptr<Database> Reader::read() {
    db_ = std::make_unique<Database>();
    // Stands for a file that has no $ACADVER; readHeader replaces it when the variable is there.
    db_->header().acadver = "AC1009";
    prescan();
    // The prescan used up the tokens. After the rewind the first one has to be loaded into look_,
    // since nextRecord starts from it.
    tokens_.rewind();
    haveLook_ = tokens_.next(look_);
    if (!haveLook_)
        throw Error(ErrorCode::DamagedFile, "DXF: the file is empty");
    // Handles near the top of their range would leave the database no room for new ones.
    if (fileSeed_ == 0 || fileSeed_ > (Handle{1} << 62))
        throw Error(ErrorCode::DamagedFile, "DXF: the file's handles leave no room for new ones");
    // This has to come before anything is added, so that an object without a handle cannot be
    // given one that a later record of the file carries.
    db_->setHandseed(fileSeed_);

    Record r;
    bool sawEof = false;
    while (nextRecord(r)) {
        if (r.name == "EOF") {
            sawEof = true;
            break;
        }
        if (r.name == "ENDSEC") {
            // A section end with no section open is passed over, with what follows it up to
            // the next record.
            db_->readNotes().push_back("DXF " + tokens_.where(r.where) +
                                       ": a stray ENDSEC outside every section was passed over" +
                                       (r.groups.empty() ? std::string() : " with the groups after it"));
            continue;
        }
        if (r.name != "SECTION")
            failAt(r.where, ErrorCode::DamagedFile, "a " + cutToCharacters(r.name, 40) +
                                                        " record stands outside every section");
        // The first group 2 of the SECTION record is its name. The record is handed on whole,
        // because a HEADER has its variables among these same groups. A section with no name ends
        // up in readUnknownSection with an empty one.
        const GroupValue* nameGroup = nullptr;
        for (const Field& g : r.groups)
            if (g.code == 2) {
                nameGroup = &g.value;
                break;
            }
        const std::string name = nameGroup ? TrimName(nameGroup->asString()) : std::string();
        if (name == "HEADER")
            readHeader(r);
        else if (name == "CLASSES")
            readClasses(r);
        else if (name == "TABLES")
            readTables(r);
        else if (name == "BLOCKS")
            readBlocks(r);
        else if (name == "ENTITIES")
            readEntities(kNullHandle, "ENDSEC", r);
        else if (name == "OBJECTS")
            readObjects(r);
        else
            readUnknownSection(name, r);
    }
    // A file whose last section is whole but that lacks its EOF record is read as it is.
    if (!sawEof)
        db_->readNotes().push_back("DXF: the file ends without its EOF record (at its " + tokens_.where() +
                                   "); it is read as far as it goes");
    // Runs with or without the EOF record, after the last section, since the references by name
    // need the complete tables.
    finish();
    return std::move(db_);
}

// ---- header and classes ---------------------------------------------------------------------

void Reader::readHeader(Record& r) {
    Header& header = db_->header();
    // The version and the code page first: they tell how the texts are written.
    for (size_t i = 0; i + 1 < r.groups.size(); ++i) {
        if (r.groups[i].code != 9)
            continue;
        // Names and values are taken from the raw bytes here, as the decoded ones were made before
        // the version and code page were known. The header's groups hang on the SECTION record, so
        // both settings are in place before nextRecord converts later records.
        const std::string name = TrimName(r.groups[i].raw);
        const Field& value = r.groups[i + 1];
        if (name == "$ACADVER" && value.code == 1) {
            header.acadver = TrimName(value.raw);
            setVersion(header.acadver, value.where);
        } else if (name == "$DWGCODEPAGE" && value.code == 3) {
            header.dwgcodepage = TrimName(value.raw);
            // An unknown or unsupported code page falls back to the Western one and does not stop
            // the read. The header keeps the name as the file gave it.
            const int cp = codePageFromName(header.dwgcodepage);
            codePage_ = cp != codepage::kUnknown && isCodePageSupported(cp) ? cp : codepage::kWestern;
        }
    }
    std::string name;
    Groups groups;
    auto flush = [&] {
        // The seed is not stored as a variable: read has already set it from the prescan, which
        // also counted the handles in use. The name is empty before the first variable, and then
        // nothing is stored.
        if (!name.empty() && name != "$HANDSEED")
            header.set(name, groups);
        groups.clear();
    };
    auto take = [&](std::vector<Field>& fields, bool sectionName) {
        for (Field& g : fields) {
            if (sectionName && g.code == 2 && name.empty() && groups.empty())
                continue;  // the section's name
            if (g.code == 9) {
                flush();
                name = TrimName(g.raw);
                continue;
            }
            // toField has already decoded this string, but possibly before the version and code
            // page were set, so it is decoded again from the raw bytes.
            if (groupTypeOf(g.code) == GroupType::String && !g.raw.empty())
                g.value = GroupValue::text(g.code, decodeEscapes(decodeText(g.raw)));
            groups.push_back(g.value);
        }
        // A variable is stored when the next name arrives, so the last one needs this call of its
        // own.
        flush();
    };
    take(r.groups, true);
    while (nextRecord(r)) {
        if (r.name != "ENDSEC")
            continue;
        // dxflib 2.0 ends the header after $HANDSEED and writes the other variables after that
        // end: a section end followed by variables is a stray one, and they are the header's.
        if (r.groups.empty() || r.groups.front().code != 9)
            return;
        db_->readNotes().push_back("DXF " + tokens_.where(r.where) +
                                   ": a stray ENDSEC inside the HEADER section was passed over");
        take(r.groups, false);
    }
    endsInside("the HEADER section");
}

void Reader::readClasses(Record& r) {
    while (nextRecord(r)) {
        if (r.name == "ENDSEC")
            return;
        // Unlike most records a class keeps no raw groups: a group without a case below is
        // dropped.
        DrawingClass c;
        for (const Field& g : r.groups) {
            switch (g.code) {
            case 1: c.dxfName = g.value.asString(); break;
            case 2: c.className = g.value.asString(); break;
            case 3: c.application = g.value.asString(); break;
            case 90: c.proxyFlags = static_cast<int32_t>(g.value.asInt()); break;
            case 91: c.instanceCount = static_cast<int32_t>(g.value.asInt()); break;
            case 280: c.wasProxy = g.value.asInt() != 0; break;
            case 281: c.isEntity = g.value.asInt() != 0; break;
            default: break;
            }
        }
        db_->classes().push_back(std::move(c));
    }
    endsInside("the CLASSES section");
}

// ---- blocks ---------------------------------------------------------------------------------

void Reader::readBlocks(Record& r) {
    while (nextRecord(r)) {
        if (r.name == "ENDSEC")
            return;
        if (r.name != "BLOCK") {
            // Between blocks only BLOCK records belong; anything else is read as the file has
            // it into no block and kept.
            AtRecord(*this, r, [&] {
                auto o = std::make_unique<GenericObject>(r.name, "");
                for (const Field& g : r.groups)
                    keep(*o, g);
                db_->add(std::move(o), kNullHandle);
            });
            continue;
        }
        // Both outlive the lambda that fills them: the entities and the ENDBLK record read
        // afterwards need the block's handle.
        Handle block = kNullHandle;
        std::string name;
        AtRecord(*this, r, [&] {
            auto begin = std::make_unique<BlockBegin>();
            Common c;
            int16_t flags = 0;
            Point3 origin;
            std::string xref, description;
            // The extended data is taken off first, and the loop covers just the groups before it.
            const size_t xstart = readXData(*begin, r);
            for (size_t i = 0; i < xstart; ++i) {
                const Field& g = r.groups[i];
                // The first group 2 gives the name. Group 3 is dropped, and a second group 2 falls
                // through the tests below and is kept raw. The groups special to BLOCK come before
                // the common readers, which would not know them.
                if (g.code == 2 && name.empty())
                    name = BlockName(g.value.asString());
                else if (g.code == 3)
                    continue;
                else if (g.code == 70)
                    flags = static_cast<int16_t>(g.value.asInt());
                else if (g.code == 1)
                    xref = g.value.asString();
                else if (g.code == 4)
                    description = g.value.asString();
                else if (SetPoint(origin, g, 10))
                    continue;
                else if (!readObjectGroup(*begin, g, c) && !readEntityGroup(*begin, g))
                    keep(*begin, g);
            }
            checkSelf(*begin, c, r);
            if (name.empty())
                failAt(r.where, ErrorCode::DamagedFile, "a BLOCK record has no name");
            ensureTable(TableKind::Block);
            // The tables may already have a record for this block; then it is completed here, with
            // its handle unchanged. Otherwise one is added.
            block = db_->findRecord(TableKind::Block, name);
            if (!block)
                block = db_->addRecord(std::make_unique<BlockRecord>(name)).handle();
            auto& b = db_->open<BlockRecord>(block);
            // A record alone does not mean the block was defined. It is a begin object already
            // stored in the database that marks a second definition.
            if (b.blockBegin && db_->getObject(b.blockBegin))
                failAt(r.where, ErrorCode::DamagedFile, "the block \"" + cutToCharacters(name, 40) + "\" is defined twice");
            b.blockFlags = flags;
            b.origin = origin;
            b.xrefPath = xref;
            b.description = description;
            // The layer is noted before begin is moved away, and is set again on the stored object
            // so that the file's layer stands whatever placing it in the block does.
            const Handle layer = begin->layer;
            db_->setBlockBoundary(block, std::move(begin), c.handle);
            db_->open<Entity>(b.blockBegin).layer = layer;
        });
        // Comes back with the ENDBLK record in r, and the code below reads that same record as the
        // block's end.
        readEntities(block, "ENDBLK", r);
        AtRecord(*this, r, [&] {
            auto end = std::make_unique<BlockEnd>();
            Common c;
            const size_t xstart = readXData(*end, r);
            for (size_t i = 0; i < xstart; ++i) {
                const Field& g = r.groups[i];
                if (!readObjectGroup(*end, g, c) && !readEntityGroup(*end, g))
                    keep(*end, g);
            }
            checkSelf(*end, c, r);
            const Handle layer = end->layer;
            db_->setBlockBoundary(block, std::move(end), c.handle);
            db_->open<Entity>(db_->open<BlockRecord>(block).blockEnd).layer = layer;
        });
    }
    endsInside("the BLOCKS section");
}

// Reads entities up to the stop record and leaves that record in r for the caller. A null block
// stands for the ENTITIES section, where the entity's own groups have to tell its place.
void Reader::readEntities(Handle block, const char* stop, Record& r) {
    const std::string what = block ? "a block" : "the ENTITIES section";
    while (nextRecord(r)) {
        if (r.name == stop)
            return;
        // Without this test a block lacking its ENDBLK would take in the next block, or the
        // sections that follow, as entities.
        if (block && (r.name == "ENDSEC" || r.name == "BLOCK"))
            failAt(r.where, ErrorCode::DamagedFile, "a block has no ENDBLK");
        AtRecord(*this, r, [&] { readEntity(block, r); });
    }
    endsInside(what);
}

// ---- the other sections ---------------------------------------------------------------------

void Reader::readUnknownSection(const std::string& name, Record& r) {
    // The section's own groups (a THUMBNAILIMAGE has no records), then each record.
    auto head = std::make_unique<GenericObject>(name, "");
    // The first group 2 is the section's name, which the object already carries; a later one is
    // data and is kept.
    bool named = false;
    for (const Field& g : r.groups) {
        if (g.code == 2 && !named) {
            named = true;
            continue;
        }
        keep(*head, g);
    }
    // The picture's bytes are joined from their chunks in file order. The raw groups are kept on
    // the object as well.
    if (name == "THUMBNAILIMAGE") {
        for (const GroupValue& v : head->rawGroups)
            if (v.code() == 310)
                db_->thumbnail().insert(db_->thumbnail().end(), v.asBytes().begin(), v.asBytes().end());
    }
    if (!head->rawGroups.empty())
        db_->add(std::move(head), kNullHandle);
    while (nextRecord(r)) {
        if (r.name == "ENDSEC")
            return;
        // Once takeAcdsRecord gives true the record is done with; on false it is kept like a
        // record of any other section.
        if (name == "ACDSDATA" && r.name == "ACDSRECORD" && takeAcdsRecord(r))
            continue;
        AtRecord(*this, r, [&] {
            std::string className;
            // Looks for the first subclass marker that says more than the two base classes. If
            // there is none the last base class found stays, and without any marker the name is
            // empty.
            for (const Field& g : r.groups)
                if (g.code == 100) {
                    className = g.value.asString();
                    if (className != "AcDbEntity" && className != "AcDbObject")
                        break;
                }
            auto o = std::make_unique<GenericObject>(r.name, className);
            Common c;
            const size_t xstart = readXData(*o, r);
            for (size_t i = 0; i < xstart; ++i) {
                const Field& g = r.groups[i];
                // Markers are kept by hand, since readObjectGroup would swallow them and the
                // object could not be written back with its subclasses.
                if (g.code == 100 || !readObjectGroup(*o, g, c))
                    keep(*o, g);
            }
            checkSelf(*o, c, r);
            db_->add(std::move(o), c.owner, c.handle);
        });
    }
    endsInside("the " + cutToCharacters(name, 40) + " section");
}

// ---- the whole ------------------------------------------------------------------------------

void Reader::resolveHeaderReferences() {
    Header& h = db_->header();
    struct Ref {
        const char* name;
        int code;
        TableKind kind;
        Handle* slot;
    };
    const Ref refs[] = {
        {"$CLAYER", 8, TableKind::Layer, &h.clayer},
        {"$CELTYPE", 6, TableKind::Linetype, &h.celtype},
        {"$TEXTSTYLE", 7, TableKind::TextStyle, &h.textstyle},
        {"$DIMSTYLE", 2, TableKind::DimStyle, &h.dimstyle},
    };
    // A variable whose name is found moves from the raw groups into its handle field. One that
    // names no record stays raw and its slot is untouched, so the name is not lost. The raw entry
    // is removed last, as v and name point into it.
    for (const Ref& ref : refs) {
        const Groups* g = h.raw(ref.name);
        const GroupValue* v = g ? findGroup(*g, ref.code) : nullptr;
        if (!v || !v->holdsText())
            continue;
        const std::string& name = v->asString();
        if (ref.kind == TableKind::Linetype && equalsNoCase(name, "BYLAYER")) {
            *ref.slot = kNullHandle;
        } else if (Handle found = db_->findRecord(ref.kind, name)) {
            *ref.slot = found;
        } else {
            continue;
        }
        h.removeRaw(ref.name);
    }
    struct DimRef {
        const char* name;
        int code;
        DimVar var;
        TableKind kind;
    };
    const DimRef dimRefs[] = {
        {"$DIMTXSTY", 7, DimVar::Dimtxsty, TableKind::TextStyle},
        {"$DIMBLK", 1, DimVar::Dimblk, TableKind::Block},
        {"$DIMBLK1", 1, DimVar::Dimblk1, TableKind::Block},
        {"$DIMBLK2", 1, DimVar::Dimblk2, TableKind::Block},
        {"$DIMLDRBLK", 1, DimVar::Dimldrblk, TableKind::Block},
    };
    for (const DimRef& ref : dimRefs) {
        const Groups* g = h.raw(ref.name);
        const GroupValue* v = g ? findGroup(*g, ref.code) : nullptr;
        if (!v || !v->holdsText())
            continue;
        // An empty name is a real value, no block or style: it is stored as a null handle and the
        // raw entry goes. A name that is not empty but unknown leaves the variable raw.
        const Handle found = v->asString().empty() ? kNullHandle : db_->findRecord(ref.kind, v->asString());
        if (!found && !v->asString().empty())
            continue;
        h.dimVars.setHandle(ref.var, found);
        h.removeRaw(ref.name);
    }
}

void Reader::checkOwners() const {
    // Every owner chain ends at the root or at a handle without an object; a chain that comes
    // back to an object it passed is a cycle.
    std::unordered_map<Handle, uint8_t> state;  // 1 on the chain being followed, 2 done
    state.reserve(db_->objectCount());
    std::vector<Handle> chain;
    for (Handle start : db_->handles()) {
        chain.clear();
        Handle h = start;
        while (h != kNullHandle) {
            const auto it = state.find(h);
            // With A owned by B and B by A, the walk marks A and B with 1, comes back to A, finds
            // the 1 and reports the cycle. A 2 means an earlier walk already followed the rest of
            // the way, so this one can stop.
            if (it != state.end()) {
                if (it->second == 1)
                    throw Error(ErrorCode::DamagedFile, "DXF: the owners of the object of handle " + HexHandle(h) +
                                                            " run in a cycle");
                break;
            }
            const Object* o = db_->getObject(h);
            if (!o)
                break;
            state[h] = 1;
            chain.push_back(h);
            h = o->owner;
        }
        // The marks must change to 2 before the next start; otherwise a second object below the
        // same owner would look like a cycle. As done objects end a walk, each object is followed
        // upward once.
        for (Handle c : chain)
            state[c] = 2;
    }
}

// The order here matters. The tables come first, then the records every drawing has and the
// layouts; after that the names noted while reading are looked up, so they can also find what was
// just added. The owners are checked last, over the whole database.
void Reader::finish() {
    for (int k = 0; k < kTableKindCount; ++k)
        ensureTable(static_cast<TableKind>(k));
    // The records every drawing has.
    layerByName("0");
    linetypeByName("ByBlock");
    // Goes around linetypeByName, which gives null for this name and would add no record.
    RecordOrNew(*this, TableKind::Linetype, "ByLayer", Make<Linetype>);
    RecordOrNew(*this, TableKind::Linetype, "Continuous", Make<Linetype>);
    textStyleByName("Standard");
    // Made here and not through dimStyleByName, so that its defaults follow the header's
    // measurement.
    if (!db_->findRecord(TableKind::DimStyle, "Standard"))
        db_->addRecord(std::make_unique<DimStyle>("Standard", db_->header().measurement == 1));
    RecordOrNew(*this, TableKind::RegApp, "ACAD", Make<RegApp>);
    ensureLayouts();
    // A block known from the tables alone, or just added by ensureLayouts, has no begin or end
    // object yet. A handle that leads to no object counts as missing too.
    for (Handle b : db_->table(TableKind::Block).recordIds()) {
        auto* block = db_->tryOpen<BlockRecord>(b);
        if (!block)
            continue;
        if (!block->blockBegin || !db_->getObject(block->blockBegin))
            db_->setBlockBoundary(b, std::make_unique<BlockBegin>());
        if (!block->blockEnd || !db_->getObject(block->blockEnd))
            db_->setBlockBoundary(b, std::make_unique<BlockEnd>());
    }
    // A name that is found fills the slot. One that is not goes back to its holder as a raw text
    // group with its old code, and the slot keeps its value.
    for (const BlockRef& ref : blockRefs_) {
        if (Handle h = db_->findRecord(TableKind::Block, ref.name))
            *ref.slot = h;
        else
            ref.holder->rawGroups.push_back(GroupValue::text(ref.code, ref.name));
    }
    for (const DimBlockName& ref : dimBlockNames_) {
        if (Handle h = db_->findRecord(TableKind::Block, ref.name))
            ref.style->vars.setHandle(ref.var, h);
        else if (ref.code != 0)  // a name in a handle group that names no block: nothing
            ref.style->rawGroups.push_back(GroupValue::text(ref.code, ref.name));
    }
    // Has to follow the standard records above: a header that names the style Standard in a file
    // without tables finds it only now.
    resolveHeaderReferences();
    ReadSummaryInfo(*db_);
    attachSabData();
    checkOwners();
}

// The two layout blocks are added only where the file brought none. finish calls this before it
// gives blocks their begin and end, so new ones get theirs in the same pass.
void Reader::ensureLayouts() {
    ensureTable(TableKind::Block);
    if (!db_->modelSpaceId())
        db_->addBlock("*Model_Space");
    if (!db_->paperSpaceId())
        db_->addBlock("*Paper_Space");
}

}  // namespace dxf

std::unique_ptr<Database> readDxf(std::string_view bytes) {
    dxf::Reader reader(bytes);
    return reader.read();
}

std::string readDrawingFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(ErrorCode::CantOpenFile, "The file \"" + path + "\" cannot be opened");
    // The stream buffer iterators copy the bytes unchanged, white space included. The extra
    // parentheses keep the line from being parsed as a function declaration. An empty file gives
    // an empty string, which read later turns away.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw Error(ErrorCode::FileReadError, "The file \"" + path + "\" cannot be read");
    return bytes;
}

// The string is a temporary that lives until readDxf returns, which it must, as the reader works
// on a view of its bytes.
std::unique_ptr<Database> readDxfFile(const std::string& path) { return readDxf(readDrawingFileBytes(path)); }

}  // namespace drawing
