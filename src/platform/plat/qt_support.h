// Qt glue shared inside the platform layer: the process's GUI application and conversions
// between Qt images and plain pictures.
#pragma once

#include "platform/plat/image.h"

class QImage;

namespace plat {

// Creates the QGuiApplication on first use. Without a display (or when `offscreen` is asked)
// it runs on Qt's "offscreen" platform, which serves fonts and images without any screen.
void EnsureGuiApplication(bool offscreen = true);

QImage ToQImage(const Image& image);
// The part (x, y, w, h) of a Qt image; w or h < 0 means to the edge.
Image FromQImage(const QImage& source, int x = 0, int y = 0, int w = -1, int h = -1);
// The whole RGB32 picture into `out`, reusing its memory when the size is the same.
void CopyFromQImage(const QImage& source, Image& out);

}  // namespace plat
