#include "controls/tlabel.h"

#include "controls/design.h"
#include "controls/text.h"

#include <QPainter>

#include <algorithm>

TLabel::TLabel(QWidget* parent, const forms::Label& layout) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(design::Font(layout.bold));
    if (layout.colour) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor(layout.colour->red, layout.colour->green, layout.colour->blue));
        setPalette(palette);
    }
    move(layout.at.left, layout.at.top);
    resize(sizeHint());
}

void TLabel::SetCaption(const QString& text)
{
    if (text == this->text())
        return;
    setText(text);
    // Setting the name announces the change to a screen reader.
    setAccessibleName(SpokenLines(text));
    resize(sizeHint());
    update();
}

QStringList TLabel::Lines() const
{
    return text().split(QLatin1Char('\r'));
}

QSize TLabel::sizeHint() const
{
    if (text().isEmpty())
        return {0, 0};
    const QFontMetrics metrics(font());
    const QStringList lines = Lines();
    int width = 0;
    // Some glyphs reach past their advance (the last stroke of "й"): the
    // label is as wide as the ink too, so nothing is cut off at its edge.
    for (const QString& line : lines)
        width = std::max({width, metrics.horizontalAdvance(line), metrics.boundingRect(line).right() + 1});
    return {width, static_cast<int>(lines.size()) * design::LineHeight};
}

void TLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int baseline = QFontMetrics(font()).ascent();
    int top = 0;
    for (const QString& line : Lines()) {
        painter.drawText(0, top + baseline, line);
        top += design::LineHeight;
    }
}
