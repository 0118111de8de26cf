#include "application.h"

#include "controls/text.h"
#include "forms/design.h"
#include "resources/embedded.h"
#include "ui/jpeg/jpeg_decoder.h"

#include <QPixmap>

#include <memory>
#include <vector>

namespace application {

namespace {

void ReleasePixels(void* pixels)
{
    delete static_cast<std::vector<unsigned char>*>(pixels);
}

} // namespace

QString Title()
{
    return FromUtf8(forms::design::Title);
}

QIcon Icon()
{
    return QIcon(QPixmap(resources::ApplicationIconXpm()));
}

QImage DecodePicture(std::span<const unsigned char> jpeg)
{
    std::optional<jpeg::DecodedPicture> decoded = jpeg::DecodeJpeg(jpeg);
    if (!decoded)
        return {};
    const auto rowBytes = static_cast<std::size_t>(decoded->width) * 4;
    if (decoded->pixels.size() != rowBytes * static_cast<std::size_t>(decoded->height))
        return {};
    // The decoder's rows are laid out as QImage::Format_RGB32 already: the
    // image takes the buffer over rather than copying it, which spares a
    // second picture-sized allocation at start-up.
    auto pixels = std::make_unique<std::vector<unsigned char>>(std::move(decoded->pixels));
    QImage image(pixels->data(), decoded->width, decoded->height, static_cast<qsizetype>(rowBytes),
                 QImage::Format_RGB32, &ReleasePixels, pixels.get());
    if (image.isNull())
        return {};
    pixels.release(); // ReleasePixels frees it with the image's last copy
    return image;
}

const QImage& BackgroundPicture()
{
    static const QImage picture = DecodePicture(resources::BackgroundJpeg());
    return picture;
}

} // namespace application
