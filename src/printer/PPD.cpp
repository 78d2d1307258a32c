#include "printer/PPD.h"


#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QUrl>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const QString kDimension = QStringLiteral("*PaperDimension ");
const QString kImageable = QStringLiteral("*ImageableArea ");

constexpr double kMMPerPoint = 25.4 / 72;

// The CUPS server answers from memory on this machine; anything slower is
// a server that is not going to answer.
constexpr int kFetchTimeoutMs = 5000;
// Far above any driver's PPD; a bound on what a stray server can make us hold.
constexpr qsizetype kFetchMaxBytes = 16 * 1024 * 1024;

// One whole, finite number; anything else (units, words, partial numbers)
// counts for nothing.
std::optional<double> readNumber(const QString& piece)
{
    QByteArray bytes = piece.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    if (first != last && *first == '+')
        ++first;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || first == last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The numbers of an entry's value: quotes dropped, split at white space.
QList<double> numbers(const QString& value)
{
    QString unquoted = value;
    unquoted.remove(QLatin1Char('"'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QList<double> out;
    for (const QString& piece : unquoted.split(blanks, Qt::SkipEmptyParts)) {
        if (auto v = readNumber(piece))
            out.append(*v);
    }
    return out;
}

// An entry's "keyword/label: value" after its prefix.
struct Entry {
    QString keyword;
    QString label; // absent label: empty
    QString value;
};

// Splits once at a slash with empty pieces dropped, the way the driver's
// "keyword/label" pairs read. No keyword: no entry.
std::optional<Entry> entry(const QString& rest)
{
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    QStringView head = QStringView(rest).left(colon);
    while (head.startsWith(QLatin1Char('/')))
        head = head.mid(1);
    if (head.isEmpty())
        return std::nullopt;
    Entry e;
    const qsizetype slash = head.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        e.keyword = head.toString();
    } else {
        e.keyword = head.left(slash).toString();
        e.label = head.mid(slash + 1).toString();
    }
    e.value = rest.mid(colon + 1);
    return e;
}

QStringList lines(const QString& ppd) { return ppd.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

bool markedBorderless(const QString& keywordAndLabel)
{
    const QString t = keywordAndLabel.toLower();
    return t.contains(QStringLiteral("borderless")) || t.contains(QStringLiteral(".fb"))
           || t.contains(QStringLiteral("fullbleed")) || t.contains(QStringLiteral("kenarsız"));
}

// The body of a plain HTTP/1.0 GET, or nothing on any failure, redirect or
// short reply. Blocking and bounded by kFetchTimeoutMs, so it needs no event
// loop and may run on any thread.
std::optional<QByteArray> httpGet(const QString& host, quint16 port, const QByteArray& target)
{
    const QDeadlineTimer deadline(kFetchTimeoutMs);
    const auto remaining = [&deadline] { return int(std::max<qint64>(0, deadline.remainingTime())); };

    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (!socket.waitForConnected(remaining()))
        return std::nullopt;
    const QByteArray request = "GET " + target + " HTTP/1.0\r\nHost: " + host.toUtf8() + ':'
                               + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n";
    socket.write(request);

    QByteArray reply;
    for (;;) {
        reply += socket.readAll();
        if (reply.size() > kFetchMaxBytes)
            return std::nullopt;
        if (socket.state() != QAbstractSocket::ConnectedState)
            break;
        if (!socket.waitForReadyRead(remaining())) {
            // The server closing the connection ends an HTTP/1.0 reply.
            if (socket.error() != QAbstractSocket::RemoteHostClosedError)
                return std::nullopt;
            reply += socket.readAll();
            break;
        }
    }

    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> head = reply.left(headEnd).split('\n');
    const QList<QByteArray> status = head.first().trimmed().split(' ');
    if (status.size() < 2 || !status[0].startsWith("HTTP/1.") || status[1] != "200")
        return std::nullopt;
    QByteArray body = reply.mid(headEnd + 4);
    for (const QByteArray& line : head.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed().toLower() != "content-length")
            continue;
        bool ok = false;
        const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
        if (!ok || length != body.size())
            return std::nullopt;
    }
    return body;
}

} // namespace

namespace PPD {

QString path(const QString& queue, const QString& folder)
{
    return folder + queue + QStringLiteral(".ppd");
}

bool validQueueName(const QString& queue)
{
    // CUPS refuses these characters in queue names; the dot names would
    // leave the PPD folder.
    if (queue.isEmpty() || queue.size() > 127 || queue == QStringLiteral(".") || queue == QStringLiteral(".."))
        return false;
    for (QChar c : queue) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\?'\"#").contains(c))
            return false;
    }
    return true;
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

std::optional<QString> text(const QString& queue, const Source& source)
{
    if (!validQueueName(queue))
        return std::nullopt;
    QFile file(path(queue, source.folder));
    if (file.open(QIODevice::ReadOnly))
        return decode(file.readAll());
    if (source.port == 0 || source.host.isEmpty())
        return std::nullopt;
    const QByteArray target = "/printers/" + QUrl::toPercentEncoding(queue) + ".ppd";
    if (auto body = httpGet(source.host, source.port, target))
        return decode(*body);
    return std::nullopt;
}

QList<PaperSize> parsePapers(const QString& ppd)
{
    struct Dimension {
        QString label;
        double w = 0;
        double h = 0;
    };
    QList<QString> order; // keywords in the order they first appear
    QHash<QString, Dimension> dimensions;
    QHash<QString, QList<double>> areas;

    for (const QString& line : lines(ppd)) {
        const bool isDimension = line.startsWith(kDimension);
        if (!isDimension && !line.startsWith(kImageable))
            continue;
        const auto e = entry(line.mid(isDimension ? kDimension.size() : kImageable.size()));
        if (!e)
            continue;
        const QList<double> n = numbers(e->value);
        if (isDimension && n.size() >= 2) {
            if (!dimensions.contains(e->keyword))
                order.append(e->keyword);
            dimensions.insert(e->keyword, {e->label.isEmpty() ? e->keyword : e->label, n[0], n[1]});
        } else if (!isDimension && n.size() >= 4) {
            areas.insert(e->keyword, n.mid(0, 4));
        }
    }

    QList<PaperSize> papers;
    for (const QString& keyword : order) {
        const Dimension& d = dimensions[keyword];
        if (!(d.w > 30 && d.h > 30) || keyword.toLower().startsWith(QStringLiteral("custom")))
            continue;
        PaperSize p;
        p.name = keyword;
        p.label = d.label;
        p.width = std::min(d.w, d.h) * kMMPerPoint;
        p.height = std::max(d.w, d.h) * kMMPerPoint;
        if (const auto a = areas.constFind(keyword); a != areas.cend()) {
            // Margins of the page as written.
            const double l = (*a)[0] * kMMPerPoint;
            const double t = (d.h - (*a)[3]) * kMMPerPoint;
            const double r = (d.w - (*a)[2]) * kMMPerPoint;
            const double b = (*a)[1] * kMMPerPoint;
            if (d.w <= d.h) {
                p.marginL = l;
                p.marginT = t;
                p.marginR = r;
                p.marginB = b;
            } else {
                // A page written wider than high is stored turned a quarter
                // anticlockwise, so that the geometry's clockwise turn of a
                // landscape sheet brings its margins back where the driver
                // wrote them.
                p.marginL = t;
                p.marginT = r;
                p.marginR = b;
                p.marginB = l;
            }
        }
        p.borderless = markedBorderless(keyword + d.label)
                       || (p.marginL < 0.3 && p.marginT < 0.3 && p.marginR < 0.3 && p.marginB < 0.3);
        papers.append(p);
    }
    std::stable_sort(papers.begin(), papers.end(), [](const PaperSize& a, const PaperSize& b) {
        return a.width * a.height < b.width * b.height;
    });
    return papers;
}

QList<PaperSize> papers(const QString& queue, const Source& source)
{
    const auto ppd = text(queue, source);
    return ppd ? parsePapers(*ppd) : QList<PaperSize>{};
}

std::optional<QString> rollPageSize(const PrintGeometry& g, bool borderless, const QString& ppd)
{
    std::optional<QString> first;
    for (const QString& line : lines(ppd)) {
        if (!line.startsWith(kDimension))
            continue;
        const auto e = entry(line.mid(kDimension.size()));
        if (!e || e->label.isEmpty() || !e->label.contains(QStringLiteral("(Roll Paper")))
            continue;
        const QList<double> n = numbers(e->value);
        // The first number runs across the roll; the two are never exchanged.
        if (n.size() < 2 || std::fabs(n[0] * kMMPerPoint - g.pageW) >= 0.6
            || std::fabs(n[1] * kMMPerPoint - g.pageH) >= 0.6)
            continue;
        if (e->label.contains(QStringLiteral("Borderless")) == borderless)
            return e->keyword;
        if (!first)
            first = e->keyword;
    }
    return first;
}

std::optional<PaperSize> best(const Preset& preset, const QList<PaperSize>& papers)
{
    const double shortSide = std::min(preset.width, preset.height);
    const double longSide = std::max(preset.width, preset.height);
    const bool wantsBorderless = preset.isBorderless();

    std::optional<PaperSize> firstExact;
    for (const PaperSize& p : papers) {
        if (std::fabs(p.width - shortSide) < 2 && std::fabs(p.height - longSide) < 2) {
            if (p.borderless == wantsBorderless)
                return p;
            if (!firstExact)
                firstExact = p;
        }
    }
    if (firstExact)
        return firstExact;

    std::optional<PaperSize> smallest;
    for (const PaperSize& p : papers) {
        if (shortSide <= p.width + 0.5 && longSide <= p.height + 0.5
            && (!smallest || p.width * p.height < smallest->width * smallest->height))
            smallest = p;
    }
    return smallest;
}

} // namespace PPD
