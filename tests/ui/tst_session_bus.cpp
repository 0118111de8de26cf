// When the program sets an unreachable session bus address, and when it
// leaves the environment alone: one row per kind of session.

#include "session_bus.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// Each row becomes a real environment, with a real listening socket where the row asks for one.
// KeepFromLaunching() then runs once, and both its return value and the address it leaves in the
// environment are checked. The two variables belong to the whole process and outlast a test, so
// each test sets or unsets both before the call.
constexpr char Address[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char RuntimeDir[] = "XDG_RUNTIME_DIR";

// A listening Unix socket at `path`, as a per-user bus has; -1 if none could
// be made.
int ListenAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The name must leave room for a final zero: with Linux's 108-byte sun_path, 107 bytes pass
    // and 108 do not. The zero itself comes from the {} above, as memcpy copies only the name.
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // bind() alone creates the socket file, but connecting to it would be refused until listen()
    // has run.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

class TestSessionBus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepFromLaunching_data()
    {
        QTest::addColumn<QString>("address");    // "<unset>" for none
        QTest::addColumn<QString>("runtimeDir"); // "<unset>", "<empty dir>", "<dir with bus>", or a path
        QTest::addColumn<bool>("changed");

        const QString unset = QStringLiteral("<unset>");
        const QString emptyDir = QStringLiteral("<empty dir>");
        const QString busDir = QStringLiteral("<dir with bus>");
        const QString given = QStringLiteral("unix:path=/run/user/1000/bus");

        QTest::newRow("bare X session") << unset << unset << true;
        QTest::newRow("runtime folder without bus") << unset << emptyDir << true;
        QTest::newRow("runtime folder that does not exist") << unset << QStringLiteral("/nonexistent/run") << true;
        // A null QString is not "<unset>", so the variable is set but empty, a different state
        // from a missing one.
        QTest::newRow("empty address, no bus") << QString() << emptyDir << true;
        QTest::newRow("per-user bus in runtime folder") << unset << busDir << false;
        QTest::newRow("bus given") << given << unset << false;
        QTest::newRow("bus given and per-user bus") << given << busDir << false;
    }

    void keepFromLaunching()
    {
        QFETCH(QString, address);
        QFETCH(QString, runtimeDir);
        QFETCH(bool, changed);

        // Has to outlive the call below; its destructor removes the folder along with the socket
        // file, which close() leaves behind.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int bus = -1;
        // Only these two placeholders turn into a real path; "<unset>" and "/nonexistent/run" pass
        // through unchanged.
        if (runtimeDir == QLatin1String("<dir with bus>")) {
            bus = ListenAt(dir.filePath(QStringLiteral("bus")));
            QVERIFY2(bus >= 0, "no socket could be made for the per-user bus");
            runtimeDir = dir.path();
        } else if (runtimeDir == QLatin1String("<empty dir>")) {
            runtimeDir = dir.path();
        }

        const auto set = [](const char* name, const QString& value) {
            if (value == QLatin1String("<unset>"))
                qunsetenv(name);
            else
                qputenv(name, value.toUtf8());
        };
        set(Address, address);
        set(RuntimeDir, runtimeDir);

        const bool did = session_bus::KeepFromLaunching();
        const QByteArray after = qgetenv(Address);
        // qgetenv() gives an empty array for both an unset and an empty variable, so presence is
        // asked separately.
        const bool addressSet = qEnvironmentVariableIsSet(Address);
        // Closed before the checks, because a failing QCOMPARE returns from the function at once
        // and would leak the descriptor.
        if (bus >= 0)
            ::close(bus);

        QCOMPARE(did, changed);
        if (changed) {
            QCOMPARE(after, QByteArray(session_bus::UnreachableAddress));
        } else if (address == QLatin1String("<unset>")) {
            QVERIFY2(!addressSet, after.constData());
        } else {
            QCOMPARE(after, address.toUtf8());
        }
    }

    // A plain file named "bus" is no bus: the library would not connect to
    // it, and would launch one.
    void fileNamedBusIsNoBus()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("bus")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qunsetenv(Address);
        // The address is unset, so only what lies in this folder can point to a bus.
        qputenv(RuntimeDir, QFile::encodeName(dir.path()));
        QVERIFY(session_bus::KeepFromLaunching());
        QCOMPARE(qgetenv(Address), QByteArray(session_bus::UnreachableAddress));
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_session_bus.moc"
