// The main window as the user meets it: its layout, the states of the test as
// the window shows them, whole passes by mouse and by keyboard, the notice,
// focus, accessibility and the background picture.

#include "Unit1.h"
#include "application.h"
#include "modal.h"
#include "questionnaire/statement_bank.h"

#include <QAccessible>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <memory>

namespace {

// StatementText() gives a string_view, which need not end in a zero byte, so its size is passed
// along. Statements are numbered from 1, not 0.
QString Statement(int n)
{
    const std::string_view text = questionnaire::StatementText(n);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// '\r' is the line break in these texts, and text() is expected to give it back unchanged; the
// accessible names have '\n' in its place.
const QString Instruction =
    QStringLiteral("Отметьте те качества темперамента, указанные\rниже, которые для Вас обычны, повседневны");
const QString Introduction = QStringLiteral(
    "Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее конкрет-\rному человеку");

// Read from the palette instead of being a fixed colour, so that the comparisons hold under
// whatever style the tests run.
QColor ButtonFace(const QWidget& widget)
{
    return widget.palette().color(QPalette::Button);
}

// Clicks where a user would: on the option's round indicator.
void ClickOption(TForm1& form, int index)
{
    // Index 0 is "да" and 1 is "нет". A radio button ignores a click that misses both its
    // indicator and its text, so the middle of a wide option might choose nothing.
    QRadioButton* option = form.RadioGroup1->Item(index);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

void ClickButton(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The answers of a pass, one letter per statement: 'y' for yes, 'n' for no.
template <typename IsYes> QString Answers(IsYes isYes)
{
    // Asks isYes for 1 to StatementCount in order, so the answer to statement n ends up at index n
    // - 1. IsYes() reads it back with the same shift.
    QString answers;
    for (int n = 1; n <= questionnaire::StatementCount; ++n)
        answers += isYes(n) ? 'y' : 'n';
    return answers;
}

bool IsYes(const QString& answers, int n)
{
    return answers.at(n - 1) == 'y';
}

// Answers statement after statement by mouse.
void AnswerAll(TForm1& form, const QString& answers)
{
    // Expects statement 1 on show, so Start() or "Сначала" comes first, and leaves the result on
    // show. Answers without a single yes would end in the modal notice instead, which needs a
    // ModalCloser set up beforehand to dismiss it.
    for (int n = 1; n <= questionnaire::StatementCount; ++n) {
        ClickOption(form, IsYes(answers, n) ? 0 : 1);
        ClickButton(form.Button1);
    }
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

    // Button1 is start, next, result and restart in one, told apart by its caption, so this click
    // means "start" only on a form still in its introduction.
    void Start() { ClickButton(form->Button1); }

    // A whole pass by keyboard alone, from "Старт" to the result: the focus
    // follows the test and never reaches "Выход", not even for a moment.
    void AnswerByKeyboard(const QString& answers)
    {
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // form has to be active before a key can be sent to the focus.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        bool exitFocused = false;
        // Disabling the focused button makes Qt hand the focus to the next widget in the chain,
        // which after Button1 is Button2. Watching focusChanged catches even such a brief stop,
        // which a check after the step would miss.
        const QMetaObject::Connection watch =
            connect(qApp, &QApplication::focusChanged, this,
                    [&](QWidget*, QWidget* now) { exitFocused |= now == form->Button2; });
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // "Старт"

        for (int n = 1; n <= questionnaire::StatementCount; ++n) {
            // The advance disabled the button under the focus: the focus is on
            // the answers now.
            QCOMPARE(QApplication::focusWidget(), form->RadioGroup1->Item(0));
            QCOMPARE(form->Label6->text(), QStringLiteral("Ворос №%1").arg(n));
            if (!IsYes(answers, n))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // moves to "нет" without choosing
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            // Tab passes over disabled widgets, so with Button1 still disabled the next Tab would
            // skip it and land on "Выход".
            QVERIFY(form->Button1->isEnabled());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->Button1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        disconnect(watch);
        QVERIFY(!exitFocused);
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        QCOMPARE(form->Button1->text(), QStringLiteral("Сначала"));
    }

private Q_SLOTS:
    void init()
    {
        // The default locale belongs to the whole program and answersGiveTheResultText() changes
        // it, so it is set again before each test. The result depends on it: 18,7 or 18.7.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The form has to go first, being a top-level widget itself. topLevelWidgets() lists
        // hidden windows too, so a notice closed but not deleted would be found.
        form.reset();
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left behind");
    }

    void window()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("\"Ливандра\""));
        QCOMPARE(form->size(), QSize(294, 220));
        QCOMPARE(form->pos(), QPoint(465, 311));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // The form's background has the button colour, which is why
        // pictureFillsAndFollowsTheWindow() can look for ButtonFace() where the picture does not
        // reach.
        QCOMPARE(form->palette().color(QPalette::Window), ButtonFace(*form));
        QVERIFY(!form->windowIcon().isNull());
    }

    void layout_data()
    {
        // Rows carry names and not pointers, because Qt Test fills the table before init() has
        // made the form, and each row then gets a new one.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(16, 137, 113, 73);
        QTest::newRow("Button1") << "Button1" << QRect(212, 152, 75, 25);
        QTest::newRow("Button2") << "Button2" << QRect(212, 184, 75, 25);
        QTest::newRow("Button3") << "Button3" << QRect(272, 4, 20, 20);
        QTest::newRow("Image1") << "Image1" << QRect(0, 0, 294, 220);
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        const std::map<QString, QWidget*> controls = {{"RadioGroup1", form->RadioGroup1},
                                                      {"Button1", form->Button1},
                                                      {"Button2", form->Button2},
                                                      {"Button3", form->Button3},
                                                      {"Image1", form->Image1}};
        QCOMPARE(controls.at(name)->geometry(), geometry);
    }

    void labelsAndTheirLooks()
    {
        QCOMPARE(form->Label1->pos(), QPoint(16, 16));
        QCOMPARE(form->Label4->pos(), QPoint(16, 72));
        QCOMPARE(form->Label6->pos(), QPoint(160, 56));
        QCOMPARE(form->Label3->pos(), QPoint(16, 56));
        QCOMPARE(form->Label3->text(), QStringLiteral("Вы:"));

        for (TLabel* label : {form->Label1, form->Label4, form->Label6, form->Label3}) {
            // QFontInfo tells which font is really used, not which one was asked for, so the
            // outcome depends on the fonts installed and either of two families is accepted.
            const QFontInfo font(label->font());
            QVERIFY2(font.family() == "Liberation Sans" || font.family() == "MS Sans Serif", qPrintable(font.family()));
            QCOMPARE(font.pixelSize(), 11);
            QVERIFY(!label->autoFillBackground());
        }
        QVERIFY(!form->Label1->font().bold());
        QVERIFY(form->Label6->font().bold());
        QVERIFY(form->Label3->font().bold());
        QCOMPARE(form->Label6->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(form->Label3->palette().color(QPalette::WindowText), QColor(0, 0, 255));

        QCOMPARE(form->RadioGroup1->title(), QStringLiteral(" Вариант ответа  "));
        QCOMPARE(form->RadioGroup1->Item(0)->text(), QStringLiteral("да"));
        QCOMPARE(form->RadioGroup1->Item(1)->text(), QStringLiteral("нет"));
        QCOMPARE(form->Button2->text(), QStringLiteral("Выход"));
        QCOMPARE(form->Button3->text(), QStringLiteral("?"));
        for (QPushButton* button : {form->Button1, form->Button2, form->Button3})
            QVERIFY(!button->isDefault() && !button->autoDefault());
    }

    void stackingAndTabOrder()
    {
        // The announcement lies beneath the picture, where nobody sees it.
        const QList<QWidget*> expected = {form->Announcement, form->Image1, form->Label1,      form->Label4,
                                          form->Label6,       form->Label3, form->RadioGroup1, form->Button1,
                                          form->Button2,      form->Button3};
        // Children come in stacking order, the lowest first, so the comparison covers both which
        // widgets there are and which lies over which. A widget added to the form has to be put in
        // its place in this list.
        QCOMPARE(form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), expected);

        QWidget* option = form->RadioGroup1->Item(1);
        // The chain also runs through hidden and disabled widgets, so it can be checked in the
        // introduction, where the answers are hidden. Tab follows this order, and
        // AnswerByKeyboard() depends on it.
        QCOMPARE(option->nextInFocusChain(), form->Button1);
        QCOMPARE(form->Button1->nextInFocusChain(), form->Button2);
        QCOMPARE(form->Button2->nextInFocusChain(), form->Button3);
    }

    void introductionState()
    {
        QCOMPARE(form->Label1->text(), Introduction);
        QVERIFY(form->Label1->isVisible());
        QVERIFY(form->Label3->isHidden());
        QVERIFY(form->Label6->isVisible());
        QVERIFY(form->Label6->text().isEmpty());
        QVERIFY(form->Label4->text().isEmpty());
        QVERIFY(form->RadioGroup1->isHidden());
        QVERIFY(!form->RadioGroup1->isEnabled());
        QCOMPARE(form->Button1->text(), QStringLiteral("Старт"));
        QVERIFY(form->Button1->isEnabled());
    }

    void statementStates()
    {
        Start();
        // Statements 3, 6 and so on up to 78 are answered yes, which makes 26: enough for the pass
        // to end in the result and not in the notice.
        for (int k = 1; k <= questionnaire::StatementCount; ++k) {
            // shown, no choice yet
            QCOMPARE(form->Label1->text(), Instruction);
            QVERIFY(form->Label3->isVisible() && form->Label6->isVisible());
            QCOMPARE(form->Label6->text(), QStringLiteral("Ворос №%1").arg(k));
            QCOMPARE(form->Label4->text(), Statement(k));
            QVERIFY(form->RadioGroup1->isVisible() && form->RadioGroup1->isEnabled());
            QCOMPARE(form->RadioGroup1->ItemIndex(), -1);
            QVERIFY(!form->Button1->isEnabled());
            QCOMPARE(form->Button1->text(), k < 80 ? QStringLiteral("Далее") : QStringLiteral("Результат"));
            // answered
            ClickOption(*form, k % 3 == 0 ? 0 : 1);
            QCOMPARE(form->RadioGroup1->ItemIndex(), k % 3 == 0 ? 0 : 1);
            QVERIFY(form->Button1->isEnabled());
            ClickButton(form->Button1);
        }
        // result
        QVERIFY(form->Label1->isHidden() && form->Label3->isHidden() && form->Label6->isHidden());
        QVERIFY(form->RadioGroup1->isHidden());
        QCOMPARE(form->Button1->text(), QStringLiteral("Сначала"));
        QVERIFY(form->Button1->isEnabled());
        QVERIFY(form->Label4->text().startsWith(QStringLiteral("Ваш темперамет:\rна ")));
    }

    // Answers given by mouse or by keyboard alone, under a regional setting,
    // give the result text; "Сначала" begins a pass that knows nothing of the
    // one before.
    void answersGiveTheResultText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("earlierPass"); // answered first, then "Сначала"; empty for none
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("expected");
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // 7, 5, 4 and 4 yes answers in the four blocks.
        const QString blocks7544 = Answers([](int n) {
            const std::array<int, 4> yesPerBlock = {7, 5, 4, 4};
            // Blocks are 20 statements long. For n = 21, (n - 1) / 20 = 1 picks the second block
            // and (n - 1) % 20 = 0 is below 5: yes. For n = 26 the remainder is 5: no.
            return (n - 1) % 20 < yesPerBlock[static_cast<std::size_t>((n - 1) / 20)];
        });
        // 3 of 16 yes answers in block 1 is 18.75%, an exact half: it goes down.
        const QString halves = Answers([](int n) { return n <= 3 || (n > 20 && n <= 33); });
        // 7 + 5 + 4 + 4 = 20 yes answers in all, so 7 / 20 = 35%, 5 / 20 = 25% and 4 / 20 = 20%.
        // Shares are of the yes answers given, not of a block's 20 statements.
        QTest::newRow("mouse, whole shares")
            << "mouse" << russian << QString() << blocks7544
            << QStringLiteral("Ваш темперамет:\rна 35% холерический\rна 25% сангвинический\r"
                              "на 20% флегматический\rна 20% меланхолический");
        // The second pass has one yes, at statement 21, the first of block 2. It gives 100% only
        // if nothing of the first pass remains; with the 20 earlier yes answers kept, block 2
        // would get 6 / 21.
        QTest::newRow("mouse, second pass")
            << "mouse" << russian << blocks7544 << Answers([](int n) { return n == 21; })
            << QStringLiteral("Ваш темперамет:\rна 0% холерический\rна 100% сангвинический\r"
                              "на 0% флегматический\rна 0% меланхолический");
        // 3 + 13 = 16 yes answers: 3 / 16 = 18.75% becomes 18.7 and 13 / 16 = 81.25% becomes 81.2,
        // so the shares add up to 99.9. Rounding half to even would give 18.8 for the first.
        QTest::newRow("mouse, Russian separator")
            << "mouse" << russian << QString() << halves
            << QStringLiteral("Ваш темперамет:\rна 18,7% холерический\rна 81,2% сангвинический\r"
                              "на 0% флегматический\rна 0% меланхолический");
        QTest::newRow("mouse, English separator")
            << "mouse" << english << QString() << halves
            << QStringLiteral("Ваш темперамет:\rна 18.7% холерический\rна 81.2% сангвинический\r"
                              "на 0% флегматический\rна 0% меланхолический");
        // Odd statements yes: 10 in each block.
        QTest::newRow("keyboard alone") << "keyboard" << russian << QString()
                                        << Answers([](int n) { return n % 2 == 1; })
                                        << QStringLiteral(
                                               "Ваш темперамет:\rна 25% холерический\rна 25% сангвинический\r"
                                               "на 25% флегматический\rна 25% меланхолический");
    }

    void answersGiveTheResultText()
    {
        QFETCH(QString, input);
        QFETCH(QLocale, locale);
        QFETCH(QString, earlierPass);
        QFETCH(QString, answers);
        QFETCH(QString, expected);
        // The form that init() made was built under the Russian default, so the locale is changed
        // first and the form is then built anew.
        QLocale::setDefault(locale);
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));

        if (input == "keyboard") {
            AnswerByKeyboard(answers);
            // A failed check inside AnswerByKeyboard() returns only from that function, so the
            // test has to ask whether it may go on.
            if (QTest::currentTestFailed())
                return;
        } else {
            Start();
            if (!earlierPass.isEmpty()) {
                AnswerAll(*form, earlierPass);
                QCOMPARE(form->Button1->text(), QStringLiteral("Сначала"));
                ClickButton(form->Button1);
                // "Сначала" leads straight to statement 1 and not to the introduction, so there is
                // no second Start().
                QCOMPARE(form->Label4->text(), Statement(1));
                QCOMPARE(form->Label6->text(), QStringLiteral("Ворос №1"));
                QCOMPARE(form->Button1->text(), QStringLiteral("Далее"));
                QCOMPARE(form->TestState().RunningTotal, 0.0);
            }
            AnswerAll(*form, answers);
        }
        QCOMPARE(form->Label4->text(), expected);
        QCOMPARE(form->Label4->Lines().size(), 5);
        if (input == "keyboard") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // "Сначала"
            QCOMPARE(form->Label4->text(), Statement(1));
            QCOMPARE(QApplication::focusWidget(), form->RadioGroup1->Item(0));
        }
    }

    void allNoPassShowsNoticeThenStartsAgain()
    {
        Start();
        // Stops after statement 79. The last answer is given below, and the button is pressed only
        // when the closer is in place, since that press opens the notice.
        for (int n = 1; n < questionnaire::StatementCount; ++n) {
            ClickOption(*form, 1);
            ClickButton(form->Button1);
        }
        ClickOption(*form, 1);

        QString title, text, behindNotice, buttonBehindNotice;
        // Starts as true so that the check for a missing icon fails if the callback does not get
        // to set it.
        bool hadIcon = true;
        QStringList buttons;
        TTestState stateBehindNotice;
        QWidget* focusBehindNotice = nullptr;
        // Everything is copied while the notice is up, because the form moves on to a new pass as
        // soon as the notice is dismissed and the state behind it is gone.
        ModalCloser closer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            hadIcon = box->icon() != QMessageBox::NoIcon;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            behindNotice = form->Label4->text();
            buttonBehindNotice = form->Button1->text();
            stateBehindNotice = form->TestState();
            focusBehindNotice = form->focusWidget();
            // With a single button, Escape counts as pressing it, so the notice closes as it would
            // by "OK".
            QTest::keyClick(box, Qt::Key_Escape);
        });
        ClickButton(form->Button1);
        QVERIFY(closer.Fired());

        QCOMPARE(title, QStringLiteral("\"Ливандра\""));
        QCOMPARE(text, QStringLiteral("Вы неправдиво отвечали на вопросы"));
        QVERIFY(!hadIcon);
        QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(behindNotice, Statement(80));
        QCOMPARE(buttonBehindNotice, QStringLiteral("Результат"));
        // The flow waits for the dismissal: the pass it ended, and no control
        // of the window given the focus (the window itself holds it).
        QCOMPARE(stateBehindNotice.Step, 81);
        // Each no counts as 0.0, so after 80 of them the total is still 0.
        QCOMPARE(stateBehindNotice.RunningTotal, 0.0);
        QCOMPARE(focusBehindNotice, static_cast<QWidget*>(form.get()));

        // Once the notice is dismissed, a new pass, with nothing kept.
        QCOMPARE(form->Label4->text(), Statement(1));
        QCOMPARE(form->Label6->text(), QStringLiteral("Ворос №1"));
        QCOMPARE(form->Button1->text(), QStringLiteral("Далее"));
        QVERIFY(!form->Button1->isEnabled());
        QVERIFY(form->RadioGroup1->isVisible() && form->RadioGroup1->isEnabled());
        QCOMPARE(form->RadioGroup1->ItemIndex(), -1);
        QCOMPARE(form->TestState().RunningTotal, 0.0);
        QCOMPARE(form->TestState().Step, 1);
        QCOMPARE(form->focusWidget(), form->RadioGroup1->Item(0));
    }

    void answerGroupForwardsEveryClickOnAnOption()
    {
        int reports = 0;
        // The handler is wrapped, not replaced: the flow still gets each report, so that its state
        // can be checked next to the count.
        auto forward = form->RadioGroup1->OnClick;
        form->RadioGroup1->OnClick = [&](int index) {
            ++reports;
            forward(index);
        };
        Start();
        // The frame and its caption are no choice.
        QTest::mouseClick(form->RadioGroup1, Qt::LeftButton, {}, QPoint(60, 4));
        QTest::mouseClick(form->RadioGroup1, Qt::LeftButton, {}, QPoint(100, 65));
        QCOMPARE(reports, 0);
        QVERIFY(!form->Button1->isEnabled());

        ClickOption(*form, 0);
        QCOMPARE(reports, 1);
        QCOMPARE(form->TestState().PendingAnswer, 1.0);
        ClickOption(*form, 0); // already chosen: passed on, and the flow takes it as no choice
        QCOMPARE(reports, 2);
        QCOMPARE(form->RadioGroup1->ItemIndex(), 0);
        QCOMPARE(form->TestState().PendingAnswer, 1.0);
        ClickOption(*form, 1); // yes, then no: no counts
        QCOMPARE(reports, 3);
        QCOMPARE(form->TestState().PendingAnswer, 0.0);

        // A screen reader toggles an option without a click.
        QAccessible::queryAccessibleInterface(form->RadioGroup1->Item(0))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());
        // The toggle counts like a click, although no mouse event took place; a handler tied to
        // mouse clicks alone would leave the count at 3.
        QCOMPARE(reports, 4);
        QCOMPARE(form->TestState().PendingAnswer, 1.0);

        ClickButton(form->Button1); // the flow clears the group: no report
        // Clearing the choice changes an option's checked state too. If that were reported, the
        // flow could take it as an answer to the statement just shown and enable the button.
        QCOMPARE(reports, 4);
        QCOMPARE(form->RadioGroup1->ItemIndex(), -1);
        QVERIFY(!form->Button1->isEnabled());
        // The same option is a new choice for the next statement.
        ClickOption(*form, 0);
        QCOMPARE(reports, 5);
        QVERIFY(form->Button1->isEnabled());
    }

    // Enter, like Space, presses the button that has the focus: "Старт",
    // "Выход" (which ends the program) and "?", reached by Tab.
    void enterAndSpacePressTheFocusedButton_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        // The number of Tabs follows the focus chain Button1, Button2, Button3; the answers are
        // hidden in the introduction and take no Tab. Three buttons and three keys make nine rows.
        for (const auto& [name, tabs] : {std::pair{"Старт", 0}, std::pair{"Выход", 1}, std::pair{"?", 2}}) {
            QTest::addRow("Return on %s", name) << tabs << int(Qt::Key_Return);
            QTest::addRow("keypad Enter on %s", name) << tabs << int(Qt::Key_Enter);
            QTest::addRow("Space on %s", name) << tabs << int(Qt::Key_Space);
        }
    }

    void enterAndSpacePressTheFocusedButton()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->Button1);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* button = dynamic_cast<TButton*>(QApplication::focusWidget());
        QVERIFY(button);
        QSignalSpy presses(button, &QAbstractButton::clicked);
        // Has to be in place before the key press. Only "?" opens a window, so for the other two
        // buttons there is nothing to close, and Fired() is asked in that one case.
        ModalCloser closer([](QWidget* modal) { modal->close(); }); // the information window
        const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(button, static_cast<Qt::Key>(key), modifiers);
        QCOMPARE(presses.count(), 1);
        if (button == form->Button1)
            QCOMPARE(form->Label6->text(), QStringLiteral("Ворос №1"));
        else if (button == form->Button2)
            QVERIFY(!form->isVisible());
        else
            QVERIFY(closer.Fired());
    }

    // With the focus elsewhere, Enter presses nothing: no button is the default.
    void enterOnAnAnswerPressesNothing()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // "Старт"
        QCOMPARE(QApplication::focusWidget(), form->RadioGroup1->Item(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // "да"
        // Without this, a disabled Button1 could be the reason why Enter does nothing.
        QVERIFY(form->Button1->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form->Label6->text(), QStringLiteral("Ворос №1"));
        QCOMPARE(form->TestState().Step, 1);
    }

    void screenReaderSeesEveryControl()
    {
        Start();
        auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        auto description = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
        };
        QCOMPARE(name(form->Label4), Statement(1).replace('\r', '\n'));
        QCOMPARE(name(form->Label6), QStringLiteral("Ворос №1"));
        QCOMPARE(name(form->Label3), QStringLiteral("Вы:"));
        QCOMPARE(name(form->Button1), QStringLiteral("Далее"));
        // While the button is disabled, its description tells a listener what to do first; once an
        // option is chosen it must be empty again.
        QCOMPARE(description(form->Button1), QStringLiteral("Выберите ответ"));
        QCOMPARE(name(form->RadioGroup1->Item(0)), QStringLiteral("да"));
        QCOMPARE(name(form->RadioGroup1->Item(1)), QStringLiteral("нет"));
        QVERIFY(name(form->RadioGroup1).contains(QStringLiteral("Вариант ответа")));
        QCOMPARE(name(form->Button3), QStringLiteral("?"));
        QVERIFY(!description(form->Button3).isEmpty());
        QVERIFY(QAccessible::queryAccessibleInterface(form->Button1)->state().disabled);

        ClickOption(*form, 0);
        QVERIFY(description(form->Button1).isEmpty());
        ClickButton(form->Button1);
        QCOMPARE(name(form->Label4), Statement(2));
        QVERIFY(QAccessible::queryAccessibleInterface(form->Label1)->state().invisible == false);
    }

    // What a screen reader speaks as the focus enters the answers is the
    // group's name: the caption, then the prompt, the statement and its
    // number (the hint on a pass's first statement). The options are not
    // labelled by the group, or the statement would come again with every
    // arrow key. The result, where the focus comes back to the advance
    // button, is announced once.
    void aListenerHearsWhatAppears()
    {
        const auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        const QString caption = QStringLiteral(" Вариант ответа  ");
        Start();
        QCOMPARE(name(form->RadioGroup1),
                 caption + QStringLiteral("\nВы: Неусидчивы, суетливы\nВорос №1\nВыберите ответ"));
        for (int index : {0, 1})
            QVERIFY(QAccessible::queryAccessibleInterface(form->RadioGroup1->Item(index))
                        ->relations(QAccessible::Label)
                        .isEmpty());
        ClickOption(*form, 0);
        ClickButton(form->Button1);
        // From the second statement on the hint is gone, and a '\r' inside the statement is '\n'
        // in the name.
        QCOMPARE(name(form->RadioGroup1),
                 caption + QStringLiteral("\nВы: ") + Statement(2).replace('\r', '\n') + QStringLiteral("\nВорос №2"));
        QVERIFY(!form->Announcement->isVisible());

        // Statement 1 was answered yes above and the rest get no, so block 1 has the only yes and
        // with it 100%.
        for (int n = 2; n <= questionnaire::StatementCount; ++n) {
            ClickOption(*form, 1);
            ClickButton(form->Button1);
        }
        QCOMPARE(form->Button1->text(), QStringLiteral("Сначала"));
        QVERIFY(form->Announcement->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(form->Announcement)->role(), QAccessible::Notification);
        QCOMPARE(name(form->Announcement), QStringLiteral("Сначала\nВаш темперамет:\nна 100% холерический\n"
                                                          "на 0% сангвинический\nна 0% флегматический\n"
                                                          "на 0% меланхолический"));
    }

    void pictureFillsAndFollowsTheWindow()
    {
        QVERIFY(form->Image1->HasPicture());
        // 300 x 225 in 294 x 220: the height decides.
        QCOMPARE(form->Image1->PictureRect(), QRect(0, 0, 293, 220));

        form->resize(600, 500);
        // The new size may arrive only through the event loop, so this waits up to two seconds
        // instead of comparing at once.
        QTRY_COMPARE_WITH_TIMEOUT(form->Image1->geometry(), QRect(0, 0, 600, 500), 2000);
        // Now the width decides: 600 / 300 = 2 is less than 500 / 225 = 2.22, which gives 600 x
        // 450 and leaves 50 px bare at the bottom. At the first size 220 / 225 was the smaller
        // factor, for a width of 293.3, cut to 293.
        QCOMPARE(form->Image1->PictureRect(), QRect(0, 0, 600, 450));
        QCOMPARE(form->Button1->geometry(), QRect(212, 152, 75, 25));
        QCOMPARE(form->RadioGroup1->geometry(), QRect(16, 137, 113, 73));
        QCOMPARE(form->Label4->pos(), QPoint(16, 72));

        const QImage shot = form->grab().toImage();
        QCOMPARE(shot.pixelColor(590, 490), ButtonFace(*form));  // below the picture
        QVERIFY(shot.pixelColor(590, 300) != ButtonFace(*form)); // on it
    }

    void damagedPictureLeavesPlainBackground()
    {
        const std::array<unsigned char, 6> truncated = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
        // Six bytes are too few for a picture, and the next case has none at all; both must come
        // back as a null image.
        QVERIFY(application::DecodePicture(truncated).isNull());
        QVERIFY(application::DecodePicture({}).isNull());

        QWidget window;
        window.resize(120, 90);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto* image = new TImage(&window, TImage::Mode::Fit, application::DecodePicture(truncated));
        image->setGeometry(window.rect());
        QVERIFY(!image->HasPicture());
        // (60, 45) is the middle of the 120 x 90 window and lies under the image, so anything
        // painted there would change the pixel.
        QCOMPARE(window.grab().toImage().pixelColor(60, 45), ButtonFace(window));
    }

    void closingEndsTheProgram()
    {
        // The event loop ends with the last window; the real program's exit is
        // checked end to end in an X server.
        QVERIFY(QApplication::quitOnLastWindowClosed());
        // The exit is tried while a statement still waits for its answer: leaving must not depend
        // on finishing the pass.
        Start();
        ClickButton(form->Button2);
        QVERIFY(!form->isVisible());
        // The one window left is the form itself, hidden but not deleted: the unique_ptr still
        // owns it and cleanup() deletes it. A second window left behind would raise the count.
        QVERIFY(QApplication::topLevelWidgets().size() == 1 && !QApplication::topLevelWidgets()[0]->isVisible());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
