// Dialog layout files for localisation: Dialogs\<section>_Dump.ini writes a dialog's current
// layout, Dialogs\<section>.ini reshapes it each time it is shown (size, caption, control texts
// and rectangles as expressions over the client size and the file's own variables).
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/istring.h"
#include "calc/expr_var_store.h"
#include "toolkit/dialog_class.h"
#include "toolkit/progress_dlg.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_dialog.h"

class IdStrMap {
public:
    void AddPair(int32_t number, const char* name) {
        for (const auto& p : pairs_)
            if (p.first == number || p.second == name)
                return;
        pairs_.emplace_back(number, name);
    }
    bool FindByName(const char* name, int32_t* number) const {
        for (size_t i = pairs_.size(); i-- > 0;)
            if (pairs_[i].second == name) {
                if (number)
                    *number = pairs_[i].first;
                return true;
            }
        return false;
    }
    bool FindById(int32_t number, char* buffer, size_t length) const {
        for (const auto& p : pairs_)
            if (p.first == number) {
                if (buffer && length) {
                    std::strncpy(buffer, p.second.c_str(), length - 1);
                    buffer[length - 1] = '\0';
                }
                return true;
            }
        return false;
    }

private:
    std::vector<std::pair<int32_t, std::string>> pairs_;
};

namespace {

void FillIdMap(IdStrMap& m) {
    const std::pair<int32_t, const char*> ids[] = {
        {-1, "DONTCARE"}, {99, "CANCEL"}, {98, "OK"},     {97, "APPLY"}, {96, "ABORT"}, {95, "RETRY"},
        {94, "IGNORE"},   {93, "YES"},    {92, "NO"},     {91, "CLOSE"}, {90, "HELP"}};
    for (const auto& p : ids)
        m.AddPair(p.first, p.second);
}

void FillTypeMap(IdStrMap& m) {
    const char* names[] = {"DIALOG", "TEXT", "EDIT",     "RADIOBTN", "CHECKBTN", "PUSHBTN",
                           "GROUPBOX", "LIST", "BOX",   "BITMAP",   "TABSET",   "DROPLIST",
                           "ANIMATE", "PROGRESS", "SLIDER", "SPIN"};
    for (int32_t i = 0; i < 16; ++i)
        m.AddPair(i + 1, names[i]);
}

bool KindHasText(int16_t kind) {
    return kind == kObjDialog || kind == kObjText || kind == kObjRadioBtn ||
           kind == kObjCheckBtn || kind == kObjPushBtn || kind == kObjGroupBox;
}

std::string LayoutFilePath(qenDialog* dialog, const char* suffix) {
    char section[256];
    dialog->GetIniSection(section, sizeof section);
    std::string path;
    FILE_GetFolderPath(path, 19, std::string(section) + suffix + ".ini");
    return path;
}

const char* Text(uint32_t id, const char* fallback) {
    return gIString ? gIString->GetString(id) : fallback;
}

class DumpIter : public qenIter {
public:
    int16_t Begin(int32_t count, void* argument) override {
        auto* dialog = static_cast<qenDialog*>(argument);
        counter_ = 0;
        position_ = 0;
        total_ = count > 0 ? count : 1;
        progress_ = std::make_unique<qenProgressDlgC>(0, 0, 0);
        progress_->SetText1(Text(5185, "Writing the dialog layout"));
        progress_->DoModal();
        path_ = LayoutFilePath(dialog, "_Dump");
        Rect16 window;
        if (!dialog->GetRect(&window, 1))
            return 0;
        std::error_code ec;
        if (std::filesystem::exists(path_, ec) &&
            dialog->MessageBox(4, Text(5186, "The layout file exists. Replace it?"),
                               Text(5187, "Dialog layout")) != kIdYes)
            return 0;
        FillIdMap(ids_);
        FillTypeMap(types_);
        Rect16 full, client;
        Win_GetRect16(dialog->GetSysObj(), &full, 0);
        Win_WindowToClientRect16(dialog->GetSysObj(), full, &client);
        ini_ = std::make_unique<IniFile>(path_, true);
        ini_->Clear();
        char section[256];
        dialog->GetIniSection(section, sizeof section);
        ini_->SetString("Dialog", "UName", section);
        ini_->SetBOOL("Dialog", "IgnoreThisDlg", 1);
        ini_->SetPoint("Dialog", "ClientWdHt", static_cast<int16_t>(client.right - client.left),
                       static_cast<int16_t>(client.bottom - client.top));
        ini_->SetBOOL("Dialog", "ApplyText", 0);
        char caption[256] = {};
        dialog->GetText(caption, sizeof caption);
        ini_->SetString("Dialog", "Text", caption);
        return 1;
    }

    int16_t Visit(void* item, void* argument) override {
        auto* control = static_cast<qenControl*>(item);
        auto* dialog = static_cast<qenDialog*>(argument);
        Rect16 r;
        if (!control->GetRect(&r, 1))
            return 1;
        position_ += 1;
        progress_->SetProgress1(position_ / total_);
        char key[32];
        dialog->NextControlKey(&counter_, key, sizeof key);
        char name[64];
        if (!ids_.FindById(control->GetId(), name, sizeof name))
            std::snprintf(name, sizeof name, "%lu",
                          static_cast<unsigned long>(static_cast<uint32_t>(control->GetId())));
        ini_->SetString(key, "Id", name);
        if (!types_.FindById(control->GetKind(), name, sizeof name))
            std::snprintf(name, sizeof name, "UNKNOWN_%d", control->GetKind());
        ini_->SetString(key, "Type", name);
        if (KindHasText(control->GetKind())) {
            char text[256] = {};
            control->GetText(text, sizeof text);
            ini_->SetString(key, "Text", text);
        }
        // The rectangle read is one past the last pixel; the file holds the last pixel, as the
        // apply step reads it, so an unedited dump applied again changes nothing.
        ini_->SetRect(key, "Rect", r.left, r.top, static_cast<int16_t>(r.right - 1),
                      static_cast<int16_t>(r.bottom - 1));
        return 1;
    }

