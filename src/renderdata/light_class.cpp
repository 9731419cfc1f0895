// The light entity: construction, accessors, the name tables, the "Light" record, undo and
// cloning. Shaping, transforms and symbols are in light_geometry.cpp and light_symbols.cpp.
#include "renderdata/light_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "base/folder_search.h"
#include "base/log.h"
#include "base/qen_folder.h"
#include "base/text_utils.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"
#include "document/document.h"
#include "document/undo/entity_undo.h"
#include "document/undo/undo_list.h"
#include "document/flag_data.h"
#include "document/lw_primitive.h"
#include "facets/facet_cache.h"
#include "math/dpt3d.h"
#include "math/matrix3d.h"

namespace {

struct CodeName {
    int16_t code;
    const char* name;
};

// Code 3 has no entry, so LightKindName(3, ...) answers null; the codes in use are 0, 1, 2, 4, 5
// and 6. Distant is 0, which is why the kind lookup cannot use 0 for "not found".
constexpr CodeName kKinds[] = {{LIGHT_DISTANT, "Distant"}, {LIGHT_POINT, "Point"},
                               {LIGHT_SPOT, "Spot"},       {LIGHT_AMBIENT, "Ambient"},
                               {LIGHT_LINE, "Line"},       {LIGHT_AREA, "Area"}};
constexpr CodeName kFalloffs[] = {{1, "None"},
                                  {2, "Clamped Linear"},
                                  {3, "Clamped Quadratic"},
                                  {4, "Unclamped Linear"},
                                  {5, "Unclamped Quadratic"}};
constexpr CodeName kSoftness[] = {{1, "Hard"}, {2, "Medium"}, {3, "Soft"}, {4, "Blurry"}};

template <size_t N>
const char* NameOf(const CodeName (&table)[N], int16_t code, char* buffer, uint32_t size) {
    for (const CodeName& e : table)
        if (e.code == code) {
            // A copy that does not succeed falls through to the table's own text, so a known code
            // still gets a name; null is left to mean an unknown code.
            if (buffer && size != 0 && StrCopyN(buffer, e.name, size))
                return buffer;
            return e.name;
        }
    return nullptr;
}

// The caller chooses the value for "not found", and it must not be a code of the table: -1 for the
// kinds, 0 for falloff and softness, whose codes start at 1. A null name counts as not found.
template <size_t N>
int16_t CodeOf(const CodeName (&table)[N], const char* name, int16_t none) {
    if (!name)
        return none;
    for (const CodeName& e : table)
        if (StrEqualNoCase(e.name, name, -1))
            return e.code;
    return none;
}

// Record formats are compared with >=, so each one includes the parts of those before it, apart
// from format 1, which has a layout of its own. WriteData produces 2, 3 or 5; format 4, with
// geometry but no visible-geometry switch, is still read.
constexpr int16_t kFormatOld = 1;
constexpr int16_t kFormatShadows = 3;
constexpr int16_t kFormatGeometry = 4;
constexpr int16_t kFormatVisible = 5;
constexpr int16_t kTexturesFolder = 12;
// Softness 5 (the light's own shadow values) has no name but is a code lights keep.
constexpr int16_t kSoftnessCustom = 5;

// Testing the name table alone would turn a stored 5 into 1 on both writing and reading, and the
// light would lose its use of the custom shadow values.
bool StoredSoftness(int16_t code) { return code == kSoftnessCustom || LightSoftnessName(code, nullptr, 0); }

bool Ascii(uint8_t type) { return type == STRM_ASCII_DOCUMENT || type == STRM_PLAIN_ASCII; }

// The text after the last folder separator of either kind.
std::string LeafName(const char* path) {
    std::string p(path ? path : "");
    // Both separators count on every platform: "a\b/c.png" gives "c.png". A path that ends in a
    // separator gives an empty name, as does a null path.
    const size_t cut = p.find_last_of("\\/");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

// The least room one display point takes in the stream: three floats of four bytes, or in
// text at least a digit and a separator each.
int64_t PointBytes(uint8_t type) { return Ascii(type) ? 6 : 12; }
// The least room a curve takes in a curve list: even a curve without points writes its count, as
// four bytes or as a digit and a separator.
int64_t CountBytes(uint8_t type) { return Ascii(type) ? 2 : 4; }

// The count goes first because ReadPoints sizes its vector from it. With a count of 0 the points
// are not touched, so the pointer may be null.
void WritePoints(DocumentStream* s, uint8_t type, const DPt3D* points, int32_t n) {
    STRM_WriteLong(s, type, n);
    for (int32_t i = 0; i < n; ++i)
        points[i].Write(s, type);
}

// Reads a counted run of display points; false when the count cannot fit before the end.
bool ReadPoints(DocumentStream* s, uint8_t type, int64_t end, std::vector<Pt3D>* out) {
    const int32_t n = STRM_ReadLong(s, type);
    // The count is checked before the resize, so a damaged number cannot ask for a huge
    // allocation. With 100 bytes left in a binary stream, 100 / 12 allows 8 points and a count of
    // 9 is refused; in text, 100 / 6 allows 16.
    if (s->LastReadFailed() || n < 0 || n > StreamBytesLeftBefore(s, end) / PointBytes(type))
        return false;
    out->resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        DPt3D p;
        p.Read(s, type);
        if (s->LastReadFailed())
            return false;
        (*out)[i] = Pt3D(p.x, p.y, p.z);
    }
    return true;
}

// The undo snapshot: the data block and, for an area light, a copy of its facets, which the
// restore hands to the light and a discarded snapshot frees.
struct UndoSnapshot {
    LightData data;
    FaceListClass* faces;
};

int16_t RestoreSnapshot(EntData* entity, void* block, int32_t size) {
    // The size is the one check that the block really is an UndoSnapshot before its bytes are
    // taken as one, pointer included.
    if (!block || size != static_cast<int32_t>(sizeof(UndoSnapshot)))
        return 0;
    UndoSnapshot snapshot;
    std::memcpy(&snapshot, block, sizeof snapshot);
    auto* light = entity && entity->IsType(QEN_LIGHT) ? dynamic_cast<LightClass*>(entity) : nullptr;
    // Without a light to take them the facets would have no owner, so they are freed here.
    if (!light) {
        delete snapshot.faces;
        return 0;
    }
    // SetData also releases the light's current primitive, so the geometry of the last render does
    // not outlive the state it was made from.
    light->SetData(snapshot.data);
    // A snapshot without facets leaves the light's present facets alone. After SetFaceList the
    // light owns the list, so the same block must not go to FreeSnapshot as well.
    if (snapshot.faces)
        light->SetFaceList(snapshot.faces);
    return 1;
}

// The counterpart of RestoreSnapshot for a snapshot that is thrown away unused. The faces may be
// null, which delete accepts.
void FreeSnapshot(void* block, int32_t size) {
    if (!block || size != static_cast<int32_t>(sizeof(UndoSnapshot)))
        return;
    UndoSnapshot snapshot;
    std::memcpy(&snapshot, block, sizeof snapshot);
    delete snapshot.faces;
}

}  // namespace

