// Every text the labels show fits inside its window with the font actually
// used, ink included, and ends above whatever lies below it. Run at scale 1
// and again at scale factor 2, where nothing may be clipped either.

#include "Unit1.h"
#include "Unit2.h"
#include "controls/text.h"
#include "forms/form2.h"
#include "questionnaire/scoring.h"
#include "questionnaire/statement_bank.h"
#include "questionnaire/test_flow.h"

#include <QTest>

namespace {

enum class Where { MainLabel1, MainLabel4, InformationLabel1 };

} // namespace

class TestTextFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fits_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bottomLimit");

        // Label1 of the main window ends above the prompt "Вы:" at 56.
        QTest::newRow("introduction")
            << int(Where::MainLabel1)
            << QStringLiteral("Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее "
                              "конкрет-\rному человеку")
            << 56;
        QTest::newRow("instruction") << int(Where::MainLabel1) << FromUtf8(questionnaire::InstructionText) << 56;
        // Statements end above the answer group at 137.
        for (int n = 1; n <= questionnaire::StatementCount; ++n)
            QTest::addRow("statement %d", n)
                << int(Where::MainLabel4) << FromUtf8(questionnaire::StatementText(n)) << 137;
        // The result reaches down to the group's top edge; the group is hidden then.
        const double shares[] = {100, 33.3, 18.7, 81.2, 56.2, 43.7, 0};
        for (double share : shares) {
            TTestState state;
            state.Choleric = state.Sanguine = state.Phlegmatic = state.Melancholic = share;
            for (const char* separator : {",", "."})
                QTest::addRow("result %g%s", share, separator)
                    << int(Where::MainLabel4) << FromUtf8(questionnaire::ResultText(state, separator)) << 137;
        }
        // The reference text ends above the information window's button at 424.
        QTest::newRow("reference") << int(Where::InformationLabel1) << FromUtf8(forms::form2::ReferenceText) << 424;
    }

    void fits()
    {
        QFETCH(int, where);
        QFETCH(QString, text);
        QFETCH(int, bottomLimit);

        TForm1 form1;
        TForm2 form2;
        QWidget* window = where == int(Where::InformationLabel1) ? static_cast<QWidget*>(&form2) : &form1;
        TLabel* label = where == int(Where::MainLabel1)   ? form1.Label1
                        : where == int(Where::MainLabel4) ? form1.Label4
                                                          : form2.Label1;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        label->SetCaption(text);

        const QRect area = label->geometry();
        QVERIFY2(area.right() < window->width(),
                 qPrintable(QStringLiteral("right edge %1, window %2").arg(area.right()).arg(window->width())));
        QVERIFY2(area.top() + area.height() <= bottomLimit,
                 qPrintable(QStringLiteral("bottom %1, limit %2").arg(area.top() + area.height()).arg(bottomLimit)));

        // Ink of every line, measured on the label's own device, lies inside the label.
        const QFontMetricsF metrics(label->font(), label);
        const QStringList lines = text.split('\r');
        QCOMPARE(area.height(), lines.size() * 13);
        const qreal ascent = QFontMetrics(label->font()).ascent();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            const QRectF ink = metrics.tightBoundingRect(lines[i]).translated(0, ascent + 13.0 * qreal(i));
            QVERIFY2(QRectF(0, 0, area.width(), area.height()).contains(ink),
                     qPrintable(QStringLiteral("line %1 \"%2\": ink %3,%4 %5x%6 outside %7x%8")
                                    .arg(i + 1)
                                    .arg(lines[i])
                                    .arg(ink.x())
                                    .arg(ink.y())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
