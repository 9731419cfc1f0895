// The objects of DWG files, R13 to R2018: the common data every object opens with, and one
// layout routine per kind of non-graphical object (control objects of the tables, table
// records, dictionaries, xrecords, groups, multiline styles, placeholders, dictionary
// variables, layouts) that reads an object into the drawing database's class or writes one from
// it. Kinds without a routine (the entities, which part of the reader still keeps whole, and
// classes the program does not know) are kept as their raw bits with their class name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/drawing/database.h"
#include "files/drawing/dwg/bit_stream.h"

namespace drawing::dwg {

// The fixed object types of the description.
namespace type {
inline constexpr int16_t kBlock = 0x04;
inline constexpr int16_t kEndblk = 0x05;
inline constexpr int16_t kDictionary = 0x2A;
inline constexpr int16_t kBlockControl = 0x30;
inline constexpr int16_t kBlockHeader = 0x31;
inline constexpr int16_t kLayerControl = 0x32;
inline constexpr int16_t kLayer = 0x33;
inline constexpr int16_t kStyleControl = 0x34;
inline constexpr int16_t kStyle = 0x35;
inline constexpr int16_t kLtypeControl = 0x38;
inline constexpr int16_t kLtype = 0x39;
inline constexpr int16_t kViewControl = 0x3C;
inline constexpr int16_t kView = 0x3D;
inline constexpr int16_t kUcsControl = 0x3E;
inline constexpr int16_t kUcs = 0x3F;
inline constexpr int16_t kVportControl = 0x40;
inline constexpr int16_t kVport = 0x41;
inline constexpr int16_t kAppidControl = 0x42;
inline constexpr int16_t kAppid = 0x43;
inline constexpr int16_t kDimstyleControl = 0x44;
inline constexpr int16_t kDimstyle = 0x45;
inline constexpr int16_t kVpEntHdrControl = 0x46;
inline constexpr int16_t kVpEntHdr = 0x47;
inline constexpr int16_t kGroup = 0x48;
inline constexpr int16_t kMlineStyle = 0x49;
inline constexpr int16_t kXrecord = 0x4F;
inline constexpr int16_t kPlaceholder = 0x50;
inline constexpr int16_t kLayout = 0x52;
inline constexpr int16_t kProxyEntity = 0x1F2;
inline constexpr int16_t kProxyObject = 0x1F3;
inline constexpr int16_t kFirstClass = 500;
}  // namespace type

// A class of the classes section.
struct DwgClass {
    int16_t number = 0;
    int16_t proxyFlags = 0;
    std::string application;
    std::string cppName;
    std::string dxfName;
    bool wasZombie = false;
    int16_t itemClassId = 0x1F3;  // 0x1F2 entities, 0x1F3 objects
    bool operator==(const DwgClass&) const = default;
};
// One class's layout, both directions.
void classLayout(BitReader& io, DwgClass& c);
void classLayout(BitWriter& io, DwgClass& c);

// The extended data of one application as the file holds it.
struct RawXData {
    Handle application = kNullHandle;
    Bytes bytes;
};

// What one object of the file gave: the database object (null for control objects, which
// become the database's tables), and what the reader needs to place it.
struct DecodedObject {
    Handle handle = kNullHandle;
    int16_t type = 0;
    std::unique_ptr<Object> object;
    Handle owner = kNullHandle;
    std::vector<RawXData> xdata;
    // A control object: the table kind and its entries (the block control's model and paper
    // space and the line-type control's ByLayer and ByBlock after them).
    bool isControl = false;
    TableKind table = TableKind::Block;
    std::vector<Handle> entries;
    // A block header's first and last entity (R13 to R2000 link a block's entities from
    // there), its BLOCK and ENDBLK records.
    Handle firstEntity = kNullHandle, lastEntity = kNullHandle;
    // An entity: its mode (0 its owner is named, 1 paper space, 2 model space), its links to
    // the previous and next entity, the first and last entity it owns (attributes), its
    // sequence end, its line-type flags (R2000: 0 by layer, 1 by block, 2 continuous, 3 named)
    // and whether it is kept whole (a kind whose layout the reader does not follow).
    bool isEntity = false;
    uint8_t entityMode = 0;
    Handle previous = kNullHandle, next = kNullHandle;
    Handle firstOwned = kNullHandle, lastOwned = kNullHandle, seqEnd = kNullHandle;
    uint8_t linetypeFlags = 3;
    // R2004 and later: the entities an owner (a block, an insert, a polyline) lists in order.
    std::vector<Handle> owned;
    // A layout of R2004 and later: the viewports it lists and its plot view.
    std::vector<Handle> layoutViewports;
    Handle plotView = kNullHandle;
    bool keptWhole = false;
    // R2013 and later: the entity's data (a 3D solid's modeler data) lies in the data store.
    bool hasDataStore = false;
    // What the reader resolves once every object is in: the arrow blocks R13 and R14 dimension
    // styles name, and the line types of a multiline style's elements by their table index.
    std::vector<std::pair<DimVar, std::string>> blockNames;
    std::vector<int16_t> linetypeIndices;
    // The dimension variables (by group code) an R13 or R14 leader keeps in its data: the
    // arrow's size and the gap, which the reader compares with its style's.
    std::vector<std::pair<int16_t, double>> styleValues;
};

// The object of the bytes of one object (its data after the size, before the CRC), whose map
// entry gives handle. Error DamagedFile naming the handle for data that breaks the layout, or a
// handle other than the map's.
DecodedObject decodeObject(const uint8_t* data, size_t size, Handle handle, Version version,
                           const std::vector<DwgClass>& classes, int codePage);

// The bytes of an object (without its size and CRC) of a kind with a layout routine, for the
// writer; owner and reactors come from the object, the type of a kind declared as a class from
// classes; handle, when given, stands for the object's own (of an object outside a database).
// Error NotImplemented for another kind. xdata, when given, is the object's extended data as the
// file holds it; a block record's first and last entity are given by the writer, which links
// the entities.
Bytes encodeObject(const Object& object, Version version, int codePage, const std::vector<DwgClass>& classes,
                   Handle handle = kNullHandle, const std::vector<RawXData>* xdata = nullptr,
                   Handle firstEntity = kNullHandle, Handle lastEntity = kNullHandle);

}  // namespace drawing::dwg
