#include "Unit2.h"

#include "application.h"

TForm2::TForm2(QWidget* parent)
    : TForm(parent,
            Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint,
            application::Title(), application::Icon()),
      Image1(new TImage(this, TImage::Mode::Stretch, application::BackgroundPicture())),
      Label1(new TLabel(this, 18, 8)),
      Button1(new TButton(this, {212, 424, 75, 25}, QStringLiteral("Выход")))
{
    setSizeGripEnabled(false);
    Image1->setGeometry(0, 0, 300, 464);
    move(461, 311);
    resize(300, 464);

    Button1->OnClick = [this] { Button1Click(); };
    FormActivate();
}

void TForm2::FormActivate()
{
    Label1->SetCaption(QString::fromUtf8(ReferenceText));
}

void TForm2::Button1Click()
{
    close();
}
