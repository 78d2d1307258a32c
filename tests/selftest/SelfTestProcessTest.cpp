// The built program started with --self-test, as an operator or CI would:
// no display, a temporary folder of the test's own, the environment
// variables that add a driver check and keep the print output.

#include "selftest/GeometryChecks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The summary line the program prints last when no check failed; SelfTest::summary(0) gives the
// same text.
const QString kAllPassed = QStringLiteral("Tüm öz testler geçti. Fiziksel baskı gönderilmedi.");
// The runner prints this check only when KIRI_TEST_PPD names a readable driver file. The first
// test expects it to be absent, and the third expects it right after the ready-PDF line.
const QString kDriverLine = QStringLiteral("PASS: Epson'un gerçek D1000 sürücüsündeki yatay 6×4 ölçüsü eşleşir");

// exitCode stays -1 when the child times out or does not exit normally, so such a run fails every
// exit-code expectation instead of looking like status 0.
struct Result {
    int exitCode = -1;
    QStringList lines;
};

// Runs the program with --self-test and `vars` set, without any display.
Result selfTest(const QMap<QString, QString>& vars)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the display variables makes the child start with no display at all. Removing the
    // two KIRI_TEST_ variables stops the caller's environment from adding the driver check or an
    // output folder to a test that did not ask for them.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "KIRI_TEST_PPD", "KIRI_TEST_OUTPUT"})
        env.remove(QString::fromLatin1(name));
    // The test's own variables are inserted after the removals, so a test can still set
    // KIRI_TEST_PPD or KIRI_TEST_OUTPUT on purpose.
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        env.insert(it.key(), it.value());

    QProcess process;
    process.setProcessEnvironment(env);
    // Standard error goes straight to the test's log, and only standard output is parsed into
    // lines.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // KIRIMAT_EXE must expand to a string literal holding the path of the program under test.
    process.start(QStringLiteral(KIRIMAT_EXE), {QStringLiteral("--self-test")});
    Result r;
    // The wait is 240000 ms, four minutes. A child that hangs past that or crashes returns the
    // empty default Result.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = process.exitCode();
    // SkipEmptyParts drops the empty piece after the final newline, so lines.last() is the summary
    // line.
    r.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

// Keeps the lines that begin with prefix, in their printed order.
QStringList withPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

// The runner's work folders are named krm-test-*; hidden entries are listed too, so a leftover
// dot-folder would also be caught.
QStringList workFolders(const QString& temp)
{
    return QDir(temp).entryList({QStringLiteral("krm-test-*")}, QDir::AllEntries | QDir::Hidden);
}

TEST(SelfTestProcess, PassesWithoutDisplayAndLeavesNothingBehind)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A driver file that is not there adds no line.
    const Result r = selfTest({{QStringLiteral("TMPDIR"), temp.path()},
                               {QStringLiteral("KIRI_TEST_PPD"), temp.filePath(QStringLiteral("yok.ppd"))}});

    EXPECT_EQ(r.exitCode, 0) << r.lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(r.lines.isEmpty());
    EXPECT_EQ(r.lines.last(), kAllPassed);
    // Every line except the final summary starts with "PASS: ", so no FAIL or other stray line
    // appeared.
    EXPECT_EQ(withPrefix(r.lines, QStringLiteral("PASS: ")).size(), r.lines.size() - 1);
    EXPECT_TRUE(r.lines.contains(QStringLiteral("PASS: presets.json okunur (0 preset)")));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("PASS: START durdurulan kuyruğu yeniden açar")));
    EXPECT_FALSE(r.lines.contains(kDriverLine));
    // TMPDIR pointed into temp, so any work folder the run failed to remove would still be here.
    EXPECT_TRUE(workFolders(temp.path()).isEmpty());
}

