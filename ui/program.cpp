#include "program.h"

#include "Unit1.h"
#include "application.h"
#include "command_line.h"
#include "session_bus.h"
#include "wayland_decorations.h"

#include <QApplication>
#include <QByteArray>

#include <optional>

namespace program {

namespace {

// Nothing in the program takes typed text: its controls are buttons and
// options, and key presses reach them directly, never through an input
// method. The toolkit would still load one at start-up (the compose-key
// table, or IBus over D-Bus where the desktop names it) that would never be
// asked for anything. So while the application object starts, the toolkit is
// told to load none; the variable is then put back as it was, so that nothing
// after start-up sees a difference.
class NoInputMethodWhileStarting {
public:
    NoInputMethodWhileStarting() : wasSet_(qEnvironmentVariableIsSet(Name)), value_(qgetenv(Name))
    {
        qputenv(Name, QByteArrayLiteral("none"));
    }

    void Restore() const
    {
        if (wasSet_)
            qputenv(Name, value_);
        else
            qunsetenv(Name);
    }

private:
    static constexpr char Name[] = "QT_IM_MODULE";
    bool wasSet_;
    QByteArray value_;
};

} // namespace

int Run(int& argc, char** argv, const std::function<void(TForm1&)>& shown)
{
    // Both before the application object, which would abort without a display
    // and take some options as its own.
    if (const std::optional<int> status = command_line::AnswerOptions(argc, argv))
        return *status;
    if (const std::optional<int> status = command_line::RefuseWithoutDisplay())
        return *status;
    // Before the application object: the toolkit's Wayland plugin decides on
    // its GPU buffer integration from the environment (wayland_decorations.cpp
    // says when the program goes without it, and why).
    wayland_decorations::LeaveOutBufferIntegrationWhereCompositorDecorates();
    // For the whole run, not only while starting: the accessibility bridge
    // may ask for the session bus at any time. See session_bus.h.
    session_bus::KeepFromLaunching();
    const NoInputMethodWhileStarting noInputMethod;
    QApplication Application(argc, argv);
    noInputMethod.Restore();
    QApplication::setApplicationDisplayName(application::Title());
    // Ties the windows to the menu entry, for the desktop's icon and grouping.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.livandra.Livandra"));
    QApplication::setWindowIcon(application::Icon());

    TForm1 Form1;
    Form1.show();
    if (shown)
        shown(Form1);
    return QApplication::exec();
}

} // namespace program
