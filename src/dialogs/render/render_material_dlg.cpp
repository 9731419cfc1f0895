// The render material dialog: its controls, the class, prototype and argument lists, the choice
// of the argument page by the argument's type, the information line, and OK and Cancel over
// the private copies; the commands that open it on an entity's material and on the model's
// foreground or background shader.
#include "dialogs/render/render_material_dlg.h"

#include <cstdio>
#include <cstring>

#include "base/istring.h"
#include "base/log.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/render/material_preview.h"
#include "dialogs/render/sharg_colour_page.h"
#include "dialogs/render/sharg_numeric_pages.h"
#include "dialogs/render/sharg_pages.h"
#include "dialogs/render/sharg_point_pages.h"
#include "dialogs/render/sharg_shader_page.h"
#include "dialogs/render/sharg_string_page.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/undo/undo_list.h"
#include "platform/w32/user.h"
#include "raytrace/li_types.h"
#include "renderdata/lw_image.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader.h"
#include "renderdata/shader_classes.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/qen_input_set.h"

namespace {

using D = qenRenderMaterialDlgC;

constexpr uint32_t kTitleMaterial = 2836, kTitleShader = 2838, kTextPreview = 2837,
                   kTextClass = 2839, kTextPrototypes = 2840, kTextArguments = 2841,
                   kTextValue = 2842, kTextPreviewGroup = 2843, kTextAutoPreview = 2850,
                   kTextNoRange = 2853, kTextNoArgument = 2854, kTextUseObjectColour = 4803,
                   kTextInWindow = 5326, kTextOk = 128, kTextCancel = 129, kTextEntityShape = 2847;
constexpr uint32_t kShapeTexts[] = {2844, 2845, 2846, 5261, 2848};
constexpr uint32_t kModeTexts[] = {3166, 3167, 3168, 4419, 4699, 4698};
constexpr uint32_t kTabStop = 0x10000000u;
constexpr size_t kNameSize = 64;
constexpr size_t kInfoSize = 512;
constexpr uint32_t kUndoTextEdit = 2335;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

// The class wrapper's copy of a shader; null for a class without one.
qenShader* CopyOfClass(const qenShader& shader) {
    switch (shader.GetClass()) {
    case kShaderClassColor: return new qenShaderColor(static_cast<const qenShaderColor&>(shader));
    case kShaderClassRefl: return new qenShaderRefl(static_cast<const qenShaderRefl&>(shader));
    case kShaderClassTrans: return new qenShaderTrans(static_cast<const qenShaderTrans&>(shader));
    case kShaderClassDispl: return new qenShaderDispl(static_cast<const qenShaderDispl&>(shader));
    case kShaderClassTxSpace: return new qenShaderTxSpace(static_cast<const qenShaderTxSpace&>(shader));
    case kShaderClassForeground:
        return new qenShaderForeground(static_cast<const qenShaderForeground&>(shader));
    case kShaderClassBackground:
        return new qenShaderBackground(static_cast<const qenShaderBackground&>(shader));
    case kShaderClassLight: return new qenShaderLight(static_cast<const qenShaderLight&>(shader));
    default: return nullptr;
    }
}

// A new wrapper of the class made by prototype name.
qenShader* NewOfClass(int16_t classNumber, const char* prototype) {
    switch (classNumber) {
    case kShaderClassColor: return new qenShaderColor(prototype);
    case kShaderClassRefl: return new qenShaderRefl(prototype);
    case kShaderClassTrans: return new qenShaderTrans(prototype);
    case kShaderClassDispl: return new qenShaderDispl(prototype);
    case kShaderClassTxSpace: return new qenShaderTxSpace(prototype);
    case kShaderClassForeground: return new qenShaderForeground(prototype);
    case kShaderClassBackground: return new qenShaderBackground(prototype);
    case kShaderClassLight: return new qenShaderLight(prototype);
    default: return nullptr;
    }
}

// The caller's shader takes the working one's prototype and arguments; what a class wrapper
// keeps beside them (the entity-colour settings, a light's shadows) the dialog does not edit.
void CopyIntoCaller(qenShader* caller, const qenShader& work) { caller->CopyFrom(work); }

template <typename T>
T* Find(qenDialog* dialog, int32_t id) {
    return dynamic_cast<T*>(dialog->FindControl(id));
}

std::string ListText(qenBaseListControl* list) {
    char text[kNameSize] = {};
    if (!list || !list->GetSelectedText(text, sizeof text))
        return std::string();
    return text;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------

qenRenderMaterialDlgC::qenRenderMaterialDlgC(qenRenderMaterial* material, EntData* entity,
                                             qenUserObj* parent, uint32_t flags, uint32_t style)
    : ShArgPageHost(parent, kIdDialog, Menu_Text(kTitleMaterial).c_str(), R(0, 0, 650, 304), style,
                    flags, "Render Material Settings"),
      callerMaterial_(material), entity_(entity) {
    Construct();
    auto* classes = Find<qenDropDownControl>(this, kClassList);
    for (int16_t cls : {kShaderClassColor, kShaderClassDispl, kShaderClassRefl, kShaderClassTrans,
                        kShaderClassTxSpace})
        classes->Add(SHADER_ClassName(cls));
    if (material) {
        material->ApplyColourShader(nullptr);
        workMaterial_ = std::make_unique<qenRenderMaterial>(*material);
    } else {
        workMaterial_ = std::make_unique<qenRenderMaterial>();
    }
    currentShader_ = workMaterial_->GetShader(kShaderClassColor);
    // The entity itself is a shape of the preview when it is neither render properties nor a
    // light; without it the model window shows no edited material of this dialog.
    if (entity_ && !entity_->IsType(QEN_RENDERPROPS) && !entity_->IsType(QEN_LIGHT)) {
        if (auto* shapes = Find<qenDropDownControl>(this, kPreviewShape))
            shapes->Add(Menu_Text(kTextEntityShape).c_str());
    } else {
        DisableItem(kPreviewInWindow);
    }
}

qenRenderMaterialDlgC::qenRenderMaterialDlgC(qenShader* shader, qenUserObj* parent, uint32_t flags,
                                             uint32_t style)
    : ShArgPageHost(parent, kIdDialog, Menu_Text(kTitleShader).c_str(), R(0, 0, 650, 304), style,
                    flags, "Render Shader Settings"),
      callerShader_(shader), shaderMode_(true) {
    Construct();
    auto* classes = Find<qenDropDownControl>(this, kClassList);
    const char* name = shader ? shader->GetClassName() : nullptr;
    if (name)
        classes->Add(name);
    classes->Disable();
    if (shader)
        workShader_.reset(CopyOfClass(*shader));
    currentShader_ = workShader_.get();
    // Only the model's background and foreground show in the model window.
    const int16_t cls = shader ? shader->GetClass() : 0;
    if (cls != kShaderClassBackground && cls != kShaderClassForeground)
        DisableItem(kPreviewInWindow);
}

void qenRenderMaterialDlgC::Construct() {
    LoadPlacement(0x10000000u, nullptr);
    BuildContent();
    // The pages' controls come after the frames, so that they lie over the page area's group
    // box and take the pointer there.
    enumPage_ = std::make_unique<EnumCtlPage>(this, 0);
    intPage_ = std::make_unique<IntCtlPage>(this, 0);
    floatPage_ = std::make_unique<FloatCtlPage>(this, 0);
    colorPage_ = std::make_unique<ColorCtlPage>(this, 0);
    pointPage_ = std::make_unique<PointCtlPage>(this, 0);
    vectorPage_ = std::make_unique<VectorCtlPage>(this, 0);
    boolPage_ = std::make_unique<BoolCtlPage>(this, 0);
    shaderPage_ = std::make_unique<ShaderCtlPage>(this, 0);
    stringPage_ = std::make_unique<StringCtlPage>(this, 0);
    boundsPage_ = std::make_unique<BoundsCtlPage>(this, 0);
    // The preview's own world and picture, and its countdown.
    world_ = std::make_unique<RenderWorld>();
    LwImageRect rect;
    rect.left = kPreviewLeft, rect.top = kPreviewTop, rect.right = kPreviewRight - 1, rect.bottom = kPreviewBottom - 1;
    image_ = std::make_unique<LwImage>(rect);
    timer_ = std::make_unique<UpdateTimer>(this);
}

void qenRenderMaterialDlgC::BuildContent() {
    const auto text = [](uint32_t id) { return Menu_Text(id); };
    AddControl(new qenTextControl(this, kClassLabel, 0, text(kTextClass).c_str(), R(8, 8, 60, 21)));
    AddControl(new qenDropDownControl(this, kClassList, kTabStop, R(64, 4, 230, 150), nullptr, 0, 0));
    auto* texture = new qenCheckBtnControl(this, kColourTexture, kTabStop,
                                           text(kTextUseObjectColour).c_str(), R(8, 30, 230, 43));
    AddControl(texture);
    texture->Show(0);
    AddControl(new qenGroupControl(this, kPrototypeGroup, 0, text(kTextPrototypes).c_str(),
                                   R(4, 48, 232, 160)));
    AddControl(new qenListControl(this, kPrototypes, kTabStop, R(10, 64, 226, 154), 0));
    AddControl(new qenListControl(this, kArguments, kTabStop, R(10, 180, 226, 266), 0));
    AddControl(new qenGroupControl(this, kArgumentGroup, 0, text(kTextArguments).c_str(),
                                   R(4, 164, 232, 272)));
    AddControl(new qenGroupControl(this, kPageGroup, 0, text(kTextValue).c_str(), R(238, 4, 460, 272)));
    // The preview half: shown, and disabled until the preview renders.
    AddControl(new qenGroupControl(this, kPreviewGroup, 0, text(kTextPreviewGroup).c_str(),
                                   R(466, 4, 644, 268)));
    auto* shapes = new qenDropDownControl(this, kPreviewShape, kTabStop, R(474, 22, 636, 150), nullptr, 0, 0);
    AddControl(shapes);
    for (uint32_t id : kShapeTexts)
        shapes->Add(text(id).c_str());
    auto* automatic = new qenCheckBtnControl(this, kAutoPreview, kTabStop, text(kTextAutoPreview).c_str(),
                                             R(474, 192, 636, 205));
    AddControl(automatic);
    // The preview follows the changes unless the user turns it off.
    automatic->SetCheck(1);
    AddControl(new qenCheckBtnControl(this, kPreviewInWindow, kTabStop, text(kTextInWindow).c_str(),
                                      R(474, 208, 636, 221)));
    auto* modes = new qenDropDownControl(this, kPreviewMode, kTabStop, R(474, 224, 636, 330), nullptr, 0, 0);
    AddControl(modes);
    for (uint32_t id : kModeTexts)
        modes->Add(text(id).c_str());
    modes->SetSelection(0);
    AddControl(new qenPushBtnControl(this, kPreview, 0x1, text(kTextPreview).c_str(), R(474, 244, 554, 264)));
    DisableItem(kPreview);
    AddControl(new qenTextControl(this, kInfo, 0, "Help text goes here", R(8, 281, 486, 297)));
    AddControl(new qenPushBtnControl(this, kIdOk, 0, text(kTextOk).c_str(), R(494, 276, 564, 298)));
    AddControl(new qenPushBtnControl(this, kIdCancel, 0, text(kTextCancel).c_str(), R(572, 276, 642, 298)));
    // The dialog's own input set: it is active while no page takes points from a view.
    inputSet_ = std::make_unique<qenInputSet>(this, 1, 1, 0, nullptr);
    AddInputSet(inputSet_.get(), 0);
}

void qenRenderMaterialDlgC::ResetInputSet() {
    if (inputSet_)
        SetActiveInputSet(inputSet_.get());
}

qenRenderMaterialDlgC::~qenRenderMaterialDlgC() {
    // The countdown stops first: nothing renders while the dialog goes.
    timer_.reset();
    if (GetOption() == 0)
        SavePlacement();
    if (currentPage_)
        currentPage_->Deactivate();
    currentPage_ = nullptr;
    world_.reset();
    if (image_)
        image_->Release();
    workMaterial_.reset();
    if (workShader_)
        workShader_->Release();
    workShader_.reset();
    if (RenderWorld* app = RENDER_AppWorld())
        app->EndInteractive();
}

// ---- events ---------------------------------------------------------------------------------

void qenRenderMaterialDlgC::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kIdDialog && event->group == kEvGroupDlg) {
        if (event->reason == kEvDlgShown) {
            qenDialog::HandleItem(id, event);
            OnShow();
            event->handled = 1;
            return;
        }
        if (event->reason == kEvDlgClose) {
            End(0);
            event->handled = 1;
            return;
        }
        // A paint draws the preview picture and goes on to the page (the colour swatch).
        if (event->reason == kEvDlgPaint)
            PaintPreview();
    } else if (HandlePreviewItem(id, event)) {
        return;
    } else if (id == kClassList && event->reason == kEvSelChange) {
        ShowClass();
        event->handled = 1;
        return;
    } else if (id == kColourTexture && event->reason == kEvCheckClicked) {
        OnColourTexture();
        event->handled = 1;
        return;
    } else if (id == kPrototypes && event->reason == kEvSelChange) {
        SelectPrototype();
        event->handled = 1;
        return;
    } else if (id == kArguments && event->reason == kEvSelChange) {
        ShowArgumentPage();
        event->handled = 1;
        return;
    } else if (id == kIdOk && event->reason == kEvPushed) {
        OnOk();
        event->handled = 1;
        return;
    } else if (id == kIdCancel && event->reason == kEvPushed) {
        End(0);
        event->handled = 1;
        return;
    }
    if (currentPage_)
        currentPage_->HandleItem(id, event);
    if (!event->handled)
        qenDialog::HandleItem(id, event);
}

