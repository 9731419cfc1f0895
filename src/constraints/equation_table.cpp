// The equations table: recording, cycle search, re-evaluation in dependency order and its
// block in native documents.
#include "constraints/equation_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/alert_sink.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "constraints/equation_record.h"
#include "document/stream/document_stream.h"
#include "document/stream/ent_data_stream.h"

namespace {

// The one table that the free functions below share. While an edited expression is being recorded,
// Equations_Lookup adds its references here. Equations_Apply searches them for cycles and, finding
// none, lets Equations_Evaluate recompute the dependants. Equations_Write and Equations_Read carry
// the same pairs to and from a document.
std::unique_ptr<EquationTable> gTable;
// Counts tries, so a record whose expression fails to evaluate is counted too.
int64_t gEvaluations = 0;

// Longest name, in bytes, that Equations_Read keeps; longer ones are cut to it.
constexpr size_t kMaxTableText = 6144;
constexpr uint32_t kTextCycleTitle = 5394;
constexpr uint32_t kTextCycle = 5395;

// Takes null, because GetRowEquation answers null for a row outside the list.
bool IsEquationRow(const Equation* e) { return e && e->kind == EQUATION_KIND_EQUATION; }
// The records Evaluate takes: equations and the two value kinds with their own conversion.
bool IsEvaluatedRow(const Equation* e) {
    return e && (e->kind == EQUATION_KIND_EQUATION || e->kind == EQUATION_KIND_PLAIN ||
                 e->kind == EQUATION_KIND_HALVED);
}

// The search of Equations_Expand, without recursion (a crafted document may chain thousands
// of names) and passing over names already known to reach no cycle: such a name cannot close
// one on any later path either, so the answers are those of the plain search.
bool ExpandFrom(const EquationTable& table, const std::string& name, std::string* cycle,
                std::unordered_set<std::string>* clean) {
    // One level of the search: a name, a copy of its references and the index of the next one to
    // follow.
    struct Frame {
        std::string name;
        std::vector<std::string> refs;
        size_t next = 0;
    };
    // The caller's set outlives one search, so a name cleared for one equation is not walked again
    // for the next.
    if (clean->count(name))
        return false;
    std::vector<Frame> path;
    // Holds the same names as path, so testing whether a name is on the path needs no scan of it.
    std::unordered_set<std::string> onPath;
    path.push_back({name, table.ReferencesOf(name), 0});
    onPath.insert(name);
    while (!path.empty()) {
        // Fetched anew on each turn, because push_back and pop_back on path can invalidate the
        // reference.
        Frame& top = path.back();
        if (top.next >= top.refs.size()) {
            // All references of this name were followed without meeting the path, so it reaches no
            // cycle. Both sets are updated before pop_back destroys top.name.
            clean->insert(top.name);
            onPath.erase(top.name);
            path.pop_back();
            continue;
        }
        const std::string v = top.refs[top.next++];
        // A name already on the path closes a cycle. With A using B, B using C and C using B, a
        // search from A holds A, B, C when it meets B again, and the text becomes "B , C , B". An
        // equation that uses itself gives just its own name.
        if (onPath.count(v)) {
            if (cycle) {
                for (size_t i = 1; i < path.size(); ++i)
                    *cycle += path[i].name + " , ";
                *cycle += v;
            }
            // The names still on the path are not put into clean, so a later search from one of
            // them finds the cycle again and it is reported for that equation too.
            return true;
        }
        if (clean->count(v))
            continue;
        path.push_back({v, table.ReferencesOf(v), 0});
        onPath.insert(v);
    }
    return false;
}

// Re-evaluates one record's expression; on failure it keeps its value.
void EvaluateRecord(Equation* e) {
    ++gEvaluations;
    // Zero-filled and copied one character short of its size, so the text stays terminated even
    // when a long expression is cut.
    char buffer[kEquationBuffer] = {};
    std::strncpy(buffer, e->expression.c_str(), kEquationBuffer - 1);
    // The buffer goes in holding the expression and is read below as the result's text; 0 means
    // there is no result.
    if (Equation_Recalculate(buffer) == 0)
        return;
    double v = 0.0;
    const char* end = buffer + std::strlen(buffer);
    // Only the error code is checked, so characters after a leading number are ignored. The text
    // must start with the number: from_chars skips no blanks and takes no plus sign.
    if (std::from_chars(buffer, end, v).ec != std::errc())
        return;
    // A plain record stores the number as it is; the other kinds store inches.
    if (e->kind != EQUATION_KIND_PLAIN)
        v = UnitsToInches(v, kUnitCurrent);
    // Halved after the conversion: a result worth 3 inches is stored as 1.5.
    if (e->kind == EQUATION_KIND_HALVED)
        v /= 2.0;
    e->value = v;
}

}  // namespace

