#include "controls/design.h"

#include <QPalette>
#include <QWidget>

namespace design {

QFont Font(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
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
