// The IPP queries against the private CUPS of tests/cups-harness.
#include "CupsHarness.h"
#include "model/AppError.h"
#include "printer/CUPS.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using CupsHarness::rollQueue;
using CupsHarness::sheetQueue;

// This is the summary expected whenever the queue is paused, shared by the table rows and
// ServerStoppedMidWay.
const QString paused = QStringLiteral("CUPS yazıcı kuyruğu duraklatılmış");

// Builds the four inks the harness queue reports, always in this order and with these colours.
// levels must hold at least four values.
QList<InkLevel> inks(QList<qint64> levels)
{
    const char* names[] = {"Black", "Cyan", "Magenta", "Yellow"};
    const char* colors[] = {"#000000", "#00A0E9", "#E4007F", "#FFF100"};
    QList<InkLevel> out;
    for (int i = 0; i < 4; ++i)
        out.append(InkLevel{QLatin1String(names[i]), levels[i], QLatin1String(colors[i])});
    return out;
}

class CUPSQueryTest : public CupsHarness::Test {
protected:
    // Restarts cupsd only if it is down, but always thaws it, so a server left frozen by
    // ServerNotAnswering cannot hang later tests.
    void TearDown() override
    {
        // A test that stopped cupsd and failed half-way must not take the
        // server from the tests after it.
        if (!CupsHarness::running())
            CupsHarness::ctl({QStringLiteral("cupsd-start")});
        CupsHarness::ctl({QStringLiteral("cupsd-thaw")});
    }

    // Writes a one-page 152 × 102 mm PDF into the test's temporary directory. Each call overwrites
    // the same file.
    QString writePdf()
    {
        const QString path = dir.filePath(QStringLiteral("sayfa.pdf"));
        QPdfWriter w(path);
        w.setPageSize(QPageSize(QSizeF(152, 102), QPageSize::Millimeter));
        QPainter p(&w);
        p.fillRect(QRect(0, 0, 200, 200), Qt::darkCyan);
        // end() finishes the PDF before its path is handed to lp.
        p.end();
        return path;
    }

    // The temporary directory lives as long as the test object, so the PDF exists while a job is
    // submitted.
    QTemporaryDir dir;
};

TEST_F(CUPSQueryTest, QueueStates)
{
    struct Row {
        QStringList words;
        bool enabled;
        bool accepting;
        QStringList reasons;
        QList<InkLevel> inks;
        QString summary;
    };
    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    const Row rows[] = {
        {{s("ready")}, true, true, {}, inks({72, 64, 58, 81}), s("Hazır")},
        {{s("stopped")}, false, true, {s("paused")}, inks({72, 64, 58, 81}), paused},
        {{s("not-accepting")}, true, false, {}, inks({72, 64, 58, 81}), s("Kuyruk yeni iş kabul etmiyor")},
        {{s("media-empty")}, true, true, {s("media-empty-error")}, inks({72, 64, 58, 81}), s("Kâğıt yok / rulo bitti")},
        {{s("media-jam")}, true, true, {s("media-jam-error")}, inks({72, 64, 58, 81}), s("Kâğıt sıkıştı")},
        {{s("cover-open")}, true, true, {s("cover-open-error")}, inks({72, 64, 58, 81}), s("Kapak açık")},
        {{s("ink-low")}, true, true, {s("marker-supply-low-warning")}, inks({72, 64, 58, 8}), s("Hazır")},
        {{s("ink-empty")}, true, true, {s("marker-supply-empty-error")}, inks({72, 64, 58, 0}), s("Mürekkep bitti")},
        {{s("ink-unknown")}, true, true, {}, inks({72, 64, -2, 81}), s("Hazır")},
        {{s("stopped"), s("not-accepting"), s("media-jam"), s("no-inks")}, false, false,
         {s("paused"), s("media-jam-error")}, {}, paused},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.words.join(QLatin1Char(' ')).toStdString());
        // The harness sets the queue to the state named by the row's words before the real IPP
        // query runs.
        ASSERT_TRUE(CupsHarness::ctl(QStringList{QStringLiteral("state"), rollQueue} + r.words));
        // The time is taken before the query so checkedAt can be shown to come from this snapshot.
        const QDateTime before = QDateTime::currentDateTime();
        const PrinterSnapshot snap = CUPS::snapshot(rollQueue);
        EXPECT_EQ(snap.queue, rollQueue);
        EXPECT_TRUE(snap.found);
        EXPECT_EQ(snap.enabled, r.enabled);
        EXPECT_EQ(snap.accepting, r.accepting);
        // No row sets a message, so stateText is just the state word.
        EXPECT_EQ(snap.stateText, r.enabled ? QStringLiteral("idle") : QStringLiteral("stopped"));
        EXPECT_EQ(snap.reasons, r.reasons);
        EXPECT_EQ(snap.inks, r.inks);
        EXPECT_EQ(snap.summary(), r.summary);
        // The low-ink and unknown-level rows still count as ready. Only the empty-ink error blocks
        // printing.
        EXPECT_EQ(snap.ready(), r.summary == QStringLiteral("Hazır"));
        EXPECT_GE(snap.checkedAt, before);
    }
    // A state message is appended to the state word after " · ".
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("ready"),
                                  QStringLiteral("message=Rulo değişiyor")}));
    EXPECT_EQ(CUPS::snapshot(rollQueue).stateText, QStringLiteral("idle · Rulo değişiyor"));
    // The queue is reset to ready so later tests start from it.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("ready")}));
}

