// The grid preferences: read once the units are known, written key by key when changed, and
// the grid-shown flag with its menu check mark.
#include "prefs/grid_prefs_group.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"

namespace {

// Borrowed, never deleted here. Null is allowed, so each use below tests it first, and the group
// then loads and saves without reaching the menu or the view.
GridPrefsLink* gGridLink = nullptr;

// A spacing that is not a positive finite number above a millionth of an inch.
bool BadSpacing(double v) { return !std::isfinite(v) || !(v > 1e-6); }

// Brings a step count into 1 to 9999: 0 becomes 1 and 12000 becomes 9999. Both SetSize and
// LateLoad pass through here, so setters and files obey the same limits.
uint16_t ClampSize(uint32_t v) {
    return static_cast<uint16_t>(std::clamp<uint32_t>(v, qenGridPrefsGroup::kMinSize,
                                                      qenGridPrefsGroup::kMaxSize));
}

}  // namespace

// Installing sends nothing to the new link. It hears of the grid flag at the next SetGridShown and
// of the snap at the next LateLoad.
GridPrefsLink* PREFS_InstallGridLink(GridPrefsLink* link) {
    GridPrefsLink* before = gGridLink;
    gGridLink = link;
    return before;
}

qenGridPrefsGroup::qenGridPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          // Without a text for this number the name stays empty, and the base constructor makes up
          // "PrefsGroup 1 15" from the vendor and group numbers.
          IStringRef text(3503);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    // The base Load reads the version only: the keys wait for LateLoad.
    Load();
}

void qenGridPrefsGroup::SetSize(uint16_t x, uint16_t y) {
    sizeX_.current = ClampSize(x);
    sizeY_.current = ClampSize(y);
}

// Needs gPrefsStore to be set and its unit group built, because the defaults depend on the unit.
// Without either, the inch defaults are used.
void qenGridPrefsGroup::LateLoad() {
    extentMin_ = Pt3D(0, 0, 0);
    extentMax_ = Pt3D(0, 0, 0);
    std::string ownPath, factoryPath;
    {
        SectionScope scope(*this);
        ownPath = GetFilePath();
        // GetFilePath builds its answer from fileId, so the number is switched to the factory file
        // for one call and put back. Left at 2, a later Save would go to the factory file.
        const uint16_t kept = fileId;
        fileId = 2;
        factoryPath = GetFilePath();
        fileId = kept;
    }
    IniFile own(ownPath, false);
    IniFile factory(factoryPath, false);
    const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
    const bool metric = units && IsMetricUnit(units->GetUnitType()) != 0;
    // The values are inches. Metric gives 10 mm, about 0.3937, with a snap step of a tenth of it
    // (1 mm); otherwise 1 inch with a snap step of 0.25.
    const double gridDefault = metric ? 10.0 * (1.0 / 25.4) : 1.0;
    const double snapDivisor = metric ? 10.0 : 4.0;
    const uint16_t sizeDefault = metric ? 10 : 3;
    const double snapDefault = gridDefault / snapDivisor;

    // The inner read supplies the default of the outer one, so the user's value wins over the
    // factory's, and that over the built-in.
    auto real = [&](const char* key, double def) {
        return own.GetDFLOAT(kSection, key, factory.GetDFLOAT(kSection, key, def));
    };
    auto count = [&](const char* key, uint16_t def) {
        return own.GetUINT16(kSection, key, factory.GetUINT16(kSection, key, def));
    };
    auto flag = [&](const char* key) {
        return own.GetBOOL(kSection, key, factory.GetBOOL(kSection, key, false));
    };
    // Setting both halves makes the value count as unchanged, so loading alone causes no write at
    // the next Save.
    auto keep = [](auto& value, auto v) { value.current = value.saved = v; };

    double v = real("GridDX", gridDefault);
    keep(gridDX_, BadSpacing(v) ? 1.0 : v);
    v = real("GridDY", gridDefault);
    keep(gridDY_, BadSpacing(v) ? 1.0 : v);
    v = real("SnapDX", snapDefault);
    // The fallback uses the grid spacing just kept, which is why the grid keys are read first.
    // With inches, GridDX 2 and SnapDX 0 give a snap step of 0.5.
    keep(snapDX_, BadSpacing(v) ? gridDX_.current / snapDivisor : v);
    v = real("SnapDY", snapDefault);
    keep(snapDY_, BadSpacing(v) ? gridDY_.current / snapDivisor : v);
    // The page's limits hold for the files too: the drawing never sees 0 or a huge count.
    keep(sizeX_, ClampSize(count("SizeX", sizeDefault)));
    keep(sizeY_, ClampSize(count("SizeY", sizeDefault)));
    keep(dots_, flag("DisplayAsDots"));
    keep(gridCount_, count("GridCount", 40));
    keep(gridOnAtStart_, flag("GridOnAtStart"));
    SetGridShown(gridOnAtStart_.current ? 1 : 0);
    keep(snapOnAtStart_, flag("SnapOnAtStart"));
    if (gGridLink)
        gGridLink->SetGridSnap(snapOnAtStart_.current);

    uint8_t r = 0, g = 0, b = 0;
    // The factory file is asked only when the user's colour does not read. When neither reads, the
    // current colour stays.
    if (own.GetRGB8(kSection, "GridColor", &r, &g, &b) ||
        factory.GetRGB8(kSection, "GridColor", &r, &g, &b))
        color_.current.rgb = RGB8(r, g, b);
    color_.saved = color_.current;
}

