// The material page of the Edit Object palette: the reflectivity, transparency, roughness and
// texture scale of the render materials of the selected entities (each a number field with a
// slider), the texture picture of their colour shader, the object-colour switch of that shader,
// the shadow, sidedness and backdrop switches of their render properties, and the button that
// opens the render material dialog on the material of a single selected entity.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/edit_object/ent_edit_page.h"

class qenEvent;
class qenFloatControl;
class qenRenderMaterial;
class qenRenderProps;
class qenSliderControl;

class qenMaterialEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 69;
    enum : int32_t {
        kReflectivityLabel = 3150, kReflectivity = 3151, kReflectivitySlider = 3152,
        kTransparencyLabel = 3153, kTransparency = 3154, kTransparencySlider = 3155,
        kRoughnessLabel = 3156, kRoughness = 3157, kRoughnessSlider = 3158,
        kScaleLabel = 3159, kScale = 3160, kScaleSlider = 3161,
        kTextureLabel = 3162, kTexture = 3164,
        kCastsShadows = 3165, kReceivesShadows = 3166, kDoubleSided = 3167, kBackdrop = 3168,
        kObjectColour = 3169, kEditMaterial = 3170
    };
    // The four number properties, then the texture file.
    static constexpr int kNumbers = 4;
    static constexpr int kProperties = 5;
    static constexpr int kSwitches = 4;

    qenMaterialEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);
    ~qenMaterialEditPage() override;
    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    // Lists the entity's render properties, not the entity: entities sharing them are edited
    // once.
    int16_t Accept(EntData* entity) override;
    void Apply() override;

private:
    struct Property {
        std::string label;
        int16_t available = 0;
        // The next change notice of the number field comes from its slider.
        int16_t sliderDriven = 0;
    };
    // A render-properties switch: -1 once the listed properties differ in it.
    struct Switch {
        int16_t value = 0;
        int16_t differs = 0;
    };

    qenFloatControl* Field(int index) const;
    qenSliderControl* Slider(int index) const;
    void Collect(qenRenderProps* props, qenRenderMaterial* material, bool first);

    Property properties_[kProperties];
    std::string textureFile_;
    int16_t namesDiffer_ = 0;
    Switch switches_[kSwitches];
    // The entities accepted since the last reset, and the id of the first (the Edit button's).
    int32_t entities_ = 0;
    int32_t firstEntity_ = 0;
};
