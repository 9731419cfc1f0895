// The render material dialog: edits a private copy of a render material (its five shader
// slots) or of one shader, choosing class, prototype and argument on the left and editing the
// argument in the page that suits its type; OK hands the copy back, Cancel drops it. Also the
// command that edits the material of an entity with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/qen_dialog.h"

class EntData;
class qenRenderMaterial;
class qenShader;
class ShArgCtlPage;
class EnumCtlPage;
class IntCtlPage;
class FloatCtlPage;
class ColorCtlPage;
class BoolCtlPage;

// Texts of the dialog that the language file holds beyond the numbered ones.
enum : uint32_t {
    kRenderMatTextNoPageYet = 5815,  // "%s arguments are not edited in this dialog yet"
};

class qenRenderMaterialDlgC : public qenDialog {
public:
    enum : int32_t {
        kClassLabel = 103, kClassList = 104, kColourTexture = 105, kPrototypeGroup = 106,
        kPrototypes = 107, kArgumentGroup = 108, kArguments = 109, kPageGroup = 110,
        kPreviewGroup = 112, kAutoPreview = 114, kPreviewInWindow = 115, kPreview = 116,
        kPreviewShape = 117, kPreviewMode = 118, kInfo = 119
    };

    // Material mode: a copy of the material (a new one without), the entity it belongs to.
    qenRenderMaterialDlgC(qenRenderMaterial* material, EntData* entity, qenUserObj* parent,
                          uint32_t flags, uint32_t style);
    // Shader mode: a copy of the shader (flags 1 for a dialog nested in another).
    qenRenderMaterialDlgC(qenShader* shader, qenUserObj* parent, uint32_t flags, uint32_t style);
    ~qenRenderMaterialDlgC() override;

    void HandleItem(int32_t id, qenEvent* event) override;

    // ---- for the argument pages ----
    qenShader* GetCurrentShader() const { return currentShader_; }
    void SetInfoText(const char* range, const char* hint);
    void SetInfoPlain(const char* text);
    void ArgChanged();

    // ---- state ----
    bool IsShaderMode() const { return shaderMode_; }
    int16_t GetCurrentClass() const { return currentClass_; }
    const std::string& GetCurrentPrototype() const { return prototype_; }
    ShArgCtlPage* GetCurrentPage() const { return currentPage_; }
    int16_t IsModified() const { return modified_; }
    // The argument changes reported since the dialog was made (loading a page reports none).
    int32_t ChangeCount() const { return changes_; }
    void ClearModified() { modified_ = 0; }
    qenRenderMaterial* WorkingMaterial() const { return workMaterial_.get(); }
    qenShader* WorkingShader() const { return workShader_.get(); }
    // The text of the information line.
    std::string InfoText();

    // The composed information line, bounded to 511 characters.
    static std::string ComposeInfo(const char* range, const char* hint);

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
    void SetModified() { modified_ = 1; }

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
};

// Opens the dialog on the entity's render material with the Edit Object palette disabled around
// it; OK writes the edited material back as one undo step, brings the palette up to date and
// marks the document modified. 1 on OK.
int16_t RENU_EditEntityMaterial(EntData* entity);
// Opens the dialog in shader mode on the model's foreground (6) or background (7) shader, made
// when the model has none; OK installs the edited shader and marks the document modified.
int16_t RENU_EditModelShader(int16_t classNumber);
