// The copying preferences: five keys read from the two files and written back when changed,
// and the one test of a move that asks before it is kept.
#include "prefs/copying_prefs_group.h"

#include <cmath>
#include <string>

#include "base/document_units.h"
#include "base/ini_file.h"
#include "base/istring.h"

qenCopyingPrefsGroup::qenCopyingPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(5390);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    Load();
}

void qenCopyingPrefsGroup::Load() {
    qenPrefsGroup::Load();
    std::string ownPath, factoryPath;
    {
        SectionScope scope(*this);
        ownPath = GetFilePath();
        const uint16_t kept = fileId;
        fileId = 2;
        factoryPath = GetFilePath();
        fileId = kept;
    }
    IniFile own(ownPath, false);
    IniFile factory(factoryPath, false);
    auto u16 = [&](const char* key) {
        return own.GetUINT16(kSection, key, factory.GetUINT16(kSection, key, 0));
    };
    auto keep = [](auto& value, auto v) { value.current = value.saved = v; };
    keep(solidMode_, static_cast<int32_t>(u16("SolidDragCopyMode")));
    keep(surfaceMode_, static_cast<int32_t>(u16("SurfaceDragCopyMode")));
    keep(confirmMove_, u16("ConfirmMove") != 0);
    keep(movePercent_, static_cast<int32_t>(own.GetUINT32(
                           kSection, "MovePercent", factory.GetUINT32(kSection, "MovePercent", 0))));
    const double length =
        own.GetDFLOAT(kSection, "MinLength", factory.GetDFLOAT(kSection, "MinLength", 0.0));
    keep(minLength_, std::isfinite(length) ? length : 0.0);
}

int qenCopyingPrefsGroup::SaveOther(IniFile& own) {
    int written = 0;
    auto due = [&](const auto& value) { return forceWrite || value.Changed(); };
    if (due(solidMode_)) {
        own.SetUINT16(kSection, "SolidDragCopyMode", static_cast<uint16_t>(solidMode_.current));
        solidMode_.saved = solidMode_.current;
        ++written;
    }
    if (due(surfaceMode_)) {
        own.SetUINT16(kSection, "SurfaceDragCopyMode",
                      static_cast<uint16_t>(surfaceMode_.current));
        surfaceMode_.saved = surfaceMode_.current;
        ++written;
    }
    if (due(confirmMove_)) {
        own.SetUINT16(kSection, "ConfirmMove", confirmMove_.current ? 1 : 0);
        confirmMove_.saved = confirmMove_.current;
        ++written;
    }
    if (due(movePercent_)) {
        own.SetUINT32(kSection, "MovePercent", static_cast<uint32_t>(movePercent_.current));
        movePercent_.saved = movePercent_.current;
        ++written;
    }
    if (due(minLength_)) {
        own.SetDFLOAT(kSection, "MinLength", minLength_.current);
        minLength_.saved = minLength_.current;
        ++written;
    }
    return written;
}

qenCopyingPrefsGroup* PREFS_GetCopyingGroup() {
    return gPrefsStore ? gPrefsStore->CopyingGroup() : nullptr;
}

double PREFS_MinMoveLengthInches() {
    const qenCopyingPrefsGroup* group = PREFS_GetCopyingGroup();
    if (!group)
        return 0.0;
    const qenUnitPrefsGroup* units = gPrefsStore ? gPrefsStore->UnitGroup() : nullptr;
    return UnitsToInches(group->GetMinLength(), units ? units->GetUnitType() : kUnitInches);
}

bool PREFS_MoveAsksToConfirm(double length, double diagonal) {
    const qenCopyingPrefsGroup* group = PREFS_GetCopyingGroup();
    if (!group || !group->GetConfirmMove())
        return false;
    return length > group->GetMovePercent() / 100.0 * diagonal &&
           length > PREFS_MinMoveLengthInches();
}
