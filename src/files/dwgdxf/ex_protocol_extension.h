// The converters of a drawing import: one converter object per kind of drawing entity, the set
// that holds them, the registry that attaches them to the kinds for the time of one import, and
// the attribute mapping (colour, line weight, line type and line-type scale) that nearly every
// converter gives what it made.
//
// A converter's Convert receives a drawing entity and the created-object list and answers the
// one program entity it made (the walker puts it on its layer, into the current symbol and on
// the list) or null. A converter handed an entity of another kind raises the database's
// NotThatKindOfClass error; the walker catches every error of one converter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "math/pt3d.h"
#include "files/drawing/drawing_types.h"

class EntData;
class qenList;

namespace drawing {
class Entity;
struct ClassInfo;
}  // namespace drawing

// The source names of the import's reports in the application log.
inline constexpr char kDxfReaderSource[] = "modeling/files/DxfReader";
inline constexpr char kDbDumperSource[] = "modeling/files/DbDumper";
inline constexpr char kProtocolExtensionSource[] = "modeling/files/ExProtocolExtension";

// The base of every converter: it makes nothing (the kinds without a converter of their own
// reach it).
class OdDbEntity_Dumper {
public:
    virtual ~OdDbEntity_Dumper() = default;
    virtual EntData* Convert(const drawing::Entity& entity, qenList* created);
    // Whether the program has no kind for the entities this converter takes: the walker counts
    // what they leave out under "the program has no such kind" rather than as data nothing
    // could be made of.
    virtual bool HasNoKind() const { return true; }
    // The conversion of the kinds that become nothing.
    static EntData* Ignore(const drawing::Entity& entity, qenList* created);
};

// The converters with a conversion of their own.
#define ZD_DWG_CONVERTER(Name)                                                                     \
    class Name : public OdDbEntity_Dumper {                                                        \
    public:                                                                                        \
        EntData* Convert(const drawing::Entity& entity, qenList* created) override;                \
        bool HasNoKind() const override { return false; }                                          \
    };
// The converters of kinds the program has nothing for: they check what they are given and make
// nothing.
#define ZD_DWG_NOTHING_CONVERTER(Name)                                                             \
    class Name : public OdDbEntity_Dumper {                                                        \
    public:                                                                                        \
        EntData* Convert(const drawing::Entity& entity, qenList* created) override;                \
    };
ZD_DWG_CONVERTER(OdDbLine_Dumper)
ZD_DWG_CONVERTER(OdDbPoint_Dumper)
ZD_DWG_CONVERTER(OdDbArc_Dumper)
ZD_DWG_CONVERTER(OdDbCircle_Dumper)
ZD_DWG_CONVERTER(OdDbEllipse_Dumper)
ZD_DWG_CONVERTER(OdDbSpline_Dumper)
ZD_DWG_CONVERTER(OdDbRay_Dumper)
ZD_DWG_CONVERTER(OdDbXline_Dumper)
// Texts (converters_texts.cpp); block references, minserts, tables, proxies, raster images and
// wipeouts (converters_blocks.cpp).
ZD_DWG_CONVERTER(OdDbText_Dumper)
ZD_DWG_CONVERTER(OdDbMText_Dumper)
ZD_DWG_NOTHING_CONVERTER(OdDbArcAlignedText_Dumper)
ZD_DWG_CONVERTER(OdDbBlockReference_Dumper)
ZD_DWG_NOTHING_CONVERTER(OdDbMInsertBlock_Dumper)
ZD_DWG_CONVERTER(OdDbTable_Dumper)
ZD_DWG_NOTHING_CONVERTER(OdDbProxyEntity_Dumper)
ZD_DWG_NOTHING_CONVERTER(OdDbRasterImage_Dumper)
ZD_DWG_NOTHING_CONVERTER(OdDbWipeout_Dumper)

// The hatch (converters_blocks.cpp): its pattern lines are generated into the block that owns
// it. It counts the hatches of one import that had pattern lines and gave none, and reports
// the count once when the registry lets it go.
class OdDbHatch_Dumper : public OdDbEntity_Dumper {
public:
    ~OdDbHatch_Dumper() override;
    EntData* Convert(const drawing::Entity& entity, qenList* created) override;
    bool HasNoKind() const override { return false; }
    int32_t emptyHatches = 0;
};

// The other kinds in the table's order, each with a conversion of its own (the dimensions in
// converters_dimensions.cpp).
ZD_DWG_CONVERTER(OdDb2LineAngularDimension_Dumper)
ZD_DWG_CONVERTER(OdDb2dPolyline_Dumper)
ZD_DWG_CONVERTER(OdDb3PointAngularDimension_Dumper)
ZD_DWG_CONVERTER(OdDb3dPolyline_Dumper)
ZD_DWG_CONVERTER(OdDb3dSolid_Dumper)
ZD_DWG_CONVERTER(OdDbAlignedDimension_Dumper)
ZD_DWG_CONVERTER(OdDbArcDimension_Dumper)
ZD_DWG_CONVERTER(OdDbBody_Dumper)
ZD_DWG_CONVERTER(OdDbDiametricDimension_Dumper)
ZD_DWG_CONVERTER(OdDbFace_Dumper)
ZD_DWG_CONVERTER(OdDbOrdinateDimension_Dumper)
ZD_DWG_CONVERTER(OdDbPolyFaceMesh_Dumper)
ZD_DWG_CONVERTER(OdDbPolygonMesh_Dumper)
ZD_DWG_CONVERTER(OdDbPolyline_Dumper)
ZD_DWG_CONVERTER(OdDbRadialDimension_Dumper)
ZD_DWG_CONVERTER(OdDbRadialDimensionLarge_Dumper)
ZD_DWG_CONVERTER(OdDbRegion_Dumper)
ZD_DWG_CONVERTER(OdDbRotatedDimension_Dumper)
ZD_DWG_CONVERTER(OdDbSolid_Dumper)
ZD_DWG_CONVERTER(OdDbTrace_Dumper)
#undef ZD_DWG_CONVERTER
#undef ZD_DWG_NOTHING_CONVERTER

