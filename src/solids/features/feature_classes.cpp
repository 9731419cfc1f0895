// The blend, shell and taper solid classes: their per-edge and per-face records in the solid's
// parameter records, and the option code that tells the edit pages how a blend is laid out.
#include "solids/features/feature_classes.h"

#include <cmath>

#include "solids/features/blend_regen.h"
#include "solids/features/local_op_regen.h"
#include "solids/solid_param.h"

namespace {

// Answers null for a null solid as well as for an unknown id, which lets the getters below cover
// both cases with one test.
const SolidParam* Record(const SolidClass* s, int32_t paramId) {
    return s != nullptr ? s->FindParam(paramId) : nullptr;
}

// Asks for the real half of a field only; IntOf is its counterpart for the integer half. The
// record must not be null, so callers test the result of Record first. The zero start value is the
// answer when GetField writes nothing.
double RealOf(const SolidParam* p, int16_t code) {
    double v = 0.0;
    p->GetField(code, nullptr, &v);
    return v;
}

int32_t IntOf(const SolidParam* p, int16_t code) {
    int32_t v = 0;
    p->GetField(code, &v, nullptr);
    return v;
}

// Makes every output of the getters optional. T is deduced from both arguments, so the types must
// match exactly; this is why the flags are cast to int16_t before they are passed.
template <class T>
void Put(T* out, T value) {
    if (out != nullptr)
        *out = value;
}

// Writes the record's key first so that the record exists, then the fields in order.
void Begin(SolidClass* s, int32_t paramId) {
    s->SetParam(SPARAM_ID, paramId, paramId, 0.0);
}

void Real(SolidClass* s, int32_t paramId, int16_t code, double value) {
    s->SetParam(code, paramId, 0, value);
}

void Int(SolidClass* s, int32_t paramId, int16_t code, int32_t value) {
    s->SetParam(code, paramId, value, 0.0);
}

uint32_t CurrentOr(const SolidClass* s, int64_t code) {
    // The parameter is 64 bits wide so that -1 cannot collide with any 32-bit code. Code 0 is
    // taken literally, as a code without bits, and does not ask about the solid.
    return code == -1 ? BlendSolidClass::GetOptionBits(s) : static_cast<uint32_t>(code);
}

// The dimension that holds the common value of a code; -1 when the code has none.
int32_t CommonValueDimension(uint32_t code) {
    // Compares the whole code, not single bits, so a new code with the common-value bit also needs
    // a case here before its value can be read or stored.
    switch (code) {
    case 0xd00001:
        return 1;
    case 0xe00100:
    case 0xe00200:
    case 0xe00400:
    case 0xf00001:
    case 0xf00002:
    case 0xf00004:
        return 5;
    default:
        return -1;
    }
}

}  // namespace

// ---- blends ---------------------------------------------------------------------------------

BlendSolidClass::BlendSolidClass() {
    // Runs for every blend object built. The static functions used on a plain SolidClass do not
    // pass through here and register nothing.
    BlendRegen_EnsureRegistered();
}

BlendSolidClass::~BlendSolidClass() = default;

void BlendSolidClass::SetEdgeParam1(SolidClass* s, int32_t edgeId, int32_t faceA,
                                    int32_t faceB, double value, int16_t chain) {
    if (s == nullptr)
        return;
    // The record is shared with SetEdgeParam2, SetEdgeParam4 and SetEdgeFlag, which use the same
    // key. Real 1 is not written here, so an edge that had two values keeps its second one.
    Begin(s, edgeId);
    Real(s, edgeId, SPARAM_REAL0, value);
    Int(s, edgeId, SPARAM_FLAG0, chain);
    Int(s, edgeId, SPARAM_INT2, faceA);
    Int(s, edgeId, SPARAM_INT3, faceB);
}

bool BlendSolidClass::GetEdgeParams(const SolidClass* s, int32_t edgeId, int32_t* faceA,
                                    int32_t* faceB, double* value, int16_t* chain) {
    const SolidParam* p = Record(s, edgeId);
    if (p == nullptr)
        return false;
    Put(value, RealOf(p, SPARAM_REAL0));
    Put(chain, static_cast<int16_t>(IntOf(p, SPARAM_FLAG0)));
    Put(faceA, IntOf(p, SPARAM_INT2));
    Put(faceB, IntOf(p, SPARAM_INT3));
    return true;
}

void BlendSolidClass::SetEdgeParam2(SolidClass* s, int32_t edgeId, int32_t faceA,
                                    int32_t faceB, double value0, double value1,
                                    int16_t chain) {
    if (s == nullptr)
        return;
    Begin(s, edgeId);
    Real(s, edgeId, SPARAM_REAL0, value0);
    Real(s, edgeId, SPARAM_REAL1, value1);
    Int(s, edgeId, SPARAM_INT2, faceA);
    Int(s, edgeId, SPARAM_INT3, faceB);
    Int(s, edgeId, SPARAM_FLAG0, chain);
}