void EquationTable::AddReference(const std::string& equation, const std::string& referenced) {
    // upper_bound finds the place behind the last pair of the same name, which keeps both the sort
    // by equation name and the order of adding. With (A, X) and (C, Y) in the table, (A, Z) goes
    // in at index 1. The binary searches in HasReference and ReferencesOf depend on this order.
    auto at = std::upper_bound(references_.begin(), references_.end(), equation,
                               [](const std::string& key, const auto& pair) { return key < pair.first; });
    references_.insert(at, {equation, referenced});
}

bool EquationTable::HasReference(const std::string& equation, const std::string& referenced) const {
    // The comparison looks at the equation name alone, so the empty second half of the key plays
    // no part and the range holds every pair of that name.
    auto [from, to] = std::equal_range(
        references_.begin(), references_.end(), std::pair<std::string, std::string>{equation, {}},
        [](const auto& a, const auto& b) { return a.first < b.first; });
    return std::any_of(from, to, [&](const auto& p) { return p.second == referenced; });
}

std::vector<std::string> EquationTable::ReferencesOf(const std::string& equation) const {
    auto [from, to] = std::equal_range(
        references_.begin(), references_.end(), std::pair<std::string, std::string>{equation, {}},
        [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto it = from; it != to; ++it)
        out.push_back(it->second);
    return out;
}

void EquationTable::StartReferences(const std::string& name) {
    recordingName_ = name;
    // The old pairs go before the expression is evaluated again, so a name it no longer uses does
    // not linger as a dependency. Equations_Lookup then refills the list.
    references_.erase(std::remove_if(references_.begin(), references_.end(),
                                     [&](const auto& p) { return p.first == name; }),
                      references_.end());
    recording_ = true;
}

Equation* EquationTable::GetRowEquation(int32_t row) const {
    const EquationList* list = EquationList_Current();
    if (!list || row < 0)
        return nullptr;
    if (!filter_)
        return list->At(row);
    // shown advances only on records that pass the filter. If the first and third of three records
    // pass, row 1 is the third record.
    for (int32_t i = 0, shown = 0; i < list->Count(); ++i) {
        Equation* e = list->At(i);
        if (filter_(e) && shown++ == row)
            return e;
    }
    return nullptr;
}

int32_t EquationTable::RowCount() const {
    const EquationList* list = EquationList_Current();
    if (!list)
        return 0;
    if (!filter_)
        return list->Count();
    // Counts with the same filter as GetRowEquation, so rows 0 to RowCount() - 1 are the ones that
    // function finds by its filter.
    int32_t shown = 0;
    for (int32_t i = 0; i < list->Count(); ++i)
        shown += filter_(list->At(i)) ? 1 : 0;
    return shown;
}

EquationTable* EquationTable_Get() { return gTable.get(); }

// An existing table is kept with its pairs, so calling this again is harmless.
EquationTable* EquationTable_Create() {
    if (!gTable)
        gTable = std::make_unique<EquationTable>();
    return gTable.get();
}

// Pointers obtained earlier from EquationTable_Get or EquationTable_Create dangle after this.
void EquationTable_Destroy() { gTable.reset(); }

namespace {
EquationTableMaker gMaker = nullptr;
}  // namespace

void EquationTable_InstallMaker(EquationTableMaker maker) { gMaker = maker; }

void Equations_Lookup(const std::string& name) {
    EquationTable* t = gTable.get();
    // The duplicate test keeps an expression that uses a name twice from recording two pairs.
    if (!t || !t->Recording() || t->HasReference(t->RecordingName(), name))
        return;
    t->AddReference(t->RecordingName(), name);
}

bool Equations_Expand(const std::string& name, std::string* cycle) {
    if (!gTable)
        return false;
    std::unordered_set<std::string> clean;
    return ExpandFrom(*gTable, name, cycle, &clean);
}

void Equations_Evaluate(const std::string& name) {
    EquationTable* t = gTable.get();
    if (!t)
        return;
    // Who depends on whom, in table order.
    std::unordered_map<std::string, std::vector<std::string>> dependants;
    // Turns the pairs round: the table lists what an equation uses, while the walk needs who uses
    // a given name.
    for (const auto& [equation, referenced] : t->References())
        dependants[referenced].push_back(equation);
    // Every dependant once, after all the equations it depends on that change too: the
    // reverse of the order in which a depth-first walk over the dependants finishes them.
    std::vector<std::string> finished;
    // Starts with the changed name itself, so it is never queued for evaluation.
    std::unordered_set<std::string> seen{name};
    struct Frame {
        const std::vector<std::string>* next;
        size_t at;
        std::string name;
    };
    // Gives names on which nothing depends a valid empty list to point at.
    static const std::vector<std::string> kNone;
    auto of = [&](const std::string& n) -> const std::vector<std::string>* {
        auto it = dependants.find(n);
        return it == dependants.end() ? &kNone : &it->second;
    };
    // Example: B uses A, C uses A and B, D uses C, and A changed. The walk goes A, B, C, D and
    // finishes D, C, B; read backwards that is B, C, D, so C is computed after B. Such an order
    // exists only without cycles, which is why Equations_Apply searches for them first.
    std::vector<Frame> stack{{of(name), 0, name}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.at >= top.next->size()) {
            // The bottom frame is the changed name, which is not one of its own dependants.
            if (stack.size() > 1)
                finished.push_back(top.name);
            stack.pop_back();
            continue;
        }
        const std::string k = (*top.next)[top.at++];
        // A name reached by a second route, or through a duplicate pair, is skipped, so it is
        // finished once.
        if (!seen.insert(k).second)
            continue;
        stack.push_back({of(k), 0, k});
    }
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        for (int32_t row = 0; row < t->RowCount(); ++row) {
            Equation* e = t->GetRowEquation(row);
            if (IsEvaluatedRow(e) && e->name == *it)
                EvaluateRecord(e);
        }
}

