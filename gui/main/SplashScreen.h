#pragma once

#include <QImage>
#include <memory>

class QWidget;

// The picture as the splash window draws it: 32 bits a pixel, premultiplied
// alpha, each colour sample multiplied by alpha/255 and truncated toward zero
// (an opaque pixel keeps its colour exactly, a transparent one becomes 0).
QImage premultipliedBitmap(const QImage &picture);

// A picture shown alone on the screen, without a frame, centred, while the
// program starts. Transparent pixels let the desktop show through.
class TSplash
{
public:
    TSplash();
    explicit TSplash(const QImage &Image);
    ~TSplash();

    QImage Image() const { return FImage; }
    void setImage(const QImage &Image);

    void Show(bool StayOnTop); // returns at once
    void Close();

private:
    QImage FImage;
    QImage m_bitmap; // what the window draws, made by Show
    std::unique_ptr<QWidget> SplashForm;
};
