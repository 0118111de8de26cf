#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture control. In `Fit` mode the picture takes the largest size that
// keeps its proportions inside the control, drawn from the top-left corner; in
// `Stretch` mode it fills the control exactly. With no picture (or a damaged
// one) it draws nothing and the window's background shows.
class TImage : public QWidget {
public:
    enum class Mode { Fit, Stretch };

    TImage(QWidget* parent, Mode mode, QImage picture);

    // Where the picture is drawn, in the control's coordinates.
    QRect PictureRect() const;
    bool HasPicture() const { return !picture_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mode mode_;
    QImage picture_;
    QPixmap scaled_; // the picture at the current size and device pixel ratio
};
