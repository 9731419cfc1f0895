// EntData: the base class of every entity of a document. It carries the header record, the
// defining and display points, the class bytes, the name, the link chain, point references and
// the bounds cache, and defines the virtual operations that lists, the document writer and
// reader, undo, selection and views use without knowing the class.
#pragma once

#include <cstdint>

#include "document/flag_data.h"
#include "math/dpt3d.h"
#include "math/pt3d.h"

class DocumentStream;
class Matrix3D;
class DCMList;
class FaceListClass;
struct LinkRecord;
struct SnapPointCache;
struct SelFilter;
struct SelHit;

// Entity type codes (the header's type; stored as one byte).
constexpr int32_t QEN_SURFACE = 2;
constexpr int32_t QEN_MESH = 3;
constexpr int32_t QEN_SOLID = 4;
constexpr int32_t QEN_TEXT = 5;
constexpr int32_t QEN_POLYGON = 7;
constexpr int32_t QEN_POINT = 8;
constexpr int32_t QEN_LINE = 9;
constexpr int32_t QEN_CIRCLE = 10;
constexpr int32_t QEN_CONIC = 11;
constexpr int32_t QEN_SPLINE = 12;
constexpr int32_t QEN_ELLIPSE = 13;
constexpr int32_t QEN_MATERIAL = 14;
constexpr int32_t QEN_ASURFACE = 15;
constexpr int32_t QEN_ACURVE = 16;
constexpr int32_t QEN_BSPLINE = 17;
constexpr int32_t QEN_GENERIC = 18;
constexpr int32_t QEN_SYMBOL = 21;
constexpr int32_t QEN_GROUP = 22;
constexpr int32_t QEN_VIEW = 23;
constexpr int32_t QEN_CPLANE = 24;
constexpr int32_t QEN_LIGHT = 25;
constexpr int32_t QEN_PICTURE = 26;
constexpr int32_t QEN_HOTBUTTON = 28;
constexpr int32_t QEN_SOUND = 29;
constexpr int32_t QEN_DRAWINGVIEW = 31;
constexpr int32_t QEN_DIMENSION = 33;
constexpr int32_t QEN_RENDERPROPS = 34;
constexpr int32_t QEN_MODELRENDERPROPS = 35;
constexpr int32_t QEN_DECAL = 36;
constexpr int32_t QEN_HATCH = 37;
constexpr int32_t QEN_CALCULATION = 38;
constexpr int32_t QEN_CONSTRAINT = 39;
constexpr int32_t QEN_ATTRIBUTE = 40;

// Category answered by GetCategory for the curve types (9 to 13, 16, 17).
constexpr int16_t ENT_CATEGORY_CURVE = 1;

// Bits of the header's flag mask.
constexpr uint32_t ENT_FLAG_NO_VIEW_SCALE = 0x80000000;  // sizes ignore the drawing-view scale
constexpr uint32_t ENT_FLAG_SELECT_MARK = 0x40000000;    // selection bookkeeping
constexpr uint32_t ENT_FLAG_NO_OUTLINE = 0x20000000;     // a text's outline is not drawn
constexpr uint32_t ENT_FLAG_REGEN_GUARD = 0x10000000;    // dependants being regenerated
constexpr uint32_t ENT_FLAG_DRAWING_VIEW = 0x08000000;   // drawing-view bookkeeping
constexpr uint32_t ENT_FLAG_CLASS_8000 = 0x00008000;     // curve and dimension attribute

// Results of the record operations (write and read of the frame and the class data).
constexpr int16_t ENT_RECORD_DONE = 101;  // complete
constexpr int16_t ENT_RECORD_DROP = 100;  // not taken: read again as a generic entity
constexpr int16_t ENT_RECORD_STOP = 102;  // reading cannot go on

// Modes of Transform.
constexpr int16_t XFORM_REFS_ONLY = 1;   // only the referenced points, by the translation
constexpr int16_t XFORM_ALL_POINTS = 2;  // every point
constexpr int16_t XFORM_NO_PROPAGATE = 3;  // every point; dependants not marked again

// The sentinel of an empty box: minimum at +1e12, maximum at -1e12.
constexpr double ENT_EMPTY_BOX = 1e12;

// One point reference: an index into the points and a role.
struct PointRef {
    int32_t index;
    int16_t role;
};

// The cached bounds of an entity: model box, box in the current view, window rectangle.
struct ExtentsCache {
    Pt3D modelMin, modelMax;
    Pt3D viewMin, viewMax;
    int16_t screenLeft = 0, screenTop = 0, screenRight = 0, screenBottom = 0;
};

class EntData {
public:
    EntData();
    // Copies are made by each class (CloneTransformed); this only builds a new header and
    // reports the misuse.
    EntData(const EntData& other);
    EntData& operator=(const EntData&) = delete;
    virtual ~EntData();

