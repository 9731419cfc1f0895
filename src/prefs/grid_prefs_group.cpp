// The grid preferences; numbers in texts are read and written locale-free.
#include "prefs/grid_prefs_group.h"

#include "base/istring.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

double PositiveOr(const std::string& text, double fallback) {
    double v = 0.0;
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t'))
        ++b;
    const auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || !std::isfinite(v) || !(v > 0.0))
        return fallback;
    return v;
}

std::string NumberText(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

} // namespace

qenGridPrefsGroup::qenGridPrefsGroup()
    : qenPrefsGroup(1, kId, [] {
          IStringRef text(3503);
          return text.HasText() ? std::string(text.Text()) : std::string();
      }(), "Brannock Solutions, Inc.", kSection) {
    gridDX_ = AddText("GridDX", "1");
    gridDY_ = AddText("GridDY", "1");
    snapDX_ = AddText("SnapDX", "0.25");
    snapDY_ = AddText("SnapDY", "0.25");
    sizeX_ = AddNumber("SizeX", 10);
    sizeY_ = AddNumber("SizeY", 10);
    dots_ = AddBool("DisplayAsDots", false);
    color_ = AddText("GridColor", "192,192,192");
    shown_ = AddBool("ShowGrid", false);
    Load();
}

double qenGridPrefsGroup::GetGridDX() const { return PositiveOr(Text(gridDX_), 1.0); }
double qenGridPrefsGroup::GetGridDY() const { return PositiveOr(Text(gridDY_), 1.0); }
double qenGridPrefsGroup::GetSnapDX() const { return PositiveOr(Text(snapDX_), 0.25); }
double qenGridPrefsGroup::GetSnapDY() const { return PositiveOr(Text(snapDY_), 0.25); }

void qenGridPrefsGroup::SetGridSpacing(double dx, double dy) {
    SetText(gridDX_, NumberText(dx));
    SetText(gridDY_, NumberText(dy));
}

void qenGridPrefsGroup::SetSnapSpacing(double dx, double dy) {
    SetText(snapDX_, NumberText(dx));
    SetText(snapDY_, NumberText(dy));
}

RGB8 qenGridPrefsGroup::GetGridColor() const {
    int r = 0, g = 0, b = 0;
    if (std::sscanf(Text(color_).c_str(), "%d,%d,%d", &r, &g, &b) != 3 || r < 0 || r > 255 ||
        g < 0 || g > 255 || b < 0 || b > 255)
        return RGB8(192, 192, 192);
    return RGB8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void qenGridPrefsGroup::SetGridColor(const RGB8& c) {
    SetText(color_, std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                        std::to_string(c.blue));
}

void qenGridPrefsGroup::RecordNearCorner(const Pt3D& p) {
    near_ = p;
    recorded_ |= 1;
}

void qenGridPrefsGroup::RecordFarCorner(const Pt3D& p) {
    far_ = p;
    recorded_ |= 2;
}

qenGridPrefsGroup* PREFS_GetGridGroup() {
    return gPrefsStore ? gPrefsStore->GridGroup() : nullptr;
}
