// Dimensions and their menu labels brought in line with the document unit.
#include "dimensions/dim_units.h"

#include <string>

#include "base/base_preferences.h"
#include "base/document_units.h"
#include "base/istring.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/menu_host.h"

namespace {
// Carries a change of the document unit through the size menu, the dimensions and the defaults.
// Dimensions with measured values take the unit and are rebuilt, while typed ones need their
// number read in the old unit and written in the new one, which is done in a second pass over the
// same entity list. Two scope guards support the conversion: one holds link propagation off, the
// other makes the preferences answer with the old unit, and both restore the former state when
// their scope ends.
constexpr int32_t kDimSizeMenu = 179;
int16_t gLabelledMetric = -1;  // -1 none yet, 0 inch, 1 metric

void RelabelSizes() {
    const int16_t metric = IsMetricUnit(GetCurrentUnit()) ? 1 : 0;
    // Without the menu the function leaves before the system is remembered, so the labels are set
    // by a later call once the menu exists.
    if (metric == gLabelledMetric || !Menus().HasMenu(kDimSizeMenu))
        return;
    gLabelledMetric = metric;
    static const char* const kMetric[] = {"3.5 mm", "5.0", "7.0", "10.0", "15.0"};
    for (int32_t k = 0; k < 5; ++k) {
        const char* inch = gIString ? gIString->GetString(static_cast<uint32_t>(1938 + k)) : nullptr;
        Menus().SetItemText(kDimSizeMenu, 11 + k, metric ? kMetric[k] : (inch ? inch : ""));
    }
}

// The document's live dimensions other than angular ones, after `after` (all with null).
template <typename F>
void ForEachDimension(EntData* after, F&& each) {
    EntListElement* n = EntListClass::GetFirst(DocEntities());
    if (after) {
        // If `after` is not in the list, the walk runs off the end and no dimension is visited.
        // The next element is fetched after the callback returns, so a callback must not take the
        // current entity out of the list.
        while (n && n->GetEnt() != after)
            n = n->GetNext();
        if (n)
            n = n->GetNext();
    }
    for (; n; n = n->GetNext()) {
        auto* d = dynamic_cast<DimenClass*>(n->GetEnt());
        if (d && d->Header.deleted == 0 && d->Kind() != kDimAngular)
            each(d);
    }
}

// Change propagation off while it lives.
class NoPropagation {
public:
    // The former value is kept rather than assumed to be 1, so guards can nest and the outer
    // setting survives.
    NoPropagation() : kept_(gDocument ? gDocument->linkPropagation : 1) {
        if (gDocument)
            gDocument->linkPropagation = 0;
    }
    ~NoPropagation() {
        if (gDocument)
            gDocument->linkPropagation = kept_;
    }
    NoPropagation(const NoPropagation&) = delete;
    NoPropagation& operator=(const NoPropagation&) = delete;

private:
    uint8_t kept_;
};

// The document unit answered as another unit while it lives; every other preference as before.
class UnitPreference : public BasePreferences {
public:
    explicit UnitPreference(int16_t unit)
        : unit_(unit), outer_(&BasePrefs()), installed_(BasePrefs_Install(this)) {}
    ~UnitPreference() override { BasePrefs_Install(installed_); }
    UnitPreference(const UnitPreference&) = delete;
    UnitPreference& operator=(const UnitPreference&) = delete;

    int DisplayDecimalDigits() const override { return outer_->DisplayDecimalDigits(); }
    bool CommaAsDecimal() const override { return outer_->CommaAsDecimal(); }
    int16_t UnitType() const override { return unit_; }
    bool HavePathPrefs() const override { return outer_->HavePathPrefs(); }
    bool CustomFolderChecked() const override { return outer_->CustomFolderChecked(); }
    std::string CustomFolder() const override { return outer_->CustomFolder(); }
    std::string SkinName() const override { return outer_->SkinName(); }
    std::string BaseSkinName() const override { return outer_->BaseSkinName(); }

private:
    int16_t unit_;
    const BasePreferences* outer_;      // answers the other preferences
    const BasePreferences* installed_;  // put back afterwards (null: the defaults)
};

}  // namespace

bool DIM_HasOtherUnits(const DimenClass* dimension) {
    return dimension && GetCurrentUnit() != dimension->GetUnits(false);
}

void DIM_OnDocumentUnitsChanged() {
    RelabelSizes();
    const int16_t unit = GetCurrentUnit();
    ForEachDimension(nullptr, [unit](DimenClass* d) {
        // A typed number would keep its digits and change its meaning if just the unit were
        // switched, so these dimensions wait for DIM_UpdateOverriddenTexts below.
        if (d->GetDimFlags() & kDimFlagOverridden)
            return;
        const bool shown = d->IsDisplayable() != 0;
        if (shown)
            d->Draw(0);
        if (unit != d->GetUnits(false)) {
            d->SetUnits(unit);
            // The rebuild leaves the entities it is linked to alone, except for a curve
            // length, which follows its curve.
            LinkRecord* chain = nullptr;
            if (d->Kind() != kDimLength) {
                // The chain is detached for the duration of Changed and put back right after it;
                // an early exit between the two would lose the dimension's links.
                chain = d->Links;
                d->Links = nullptr;
            }
            d->Changed();
            if (chain)
                d->Links = chain;
        }
        if (shown)
            d->Draw(1);
    });
    DIM_UpdateOverriddenTexts(nullptr);
    DimStdDef defaults = DimDefaults();
    defaults.Units = unit;
    DimDefaults_Set(defaults);
    DimDefaults_FollowUnitSystem();
}

void DIM_UpdateOverriddenTexts(EntData* after) {
    const int16_t unit = GetCurrentUnit();
    ForEachDimension(after, [unit](DimenClass* d) {
        if (!(d->GetDimFlags() & kDimFlagOverridden) || !DIM_HasOtherUnits(d))
            return;
        const bool shown = d->IsDisplayable() != 0;
        if (shown)
            d->Draw(5);
        NoPropagation quiet;
        double value = 0.0;
        {
            // Both diameter kinds ask for the number as typed, not halved, because it is written
            // back as the full diameter.
            const bool halve = !(d->Kind() == kDimDiameter || d->Kind() == kDimDiameter + 1);
            // GetDisplayedValue converts the typed number to inches through the current unit, so
            // the old unit must be in force during that call and gone again before the new text is
            // made. A typed 25.4 in millimetres yields 1.0 here, which is then written in the new
            // unit.
            UnitPreference old(d->GetUnits(true));
            value = DimenClass::GetDisplayedValue(d, nullptr, halve);
        }
        d->SetUnits(unit);
        const std::string text =
            FormatDimensionNumber(unit, false, value, kDimNumberLength, d->GetDecimals(),
                                  d->GetDimLeadingZeros() != 0, d->GetDimTrailingZeros() != 0);
        // SetTextString sets the automatic flag by looking for a '#', and a formatted number has
        // none. The flag is saved around the call so that rewriting the text does not change it.
        const uint8_t autoValue = d->GetAutoValue();
        d->SetTextString(text.c_str());
        d->SetAutoValue(autoValue);
        d->Changed();
        if (shown)
            d->Draw(5);
    });
}

void DIM_ResetUnitLabels() { gLabelledMetric = -1; }