void qenRenderMaterialDlgC::OnShow() {
    ResetInputSet();
    if (auto* classes = Find<qenDropDownControl>(this, kClassList))
        classes->SetSelection(0);
    if (auto* shapes = Find<qenDropDownControl>(this, kPreviewShape)) {
        // The entity's own item when the list offers it, else the first shape.
        int16_t index = -1;
        if (entity_ && !entity_->IsType(QEN_RENDERPROPS) && !entity_->IsType(QEN_LIGHT)) {
            const std::string own = Menu_Text(kTextEntityShape);
            int16_t count = 0;
            shapes->GetItemCount(&count);
            for (int16_t i = 0; i < count && index < 0; ++i) {
                std::string item;
                if (shapes->GetItemText(i, &item) && item == own)
                    index = i;
            }
        }
        shapes->SetSelection(index >= 0 ? index : 0);
    }
    ShowClass();
    // The shape was chosen: the preview renders at once.
    ArgChanged();
    SetModified(1);
    RenderPreview();
}

void qenRenderMaterialDlgC::ShowClass() {
    const std::string name = ListText(Find<qenBaseListControl>(this, kClassList));
    if (!name.empty())
        currentClass_ = SHADER_ClassFromName(name.c_str());
    currentShader_ = GetClassShader(currentClass_, false, nullptr);
    FillShaderControls(currentClass_);
}

