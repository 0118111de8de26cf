#include "notice.h"

#include "application.h"
#include "controls/text.h"
#include "forms/design.h"
#include "forms/notice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include <chrono>

namespace {

// Holds back the mouse from the notice's button for the double-click time
// after the notice opened, so the second click of a double click on the
// advance button cannot dismiss it unread. The keyboard is not held back.
class DoubleClickGuard : public QObject {
public:
    explicit DoubleClickGuard(QObject* button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return !forms::NoticeTakesPress(std::chrono::milliseconds(opened_.elapsed()),
                                            std::chrono::milliseconds(QApplication::doubleClickInterval()));
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    QElapsedTimer opened_ = Started();

    static QElapsedTimer Started()
    {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }
};

} // namespace

void ShowNotice(const QString& text)
{
    // No parent: the box centres itself on the screen rather than on a window.
    QMessageBox box(QMessageBox::NoIcon, application::Title(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(FromUtf8(forms::design::NoticeButton), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    const DoubleClickGuard guard(ok);
    box.exec();
}