// ---- names ----------------------------------------------------------------------------------

const char* LightKindName(int16_t code, char* buffer, uint32_t size) { return NameOf(kKinds, code, buffer, size); }
const char* LightFalloffName(int16_t code, char* buffer, uint32_t size) {
    return NameOf(kFalloffs, code, buffer, size);
}
const char* LightSoftnessName(int16_t code, char* buffer, uint32_t size) {
    return NameOf(kSoftness, code, buffer, size);
}
int16_t LightKindFromName(const char* name, bool* found) {
    // -1 marks the unknown name because 0 is a real kind, Distant. A caller that stores the answer
    // in the unsigned subtype has to test it first.
    const int16_t code = CodeOf(kKinds, name, -1);
    if (found)
        *found = code != -1;
    return code;
}
int16_t LightFalloffFromName(const char* name, bool* found) {
    const int16_t code = CodeOf(kFalloffs, name, 0);
    if (found)
        *found = code != 0;
    return code;
}
int16_t LightSoftnessFromName(const char* name, bool* found) {
    const int16_t code = CodeOf(kSoftness, name, 0);
    if (found)
        *found = code != 0;
    return code;
}
// The old codes 1, 2, 4, 5 and 6 equal the present ones; 3 folds into spot, and 0 or any unknown
// code becomes distant.
uint8_t LIGHT_KindFromOldCode(int32_t code) {
    switch (code) {
    case 1: return LIGHT_POINT;
    case 2:
    case 3: return LIGHT_SPOT;
    case 4: return LIGHT_AMBIENT;
    case 5: return LIGHT_LINE;
    case 6: return LIGHT_AREA;
    default: return LIGHT_DISTANT;
    }
}

