// How long the program takes to answer a press, measured inside the process
// with the monotonic clock, in the program's own windows:
//   advance  from a press of the advance button until the next statement has
//            been repainted and flushed to the window system;
//   help     from a press of "?" until the information window has been painted
//            with its picture, text and button.
// The presses are mouse clicks handed to the widgets as Qt events (QTest), so
// what is timed is the program's and the toolkit's work, not the X server's
// input path. Run it in a real X server (bench/run.sh does, in Xvfb); under the
// offscreen platform it measures the painting alone.
//
//   livandra_interaction_bench [advance-presses] [help-presses]
//
// Prints one line per measure: count, median, 10th and 90th percentile, in ms.

#include "Unit1.h"
#include "Unit2.h"
#include "startup_probe.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Runs the event loop until `widget` (and whatever it holds) has been painted
// after this call.
void WaitForPaint(QWidget& widget)
{
    QEventLoop loop;
    startup_probe::WhenPainted(widget, [&loop] { loop.quit(); });
    loop.exec();
}

void Press(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// An option repaints the window at once when it is checked, the advance
// button it enables included; whatever else is pending goes before the timed
// press.
void ChooseYes(TForm1& form)
{
    QRadioButton* yes = form.RadioGroup1->Item(0);
    QTest::mouseClick(yes, Qt::LeftButton, {}, QPoint(8, yes->height() / 2));
    QCoreApplication::processEvents();
}

double Milliseconds(long long from, long long to)
{
    return static_cast<double>(to - from) / 1e6;
}

void Report(const char* name, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    const auto at = [&samples](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5)];
    };
    std::printf("%-8s n=%zu median=%.3f ms p10=%.3f ms p90=%.3f ms\n", name, samples.size(), at(0.5), at(0.1), at(0.9));
    std::fflush(stdout);
}

// Closes every information window as soon as it has been painted, noting when.
class HelpWatch : public QObject {
public:
    long long paintedNs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* form = dynamic_cast<TForm2*>(watched)) {
                QPointer<TForm2> guard(form);
                startup_probe::WhenPainted(*form, [this, guard] {
                    paintedNs = startup_probe::MonotonicNs();
                    if (guard)
                        guard->close();
                });
            }
        }
        return false;
    }
};

int Count(int argc, char** argv, int index, int fallback)
{
    return index < argc ? std::max(1, std::atoi(argv[index])) : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int advances = Count(argc, argv, 1, 400);
    const int helps = Count(argc, argv, 2, 100);

    TForm1 form;
    form.show();
    WaitForPaint(form);

    // Start: statement 1.
    Press(form.Button1);
    WaitForPaint(*form.Label4);

    std::vector<double> advance;
    while (static_cast<int>(advance.size()) < advances) {
        const int step = form.TestState().Step;
        if (step >= 1 && step <= 80)
            ChooseYes(form);
        const long long pressed = startup_probe::MonotonicNs();
        Press(form.Button1);
        WaitForPaint(*form.Label4);
        // Only a press that puts the next statement on show counts; the result
        // and the restart are other work.
        if (step >= 1 && step <= 79)
            advance.push_back(Milliseconds(pressed, startup_probe::MonotonicNs()));
    }

    HelpWatch watch;
    app.installEventFilter(&watch);
    std::vector<double> help;
    for (int i = 0; i < helps; ++i) {
        watch.paintedNs = 0;
        const long long pressed = startup_probe::MonotonicNs();
        Press(form.Button3); // returns when the modal window has closed
        if (watch.paintedNs == 0) {
            std::fprintf(stderr, "the information window was not painted\n");
            return 1;
        }
        help.push_back(Milliseconds(pressed, watch.paintedNs));
        // Let the main window take back the focus and repaint before the next press.
        QTest::qWait(10);
    }

    Report("advance", advance);
    Report("help", help);
    return 0;
}
