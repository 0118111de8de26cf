#pragma once

// Modal windows in tests: arm a closer before the call that blocks, and it
// acts on the modal window as soon as one is up. Every wait is bounded.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` on the next modal widget that appears within `timeoutMs`, once.
// If none appears, nothing happens and the blocking call under test is the one
// that hangs, which ctest's timeout then reports; tests check `Fired()`.
class ModalCloser : public QObject {
public:
    explicit ModalCloser(std::function<void(QWidget*)> act, int timeoutMs = 5000)
        : act_(std::move(act)), budget_(timeoutMs / PollMs)
    {
        timer_.setInterval(PollMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
        leftOpen_.setSingleShot(true);
        leftOpen_.setInterval(LeftOpenMs);
    }

    bool Fired() const { return fired_; }

private:
    static constexpr int PollMs = 5;
    static constexpr int ActAnywayPolls = 100;
    static constexpr int LeftOpenMs = 3000;

    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Act once the window system has made the modal window active, as a
        // user would find it (with its focus); near the end of the budget act
        // anyway, so that a window that never activates still gets closed.
        const bool ready = modal && (QApplication::activeWindow() == modal || budget_ <= ActAnywayPolls);
        --budget_;
        if (ready) {
            timer_.stop();
            fired_ = true;
            act_(modal);
            // A check that failed inside `act` returns before it closed the
            // window; close it then, so the test fails instead of hanging.
            // The timer is the closer's own and its connection ends with the
            // window, so nothing of it outlives either: a single-shot timer
            // that waited out its time after the window had gone would stay
            // alive for those seconds, and a long run would count it as
            // memory in use.
            QObject::connect(&leftOpen_, &QTimer::timeout, modal, [modal] { modal->close(); });
            leftOpen_.start();
        } else if (budget_ <= 0) {
            timer_.stop();
        }
    }

    std::function<void(QWidget*)> act_;
    int budget_;
    bool fired_ = false;
    QTimer timer_;
    QTimer leftOpen_;
};
