// A long session in one process: a thousand whole passes of the test through
// the main window, some of them all "нет" and ended by the notice, and a
// thousand openings of the information window in between. Every pass's result
// is checked against a count of its own answers, and nothing may pile up: as
// many widgets and windows afterwards as before, and no more than 64 KiB of
// heap still in use at round 1000 than at round 50.
//
// The heap is counted, not resident memory: resident memory moves with how
// the allocator happens to lay blocks out and hands pages back, by hundreds
// of KiB from run to run, and is only reported. The count of bytes in use is
// the same in every run of the same passes, provided freed blocks really
// return to the allocator: glibc's per-thread cache keeps them counted as in
// use, so the test runs with that cache switched off
// (GLIBC_TUNABLES=glibc.malloc.tcache_count=0, set in tests/ui/CMakeLists.txt).
// Under AddressSanitizer, whose allocator glibc's count does not see, the
// sanitizer's own count of bytes in use stands in; blocks it holds back after
// they were freed do not count there.

#include "Unit1.h"
#include "Unit2.h"
#include "modal.h"
#include "questionnaire/statement_bank.h"

#include <QFile>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define LIVANDRA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIVANDRA_UNDER_ASAN 1
#endif
#endif

#ifdef LIVANDRA_UNDER_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using questionnaire::BlockCount;
using questionnaire::BlockSize;
using questionnaire::StatementCount;

constexpr int Rounds = 1000;
constexpr int SettleRounds = 50;
// Less than 70 bytes a round on average: a block of 1 KiB left behind in
// every round adds 950 KiB.
constexpr qint64 AllowedGrowthBytes = 64 * 1024;

QString Statement(int n)
{
    const std::string_view text = questionnaire::StatementText(n);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// VmRSS of this process in KiB, or -1 if it cannot be read.
qint64 ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Not readLine() in a loop on atEnd(): files under /proc report no size.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            bool ok = false;
            const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? kib : -1;
        }
    }
    return -1;
}

// Bytes of heap in use by this process, as the allocator counts them.
qint64 HeapInUseBytes()
{
#ifdef LIVANDRA_UNDER_ASAN
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    // Small and middle-sized blocks in the heap, and the large ones that have
    // pages of their own.
    return static_cast<qint64>(heap.uordblks + heap.hblkhd);
#endif
}

// Whether blocks freed by this thread go straight back to the allocator,
// which the count of bytes in use needs (see the top of this file).
bool FreedBlocksLeaveTheCount()
{
#ifdef LIVANDRA_UNDER_ASAN
    return true;
#else
    return qgetenv("GLIBC_TUNABLES").contains("glibc.malloc.tcache_count=0");
#endif
}

// A share of `yes` in `total` yes answers as the result shows it: percent to a
// tenth, an exact half going down, a comma before the tenth and no ",0". Done
// in whole numbers of thousandths of the total, away from any floating point.
QString ShareText(int yes, int total)
{
    const int tenthsTimesTotal = 1000 * yes;
    int tenths = tenthsTimesTotal / total;
    if (2 * (tenthsTimesTotal % total) > total)
        ++tenths;
    return tenths % 10 == 0 ? QString::number(tenths / 10) : QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
}

QString ExpectedResult(const std::array<int, BlockCount>& yesPerBlock)
{
    const int total = yesPerBlock[0] + yesPerBlock[1] + yesPerBlock[2] + yesPerBlock[3];
    return QStringLiteral("Ваш темперамет:\rна %1% холерический\rна %2% сангвинический\r"
                          "на %3% флегматический\rна %4% меланхолический")
        .arg(ShareText(yesPerBlock[0], total), ShareText(yesPerBlock[1], total), ShareText(yesPerBlock[2], total),
             ShareText(yesPerBlock[3], total));
}

