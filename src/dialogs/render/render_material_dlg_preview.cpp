// The render material dialog's preview: the countdown's start after each change, the preview's
// controls, the preview scene (a shape or the edited entity, its camera, lights and background)
// rendered into the dialog's picture, and the render of the model window with the edited data
// swapped in for the time of the render.
#include "dialogs/render/render_material_dlg.h"

#include <algorithm>
#include <memory>

#include "base/ini_file.h"
#include "base/log.h"
#include "dialogs/render/material_preview.h"
#include "dialogs/render/sharg_pages.h"
#include "display/analysis/analysis_display.h"
#include "display/render_options.h"
#include "display/views/view_overlay_calls.h"
#include "document/ent_data.h"
#include "math/pt3d.h"
#include "platform/w32/user.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "renderdata/lw_image.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader.h"
#include "renderdata/shader_classes.h"
#include "shell/app_context.h"
#include "shell/ui_text.h"
#include "shell/win_cursors.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"
#include "views/view_class.h"

namespace {

// The model window's render modes by their texts.
constexpr uint32_t kModeTexts[] = {3166, 3167, 3168, 4419, 4699, 4698};
constexpr int32_t kModeCodes[] = {7, 8, 9, 10, 11, 12};
// The photo-realistic mode of the picture (ray traced, no shadows, no anti-aliasing).
constexpr int32_t kPreviewRenderMode = 3;

template <typename T>
T* Find(qenDialog* dialog, int32_t id) {
    return dynamic_cast<T*>(dialog->FindControl(id));
}

bool Checked(qenDialog* dialog, int32_t id) {
    auto* box = Find<qenCheckBtnControl>(dialog, id);
    return box && box->IsChecked();
}

std::string DropText(qenDialog* dialog, int32_t id, size_t size) {
    auto* list = Find<qenDropDownControl>(dialog, id);
    std::string text;
    if (!list || !list->GetSelectedText(&text))
        return std::string();
    return text.substr(0, size);
}

// Puts the shapes of a world's new primitives into the material's texture space.
void ApplyTextureSpace(RenderWorld& world, size_t from, const qenRenderMaterial* material) {
    if (!material)
        return;
    for (size_t i = from; i < world.Primitives().size(); ++i)
        material->ApplyToPrimitive(world.Primitives()[i]);
}

// The model's perspective state for the time of the preview's render: the display's and the
// program's perspective flags cleared and the current view out of perspective, all put back on
// every way out.
class PerspectiveOff {
public:
    PerspectiveOff() {
        if (gRenderOptions) {
            eyeClip_ = gRenderOptions->EyeClip;
            gRenderOptions->EyeClip = 0;
        }
        if (gAppContext) {
            appFlag_ = gAppContext->perspectiveFlag;
            gAppContext->perspectiveFlag = 0;
        }
        view_ = gCurrentView;
        wasPerspective_ = view_ && view_->IsPerspective();
        if (wasPerspective_)
            View_ZoomAll(0);
    }
    ~PerspectiveOff() {
        if (wasPerspective_ && gCurrentView == view_)
            View_ZoomAll(1);
        if (view_ && gCurrentView == view_)
            view_->SetScaleSign(wasPerspective_ ? 1 : 0);
        if (gRenderOptions)
            gRenderOptions->EyeClip = eyeClip_;
        if (gAppContext)
            gAppContext->perspectiveFlag = appFlag_;
    }
    PerspectiveOff(const PerspectiveOff&) = delete;
    PerspectiveOff& operator=(const PerspectiveOff&) = delete;

private:
    ViewClass* view_ = nullptr;
    bool wasPerspective_ = false;
    uint8_t eyeClip_ = 0;
    uint8_t appFlag_ = 0;
};

// The caller's (or the model's) material or shader with the edited settings for the time of a
// render in the model window, and its own settings back afterwards, on every way out; and the
// background-follows-preferences switch, which a background shader in the model turns off.
class SwapIntoModel {
public:
    SwapIntoModel(qenRenderMaterial* target, const qenRenderMaterial* edited, qenShader* shaderTarget,
                  const qenShader* editedShader) {
        if (target && edited) {
            material_ = target;
            backup_ = std::make_unique<qenRenderMaterial>();
            backup_->CopySettings(*target);
            target->CopySettings(*edited);
        } else if (shaderTarget && editedShader) {
            shader_ = shaderTarget;
            shaderBackup_ = std::make_unique<qenShader>(0, nullptr);
            shaderBackup_->CopyFrom(*shaderTarget);
            shaderTarget->CopyFrom(*editedShader);
            if (editedShader->GetClass() == kShaderClassBackground) {
                if (qenModelRenderProps* props = RENU_GetModelRenderProps(0)) {
                    props_ = props;
                    autoBefore_ = props->defaultBackground;
                }
                RENU_SetModelDefaultBackgroundFlag(0);
            }
        }
    }
    ~SwapIntoModel() {
        if (material_ && backup_)
            material_->CopySettings(*backup_);
        if (shader_ && shaderBackup_)
            shader_->CopyFrom(*shaderBackup_);
        if (props_ && props_ == RENU_GetModelRenderProps(0))
            props_->defaultBackground = autoBefore_;
    }
    SwapIntoModel(const SwapIntoModel&) = delete;
    SwapIntoModel& operator=(const SwapIntoModel&) = delete;

private:
    qenRenderMaterial* material_ = nullptr;
    std::unique_ptr<qenRenderMaterial> backup_;
    qenShader* shader_ = nullptr;
    std::unique_ptr<qenShader> shaderBackup_;
    qenModelRenderProps* props_ = nullptr;
    int16_t autoBefore_ = 0;
};

// A copy of the shader of a class of the material (1 to 5) in a material of its own, for a
// shader previewed on a shape; null for the other classes.
std::unique_ptr<qenRenderMaterial> MaterialOfShader(const qenShader& shader) {
    const int16_t cls = shader.GetClass();
    if (cls < kShaderClassColor || cls > kShaderClassTxSpace || !shader.GetHandle())
        return nullptr;
    auto material = std::make_unique<qenRenderMaterial>("");
    qenShader* copy = nullptr;
    switch (cls) {
    case kShaderClassColor: copy = new qenShaderColor(static_cast<const qenShaderColor&>(shader)); break;
    case kShaderClassRefl: copy = new qenShaderRefl(static_cast<const qenShaderRefl&>(shader)); break;
    case kShaderClassTrans: copy = new qenShaderTrans(static_cast<const qenShaderTrans&>(shader)); break;
    case kShaderClassDispl: copy = new qenShaderDispl(static_cast<const qenShaderDispl&>(shader)); break;
    default: copy = new qenShaderTxSpace(static_cast<const qenShaderTxSpace&>(shader)); break;
    }
    if (!material->ReplaceShader(copy))
        delete copy;
    return material;
}

}  // namespace