bool BlendSolidClass::GetEdgeParamsEx(const SolidClass* s, int32_t edgeId, int32_t* faceA,
                                      int32_t* faceB, double* value0, double* value1,
                                      int16_t* chain) {
    const SolidParam* p = Record(s, edgeId);
    if (p == nullptr)
        return false;
    // Reads whatever the record holds. After SetEdgeParam1 alone, value1 is not something that
    // setter stored, so the caller has to know which form the blend uses.
    Put(value0, RealOf(p, SPARAM_REAL0));
    Put(value1, RealOf(p, SPARAM_REAL1));
    Put(faceA, IntOf(p, SPARAM_INT2));
    Put(faceB, IntOf(p, SPARAM_INT3));
    Put(chain, static_cast<int16_t>(IntOf(p, SPARAM_FLAG0)));
    return true;
}

void BlendSolidClass::SetEdgeParam4(SolidClass* s, int32_t edgeId, double v0, double v1,
                                    double v2, double v3) {
    if (s == nullptr)
        return;
    // Real 0 and real 1 are the same fields the one-value and two-value setters use, so the last
    // writer wins. Faces and chain flag are left as they are.
    Begin(s, edgeId);
    Real(s, edgeId, SPARAM_REAL0, v0);
    Real(s, edgeId, SPARAM_REAL1, v1);
    Real(s, edgeId, SPARAM_REAL2, v2);
    Real(s, edgeId, SPARAM_REAL3, v3);
}

bool BlendSolidClass::GetEdgeParam4(const SolidClass* s, int32_t edgeId, double* v0,
                                    double* v1, double* v2, double* v3) {
    const SolidParam* p = Record(s, edgeId);
    if (p == nullptr)
        return false;
    Put(v0, RealOf(p, SPARAM_REAL0));
    Put(v1, RealOf(p, SPARAM_REAL1));
    Put(v2, RealOf(p, SPARAM_REAL2));
    Put(v3, RealOf(p, SPARAM_REAL3));
    return true;
}

void BlendSolidClass::SetEdgeValues(SolidClass* s, int32_t number, int32_t edgeId,
                                    double value0, double value1) {
    if (s == nullptr)
        return;
    // Here the key is the running number, and the edge id is an ordinary field. Numbers and edge
    // ids share one key space: number 3 and edge id 3 would name the same record, so the two forms
    // must not be mixed in one solid.
    Begin(s, number);
    Real(s, number, SPARAM_REAL0, value0);
    Real(s, number, SPARAM_REAL1, value1);
    Int(s, number, SPARAM_INT0, edgeId);
}

bool BlendSolidClass::GetEdgeValues(const SolidClass* s, int32_t number, int32_t* edgeId,
                                    double* value0, double* value1) {
    const SolidParam* p = Record(s, number);
    if (p == nullptr)
        return false;
    Put(value0, RealOf(p, SPARAM_REAL0));
    Put(value1, RealOf(p, SPARAM_REAL1));
    Put(edgeId, IntOf(p, SPARAM_INT0));
    return true;
}

void BlendSolidClass::SetEdgeFlag(SolidClass* s, int32_t edgeId, int16_t flag) {
    if (s == nullptr)
        return;
    Begin(s, edgeId);
    Int(s, edgeId, SPARAM_FLAG1, flag);
}

int16_t BlendSolidClass::GetEdgeFlag(const SolidClass* s, int32_t edgeId) {
    const SolidParam* p = Record(s, edgeId);
    // A missing record and a stored 0 give the same answer; use GetEdgeParams to learn whether the
    // record exists.
    return p != nullptr ? static_cast<int16_t>(IntOf(p, SPARAM_FLAG1)) : 0;
}

uint32_t BlendSolidClass::GetOptionBits(const SolidClass* s) {
    if (s == nullptr)
        return 0;
    const int16_t s1 = s->S1, s2 = s->S2, s4 = s->S4;
    // Kinds without a case, such as SOLID_KIND_ROUND and SOLID_KIND_ROUND_CHAINS, get code 0, and
    // every bit test on that code is false.
    switch (s->GetKind()) {
    case SOLID_KIND_EDGE_BLEND:
        // The order of the tests matters: S1 equal to 4 wins over any S2, and S4 equal to 21 is
        // tested before dimension 2 is looked at.
        if (s1 == 4)
            return 0x100;
        if (s2 == 0 && s4 == 21)
            return 0x1000;
        if (s2 == 0)
            return std::fabs(s->Dim[2]) >= 1e-8 ? 0x500002 : 0xd00001;
        if (s2 == 1)
            return 0x400800;
        return 0;
    case SOLID_KIND_SETBACK_BLEND:
        switch (s1) {
        case 1: return 0x100008;
        case 2: return 0x100010;
        case 3: return 0x400200;
        case 6: return 0x400;
        case 10: return 0x100020;
        default: return 0;
        }
    case SOLID_KIND_ROUND_GRAPH:
        return 0x100004;
    case SOLID_KIND_ROUND_BY_ID:
        return 0x100040;
    case SOLID_KIND_BLEND:
        switch (s2) {
        case 0: return 0xf00001;
        case 20: return 0xf00002;
        case 21: return 0x300008;
        // 0x300008 contains 0x200000, so the counter takes its other title, but not 0x400000. The
        // codes for 22 and 51 contain both bits.
        case 22: return 0x600800;
        case 51: return 0x601000;
        default: return 0;
        }
    case SOLID_KIND_CHAMFER_ANGLE:
        return s2 == 0 ? 0xf00004 : s2 == 40 ? 0xe00400 : 0;
    case SOLID_KIND_CHAMFER:
        return s2 == 0 ? 0xe00100 : s2 == 30 ? 0xe00200 : 0;
    default:
        return 0;
    }
}

