// The program's hold on one renderer shader (qenShader): creation from a class and a prototype
// name, copies and release, class and prototype enquiries and enumerations, and typed access
// to every argument by name or by a dotted path through shader-valued arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "raytrace/li_types.h"

struct Pt3D;
struct RGB8;

// Shader class numbers 1 to 12; the renderer's class code is 0x50000 plus the number.
constexpr int16_t kShaderClassColor = 1;
constexpr int16_t kShaderClassRefl = 2;
constexpr int16_t kShaderClassTrans = 3;
constexpr int16_t kShaderClassDispl = 4;
constexpr int16_t kShaderClassTxSpace = 5;
constexpr int16_t kShaderClassForeground = 6;
constexpr int16_t kShaderClassBackground = 7;
constexpr int16_t kShaderClassLight = 8;
constexpr int16_t kShaderClassMax = 12;
constexpr uint32_t kShaderClassCodeBase = 0x50000;

// Data type codes of arguments that the renderer's vocabulary does not name.
constexpr uint32_t kShaderTypeInt16 = 33;
constexpr uint32_t kShaderTypeUInt16 = 34;
constexpr uint32_t kShaderTypeBounds = 44;

class IniFile;
class DocumentStream;

class qenShader {
public:
    qenShader(int16_t classNumber, const char* prototype);
    // From the "Class" and "Type" entries of a section of a spec file.
    qenShader(const IniFile& ini, const char* section);
    qenShader(const qenShader& other);
    qenShader& operator=(const qenShader& other) { CopyFrom(other); return *this; }
    ~qenShader() { Release(); }

    void CopyFrom(const qenShader& other);
    // Destroys the shader when the wrapper owns it; the handle field keeps its value.
    void Release();
    int16_t Create(int16_t classNumber, const char* prototype);
    void SetHandle(rt::LiHandle handle, int16_t destroy);
    rt::LiHandle GetHandle() const { return handle_; }
    void SetOwned(int16_t owned) { owned_ = owned; }
    int16_t GetOwned() const { return owned_; }
    void SetName(const char* text);
    const char* GetName(char* buffer = nullptr, size_t length = 0) const;

    int16_t GetClass(char* buffer = nullptr, size_t length = 0) const;
    int16_t IsClass(int16_t classNumber) const { return GetClass() == classNumber ? 1 : 0; }
    const char* GetClassName(char* buffer = nullptr, size_t length = 0) const;
    const char* GetShaderName(char* buffer = nullptr, size_t length = 0) const;
    // The sum of the character codes of the name (signed bytes), or of the own prototype name
    // when the name is null; 0 without a name.
    int32_t GetTypeChecksum(const char* name = nullptr) const;

    // The wrapper's argument enumeration; a null index stands for the wrapper's own.
    int16_t FirstArg(char* buffer, size_t length, int32_t* index = nullptr);
    int16_t NextArg(char* buffer, size_t length, int32_t* index = nullptr);

    int16_t GetArgType(const char* name, uint32_t* type, char* buffer = nullptr, size_t length = 0) const;
    int16_t IsArgType(const char* name, uint32_t type) const;

    // Setters with a fixed type.
    int16_t SetArgFlag(const char* name, int16_t value);
    int16_t SetArgLong(const char* name, int32_t value);
    int16_t SetArgBitfield(const char* name, uint32_t value);
    int16_t SetArgPoint(const char* name, const Pt3D& value);
    int16_t SetArgVector(const char* name, const Pt3D& value);
    int16_t SetArgColour(const char* name, const RGB8& value);
    int16_t SetArgColourReal(const char* name, double r, double g, double b);
    int16_t SetArgString(const char* name, const char* value);
    int16_t SetArgPointer(const char* name, void* value);
    int16_t SetArgVectorPair(const char* name, const Pt3D& a, const Pt3D& b);
    int16_t SetArgShader(const char* name, const qenShader& other);
    // Converting setters: the value takes the argument's type.
    int16_t SetArgInt(const char* name, int32_t value);
    int16_t SetArgUInt(const char* name, uint32_t value);
    int16_t SetArgShort(const char* name, int16_t value);
    int16_t SetArgUShort(const char* name, uint16_t value);
    int16_t SetArgFloat(const char* name, float value);
    int16_t SetArgValue(const char* name, double value);

    // Getters: 0 and the output untouched unless the argument has the accepted type.
    int16_t GetArgInt(const char* name, int32_t* value) const;
    int16_t GetArgUnsigned(const char* name, uint32_t* value) const;
    int16_t GetArgShort(const char* name, int16_t* value) const;
    int16_t GetArgUShort(const char* name, uint16_t* value) const;
    int16_t GetArgLong(const char* name, int32_t* value) const;
    int16_t GetArgBitfield(const char* name, uint32_t* value) const;
    int16_t GetArgFlag(const char* name, int16_t* value) const;
    int16_t GetArgPoint(const char* name, Pt3D* value) const;
    int16_t GetArgVector(const char* name, Pt3D* value) const;
    int16_t GetArgColour(const char* name, RGB8* value) const;
    int16_t GetArgColourReal(const char* name, double* r, double* g, double* b) const;
    int16_t GetArgString(const char* name, char* buffer, size_t length) const;
    // Stores the held shader's handle in the given wrapper (no copy; its owned flag untouched).
    int16_t GetArgShader(const char* name, qenShader* into) const;
    int16_t GetArgVectorPair(const char* name, Pt3D* low, Pt3D* high) const;
    int16_t GetArgAsDouble(const char* name, double* value) const;
    int16_t GetArgReal(const char* name, float* value) const;