// ---- construction ---------------------------------------------------------------------------

void LightClass::InitDefaults() {
    SetType(QEN_LIGHT);
    SetSubType(LIGHT_DISTANT);
    Header.shown = 1;
    Header.lineStyle.SetColor(RGB8(255, 255, 255));
}

LightClass::LightClass() { InitDefaults(); }

// The two starting points give SetDirection something to turn. Once point 0 is the position, the
// distance it keeps is the one from the position to (0, 0, -1). With position (0, 0, 9) and
// direction (1, 0, 0) that is 10, so point 1 ends at (10, 0, 9).
LightClass::LightClass(uint8_t kind, const Pt3D& position, const Pt3D& direction, double intensity) {
    InitDefaults();
    const Pt3D points[2] = {Pt3D(100, 100, 100), Pt3D(0, 0, -1)};
    AssignPts(points, 2);
    SetSubType(kind);
    if (Pts)
        Pts[0] = position;
    SetDirection(direction);
    data_.intensity = intensity;
}

// This form assigns no points. While a light has fewer than two, SetDirection returns without
// effect and GetDirection answers the zero vector.
LightClass::LightClass(uint8_t kind, double intensity) {
    InitDefaults();
    SetSubType(kind);
    data_.intensity = intensity;
}

LightClass::~LightClass() {
    faces_.reset();
    // The primitive is a raw pointer inside the data block, so no member destructor would release
    // it.
    ReleasePrimitive();
}

// ---- accessors ------------------------------------------------------------------------------

void LightClass::SetDirection(const Pt3D& vector) {
    if (!Pts || NumDefPts < 2)
        return;
    double d = (Pts[1] - Pts[0]).Length();
    if (d < 0.0001)
        d = 1.0;
    Pt3D v = vector;
    if (v.Length() < 0.0001)
        v = Pt3D(0, 0, -1);
    // The length of the vector has no influence, just its direction. With points (0, 0, 0) and (0,
    // 0, -2) and the vector (3, 0, 0), d is 2 and point 1 moves to (2, 0, 0).
    Pts[1] = Pts[0] + Pt3DScaleToLength(v, d);
}

Pt3D LightClass::GetDirection() const {
    if (!Pts || NumDefPts < 2)
        return Pt3D(0, 0, 0);
    const Pt3D d = Pts[1] - Pts[0];
    const double len = d.Length();
    // The limit prevents a division by zero. It is far below the 0.0001 of SetDirection, so points
    // a tiny distance apart still give a direction here.
    return len > 1e-14 ? d / len : Pt3D(0, 0, 0);
}

double LightClass::GetLength() const {
    double total = 0.0;
    // Sums the segments: (0, 0, 0), (3, 4, 0), (3, 4, 2) gives 5 + 2 = 7. Fewer than two points,
    // or none allocated, give 0.
    for (int32_t i = 1; Pts && i < NumDefPts; ++i)
        total += (Pts[i] - Pts[i - 1]).Length();
    return total;
}

bool LightClass::SetFalloff(int16_t code) {
    // The name table serves as the range check: codes 1 to 5 pass, and any other leaves the
    // falloff as it was.
    if (!LightFalloffName(code, nullptr, 0))
        return false;
    data_.falloff = code;
    return true;
}

