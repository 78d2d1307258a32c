/*
 * Tests the PPD helpers. They choose a roll page-size keyword for a page, parse PaperDimension and
 * ImageableArea lines into PaperSize entries in millimetres, spot borderless papers and pick the
 * best paper for a preset. They also decode bytes, build paths, vet queue names and fetch PPD
 * text, reading the file under the Source folder first and otherwise asking the Source host at
 * /printers/<name>.ppd. FixtureServer plays that host: its constructor starts a thread that
 * listens on a free local port, publishes the port and then answers canned replies by path,
 * recording each requested target for the test to read back.
 */
#include "printer/PPD.h"
#include "printer/PrinterFixture.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>

namespace {

// Millimetres per PostScript point (25.4 mm per inch, 72 points per inch); PPD sizes are in
// points, so 432 pt × kPt gives 152.4 mm.
constexpr double kPt = 25.4 / 72;

// The roll sizes of an SL-D700 driver, as its PPD labels them.
const char* const kRollPPD =
    "*PPD-Adobe: \"4.3\"\n"
    "*PageSize EP6x4LabRoll/152 x 102 mm (Roll Paper - Borderless (Auto Expand)): \"\"\n"
    "*PaperDimension EPKG/102 x 152 mm (Roll Paper - Borderless (Auto Expand)): \"288 432\"\n"
    "*PaperDimension EP6x4LabRoll.LRoll/152 x 102 mm (Roll Paper): \"432 288\"\n"
    "*PaperDimension EP6x4LabRoll/152 x 102 mm (Roll Paper - Borderless (Auto Expand)): \"432 288\"\n"
    "*PaperDimension EP6x4LabRoll.PRollNMgnRet/152 x 102 mm (Roll Paper - Borderless (Retain Size)): \"441.6 297.6\"\n"
    "*PaperDimension SHEET/152 x 102 mm (Manual Feed): \"432 288\"\n";

// A page with zero borders and no turn; the rollPageSize cases vary only its width and height.
PrintGeometry page(double w, double h) { return PrintGeometry{w, h, 0, 0, 0, 0, false}; }

TEST(PPD, RollPageSize)
{
    struct Case {
        const char* what;
        QString ppd;
        PrintGeometry geometry;
        bool borderless;
        std::optional<QString> want;
    };
    const QString roll = QString::fromLatin1(kRollPPD);
    const QString epkgOnly = QStringLiteral("*PaperDimension EPKG/102 x 152 mm (Roll Paper): \"288 432\"\n");
    // 432 × 288 pt is 152.4 × 101.6 mm, and a page matches when both sides lie within 0.6 mm, so
    // 151.9 × 101.1 matches and 153.01 wide does not. Only entries whose label holds the
    // case-sensitive "Roll Paper" mark are candidates. A borderless wish picks the Auto Expand
    // entry and a bordered one the plain entry, but a lone candidate is taken either way. The
    // retain-size entry (441.6 × 297.6 pt, about 155.8 × 105 mm) wins only for a page of that
    // size.
    const Case cases[] = {
        {"borderless wished", roll, page(152, 102), true, QStringLiteral("EP6x4LabRoll")},
        {"with borders", roll, page(152, 102), false, QStringLiteral("EP6x4LabRoll.LRoll")},
        {"within 0.6 mm", roll, page(151.9, 101.1), false, QStringLiteral("EP6x4LabRoll.LRoll")},
        {"0.6 mm off is no match", roll, page(152.4 + 0.61, 101.6), true, std::nullopt},
        {"only a borderless candidate: taken anyway", roll, page(102, 152), false, QStringLiteral("EPKG")},
        {"retain-size page only for its own size", roll, page(155.8, 105), true,
         QStringLiteral("EP6x4LabRoll.PRollNMgnRet")},
        {"numbers never exchanged", epkgOnly, page(152, 102), true, std::nullopt},
        {"no roll size at all", roll, page(127, 178), false, std::nullopt},
        {"manual feed sheet never chosen",
         QStringLiteral("*PaperDimension SHEET/152 x 102 mm (Manual Feed): \"432 288\"\n"), page(152, 102), false,
         std::nullopt},
        {"label needed", QStringLiteral("*PaperDimension EP6x4LabRoll: \"432 288\"\n"), page(152, 102), false,
         std::nullopt},
        {"mark is case-sensitive",
         QStringLiteral("*PaperDimension R/152 x 102 mm (roll paper): \"432 288\"\n"), page(152, 102), false,
         std::nullopt},
        {"CRLF lines, tabs and a leading slash",
         QStringLiteral("*PaperDimension //X/152 x 102 mm (Roll Paper):\t\"432\t288\"\r\n"), page(152, 102), false,
         QStringLiteral("X")},
        {"broken lines are skipped",
         QStringLiteral("*PaperDimension /: \"432 288\"\n*PaperDimension A/(Roll Paper) \"432 288\"\n"
                        "*PaperDimension B/(Roll Paper): \"432\"\n*PaperDimension C/(Roll Paper): \"432 288\"\n"),
         page(152, 102), false, QStringLiteral("C")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // rollPageSize yields the keyword before the label's slash, with leading slashes dropped
        // (//X gives X), or nullopt when nothing matches.
        EXPECT_EQ(PPD::rollPageSize(c.geometry, c.borderless, c.ppd), c.want);
    }
}

QString sheetPPD(bool withImageableArea)
{
    QString ppd = QStringLiteral("*PPD-Adobe: \"4.3\"\n*PaperDimension A4/A4: \"595 842\"\n");
    if (withImageableArea)
        ppd += QStringLiteral("*ImageableArea A4/A4: \"8.5 14.2 586.5 827.8\"\n");
    return ppd;
}

TEST(PPD, SheetPaperWithAndWithoutImageableArea)
{
    // ImageableArea gives the printable box as lower-left and upper-right corners in points: 8.5
    // from the left, 595 − 586.5 = 8.5 from the right, 14.2 from the bottom and 842 − 827.8 = 14.2
    // from the top, about 3 and 5 mm; 595 × 842 pt comes to 209.9 × 297.0 mm.
    const QList<PaperSize> with = PPD::parsePapers(sheetPPD(true));
    ASSERT_EQ(with.size(), 1);
    const PaperSize& a4 = with[0];
    EXPECT_EQ(a4.name, QStringLiteral("A4"));
    EXPECT_EQ(a4.label, QStringLiteral("A4"));
    EXPECT_NEAR(a4.width, 209.9, 0.05);
    EXPECT_NEAR(a4.height, 297.0, 0.05);
    EXPECT_NEAR(a4.marginL, 3, 0.01);
    EXPECT_NEAR(a4.marginT, 5, 0.01);
    EXPECT_NEAR(a4.marginR, 3, 0.01);
    EXPECT_NEAR(a4.marginB, 5, 0.01);
    EXPECT_FALSE(a4.borderless);
    EXPECT_FALSE(a4.custom);

    // Without an ImageableArea line the paper counts as printable to its edges: all margins zero
    // and borderless set.
    const QList<PaperSize> without = PPD::parsePapers(sheetPPD(false));
    ASSERT_EQ(without.size(), 1);
    EXPECT_TRUE(without[0].borderless);
    EXPECT_EQ(without[0].marginL + without[0].marginT + without[0].marginR + without[0].marginB, 0);
}

TEST(PPD, PapersSkipCustomAndTinySizesAndSortByArea)
{
    // The two custom keywords are dropped, Tiny (30 pt, about 10.6 mm wide) for its size, Bad for
    // values that are not plain numbers and NoColon for lacking the colon; Keyword stays though it
    // has no label.
    const QString ppd = QStringLiteral(
        "*PaperDimension Custom.WIDTHxHEIGHT/Custom: \"612 792\"\n"
        "*PaperDimension CUSTOM/Own: \"300 400\"\n"
        "*PaperDimension Tiny/Tiny: \"30 400\"\n"
        "*PaperDimension A3/A3: \"842 1191\"\n"
        "*PaperDimension 4x6/4 x 6: \"288 432\"\n"
        "*ImageableArea 4x6/4 x 6: \"12 12 276 420\"\n"
        "*PaperDimension Bad/Bad: \"595pt 842pt\"\n"
        "*PaperDimension NoColon/No colon \"595 842\"\n"
        "*PaperDimension A5/A5: \"400 400\"\n"
        "*PaperDimension A5/A5: \"420 595\"\n"
        "*PaperDimension Sq1/Kare bir: \"400 400\"\n"
        "*PaperDimension Sq2/Kare iki: \"400 400\"\n"
        "*PaperDimension Keyword: \"300 300\"\n");
    // Areas in square points: Keyword 90000, 4x6 124416, Sq1 and Sq2 160000 each, A5 249900 after
    // its second line replaces the first, A3 1002822.
    QStringList names;
    for (const PaperSize& p : PPD::parsePapers(ppd))
        names << p.name;
    // Ties keep the order of the file.
    EXPECT_EQ(names, (QStringList{"Keyword", "4x6", "Sq1", "Sq2", "A5", "A3"}));
    const QList<PaperSize> papers = PPD::parsePapers(ppd);
    EXPECT_EQ(papers[0].label, QStringLiteral("Keyword")); // no label: the keyword
    EXPECT_NEAR(papers[4].width, 420 * kPt, 1e-9);         // a later line replaces an earlier one
}

TEST(PPD, BorderlessMarks)
{
    struct Case {
        const char* line;
        bool borderless;
    };
    // Marks: a ".Fullbleed" or ".FB" keyword suffix, or "Borderless" or "kenarsız" in the label.
    const Case cases[] = {
        {"*PaperDimension A4.Fullbleed/A4: \"595 842\"", true},
        {"*PaperDimension 4x6.FB/4 x 6: \"288 432\"", true},
        {"*PaperDimension L/L Borderless: \"252 360\"", true},
        {"*PaperDimension K/10 x 15 kenarsız: \"288 432\"", true},
        {"*PaperDimension A4/A4: \"595 842\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QString ppd = QString::fromUtf8(c.line) + QStringLiteral("\n");
        // Wide margins everywhere: only the mark can make these borderless.
        const QString keyword = ppd.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('/'), 0, 0);
        ppd += QStringLiteral("*ImageableArea ") + keyword + QStringLiteral(": \"20 20 200 200\"\n");
        const QList<PaperSize> papers = PPD::parsePapers(ppd);
        ASSERT_EQ(papers.size(), 1);
        EXPECT_EQ(papers[0].borderless, c.borderless);
    }
}

TEST(PPD, LandscapeEntryIsStoredPortraitWithItsMarginsTurned)
{
    // Written 152.4 wide and 101.6 high; margins as written: left 10, top 28,
    // right 32, bottom 20 points.
    const QString ppd = QStringLiteral("*PaperDimension 6x4/6 x 4: \"432 288\"\n"
                                       "*ImageableArea 6x4/6 x 4: \"10 20 400 260\"\n");
    // Being wider than high, the entry is stored turned to portrait, and its margins turn with it.
    const QList<PaperSize> papers = PPD::parsePapers(ppd);
    ASSERT_EQ(papers.size(), 1);
    const PaperSize& p = papers[0];
    EXPECT_NEAR(p.width, 101.6, 1e-9);
    EXPECT_NEAR(p.height, 152.4, 1e-9);

    // A landscape preset turns the sheet back: the driver's margins lie where
    // it wrote them.
    Preset wide;
    wide.name = QStringLiteral("15x10");
    wide.width = 152.4;
    wide.height = 101.6;
    wide.left = wide.top = wide.right = wide.bottom = 0;
    // The 152.4 × 101.6 preset on the portrait paper turns the sheet back, so each margin returns
    // to the side the driver wrote it on.
    const PrintGeometry g = PrintGeometry::make(wide, 152, p);
    EXPECT_NEAR(g.left, 10 * kPt, 1e-9);
    EXPECT_NEAR(g.top, 28 * kPt, 1e-9);
    EXPECT_NEAR(g.right, 32 * kPt, 1e-9);
    EXPECT_NEAR(g.bottom, 20 * kPt, 1e-9);
}

using PrinterFixture::preset;

TEST(PPD, Best)
{
    // Fields in order: name, label, width and height in mm, left, top, right and bottom margins,
    // borderless flag; shorter initializers leave the trailing fields at their defaults.
    const PaperSize photo{"4x6.FB", "4 x 6 kenarsız", 101.6, 152.4, 0, 0, 0, 0, true};
    const PaperSize photoBordered{"4x6", "4 x 6", 101.6, 152.4, 3, 3, 3, 3, false};
    const PaperSize a4{"A4", "A4", 210, 297, 3, 3, 3, 5};
    const PaperSize a5{"A5", "A5", 148, 210, 3, 3, 3, 5};
    const PaperSize a5Twin{"A5b", "A5 ikinci", 148, 210, 3, 3, 3, 5};
    struct Case {
        const char* what;
        Preset preset;
        QList<PaperSize> papers;
        std::optional<PaperSize> want;
    };
    // A border of −1 in preset() wishes for borderless printing. An exact paper matches in either
    // orientation. Failing that, the smallest-area paper holding the preset wins, where 0.5 mm
    // over the paper still counts as held and 0.6 mm does not. Between exact twins the borderless
    // flag matching the wish decides, otherwise the first exact paper in list order.
    const Case cases[] = {
        {"exact borderless size", preset(102, 152, -1), {a4, photo}, photo},
        {"landscape preset, portrait papers", preset(152, 102, -1), {a4, photo}, photo},
        {"no exact paper: the only one that holds it", preset(127, 178, 0), {a4, photo}, a4},
        {"no exact paper: the smallest that holds it", preset(127, 178, 0), {a4, photo, a5}, a5},
        {"holds with 0.5 mm to spare", preset(148.5, 210.5, 0), {a4, a5}, a5},
        {"0.6 mm too large", preset(148.6, 200, 0), {a5, a4}, a4},
        {"equal areas: the earlier", preset(120, 180, 0), {a5Twin, a5}, a5Twin},
        {"fits no paper", preset(250, 350, 0), {photo, a4, a5}, std::nullopt},
        {"no papers", preset(102, 152, 0), {}, std::nullopt},
        {"wish for borders decides between twins", preset(102, 152, 0), {photo, photoBordered}, photoBordered},
        {"wish for borderless decides between twins", preset(102, 152, -1), {photoBordered, photo}, photo},
        {"no twin matches the wish: the first exact", preset(102, 152, 0), {photo, a4}, photo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // best gives nullopt for an empty list or when no paper holds the preset.
        EXPECT_EQ(PPD::best(c.preset, c.papers), c.want);
    }
}

TEST(PPD, DecodesUtf8ElseLatin1)
{
    // Valid UTF-8 is read as UTF-8; the second byte string is not valid UTF-8 and is read as
    // Latin-1.
    EXPECT_EQ(PPD::decode(QStringLiteral("10x15 kenarsız").toUtf8()), QStringLiteral("10x15 kenarsız"));
    EXPECT_EQ(PPD::decode(QByteArray("K\xfc\xe7\xfck")), QStringLiteral("Küçük"));
}

TEST(PPD, PathAndQueueNames)
{
    // The one-argument form places the queue under /etc/cups/ppd with a .ppd suffix; the
    // two-argument form used later takes the folder from its caller.
    EXPECT_EQ(PPD::path(QStringLiteral("EPSON_SL_D700")), QStringLiteral("/etc/cups/ppd/EPSON_SL_D700.ppd"));
    for (const char* good : {"EPSON_SL_D700", "Ofis-Lazer.2", "Yazıcı"})
        EXPECT_TRUE(PPD::validQueueName(QString::fromUtf8(good))) << good;
    // Refused: empty, "." or "..", or any name holding a slash, backslash, space, '#', '?' or
    // quote; dots, dashes and non-ASCII letters pass.
    for (const char* bad : {"", ".", "..", "../passwd", "a/b", "a b", "a#b", "a?b", "a\\b", "a'b"})
        EXPECT_FALSE(PPD::validQueueName(QString::fromUtf8(bad))) << bad;
}

// A small HTTP server on its own thread, answering from a table of paths.
class FixtureServer {
public:
    // head is the status line and headers without the closing blank line, which serve inserts
    // before body.
    struct Reply {
        QByteArray head;
        QByteArray body;
    };
    // Blocks until the serving thread has bound a port, so port() is valid once construction
    // returns; the thread touches the local promise only before get() returns.
    explicit FixtureServer(std::map<QByteArray, Reply> replies) : m_replies(std::move(replies))
    {
        std::promise<quint16> ready;
        auto port = ready.get_future();
        m_thread = std::thread([this, &ready] { serve(ready); });
        m_port = port.get();
    }
    // The loop notices m_stop within one 50 ms wait or after the request in hand; join must
    // precede member destruction since the thread reads m_replies and m_requests.
    ~FixtureServer()
    {
        m_stop = true;
        m_thread.join();
    }
    quint16 port() const { return m_port; }
    // Returns a copy under the lock, because the serving thread appends to m_requests meanwhile.
    QList<QByteArray> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // The QTcpServer and every socket live on this thread only. Connections are served one at a
    // time: read until the headers end or 2 s pass without data, reply, close, then take the next.
    void serve(std::promise<quint16>& ready)
    {
        QTcpServer server;
        // Port 0 lets the system pick a free port, which the promise then hands to the
        // constructor.
        server.listen(QHostAddress::LocalHost, 0);
        ready.set_value(server.serverPort());
        while (!m_stop) {
            // One wait may accept several connections at once.
            if (!server.hasPendingConnections() && !server.waitForNewConnection(50))
                continue;
            QTcpSocket* s = server.nextPendingConnection();
            QByteArray request;
            while (!request.contains("\r\n\r\n") && s->waitForReadyRead(2000))
                request += s->readAll();
            // The second space-separated word of the request line, e.g. /printers/Uzak.ppd; an
            // empty request gives an empty target and so a 404.
            const QByteArray target = request.split(' ').value(1);
            {
                std::lock_guard lock(m_mutex);
                m_requests << target;
            }
            const auto it = m_replies.find(target);
            if (it == m_replies.end())
                s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            else
                s->write(it->second.head + "\r\n\r\n" + it->second.body);
            s->waitForBytesWritten(2000);
            s->disconnectFromHost();
            // Waiting is needed only when the close did not finish at once.
            if (s->state() != QAbstractSocket::UnconnectedState)
                s->waitForDisconnected(2000);
            delete s;
        }
    }

    std::map<QByteArray, Reply> m_replies;
    std::thread m_thread;
    // Atomic because the destructor writes it on the test thread while serve reads it.
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
};

// A 200 head whose Content-Length is body's size; the Yarım entry passes a longer body here than
// it sends, so the client receives less than announced.
QByteArray ok(const QByteArray& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: application/vnd.cups-ppd\r\nContent-Length: "
           + QByteArray::number(body.size());
}

TEST(PPD, ReadsTheFileElseAsksTheServer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/");
    {
        QFile f(PPD::path(QStringLiteral("Yerel"), folder));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sheetPPD(true).toUtf8());
    }
    // Latin-1 bytes, as most drivers write them.
    const QByteArray served = "*PaperDimension A5/A5 k\xfc\xe7\xfck: \"420 595\"\n";
    const QByteArray truncated = "*PaperDimension A6/A6: \"297 420\"\n";
    // Queue names are requested percent-encoded as UTF-8, so Yarım must arrive as Yar%C4%B1m to
    // hit its entry.
    FixtureServer server({
        {"/printers/Uzak.ppd", {ok(served), served}},
        {"/printers/Yar%C4%B1m.ppd", {ok(truncated + "more"), truncated}},
        {"/printers/Y%C3%B6nlendir.ppd", {"HTTP/1.0 302 Found\r\nLocation: /x", served}},
    });
    // The folder for local PPD files, then the host and port to ask when no file is found there.
    const PPD::Source source{folder, QStringLiteral("localhost"), server.port()};

    const QList<PaperSize> local = PPD::papers(QStringLiteral("Yerel"), source);
    ASSERT_EQ(local.size(), 1);
    EXPECT_EQ(local[0].name, QStringLiteral("A4"));

    const QList<PaperSize> remote = PPD::papers(QStringLiteral("Uzak"), source);
    ASSERT_EQ(remote.size(), 1);
    EXPECT_EQ(remote[0].label, QStringLiteral("A5 küçük"));

    // Each of these three is requested but yields nullopt: a 404, a body shorter than its
    // Content-Length, and a 302 that is not followed.
    EXPECT_EQ(PPD::text(QStringLiteral("Yok"), source), std::nullopt);          // 404
    EXPECT_EQ(PPD::text(QStringLiteral("Yarım"), source), std::nullopt);        // shorter than announced
    EXPECT_EQ(PPD::text(QStringLiteral("Yönlendir"), source), std::nullopt);    // not followed
    // "../Uzak" fails validQueueName, so neither a file read nor a request happens.
    EXPECT_TRUE(PPD::papers(QStringLiteral("../Uzak"), source).isEmpty());      // never asked
    // The local file is read without asking the server.
    EXPECT_EQ(server.requests(), (QList<QByteArray>{"/printers/Uzak.ppd", "/printers/Yok.ppd",
                                                    "/printers/Yar%C4%B1m.ppd", "/printers/Y%C3%B6nlendir.ppd"}));

    // No server to ask: nothing.
    EXPECT_TRUE(PPD::papers(QStringLiteral("Uzak"), PPD::Source{folder, QString(), 0}).isEmpty());
}

TEST(PPD, ServerAskedFromBackgroundThreads)
{
    const QByteArray served = sheetPPD(true).toUtf8();
    FixtureServer server({{"/printers/Uzak.ppd", {ok(served), served}}});
    // The folder does not exist, so every call has to fetch from the server.
    const PPD::Source source{QStringLiteral("/nonexistent/"), QStringLiteral("localhost"), server.port()};
    std::vector<std::future<qsizetype>> runs;
    // Four concurrent callers on their own threads; the server answers them one after another, and
    // each must still get the full single-paper file.
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async,
                                  [&source] { return PPD::papers(QStringLiteral("Uzak"), source).size(); }));
    for (auto& r : runs)
        EXPECT_EQ(r.get(), 1);
}

} // namespace
