// The history result solid of a solid (see the header).
#include "model/history_result_solid.h"

#include "document/ent_data.h"

EntData* GetHistoryResultSolid(EntData* solid, int16_t create) {
    if (solid == nullptr || !solid->IsType(QEN_SOLID) || !create)
        return nullptr;
    return solid;
}
