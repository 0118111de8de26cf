// The information window: its layout and text, that "?" opens it modally from
// any state of the test and leaves that state alone, the ways it closes, and
// that many openings leave nothing behind.

#include "Unit1.h"
#include "Unit2.h"
#include "controls/text.h"
#include "forms/form2.h"
#include "modal.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Pairs the test's own state with what the widgets show, so a change to either is caught even if
// the other still agrees.
struct Snapshot {
    TTestState state;
    QString label1, label4, label6, button1;
    bool groupVisible, groupEnabled, button1Enabled;
    int answer;

    // isVisible() is true only while the form itself is on screen too, so both snapshots have to
    // be taken with the form shown, as init() leaves it.
    static Snapshot Of(const TForm1& form)
    {
        return {form.TestState(),
                form.Label1->text(),
                form.Label4->text(),
                form.Label6->text(),
                form.Button1->text(),
                form.RadioGroup1->isVisible(),
                form.RadioGroup1->isEnabled(),
                form.Button1->isEnabled(),
                form.RadioGroup1->ItemIndex()};
    }

    bool operator==(const Snapshot& other) const
    {
        // Fields are compared exactly, without tolerance, since nothing should be recalculated. A
        // field added to TTestState goes unnoticed until it is listed here.
        auto values = [](const TTestState& s) {
            return std::tuple(s.Step, s.QuestionNo, s.PendingAnswer, s.RunningTotal, s.Choleric, s.Sanguine,
                              s.Phlegmatic, s.Melancholic);
        };
        return values(state) == values(other.state) &&
               std::tie(label1, label4, label6, button1, groupVisible, groupEnabled, button1Enabled, answer) ==
                   std::tie(other.label1, other.label4, other.label6, other.button1, other.groupVisible,
                            other.groupEnabled, other.button1Enabled, other.answer);
    }
};

// Presses "?" and lets `act` handle the information window once it is up.
bool OpenInformation(TForm1& form, std::function<void(TForm2&)> act)
{
    // The closer has to exist before the click, because act must run while the window that the
    // click opens is still up. The functions passed in as act close the window themselves.
    ModalCloser closer([&](QWidget* modal) {
        auto* window = dynamic_cast<TForm2*>(modal);
        // A failed QVERIFY leaves only this lambda: act is skipped and the test is marked as
        // failed, but OpenInformation() goes on.
        QVERIFY(window);
        act(*window);
    });
    QTest::mouseClick(form.Button3, Qt::LeftButton, {}, form.Button3->rect().center());
    return closer.Fired();
}

void CloseByButton(TForm2& window)
{
    QTest::mouseClick(window.Button1, Qt::LeftButton, {}, window.Button1->rect().center());
}

} // namespace

class TestInformationWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and each data row, so no test
    // starts from a form that another one has advanced.
    void init()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The form is a top-level widget itself and would be counted if it still existed. Hidden
        // windows count as well, so one that was closed but not deleted fails here.
        form.reset();
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left behind");
    }

    void layout()
    {
        QRect geometry, image, button, label;
        QString title, buttonText;
        Qt::WindowFlags flags;
        bool modal = false;
        // The values are copied out and compared after closing, because a failed QCOMPARE in the
        // lambda would return before CloseByButton() and leave the window up.
        QVERIFY(OpenInformation(*form, [&](TForm2& window) {
            title = window.windowTitle();
            geometry = QRect(window.pos(), window.size());
            image = window.Image1->geometry();
            button = window.Button1->geometry();
            buttonText = window.Button1->text();
            label = window.Label1->geometry();
            flags = window.windowFlags();
            modal = window.isModal();
            CloseByButton(window);
        }));
        QCOMPARE(title, QStringLiteral("\"Ливандра\""));
        QCOMPARE(geometry, QRect(461, 311, 300, 464));
        QCOMPARE(image, QRect(0, 0, 300, 464));
        QCOMPARE(button, QRect(212, 424, 75, 25));
        QCOMPARE(buttonText, QStringLiteral("Выход"));
        QCOMPARE(label.topLeft(), QPoint(18, 8));
        QVERIFY(modal);
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    }

    void referenceTextStructure()
    {
        const QStringList lines = FromUtf8(forms::form2::ReferenceText).split('\r');
        QCOMPARE(lines.size(), 31);
        for (int i = 0; i < lines.size(); ++i) {
            // Indexes count from 0, so the empty lines are the 8th, 14th, 20th and 26th: seven
            // lines of introduction, four sections of five and four separators, 7 + 20 + 4 = 31.
            // split() keeps empty parts, or the separators would be lost.
            const bool separator = i == 7 || i == 13 || i == 19 || i == 25;
            if (separator) {
                QVERIFY2(lines[i].isEmpty(), qPrintable(QString::number(i + 1)));
            } else {
                QVERIFY2(lines[i].size() >= 9 && lines[i].size() <= 53,
                         qPrintable(QStringLiteral("line %1 has %2 characters").arg(i + 1).arg(lines[i].size())));
            }
        }
        QVERIFY(lines[0].startsWith(QStringLiteral("Следует  иметь в  виду")));
        QVERIFY(lines[8].startsWith(QStringLiteral("ХОЛЕРИК  -  ")));
        QVERIFY(lines[14].startsWith(QStringLiteral("САНГВИНИК  -  ")));
        QVERIFY(lines[20].startsWith(QStringLiteral("ФЛЕГМАТИК. ")));
        QVERIFY(lines[26].startsWith(QStringLiteral("МЕЛАНХОЛИК -  ")));
        QVERIFY(!FromUtf8(forms::form2::ReferenceText).contains('\n'));
        // 31 lines of 13 px from 8 end at 411, above the button.
        TForm2 window;
        // The window is not shown here, so the label must have its full height from construction
        // on. The button starts at 424, 13 px further down.
        QCOMPARE(window.Label1->y() + window.Label1->height(), 411);
    }

    void stateIsUntouched_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("answer");
        QTest::newRow("introduction") << 0 << -1;
        QTest::newRow("statement awaiting its answer") << 1 << -1;
        QTest::newRow("statement answered") << 5 << 0;
        QTest::newRow("last statement answered") << 80 << 1;
        // One press starts the test and 80 more take it past the 80 statements, hence 81.
        QTest::newRow("result") << 81 << -1;
    }

    void stateIsUntouched()
    {
        QFETCH(int, presses);
        QFETCH(int, answer);
        for (int press = 0; press < presses; ++press) {
            // Press 0 starts the test, when there is nothing to answer yet. Later ones need a
            // choice first, because click() does nothing on a disabled button. Odd presses take
            // "нет", even ones "да": 5 presses answer нет, да, нет, да and stop at statement 5.
            // The 40 yes answers of the longest row keep it clear of the notice for an all-no
            // pass.
            if (press > 0)
                form->RadioGroup1->Item(press % 2)->click();
            form->Button1->click();
        }
        if (answer >= 0)
            form->RadioGroup1->Item(answer)->click();
        const Snapshot before = Snapshot::Of(*form);
        QVERIFY(OpenInformation(*form, CloseByButton));
        QVERIFY(Snapshot::Of(*form) == before);
    }

    void mainWindowTakesNoInputWhileOpen()
    {
        // The options must be visible and enabled first, or a click that changes nothing would
        // prove nothing.
        form->Button1->click();
        QSignalSpy exits(form->Button2, &QPushButton::clicked);
        QSignalSpy options(form->RadioGroup1->Item(0), &QRadioButton::toggled);
        QVERIFY(OpenInformation(*form, [&](TForm2& window) {
            QCOMPARE(QApplication::activeModalWidget(), &window);
            // Through the window system, as a real click arrives, so that
            // modality applies.
            auto clickAt = [&](QWidget* target, QPoint point) {
                QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, target->mapTo(form.get(), point));
            };
            clickAt(form->Button2, form->Button2->rect().center());
            clickAt(form->RadioGroup1->Item(0), QPoint(8, 10));
            CloseByButton(window);
        }));
        QCOMPARE(exits.count(), 0);
        QCOMPARE(options.count(), 0);
        QVERIFY(form->isVisible());
        // Once it is closed the same click reaches the answers.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->RadioGroup1->Item(0)->mapTo(form.get(), QPoint(8, 10)));
        // Shows that the point does hit the option, so the zero counts above come from modality
        // and not from a miss.
        QCOMPARE(options.count(), 1);
    }

    void closesByEscapeAndCloseBox_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }

    void closesByEscapeAndCloseBox()
    {
        QFETCH(bool, escape);
        QVERIFY(OpenInformation(*form, [&](TForm2& window) {
            if (escape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.close();
        }));
        // OpenInformation() reports that a window came up; this is the check that it went away.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void keyboardReachesExit()
    {
        QVERIFY(OpenInformation(*form, [&](TForm2& window) {
            QCOMPARE(window.focusWidget(), window.Button1);
            QTest::keyClick(window.Button1, Qt::Key_Space);
        }));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void enlargingLeavesPictureAndButton()
    {
        QRect image, button;
        QVERIFY(OpenInformation(*form, [&](TForm2& window) {
            window.showMaximized();
            window.resize(900, 800);
            // Lets pending resize and layout events run, or the old geometry might be read and the
            // test pass for nothing.
            QApplication::processEvents();
            image = window.Image1->geometry();
            button = window.Button1->geometry();
            window.close();
        }));
        QCOMPARE(image, QRect(0, 0, 300, 464));
        QCOMPARE(button, QRect(212, 424, 75, 25));
    }

    void manyOpeningsLeaveNothingBehind()
    {
        // One opening first, so that whatever is made once per program is made.
        QVERIFY(OpenInformation(*form, CloseByButton));
        // allWidgets() counts children too, so a single label left per opening would show as 1000
        // extra; the top-level count sees only whole windows.
        const auto widgets = QApplication::allWidgets().size();
        const auto windows = QApplication::topLevelWidgets().size();
        QString firstText;
        for (int opening = 0; opening < 1000; ++opening) {
            QString text;
            QVERIFY(OpenInformation(*form, [&](TForm2& window) {
                text = window.Label1->text();
                CloseByButton(window);
            }));
            if (opening == 0)
                firstText = text;
            QCOMPARE(text, firstText);
        }
        QCOMPARE(QApplication::allWidgets().size(), widgets);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }
};

QTEST_MAIN(TestInformationWindow)
#include "tst_information_window.moc"
