// Rect16: the rectangle of the interface layer, four signed 16-bit coordinates in the order
// left, top, right, bottom. Ordered (valid) when left <= right and top <= bottom. Arithmetic
// wraps around on overflow; nothing clamps.
#pragma once

#include <cstdint>

struct Rect16 {
    int16_t left = 0, top = 0, right = 0, bottom = 0;

    bool IsValid() const { return left <= right && top <= bottom; }

    // Set a corner; with keepOrdered the opposite coordinate along each axis that was set is
    // moved to meet the new value when it lies on the wrong side.
    void SetTopLeft(int x, int y, int keepOrdered);
    void SetBottomRight(int x, int y, int keepOrdered);
    void SetBottomLeft(int x, int y, int keepOrdered);
    void SetTopRight(int x, int y, int keepOrdered);
    // Point forms: (x, y) in one 16-bit pair each; they always keep the rectangle ordered.
    void SetTopLeft(const int16_t point[2]) { SetTopLeft(point[0], point[1], 1); }
    void SetBottomRight(const int16_t point[2]) { SetBottomRight(point[0], point[1], 1); }
    void SetBottomLeft(const int16_t point[2]) { SetBottomLeft(point[0], point[1], 1); }
    void SetTopRight(const int16_t point[2]) { SetTopRight(point[0], point[1], 1); }

    // Keeps width and height.
    void MoveTo(int x, int y);
    int16_t Equals(const Rect16& other) const;
    int16_t NotEquals(const Rect16& other) const { return Equals(other) ? 0 : 1; }
    // Adds each coordinate of the other rectangle to the same coordinate of this one.
    void AddRect(const Rect16& other);
    // The bounding rectangle of the valid ones of the two into result; (0, 0, -1, -1) when
    // neither is valid.
    Rect16& Union(Rect16& result, const Rect16& other) const;
    // The same in place; an invalid other leaves this one unchanged.
    void UnionWith(const Rect16& other);
};

// left += dx, right -= dx, top += dy, bottom -= dy; with collapse an axis turned inside out
// becomes its midpoint (rounded toward zero).
Rect16& Rect16_Inset(Rect16& rect, int dx, int dy, int collapse);
Rect16& Rect16_Inset(Rect16& rect, const int16_t delta[2], int collapse);
Rect16& Rect16_Offset(Rect16& rect, int dx, int dy);
Rect16& Rect16_Offset(Rect16& rect, const int16_t delta[2]);
