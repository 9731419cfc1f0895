// The main view's viewport and view window kept while a printout borrows the view for the
// page (the page's pixel rectangle becomes the viewport), and put back when the guard goes.
#pragma once

#include <cstdint>

class PrintViewGuard {
public:
    PrintViewGuard();
    ~PrintViewGuard();
    PrintViewGuard(const PrintViewGuard&) = delete;
    PrintViewGuard& operator=(const PrintViewGuard&) = delete;

private:
    bool saved_ = false;
    double min_[3] = {}, max_[3] = {};
    int16_t sx0_ = 0, sx1_ = 0, sy0_ = 0, sy1_ = 0;
};
