/*
 * Checks the environment, then the file system, for a session bus, and replaces the address only
 * when neither shows one.
 */
#include "session_bus.h"

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

namespace session_bus {

bool KeepFromLaunching()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    // An empty value would leave a bare "bus", looked up in the working directory.
    if (!runtimeDir.isEmpty()) {
        std::error_code error;
        // Passing error makes a failed lookup count as no bus instead of throwing.
        if (std::filesystem::is_socket(std::filesystem::path(runtimeDir.toStdString()) / "bus", error))
            return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(UnreachableAddress));
    return true;
#else
    // No D-Bus under the toolkit here.
    return false;
#endif
}

} // namespace session_bus