bool BlendSolidClass::HasCounterTextBit(const SolidClass* s, int64_t code) {
    return (CurrentOr(s, code) & BLEND_COUNTER_TEXT_BIT) != 0;
}

bool BlendSolidClass::IsMultiEdgeEditable(const SolidClass* s, int64_t code) {
    return (CurrentOr(s, code) & BLEND_MULTI_EDGE_BIT) != 0;
}

bool BlendSolidClass::HasCommonValue(const SolidClass* s, int64_t code) {
    const uint32_t c = CurrentOr(s, code);
    // Both conditions are needed for codes handed in by a caller: 0x800000 alone has the bit, but
    // no dimension belongs to it, so the answer is false.
    return (c & BLEND_COMMON_VALUE_BIT) != 0 && CommonValueDimension(c) >= 0;
}

bool BlendSolidClass::GetCommonValue(const SolidClass* s, double* value) {
    // A null solid has code 0 and therefore no dimension, so the function returns before the solid
    // is read. SetCommonValue is protected in the same way.
    const int32_t dim = CommonValueDimension(GetOptionBits(s));
    if (dim < 0)
        return false;
    Put(value, s->Dim[dim]);
    return true;
}

void BlendSolidClass::SetCommonValue(SolidClass* s, double value) {
    // The dimension follows from the solid's present kind and options, so these must be set before
    // the value. On a SOLID_KIND_CHAMFER solid with S2 equal to 0, the code is 0xe00100 and -2.5
    // is stored as 2.5 in dimension 5.
    const int32_t dim = CommonValueDimension(GetOptionBits(s));
    if (dim >= 0)
        s->Dim[dim] = std::fabs(value);
}

// ---- shells ---------------------------------------------------------------------------------

ShellSolidClass::ShellSolidClass() {
    LocalOpRegen_EnsureRegistered();
}
ShellSolidClass::~ShellSolidClass() = default;

void ShellSolidClass::SetFaceParams(SolidClass* s, int32_t faceId, double thickness,
                                    int16_t flag) {
    if (s == nullptr)
        return;
    Begin(s, faceId);
    // The thickness is kept in real 1, not in real 0 where the taper records keep their value.
    // GetFaceParams reads the same field, so the two must be changed together.
    Real(s, faceId, SPARAM_REAL1, thickness);
    Int(s, faceId, SPARAM_FLAG0, flag);
}

bool ShellSolidClass::GetFaceParams(const SolidClass* s, int32_t faceId, double* thickness,
                                    int16_t* flag) {
    const SolidParam* p = Record(s, faceId);
    if (p == nullptr)
        return false;
    Put(thickness, RealOf(p, SPARAM_REAL1));
    Put(flag, static_cast<int16_t>(IntOf(p, SPARAM_FLAG0)));
    return true;
}

// ---- tapers, moved and offset faces ---------------------------------------------------------

TaperSolidClass::TaperSolidClass() {
    LocalOpRegen_EnsureRegistered();
}
TaperSolidClass::~TaperSolidClass() = default;

void TaperSolidClass::SetFaceParam(SolidClass* s, int32_t faceId, int32_t referenceId,
                                   double value) {
    if (s == nullptr)
        return;
    Begin(s, faceId);
    Real(s, faceId, SPARAM_REAL0, value);
    // When the id is -1 or 0 the field is not touched, so an earlier reference survives: after a
    // call with 7 and another with 0, GetFaceParam still answers 7 together with the new value.
    if (referenceId != -1 && referenceId != 0)
        Int(s, faceId, SPARAM_INT2, referenceId);
}

bool TaperSolidClass::GetFaceParam(const SolidClass* s, int32_t faceId, int32_t* referenceId,
                                   double* value) {
    const SolidParam* p = Record(s, faceId);
    if (p == nullptr)
        return false;
    Put(referenceId, IntOf(p, SPARAM_INT2));
    Put(value, RealOf(p, SPARAM_REAL0));
    return true;
}
