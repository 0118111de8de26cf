// The program entry: the application under its title and icon, the main
// window, and the event loop until that window closes.

#include "Unit1.h"
#include "application.h"
#include "session_bus.h"
#include "startup_probe.h"

#include <QApplication>
#include <QByteArray>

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
    NoInputMethodWhileStarting()
        : wasSet_(qEnvironmentVariableIsSet(Name)), value_(qgetenv(Name))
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

int main(int argc, char* argv[])
{
    const bool probe = startup_probe::Requested();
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
    if (probe)
        startup_probe::ExitAfterFirstPaint(Form1);
    return QApplication::exec();
}
