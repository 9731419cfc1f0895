// The pages of the render material dialog that edit one shader argument each: the dialog they
// sit in as they see it, their common base (argument name, the type found at activation, the
// write-back notice to the dialog), the range and bound texts all pages write into the dialog's
// information line, and the document unit conversion of length, area and volume arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/ctl_pages.h"
#include "toolkit/qen_dialog.h"

class qenShader;
struct RGB8;

// The page-loading flag of every render material dialog (a nested dialog shares it): set while
// a page fills its controls from its argument, so the writes this causes mark nothing modified.
// Set and cleared by a scope guard, so every way out of a page's loading clears it.
class ShArgPageLoading {
public:
    ShArgPageLoading() : previous_(flag_) { flag_ = 1; }
    ~ShArgPageLoading() { flag_ = previous_; }
    ShArgPageLoading(const ShArgPageLoading&) = delete;
    ShArgPageLoading& operator=(const ShArgPageLoading&) = delete;
    static int16_t IsSet() { return flag_; }

private:
    static inline int16_t flag_ = 0;
    int16_t previous_;
};

// The dialog the argument pages sit in: it holds their controls and input sets and answers what
// they ask of it. The render material dialog is one.
class ShArgPageHost : public qenDialog {
public:
    using qenDialog::qenDialog;

    // The shader whose arguments the pages edit; null when there is none.
    virtual qenShader* GetCurrentShader() const = 0;
    // The information line: the composed range and hint texts, or a text as it stands.
    virtual void SetInfoText(const char* range, const char* hint) = 0;
    virtual void SetInfoPlain(const char* text) = 0;
    // An argument value changed (not reported while a page loads).
    virtual void ArgChanged() = 0;
    // Edits the shader in a dialog of its own over this one, this one disabled meanwhile; true
    // on OK, when the shader holds the edited copy.
    virtual bool RunNestedShaderDialog(qenShader* shader) = 0;
};

class ShArgCtlPage : public qenCtlPage {
public:
    // The longest argument name a page keeps (and its terminator).
    static constexpr size_t kArgNameSize = 64;

    ShArgCtlPage(ShArgPageHost* owner, int32_t pageId, const char* title, int32_t flags);
    ~ShArgCtlPage() override = default;

    void Activate(int16_t show, int16_t flag) override;
    void Deactivate() override { Activate(0, 1); }
    void HandleItem(int32_t, qenEvent*) override {}
    // Keeps at most 63 characters of the name.
    virtual void SetArgName(const char* name);
    // Writes the value still pending in the page's controls into the current shader.
    virtual void Apply() = 0;

    const char* GetArgName() const { return argName_; }
    uint32_t GetArgType() const { return argType_; }
    ShArgPageHost* GetOwner() const { return owner_; }

protected:
    // Tells the owner that an argument value changed.
    void NotifyChanged();
    // The common start of every page's activation: the base activation, the current shader (or
    // null) and the argument type reset to 0. Null also when show is 0.
    qenShader* BeginActivate(int16_t show, int16_t flag);
    // The owner dialog's control of the id.
    qenControl* Control(int32_t id) const;
    // Adds a control to the owner dialog and to the page, hidden.
    template <typename T>
    T* Put(T* control) {
        PutControl(control);
        return control;
    }

    uint32_t argType_ = 0;

private:
    void PutControl(qenControl* control);

    ShArgPageHost* owner_;
    char argName_[kArgNameSize] = {};
};

// ---- range texts ---------------------------------------------------------------------------

// The limit of a range: "-" or "+" and the open-end word when unbounded (the sign of the stored
// value), else the number.
std::string FormatIntBound(int64_t value, int16_t open, bool isSigned);
std::string FormatRealBound(double value, int16_t open, size_t length = 64);
// "lower to upper", bounded to 255 characters.
std::string FormatIntRange(int64_t lower, int16_t lowerOpen, int64_t upper, int16_t upperOpen, bool isSigned);
std::string FormatRealRange(double lower, int16_t lowerOpen, double upper, int16_t upperOpen);
// A whole string cut to at most size - 1 characters.
std::string CutText(std::string text, size_t size);

// ---- units ---------------------------------------------------------------------------------

// Argument sub-types of real values.
constexpr int16_t kArgSubFloatNone = 12;
constexpr int16_t kArgSubFloatLength = 13;
constexpr int16_t kArgSubFloatArea = 14;
constexpr int16_t kArgSubFloatVolume = 15;
// Inches (square, cubic) to the current document unit by sub-type, and back; other sub-types
// leave the value as it is.
double ArgValueToDocUnits(double value, int16_t subType);
double ArgValueFromDocUnits(double value, int16_t subType);
float ArgValueToDocUnitsF(float value, int16_t subType);
float ArgValueFromDocUnitsF(float value, int16_t subType);