bool LightClass::SetFalloffByName(const char* name) {
    bool found = false;
    const int16_t code = LightFalloffFromName(name, &found);
    if (found)
        data_.falloff = code;
    return found;
}

void LightClass::SetFileName(const char* name) {
    // Clearing the whole array leaves no tail of a longer former name in the block, which is
    // copied as a unit, and makes a null name mean "no image". The name passed must not point into
    // this array, as it would be wiped before the copy.
    std::memset(data_.imageFile, 0, sizeof data_.imageFile);
    if (name)
        StrCopyN(data_.imageFile, name, sizeof data_.imageFile);
}

// Without a buffer the answer points into the light itself, so it lasts no longer than the light
// and changes with the next SetFileName or SetData.
const char* LightClass::GetFileName(char* buffer, uint32_t size) const {
    if (buffer && size != 0) {
        StrCopyN(buffer, data_.imageFile, size);
        return buffer;
    }
    return data_.imageFile;
}

void LightClass::ReleasePrimitive() { LwPrimitive_Release(&data_.primitive); }

LightData LightClass::GetData() const {
    LightData copy = data_;
    copy.primitive = nullptr;
    return copy;
}

void LightClass::SetData(const LightData& block) {
    // The release has to come before the assignment, which overwrites the one pointer to the old
    // primitive. The pointer that arrives with the block belongs to another holder and is cleared,
    // or two lights would release the same primitive.
    ReleasePrimitive();
    data_ = block;
    data_.primitive = nullptr;
}

// The other light's block still carries its primitive here; SetData drops that pointer. Facets and
// curve lists are not part of the block and stay as they are.
void LightClass::AssignData(const LightClass& other) { SetData(other.data_); }

// The former list is freed, so the argument must not be the list the light already holds. Null
// removes the facets.
void LightClass::SetFaceList(FaceListClass* faces) { faces_.reset(faces); }

// The caller owns the copy; null means the light has no facets.
FaceListClass* LightClass::CopyFaceList() const {
    return faces_ ? FaceListClass::FaceListClassCopy(*faces_) : nullptr;
}

const LightCurveList* LightClass::CurveList(int index) const {
    return index >= 0 && index < 3 ? curves_[index].get() : nullptr;
}

void LightClass::SetCurveList(int index, std::unique_ptr<LightCurveList> list) {
    // A null list removes the one stored. With an index outside 0 to 2 the list passed in is freed
    // when the call returns.
    if (index >= 0 && index < 3)
        curves_[index] = std::move(list);
}

// ---- record ---------------------------------------------------------------------------------