// ---- the dialog's preview -------------------------------------------------------------------

void qenRenderMaterialDlgC::SetModified(int16_t flag) {
    modified_ = flag;
    EnableItem(kPreview, flag ? 1 : 0);
    if (flag && timer_ && Checked(this, kAutoPreview)) {
        timer_->Stop();
        timer_->SetIntervalTenths(1);
        timer_->StartCountdown();
    }
}

void qenRenderMaterialDlgC::ShowCountdown(int32_t ticks) {
    SetItemText(kPreview, MaterialDlg_CountdownText(ticks).c_str());
}

void qenRenderMaterialDlgC::CountdownRanOut() {
    if (Checked(this, kPreviewInWindow)) {
        RenderInModel();
    } else {
        RenderPreview();
        if (RenderWorld* app = RENDER_AppWorld())
            app->EndInteractive();
    }
}

bool qenRenderMaterialDlgC::HandlePreviewItem(int32_t id, qenEvent* event) {
    switch (id) {
    case kAutoPreview:
        if (event->reason != kEvCheckClicked)
            return false;
        if (!Checked(this, kAutoPreview)) {
            timer_->StopCountdown();
        } else if (modified_) {
            timer_->Stop();
            timer_->SetIntervalTenths(1);
            timer_->StartCountdown();
        }
        event->handled = 1;
        return true;
    case kPreviewInWindow:
        if (event->reason != kEvCheckClicked)
            return false;
        EnableItem(kPreview, 1);
        event->handled = 1;
        return true;
    case kPreview:
        if (event->reason != kEvPushed)
            return false;
        if (currentPage_)
            currentPage_->Apply();
        timer_->StopCountdown();
        if (Checked(this, kPreviewInWindow)) {
            RenderInModel();
        } else {
            if (RenderWorld* app = RENDER_AppWorld())
                app->EndInteractive();
            RenderPreview();
        }
        event->handled = 1;
        return true;
    case kPreviewShape:
        // Not marked handled.
        if (event->reason == kEvSelChange && !ShArgPageLoading::IsSet())
            ArgChanged();
        return event->reason == kEvSelChange;
    case kPreviewMode:
        if (event->reason == kEvSelChange && Checked(this, kPreviewInWindow))
            ArgChanged();
        return event->reason == kEvSelChange;
    default: return false;
    }
}

