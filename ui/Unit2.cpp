/*
 * Builds the information window at its laid-out place and size and sets its text once, during
 * construction; after that the button only closes it.
 */
#include "Unit2.h"

#include "application.h"
#include "controls/text.h"
#include "forms/form2.h"

namespace layout = forms::form2;

// Qt stacks later siblings above earlier ones, so the picture must be created first or it would
// cover the label and button.
TForm2::TForm2(QWidget* parent)
    : TForm(parent, Qt::Dialog, layout::Frame, application::Title(), application::Icon()),
      Image1(new TImage(this, TImage::Mode::Stretch, application::BackgroundPicture())),
      Label1(new TLabel(this, layout::Label1)),
      Button1(new TButton(this, layout::Button1))
{
    setSizeGripEnabled(false);
    Image1->setGeometry(layout::Image1.left, layout::Image1.top, layout::Image1.width, layout::Image1.height);
    move(layout::Position.left, layout::Position.top);
    resize(layout::ClientSize.width, layout::ClientSize.height);

    Button1->OnClick = [this] { Button1Click(); };
    FormActivate();
}

void TForm2::FormActivate()
{
    Label1->SetCaption(FromUtf8(layout::ReferenceText));
}

void TForm2::Button1Click()
{
    close();
}
