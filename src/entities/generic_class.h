// GenericClass: the placeholder entity that keeps, unread, the record of an entity type the
// program does not build (or whose own class refused the record) and writes it back unchanged
// under the type code it was stored with.
#pragma once

#include <cstdint>

#include "document/ent_data.h"

class GenericClass : public EntData {
public:
    GenericClass();
    ~GenericClass() override;
    GenericClass(const GenericClass&) = delete;
    GenericClass& operator=(const GenericClass&) = delete;

    // The class data: a 32-bit length counting its own four bytes, then the bytes.
    int16_t WriteData(DocumentStream* s, uint8_t type, int16_t formatVersion) override;
    // Notes the stored type code (the header becomes type 18) and keeps the bytes; read in
    // every stream type.
    int16_t ReadData(DocumentStream* s, uint8_t type) override;
    int16_t HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) override;
    int16_t Changed() override { return 1; }
    void DrawGeometry(int16_t /*mode*/) override {}
    // A record stored as a curve keeps its edge-id block.
    int16_t WriteEdgeId(DocumentStream* s, uint8_t type) override;
    int16_t ReadEdgeId(DocumentStream* s, uint8_t type) override;
    // The code the kept record was stored under.
    int32_t StoredTypeCode() const override { return storedType; }

    int32_t length = 0;        // bytes held
    uint8_t* data = nullptr;   // the record's class data as read, owned
    uint8_t storedType = 0;    // the type code the record was stored under
    uint8_t wasGeneric = 0;    // 1 when that code was 18
    int32_t edgeId = 0;        // edge id of a record stored as a curve
};
