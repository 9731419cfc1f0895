// The STEP filter: import (with the merge's undo step) and export through the STEP reader and
// writer, and the automatic repair option kept in the owning dialog's settings file.
#include "files/filters/step_filter.h"

#include <string>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/doc_writer.h"
#include "files/filters/filter_option_host.h"
#include "files/open_dispatcher.h"
#include "files/open_events.h"
#include "files/step_files.h"

namespace {

constexpr const char* kRepairKey = "AutoRepair";

// At most maxBytes bytes of the text, never inside a UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

qenSTEPFilterC::qenSTEPFilterC(FilterOptionHost* host, const char* description)
    : qenFileFilterC(kTypeId, description, "stp", 1, 1, 1), host_(host) {}

qenSTEPFilterC::~qenSTEPFilterC() = default;

std::string qenSTEPFilterC::UndoTitle(const char* fileName) {
    IStringRef text(kUndoText);
    const std::string name = CutUtf8(fileName ? fileName : "", 10);
    return CutUtf8(std::string(text.Text()) + " " + name, 17);
}

int16_t qenSTEPFilterC::Import(const FileSpec* spec) {
    FileSpec local;
    if (spec) {
        local = *spec;
    } else if (!host_ || !host_->ChooseOpenFile(&local, kTypeId)) {
        return 0;
    }
    EntData* lastBefore = DocEntities() ? DocEntities()->GetLastEnt() : nullptr;
    const bool merging = mergeOrSelection != 0;
    UndoList* history = nullptr;
    if (merging)
        history = BeginMergeUndoGroup(UndoTitle(local.name));
    else
        OpenEvts().OpenStarting();
    const int16_t read = StepRead(local, this);
    OpenEvts().ShowModel(ReadView::FitToModel);
    if (merging)
        CloseMergeUndoGroup(history, lastBefore);
    else if (!read)
        OpenEvts().OpenFailed();
    // The document is not bound to the STEP file: saving it must never write the native format
    // over the file it was imported from.
    OpenEvts().OpenFinished(merging);
    return read;
}

int16_t qenSTEPFilterC::Export(const FileSpec& spec) {
    const int16_t mode = mergeOrSelection ? 3 : 2;
    MarkEntitiesForWrite(mode, 1);
    const int16_t result = StepWrite(spec, mode, this);
    MarkEntitiesForWrite(mode, 0);
    return result;
}

int16_t qenSTEPFilterC::BuildOptionControls(int16_t forImport) {
    qenFileFilterC::BuildOptionControls(forImport);
    if (!host_ || !forImport)
        return 0;
    if (!repairBox_) {
        repairBox_ = host_->AddCheckBox(kRepairBox, kRepairText, 163, 25, 280, 41);
        if (!repairBox_)
            return 0;
        LoadSettings();
    }
    host_->SetChecked(kRepairBox, autoRepair_ != 0);
    host_->EnableControl(kRepairBox, true);
    host_->ShowControl(kRepairBox, true);
    return 1;
}

bool qenSTEPFilterC::HideOptionControls() {
    if (host_ && Direction() && repairBox_)
        host_->ShowControl(kRepairBox, false);
    return host_ != nullptr;
}

void qenSTEPFilterC::OnOptionEvent(int16_t item, int16_t reason) {
    if (item == kFilterOkItem && reason == kFilterEventPush && Direction() && host_ && repairBox_)
        autoRepair_ = host_->IsChecked(kRepairBox) ? 1 : 0;
}

void qenSTEPFilterC::SaveSettings() {
    if (!host_ || !Direction())
        return;
    IniFile ini(host_->SettingsFile());
    ini.SetINT16(Section().c_str(), kRepairKey, autoRepair_ ? 1 : 0);
}

void qenSTEPFilterC::LoadSettings() {
    if (!host_ || !Direction())
        return;
    IniFile ini(host_->SettingsFile(), false);
    autoRepair_ = ini.GetINT16(Section().c_str(), kRepairKey, 1) != 0 ? 1 : 0;
}
