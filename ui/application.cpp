#include "application.h"

#include "resources/embedded.h"
#include "ui/jpeg/jpeg_decoder.h"

#include <QPixmap>

#include <cstring>

namespace application {

QString Title()
{
    return QStringLiteral("\"Ливандра\"");
}

QIcon Icon()
{
    return QIcon(QPixmap(resources::ApplicationIconXpm()));
}

QImage DecodePicture(std::span<const unsigned char> jpeg)
{
    const std::optional<jpeg::DecodedPicture> decoded = jpeg::DecodeJpeg(jpeg);
    if (!decoded)
        return {};
    QImage image(decoded->width, decoded->height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const auto rowBytes = static_cast<std::size_t>(decoded->width) * 4;
    for (int row = 0; row < decoded->height; ++row)
        std::memcpy(image.scanLine(row), decoded->pixels.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes);
    return image;
}

const QImage& BackgroundPicture()
{
    static const QImage picture = DecodePicture(resources::BackgroundJpeg());
    return picture;
}

} // namespace application
