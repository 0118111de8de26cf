/*
 * Times a window's first paint from inside the process. An event filter on the window and its
 * visible controls crosses each one off a pending set at its first paint event, and the last one
 * starts a zero timer that runs the callback. Requested() leaves the start time in MainNs for the
 * report printed much later, so without that earlier call main_ns reads 0.
 */
#include "startup_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

namespace startup_probe {

namespace {

long long MainNs = 0;

// Watches the paint events of a window and its visible controls; deletes
// itself once all have been painted, or with the window.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget& window, std::function<void()> done) : QObject(&window), done_(std::move(done))
    {
        // The window is watched whether visible or not, so the set starts non-empty and the
        // callback waits for at least one paint event.
        Watch(&window);
        for (QWidget* child : window.findChildren<QWidget*>())
            if (child->isVisible() && !child->rect().isEmpty())
                Watch(child);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // erase() returns 1 only while the widget is still awaited, so later paints cannot start a
        // second timer.
        if (event->type() == QEvent::Paint && pending_.erase(watched) != 0) {
            watched->removeEventFilter(this);
            if (pending_.empty()) {
                // The paint events of one repaint are sent from inside the
                // backing store's sync, which flushes before it returns; a
                // zero timer runs after that.
                QTimer::singleShot(0, this, [this] {
                    // Held in a local, the callback outlives this object even if it destroys the
                    // window that owns the watch.
                    const std::function<void()> done = std::move(done_);
                    deleteLater();
                    done();
                });
            }
        }
        // False passes the event on, so the widget still paints itself.
        return false;
    }

private:
    void Watch(QWidget* widget)
    {
        pending_.insert(widget);
        widget->installEventFilter(this);
    }

    std::function<void()> done_;
    std::set<QObject*> pending_;
};

long long Microseconds(const timeval& time)
{
    // For example, 1 s and 250000 us give 1250000.
    return static_cast<long long>(time.tv_sec) * 1000000LL + static_cast<long long>(time.tv_usec);
}

} // namespace

long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + static_cast<long long>(now.tv_nsec);
}

bool Requested()
{
    if (std::getenv(Variable) == nullptr)
        return false;
    MainNs = MonotonicNs();
    return true;
}

void WhenPainted(QWidget& window, std::function<void()> done)
{
    new PaintWatch(window, std::move(done));
}

void ExitAfterFirstPaint(QWidget& window)
{
    const long long shownNs = MonotonicNs();
    // The time is captured by value because this function returns before the callback runs.
    WhenPainted(window, [shownNs] {
        const long long paintedNs = MonotonicNs();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long user = Microseconds(usage.ru_utime);
        const long long system = Microseconds(usage.ru_stime);
        std::printf("first-paint main_ns=%lld shown_ns=%lld painted_ns=%lld cpu_us=%lld user_us=%lld sys_us=%lld "
                    "maxrss_kib=%ld minflt=%ld\n",
                    MainNs, shownNs, paintedNs, user + system, user, system, usage.ru_maxrss, usage.ru_minflt);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

} // namespace startup_probe