void qenRenderMaterialDlgC::PaintPreview() {
    if (!image_ || !image_->IsValid() || !GetSysObj())
        return;
    LwImageRect rect;
    rect.left = kPreviewLeft, rect.top = kPreviewTop, rect.right = kPreviewRight - 1, rect.bottom = kPreviewBottom - 1;
    image_->Draw(GetSysObj(), rect, 1);
}

bool qenRenderMaterialDlgC::BuildPreviewScene() {
    const std::string text = DropText(this, kPreviewShape, 32);
    if (text.empty())
        return false;
    const std::string keyword = MaterialDlg_PreviewShapeKeyword(text);
    DPt3D eye(10, 10, 7), target(0, 0, 0.15), up(0, 0, 10);
    double width = 1.6;
    if (workMaterial_)
        workMaterial_->ApplyColourShader(nullptr);
    // A shader of a material's class is shown on the shape in a material of its own.
    std::unique_ptr<qenRenderMaterial> own;
    const qenRenderMaterial* material = workMaterial_.get();
    if (shaderMode_ && workShader_) {
        own = MaterialOfShader(*workShader_);
        material = own.get();
    }
    const rt::LiHandle handle = material ? material->GetMaterialHandle() : 0;
    RenderPrimitiveFlags flags;
    flags.castShadows = flags.receiveShadows = 1;
    flags.twoSided = 0;
    flags.backdrop = 0;
    const size_t before = world_->Primitives().size();
    if (keyword == "Cone") {
        world_->AddCone(Pt3D(0.7, 0.7, 0.23), Pt3D(0.7, 0.7, 1.43), 0.7, 0.0, handle, flags);
    } else if (keyword == "Cylinder") {
        world_->AddCylinder(Pt3D(0.7, 0.7, 1.15), Pt3D(0.7, 0.7, 0.15), 0.7, handle, flags);
    } else if (keyword == "Sphere") {
        world_->AddSphere(Pt3D(0.7, 0.7, 0.63), 0.7, handle, flags);
    } else if (keyword == "Flat") {
        world_->AddBlock(Pt3D(0, 0, 0), 1, 1, 1, handle, flags);
        // Seen from straight above: the picture's up is the tile's y direction.
        eye = DPt3D(0.5, 0.5, 4.0), target = DPt3D(0.5, 0.5, 0), up = DPt3D(0, 1.0, 0);
        width = 1.0;
    } else if (entity_ && text == Menu_Text(2847)) {
        MaterialDlg_Objects().AddObject(*world_, entity_, handle);
        // The entity in the current view's orientation, fitted to its extents in that view.
        ViewClass* view = gCurrentView;
        Pt3D lo(1e12, 1e12, 1e12), hi(-1e12, -1e12, -1e12);
        entity_->GetExtents(4, &lo, &hi);
        if (view && lo.x <= hi.x && lo.y <= hi.y) {
            Pt3D centre;
            view->ViewToWorld((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2, &centre);
            Pt3D depth = view->refPt - view->eyePt;
            const double length = depth.Length();
            depth = length > 0 ? depth * (1.0 / length) : Pt3D(0, 0, -1);
            target = DPt3D(centre.x, centre.y, centre.z);
            eye = DPt3D(centre.x - depth.x, centre.y - depth.y, centre.z - depth.z);
            up = DPt3D(view->upPt.x, view->upPt.y, view->upPt.z);
            width = std::max(hi.x - lo.x, hi.y - lo.y);
        }
    } else {
        world_->AddBlock(Pt3D(0, 0, 0), 1, 1, 1, handle, flags);
    }
    ApplyTextureSpace(*world_, before, material);
    if (!world_->SetViewPoints(eye, target, up))
        LOGGER_Assert("_pPreviewWorld->SetViewCamera() failed", "rendermaterialdlg", __LINE__);
    world_->SetParallelSize(width);
    // The world's material must live through the render: keep the shader's own material.
    shaderMaterial_ = std::move(own);
    return true;
}

void qenRenderMaterialDlgC::RenderPreview() {
    if (MaterialDlg_PreviewRendering() || !world_ || !image_)
        return;
    MaterialPreviewRendering rendering;
    // The picture made now shows every change so far: a countdown still running is over.
    if (timer_)
        timer_->StopCountdown();
    qenControl* arguments = FindControl(kArguments);
    const bool argumentsOn = arguments && arguments->IsEnabled();
    for (int32_t id : {kPreview, kClassList, kPrototypes, kArguments, kPreviewShape, kAutoPreview})
        DisableItem(id);
    world_->ResetWorld();
    world_->renderMode = kPreviewRenderMode;
    world_->SetViewKind(2);
    world_->Settings().autoClip = 1;
    if (BuildPreviewScene()) {
        // The background: the edited background shader, else the model's (made from the colour
        // preferences when the model has none).
        const int16_t cls = shaderMode_ && workShader_ ? workShader_->GetClass() : 0;
        if (cls == kShaderClassBackground) {
            world_->SetBackgroundShader(*workShader_);
        } else if (qenShaderBackground* model = RENU_GetModelBackgroundShader(1)) {
            world_->SetBackgroundShader(*model);
        } else {
            auto plain = std::make_unique<qenShaderBackground>("plain");
            const qenColorPrefsGroup* colours = gPrefsStore ? gPrefsStore->ColorGroup() : nullptr;
            if (plain->GetHandle() && colours && colours->GetBackground())
                plain->SetArgColour("colour", *colours->GetBackground());
            qenShaderBackground* handed = plain.get();
            if (plain->GetHandle() && RENU_SetModelBackground(plain.release(), 0))
                world_->SetBackgroundShader(*handed);
        }
        if (cls == kShaderClassForeground)
            world_->SetForegroundShader(*workShader_);
        IniFile fix(SHADER_RenderFixPath(), false);
        if (world_->AddLightsFromIni(fix, "PreviewLights", 1) <= 0) {
            const Pt3D origin(0, 0, 0);
            world_->AddDistantLight(0.4, 1.0, 1.0, 1.0, Pt3D(9.0, 0.5, 9.0), origin);
            world_->AddDistantLight(0.4, 1.0, 1.0, 1.0, Pt3D(0.5, 9.0, 9.0), origin);
            world_->AddDistantLight(0.4, 1.0, 1.0, 1.0, Pt3D(5.0, 5.0, 0), Pt3D(0, 0, 0.5));
            world_->AddAmbientLight(0.2, 1.0, 1.0, 1.0);
        }
        world_->state = 0;
        {
            PerspectiveOff off;
            if (world_->RenderToImage(*image_))
                ++previewRenders_;
        }
        world_->state = 1;
        if (GetSysObj()) {
            const w32::RECT r{kPreviewLeft, kPreviewTop, kPreviewRight, kPreviewBottom};
            w32::InvalidateRect(GetSysObj(), &r, 1);
        }
    }
    SetModified(0);
    int16_t classes = 0;
    if (auto* list = Find<qenDropDownControl>(this, kClassList))
        list->GetItemCount(&classes);
    EnableItem(kClassList, classes > 1 ? 1 : 0);
    for (int32_t id : {kPrototypes, kPreviewShape, kAutoPreview})
        EnableItem(id, 1);
    // The argument list as it was, so that its choice is shown again.
    EnableItem(kArguments, argumentsOn ? 1 : 0);
    ShowArgumentPage();
    Win_SetCursor(0);
}

void qenRenderMaterialDlgC::RenderInModel() {
    DisableItem(kPreview);
    qenRenderMaterial* target = modelMaterial_ ? modelMaterial_ : callerMaterial_;
    qenShader* shaderTarget = modelShader_ ? modelShader_ : callerShader_;
    int32_t mode = kModeCodes[0];
    const std::string text = DropText(this, kPreviewMode, 30);
    for (size_t i = 0; i < std::size(kModeTexts); ++i)
        if (text == Menu_Text(kModeTexts[i])) {
            mode = kModeCodes[i];
            break;
        }
    SwapIntoModel swap(shaderMode_ ? nullptr : target, workMaterial_.get(), shaderMode_ ? shaderTarget : nullptr,
                       workShader_.get());
    // The render command's interactive re-render: the scene is built for the first render of
    // a mode, later ones run the style again over the picture the window shows.
    View_SetDynamicMode(1, 1);
    ren2_InteractiveRender(mode);
    View_SetDynamicMode(0, 1);
    if (RenderWorld* app = RENDER_AppWorld())
        app->RefreshDriver();
}

void qenRenderMaterialDlgC::StorePreviewShape() {
    const std::string text = DropText(this, kPreviewShape, 256);
    if (text.empty() || !callerMaterial_)
        return;
    const std::string keyword = MaterialDlg_PreviewShapeKeyword(text);
    callerMaterial_->SetPreviewShape(keyword.c_str());
    // OK hands the working copy to the caller next: it carries the shape too.
    if (workMaterial_)
        workMaterial_->SetPreviewShape(keyword.c_str());
}
