#pragma once

// The information window: a reference text on the four temperaments over the
// background picture, and "Выход". The main window creates one for every press
// of "?", shows it modally and destroys it when it closes; it never touches
// the test.

#include "controls/tbutton.h"
#include "controls/tform.h"
#include "controls/timage.h"
#include "controls/tlabel.h"

#include <QDialog>

class TForm2 : public TForm<QDialog> {
public:
    explicit TForm2(QWidget* parent = nullptr);

    TImage* const Image1;
    TLabel* const Label1;
    TButton* const Button1;

private:
    void FormActivate();
    void Button1Click();
};