int16_t LightClass::WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) {
    if (!s)
        return 0;
    // Documents of version 9 and later keep the visible-geometry switch too.
    const int16_t format = formatVersion < 3 ? 2 : formatVersion < 9 ? kFormatShadows : kFormatVisible;
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, format);
    STRM_WriteGroupBegin(s, type, "Light");
    STRM_WriteByte(s, type, data_.on ? 1 : 0);
    STRM_WriteDouble(s, type, data_.intensity);
    // An unknown falloff is written as 1 while the light keeps its own value, so the file holds a
    // code that readers have a name for.
    STRM_WriteShort(s, type, LightFalloffName(data_.falloff, nullptr, 0) ? data_.falloff : 1);
    STRM_WriteByte(s, type, data_.shadows ? 1 : 0);
    STRM_WriteDouble(s, type, data_.coneAngle);
    STRM_WriteDouble(s, type, data_.coneDelta);
    STRM_WriteDouble(s, type, data_.beamDistribution);
    // A line light stores its display points, and without them a count of 0, because the reader
    // expects a count for every line light of this format.
    if (format >= kFormatGeometry && Kind() == LIGHT_LINE) {
        std::vector<DPt3D> points;
        for (int32_t i = 0; DPts && i < NumDPts; ++i)
            points.push_back(DPts[i]);
        WritePoints(s, type, points.data(), static_cast<int32_t>(points.size()));
    }
    if (format >= kFormatGeometry && Kind() == LIGHT_AREA) {
        // A light not shaped yet writes a list without faces, which readers take as it is.
        if (faces_) {
            faces_->Write(s, type);
        } else {
            FaceListClass empty;
            empty.Write(s, type);
        }
        // All three presence flags come before the first list. With lists 0 and 2 present the
        // stream holds 1, 0, 1, then list 0, then list 2; the reader relies on the flags to know
        // which list follows.
        for (const auto& list : curves_)
            STRM_WriteHex32(s, type, list ? 1u : 0u);
        for (const auto& list : curves_) {
            if (!list)
                continue;
            STRM_WriteLong(s, type, static_cast<int32_t>(list->size()));
            for (const auto& curve : *list)
                WritePoints(s, type, curve->DPts, curve->DPts ? curve->NumDPts : 0);
        }
    }
    // The switch belongs to the newest format but stands before the older shadow fields, so the
    // stream is not in order of format number. ReadData takes it at the same place.
    if (format >= kFormatVisible)
        STRM_WriteByte(s, type, data_.visibleGeometry ? 1 : 0);
    if (format >= kFormatShadows) {
        STRM_WriteByte(s, type, data_.scattering ? 1 : 0);
        STRM_WriteShort(s, type, StoredSoftness(data_.softness) ? data_.softness : 1);
        STRM_WriteLong(s, type, data_.shadowResolution);
        STRM_WriteDouble(s, type, data_.shadowSoftness);
        STRM_WriteLong(s, type, data_.shadowQuality);
    }
    STRM_WriteGroupEnd(s, type);
    // The name follows the group's end and is reduced to its last component, since the block in
    // memory may hold the full path that ReadData found.
    STRM_WriteString(s, type, LeafName(data_.imageFile).c_str());
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t LightClass::ReadData(DocumentStream* s, uint8_t type) {
    if (!s || type == STRM_RAW_BINARY)
        return ENT_RECORD_DROP;
    // The position is taken before the length is read because the length counts from the block's
    // start: a start of 1000 and a length of 240 give the end 1240. Without a file or a positive
    // length the end is -1, for "not known".
    const int64_t start = s->GetFile() ? ftello(s->GetFile()) : -1;
    const int32_t length = STRM_ReadBlockLength(s, type);
    // With no readable length the record's end cannot be found, so reading stops instead of
    // dropping just this record.
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    const int64_t end = start >= 0 && length > 0 ? start + length : -1;
    // Logs the reason and, when the end is known, tries to move the stream there so that reading
    // can go on behind the damaged record.
    const auto drop = [&](const char* what) {
        LOGGER_Error((std::string("Damaged light record: ") + what).c_str(), __FILE__, __LINE__);
        if (end >= 0 && StreamBytesLeftBefore(s, end) >= 0 && STRM_Seek(s, type, end) == 0)
            return ENT_RECORD_DROP;
        return ENT_RECORD_DROP;
    };
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return ENT_RECORD_STOP;
    if (format < kFormatOld || format > kFormatVisible)
        return drop("no known format");

    // Format 1 also carries the colour, kind and points, which the later formats leave out. Values
    // read here without being stored, such as p2 and the matrix, still have to be read, or every
    // field after them would be taken from the wrong place.
    if (format == kFormatOld) {
        STRM_ReadGroupBegin(s, type);
        STRM_ReadGroupBegin(s, type);
        DColor colour;
        colour.red = STRM_ReadDouble(s, type);
        colour.green = STRM_ReadDouble(s, type);
        colour.blue = STRM_ReadDouble(s, type);
        STRM_ReadGroupEnd(s, type);
        RGB8 pen;
        pen.SetFromVector(colour);
        SetPenRecord(&pen);
        data_.on = STRM_ReadByte(s, type) ? 1 : 0;
        SetSubType(LIGHT_KindFromOldCode(STRM_ReadByte(s, type)));
        STRM_ReadGroupBegin(s, type);
        Pt3D p1, p2, p3;
        p1.ReadGroup(s, type, nullptr);
        p2.ReadGroup(s, type, nullptr);
        p3.ReadGroup(s, type, nullptr);
        STRM_ReadDouble(s, type);
        STRM_ReadGroupEnd(s, type);
        // Point 1 starts at distance 1 from p1, and SetDirection keeps that distance, so the
        // length of p3 does not matter. With p1 (5, 5, 5) and p3 (2, 0, 0), point 1 ends at (6, 5,
        // 5).
        const Pt3D points[2] = {p1, p1 + Pt3D(0, 0, -1)};
        AssignPts(points, 2);
        SetDirection(p3);
        data_.intensity = STRM_ReadDouble(s, type);
        STRM_ReadGroupBegin(s, type);
        Matrix3D unused;
        unused.ReadGroup(s, type, nullptr);
        STRM_ReadDouble(s, type);
        STRM_ReadDouble(s, type);
        data_.shadows = STRM_ReadByte(s, type);
        STRM_ReadHex32(s, type);
        STRM_ReadGroupEnd(s, type);
        STRM_ReadGroupEnd(s, type);
        if (s->LastReadFailed())
            return drop("the record ends early");
        return ENT_RECORD_DONE;
    }

    STRM_ReadGroupBegin(s, type);
    data_.on = STRM_ReadByte(s, type) ? 1 : 0;
    data_.intensity = STRM_ReadDouble(s, type);
    data_.falloff = STRM_ReadShort(s, type);
    data_.shadows = STRM_ReadByte(s, type) ? 1 : 0;
    data_.coneAngle = STRM_ReadDouble(s, type);
    data_.coneDelta = STRM_ReadDouble(s, type);
    data_.beamDistribution = STRM_ReadDouble(s, type);
    // The failure is tested before the counted parts. The fields above are already overwritten by
    // then, so a dropped light does not keep its former values.
    if (s->LastReadFailed())
        return drop("the record ends early");
    // The kind comes from the light, not from this record, so the subtype must be set before
    // ReadData is called; with another kind the polyline or the facets would be read as the fields
    // that follow.
    if (format >= kFormatGeometry && Kind() == LIGHT_LINE) {
        std::vector<Pt3D> points;
        if (!ReadPoints(s, type, end, &points))
            return drop("its polyline does not fit the record");
        AssignDPts(points.empty() ? nullptr : points.data(), 1, static_cast<int32_t>(points.size()));
    }
    if (format >= kFormatGeometry && Kind() == LIGHT_AREA) {
        // Facets and curve lists are gathered in locals and handed over once all are read, so a
        // drop half-way leaves the light's former ones in place and frees the new ones.
        auto faces = std::make_unique<FaceListClass>();
        if (!faces->Read(s, type))
            return drop("its facet list cannot be read");
        bool present[3];
        for (bool& p : present)
            p = STRM_ReadHex32(s, type) != 0;
        if (s->LastReadFailed())
            return drop("the record ends early");
        std::unique_ptr<LightCurveList> lists[3];
        for (int i = 0; i < 3; ++i) {
            if (!present[i])
                continue;
            const int32_t count = STRM_ReadLong(s, type);
            // The count is held against the bytes left before any curve is made: with 40 bytes
            // left in a binary stream, 40 / 4 allows at most 10 curves.
            if (s->LastReadFailed() || count < 0 || count > StreamBytesLeftBefore(s, end) / CountBytes(type))
                return drop("a curve list does not fit the record");
            lists[i] = std::make_unique<LightCurveList>();
            for (int32_t c = 0; c < count; ++c) {
                std::vector<Pt3D> points;
                if (!ReadPoints(s, type, end, &points))
                    return drop("a curve does not fit the record");
                auto curve = std::make_unique<EntData>();
                curve->AssignDPts(points.empty() ? nullptr : points.data(), 1, static_cast<int32_t>(points.size()));
                lists[i]->push_back(std::move(curve));
            }
        }
        // From here nothing in the area part can fail. Lists flagged as absent are null and
        // replace any list the light had before.
        faces_ = std::move(faces);
        for (int i = 0; i < 3; ++i)
            curves_[i] = std::move(lists[i]);
    }
    // For an older format the switch and the shadow values keep what the light already holds,
    // which for a new light are the defaults of LightData.
    if (format >= kFormatVisible)
        data_.visibleGeometry = STRM_ReadByte(s, type) ? 1 : 0;
    if (format >= kFormatShadows) {
        data_.scattering = STRM_ReadByte(s, type) ? 1 : 0;
        data_.softness = STRM_ReadShort(s, type);
        data_.shadowResolution = STRM_ReadLong(s, type);
        data_.shadowSoftness = STRM_ReadDouble(s, type);
        data_.shadowQuality = STRM_ReadLong(s, type);
    }
    STRM_ReadGroupEnd(s, type);
    char name[LIGHT_FILE_CHARS + 1] = {};
    STRM_ReadString(s, type, name, sizeof name);
    if (s->LastReadFailed())
        return drop("the record ends early");
    // Only the bare name counts: the folders of the machine that wrote it mean nothing here.
    const std::string leaf = LeafName(name);
    // An empty name means no image, and "." and ".." name folders, so none of them is looked up.
    if (!leaf.empty() && leaf != "." && leaf != "..") {
        FolderDesc desc;
        desc.folderId = kTexturesFolder;
        qenFolder folder(desc);
        std::string found;
        // The light keeps the full path found on this machine. An image that is not found, or a
        // path longer than 256 characters, leaves the file name as it was instead of storing a cut
        // one.
        if (folder.GetFullName(leaf, found) && found.size() <= LIGHT_FILE_CHARS)
            SetFileName(found.c_str());
    }
    // Unknown codes fall back to 1 rather than costing the whole record: a falloff of 9 becomes 1,
    // while a softness of 5 passes StoredSoftness and stays.
    if (!LightFalloffName(data_.falloff, nullptr, 0))
        data_.falloff = 1;
    if (!StoredSoftness(data_.softness))
        data_.softness = 1;
    return ENT_RECORD_DONE;
}

