// The functions the program exports to the parts-catalog library running in its process: thin
// entry points over the catalog's part operations. Their names are kept in the program's
// dynamic symbol table (catalog_exports.list) so that the catalog finds them.
#include "links/catalog_abi.h"

#include <cmath>
#include <string>

#include "entities/calculation_class.h"
#include "links/catalog_parts_2d.h"
#include "links/catalog_parts_3d.h"
#include "links/catalog_protocols.h"
#include "platform/plat/system_dialogs.h"
#include "shell/window_table.h"

#define ZD_CATALOG_EXPORT __attribute__((visibility("default"), used))

namespace {

constexpr int32_t kNamedKind = 3;
constexpr double kSymbolDrawOrder = 10.0;

const char* Safe(const char* text) { return text ? text : ""; }

// "first third second" of the record for kind 3; no name for another kind.
std::string PartName(const CatalogNameRecord* names, int32_t kind, bool* named) {
    *named = kind == kNamedKind && names;
    if (!*named)
        return std::string();
    return std::string(Safe(names->first)) + " " + Safe(names->third) + " " + Safe(names->second);
}

template <typename Op>
int32_t TwoD(Op op, const char* path, const char* id, const char* protocol, int32_t millimetres,
             const CatalogNameRecord* names, int32_t kind, double drawOrder) {
    bool named = false;
    const std::string name = PartName(names, kind, &named);
    return op(path, id, protocol, static_cast<int16_t>(millimetres != 0 ? 1 : 0),
              Catalog_DrawOrderOf(drawOrder), named ? name.c_str() : nullptr);
}

}  // namespace

extern "C" {

ZD_CATALOG_EXPORT int32_t InsertPart(const char* path, const char* id, const char* protocol,
                                     int32_t, int32_t, const char* name, int32_t, int32_t) {
    return Catalog_InsertPartImpl(path, id, protocol, name);
}

ZD_CATALOG_EXPORT int32_t ChangePart(const char* path, const char* id, const char* protocol,
                                     int32_t, int32_t, const char* name, int32_t, int32_t) {
    return Catalog_ChangePartImpl(path, id, protocol, name);
}

ZD_CATALOG_EXPORT int32_t Insert2dPart(const char* path, const char* id, const char* protocol,
                                       int32_t millimetres, const CatalogNameRecord* names,
                                       int32_t kind, int32_t, int32_t, int32_t, int32_t,
                                       double drawOrder) {
    return TwoD(Catalog_Insert2dPartImpl, path, id, protocol, millimetres, names, kind, drawOrder);
}

ZD_CATALOG_EXPORT int32_t Change2dPart(const char* path, const char* id, const char* protocol,
                                       int32_t millimetres, const CatalogNameRecord* names,
                                       int32_t kind, int32_t, int32_t, int32_t, int32_t,
                                       double drawOrder) {
    return TwoD(Catalog_Change2dPartImpl, path, id, protocol, millimetres, names, kind, drawOrder);
}

ZD_CATALOG_EXPORT int32_t InsertSymbol(const char* path, const char* id, const char* protocol,
                                       int32_t inch) {
    return Insert2dPart(path, id, protocol, inch == 0 ? 1 : 0, nullptr, 0, 0, 0, 0, 0,
                        kSymbolDrawOrder);
}

ZD_CATALOG_EXPORT int32_t ChangeSymbol(const char* path, const char* id, const char* protocol,
                                       int32_t inch) {
    return Change2dPart(path, id, protocol, inch == 0 ? 1 : 0, nullptr, 0, 0, 0, 0, 0,
                        kSymbolDrawOrder);
}

ZD_CATALOG_EXPORT int32_t InsertFormat(const char* path, const char* id, const char* protocol,
                                       int32_t inch) {
    return InsertSymbol(path, id, protocol, inch);
}

ZD_CATALOG_EXPORT int32_t ChangeFormat(const char* path, const char* id, const char* protocol,
                                       int32_t inch) {
    return ChangeSymbol(path, id, protocol, inch);
}

ZD_CATALOG_EXPORT int32_t InsertShaft(const char* id, const char* path, int32_t,
                                      const char* protocol, int32_t e, const char* name,
                                      int32_t g, int32_t h) {
    return InsertPart(path, id, protocol, 1, e, name, g, h);
}

ZD_CATALOG_EXPORT int32_t ChangeShaft(const char* id, int32_t, const char* protocol, int32_t d,
                                      const char* name, int32_t f, int32_t g) {
    return ChangePart("", id, protocol, 1, d, name, f, g);
}

ZD_CATALOG_EXPORT int32_t GetPart(char* idBuffer, char* protocolBuffer, int32_t* protocolSize) {
    if (!protocolSize)
        return 0;
    int32_t idSize = *protocolSize;
    const int32_t r = Catalog_GetPart(idBuffer, &idSize, protocolBuffer, protocolSize);
    // A part the buffers cannot hold: the size asked for covers the id as well.
    if (r == 0 && *protocolSize != 0 && idSize > *protocolSize)
        *protocolSize = idSize;
    return r;
}

ZD_CATALOG_EXPORT int32_t ConnectProtocol(const char* id, const char* protocol) {
    return Catalog_ConnectProtocol(id, protocol);
}

ZD_CATALOG_EXPORT int32_t GetProtocol(const char* id, char* buffer, int32_t* size) {
    return Catalog_GetProtocol(id, buffer, size);
}

ZD_CATALOG_EXPORT int32_t InsertCalculation(const char* id, const char* protocol,
                                            const char* name) {
    return Catalog_InsertCalculation(id, protocol, name);
}

ZD_CATALOG_EXPORT int32_t ChangeCalculation(const char* id, const char* protocol,
                                            const char* name) {
    return Catalog_ChangeCalculation(id, protocol, name);
}

ZD_CATALOG_EXPORT int32_t GetMainHwnd(uint64_t* window) {
    if (window)
        *window = plat::NativeWindowId(Win_FrameWindow());
    return 1;
}

ZD_CATALOG_EXPORT int32_t InsertAssembly(void) { return 0; }
ZD_CATALOG_EXPORT int32_t ChangeAssembly(void) { return 0; }
ZD_CATALOG_EXPORT int32_t GetAssembly(void) { return 0; }
ZD_CATALOG_EXPORT int32_t GetAllParts(void) { return 0; }
ZD_CATALOG_EXPORT int32_t ExportModelFile(void) { return 0; }
ZD_CATALOG_EXPORT int32_t RenamePart(void) { return 0; }
ZD_CATALOG_EXPORT int32_t InsertFeature(void) { return 0; }
ZD_CATALOG_EXPORT int32_t ChangeFeature(void) { return 0; }
ZD_CATALOG_EXPORT int32_t InsertParamPart(void) { return 0; }
ZD_CATALOG_EXPORT int32_t ChangeParamPart(void) { return 0; }
ZD_CATALOG_EXPORT int32_t GetParameterList(void) { return 1; }

}  // extern "C"
