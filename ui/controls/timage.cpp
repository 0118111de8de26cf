/*
 * Paints a picture scaled to the control: PictureRect gives the target and paintEvent fills it
 * from a cached pixmap.
 */
#include "controls/timage.h"

#include "forms/fit_picture.h"

#include <QPainter>

TImage::TImage(QWidget* parent, Mode mode, QImage picture) : QWidget(parent), mode_(mode), picture_(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect TImage::PictureRect() const
{
    if (picture_.isNull())
        return {};
    if (mode_ == Mode::Stretch)
        return rect();
    const forms::Rect fitted = forms::FitPicture({picture_.width(), picture_.height()}, {width(), height()});
    return {fitted.left, fitted.top, fitted.width, fitted.height};
}

void TImage::paintEvent(QPaintEvent*)
{
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    // Scale once per size, in device pixels, so a high-density screen gets a
    // sharp picture and repaints only blit.
    const qreal ratio = devicePixelRatioF();
    // At ratio 1.5 a 100 by 50 target needs 150 by 75 pixels.
    const QSize devicePixels = (QSizeF(target.size()) * ratio).toSize();
    // Only the size is compared, so code that replaced picture_ would have to clear scaled_ too.
    if (scaled_.isNull() || scaled_.size() != devicePixels) {
        scaled_ = QPixmap::fromImage(picture_.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Lets the 150-pixel pixmap draw 100 units wide again.
        scaled_.setDevicePixelRatio(ratio);
    }
    QPainter(this).drawPixmap(target.topLeft(), scaled_);
}
