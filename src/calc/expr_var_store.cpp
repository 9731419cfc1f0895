// The evaluator's variable store: slots, definitions, look-up with macro evaluation, and the
// user macros file.
#include "calc/expr_var_store.h"

#include "platform/plat/work_area.h"
#include "base/app_folders.h"
#include "base/ini_file.h"
#include "calc/eval_expression.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

ExprVarStore gExprVarStore;

namespace {

constexpr const char* kParams = "Params";
constexpr const char* kMacros = "Macros";
constexpr const char* kConsts = "Consts";
constexpr size_t kValueMax = 255;  // file values are read as at most 254 characters

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(const char* a, const std::string& b) {
    size_t n = std::strlen(a);
    if (n != b.size())
        return false;
    for (size_t i = 0; i < n; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string CutName(const char* name) {
    if (!name)
        return std::string();
    size_t n = strnlen(name, ExprVarStore::kNameMax);
    return std::string(name, n);
}

// Evaluates a text of the file; false when it does not evaluate, for whatever reason.
bool EvaluateQuietly(const std::string& text, double* value) {
    std::string copy(text);
    char* end = nullptr;
    double v = 0.0;
    try {
        if (!ExprEval_Full(copy.data(), &end, &v) || !std::isfinite(v))
            return false;
    } catch (const ExprEvalError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    *value = v;
    return true;
}

} // namespace

ExprVarStore::ExprVarStore() { Reset(); }

void ExprVarStore::PushFrame() { frames_.emplace_back(slots_, slots_ + kSlotCount); }

bool ExprVarStore::PopFrame() {
    if (frames_.empty())
        return false;
    const std::vector<Slot>& saved = frames_.back();
    for (int i = 0; i < kSlotCount; ++i)
        slots_[i] = saved[static_cast<size_t>(i)];
    frames_.pop_back();
    return true;
}

void ExprVarStore::Reset() {
    frames_.clear();
    for (Slot& slot : slots_)
        slot = Slot();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&left, &top, &right, &bottom, &flag, 1, 0);
    SetConst("pi", 3.141592653589793);
    SetConst("screenWd", static_cast<double>(right - left));
    SetConst("screenHt", static_cast<double>(bottom - top));
}

int ExprVarStore::CountUsed() const {
    int n = 0;
    for (const Slot& slot : slots_)
        if (slot.name[0] != '\0')
            ++n;
    return n;
}

int ExprVarStore::FindSlot(const std::string& name) const {
    if (name.empty())
        return -1;
    for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i].name[0] != '\0' && SameName(slots_[i].name, name))
            return i;
    return -1;
}

int ExprVarStore::FreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i)
        if (slots_[i].name[0] == '\0')
            return i;
    return -1;
}

int16_t ExprVarStore::SetParam(const char* name, double value, int16_t replace) {
    std::string key = CutName(name);
    int i = FindSlot(key);
    if (i >= 0) {
        Slot& slot = slots_[i];
        if (!replace || slot.isConst)
            return 0;
        slot.value = value;
        slot.macro.reset();
        return 1;
    }
    if (key.empty())
        return 1;  // nothing to store
    i = FreeSlot();
    if (i < 0)
        return 0;
    Slot& slot = slots_[i];
    std::memcpy(slot.name, key.c_str(), key.size() + 1);
    slot.value = value;
    slot.macro.reset();
    slot.isConst = 0;
    return 1;
}

int16_t ExprVarStore::SetConst(const char* name, double value) {
    std::string key = CutName(name);
    if (key.empty() || FindSlot(key) >= 0)
        return 0;
    if (!SetParam(key.c_str(), value, 0))
        return 0;
    slots_[FindSlot(key)].isConst = 1;
    return 1;
}