qenShader* qenRenderMaterialDlgC::GetClassShader(int16_t classNumber, bool create, const char* prototype) {
    if (classNumber == 0)
        classNumber = currentClass_;
    if (!shaderMode_) {
        if (!workMaterial_)
            return nullptr;
        qenShader* shader = workMaterial_->GetShader(classNumber);
        if (!shader && create && prototype) {
            shader = NewOfClass(classNumber, prototype);
            if (shader && (!shader->GetHandle() || !workMaterial_->ReplaceShader(shader))) {
                delete shader;
                shader = nullptr;
            }
        }
        return shader;
    }
    if (!workShader_ && create && prototype)
        workShader_.reset(NewOfClass(classNumber, prototype));
    // An empty wrapper takes the prototype when one is asked for.
    if (workShader_ && create && prototype && !workShader_->GetHandle() &&
        !workShader_->Create(classNumber, prototype))
        return nullptr;
    return workShader_ && (!create || workShader_->GetHandle()) ? workShader_.get() : nullptr;
}

void qenRenderMaterialDlgC::FillShaderControls(int16_t classNumber) {
    char name[kNameSize] = {};
    const bool ready = currentShader_ && SHADER_ClassName(classNumber) &&
                       currentShader_->GetShaderName(name, sizeof name);
    auto* prototypes = Find<qenListControl>(this, kPrototypes);
    auto* arguments = Find<qenListControl>(this, kArguments);
    if (ready) {
        prototype_ = name;
        for (int32_t id : {kPrototypes, kArguments, kPrototypeGroup, kArgumentGroup, kPageGroup})
            EnableItem(id, 1);
        FillPrototypes(classNumber);
        int16_t index = -1;
        if (prototypes && prototypes->FindExact(prototype_.c_str(), &index) && index >= 0)
            prototypes->SetSelection(index);
        FillArguments(currentShader_);
        if (arguments)
            arguments->SetSelection(0);
        ShowArgumentPage();
    } else {
        currentShader_ = nullptr;
        prototype_.clear();
        FillPrototypes(classNumber);
        EnableItem(kPrototypes, classNumber != 0 ? 1 : 0);
        EnableItem(kPrototypeGroup, classNumber != 0 ? 1 : 0);
        FillArguments(nullptr);
        DisableItem(kPageGroup);
        SetItemText(kPageGroup, Menu_Text(kTextValue).c_str());
        if (currentPage_)
            currentPage_->Deactivate();
        currentPage_ = nullptr;
    }
    const bool texture = currentShader_ && !shaderMode_ && classNumber == kShaderClassColor;
    if (auto* box = Find<qenCheckBtnControl>(this, kColourTexture)) {
        if (texture)
            box->SetCheck(workMaterial_->HasColourTexture() ? 1 : 0);
        box->Show(texture ? 1 : 0);
    }
}

