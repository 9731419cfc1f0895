// The named colour table.
#include "base/named_color_table.h"

#include <cstdlib>

namespace {
std::vector<NamedColorTable::Entry>& Table() {
    static std::vector<NamedColorTable::Entry> table;
    return table;
}
}  // namespace

int32_t NamedColorTable::FindByColor(const RGB8& colour, int32_t tolerance, int32_t /*flags*/) {
    const int tol = tolerance < 0 ? 2 : tolerance;
    const auto& t = Table();
    for (size_t i = 0; i < t.size(); ++i) {
        const RGB8& c = t[i].colour;
        if (std::abs(c.red - colour.red) <= tol && std::abs(c.green - colour.green) <= tol &&
            std::abs(c.blue - colour.blue) <= tol)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void NamedColorTable::Add(const char* name, const RGB8& colour) {
    Table().push_back(Entry{name ? name : "", colour});
}

void NamedColorTable::Reset() { Table().clear(); }

const std::vector<NamedColorTable::Entry>& NamedColorTable::Entries() { return Table(); }

void NamedColorTable_Create() { NamedColorTable::Reset(); }

void NamedColorTable_Delete() { NamedColorTable::Reset(); }
