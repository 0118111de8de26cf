#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <span>

// What belongs to the program as a whole: its title, its icon and the
// background picture both windows show.
namespace application {

// "Ливандра" between double quotes: the task-bar entry and every caption.
QString Title();

QIcon Icon();

// The embedded picture, decoded on first use; a null image if it cannot be
// decoded, in which case the windows show their plain background.
const QImage& BackgroundPicture();

// Decodes JPEG bytes into an image; a null image for anything undecodable.
QImage DecodePicture(std::span<const unsigned char> jpeg);

} // namespace application