void qenRenderMaterialDlgC::FillPrototypes(int16_t classNumber) {
    auto* list = Find<qenListControl>(this, kPrototypes);
    if (!list)
        return;
    list->ResetList();
    if (classNumber == 0)
        return;
    list->SetRedraw(0);
    char name[kNameSize] = {};
    int32_t index = -1;
    for (int16_t more = SHADER_FirstPrototype(classNumber, name, sizeof name, &index); more;
         more = SHADER_NextPrototype(classNumber, name, sizeof name, &index))
        list->Add(name);
    list->SetRedraw(1);
}

void qenRenderMaterialDlgC::FillArguments(qenShader* shader) {
    auto* list = Find<qenListControl>(this, kArguments);
    if (!list)
        return;
    list->ResetList();
    char name[kNameSize] = {};
    int32_t index = -1;
    if (shader && shader->FirstArg(name, sizeof name, &index)) {
        EnableItem(kArgumentGroup, 1);
        list->Enable(1);
        list->SetRedraw(0);
        do
            list->Add(name);
        while (shader->NextArg(name, sizeof name, &index));
        list->SetRedraw(1);
    } else {
        DisableItem(kArgumentGroup);
        list->Disable();
    }
}

void qenRenderMaterialDlgC::SelectPrototype() {
    const std::string text = ListText(Find<qenBaseListControl>(this, kPrototypes));
    if (text.empty()) {
        prototype_.clear();
        return;
    }
    if (text == prototype_)
        return;
    if (currentShader_) {
        if (!currentShader_->Create(currentClass_, text.c_str())) {
            prototype_.clear();
            return;
        }
    } else {
        currentShader_ = GetClassShader(currentClass_, true, text.c_str());
        if (!currentShader_) {
            prototype_.clear();
            return;
        }
    }
    if (!shaderMode_ && workMaterial_)
        workMaterial_->ReplaceShader(currentShader_);
    prototype_ = text;
    for (int32_t id : {kPrototypes, kArguments, kPrototypeGroup, kArgumentGroup, kPageGroup})
        EnableItem(id, 1);
    FillArguments(currentShader_);
    if (auto* arguments = Find<qenListControl>(this, kArguments))
        arguments->SetSelection(0);
    ShowArgumentPage();
    const bool texture = !shaderMode_ && currentClass_ == kShaderClassColor;
    if (auto* box = Find<qenCheckBtnControl>(this, kColourTexture)) {
        if (texture)
            box->SetCheck(workMaterial_->HasColourTexture() ? 1 : 0);
        box->Show(texture ? 1 : 0);
    }
    SetModified(1);
}