    // ---- header tests and setters (results in at most 16 bits) -------------------------------
    // 0 answers the type code; otherwise t when the type code is t, else 0.
    int16_t IsType(int32_t t) const;
    void SetType(int32_t t) { Header.typeCode = t; }
    // 255 answers the subtype; otherwise s when the subtype is s, else 0.
    int16_t IsSubType(int16_t s) const;
    void SetSubType(uint8_t s) { Header.subtype = s; }
    // 255 answers the byte; otherwise 1 when the byte equals v, else 0.
    int16_t IsDeleted(int16_t v) const { return ByteTest(Header.deleted, v); }
    void SetDeleted(uint8_t v) { Header.deleted = v; }
    int16_t IsHighlighted(int16_t v) const { return ByteTest(Header.highlight, v); }
    void SetHighlighted(uint8_t v) { Header.highlight = v; }
    int16_t IsDirty(int16_t v) const { return ByteTest(Header.changed, v); }
    void SetDirty(uint8_t v) { Header.changed = v; }
    uint32_t SetFlags(uint32_t bits) { return Header.flagMask |= bits; }
    uint32_t ClearFlags(uint32_t bits) { return Header.flagMask &= ~bits; }
    // all: 1 when every bit is set; otherwise 1 when any is.
    int16_t TestFlags(uint32_t bits, bool all) const;
    int32_t GetId() const { return Header.id; }

    // ---- points (bad indices are reported and answered with a safe value) --------------------
    bool HasPts() const { return Pts != nullptr; }
    bool IsValidPtIndex(int32_t i) const;
    // Point i. On a bad index: a reference to a scratch point at the origin, reset on every
    // such call, so that nothing written through it reaches another caller.
    Pt3D& RefPts(int32_t i);
    // 0 and -99 answer the array itself; a valid index the address of point i; else null.
    Pt3D* AccessPts(int32_t i);
    // Copies point i into out (the origin on a bad index) and answers out.
    Pt3D* GetPts(Pt3D* out, int32_t i) const;
    void SetPts(int32_t i, const Pt3D& point);
    // Hands over an array of n points allocated with MemAlloc; the entity owns it afterwards.
    void AttachPts(Pt3D* array, int32_t n);
    // n <= 0 frees the array. The array is kept while NumDefPts >= n, else replaced; the
    // points are copied from source when it is given.
    void AssignPts(const Pt3D* source, int32_t n);
    // The same for the display points; the doubles are converted to floats.
    void AssignDPts(const Pt3D* source, int16_t mode, int32_t n);

    // Display attributes from source to target (AuxByte, quality, shown byte, layer, display
    // flags, line style), after the class-specific ones.
    static void CopyAttributes(const EntData* source, EntData* target);

