#include "controls/design.h"

#include "controls/text.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace design {

namespace {

// The face the layout was drawn for where it is installed, otherwise its
// stand-in. Naming a missing face first would send every match through
// fontconfig's fallback search.
QString Family()
{
    static const QString family = QFontDatabase::hasFamily(FromUtf8(forms::design::FontFace))
                                      ? FromUtf8(forms::design::FontFace)
                                      : FromUtf8(forms::design::LinuxStandInFace);
    return family;
}

} // namespace

QFont Font(bool bold)
{
    QFont font(Family());
    font.setPixelSize(forms::design::FontPixelSize);
    font.setBold(bold);
    return font;
}

void StyleWindow(QWidget& window, const QString& caption)
{
    window.setWindowTitle(caption);
    window.setFont(Font());
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
}

} // namespace design