void qenRenderMaterialDlgC::ShowArgumentPage() {
    auto* prototypes = Find<qenListControl>(this, kPrototypes);
    auto* arguments = Find<qenListControl>(this, kArguments);
    int16_t p = -1, a = -1;
    if (currentShader_ && currentShader_->GetHandle() && currentClass_ != 0 && prototypes && arguments &&
        prototypes->GetSelectedIndex(&p, nullptr, 0) && p >= 0 && arguments->GetSelectedIndex(&a, nullptr, 0) &&
        a >= 0 && arguments->IsEnabled()) {
        const std::string name = ListText(arguments);
        uint32_t type = 0;
        if (!name.empty() && currentShader_->GetArgType(name.c_str(), &type)) {
            ActivateArgPage(name.c_str(), type);
            return;
        }
    }
    ActivateArgPage(nullptr, 0);
}

void qenRenderMaterialDlgC::ActivateArgPage(const char* argument, uint32_t type) {
    if (currentPage_)
        currentPage_->Deactivate();
    currentPage_ = nullptr;
    ResetInputSet();
    if (!argument) {
        if (auto* arguments = Find<qenListControl>(this, kArguments)) {
            arguments->ResetList();
            arguments->Add(Menu_Text(kTextNoArgument).c_str());
        }
        SetItemText(kPageGroup, Menu_Text(kTextValue).c_str());
        SetInfoPlain(Menu_Text(kTextNoArgument).c_str());
        for (int32_t id : {kArguments, kArgumentGroup, kPageGroup})
            EnableItem(id, 0);
        return;
    }
    ShArgCtlPage* page = nullptr;
    const char* tag = nullptr;
    if (currentShader_->HasArgRange(argument, 0)) {
        switch (type) {
        case rt::kLiInt32:
        case rt::kLiUInt32:
        case kShaderTypeInt16:
        case kShaderTypeUInt16: page = intPage_.get(); break;
        case rt::kLiFloat:
        case rt::kLiDouble: page = floatPage_.get(); break;
        case rt::kLiEnum: page = enumPage_.get(); break;
        case rt::kLiBoolean: page = boolPage_.get(); break;
        case rt::kLiColour: page = colorPage_.get(); break;
        case rt::kLiVector: page = vectorPage_.get(); break;
        case rt::kLiPoint: page = pointPage_.get(); break;
        case rt::kLiString: page = stringPage_.get(); break;
        case rt::kLiShader: page = shaderPage_.get(); break;
        default: w32::MessageBeep(w32::MB_OK); break;
        }
    } else {
        switch (type) {
        case rt::kLiBoolean: page = boolPage_.get(); break;
        case rt::kLiColour: page = colorPage_.get(), tag = "COLOR"; break;
        case rt::kLiString: page = stringPage_.get(), tag = "STRING"; break;
        case kShaderTypeBounds: page = boundsPage_.get(), tag = "BOUNDS"; break;
        case rt::kLiShader: page = shaderPage_.get(), tag = "SHADER"; break;
        default: tag = "UNKNOWN"; break;
        }
        if (tag) {
            char cls[kNameSize] = {}, proto[kNameSize] = {};
            currentShader_->GetClassName(cls, sizeof cls);
            currentShader_->GetShaderName(proto, sizeof proto);
            const std::string line = std::string(cls) + "." + proto + "." + argument + ":" + tag +
                                     " arg without range";
            LOGGER_Error(line.c_str(), "rendermaterialdlg", __LINE__);
        }
        SetInfoPlain(Menu_Text(kTextNoRange).c_str());
    }
    SetItemText(kPageGroup, argument);
    if (page) {
        {
            ShArgPageLoading loading;
            page->SetArgName(argument);
            page->Activate(1, 1);
        }
        currentPage_ = page;
    }
    EnableItem(kArguments, 1);
    EnableItem(kArgumentGroup, 1);
    EnableItem(kPageGroup, 1);
}