void Equations_Apply(const std::string& name) {
    EquationTable* t = gTable.get();
    if (!t)
        return;
    std::string message;
    // Shared by all rows, so names common to several equations are searched once.
    std::unordered_set<std::string> clean;
    for (int32_t row = 0; row < t->RowCount(); ++row) {
        const Equation* e = t->GetRowEquation(row);
        if (!IsEquationRow(e))
            continue;
        std::string cycle;
        if (!ExpandFrom(*t, e->name, &cycle, &clean))
            continue;
        message += "\n" + e->name + " = " + e->expression + "\n" + IStringRef(kTextCycle).Text() +
                   " = ( " + cycle + " )" + "\n";
    }
    // One cycle anywhere in the listed equations stops the whole re-evaluation, even when the
    // changed name has no part in it.
    if (!message.empty()) {
        Alerts().Ask(kMessageBoxOk, message.c_str(), IStringRef(kTextCycleTitle).Text());
        return;
    }
    Equations_Evaluate(name);
}

int64_t Equations_EvaluationCount() { return gEvaluations; }

int16_t Equations_Write(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    STRM_WriteShort(s, type, 1);
    const auto* pairs = gTable ? &gTable->References() : nullptr;
    // The count is stored as a signed 16-bit number, so at most 32767 pairs are written, the first
    // ones in table order.
    const size_t count = pairs ? std::min<size_t>(pairs->size(), INT16_MAX) : 0;
    STRM_WriteShort(s, type, static_cast<int16_t>(count));
    for (size_t i = 0; i < count; ++i) {
        STRM_WriteStdString(s, type, (*pairs)[i].first);
        STRM_WriteStdString(s, type, (*pairs)[i].second);
    }
    return 1;
}

int16_t Equations_Read(DocumentStream* s, uint8_t type) {
    if (!s)
        return 0;
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed())
        return 0;
    if (format < 1)
        return 1;
    // The fields are read in the order Equations_Write puts them: format, count, then both names
    // of each pair.
    const int16_t count = STRM_ReadShort(s, type);
    // Each pair takes at least two length fields.
    if (s->LastReadFailed() || count < 0 || int64_t{count} * 4 > StreamBytesLeft(s))
        return 0;
    // Read whole before anything is added: a damaged block adds nothing.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int16_t i = 0; i < count; ++i) {
        std::string name = STRM_ReadStdString(s, type);
        std::string referenced = STRM_ReadStdString(s, type);
        if (s->LastReadFailed())
            return 0;
        // std::min lets resize only shorten a name, never pad it.
        name.resize(std::min(name.size(), kMaxTableText));
        referenced.resize(std::min(referenced.size(), kMaxTableText));
        pairs.emplace_back(std::move(name), std::move(referenced));
    }
    // A block without pairs does not bring the table into being.
    if (pairs.empty())
        return 1;
    // The maker runs first so that the table comes with its palette; EquationTable_Create then
    // returns that table, or makes a bare one if there is still none.
    if (!gTable && gMaker)
        gMaker();
    EquationTable* t = EquationTable_Create();
    // AddReference sorts the pairs in among those already there, so the block need not be sorted.
    for (const auto& [k, v] : pairs)
        t->AddReference(k, v);
    return 1;
}