TEST(SelfTestProcess, UnusableTemporaryFolderFailsWithItsLinesAndStatusOne)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A folder below a plain file can be made by nobody, root included.
    QFile blocker(temp.filePath(QStringLiteral("dosya")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The "tmp" folder would have to sit below a plain file, so no check that needs a work folder
    // can create one.
    const Result r = selfTest({{QStringLiteral("TMPDIR"), blocker.fileName() + QStringLiteral("/tmp")}});

    EXPECT_EQ(r.exitCode, 1);
    const QStringList failed = withPrefix(r.lines, QStringLiteral("FAIL: "));
    // Exactly two FAIL lines are expected, one for each sequence that needs a folder. A third
    // would mean a check that needs no folder broke as well.
    ASSERT_EQ(failed.size(), 2) << r.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed[0].startsWith(QStringLiteral("FAIL: START/STOP testi: "))) << failed[0].toStdString();
    EXPECT_TRUE(failed[1].startsWith(QStringLiteral("FAIL: arşiv/PDF/yedek testi: "))) << failed[1].toStdString();
    // The checks that need no folder still run, the update checks after the failed sequence included.
    EXPECT_TRUE(r.lines.contains(QStringLiteral("PASS: aynı adetli toplu fiyat reddedilir")));
    EXPECT_TRUE(r.lines.contains(QStringLiteral("PASS: sürüm karşılaştırma parça parça sayısal")));
    ASSERT_FALSE(r.lines.isEmpty());
    // The summary counts the two failures.
    EXPECT_EQ(r.lines.last(), QStringLiteral("2 test BAŞARISIZ."));
    // Even when the run fails, it leaves no krm-test-* folder in the temporary folder.
    EXPECT_TRUE(workFolders(temp.path()).isEmpty());
}

TEST(SelfTestProcess, DriverFileAddsItsCheckAndOutputFolderReceivesPdfAndJpeg)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The work folder is kept apart from the driver file and the output folder, so the check at
    // the end looks only at what the run itself left behind.
    const QString work = temp.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(work));

    // A driver file in ISO Latin 1, as Epson ships them.
    QFile ppd(temp.filePath(QStringLiteral("SL-D1000.ppd")));
    ASSERT_TRUE(ppd.open(QIODevice::WriteOnly));
    ppd.write("*PPD-Adobe: \"4.3\"\n*NickName: \"EPSON SL-D1000 (r\xe9vision)\"\n");
    // toLatin1 keeps the whole file single-byte, in line with the header written above.
    ppd.write(SelfTest::ppdSample().toLatin1() + '\n');
    ppd.close();
    // The output path has non-ASCII letters and a nested folder that does not exist yet; the files
    // are loaded from it below, so the program must create it.
    const QString output = temp.filePath(QStringLiteral("çıktı/10x15"));

    const Result r = selfTest({{QStringLiteral("TMPDIR"), work},
                               {QStringLiteral("KIRI_TEST_PPD"), ppd.fileName()},
                               {QStringLiteral("KIRI_TEST_OUTPUT"), output}});

    EXPECT_EQ(r.exitCode, 0) << r.lines.join(QLatin1Char('\n')).toStdString();
    const qsizetype options =
        r.lines.indexOf(QStringLiteral("PASS: hazır yatay PDF ikinci kez döndürülmez, küçültülmez ve çoklu sayfaya bölünmez"));
    ASSERT_GE(options, 0);
    // value() returns an empty string past the end, so a missing next line fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(r.lines.value(options + 1), kDriverLine);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(QDir(output).filePath(QStringLiteral("10x15-yatay-baski.pdf"))), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 2);
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QSizeF size = pdf.pagePointSize(page);
        // Points convert to millimetres as pt × 25.4 / 72. A 152 × 102 mm landscape page is about
        // 430.87 × 289.13 pt.
        EXPECT_NEAR(size.width() * 25.4 / 72, 152, 0.1);
        EXPECT_NEAR(size.height() * 25.4 / 72, 102, 0.1);
    }

    const QImage jpeg(QDir(output).filePath(QStringLiteral("10x15-yatay-baski.jpg")));
    ASSERT_FALSE(jpeg.isNull());
    // 431 × 289 pixels are the page's point sizes rounded to whole pixels.
    EXPECT_EQ(jpeg.size(), QSize(431, 289));

    // Only the work folder is checked, because temp also holds the driver file and the output
    // folder on purpose.
    EXPECT_TRUE(workFolders(work).isEmpty());
}

} // namespace
