// Puts the pasted-picture road's picture on the X clipboard and serves it for a while, as
// another program would after a copy: 64 x 32 pixels, the left half red (220, 30, 30) and the
// right half blue (30, 30, 220).
//   zd_clipboard_picture [seconds]   (default 30)
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>

#include <cstdlib>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, x < 32 ? qRgb(220, 30, 30) : qRgb(30, 30, 220));
    QGuiApplication::clipboard()->setImage(image);
    std::printf("clipboard picture set\n");
    std::fflush(stdout);
    QTimer::singleShot(seconds * 1000, &app, &QGuiApplication::quit);
    return app.exec();
}
