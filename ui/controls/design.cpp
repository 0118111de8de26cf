#include "controls/design.h"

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
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                                      ? QStringLiteral("MS Sans Serif")
                                      : QStringLiteral("Liberation Sans");
    return family;
}

} // namespace

QFont Font(bool bold)
{
    QFont font(Family());
    font.setPixelSize(11);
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
