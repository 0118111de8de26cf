#include "notice.h"

#include "application.h"
#include "controls/text.h"
#include "forms/design.h"

#include <QMessageBox>
#include <QPushButton>

void ShowNotice(const QString& text)
{
    // No parent: the box centres itself on the screen rather than on a window.
    QMessageBox box(QMessageBox::NoIcon, application::Title(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(FromUtf8(forms::design::NoticeButton), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