int16_t ExprVarStore::SetMacro(const char* name, const char* text, int16_t replace) {
    std::string key = CutName(name);
    int i = FindSlot(key);
    if (i >= 0) {
        if (!replace)
            return 0;
        Slot& slot = slots_[i];
        slot.macro.reset();
        if (text)
            slot.macro = std::string(text);
        return 1;
    }
    if (key.empty())
        return 1;
    i = FreeSlot();
    if (i < 0)
        return 0;
    Slot& slot = slots_[i];
    std::memcpy(slot.name, key.c_str(), key.size() + 1);
    slot.value = 0.0;
    slot.isConst = 0;
    slot.macro.reset();
    if (text)
        slot.macro = std::string(text);
    return 1;
}

int16_t ExprVarStore::Find(const char* name, double* value) {
    int i = FindSlot(CutName(name));
    if (i < 0)
        return 0;
    if (!slots_[i].macro) {
        if (value)
            *value = slots_[i].value;
        return 1;
    }
    // Evaluate a copy: the text may be replaced while it is evaluated, and conditionals
    // rewrite what they evaluate.
    std::string copy(*slots_[i].macro);
    char* end = nullptr;
    double v = 0.0;
    if (!ExprEval_Full(copy.data(), &end, &v))
        return 0;
    if (value)
        *value = v;
    return 1;
}

void ExprVarStore::Load(const char* file, const char* paramsSection, const char* macrosSection,
                        const char* constsSection) {
    std::string path = (file && *file) ? std::string(file) : ExprVars_UserMacrosPath();
    const char* params = paramsSection ? paramsSection : kParams;
    const char* macros = macrosSection ? macrosSection : kMacros;
    const char* consts = constsSection ? constsSection : kConsts;
    IniFile ini(path, false);
    char buffer[kValueMax];
    std::vector<std::string> keys;
    auto readText = [&](const char* section, const std::string& key) {
        ini.GetString(section, key.c_str(), "", buffer, sizeof buffer);
        return std::string(buffer);
    };
    if (*macros) {
        ini.GetSectionEntries(macros, keys);
        for (const std::string& key : keys) {
            std::string text = readText(macros, key);
            if (!text.empty())
                SetMacro(key.c_str(), text.c_str(), 1);
        }
    }
    if (*consts) {
        ini.GetSectionEntries(consts, keys);
        for (const std::string& key : keys) {
            std::string text = readText(consts, key);
            double v = 0.0;
            if (!text.empty() && EvaluateQuietly(text, &v))
                SetConst(key.c_str(), v);
        }
    }
    if (*params) {
        ini.GetSectionEntries(params, keys);
        for (const std::string& key : keys) {
            std::string text = readText(params, key);
            double v = 0.0;
            if (!text.empty() && EvaluateQuietly(text, &v))
                SetParam(key.c_str(), v, 1);
        }
    }
}

void ExprVarStore::Save() {
    IniFile ini(ExprVars_UserMacrosPath());
    ini.DeleteSection(kMacros);
    ini.DeleteSection(kConsts);
    ini.DeleteSection(kParams);
    for (const Slot& slot : slots_) {
        if (slot.name[0] == '\0' || slot.name[0] == '$')
            continue;
        if (slot.isConst)
            ini.SetDFLOAT(kConsts, slot.name, slot.value);
        else if (slot.macro)
            ini.SetString(kMacros, slot.name, *slot.macro);
        else
            ini.SetDFLOAT(kParams, slot.name, slot.value);
    }
}

std::string ExprVars_UserMacrosPath() {
    constexpr int16_t kEnvironFolder = 2;
    constexpr int16_t kUserMacrosFile = 23;
    std::string path;
    FILE_GetIniFilePath(path, kEnvironFolder, kUserMacrosFile);
    return path;
}

int16_t ExprVars_Load(const char* file, const char* paramsSection, const char* macrosSection,
                      const char* constsSection) {
    if (!file)
        return 0;
    gExprVarStore.Load(file, paramsSection, macrosSection, constsSection);
    return 1;
}

int16_t ExprVars_SetParam(const char* name, double value) {
    if (!name || !*name)
        return 0;
    return gExprVarStore.SetParam(name, value, 1);
}