// ---- undo and copies ------------------------------------------------------------------------

int16_t LightClass::UndoAction(int16_t kind, int32_t argument) {
    // The data block with the points; a point change of an area light keeps its facets too, as
    // its points are rebuilt from them.
    const bool facets = Kind() == LIGHT_AREA && faces_;
    if (kind == UNDO_MISC_DATA || (kind == UNDO_PTS && facets)) {
        UndoList* undo = DocUndo();
        if (!undo)
            return 0;
        UndoSnapshot snapshot{GetData(), facets ? CopyFaceList() : nullptr};
        // Once saved, the facet copy belongs to the undo list, which uses one of the two callbacks
        // on it. If saving fails nobody has taken it, so it is freed here.
        if (!undo->SaveMiscData(this, &snapshot, sizeof snapshot, &RestoreSnapshot, &FreeSnapshot)) {
            delete snapshot.faces;
            return 0;
        }
        // The points are recorded next to the block, so undoing either kind brings back data and
        // points that belong together.
        undo->SavePts(this);
        return 1;
    }
    // Other kinds take the general path, and so does a point change of a light that is not an area
    // light or has no facets yet.
    return RecordEntityUndo(this, kind, argument, nullptr, 0, nullptr);
}

EntData* LightClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) LightClass();
    if (!copy)
        return nullptr;
    copy->AssignPts(Pts, GetNumPts());
    // A copy that ends up without points is deleted and null is answered, so callers must expect
    // null for more than lack of memory.
    if (!copy->HasPts()) {
        delete copy;
        return nullptr;
    }
    copy->SetData(data_);
    FlagData::Copy(&copy->Header, &Header);
    // The matrix is applied to the copy after its points, data and header are in place; this light
    // stays unchanged, and a null matrix gives a copy in the same position.
    if (transform)
        copy->Transform(XFORM_ALL_POINTS, transform);
    return copy;
}

