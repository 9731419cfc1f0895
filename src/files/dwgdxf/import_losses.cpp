// The tally of what a drawing import left out.
#include "files/dwgdxf/import_losses.h"

#include "files/drawing/entities.h"

namespace {

std::vector<DwgImportLoss> gLosses;
std::vector<DwgImportLoss> gChanges;
bool gExploded = false;

void Count(std::vector<DwgImportLoss>& tally, const std::string& kind, const std::string& reason, int32_t count) {
    for (DwgImportLoss& loss : tally)
        if (loss.kind == kind && loss.reason == reason) {
            loss.count += count;
            return;
        }
    tally.push_back({kind, reason, count});
}

}  // namespace

void DwgImport_ResetLosses() {
    gLosses.clear();
    gChanges.clear();
    gExploded = false;
}

void DwgImport_NoteLeftOut(const std::string& kind, const std::string& reason, int32_t count) {
    if (count > 0)
        Count(gLosses, kind, reason, count);
}

void DwgImport_NoteChanged(const std::string& kind, const std::string& reason) { Count(gChanges, kind, reason, 1); }

void DwgImport_NoteExploded() { gExploded = true; }

bool DwgImport_TakeExploded() {
    const bool exploded = gExploded;
    gExploded = false;
    return exploded;
}

std::string DwgImport_KindName(const drawing::Entity& entity) {
    if (drawing::tryCast<drawing::MInsertBlock>(&entity))
        return "MINSERT";
    std::string name = entity.dxfName();
    return name.empty() ? entity.className() : name;
}

const std::vector<DwgImportLoss>& DwgImport_Losses() { return gLosses; }

int32_t DwgImport_LeftOutCount() {
    int32_t n = 0;
    for (const DwgImportLoss& loss : gLosses)
        n += loss.count;
    return n;
}

std::string DwgImport_LossReport() {
    std::string text;
    for (const DwgImportLoss& loss : gLosses)
        text += std::to_string(loss.count) + " " + loss.kind + " left out: " + loss.reason + "\n";
    for (const DwgImportLoss& change : gChanges)
        text += std::to_string(change.count) + " " + change.kind + " changed: " + change.reason + "\n";
    return text;
}
