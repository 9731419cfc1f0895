// The shader page: the class of the nested shader, named in the information line, and the
// button that edits the argument's shader in a nested dialog. The renderer keeps a shader that
// an argument holds alive by counting its holders, so the page may let its wrapper go whatever
// the dialog did: the argument always refers to a live shader.
#include "dialogs/render/sharg_shader_page.h"

#include <memory>

#include "raytrace/li_types.h"
#include "renderdata/shader.h"
#include "renderdata/shader_classes.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/qen_event.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextEdit = 2867, kTextNoClass = 2876;
constexpr uint32_t kClassTexts[8] = {2868, 2869, 2870, 2871, 2872, 2873, 2874, 2875};

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// Makes the default shader of the class in the wrapper.
bool CreateDefault(qenShader* wrapper, int16_t classNumber) {
    const char* prototype = ShaderPage_DefaultPrototype(classNumber);
    return wrapper && prototype && wrapper->Create(classNumber, prototype) && wrapper->GetHandle();
}

}  // namespace

qenShader* ShaderPage_EmptyWrapper(int16_t classNumber) {
    switch (classNumber) {
    case kShaderClassColor: return new qenShaderColor();
    case kShaderClassRefl: return new qenShaderRefl();
    case kShaderClassTrans: return new qenShaderTrans();
    case kShaderClassDispl: return new qenShaderDispl();
    case kShaderClassTxSpace: return new qenShaderTxSpace();
    case kShaderClassForeground: return new qenShaderForeground();
    case kShaderClassBackground: return new qenShaderBackground();
    case kShaderClassLight: return new qenShaderLight();
    default: return nullptr;
    }
}

const char* ShaderPage_DefaultPrototype(int16_t classNumber) {
    static const char* const names[8] = {"plain", "constant", "none", "none", "auto axis", "none", "none", "point"};
    return classNumber >= 1 && classNumber <= 8 ? names[classNumber - 1] : nullptr;
}

ShaderCtlPage::ShaderCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 7, "Shader", flags) {
    Put(new qenPushBtnControl(owner, kEdit, kTabStop, Menu_Text(kTextEdit).c_str(), R(333, 56, 432, 78)));
}

void ShaderCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    uint32_t type = 0;
    const char* name = GetArgName();
    if (!shader || !shader->GetArgType(name, &type) || type != rt::kLiShader)
        return;
    argType_ = type;
    class_ = 0;
    // The class is the first value of the argument's domain; an argument without one names
    // its class by its sub-type in RenderFix.ini (1 to 8).
    int32_t first = 0;
    if (shader->GetArgValueList(name, 0, &first, 1) == 1) {
        class_ = static_cast<int16_t>(first);
    } else {
        int16_t subType = 0;
        if (shader->GetArgSubType(name, &subType, 0) && subType >= 1 && subType <= 8)
            class_ = subType;
        else
            return;
    }
    const uint32_t text = class_ >= 1 && class_ <= 8 ? kClassTexts[class_ - 1] : kTextNoClass;
    GetOwner()->SetInfoPlain(Menu_Text(text).c_str());
}

void ShaderCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (event && id == kEdit && event->reason == kEvPushed)
        OnEditButton(event);
}

void ShaderCtlPage::OnEditButton(qenEvent* event) {
    EditNestedShader();
    Apply();
    event->handled = 1;
}

void ShaderCtlPage::Apply() {
    // Nothing is compared: every use of the button marks the material modified.
    if (GetOwner() && GetOwner()->GetCurrentShader())
        NotifyChanged();
}

void ShaderCtlPage::EditNestedShader() {
    ShArgPageHost* owner = GetOwner();
    qenShader* shader = owner ? owner->GetCurrentShader() : nullptr;
    if (!shader)
        return;
    std::unique_ptr<qenShader> wrapper(ShaderPage_EmptyWrapper(class_));
    if (!wrapper)
        return;
    const char* name = GetArgName();
    if (!shader->GetArgShader(name, wrapper.get()))
        return;
    // The wrapper refers to the argument's shader: it is the argument's, not the wrapper's.
    wrapper->SetOwned(0);
    bool created = false;
    if (!wrapper->GetHandle()) {
        if (!CreateDefault(wrapper.get(), class_))
            return;
        wrapper->SetOwned(0);
        if (!shader->SetArgShader(name, *wrapper)) {
            wrapper->SetOwned(1);  // the argument did not take it: the wrapper lets it go
            return;
        }
        created = true;
    }
    const rt::LiHandle before = wrapper->GetHandle();
    if (owner->RunNestedShaderDialog(wrapper.get())) {
        // On OK the nested dialog gave the wrapper a copy of its working shader: that copy
        // becomes the argument's shader (the argument holds it from now on).
        if (wrapper->GetHandle() != before) {
            wrapper->SetOwned(1);
            if (wrapper->GetHandle())
                shader->SetArgShader(name, *wrapper);
        }
    } else if (created) {
        // Cancelled: the argument holds nothing again, as before the button.
        qenShader none(0, nullptr);
        shader->SetArgShader(name, none);
        wrapper->SetOwned(1);
    }
    // The wrapper's destructor lets go of its handle when it owns it; the argument keeps its
    // shader alive.
}
