// The render material dialog: edits a private copy of a render material (its five shader
// slots) or of one shader, choosing class, prototype and argument on the left and editing the
// argument in the page that suits its type; OK hands the copy back, Cancel drops it. Also the
// command that edits the material of an entity with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/render/material_preview.h"
#include "dialogs/render/sharg_pages.h"

class EntData;
class qenRenderMaterial;
class qenShader;
class ShArgCtlPage;
class EnumCtlPage;
class IntCtlPage;
class FloatCtlPage;
class ColorCtlPage;
class BoolCtlPage;
class PointCtlPage;
class VectorCtlPage;
class BoundsCtlPage;
class ShaderCtlPage;
class StringCtlPage;
class qenInputSet;
class RenderWorld;
class LwImage;

class qenRenderMaterialDlgC : public ShArgPageHost, public MaterialPreviewHost {
public:
    enum : int32_t {
        kClassLabel = 103, kClassList = 104, kColourTexture = 105, kPrototypeGroup = 106,
        kPrototypes = 107, kArgumentGroup = 108, kArguments = 109, kPageGroup = 110,
        kPreviewGroup = 112, kAutoPreview = 114, kPreviewInWindow = 115, kPreview = 116,
        kPreviewShape = 117, kPreviewMode = 118, kInfo = 119
    };
    // The preview picture's rectangle (120 x 116 pixels).
    static constexpr int16_t kPreviewLeft = 494, kPreviewTop = 70, kPreviewRight = 614, kPreviewBottom = 186;

    // Material mode: a copy of the material (a new one without), the entity it belongs to.
    qenRenderMaterialDlgC(qenRenderMaterial* material, EntData* entity, qenUserObj* parent,
                          uint32_t flags, uint32_t style);
    // Shader mode: a copy of the shader (flags 1 for a dialog nested in another).
    qenRenderMaterialDlgC(qenShader* shader, qenUserObj* parent, uint32_t flags, uint32_t style);
    ~qenRenderMaterialDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;

    // ---- for the argument pages ----
    qenShader* GetCurrentShader() const override { return currentShader_; }
    void SetInfoText(const char* range, const char* hint) override;
    void SetInfoPlain(const char* text) override;
    void ArgChanged() override;
    // The nested dialog in shader mode; this dialog's preview countdown stops first, so that it
    // does not run out while the nested one is open.
    bool RunNestedShaderDialog(qenShader* shader) override;

    // ---- state ----
    bool IsShaderMode() const { return shaderMode_; }
    int16_t GetCurrentClass() const { return currentClass_; }
    const std::string& GetCurrentPrototype() const { return prototype_; }
    ShArgCtlPage* GetCurrentPage() const { return currentPage_; }
    int16_t IsModified() const { return modified_; }
    // The argument changes reported since the dialog was made (loading a page reports none).
    int32_t ChangeCount() const { return changes_; }
    void ClearModified() { modified_ = 0; }
    // The edited data changed (1: the Preview button is enabled and, with automatic preview,
    // the countdown starts again) or was rendered (0).
    void SetModified(int16_t flag);
    qenRenderMaterial* WorkingMaterial() const { return workMaterial_.get(); }
    qenShader* WorkingShader() const { return workShader_.get(); }
    // The text of the information line.
    std::string InfoText();

    // The composed information line, bounded to 511 characters.
    static std::string ComposeInfo(const char* range, const char* hint);

    // ---- preview (render_material_dlg_preview.cpp) ----
    // Renders the preview picture of the edited material or shader on the chosen shape.
    void RenderPreview();
    // Renders the model window in the chosen mode with the edited data in place of the
    // caller's (or the model's, see SetModelMaterial), which get their own back afterwards.
    void RenderInModel();
    // Fills the preview's world; false when no shape is chosen.
    bool BuildPreviewScene();
    // The chosen shape's keyword into the caller's material.
    void StorePreviewShape();
    // The Preview button's text at a number of ticks left.
    void ShowCountdown(int32_t ticks) override;
    // The countdown ran out: the model window renders when the preview goes there, else the
    // preview picture.
    void CountdownRanOut() override;
    UpdateTimer& PreviewTimer() { return *timer_; }
    const LwImage& PreviewImage() const { return *image_; }
    RenderWorld* PreviewWorld() const { return world_.get(); }
    // The preview renders done (tests).
    int32_t PreviewRenders() const { return previewRenders_; }
    // The material or shader the model renders with, when it is not the caller's (a caller
    // that edits a copy of it): Render in Model swaps the edited data into this one.
    void SetModelMaterial(qenRenderMaterial* material) { modelMaterial_ = material; }
    void SetModelShader(qenShader* shader) { modelShader_ = shader; }
    // The dialog's own input set (active while no page takes points).
    qenInputSet* DialogInputSet() const { return inputSet_.get(); }

private:
    void Construct();
    void BuildContent();
    void OnShow();
    void ShowClass();
    qenShader* GetClassShader(int16_t classNumber, bool create, const char* prototype);
    void FillShaderControls(int16_t classNumber);
    void FillPrototypes(int16_t classNumber);
    void FillArguments(qenShader* shader);
    void SelectPrototype();
    void ShowArgumentPage();
    void ActivateArgPage(const char* argument, uint32_t type);
    void OnColourTexture();
    void OnOk();
    // The preview's controls (render_material_dlg_preview.cpp); true when the event was the
    // preview's.
    bool HandlePreviewItem(int32_t id, qenEvent* event);
    void PaintPreview();
    void ResetInputSet();

    qenRenderMaterial* callerMaterial_ = nullptr;
    std::unique_ptr<qenRenderMaterial> workMaterial_;
    EntData* entity_ = nullptr;
    qenShader* callerShader_ = nullptr;
    std::unique_ptr<qenShader> workShader_;
    bool shaderMode_ = false;
    int16_t currentClass_ = 0;
    qenShader* currentShader_ = nullptr;
    std::string prototype_;
    int16_t modified_ = 0;
    int32_t changes_ = 0;
    ShArgCtlPage* currentPage_ = nullptr;
    std::unique_ptr<EnumCtlPage> enumPage_;
    std::unique_ptr<IntCtlPage> intPage_;
    std::unique_ptr<FloatCtlPage> floatPage_;
    std::unique_ptr<ColorCtlPage> colorPage_;
    std::unique_ptr<BoolCtlPage> boolPage_;
    std::unique_ptr<ShaderCtlPage> shaderPage_;
    std::unique_ptr<StringCtlPage> stringPage_;
    std::unique_ptr<BoundsCtlPage> boundsPage_;
    std::unique_ptr<PointCtlPage> pointPage_;
    std::unique_ptr<VectorCtlPage> vectorPage_;
    std::unique_ptr<qenInputSet> inputSet_;
    std::unique_ptr<RenderWorld> world_;
    std::unique_ptr<LwImage> image_;
    std::unique_ptr<UpdateTimer> timer_;
    // The material a previewed shader of a material's class is shown in.
    std::unique_ptr<qenRenderMaterial> shaderMaterial_;
    qenRenderMaterial* modelMaterial_ = nullptr;
    qenShader* modelShader_ = nullptr;
    int32_t previewRenders_ = 0;
};

// Opens the dialog on the entity's render material with the Edit Object palette disabled around
// it; OK writes the edited material back as one undo step, brings the palette up to date and
// marks the document modified. 1 on OK.
int16_t RENU_EditEntityMaterial(EntData* entity);
// Opens the dialog in shader mode on the model's foreground (6) or background (7) shader, made
// when the model has none; OK installs the edited shader and marks the document modified.
int16_t RENU_EditModelShader(int16_t classNumber);
