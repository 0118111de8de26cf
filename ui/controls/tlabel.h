#pragma once

#include "forms/layout.h"

#include <QLabel>

// A label that sizes itself to its text and never wraps: it starts a new line
// at every '\r' and only there, draws its lines 13 px apart and has no
// background, so whatever lies behind it shows around the letters.
// Screen readers get the text as the label's name, with the breaks as '\n',
// and hear about every change of it.
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, const forms::Label& layout);

    void SetCaption(const QString& text);
    QStringList Lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