    // ---- the virtual operations -----------------------------------------------------------
    virtual int32_t GetNumPts() const { return NumDefPts; }
    virtual int16_t ReservedSlot2() { return 4; }
    virtual int16_t ReservedSlot3() { return 0; }
    // The binary frame, then WriteData; answers WriteData's result.
    virtual int16_t WriteBinary(DocumentStream* s, uint8_t type, int16_t formatVersion);
    // The binary frame (a failure answers 102), then ReadData's result.
    virtual int16_t ReadBinary(DocumentStream* s, uint8_t type);
    // Class data after the frame: the base writes nothing and reads nothing (100 for a raw
    // binary stream).
    virtual int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion);
    virtual int16_t ReadData(DocumentStream* s, uint8_t type);
    // Non-zero save records which user clip planes are on; 0 switches the recorded ones on again.
    virtual void SaveRestoreClipPlanes(int16_t save);
    // Switches off the clip planes that cut highlighted entities only, unless this one is
    // highlighted.
    virtual void DisableClipPlanes();
    virtual int16_t UndoAction(int16_t kind, int32_t argument);
    virtual int16_t GetDisplaySegments();
    virtual void SetDisplayQuality(int16_t q);
    virtual int16_t Tessellate(int16_t mode, int32_t a, int32_t b);
    virtual void EnsureMiscData(int32_t size);
    virtual int16_t IsDisplayable();
    virtual void UpdateExtents(int16_t flags);
    virtual void GetExtents(int16_t mode, Pt3D* min, Pt3D* max);
    virtual int16_t Transform(int16_t mode, const Matrix3D* matrix);
    virtual int16_t ClearCache(EntData* other);
    virtual EntData* CloneTransformed(const Matrix3D* transform);
    virtual int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit);
    virtual int16_t InScreenBox(int16_t x, int16_t y, int16_t size);
    virtual int16_t GetLayer() { return Header.layer; }
    virtual int16_t SetLayer(int16_t layer, EntData* entity);
    virtual void DrawPointMarks(int16_t mode, int16_t style);
    virtual int16_t Changed();
    virtual int16_t GetCategory();
    virtual void Draw(int16_t mode);
    virtual void DrawGeometry(int16_t mode);
    // Stores a copy of text; null, empty and " " remove the name. Answers the stored name.
    virtual const char* SetName(const char* text);
    // The name (copied into dst when given), or the default name with the id.
    virtual const char* GetName(char* dst, int32_t len);
    virtual const char* SetNameAlias(const char* text) { return SetName(text); }
    virtual const char* GetNameAlias(char* dst, int32_t len) { return GetName(dst, len); }
    virtual const char* GetDefaultName(char* dst, int32_t len, int16_t withId);
    virtual void SetRefs(int32_t n, const int32_t* indices, int16_t role);
    virtual void AddRef(int32_t index, int16_t role);
    virtual void RemoveRef(int32_t index, int16_t role);
    virtual int16_t DetachLinks(int16_t saveUndo, int16_t demote);
    virtual void SetPen(RGB8 colour);
    virtual void SetPenRecord(const RGB8* colour);
    virtual void GetEffectivePen(RGB8* out);
    virtual void Reverse() {}
    virtual int16_t ScaleLineWeight(double a, double b);
    virtual int16_t SetSizeMode(int16_t /*mode*/) { return 1; }
    virtual void SetFillColorMode(int16_t /*mode*/, const RGB8* /*colour*/) {}
    // The fill of entities that have one (polygons): kFillPattern takes the pattern, kFillColor
    // the colour. 1 when the entity has a fill, 0 (nothing changed) otherwise.
    static constexpr int16_t kFillPattern = 1;
    static constexpr int16_t kFillColor = 3;
    virtual int16_t SetFillAttribute(int16_t /*which*/, const RGB8& /*colour*/,
                                     uint8_t /*pattern*/) {
        return 0;
    }
    // A new copy of the entity's facets, which the caller frees; null without facets.
    virtual FaceListClass* GetFaceList();
    virtual int16_t GetHoverCursor() { return 20; }
    // The edge-id block of the frame, for entities of the curve category. The base writes the
    // block with id 0 and reads one, keeping nothing; the curve classes keep their edge id.
    virtual int16_t WriteEdgeId(DocumentStream* s, uint8_t type);
    virtual int16_t ReadEdgeId(DocumentStream* s, uint8_t type);
    // The type code the record of an entity of the generic type is written under: the code of
    // the record it keeps unread (the base has none and answers its own).
    virtual int32_t StoredTypeCode() const { return Header.typeCode; }

    // Draws or erases the marks at the referenced points (Draw with references).
    static void DrawReferenceMarks(EntData* entity, int16_t mode);

    // ---- fields (pointers, then counts, then the header and the bytes: no padding between
    // them, every entity the smaller for it) ----------------------------------------------
    Pt3D* Pts = nullptr;             // defining points, MemAlloc'd
    ExtentsCache* Extents = nullptr;  // made on first need
    uint8_t* MiscData = nullptr;      // class bytes stored verbatim by the frame
    DPt3D* DPts = nullptr;            // display points, never stored
    LinkRecord* Links = nullptr;      // head of the link chain
    char* Name = nullptr;
    SnapPointCache* SnapCache = nullptr;  // snap points of the drafting assistant
    PointRef* Refs = nullptr;
    DCMList* Constraints = nullptr;
    int32_t NumDefPts = 0;
    int32_t MiscSize = 0;
    int32_t NumDPts = 0;
    int32_t NumRefs = 0;
    int32_t SourceMark = 0;           // id of a copy's source or an importer's numbers
    FlagData Header;
    int16_t DPtsMode = 0;             // 1 one polyline, 2 and 6 pairs, others drawn by the class
    uint8_t AuxByte = 0;
    // Never stored: the design explorer's mark that the entity's tree node was expanded, kept
    // here so that it outlives the nodes across a rebuild of the tree.
    uint8_t TreeExpanded = 0;

private:
    static int16_t ByteTest(uint8_t byte, int16_t v) {
        if (v == 255)
            return byte;
        return byte == v ? 1 : 0;
    }
};

// Frame version of the entity record for a document format version.
int16_t FrameVersionFor(int16_t formatVersion);
// The binary frame every entity record begins with; the read answers 1, 0 on a failure and
// 100 for a raw binary stream (nothing read).
int16_t WriteBinaryHeader(DocumentStream* s, uint8_t type, EntData* entity, int16_t formatVersion);
int16_t ReadBinaryHeader(DocumentStream* s, uint8_t type, EntData* entity);
// Category of a type code: 1 for the curve types, else the code.
int16_t CategoryOfType(int32_t type);
