// DCMList: the sketch constraint records an entity owns.
#pragma once

#include "base/qen_list.h"

class EntData;

class DCMList : public qenList {
public:
    DCMList() = default;
    ~DCMList() override { Clear(); }
    // Deletes every record (constraint-record entities) and empties the list.
    void Clear();
};