void qenRenderMaterialDlgC::OnColourTexture() {
    if (!currentShader_ || shaderMode_ || currentShader_->GetClass() != kShaderClassColor || !workMaterial_)
        return;
    auto* box = Find<qenCheckBtnControl>(this, kColourTexture);
    workMaterial_->SetColourTexture(box && box->IsChecked() ? 1 : 0);
    SetModified(1);
}

std::string qenRenderMaterialDlgC::ComposeInfo(const char* range, const char* hint) {
    const bool hasRange = range && *range, hasHint = hint && *hint;
    std::string line;
    if (hasRange && hasHint)
        line = Menu_Text(2851) + ": " + range + " - Hint: " + hint;
    else if (hasRange)
        line = Menu_Text(2851) + ": " + range;
    else if (hasHint)
        line = std::string("Hint: ") + hint;
    return CutText(std::move(line), kInfoSize);
}

void qenRenderMaterialDlgC::SetInfoText(const char* range, const char* hint) {
    SetItemText(kInfo, ComposeInfo(range, hint).c_str());
}

void qenRenderMaterialDlgC::SetInfoPlain(const char* text) {
    SetItemText(kInfo, CutText(text ? text : "", kInfoSize).c_str());
}

std::string qenRenderMaterialDlgC::InfoText() {
    char text[kInfoSize] = {};
    GetItemText(kInfo, text, sizeof text);
    return text;
}

