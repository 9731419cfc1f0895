// The feature solid classes that keep values per edge or per face of the body they change:
// blends and chamfers, shells, and face tapers, moves and offsets. Each is a thin SolidClass;
// its values live in the solid's parameter records (SolidParam), one record per edge or face
// keyed by the persistent id (or, for the numbered blends, by a running number). Every record
// function also exists as a static function on a plain SolidClass, so it works on a solid read
// back from a document whatever class made it.
#pragma once

#include <cstdint>

#include "solids/solid_class.h"

// The link from a blend to the solid whose edges it blends (its parent 1).
constexpr uint8_t LINK_SOLID_FILLET = 53;

// Blend kinds.
constexpr uint8_t SOLID_KIND_CHAMFER_ANGLE = 175;   // distance and angle
constexpr uint8_t SOLID_KIND_CHAMFER = 176;         // two distances
constexpr uint8_t SOLID_KIND_ROUND = 177;           // a radius per edge
constexpr uint8_t SOLID_KIND_ROUND_CHAINS = 210;
constexpr uint8_t SOLID_KIND_BLEND = 211;
constexpr uint8_t SOLID_KIND_ROUND_BY_ID = 221;
constexpr uint8_t SOLID_KIND_ROUND_GRAPH = 222;
constexpr uint8_t SOLID_KIND_EDGE_BLEND = 235;
constexpr uint8_t SOLID_KIND_SETBACK_BLEND = 236;
// Face features.
constexpr uint8_t SOLID_KIND_SHELL = 230;
constexpr uint8_t SOLID_KIND_TAPER = 231;
constexpr uint8_t SOLID_KIND_MOVE_FACE = 234;
constexpr uint8_t SOLID_KIND_OFFSET_FACE = 239;

// Bits of a blend's option code.
constexpr uint32_t BLEND_COUNTER_TEXT_BIT = 0x200000;  // the edge counter takes the other title
constexpr uint32_t BLEND_MULTI_EDGE_BIT = 0x400000;    // values per edge, multi-edge page
constexpr uint32_t BLEND_COMMON_VALUE_BIT = 0x800000;  // a value common to every edge

class BlendSolidClass : public SolidClass {
public:
    // A SolidClass; the command sets kind, links, values and records, then regenerates.
    BlendSolidClass();
    ~BlendSolidClass() override;

    // ---- per-edge records (param id: the edge's persistent id) ----------------------------
    // Setters create the record when missing and write only their fields; getters answer
    // false and leave the outputs alone when no record has the id.
    // Value 0, chain flag, the ids of the two faces at the edge.
    static void SetEdgeParam1(SolidClass* s, int32_t edgeId, int32_t faceA, int32_t faceB,
                              double value, int16_t chain);
    static bool GetEdgeParams(const SolidClass* s, int32_t edgeId, int32_t* faceA,
                              int32_t* faceB, double* value, int16_t* chain);
    // Values 0 and 1, the two faces, the chain flag.
    static void SetEdgeParam2(SolidClass* s, int32_t edgeId, int32_t faceA, int32_t faceB,
                              double value0, double value1, int16_t chain);
    static bool GetEdgeParamsEx(const SolidClass* s, int32_t edgeId, int32_t* faceA,
                                int32_t* faceB, double* value0, double* value1, int16_t* chain);
    // Values 0 to 3 (the four-value chamfers).
    static void SetEdgeParam4(SolidClass* s, int32_t edgeId, double v0, double v1, double v2,
                              double v3);
    static bool GetEdgeParam4(const SolidClass* s, int32_t edgeId, double* v0, double* v1,
                              double* v2, double* v3);
    // The numbered records (1, 2, ...): values 0 and 1 and the edge id in int 0.
    static void SetEdgeValues(SolidClass* s, int32_t number, int32_t edgeId, double value0,
                              double value1);
    static bool GetEdgeValues(const SolidClass* s, int32_t number, int32_t* edgeId,
                              double* value0, double* value1);
    // The per-edge flag (flag 1); 0 without a record.
    static void SetEdgeFlag(SolidClass* s, int32_t edgeId, int16_t flag);
    static int16_t GetEdgeFlag(const SolidClass* s, int32_t edgeId);