int qenGridPrefsGroup::Save() {
    refresh_ = false;
    // The base Save calls SaveOther, which raises refresh_ when a key the drawing depends on was
    // written. The view is then redrawn once, however many such keys changed.
    const int written = qenPrefsGroup::Save();
    if (refresh_ && gGridLink)
        gGridLink->RefreshView();
    refresh_ = false;
    return written;
}

int qenGridPrefsGroup::SaveOther(IniFile& own) {
    // SetGridSpacing stores what it is given, so bad values are caught here, before the
    // comparison. With 1.0 saved and 0 set, the value returns to 1.0 and, unless forced, nothing
    // is written.
    if (BadSpacing(gridDX_.current))
        gridDX_.current = 1.0;
    if (BadSpacing(gridDY_.current))
        gridDY_.current = 1.0;
    if (BadSpacing(snapDX_.current))
        snapDX_.current = gridDX_.saved / 4.0;
    if (BadSpacing(snapDY_.current))
        snapDY_.current = gridDY_.saved / 4.0;
    int written = 0;
    auto due = [&](const auto& value) { return forceWrite || value.Changed(); };
    auto real = [&](const char* key, PrefValue<double>& value, bool refreshes) {
        if (!due(value))
            return;
        own.SetDFLOAT(kSection, key, value.current);
        value.saved = value.current;
        refresh_ = refresh_ || refreshes;
        ++written;
    };
    auto count = [&](const char* key, PrefValue<uint16_t>& value, bool refreshes) {
        if (!due(value))
            return;
        own.SetUINT16(kSection, key, value.current);
        value.saved = value.current;
        refresh_ = refresh_ || refreshes;
        ++written;
    };
    auto flag = [&](const char* key, PrefValue<bool>& value, bool refreshes) {
        if (!due(value))
            return;
        own.SetBOOL(kSection, key, value.current ? 1 : 0);
        value.saved = value.current;
        refresh_ = refresh_ || refreshes;
        ++written;
    };
    real("GridDX", gridDX_, true);
    real("GridDY", gridDY_, true);
    real("SnapDX", snapDX_, false);
    real("SnapDY", snapDY_, false);
    count("SizeX", sizeX_, false);
    count("SizeY", sizeY_, false);
    flag("DisplayAsDots", dots_, true);
    count("GridCount", gridCount_, true);
    flag("GridOnAtStart", gridOnAtStart_, false);
    flag("SnapOnAtStart", snapOnAtStart_, false);
    if (due(color_)) {
        const RGB8& c = color_.current.rgb;
        own.SetRGB(kSection, "GridColor", c.red, c.green, c.blue);
        color_.saved = color_.current;
        refresh_ = true;
        ++written;
    }
    return written;
}

// Answers the new state, unlike SetGridShown, which answers the one before.
int16_t qenGridPrefsGroup::ToggleGridShown() {
    SetGridShown(shown_ ? 0 : 1);
    return shown_;
}

int16_t qenGridPrefsGroup::SetGridShown(int16_t shown) {
    const int16_t before = shown_;
    shown_ = shown ? 1 : 0;
    if (gGridLink)
        gGridLink->MarkGridShown(shown_);
    return before;
}

// The box only grows, and it starts at the origin, so the origin stays inside it until LateLoad
// resets both points.
void qenGridPrefsGroup::WidenExtent(const Pt3D& p) {
    extentMin_ = Pt3D(std::min(extentMin_.x, p.x), std::min(extentMin_.y, p.y),
                      std::min(extentMin_.z, p.z));
    extentMax_ = Pt3D(std::max(extentMax_.x, p.x), std::max(extentMax_.y, p.y),
                      std::max(extentMax_.z, p.z));
}

qenGridPrefsGroup* PREFS_GetGridGroup() {
    return gPrefsStore ? gPrefsStore->GridGroup() : nullptr;
}