// The kinds that become nothing.
#define ZD_DWG_IGNORED_KIND(Name)                                                                  \
    class Name : public OdDbEntity_Dumper {                                                        \
    public:                                                                                        \
        EntData* Convert(const drawing::Entity& entity, qenList* created) override {               \
            return Ignore(entity, created);                                                        \
        }                                                                                          \
    };
ZD_DWG_IGNORED_KIND(OdDbFcf_Dumper)
ZD_DWG_IGNORED_KIND(OdDbLeader_Dumper)
ZD_DWG_IGNORED_KIND(OdDbMline_Dumper)
ZD_DWG_IGNORED_KIND(OdDbOle2Frame_Dumper)
ZD_DWG_IGNORED_KIND(OdDbShape_Dumper)
ZD_DWG_IGNORED_KIND(OdDbViewport_Dumper)
#undef ZD_DWG_IGNORED_KIND

// One object of each of the 45 converters, constructed in the table's order and destroyed in
// the reverse order.
class DwgConverterSet {
public:
    DwgConverterSet();
    ~DwgConverterSet();
    DwgConverterSet(const DwgConverterSet&) = delete;
    DwgConverterSet& operator=(const DwgConverterSet&) = delete;

    // Attaches (detaches) every converter to its drawing-entity kind in the registry's table,
    // the arc before the arc-aligned text and the arc dimension.
    void AttachAll();
    void DetachAll();
    // The number of kinds (45).
    static int32_t Count();

private:
    struct Members;
    std::unique_ptr<Members> members_;
};

// The registry of one import: initialize fills the table from each drawing-entity kind to its
// converter, uninitialize empties it; a second initialize after an uninitialize works again.
class ExProtocolExtension {
public:
    ExProtocolExtension() = default;
    // Runs uninitialize when the set still exists.
    virtual ~ExProtocolExtension();
    ExProtocolExtension(const ExProtocolExtension&) = delete;
    ExProtocolExtension& operator=(const ExProtocolExtension&) = delete;

    void initialize();
    void uninitialize();
    bool isInitialized() const { return set_ != nullptr; }

private:
    DwgConverterSet* set_ = nullptr;
};

// The converter of an entity: the one attached to its kind, else to its nearest base kind, else
// the base converter (which makes nothing). Without an initialised registry, the base.
OdDbEntity_Dumper& DwgConverterFor(const drawing::Entity& entity);
// The converter attached to exactly that kind; null when none.
OdDbEntity_Dumper* DwgAttachedConverter(const drawing::ClassInfo& kind);
// Attaches a converter to a kind (null detaches); answers the one attached before. The set
// attaches its members through it; tests attach their own doubles.
OdDbEntity_Dumper* DwgAttachConverter(const drawing::ClassInfo& kind, OdDbEntity_Dumper* converter);

// ---- the attribute mapping ----------------------------------------------------------------

// Colour, line weight, line type and line-type scale of the drawing entity onto the target's
// pen. The list is not used.
void DwgImport_MapColorAndLayer(const drawing::Entity& entity, qenList* created, EntData* target);
// The same for curves (the entity must be a drawing curve: NotThatKindOfClass otherwise).
void DwgImport_MapCurveAttributes(const drawing::Entity& entity, qenList* created, EntData* target);
void DwgImport_MapLineWeight(EntData* target, const drawing::Entity& entity);
void DwgImport_MapLineType(EntData* target, const drawing::Entity& entity);
// A drawing line weight (hundredths of a millimetre, or -1 by layer, -2 by block, -3 by
// default) as a pen width: -1 and -2 give 0, -3 gives -0.01, w gives -w / 2540 (a negative
// width is a physical width in inches).
double DwgImport_LineWeightToWidth(int32_t lineWeight);

// Points and vectors of the drawing as the program's.
Pt3D DwgImport_PointToPt3D(const drawing::Point3& p);
Pt3D DwgImport_VectorToPt3D(const drawing::Vector3& v);

// ---- polylines, solids and bodies ------------------------------------------------------------

// The arc of a polyline segment with bulge b (the tangent of a quarter of its angle, positive
// counter-clockwise about the normal) from start to end: its centre lies in the plane of the
// normal through the two points, and the arc runs counter-clockwise about the normal (b >= 0)
// or about its reverse (b < 0). Null when no arc can be made (equal points, b = 0).
EntData* DwgImport_MakeBulgeArc(double bulge, const Pt3D& start, const Pt3D& end, const Pt3D& normal);
// The entity of a body of modeler data (SAT text or SAB bytes, as the drawing reader decoded
// them), read from memory: a solid for a closed body, a kernel surface for an open sheet, a
// kernel curve for a wire body. True when one was made; "Unknown entity" is reported when the
// reader answers success without one.
bool DwgImport_ReadSatFile(const char* data, size_t size, EntData** entity);