    // ---- option code and common value -----------------------------------------------------
    // The code of the blend's kind and option fields; 0 for any other kind or combination.
    static uint32_t GetOptionBits(const SolidClass* s);
    // Bits of a code; -1 asks about the solid's current code.
    static bool HasCounterTextBit(const SolidClass* s, int64_t code);
    static bool IsMultiEdgeEditable(const SolidClass* s, int64_t code);
    // The common-value bit and a common value for the code.
    static bool HasCommonValue(const SolidClass* s, int64_t code);
    // The common value of the current code (dimension 1 or 5); false when it has none.
    static bool GetCommonValue(const SolidClass* s, double* value);
    // Stores |value| as the common value of the current code; nothing when it has none.
    static void SetCommonValue(SolidClass* s, double value);

    // The same on this solid.
    void SetEdgeParam1(int32_t edgeId, int32_t faceA, int32_t faceB, double value,
                       int16_t chain) {
        SetEdgeParam1(this, edgeId, faceA, faceB, value, chain);
    }
    bool GetEdgeParams(int32_t edgeId, int32_t* faceA, int32_t* faceB, double* value,
                       int16_t* chain) const {
        return GetEdgeParams(this, edgeId, faceA, faceB, value, chain);
    }
    void SetEdgeParam2(int32_t edgeId, int32_t faceA, int32_t faceB, double value0,
                       double value1, int16_t chain) {
        SetEdgeParam2(this, edgeId, faceA, faceB, value0, value1, chain);
    }
    bool GetEdgeParamsEx(int32_t edgeId, int32_t* faceA, int32_t* faceB, double* value0,
                         double* value1, int16_t* chain) const {
        return GetEdgeParamsEx(this, edgeId, faceA, faceB, value0, value1, chain);
    }
    void SetEdgeParam4(int32_t edgeId, double v0, double v1, double v2, double v3) {
        SetEdgeParam4(this, edgeId, v0, v1, v2, v3);
    }
    bool GetEdgeParam4(int32_t edgeId, double* v0, double* v1, double* v2, double* v3) const {
        return GetEdgeParam4(this, edgeId, v0, v1, v2, v3);
    }
    void SetEdgeValues(int32_t number, int32_t edgeId, double value0, double value1) {
        SetEdgeValues(this, number, edgeId, value0, value1);
    }
    bool GetEdgeValues(int32_t number, int32_t* edgeId, double* value0, double* value1) const {
        return GetEdgeValues(this, number, edgeId, value0, value1);
    }
    void SetEdgeFlag(int32_t edgeId, int16_t flag) { SetEdgeFlag(this, edgeId, flag); }
    int16_t GetEdgeFlag(int32_t edgeId) const { return GetEdgeFlag(this, edgeId); }
    uint32_t GetOptionBits() const { return GetOptionBits(this); }
    bool HasCounterTextBit(int64_t code) const { return HasCounterTextBit(this, code); }
    bool IsMultiEdgeEditable(int64_t code) const { return IsMultiEdgeEditable(this, code); }
    bool HasCommonValue(int64_t code) const { return HasCommonValue(this, code); }
    bool GetCommonValue(double* value) const { return GetCommonValue(this, value); }
    void SetCommonValue(double value) { SetCommonValue(this, value); }
};

class ShellSolidClass : public SolidClass {
public:
    ShellSolidClass();
    ~ShellSolidClass() override;

    // Per face: its wall thickness (0: the face is removed, the shell is open there) and the
    // flag stored with it.
    static void SetFaceParams(SolidClass* s, int32_t faceId, double thickness, int16_t flag);
    static bool GetFaceParams(const SolidClass* s, int32_t faceId, double* thickness,
                              int16_t* flag);

    void SetFaceParams(int32_t faceId, double thickness, int16_t flag) {
        SetFaceParams(this, faceId, thickness, flag);
    }
    bool GetFaceParams(int32_t faceId, double* thickness, int16_t* flag) const {
        return GetFaceParams(this, faceId, thickness, flag);
    }
};

class TaperSolidClass : public SolidClass {
public:
    TaperSolidClass();
    ~TaperSolidClass() override;

    // Per face: its value and a reference id (stored only when neither -1 nor 0).
    static void SetFaceParam(SolidClass* s, int32_t faceId, int32_t referenceId, double value);
    static bool GetFaceParam(const SolidClass* s, int32_t faceId, int32_t* referenceId,
                             double* value);

    void SetFaceParam(int32_t faceId, int32_t referenceId, double value) {
        SetFaceParam(this, faceId, referenceId, value);
    }
    bool GetFaceParam(int32_t faceId, int32_t* referenceId, double* value) const {
        return GetFaceParam(this, faceId, referenceId, value);
    }
};