TEST_F(CUPSQueryTest, QueuesThatDoNotExist)
{
    // A well-formed name that the server does not know is reported as not found.
    const PrinterSnapshot missing = CUPS::snapshot(QStringLiteral("Yok_Boyle_Kuyruk"));
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.summary(), QStringLiteral("Yok_Boyle_Kuyruk bulunamadı"));

    // names that are no CUPS queue name are never put into an address
    for (const char* name :
         {"EPSON SL D700", "EPSON_SL_D700/../Ofis_Lazer", "EPSON_SL_D700?x=1", "EPSON_SL_D700\n", "Müşteri"}) {
        const PrinterSnapshot s = CUPS::snapshot(QString::fromUtf8(name));
        EXPECT_FALSE(s.found) << name;
        EXPECT_EQ(s.summary(), QString::fromUtf8(name) + QStringLiteral(" bulunamadı"));
    }
    // An empty name gets its own summary instead of the not-found one.
    EXPECT_EQ(CUPS::snapshot(QString()).summary(), QStringLiteral("Yazıcı seçilmedi"));

    EXPECT_EQ(CUPS::jobPending(QStringLiteral("Yok_Boyle_Kuyruk"), 1), std::nullopt);
    // For a missing queue, jobCompleted is only required not to claim success.
    EXPECT_NE(CUPS::jobCompleted(QStringLiteral("Yok_Boyle_Kuyruk"), 1), std::optional<bool>(true));
    // a job the queue never had
    EXPECT_EQ(CUPS::jobPending(rollQueue, 987654), std::optional<bool>(false));
    EXPECT_EQ(CUPS::jobCompleted(rollQueue, 987654), std::optional<bool>(false));
}

TEST_F(CUPSQueryTest, QueueListAndRollPrinterChoice)
{
    // The harness has exactly two queues, roll first and sheet second.
    const QList<PrinterInfo> list = CUPS::printers();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (PrinterInfo{rollQueue, QStringLiteral("ipp://localhost:8632/ipp/print"),
                                    QStringLiteral("EPSON SL-D700 Series (Kirimat test)")}));
    EXPECT_EQ(list[0].kind(), PrinterKind::epsonD700);
    EXPECT_EQ(list[1].name, sheetQueue);
    EXPECT_EQ(list[1].device, QStringLiteral("file:///dev/null"));
    EXPECT_EQ(list[1].kind(), PrinterKind::sheet);

    // the only roll queue, though not on USB
    EXPECT_EQ(CUPS::autoD700(), std::optional<PrinterInfo>(list[0]));
}

// The server goes away with a job in its queue and comes back: every query
// fails the way callers expect and nothing waits past its time-out; after the
// restart the job is still there.
TEST_F(CUPSQueryTest, ServerStoppedMidWay)
{
    // The queue is stopped first so the submitted job stays pending across the server restart.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("stopped")}));
    const qint64 job = CUPS::submit(rollQueue, writePdf(), QStringLiteral("Yarıda"), {});
    ASSERT_EQ(CUPS::jobPending(rollQueue, job), std::optional<bool>(true));

    // With cupsd down, queries give nullopt or empty results, and actions return false.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("cupsd-stop")}));
    const PrinterSnapshot gone = CUPS::snapshot(rollQueue);
    EXPECT_FALSE(gone.found);
    EXPECT_EQ(gone.summary(), rollQueue + QStringLiteral(" bulunamadı"));
    EXPECT_TRUE(CUPS::printers().isEmpty());
    EXPECT_EQ(CUPS::autoD700(), std::nullopt);
    EXPECT_EQ(CUPS::jobPending(rollQueue, job), std::nullopt);
    EXPECT_EQ(CUPS::jobCompleted(rollQueue, job), std::nullopt);
    EXPECT_TRUE(CUPS::options(rollQueue).isEmpty());
    EXPECT_FALSE(CUPS::cancelJob(rollQueue, job));
    EXPECT_FALSE(CUPS::hold(rollQueue, job));
    EXPECT_FALSE(CUPS::release(rollQueue, job));
    EXPECT_FALSE(CUPS::enable(rollQueue));
    EXPECT_FALSE(CUPS::sendCommand(rollQueue, QStringLiteral("Clean")));
    // submit reports failure by throwing AppError with lp's error text, rather than by returning a
    // job number.
    try {
        CUPS::submit(rollQueue, writePdf(), QStringLiteral("Kayıp"), {});
        ADD_FAILURE() << "submit without a server succeeded";
    } catch (const AppError& e) {
        // lp names itself by the path it was started with
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Yazıcı işi kabul etmedi: /usr/bin/lp: ")))
            << e.message().toStdString();
    }

    // After the restart the same job number is still pending, and cancelling it ends that.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("cupsd-start")}));
    EXPECT_TRUE(CUPS::snapshot(rollQueue).found);
    EXPECT_EQ(CUPS::jobPending(rollQueue, job), std::optional<bool>(true));
    EXPECT_TRUE(CUPS::cancelJob(rollQueue, job));
    EXPECT_EQ(CUPS::jobPending(rollQueue, job), std::optional<bool>(false));
    EXPECT_EQ(CUPS::jobCompleted(rollQueue, job), std::optional<bool>(false)); // cancelled, not completed
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("state"), rollQueue, QStringLiteral("ready")}));
}

// A server that takes the connection but never answers: the queries give up
// at their time-out and report failure like a missing server.
TEST_F(CUPSQueryTest, ServerNotAnswering)
{
    // The frozen server accepts the connection but never answers. Each query gives up at its
    // time-out and reports the server as missing.
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("cupsd-freeze")}));
    const PrinterSnapshot s = CUPS::snapshot(rollQueue);
    EXPECT_FALSE(s.found);
    EXPECT_EQ(CUPS::jobPending(rollQueue, 1), std::nullopt);
    ASSERT_TRUE(CupsHarness::ctl({QStringLiteral("cupsd-thaw")}));
    // Once thawed, the server answers again without a restart.
    EXPECT_TRUE(CUPS::snapshot(rollQueue).found);
}

} // namespace
