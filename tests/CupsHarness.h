#pragma once
// For the tests labelled `cups`: the private CUPS that tests/cups-harness
// starts (ctest does that through its fixture; by hand run start.sh as root).
// Outside CI a test skips when the harness is not running; under CI it fails.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace CupsHarness {

inline const QString rollQueue = QStringLiteral("EPSON_SL_D700");
inline const QString sheetQueue = QStringLiteral("Ofis_Lazer");

inline QString scripts() { return QStringLiteral(KIRI_SOURCE_DIR "/tests/cups-harness"); }

inline QString base()
{
    const QString b = qEnvironmentVariable("KRM_CUPS_BASE");
    return b.isEmpty() ? QStringLiteral("/tmp/krm-cups") : b;
}

inline bool underCI()
{
    const QString ci = qEnvironmentVariable("CI").toLower();
    return ci == QLatin1String("true") || ci == QLatin1String("1");
}

// Runs one harness script; on failure its output goes to the test log.
inline bool run(const QString& script, const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KRM_CUPS_BASE"), base());
    p.setProcessEnvironment(env);
    p.start(scripts() + QLatin1Char('/') + script, args);
    const bool ended = p.waitForFinished(timeoutMs);
    if (!ended) {
        p.kill();
        p.waitForFinished(1000);
    }
    const bool ok = ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        ADD_FAILURE() << script.toStdString() << ' ' << args.join(QLatin1Char(' ')).toStdString()
                      << " failed:\n" << p.readAll().toStdString();
    return ok;
}

// ctl.sh: queue states, stopping and starting cupsd, ippeveprinter's behaviour.
inline bool ctl(const QStringList& args) { return run(QStringLiteral("ctl.sh"), args); }

inline bool running()
{
    QFile pidFile(base() + QStringLiteral("/cupsd.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = pidFile.readAll().trimmed();
    return !pid.isEmpty() && QFile::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid));
}

// Base of the cups tests: checks the harness, points the CUPS clients at its
// state folder (root's local certificate, so cupsenable is authorised) and
// gives the test user defaults of its own, so a simulator switched on for the
// user never answers in place of CUPS. A test that changes a queue's state
// puts it back itself.
class Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(defaultsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, defaultsDir.path());
        if (!running()) {
            if (underCI())
                FAIL() << "the CUPS harness is not running (tests/cups-harness/start.sh)";
            GTEST_SKIP() << "the CUPS harness is not running; start it as root with "
                            "tests/cups-harness/start.sh";
        }
        qputenv("CUPS_STATEDIR", (base() + QStringLiteral("/state")).toLocal8Bit());
    }

    QTemporaryDir defaultsDir;
};

} // namespace CupsHarness