    int16_t End(void* argument) override {
        ini_.reset();
        progress_.reset();
        return argument ? 1 : 0;
    }

private:
    IdStrMap ids_, types_;
    std::string path_;
    uint32_t counter_ = 0;
    double position_ = 0, total_ = 1;
    std::unique_ptr<qenProgressDlgC> progress_;
    std::unique_ptr<IniFile> ini_;
};

class ApplyIter : public qenIter {
public:
    int16_t Begin(int32_t, void* argument) override {
        auto* dialog = static_cast<qenDialog*>(argument);
        counter_ = 0;
        path_ = LayoutFilePath(dialog, "");
        std::error_code ec;
        if (!std::filesystem::exists(path_, ec))
            return 0;
        ini_ = std::make_unique<IniFile>(path_, false);
        if (ini_->GetBOOL("Dialog", "IgnoreThisDlg", false) || !ini_->HasSection("Dialog"))
            return 0;
        // The file's variables live in a frame of their own, dropped after the apply, so they
        // never override the model's variables.
        gExprVarStore.PushFrame();
        framed_ = true;
        if (!ExprVars_Load(path_.c_str(), "DlgParams", "DlgMacros", ""))
            return 0;
        FillIdMap(ids_);
        FillTypeMap(types_);
        int16_t w = 0, h = 0;
        int16_t cliWd = -1, cliHt = -1;
        Rect16 full, client;
        if (ini_->GetPoint("Dialog", "ClientWdHt", &w, &h)) {
            if (Win_GetRect16(dialog->GetSysObj(), &full, 0) &&
                Win_WindowToClientRect16(dialog->GetSysObj(), full, &client)) {
                Rect16 wanted{client.left, client.top, static_cast<int16_t>(client.left + w),
                              static_cast<int16_t>(client.top + h)};
                Rect16 window;
                if (Win_ClientToWindowRect16(dialog->GetSysObj(), wanted, &window)) {
                    window.right -= 1;
                    window.bottom -= 1;
                    dialog->SetRect(window, 1, 0);
                }
            }
            ReadClient(dialog, &cliWd, &cliHt);
        } else if (ini_->GetPoint("Dialog", "WdHt", &w, &h)) {
            if (!dialog->GetIniName() || std::strcmp(dialog->GetIniName(), "SnapFiltersDlg") != 0)
                dialog->SetSize(Size16{w, h});
            ReadClient(dialog, &cliWd, &cliHt);
        }
        ExprVars_SetParam("$cliWd", cliWd);
        ExprVars_SetParam("$cliHt", cliHt);
        if (ini_->GetBOOL("Dialog", "ApplyText", false)) {
            char text[256] = {};
            if (ini_->GetString("Dialog", "Text", "\x01", text, sizeof text) &&
                std::strcmp(text, "\x01") != 0)
                dialog->SetTextGetOld(text, nullptr, 0);
        }
        return 1;
    }

    int16_t Visit(void* item, void* argument) override {
        auto* control = static_cast<qenControl*>(item);
        auto* dialog = static_cast<qenDialog*>(argument);
        char key[32];
        dialog->NextControlKey(&counter_, key, sizeof key);
        char idText[64] = {};
        if (!ini_->GetString(key, "Id", "", idText, sizeof idText) || !idText[0])
            return 1;
        int32_t id = 0;
        if (idText[0] >= '0' && idText[0] <= '9')
            id = static_cast<int32_t>(std::strtol(idText, nullptr, 10));
        else if (!ids_.FindByName(idText, &id))
            id = 0;
        if (id == 0)
            return 1;
        qenControl* target = control->GetId() == id ? control : dialog->FindControl(id);
        if (!target)
            return 1;
        if (KindHasText(target->GetKind()) && ini_->GetBOOL(key, "ApplyText", false)) {
            char text[256] = {};
            if (ini_->GetString(key, "Text", "\x01", text, sizeof text) &&
                std::strcmp(text, "\x01") != 0)
                target->SetTextGetOld(text, nullptr, 0);
        }
        int16_t l = 0, t = 0, r = 0, b = 0;
        if (ini_->GetRect(key, "Rect", &l, &t, &r, &b))
            target->SetRect(Rect16{l, t, r, b}, 1, 0);
        return 1;
    }

    int16_t End(void* argument) override {
        if (framed_)
            gExprVarStore.PopFrame();
        framed_ = false;
        ini_.reset();
        return argument ? 1 : 0;
    }

private:
    static void ReadClient(qenDialog* dialog, int16_t* w, int16_t* h) {
        Rect16 client;
        if (Win_GetClientRect16(dialog->GetSysObj(), &client)) {
            *w = static_cast<int16_t>(client.right - client.left);
            *h = static_cast<int16_t>(client.bottom - client.top);
        }
    }

    IdStrMap ids_, types_;
    std::string path_;
    uint32_t counter_ = 0;
    bool framed_ = false;
    std::unique_ptr<IniFile> ini_;
};

}  // namespace

int16_t qenDialog::DumpLayout() {
    if (!GetSysObj())
        return 0;
    DumpIter iter;
    return ForEachControl(&iter, this);
}

int16_t qenDialog::ApplyLayout() {
    if (!GetSysObj())
        return 0;
    ApplyIter iter;
    return ForEachControl(&iter, this);
}
