// Draws the splash window's two pictures (data/bitmaps/splash/4500.bmp, the splash picture,
// and 4600.bmp, the credits strip whose areas the About box makes clickable) with Qt:
//   g++ -std=c++20 -fPIC tools/make_splash_pictures.cpp $(pkg-config --cflags --libs Qt6Gui) \
//       -o /tmp/make_splash_pictures && QT_QPA_PLATFORM=offscreen /tmp/make_splash_pictures data/bitmaps/splash
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? argv[1] : ".";
    {
        // 530 x 350: a blue-grey gradient, a shaded solid block and the product's name.
        QImage image(530, 350, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 350);
        sky.setColorAt(0, QColor(236, 242, 250));
        sky.setColorAt(1, QColor(168, 186, 214));
        p.fillRect(image.rect(), sky);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF top[] = {{300, 120}, {420, 80}, {500, 120}, {380, 160}};
        const QPointF left[] = {{300, 120}, {380, 160}, {380, 260}, {300, 220}};
        const QPointF right[] = {{380, 160}, {500, 120}, {500, 220}, {380, 260}};
        p.setPen(QPen(QColor(40, 50, 70), 1.5));
        p.setBrush(QColor(200, 210, 228));
        p.drawPolygon(top, 4);
        p.setBrush(QColor(120, 138, 170));
        p.drawPolygon(left, 4);
        p.setBrush(QColor(86, 102, 134));
        p.drawPolygon(right, 4);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 120, 30), 2));
        p.drawEllipse(QPointF(440, 190), 26, 26);
        QFont name("DejaVu Sans", 40, QFont::Bold);
        p.setFont(name);
        p.setPen(QColor(20, 40, 110));
        p.drawText(QPointF(24, 110), "Zandor");
        QFont line("DejaVu Sans", 13);
        p.setFont(line);
        p.setPen(QColor(40, 50, 70));
        p.drawText(QPointF(28, 140), "3D design, drawings and rendering");
        p.end();
        image.save(folder + "/4500.bmp", "BMP");
    }
    {
        // 530 x 36: the credit areas' names at the places the About box listens to, and the
        // pointer to the licence notices below them.
        QImage image(530, 36, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 255));
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        struct Area {
            int left, right;
            const char* text;
        };
        const Area areas[] = {{10, 166, "Korvane-Dorrin"}, {168, 193, "Qt"},
                              {201, 307, "Open CASCADE"},  {315, 385, "FreeImage"},
                              {388, 435, "Embree"},        {444, 487, "FFmpeg"},
                              {500, 525, "FT"}};
        QFont font("DejaVu Sans", 7, QFont::Bold);
        font.setPixelSize(10);
        p.setFont(font);
        for (const Area& a : areas) {
            p.setPen(QColor(30, 60, 140));
            p.drawText(QRect(a.left, 4, a.right - a.left, 16), Qt::AlignCenter, a.text);
            p.setPen(QColor(200, 205, 215));
            p.drawLine(a.left, 21, a.right - 1, 21);
        }
        QFont small("DejaVu Sans");
        small.setPixelSize(9);
        p.setFont(small);
        p.setPen(QColor(80, 80, 80));
        p.drawText(QRect(0, 23, 530, 12), Qt::AlignCenter,
                   "FT: FreeType. Licence notices: /usr/share/doc/<package>/copyright");
        p.end();
        image.save(folder + "/4600.bmp", "BMP");
    }
    return 0;
}
