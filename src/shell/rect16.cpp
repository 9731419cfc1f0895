// Rectangle operations of the interface layer.
#include "shell/rect16.h"

namespace {
int16_t W(int v) { return static_cast<int16_t>(v); }  // wraps modulo 2^16
}  // namespace

void Rect16::SetTopLeft(int x, int y, int keepOrdered) {
    left = W(x);
    top = W(y);
    if (keepOrdered) {
        if (right < left)
            right = left;
        if (bottom < top)
            bottom = top;
    }
}

void Rect16::SetBottomRight(int x, int y, int keepOrdered) {
    right = W(x);
    bottom = W(y);
    if (keepOrdered) {
        if (left > right)
            left = right;
        if (top > bottom)
            top = bottom;
    }
}

void Rect16::SetBottomLeft(int x, int y, int keepOrdered) {
    left = W(x);
    bottom = W(y);
    if (keepOrdered) {
        if (right < left)
            right = left;
        if (top > bottom)
            top = bottom;
    }
}

void Rect16::SetTopRight(int x, int y, int keepOrdered) {
    right = W(x);
    top = W(y);
    if (keepOrdered) {
        if (left > right)
            left = right;
        if (bottom < top)
            bottom = top;
    }
}

void Rect16::MoveTo(int x, int y) {
    right = W(right + (W(x) - left));
    bottom = W(bottom + (W(y) - top));
    left = W(x);
    top = W(y);
}

int16_t Rect16::Equals(const Rect16& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom ? 1 : 0;
}

void Rect16::AddRect(const Rect16& o) {
    left = W(left + o.left);
    top = W(top + o.top);
    right = W(right + o.right);
    bottom = W(bottom + o.bottom);
}

Rect16& Rect16::Union(Rect16& result, const Rect16& other) const {
    const bool mine = IsValid(), theirs = other.IsValid();
    if (mine && theirs) {
        Rect16 r;
        r.left = left < other.left ? left : other.left;
        r.top = top < other.top ? top : other.top;
        r.right = right > other.right ? right : other.right;
        r.bottom = bottom > other.bottom ? bottom : other.bottom;
        result = r;
    } else if (mine) {
        result = *this;
    } else if (theirs) {
        result = other;
    } else {
        result = Rect16{0, 0, -1, -1};
    }
    return result;
}

void Rect16::UnionWith(const Rect16& other) {
    if (!other.IsValid())
        return;
    if (!IsValid()) {
        *this = other;
        return;
    }
    Union(*this, other);
}

Rect16& Rect16_Inset(Rect16& r, int dx, int dy, int collapse) {
    r.left = W(r.left + dx);
    r.right = W(r.right - dx);
    r.top = W(r.top + dy);
    r.bottom = W(r.bottom - dy);
    if (collapse) {
        // Sign-extended sum, halved toward zero.
        if (r.left > r.right)
            r.left = r.right = W((r.left + r.right) / 2);
        if (r.top > r.bottom)
            r.top = r.bottom = W((r.top + r.bottom) / 2);
    }
    return r;
}

Rect16& Rect16_Inset(Rect16& r, const int16_t delta[2], int collapse) {
    return Rect16_Inset(r, delta[0], delta[1], collapse);
}

Rect16& Rect16_Offset(Rect16& r, int dx, int dy) {
    r.left = W(r.left + dx);
    r.right = W(r.right + dx);
    r.top = W(r.top + dy);
    r.bottom = W(r.bottom + dy);
    return r;
}

Rect16& Rect16_Offset(Rect16& r, const int16_t delta[2]) { return Rect16_Offset(r, delta[0], delta[1]); }
