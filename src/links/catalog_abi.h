// The interface between the program and a parts-catalog library loaded into its process.
// This is the one header a catalog builds against: it names the entry points the program
// binds in the library (types ending in Fn, looked up with dlsym under the quoted names) and
// the functions the program exports for the catalog to call back (found with
// dlsym(RTLD_DEFAULT, ...) or by linking against the running program).
//
// Conventions: values are int32_t; texts the program receives are NUL-terminated 8-bit
// strings owned by the caller (the program copies what it keeps); text results travel in
// char buffers whose size in characters, terminator included, is passed by an int32_t pointer
// where the call says so. Results are 1 for success and 0 for failure unless stated.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// ---- the entry points of the catalog library ----------------------------------------------
typedef int32_t (*CatalogOneValueFn)(int32_t);
typedef int32_t (*CatalogTwoValuesFn)(int32_t, int32_t);
typedef int32_t (*CatalogThreeValuesFn)(int32_t, int32_t, int32_t);
typedef int32_t (*CatalogNoValueFn)(void);
// "CreateUserProtocol", "CreateAssemblyProtocol": two buffers of 1024 characters, a value.
typedef int32_t (*CatalogProtocolFn)(char*, char*, int32_t);
// "SetOptions": value, value, the host code, value, value.
typedef int32_t (*CatalogSetOptionsFn)(int32_t, int32_t, const char*, int32_t, int32_t);
// "GetUnitList": value, buffer, in/out buffer size. A catalog that answers 0 and leaves a
// larger size is called once more with a buffer of that size (at most 16 MiB).
typedef int32_t (*CatalogUnitListFn)(int32_t, char*, int32_t*);
// "Create2dPart": value, protocol, value, three buffers (1024 characters, twice the
// protocol's length, 260 characters), six values.
typedef int32_t (*CatalogCreate2dPartFn)(int32_t, const char*, int32_t, char*, char*, char*,
                                         int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
// "CreatePartProtocol": four values, a buffer of 1024 characters, a second buffer, its
// in/out size (16384 at first; a catalog that answers 0 and leaves another size is called
// once more with a second buffer of that size, at most 16 MiB).
typedef int32_t (*CatalogPartProtocolFn)(int32_t, int32_t, int32_t, int32_t, char*, char*,
                                         int32_t*);

// ---- the functions the program exports ----------------------------------------------------
// Name record of a 2D part: the program reads the three texts only.
typedef struct CatalogNameRecord {
    void* reserved0;
    const char* first;  // slot 1
    void* reserved2;
    const char* second;  // slot 3
    void* reserved4;
    const char* third;  // slot 5
} CatalogNameRecord;

// 3D parts from a part file (.c3d); the unnamed values are ignored.
int32_t InsertPart(const char* path, const char* id, const char* protocol, int32_t, int32_t,
                   const char* name, int32_t, int32_t);
int32_t ChangePart(const char* path, const char* id, const char* protocol, int32_t, int32_t,
                   const char* name, int32_t, int32_t);
// 2D parts from a drawing (DXF). With kind 3 the part's name is "first third second" of the
// record; with any other kind the record is not read (it may be null). The draw order is
// truncated toward zero (and clamped to the 32-bit range).
int32_t Insert2dPart(const char* path, const char* id, const char* protocol, int32_t millimetres,
                     const CatalogNameRecord* names, int32_t kind, int32_t, int32_t, int32_t,
                     int32_t, double drawOrder);
int32_t Change2dPart(const char* path, const char* id, const char* protocol, int32_t millimetres,
                     const CatalogNameRecord* names, int32_t kind, int32_t, int32_t, int32_t,
                     int32_t, double drawOrder);
// Symbols and formats: 2D parts of draw order 10, in millimetres when inch is 0.
int32_t InsertSymbol(const char* path, const char* id, const char* protocol, int32_t inch);
int32_t ChangeSymbol(const char* path, const char* id, const char* protocol, int32_t inch);
int32_t InsertFormat(const char* path, const char* id, const char* protocol, int32_t inch);
int32_t ChangeFormat(const char* path, const char* id, const char* protocol, int32_t inch);
// Shafts: InsertShaft(id, path, value, protocol, value, name, value, value) inserts the 3D
// part file path; ChangeShaft(id, value, protocol, value, name, value, value) has no part file
// and answers 0.
int32_t InsertShaft(const char* id, const char* path, int32_t, const char* protocol, int32_t,
                    const char* name, int32_t, int32_t);
int32_t ChangeShaft(const char* id, int32_t, const char* protocol, int32_t, const char* name,
                    int32_t, int32_t);
// The selected catalog parts one by one: the id buffer holds at least *protocolSize
// characters. An id or protocol that does not fit answers 0 with the size needed.
int32_t GetPart(char* idBuffer, char* protocolBuffer, int32_t* protocolSize);
int32_t ConnectProtocol(const char* id, const char* protocol);
int32_t GetProtocol(const char* id, char* buffer, int32_t* size);
int32_t InsertCalculation(const char* id, const char* protocol, const char* name);
int32_t ChangeCalculation(const char* id, const char* protocol, const char* name);
// Stores the main window's X11 id (0 without a display); answers 1.
int32_t GetMainHwnd(uint64_t* window);
// Not offered by this program: GetParameterList answers 1, the others 0.
int32_t InsertAssembly(void);
int32_t ChangeAssembly(void);
int32_t GetAssembly(void);
int32_t GetAllParts(void);
int32_t ExportModelFile(void);
int32_t RenamePart(void);
int32_t InsertFeature(void);
int32_t ChangeFeature(void);
int32_t InsertParamPart(void);
int32_t ChangeParamPart(void);
int32_t GetParameterList(void);

#ifdef __cplusplus
}
#endif
