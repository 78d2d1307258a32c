#include "model/Shell.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// Grace between the polite request to end and the forced end: enough for a
// tool to flush and remove its temporary files, short enough that a caller on
// the main thread is not held for long by a program that ignores SIGTERM.
constexpr int graceMs = 2000;

// Waits until the process has ended or the deadline passed; the output pipes
// are read while waiting, so a chatty program never blocks on a full pipe.
bool waitUntil(QProcess& p, const QDeadlineTimer& deadline)
{
    while (p.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            return false;
        const qint64 left = deadline.isForever() ? qint64(1) << 30 : deadline.remainingTime();
        p.waitForFinished(int(std::clamp<qint64>(left, 1, qint64(1) << 30)));
    }
    return true;
}

QDeadlineTimer deadlineAfter(double seconds)
{
    if (!(seconds > 0))
        return QDeadlineTimer(0);
    if (seconds > 1e9)
        return QDeadlineTimer(QDeadlineTimer::Forever);
    return QDeadlineTimer(qint64(seconds * 1000.0));
}

} // namespace

// The tool leads a session (and process group) of its own: the signal
// reaches whatever it started too, so nothing of a timed-out run lingers.
static void signalTool(QProcess& p, int sig)
{
#ifdef Q_OS_UNIX
    if (const qint64 pid = p.processId(); pid > 0 && ::kill(-pid_t(pid), sig) == 0)
        return;
#endif
    sig == SIGKILL ? p.kill() : p.terminate();
}

ShellResult shell(const QString& path, const QStringList& args,
                  const std::optional<QByteArray>& input, double timeout)
{
    ShellResult result;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tools' English output is what the parsers match.
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.setProgram(path);
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    // Without input a tool must see end of file, never a terminal to wait on.
    if (!input)
        p.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // A session of its own has no controlling terminal: CUPS tools that want
    // a password (cupsenable) ask /dev/tty directly and would wait there.
    p.setChildProcessModifier([] { ::setsid(); });
#endif

    const QDeadlineTimer deadline = deadlineAfter(timeout);
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(-1)) {
        result.err = p.errorString();
        return result;
    }
    if (input) {
        // Written while the output is read, so a program that writes before
        // it reads cannot block; closing waits until everything is written.
        p.write(*input);
        p.closeWriteChannel();
    }

    if (!waitUntil(p, deadline)) {
        result.timedOut = true;
        signalTool(p, SIGTERM);
        if (!waitUntil(p, QDeadlineTimer(graceMs))) {
            signalTool(p, SIGKILL);
            p.waitForFinished(-1);
        }
    }

    result.code = p.exitCode(); // the signal number after a crash exit
    result.out = QString::fromUtf8(p.readAllStandardOutput());
    result.err = QString::fromUtf8(p.readAllStandardError());
    return result;
}