void qenRenderMaterialDlgC::ArgChanged() {
    if (ShArgPageLoading::IsSet())
        return;
    ++changes_;
    SetModified(1);
}

bool qenRenderMaterialDlgC::RunNestedShaderDialog(qenShader* shader) {
    if (timer_)
        timer_->StopCountdown();
    qenRenderMaterialDlgC nested(shader, nullptr, 1, 0x8000001);
    Disable();
    const bool accepted = nested.DoModal() != 0;
    Enable(1);
    return accepted;
}

void qenRenderMaterialDlgC::OnOk() {
    if (currentPage_) {
        StorePreviewShape();
        currentPage_->Apply();
    }
    if (!shaderMode_ && callerMaterial_ && workMaterial_)
        *callerMaterial_ = *workMaterial_;
    else if (shaderMode_ && callerShader_ && workShader_)
        CopyIntoCaller(callerShader_, *workShader_);
    End(1);
}

// ---- the commands ---------------------------------------------------------------------------

int16_t RENU_EditEntityMaterial(EntData* entity) {
    qenRenderProps* props = nullptr;
    qenRenderMaterial* material = nullptr;
    if (!entity || !RENU_GetEntityMaterial(entity, &props, &material) || !props || !material)
        return 0;
    // The dialog edits a copy of its own, so the material is still as it was when the undo data
    // is taken after OK.
    qenRenderMaterial edited(*material);
    int16_t ok = 0;
    EntEditDlg_Command(-5);
    {
        qenRenderMaterialDlgC dialog(&edited, entity, nullptr, 0, 0x8000001);
        // The model window renders the entity in the material it wears.
        dialog.SetModelMaterial(material);
        ok = dialog.DoModal() ? 1 : 0;
    }
    EntEditDlg_Command(-4);
    if (!ok)
        return 0;
    UndoList* undo = DocUndo();
    if (undo)
        undo->InitList(IStringRef(kUndoTextEdit).Text(), 1);
    props->UndoAction(UNDO_MISC_DATA, 0);
    // The shaders go into the material the entity's render primitive already wears.
    material->CopySettings(edited);
    props->modified = 1;
    if (undo)
        undo->CloseList();
    EntEditDlg_Update(0);
    SetDocumentModified(true);
    return 1;
}

int16_t RENU_EditModelShader(int16_t classNumber) {
    if (classNumber != kShaderClassForeground && classNumber != kShaderClassBackground)
        return 0;
    std::unique_ptr<qenShader> edited;
    qenShader* model = nullptr;
    if (classNumber == kShaderClassBackground) {
        qenShaderBackground* held = RENU_GetModelBackgroundShader(1);
        edited.reset(held && held->GetHandle() ? new qenShaderBackground(*held) : new qenShaderBackground("plain"));
        model = held && held->GetHandle() ? held : nullptr;
    } else {
        qenShaderForeground* held = RENU_GetModelForegroundShader();
        edited.reset(held && held->GetHandle() ? new qenShaderForeground(*held) : new qenShaderForeground("none"));
        model = held && held->GetHandle() ? held : nullptr;
    }
    if (!edited->GetHandle())
        return 0;
    int16_t ok = 0;
    {
        qenRenderMaterialDlgC dialog(edited.get(), nullptr, 0, 0x8000001);
        // The model window renders with the model's own shader.
        dialog.SetModelShader(model);
        ok = dialog.DoModal() ? 1 : 0;
    }
    if (!ok)
        return 0;
    if (classNumber == kShaderClassBackground) {
        if (!RENU_SetModelBackground(static_cast<qenShaderBackground*>(edited.release()), 0))
            return 0;
        RENU_SetModelDefaultBackgroundFlag(0);
    } else if (!RENU_SetModelForeground(static_cast<qenShaderForeground*>(edited.release()), 0)) {
        return 0;
    }
    SetDocumentModified(true);
    return 1;
}
