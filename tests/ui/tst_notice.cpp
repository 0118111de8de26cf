// The modal notice: its looks, the three ways to dismiss it, its place and
// width on the screen, and that it blocks the program's other windows.

#include "modal.h"
#include "notice.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

class TestNotice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left behind"); }

    void looks()
    {
        ModalCloser closer([](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("\"Ливандра\""));
            QCOMPARE(box->text(), QStringLiteral("Вы неправдиво отвечали на вопросы"));
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            QCOMPARE(box->buttons().size(), 1);
            QAbstractButton* ok = box->buttons().first();
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            QCOMPARE(box->defaultButton(), ok);
            QCOMPARE(box->escapeButton(), ok);
            QCOMPARE(box->windowModality(), Qt::ApplicationModal);
            ok->click();
        });
        ShowNotice(QStringLiteral("Вы неправдиво отвечали на вопросы"));
        QVERIFY(closer.Fired());
    }

    void dismissedBy_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Enter") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void dismissedBy()
    {
        QFETCH(int, way);
        ModalCloser closer([way](QWidget* modal) {
            if (way == 0)
                QTest::keyClick(modal, Qt::Key_Return);
            else if (way == 1)
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                modal->close();
        });
        ShowNotice(QStringLiteral("Вы неправдиво отвечали на вопросы"));
        QVERIFY(closer.Fired());
    }

    void centredAndNoWiderThanHalfTheScreen()
    {
        const QString longText = QStringLiteral("Вы неправдиво отвечали на вопросы ").repeated(60);
        QRect geometry;
        QRect screen;
        int labelWidth = 0;
        ModalCloser closer([&](QWidget* modal) {
            geometry = modal->frameGeometry();
            screen = modal->screen()->geometry();
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (label->text() == longText)
                    labelWidth = label->width();
            modal->close();
        });
        ShowNotice(longText);
        QVERIFY(closer.Fired());
        QVERIFY(labelWidth > 0);
        QVERIFY2(labelWidth <= screen.width() / 2, qPrintable(QString::number(labelWidth)));
        QVERIFY(qAbs(geometry.center().x() - screen.center().x()) <= 2);
        QVERIFY(qAbs(geometry.center().y() - screen.center().y()) <= 2);
    }

    void blocksOtherWindows()
    {
        QWidget other;
        auto* button = new QPushButton(QStringLiteral("press"), &other);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QSignalSpy presses(button, &QPushButton::clicked);
        ModalCloser closer([&](QWidget* modal) {
            // Through the window system, as a real click arrives.
            QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
            modal->close();
        });
        ShowNotice(QStringLiteral("Вы неправдиво отвечали на вопросы"));
        QVERIFY(closer.Fired());
        QCOMPARE(presses.count(), 0);
        // The same click arrives once the notice is gone.
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        QCOMPARE(presses.count(), 1);
    }
};

QTEST_MAIN(TestNotice)
#include "tst_notice.moc"
