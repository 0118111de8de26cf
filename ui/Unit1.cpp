#include "Unit1.h"

#include "Unit2.h"
#include "accessible_roles.h"
#include "application.h"
#include "notice.h"

#include <QApplication>
#include <QLocale>

namespace {

using questionnaire::Control;

const char IntroductionText[] =
    "Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее конкрет-\rному человеку";
const char ChooseAnswerHint[] = "Выберите ответ";

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string DecimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(parent,
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
            application::Title(), application::Icon()),
      Image1(new TImage(this, TImage::Mode::Fit, application::BackgroundPicture())),
      Label1(new TLabel(this, 16, 16)),
      Label4(new TLabel(this, 16, 72)),
      Label6(new TLabel(this, 160, 56, true, QColor(255, 0, 0))),
      Label3(new TLabel(this, 16, 56, true, QColor(0, 0, 255))),
      RadioGroup1(new TRadioGroup(this, {16, 137, 113, 73}, QStringLiteral(" Вариант ответа  "),
                                  {QStringLiteral("да"), QStringLiteral("нет")})),
      Button1(new TButton(this, {212, 152, 75, 25}, QStringLiteral("Старт"))),
      Button2(new TButton(this, {212, 184, 75, 25}, QStringLiteral("Выход"))),
      Button3(new TButton(this, {272, 4, 20, 20}, QStringLiteral("?"))),
      Flow(*this, DecimalSeparator())
{
    InstallAccessibleRoles();
    move(465, 311);
    resize(294, 220);

    Label3->SetCaption(QStringLiteral("Вы:"));
    Button3->setAccessibleDescription(QStringLiteral("Справка о темпераментах"));
    setTabOrder(RadioGroup1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);

    RadioGroup1->OnClick = [this](int index) { RadioGroup1Click(index); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };

    FormActivate();
}

void TForm1::FormActivate()
{
    RadioGroup1->setEnabled(false);
    RadioGroup1->hide();
    Label3->hide();
    Label1->SetCaption(QString::fromUtf8(IntroductionText));
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    Image1->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TForm1::Button1Click()
{
    Flow.Button1Click();
    KeepFocusOnTest();
}

void TForm1::RadioGroup1Click(int index)
{
    Flow.RadioGroup1Click(index);
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Button3Click()
{
    QWidget* focus = QApplication::focusWidget();
    {
        TForm2 Form2(this);
        Form2.setWindowTitle(application::Title());
        Form2.exec();
    }
    // Take the keyboard back, where no window manager hands it over.
    activateWindow();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

// After a press the keyboard user goes on where the test goes on: on the
// advance button when it can be pressed, otherwise on the answers. Without
// this, disabling the focused button would hand the focus to "Выход".
void TForm1::KeepFocusOnTest()
{
    if (Button1->isEnabled() && Button1->isVisible())
        Button1->setFocus(Qt::OtherFocusReason);
    else if (RadioGroup1->isEnabled() && RadioGroup1->isVisible())
        RadioGroup1->FocusAnswer();
}

QWidget* TForm1::ControlOf(Control control) const
{
    switch (control) {
    case Control::Label1: return Label1;
    case Control::Label3: return Label3;
    case Control::Label4: return Label4;
    case Control::Label6: return Label6;
    case Control::RadioGroup1: return RadioGroup1;
    case Control::Button1: return Button1;
    }
    return nullptr;
}

void TForm1::SetText(Control control, std::string_view text)
{
    const QString caption = FromUtf8(text);
    if (control == Control::Button1)
        Button1->setText(caption);
    else
        static_cast<TLabel*>(ControlOf(control))->SetCaption(caption);
}

void TForm1::SetVisible(Control control, bool visible)
{
    QWidget* widget = ControlOf(control);
    // A hidden control would pass its focus on to the next one in the tab
    // order, "Выход"; let go of it instead until the test places it again.
    if (!visible && widget->isAncestorOf(QApplication::focusWidget()))
        QApplication::focusWidget()->clearFocus();
    widget->setVisible(visible);
}

void TForm1::SetEnabled(Control control, bool enabled)
{
    QWidget* widget = ControlOf(control);
    if (control == Control::Button1) {
        if (!enabled && Button1->hasFocus())
            RadioGroup1->FocusAnswer();
        Button1->setAccessibleDescription(enabled ? QString() : QString::fromUtf8(ChooseAnswerHint));
    }
    widget->setEnabled(enabled);
}

void TForm1::ClearAnswer()
{
    RadioGroup1->Clear();
}

void TForm1::ShowNotice(std::string_view text)
{
    ::ShowNotice(FromUtf8(text));
    activateWindow();
}
