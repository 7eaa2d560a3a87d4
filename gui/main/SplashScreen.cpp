/*
 * Shows a frameless, centred splash window with see-through pixels. TSplash keeps its own copy of
 * the picture, and Show turns that copy into a premultiplied bitmap member that the window paints
 * through a pointer. A picture set after Show is not drawn until Show runs again. The window holds
 * the bitmap member's address, and the bitmap is declared before the window, so the bitmap
 * outlives the window.
 */
#include "gui/main/SplashScreen.h"

#include "gui/widgets/placement.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace {

class SplashWindow : public QWidget
{
public:
    explicit SplashWindow(const QImage *image)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
        , m_image(image)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Source mode writes each pixel with its own alpha instead of blending it over what is
        // already there, so the translucent background takes the picture's transparency.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, *m_image);
    }

private:
    const QImage *m_image;
};

} // namespace

// Worked example: a pixel with alpha 128 and red 200 gets factor 128/255 ≈ 0.502. Red becomes
// 100.39, truncated to 100, and alpha stays 128.
QImage premultipliedBitmap(const QImage &picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage bitmap(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        QRgb *out = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            const double factor = alpha / 255.0;
            const auto scaled = [factor](int sample) { return int(sample * factor); }; // truncated toward zero
            out[x] = qRgba(scaled(qRed(in[x])), scaled(qGreen(in[x])), scaled(qBlue(in[x])), alpha);
        }
    }
    return bitmap;
}

TSplash::TSplash()
    : SplashForm(std::make_unique<SplashWindow>(&m_bitmap))
{
}

TSplash::TSplash(const QImage &Image)
    : TSplash()
{
    setImage(Image);
}

TSplash::~TSplash() = default;

void TSplash::setImage(const QImage &Image)
{
    FImage = Image.copy();
}

void TSplash::Show(bool StayOnTop)
{
    SplashForm->setWindowFlag(Qt::WindowStaysOnTopHint, StayOnTop);
    // The bitmap is rebuilt from the current picture on every Show.
    m_bitmap = premultipliedBitmap(FImage);
    SplashForm->resize(m_bitmap.size());
    // Without a compositor, per-pixel alpha is not blended: cut out the fully
    // transparent pixels at least.
    if (FImage.hasAlphaChannel())
        SplashForm->setMask(QBitmap::fromImage(FImage.createAlphaMask()));
    centreOver(SplashForm.get());
    SplashForm->show();
    SplashForm->repaint();
    // The repaint draws at once and sync flushes the pending window-system requests. Together they
    // put the picture on screen even though Show returns without running the event loop.
    QGuiApplication::sync();
}

void TSplash::Close()
{
    SplashForm->close();
}
