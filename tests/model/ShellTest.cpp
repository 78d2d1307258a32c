#include "model/Shell.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <vector>

namespace {

ShellResult sh(const QString& script, const std::optional<QByteArray>& input = std::nullopt,
               double timeout = 30)
{
    return shell(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, input, timeout);
}

// True when the process is gone (or only a zombie) within two seconds.
bool endsSoon(qint64 pid)
{
    for (int i = 0; i < 200; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && text.mid(close + 2, 1) == "Z")
            return true;
        QThread::msleep(10);
    }
    return false;
}

TEST(Shell, ProgramThatCannotStartGivesMinusOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notExecutable = dir.filePath(QStringLiteral("betik"));
    QFile f(notExecutable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho hi\n");
    f.close();
    for (const QString& path : {dir.filePath(QStringLiteral("yok")), notExecutable}) {
        const ShellResult r = shell(path, {QStringLiteral("x")});
        EXPECT_EQ(r.code, -1) << qPrintable(path);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(r.err.isEmpty());
        EXPECT_FALSE(r.timedOut);
    }
}

TEST(Shell, ExitStatusAndBothStreams)
{
    struct Case { const char* script; int code; const char* out; const char* err; };
    const Case cases[] = {
        {"true", 0, "", ""},
        {"exit 1", 1, "", ""},
        {"exit 255", 255, "", ""},
        {"echo çıktı; echo hata >&2; exit 4", 4, "çıktı\n", "hata\n"},
        {"printf '  boşluk  \\n\\n'", 0, "  boşluk  \n\n", ""}, // never trimmed
        {"kill -USR1 $$", SIGUSR1, "", ""},                     // a signal's number
    };
    for (const Case& c : cases) {
        const ShellResult r = sh(QString::fromUtf8(c.script));
        EXPECT_EQ(r, (ShellResult{c.code, QString::fromUtf8(c.out), QString::fromUtf8(c.err), false}))
            << c.script;
    }
}

TEST(Shell, ArgumentsReachTheProgramOneByOne)
{
    const QStringList args{QStringLiteral("a b"), QStringLiteral("$HOME"), QStringLiteral("'q' \"d\""),
                           QString(), QStringLiteral("*"), QStringLiteral("x; rm -rf /"),
                           QStringLiteral("İpek Kağıt")};
    const ShellResult r = shell(QStringLiteral("/usr/bin/printf"), QStringList{QStringLiteral("[%s]\\n")} + args);
    QString expected;
    for (const QString& a : args)
        expected += QStringLiteral("[") + a + QStringLiteral("]\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, expected);
}

TEST(Shell, InputIsFedAndWithoutInputTheProgramSeesEndOfFile)
{
    const QByteArray text = QByteArrayLiteral("ilk satır\nikinci\n");
    EXPECT_EQ(shell(QStringLiteral("/bin/cat"), {}, text).out, QString::fromUtf8(text));
    EXPECT_EQ(shell(QStringLiteral("/bin/cat"), {}, QByteArray()).out, QString());

    // No input: cat ends at once instead of waiting on a terminal.
    const ShellResult r = shell(QStringLiteral("/bin/cat"), {}, std::nullopt, 10);
    EXPECT_EQ(r, (ShellResult{0, QString(), QString(), false}));

    // A program that reads nothing: the unread input does not break the run.
    const ShellResult ignored = shell(QStringLiteral("/bin/true"), {}, QByteArray(1 << 20, 'x'));
    EXPECT_EQ(ignored.code, 0);
    EXPECT_FALSE(ignored.timedOut);
}

TEST(Shell, ChildRunsInTheCLocaleWithTheRestOfTheEnvironment)
{
    const QByteArray oldLang = qgetenv("LANG"), oldAll = qgetenv("LC_ALL");
    qputenv("LANG", "tr_TR.UTF-8");
    qputenv("LC_ALL", "tr_TR.UTF-8");
    qputenv("KIRI_SHELL_PROBE", "değer");
    const ShellResult r = sh(QStringLiteral("echo \"$LANG|$LC_ALL|$KIRI_SHELL_PROBE\""));
    qputenv("LANG", oldLang);
    qputenv("LC_ALL", oldAll);
    qunsetenv("KIRI_SHELL_PROBE");
    EXPECT_EQ(r.out, QStringLiteral("C|C|değer\n"));
}

TEST(Shell, InvalidUtf8IsReplaced)
{
    const ShellResult r = sh(QStringLiteral("printf 'a\\377b\\n'; printf '\\303' >&2"));
    EXPECT_EQ(r.out, QStringLiteral("a\uFFFDb\n"));
    EXPECT_EQ(r.err, QStringLiteral("\uFFFD"));
}

TEST(Shell, LargeOutputOnBothPipesDoesNotBlock)
{
    // About 300 KiB on each stream, interleaved, well past a pipe's buffer.
    const QString line(100, u'x');
    const ShellResult r = sh(QStringLiteral("i=0; while [ $i -lt 3000 ]; do echo %1; echo %1 >&2; i=$((i+1)); done")
                                 .arg(line),
                             std::nullopt, 120);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.size(), 3000 * 101);
    EXPECT_EQ(r.err.size(), 3000 * 101);

    // cat writes its output while its input is still being fed.
    QByteArray big(3 << 20, 'k');
    for (int i = 0; i < big.size(); i += 1000)
        big[i] = '\n';
    const ShellResult echoed = shell(QStringLiteral("/bin/cat"), {}, big, 120);
    EXPECT_FALSE(echoed.timedOut);
    EXPECT_EQ(echoed.out.toLatin1(), big);
}

TEST(Shell, TimeOutEndsTheProgramAndSaysSo)
{
    // Asked to end: the status is SIGTERM's number, output written before is kept.
    const ShellResult slow = sh(QStringLiteral("echo başladı; exec sleep 30"), std::nullopt, 0.5);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_EQ(slow.code, SIGTERM);
    EXPECT_EQ(slow.out, QStringLiteral("başladı\n"));

    // A program that ignores SIGTERM is killed after the grace period.
    const ShellResult stubborn = sh(QStringLiteral("trap '' TERM; exec sleep 30"), std::nullopt, 0.5);
    EXPECT_TRUE(stubborn.timedOut);
    EXPECT_EQ(stubborn.code, SIGKILL);

    // A shell that traps TERM itself while its child runs.
    const ShellResult trapping = sh(QStringLiteral("trap '' TERM; sleep 30 & echo $!; wait"), std::nullopt, 0.5);
    EXPECT_TRUE(trapping.timedOut);
    EXPECT_EQ(trapping.code, SIGKILL);
    const qint64 orphan = trapping.out.trimmed().toLongLong();
    ASSERT_GT(orphan, 0);
    // What the program started is ended with it.
    EXPECT_TRUE(endsSoon(orphan));
    ::kill(pid_t(orphan), SIGKILL);

    // No time at all: a program still running right after its start is ended.
    for (double t : {0.0, -1.0}) {
        const ShellResult none = shell(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, std::nullopt, t);
        EXPECT_TRUE(none.timedOut);
        EXPECT_EQ(none.code, SIGTERM);
    }
}

TEST(Shell, ChildKeepingTheOutputOpenDoesNotHoldTheCaller)
{
    // The background sleep inherits stdout; the run ends with the program,
    // long before the sleep would close the pipe.
    const ShellResult r = sh(QStringLiteral("sleep 30 & echo $!"), std::nullopt, 10);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.code, 0);
    const qint64 pid = r.out.trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
}

TEST(Shell, CallableFromThreadsWithoutEventLoopAndInsideTheMainLoop)
{
    std::vector<ShellResult> results(4);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] {
            results[i] = shell(QStringLiteral("/bin/cat"), {}, QByteArray::number(qulonglong(i)));
        });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i].out, QString::number(i));

    ShellResult inLoop;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        inLoop = sh(QStringLiteral("echo ana"));
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(inLoop.out, QStringLiteral("ana\n"));
}

} // namespace
