// The renderer's shader database: shaders made from the prototypes of a class, copied and
// destroyed, their typed arguments, the enquiries over classes, prototypes and arguments,
// shader reference lists, and materials (a colour, reflectance, transparency, displacement and
// texture-space shader each).
#pragma once

#include "raytrace/li_types.h"

namespace rt {

// Class codes: 0x50000 plus the class number (1 colour, 2 reflectance, 3 transparency,
// 4 displacement, 5 texture space, 6 foreground, 7 background, 8 light); render interfaces
// are shaders of class 0x8C0001.
constexpr uint32_t kLiShaderClassBase = 0x50000;
constexpr uint32_t kLiClassColour = kLiShaderClassBase + 1;
constexpr uint32_t kLiClassReflectance = kLiShaderClassBase + 2;
constexpr uint32_t kLiClassTransparency = kLiShaderClassBase + 3;
constexpr uint32_t kLiClassDisplacement = kLiShaderClassBase + 4;
constexpr uint32_t kLiClassTextureSpace = kLiShaderClassBase + 5;
constexpr uint32_t kLiClassForeground = kLiShaderClassBase + 6;
constexpr uint32_t kLiClassBackground = kLiShaderClassBase + 7;
constexpr uint32_t kLiClassLight = kLiShaderClassBase + 8;
constexpr uint32_t kLiClassInterface = 0x8C0001;

// A shader of a prototype of a class, its arguments at their defaults; 0 for an unknown
// class or prototype. Shaders are reference-counted: a material, a shader argument or a
// reference list that holds one keeps it alive after LiShaderDestroy lets go of its handle.
LiHandle LiShaderCreate(uint32_t classCode, const char* prototype);
// An opaque shader for a prototype this renderer does not have (an old document, a spec file
// of elsewhere): every argument it is given is kept by name, type and value in the order
// given and answered unchanged; it renders as neutral grey. 0 for a class outside 1 to 8, or
// a prototype the class has (use LiShaderCreate).
LiHandle LiShaderCreateOpaque(uint32_t classCode, const char* prototype);
// 1 for an opaque shader.
int32_t LiShaderIsOpaque(LiHandle shader);
// A new shader of the same prototype with the same argument values; shaders held by its
// arguments are copied too.
LiHandle LiShaderCopy(LiHandle shader);
// Lets go of the handle: every later call with it is refused (kLiBadHandle), a second destroy
// too. Holders keep the shader until they let go.
LiStatus LiShaderDestroy(LiHandle shader);

// Arguments by name. The value's type must be the argument's (the integer kinds 1, 2 and 5
// stand for each other; a SHADER argument takes a POINTER to a shader too): kLiWrongType
// otherwise, kLiNotFound for a name the prototype lacks. Texts are copied; a shader or image
// handle in a value makes the shader hold that object. A shader argument that would make the
// shader hold itself, directly or through other shaders, is refused (kLiBadArgument), and so
// is a scale outside its limits (a scale of 0).
LiStatus LiShaderSetArg(LiHandle shader, const char* name, const LiValue& value);
// The argument's value; a text's pointer stays valid until the argument is set again.
LiStatus LiShaderGetArg(LiHandle shader, const char* name, LiValue* value);

// Enquiries. Names stay valid until LiSystemTerminate.
LiStatus LiShaderEnquire(LiHandle shader, uint32_t* classCode, const char** prototype,
                         int32_t* argCount, const char* const** argNames);
LiStatus LiShaderGetPrototypes(uint32_t classCode, int32_t* count, const char* const** names);
// A prototype's handle (0 when the class has no such prototype) and an argument's handle of
// a prototype (0 when it has no such argument).
LiHandle LiShaderPrototypeFindFromName(uint32_t classCode, const char* name);
LiHandle LiShaderArgFindFromName(LiHandle prototype, const char* name);
// Enquiry codes of an argument: 1 its data type (UINT32), 2 its default value, 3 and 4 its
// range constraint (a POINTER holding a constraint handle, 0 while the argument has none).
constexpr uint32_t kLiEnquireType = 1;
constexpr uint32_t kLiEnquireDefault = 2;
constexpr uint32_t kLiEnquireRange = 3;
constexpr uint32_t kLiEnquireRangeOpen = 4;
LiStatus LiParameterEnquire(LiHandle argument, uint32_t code, LiValue* value);
// The same codes on a shader's argument by name; 0x9B0000 answers its current value, and the
// codes after it its limits: 0x9B0001 an ENUM (1 one pair of limits, 2 a pair per component),
// 0x9B0002 the ENUM data type of the limits, 0x9B0003 the number of pairs (UINT32), 0x9B0004
// the limit flags (pBOOLEAN 17: 16-bit, 1 for a closed end, lower then upper), 0x9B0005 the
// limit values (POINTER: floats, or 32-bit integers). kLiNotFound for an argument without limits.
constexpr uint32_t kLiEnquireValue = 0x9B0000;
constexpr uint32_t kLiEnquireRangeCount = 0x9B0001;
constexpr uint32_t kLiEnquireRangeType = 0x9B0002;
constexpr uint32_t kLiEnquireRangePairs = 0x9B0003;
constexpr uint32_t kLiEnquireRangeFlags = 0x9B0004;
constexpr uint32_t kLiEnquireRangeValues = 0x9B0005;
LiStatus LiShaderParameterEnquire(LiHandle shader, const char* name, uint32_t code,
                                  LiValue* value);

// A constraint handle's parts: 0 its name (STRING), 1 its kind (ENUM: 1 limits, 2 a list of
// ENUM values), 6 its count (pairs of limits, or values), 7 its values (POINTER), 8 the data
// type of the values (ENUM), 9 the limit flags of kind 1 (pBOOLEAN 17).
constexpr uint32_t kLiConstraintName = 0;
constexpr uint32_t kLiConstraintKind = 1;
constexpr uint32_t kLiConstraintCount = 6;
constexpr uint32_t kLiConstraintValues = 7;
constexpr uint32_t kLiConstraintValueType = 8;
constexpr uint32_t kLiConstraintFlags = 9;
LiStatus LiParamConstraintEnquire(LiHandle constraint, uint32_t code, LiValue* value);

// Reference lists of shaders (light lists). Append moves the shaders of the second list to
// the end of the first and lets go of the second list; a first list of 0 answers the second.
LiHandle LiShaderReferenceCreate(LiHandle shader);
LiHandle LiShaderReferenceAppend(LiHandle list, LiHandle appended);
// Lets go of the list; destroyShaders 1 lets go of the handles of its shaders too.
LiStatus LiShaderReferenceDestroy(LiHandle list, int32_t destroyShaders);

// Materials: one shader per class 1 to 5; a new material's slots are empty (a material without
// a colour shader renders white).
LiHandle LiMaterialCreate();
LiStatus LiMaterialDestroy(LiHandle material);
// Installs a shader in the slot of its class (kLiWrongType for a class outside 1 to 5).
LiStatus LiMaterialSetShader(LiHandle material, LiHandle shader);
// The shader of a slot (its live handle; 0 when the slot is empty or its shader's handle was
// destroyed).
LiHandle LiMaterialGetShader(LiHandle material, uint32_t classCode);

}  // namespace rt
