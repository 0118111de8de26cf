// The modal notice: its looks, the three ways to dismiss it, that a double
// click cannot dismiss it, its place and width on the screen, and that it
// blocks the program's other windows.

#include "modal.h"
#include "notice.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int Hour = 3'600'000;

// Sets the system's double-click time for a test and puts it back after.
class DoubleClickInterval {
public:
    explicit DoubleClickInterval(int milliseconds) : saved_(QApplication::doubleClickInterval())
    {
        QApplication::setDoubleClickInterval(milliseconds);
    }
    ~DoubleClickInterval() { QApplication::setDoubleClickInterval(saved_); }
    DoubleClickInterval(const DoubleClickInterval&) = delete;
    DoubleClickInterval& operator=(const DoubleClickInterval&) = delete;

private:
    int saved_;
};

} // namespace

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

    // However soon after it opened: only the mouse is held back.
    void dismissedBy()
    {
        QFETCH(int, way);
        const DoubleClickInterval longAgo(Hour);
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

    // The second click of a double click on the advance button lands on the
    // notice's button: within the double-click time it does not dismiss the
    // notice; a click after that time does.
    void buttonTakesNoClickWithinTheDoubleClickTime()
    {
        bool keptOpen = false;
        bool dismissedLater = false;
        {
            const DoubleClickInterval interval(Hour);
            ModalCloser closer([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                QAbstractButton* ok = box->buttons().first();
                QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                keptOpen = box->isVisible();
                // As if the double-click time had passed since the notice opened.
                QApplication::setDoubleClickInterval(0);
                QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                dismissedLater = !box->isVisible();
            });
            ShowNotice(QStringLiteral("Вы неправдиво отвечали на вопросы"));
            QVERIFY(closer.Fired());
        }
        QVERIFY(keptOpen);
        QVERIFY(dismissedLater);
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