// The offscreen platform says once per opened dialog that it cannot pass size
// hints on to a window system; a thousand openings would bury the log under
// that line. Everything else goes through.
QtMessageHandler passOn = nullptr;
void DropSizeHintNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (passOn)
        passOn(type, context, message);
}

// Flushes what closed windows left for the event loop to delete, so that the
// counts see only what is really alive.
void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;
    std::mt19937 random{20240611u};
    qint64 residentAfterSettling = -1;
    qint64 residentAtEnd = -1;
    qint64 heapAfterSettling = -1;
    qint64 heapAtEnd = -1;
    int passes = 0;
    int exactHalves = 0; // shares that lay exactly between two tenths

    // 0..99, from the generator's own output so that the sequence of passes
    // is the same with every standard library.
    int Percent() { return static_cast<int>(random() % 100u); }

    // Presses "?" and closes the information window by its "Выход"; checks
    // that it was that window and that the test was left as it was.
    void OpenInformation()
    {
        const QString label4 = form->Label4->text();
        const int step = form->TestState().Step;
        bool wasInformation = false;
        ModalCloser closer([&](QWidget* modal) {
            auto* window = dynamic_cast<TForm2*>(modal);
            wasInformation = window != nullptr;
            if (window)
                window->Button1->click();
            else
                modal->close();
        });
        form->Button3->click();
        QVERIFY(closer.Fired());
        QVERIFY(wasInformation);
        QCOMPARE(form->Label4->text(), label4);
        QCOMPARE(form->TestState().Step, step);
    }

    // One pass from statement 1 on show to the result (then "Сначала") or to
    // the notice and the fresh start it leads to. The information window is
    // opened once, before statement `informationAt` is answered (81: in the
    // result state or after the notice).
    void Pass(bool allNo, int informationAt)
    {
        ++passes;
        QCOMPARE(form->Label4->text(), Statement(1));
        const int yesPercent = allNo ? 0 : 5 + Percent() % 91;
        std::array<int, BlockCount> yesPerBlock{};
        for (int n = 1; n <= StatementCount; ++n) {
            if (n == informationAt) {
                OpenInformation();
                if (QTest::currentTestFailed())
                    return;
            }
            const bool yes = Percent() < yesPercent;
            // Now and then the other answer first: only the last one counts.
            if (Percent() < 12)
                form->RadioGroup1->Item(yes ? 1 : 0)->click();
            form->RadioGroup1->Item(yes ? 0 : 1)->click();
            if (yes)
                ++yesPerBlock[static_cast<std::size_t>((n - 1) / BlockSize)];
            QVERIFY(form->Button1->isEnabled());
            if (n < StatementCount) {
                form->Button1->click();
                QVERIFY(!form->Button1->isEnabled());
            }
        }

        const int total = yesPerBlock[0] + yesPerBlock[1] + yesPerBlock[2] + yesPerBlock[3];
        if (total == 0) {
            QString notice;
            ModalCloser closer([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (box && box->buttons().size() == 1) {
                    notice = box->text();
                    box->buttons().constFirst()->click();
                } else {
                    modal->close();
                }
            });
            form->Button1->click();
            QVERIFY(closer.Fired());
            QCOMPARE(notice, QStringLiteral("Вы неправдиво отвечали на вопросы"));
            if (informationAt > StatementCount)
                OpenInformation();
        } else {
            form->Button1->click();
            QCOMPARE(form->Label4->text(), ExpectedResult(yesPerBlock));
            for (int yes : yesPerBlock)
                exactHalves += 2 * (1000 * yes % total) == total ? 1 : 0;
            QCOMPARE(form->Button1->text(), QStringLiteral("Сначала"));
            if (informationAt > StatementCount)
                OpenInformation();
            form->Button1->click();
        }
        // Either way a new pass has begun, knowing nothing of this one.
        QCOMPARE(form->TestState().Step, 1);
        QCOMPARE(form->TestState().RunningTotal, 0.0);
        QCOMPARE(form->Button1->text(), QStringLiteral("Далее"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        passOn = qInstallMessageHandler(DropSizeHintNotice);
        QCOMPARE(ExpectedResult({3, 13, 0, 0}), // 18.75 and 81.25: both halves go down
                 QStringLiteral("Ваш темперамет:\rна 18,7% холерический\rна 81,2% сангвинический\r"
                                "на 0% флегматический\rна 0% меланхолический"));
        QCOMPARE(ExpectedResult({1, 1, 1, 0}),
                 QStringLiteral("Ваш темперамет:\rна 33,3% холерический\rна 33,3% сангвинический\r"
                                "на 33,3% флегматический\rна 0% меланхолический"));
        QCOMPARE(ShareText(2, 3), QStringLiteral("66,7"));
        QCOMPARE(ShareText(20, 80), QStringLiteral("25"));
        QVERIFY(ResidentKiB() > 0);
    }

    void thousandPassesAndOpenings()
    {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        Settle();
        const auto widgetsBefore = QApplication::allWidgets().size();
        const auto windowsBefore = QApplication::topLevelWidgets().size();

        form->Button1->click(); // "Старт"
        int allNoPasses = 0;
        for (int round = 1; round <= Rounds; ++round) {
            const bool allNo = Percent() < 10;
            allNoPasses += allNo ? 1 : 0;
            Pass(allNo, 1 + Percent() % (StatementCount + 1));
            if (QTest::currentTestFailed()) {
                qWarning("round %d failed", round);
                return;
            }
            if (round == SettleRounds) {
                Settle();
                heapAfterSettling = HeapInUseBytes();
                residentAfterSettling = ResidentKiB();
            }
        }
        Settle();
        heapAtEnd = HeapInUseBytes();
        residentAtEnd = ResidentKiB();

        const auto widgetsAfter = QApplication::allWidgets().size();
        const auto windowsAfter = QApplication::topLevelWidgets().size();
        qInfo("%d passes (%d of them all \"нет\", %d shares on an exact half), %d openings of the information window",
              passes, allNoPasses, exactHalves, Rounds);
        qInfo("widgets before: %lld, after: %lld; top-level windows before: %lld, after: %lld",
              static_cast<long long>(widgetsBefore), static_cast<long long>(widgetsAfter),
              static_cast<long long>(windowsBefore), static_cast<long long>(windowsAfter));
        qInfo("heap in use after %d: %lld bytes, after %d: %lld bytes (%+lld)", SettleRounds, heapAfterSettling, Rounds,
              heapAtEnd, heapAtEnd - heapAfterSettling);
        qInfo("RSS after %d: %lld KiB, after %d: %lld KiB (%+lld)", SettleRounds, residentAfterSettling, Rounds,
              residentAtEnd, residentAtEnd - residentAfterSettling);
        QCOMPARE(passes, Rounds);
        QVERIFY(allNoPasses > 0);
        QVERIFY(exactHalves > 0);
        QCOMPARE(widgetsAfter, widgetsBefore);
        QCOMPARE(windowsAfter, windowsBefore);
    }

    void heapInUseStaysFlat()
    {
        QVERIFY2(FreedBlocksLeaveTheCount(),
                 "glibc's thread cache is on, which keeps freed blocks counted as in use; run with "
                 "GLIBC_TUNABLES=glibc.malloc.tcache_count=0, as ctest does");
        QVERIFY2(heapAfterSettling > 0 && heapAtEnd > 0, "the soak did not run to the end");
        QVERIFY2(heapAtEnd - heapAfterSettling <= AllowedGrowthBytes,
                 qPrintable(QStringLiteral("heap in use grew by %1 bytes from round %2 to round %3")
                                .arg(heapAtEnd - heapAfterSettling)
                                .arg(SettleRounds)
                                .arg(Rounds)));
    }

    void cleanupTestCase()
    {
        form.reset();
        Settle();
        qInstallMessageHandler(passOn);
        QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a window was left behind");
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