    // One trace line per argument.
    void DumpArgs(const char* text = nullptr) const;

    // Spec-file sections (shader_ini.cpp): "Class", "Type" and one entry per argument; a held
    // shader goes to its own section.
    int16_t WriteSection(IniFile& ini, const char* section);
    int16_t ReadSection(const IniFile& ini, const char* section);
    // The section of the shader held in an argument: the parent's entry of that name when it
    // is not empty, else "parent.argument" (a shared buffer of 128 characters without one).
    static const char* GetSubShaderSection(const IniFile& ini, const char* argument, const char* parent,
                                           char* buffer = nullptr, size_t length = 0);

    // Shader records of the document stream (shader_record.cpp): 101 written or read with a
    // class, 100 for an empty wrapper (or a record not read).
    int16_t WriteRecord(DocumentStream* s, uint8_t type);
    int16_t ReadRecord(DocumentStream* s, uint8_t type);

    // Argument metadata (renderdata/shader_arg_meta.cpp): ranges, value lists, sub-types and
    // labels of an argument of the wrapper's own prototype, by its plain name. Open flags are
    // 1 for an end without a limit.
    int16_t HasArgRange(const char* name, int16_t rangeFlag) const;
    int16_t GetArgRealRange(const char* name, double* lower, int16_t* lowerOpen, double* upper,
                            int16_t* upperOpen, int16_t rangeFlag) const;
    int16_t GetArgFloatRange(const char* name, float* lower, int16_t* lowerOpen, float* upper,
                             int16_t* upperOpen, int16_t rangeFlag) const;
    int16_t EnquireIntRange(const char* name, int32_t* lower, int16_t* lowerOpen, int32_t* upper,
                            int16_t* upperOpen) const;
    int16_t GetArgIntRange(const char* name, int32_t* lower, int16_t* lowerOpen, int32_t* upper,
                           int16_t* upperOpen) const;
    int16_t GetArgShortRange(const char* name, int16_t* lower, int16_t* lowerOpen, int16_t* upper,
                             int16_t* upperOpen) const;
    int16_t GetArgUShortRange(const char* name, uint16_t* lower, int16_t* lowerOpen,
                              uint16_t* upper, int16_t* upperOpen) const;
    // The number of component ranges delivered (0 on failure).
    int16_t GetArgComponentRanges(const char* name, double* lower, int16_t* lowerOpen,
                                  double* upper, int16_t* upperOpen, int16_t count) const;
    int16_t GetArgColourRange(const char* name, RGB8* lower, int16_t* lowerOpen, RGB8* upper,
                              int16_t* upperOpen) const;
    int16_t GetArgVectorRange(const char* name, Pt3D* lower, int16_t* lowerOpen, Pt3D* upper,
                              int16_t* upperOpen) const;
    // Without an array or with count 0: the number of values; else the number copied.
    int32_t GetArgValueList(const char* name, int16_t rangeFlag, int32_t* values,
                            int32_t count) const;
    int16_t GetArgSubType(const char* name, int16_t* subType, int16_t defaultSubType,
                          char* buffer = nullptr, size_t length = 0) const;
    // The label of a value, or null; without a buffer a shared one of 64 characters.
    const char* GetArgLabel(const char* name, uint32_t value, int16_t fallback,
                            char* buffer = nullptr, size_t length = 0) const;

    int32_t PrototypeIndex() const { return prototypeIndex_; }
    int32_t ArgIndex() const { return argIndex_; }

private:
    // Resolves a path and sends one typed value built by the given type of the argument.
    int16_t Send(const char* name, const rt::LiValue& value);
    int16_t Fetch(const char* name, rt::LiValue* value, char* last = nullptr) const;

    char name_[32] = {};
    rt::LiHandle handle_ = 0;
    int16_t owned_ = 1;
    int32_t prototypeIndex_ = -1;
    int32_t argIndex_ = -1;
};

// Class names ("Color" … "Light" for 1 to 8; null for the others).
const char* SHADER_ClassName(int16_t classNumber, char* buffer = nullptr, size_t length = 0);
int16_t SHADER_ClassFromName(const char* text);
int16_t SHADER_GetClass(rt::LiHandle handle, char* buffer = nullptr, size_t length = 0);
const char* SHADER_TypeName(uint32_t code, char* buffer = nullptr, size_t length = 0);
int16_t SHADER_FirstPrototype(int16_t classNumber, char* buffer, size_t length, int32_t* index);
int16_t SHADER_NextPrototype(int16_t classNumber, char* buffer, size_t length, int32_t* index);
// The exclusions of RenderFix.ini.
bool SHADER_IsShaderExcluded(int16_t classNumber, const char* prototype);
bool SHADER_IsArgExcluded(int16_t classNumber, const char* prototype, const char* argument);
// The target shader of a path (0 when it does not resolve), its last name in the buffer and
// the argument's data type (0 when it does not resolve).
rt::LiHandle SHADER_ResolveArg(rt::LiHandle handle, const char* path, char* last, size_t length,
                               uint32_t* type);
rt::LiHandle SHADER_GetSubShader(rt::LiHandle handle, const char* name);
void SHADER_DumpArgs(const qenShader* shader, const char* text);
// The full path of RenderFix.ini (settings file 8 in folder 2).
std::string SHADER_RenderFixPath();
