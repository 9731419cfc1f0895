// The shader page of the render material dialog: an argument whose value is itself a shader,
// edited in a second, nested dialog of the shader alone.
#pragma once

#include <cstdint>

#include "dialogs/render/sharg_pages.h"

class qenShader;

// The wrapper of a shader class (1 to 8) holding no shader; null for another class.
qenShader* ShaderPage_EmptyWrapper(int16_t classNumber);
// The prototype a shader of the class starts as when an argument held none ("plain", "constant",
// "none", "none", "auto axis", "none", "none", "point"); null for another class.
const char* ShaderPage_DefaultPrototype(int16_t classNumber);

class ShaderCtlPage : public ShArgCtlPage {
public:
    enum : int32_t { kEdit = 149 };
    ShaderCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    // The nested dialog on the argument's shader (a default one made first when it has none).
    void EditNestedShader();
    int16_t GetShaderClass() const { return class_; }

private:
    void OnEditButton(qenEvent* event);
    int16_t class_ = 0;
};
