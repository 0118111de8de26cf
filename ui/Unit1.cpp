#include "Unit1.h"

#include "Unit2.h"
#include "accessible_roles.h"
#include "application.h"
#include "controls/text.h"
#include "forms/form1.h"
#include "notice.h"

#include <QAccessible>
#include <QApplication>
#include <QLocale>

#include <utility>

namespace {

using questionnaire::Control;
namespace layout = forms::form1;

std::string DecimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(parent, Qt::Window, layout::Frame, application::Title(), application::Icon()),
      Image1(new TImage(this, TImage::Mode::Fit, application::BackgroundPicture())),
      Label1(new TLabel(this, layout::Label1)),
      Label4(new TLabel(this, layout::Label4)),
      Label6(new TLabel(this, layout::Label6)),
      Label3(new TLabel(this, layout::Label3)),
      RadioGroup1(new TRadioGroup(this, layout::RadioGroup1)),
      Button1(new TButton(this, layout::Button1)),
      Button2(new TButton(this, layout::Button2)),
      Button3(new TButton(this, layout::Button3)),
      Announcement(new TAnnouncement(this)),
      Flow(*this, DecimalSeparator())
{
    InstallAccessibleRoles();
    move(layout::Position.left, layout::Position.top);
    resize(layout::ClientSize.width, layout::ClientSize.height);

    Label3->SetCaption(FromUtf8(layout::Label3Text));
    Button3->setAccessibleDescription(FromUtf8(layout::HelpDescription));
    for (std::size_t i = 1; i < layout::TabOrder.size(); ++i)
        setTabOrder(TabStop(layout::TabOrder[i - 1]), TabStop(layout::TabOrder[i]));

    RadioGroup1->OnClick = [this](int index) { RadioGroup1Click(index); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };

    FormActivate();
}

void TForm1::FormActivate()
{
    Flow.FormActivate();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    Image1->setGeometry(rect());
    QWidget::resizeEvent(event);
}

void TForm1::Button1Click()
{
    Flow.Button1Click();
    ShowPendingNotice();
}

// The box blocks until the user has dismissed it; it is shown outside the
// flow's own call, so that the dismissal reaches a flow that is not busy.
// The last statement stays on show behind it, and the fresh pass appears
// only once it has gone.
void TForm1::ShowPendingNotice()
{
    if (!pendingNotice_)
        return;
    ::ShowNotice(*std::exchange(pendingNotice_, std::nullopt));
    activateWindow();
    Flow.NoticeDismissed();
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

QWidget* TForm1::TabStop(forms::form1::Control control) const
{
    switch (control) {
    case layout::Control::RadioGroup1: return RadioGroup1;
    case layout::Control::Button1: return Button1;
    case layout::Control::Button2: return Button2;
    case layout::Control::Button3: return Button3;
    }
    return nullptr;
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

// A control that is hidden or disabled while it holds the focus would pass
// it on to the next one in the tab order, "Выход"; the window takes it
// instead, and the test flow places it again at the end of the press.
void TForm1::LetGoOfFocus(QWidget* widget)
{
    QWidget* focus = focusWidget();
    if (focus && widget->isAncestorOf(focus)) {
        focusTakenFrom_ = focus;
        setFocus(Qt::OtherFocusReason);
    }
}

void TForm1::SetVisible(Control control, bool visible)
{
    QWidget* widget = ControlOf(control);
    if (!visible)
        LetGoOfFocus(widget);
    widget->setVisible(visible);
}

void TForm1::SetEnabled(Control control, bool enabled)
{
    QWidget* widget = ControlOf(control);
    if (!enabled)
        LetGoOfFocus(widget);
    widget->setEnabled(enabled);
}

void TForm1::SetDescription(Control control, std::string_view description)
{
    const QString lines = SpokenLines(FromUtf8(description));
    if (control == Control::RadioGroup1)
        RadioGroup1->SetDescription(lines);
    else
        ControlOf(control)->setAccessibleDescription(lines);
}

// A screen reader speaks a control as the focus comes to it, but not when
// the focus comes back, within one press, to the control it was taken from
// (the result's "Сначала"): what the control carries is announced then.
void TForm1::SetFocus(Control control)
{
    if (control == Control::RadioGroup1)
        RadioGroup1->FocusAnswer();
    else
        ControlOf(control)->setFocus(Qt::OtherFocusReason);
    QWidget* const focus = std::exchange(focusTakenFrom_, nullptr);
    if (focus && focus == focusWidget() && !focus->accessibleDescription().isEmpty()) {
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
        Announcement->Say(accessible->text(QAccessible::Name) + u'\n' + focus->accessibleDescription());
    }
}

void TForm1::ClearAnswer()
{
    RadioGroup1->Clear();
}

void TForm1::ShowNotice(std::string_view text)
{
    pendingNotice_ = FromUtf8(text);
}
