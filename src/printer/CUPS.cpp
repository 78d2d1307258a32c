/*
 * Drives CUPS through its command-line tools. Printer status, printer lists and job states come
 * from IPP requests: ipptool runs them from a temporary test file, and parseIpp splits its verbose
 * output into name-to-value objects. Submitting, cancelling, holding and releasing jobs, and queue
 * commands, go through lp, cancel and cupsenable, and driver options come from lpoptions. The
 * parsers (parseIpp, snapshotFrom, printersFrom, jobStateFrom, parseOptions, commandsIn,
 * jobNumber) work on text or objects, separate from the tool runs. Tool calls report failure as
 * nullopt, false or an empty result, but submit throws. jobOptions turns a preset and print
 * geometry into lp's -o arguments, matched against the options the queue reports.
 */
#include "printer/CUPS.h"

#include "model/AppError.h"
#include "model/Json.h"
#include "model/Shell.h"
#include "printer/PPD.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>

namespace {

// These time-outs are in seconds, the unit shell expects.
constexpr double ippTimeout = 10;
constexpr double optionsTimeout = 10;
constexpr double commandTimeout = 30;

// A run that hit its time-out counts as failed even when the exit code reads 0.
bool succeeded(const ShellResult& r) { return r.code == 0 && !r.timedOut; }

// A line break is not Separator_Space, so it never counts as a blank.
bool isBlank(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

// Blanks and tabs off both ends; other white space (line breaks) stays.
QString trimBlanks(const QString& s)
{
    // The string is scanned from both ends toward the middle. A string made only of blanks ends
    // with from == to and yields an empty string.
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && isBlank(s.at(from)))
        ++from;
    while (to > from && isBlank(s.at(to - 1)))
        --to;
    return s.mid(from, to - from);
}

// A temporary file of our own with `text` in UTF-8, written atomically;
// empty when it could not be written.
QString writeTemp(const QString& prefix, const QString& suffix, const QString& text)
{
    // The random uuid in the name keeps concurrent calls from sharing one file.
    const QString path = QDir(QDir::tempPath())
                             .filePath(prefix + Json::uuidText(QUuid::createUuid()) + suffix);
    // QSaveFile writes to a side file and renames it on commit, so a half-written file never
    // appears under path.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(text.toUtf8());
    // Callers treat the empty path as failure and skip running the tool.
    return f.commit() ? path : QString();
}

QString printerUri(const QString& queue) { return QStringLiteral("ipp://localhost/printers/") + queue; }

// The members of a 1setOf value, trimmed, empty ones dropped.
QStringList listAttribute(const CUPS::IppObject& o, const QString& name)
{
    QStringList out;
    // A value such as "media-empty, toner-low" gives ["media-empty", "toner-low"]. An attribute
    // that is absent gives an empty list.
    for (const QString& piece : o.value(name).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString t = trimBlanks(piece);
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

// An optional sign and decimal digits, nothing else.
std::optional<qint64> decimal(const QString& s)
{
    // Spaces, decimal points and hex digits are rejected, so "12 " and "0x1F" give nullopt.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    if (!re.match(s).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits beyond the qint64 range pass the pattern but fail toLongLong, which also gives
    // nullopt.
    const qint64 v = s.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QList<CUPS::IppObject> jobs(const QString& queue, const char* which, bool* ok)
{
    // which selects the job set, for example "completed" or "not-completed". Only job-id and
    // job-state are requested.
    const QString test = CUPS::ippTest(QStringLiteral("Get-Jobs"),
                                       {QStringLiteral("job-id"), QStringLiteral("job-state")},
                                       QStringLiteral("  ATTR keyword which-jobs ") + QLatin1String(which));
    const CUPS::IppResponse r = CUPS::ipp(printerUri(queue), test);
    *ok = r.ok;
    return r.objects;
}

// Jobs are named in the queue-id form, for example "Foto-42", for cancel and lp -i.
QString jobName(const QString& queue, qint64 job) { return queue + QLatin1Char('-') + QString::number(job); }

// Driver keywords and choices are English words: compared without the user's
// locale, where Turkish casing would miss an upper-case "I".
bool containsWord(const QString& text, const QString& word)
{
    // An empty word never matches, so an empty preset media or an empty keyword cannot pick every
    // choice.
    return !word.isEmpty() && text.contains(word, Qt::CaseInsensitive);
}

// Locale-free: QString::number always writes a decimal point.
QString customSize(double wPoints, double hPoints)
{
    // The size is in points with four decimals. 102 × 152 mm gives "Custom.289.1339x430.8661".
    return QStringLiteral("Custom.") + QString::number(wPoints, 'f', 4) + QLatin1Char('x')
           + QString::number(hPoints, 'f', 4);
}

} // namespace

namespace CUPS {

// ---- IPP queries ----------------------------------------------------------

QString ippTest(const QString& operation, const QStringList& attributes, const QString& extra, bool uri)
{
    // ipptool replaces $uri with the URI passed on its command line. When uri is false that line
    // stays empty, as does an empty extra, and both become blank lines in the test.
    QStringList lines{
        QStringLiteral("{"),
        QStringLiteral("  OPERATION ") + operation,
        QStringLiteral("  GROUP operation-attributes-tag"),
        QStringLiteral("  ATTR charset attributes-charset utf-8"),
        QStringLiteral("  ATTR naturalLanguage attributes-natural-language en"),
        uri ? QStringLiteral("  ATTR uri printer-uri $uri") : QString(),
        extra,
        QStringLiteral("  ATTR keyword requested-attributes ") + attributes.join(QLatin1Char(',')),
    };
    // Each requested attribute also gets a DISPLAY line, so ipptool prints it in its output.
    for (const QString& a : attributes)
        lines.append(QStringLiteral("  DISPLAY ") + a);
    lines.append(QStringLiteral("}"));
    return lines.join(QLatin1Char('\n'));
}

IppResponse parseIpp(const QString& output)
{
    // These are the request and status attributes echoed in the output. They are left out of the
    // objects so they cannot split or pollute them.
    static const QStringList skipped{
        QStringLiteral("attributes-charset"), QStringLiteral("attributes-natural-language"),
        QStringLiteral("status-code"), QStringLiteral("requested-attributes"),
        QStringLiteral("which-jobs"),
    };
    const QString statusPrefix = QStringLiteral("status-code = ");

    IppResponse r;
    bool seenStatus = false;
    IppObject current;
    auto close = [&] {
        if (!current.isEmpty())
            r.objects.append(current);
        current.clear();
    };
    for (const QString& raw : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = trimBlanks(raw);
        // Any status text containing "successful", such as "successful-ok", sets ok. Another
        // status code after it overrides the earlier one.
        if (line.startsWith(statusPrefix)) {
            seenStatus = true;
            r.ok = line.contains(QLatin1String("successful"));
            continue;
        }
        // Lines before the first status line are ignored, which keeps the echoed request out of
        // the result.
        if (!seenStatus)
            continue;
        // ipptool puts this line between the printers or jobs of one answer.
        if (line == QLatin1String("-- separator --")) {
            close();
            continue;
        }
        // A line such as "printer-state (enum) = idle" gives the name "printer-state" and the
        // value "idle". Lines without both markers are skipped.
        const qsizetype open = line.indexOf(QLatin1String(" ("));
        const qsizetype eq = line.indexOf(QLatin1String(") = "));
        if (open < 0 || eq < 0)
            continue;
        const QString name = line.left(open);
        if (skipped.contains(name))
            continue;
        // A name that repeats within the current object starts a new object, so records also split
        // where no separator line appears.
        if (current.contains(name))
            close();
        current.insert(name, line.mid(eq + 4));
    }
    // The last object has no separator after it and is flushed here.
    close();
    return r;
}

IppResponse ipp(const QString& uri, const QString& test)
{
    // When the test file cannot be written, a default IppResponse comes back and ipptool never
    // runs.
    const QString file = writeTemp(QStringLiteral("krm-"), QStringLiteral(".test"), test);
    if (file.isEmpty())
        return {};
    const ShellResult run = shell(ipptool, {QStringLiteral("-t"), QStringLiteral("-v"), uri, file},
                                  std::nullopt, ippTimeout);
    // The file is removed whatever the run's outcome.
    QFile::remove(file);
    IppResponse r = parseIpp(run.out);
    // ok needs both a successful IPP status and a clean exit of ipptool within its time-out.
    r.ok = r.ok && succeeded(run);
    return r;
}

PrinterSnapshot snapshotFrom(const QString& queue, const IppResponse& response)
{
    PrinterSnapshot s;
    s.queue = queue;
    // Without a successful answer that carries printer-state, the snapshot keeps only the queue
    // name, with found left false.
    if (!response.ok || response.objects.isEmpty()
        || !response.objects.first().contains(QStringLiteral("printer-state")))
        return s;
    const IppObject& o = response.objects.first();
    const QString state = o.value(QStringLiteral("printer-state"));
    s.found = true;
    // Any state text containing "stopped" means the queue is disabled. Every other state counts as
    // enabled.
    s.enabled = !state.contains(QLatin1String("stopped"));
    s.accepting = o.value(QStringLiteral("printer-is-accepting-jobs")) == QLatin1String("true");
    s.stateText = state;
    if (o.contains(QStringLiteral("printer-state-message")))
        s.stateText += QStringLiteral(" · ") + o.value(QStringLiteral("printer-state-message"));
    // The "none" placeholder is dropped, so an idle printer has an empty reasons list.
    for (const QString& reason : listAttribute(o, QStringLiteral("printer-state-reasons")))
        if (reason != QLatin1String("none"))
            s.reasons.append(reason);

    const QStringList names = listAttribute(o, QStringLiteral("marker-names"));
    const QStringList levels = listAttribute(o, QStringLiteral("marker-levels"));
    const QStringList colors = listAttribute(o, QStringLiteral("marker-colors"));
    // The three lists are matched by index, and names sets the count. A missing or non-numeric
    // level becomes -1, a missing colour becomes #888888, and extra levels or colours are ignored.
    for (qsizetype i = 0; i < names.size(); ++i) {
        const std::optional<qint64> level = i < levels.size() ? decimal(levels[i]) : std::nullopt;
        s.inks.append(InkLevel{names[i], level.value_or(-1),
                               i < colors.size() ? colors[i] : QStringLiteral("#888888")});
    }
    return s;
}

PrinterSnapshot snapshot(const QString& queue)
{
    // Only a CUPS queue name may become part of the printer's address.
    static const QRegularExpression valid(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.@-]+")));
    // A name outside the pattern, spaces and slashes included, returns a not-found snapshot
    // without running any tool.
    if (queue.isEmpty() || !valid.match(queue).hasMatch()) {
        PrinterSnapshot s;
        s.queue = queue;
        return s;
    }
    const QString test = ippTest(QStringLiteral("Get-Printer-Attributes"),
                                 {QStringLiteral("printer-state"), QStringLiteral("printer-is-accepting-jobs"),
                                  QStringLiteral("printer-state-reasons"), QStringLiteral("printer-state-message"),
                                  QStringLiteral("marker-names"), QStringLiteral("marker-levels"),
                                  QStringLiteral("marker-colors")});
    PrinterSnapshot s = snapshotFrom(queue, ipp(printerUri(queue), test));
    // checkedAt is set only here, after an actual query, never for a rejected name.
    s.checkedAt = QDateTime::currentDateTime();
    return s;
}

QList<PrinterInfo> printersFrom(const QList<IppObject>& objects)
{
    QList<PrinterInfo> out;
    for (const IppObject& o : objects) {
        // An object without printer-name is skipped. Missing device-uri or make-and-model values
        // become empty strings.
        if (!o.contains(QStringLiteral("printer-name")))
            continue;
        out.append(PrinterInfo{o.value(QStringLiteral("printer-name")), o.value(QStringLiteral("device-uri")),
                               o.value(QStringLiteral("printer-make-and-model"))});
    }
    return out;
}

QList<PrinterInfo> printers()
{
    // The last argument, false, leaves out printer-uri, and the request is sent to the server root
    // URI below.
    const QString test = ippTest(QStringLiteral("CUPS-Get-Printers"),
                                 {QStringLiteral("printer-name"), QStringLiteral("device-uri"),
                                  QStringLiteral("printer-make-and-model")},
                                 QString(), false);
    return printersFrom(ipp(QStringLiteral("ipp://localhost/"), test).objects);
}

std::optional<bool> jobPending(const QString& queue, qint64 job)
{
    // nullopt means the query failed. false means the query worked but the job is not among the
    // unfinished ones.
    bool ok = false;
    const QList<IppObject> found = jobs(queue, "not-completed", &ok);
    if (!ok)
        return std::nullopt;
    const QString id = QString::number(job);
    for (const IppObject& o : found)
        if (o.value(QStringLiteral("job-id")) == id)
            return true;
    return false;
}

std::optional<bool> jobCompleted(const QString& queue, qint64 job)
{
    bool ok = false;
    const QList<IppObject> found = jobs(queue, "completed", &ok);
    // A failed query must not make a printed job look lost.
    if (!ok)
        return std::nullopt;
    const QString id = QString::number(job);
    // A job listed as completed but in a canceled or aborted state returns false, because only a
    // state containing "completed" returns true.
    for (const IppObject& o : found)
        if (o.value(QStringLiteral("job-id")) == id)
            return o.value(QStringLiteral("job-state")).contains(QLatin1String("completed"));
    return false;
}

std::optional<JobState> jobStateFrom(const IppResponse& response)
{
    // Only the first object is read, because the query asks for a single job.
    if (!response.ok || response.objects.isEmpty())
        return std::nullopt;
    static const QMap<QString, JobState> states{
        {QStringLiteral("pending"), JobState::pending},
        {QStringLiteral("pending-held"), JobState::held},
        {QStringLiteral("processing"), JobState::processing},
        {QStringLiteral("processing-stopped"), JobState::stopped},
        {QStringLiteral("canceled"), JobState::cancelled},
        {QStringLiteral("aborted"), JobState::aborted},
        {QStringLiteral("completed"), JobState::completed},
    };
    // A state text not in the table gives nullopt, just as a failed query does.
    const auto it = states.constFind(response.objects.first().value(QStringLiteral("job-state")));
    if (it == states.cend())
        return std::nullopt;
    return *it;
}

std::optional<JobState> jobState(const QString& queue, qint64 job)
{
    const QString test = ippTest(QStringLiteral("Get-Job-Attributes"), {QStringLiteral("job-state")},
                                 QStringLiteral("  ATTR integer job-id ") + QString::number(job));
    return jobStateFrom(ipp(printerUri(queue), test));
}

// ---- Jobs and queue commands ----------------------------------------------

std::optional<PrinterInfo> autoD700()
{
    // Roll printers are those whose kind() reports isRoll(). A USB-connected one is preferred, and
    // otherwise the first in the server's order is returned.
    QList<PrinterInfo> rolls;
    for (const PrinterInfo& p : printers())
        if (p.kind().isRoll())
            rolls.append(p);
    for (const PrinterInfo& p : rolls)
        if (p.isUSB())
            return p;
    if (!rolls.isEmpty())
        return rolls.first();
    return std::nullopt;
}

QueueOptions parseOptions(const QString& output)
{
    QueueOptions out;
    // A line such as "PageSize/Media Size: *A4 Letter" gives the key "PageSize" with the choices
    // ["A4", "Letter"], with the default marker * stripped.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QStringList names = line.left(colon).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // A line that starts with its colon is stored under an empty keyword.
        const QString keyword = names.isEmpty() ? QString() : names.first();
        QStringList choices;
        for (QString c : line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            choices.append(c.remove(QLatin1Char('*')));
        out.insert(keyword, choices);
    }
    return out;
}

QueueOptions options(const QString& queue)
{
    // A failed or timed-out lpoptions run is not reported: whatever output it left is parsed, and
    // that may be nothing.
    const ShellResult r = shell(lpoptions, {QStringLiteral("-p"), queue, QStringLiteral("-l")},
                                std::nullopt, optionsTimeout);
    return parseOptions(r.out);
}

QStringList jobOptions(const QString& queue, const Preset& preset, const PrintGeometry& geometry,
                       bool appColorMatching, const std::optional<QString>& ppd)
{
    // The driver's text matters only for a roll page's size keyword.
    QString ppdText;
    // The driver text is loaded only for a roll page, which has no paper. An unreadable driver
    // leaves the text empty.
    if (!geometry.paper)
        ppdText = ppd ? *ppd : PPD::text(queue).value_or(QString());
    return jobOptions(preset, geometry, appColorMatching, ppdText, options(queue));
}

QStringList jobOptions(const Preset& preset, const PrintGeometry& geometry, bool appColorMatching,
                       const QString& ppd, const QueueOptions& queueOptions)
{
    const QString o = QStringLiteral("-o");
    QStringList args;

    // A sheet paper is named by its keyword, or, for a user's custom size, by its millimetres
    // converted to points.
    if (const std::optional<PaperSize>& paper = geometry.paper) {
        if (paper->custom) {
            // Dividing millimetres by 25.4 gives inches, and multiplying by 72 gives points: 102
            // mm becomes about 289.13 pt.
            args << o << QStringLiteral("PageSize=") + customSize(paper->width / 25.4 * 72.0,
                                                                  paper->height / 25.4 * 72.0);
        } else {
            args << o << QStringLiteral("media=") + paper->name << o << QStringLiteral("PageSize=") + paper->name;
        }
    } else {
        const bool borderless = preset.isBorderless();
        // When the driver has no matching roll keyword, the page's own size in points is sent as a
        // custom size.
        QString size = PPD::rollPageSize(geometry, borderless, ppd).value_or(QString());
        if (size.isEmpty()) {
            const QSizeF pt = geometry.pagePoints();
            size = customSize(pt.width(), pt.height());
        }
        // orientation-requested=3 is portrait in IPP, so the roll page is not turned.
        args << o << QStringLiteral("PageSize=") + size << o << QStringLiteral("media=") + size << o
             << QStringLiteral("orientation-requested=3");
    }

    // Every form of scaling is switched off, so the page prints at the exact size it was laid out
    // at. -n 1 sends one copy per job.
    args << o << QStringLiteral("fit-to-page=false") << o << QStringLiteral("print-scaling=none") << o
         << QStringLiteral("number-up=1") << o << QStringLiteral("scaling=100") << QStringLiteral("-n")
         << QStringLiteral("1");
    if (appColorMatching)
        args << o << QStringLiteral("AP_ColorMatchingMode=AP_ApplicationColorMatching");

    // Print quality: the first choice that names the preset's mode.
    static const QStringList high{QStringLiteral("High"), QStringLiteral("Best"), QStringLiteral("Fine"),
                                  QStringLiteral("Photo"), QStringLiteral("Quality")};
    static const QStringList standard{QStringLiteral("Standard"), QStringLiteral("Normal"),
                                      QStringLiteral("Draft")};
    // Quality 2 or more looks for the high-quality words. Anything lower looks for the standard
    // ones.
    const QStringList& modeWords = preset.quality >= 2 ? high : standard;
    // Only the first key containing "qual" is tried. The final break ends the search even when
    // none of its choices matched.
    for (auto it = queueOptions.cbegin(); it != queueOptions.cend(); ++it) {
        if (!containsWord(it.key(), QStringLiteral("qual")))
            continue;
        for (const QString& choice : it.value()) {
            if (std::any_of(modeWords.cbegin(), modeWords.cend(),
                            [&](const QString& w) { return containsWord(choice, w); })) {
                args << o << it.key() + QLatin1Char('=') + choice;
                break;
            }
        }
        break;
    }

    // Media type: the choice that names the preset's paper.
    for (auto it = queueOptions.cbegin(); it != queueOptions.cend(); ++it) {
        // The exact key "MediaType" is also accepted. As with quality, only the first matching key
        // is tried.
        if (!containsWord(it.key(), QStringLiteral("mediatype")) && it.key() != QLatin1String("MediaType"))
            continue;
        for (const QString& choice : it.value()) {
            // The preset's media name only has to appear inside the choice, so "Glossy" matches
            // "PhotoGlossy".
            if (containsWord(choice, preset.media)) {
                args << o << it.key() + QLatin1Char('=') + choice;
                break;
            }
        }
        break;
    }

    // The program manages colour itself: the driver's own correction goes off.
    for (auto it = queueOptions.cbegin(); it != queueOptions.cend(); ++it) {
        const QString& k = it.key();
        if (!containsWord(k, QStringLiteral("color"))
            || !(containsWord(k, QStringLiteral("adjust")) || containsWord(k, QStringLiteral("correct"))
                 || containsWord(k, QStringLiteral("manag"))))
            continue;
        for (const QString& choice : it.value()) {
            // The choice is compared whole after lowering its case, so "Off" matches but "OffAuto"
            // does not.
            const QString lower = choice.toLower();
            if (lower == QLatin1String("off") || lower == QLatin1String("none")
                || lower == QLatin1String("nocolor")) {
                args << o << k + QLatin1Char('=') + choice;
                break;
            }
        }
    }
    return args;
}

std::optional<qint64> jobNumber(const QString& queue, const QString& lpOutput)
{
    // CUPS queue names are case-insensitive: the answer may spell the queue
    // otherwise than the setting does, and the job is in CUPS all the same.
    const QRegularExpression re(QRegularExpression::escape(queue) + QStringLiteral("-(\\d+)"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(lpOutput);
    // An output like "request id is Foto-57 (1 file(s))" gives 57.
    return m.hasMatch() ? decimal(m.captured(1)) : std::nullopt;
}

qint64 submit(const QString& queue, const QString& pdf, const QString& title, const QStringList& options,
              double timeoutSeconds)
{
    // The options come before the file, which is passed last.
    QStringList args{QStringLiteral("-d"), queue, QStringLiteral("-t"), title};
    args << options << pdf;
    const ShellResult r = shell(lp, args, std::nullopt, timeoutSeconds);
    // lp may have handed the file over before it stopped answering: only its
    // own refusal says the job is not in CUPS.
    if (r.timedOut)
        throw SubmitUncertain(QStringLiteral("Yazıcı kuyruğu zamanında yanıt vermedi; iş kabul edilmiş olabilir. "
                                             "Tekrar göndermeden önce CUPS kuyruğunu kontrol edin."));
    // A non-zero exit from lp means the job was refused. The message comes from standard error, or
    // from standard output when standard error is empty.
    if (r.code != 0)
        throw AppError(QStringLiteral("Yazıcı işi kabul etmedi: ") + (r.err.isEmpty() ? r.out : r.err));
    if (const std::optional<qint64> job = jobNumber(queue, r.out))
        return *job;
    // lp exited cleanly but printed no job number for this queue, so the job's fate is unknown.
    throw SubmitUncertain(QStringLiteral(
        "Gönderim sonucu okunamadı; iş kabul edilmiş olabilir. Tekrar göndermeden önce CUPS kuyruğunu kontrol edin."));
}

bool cancelJob(const QString& queue, qint64 job)
{
    return succeeded(shell(cancel, {jobName(queue, job)}, std::nullopt, commandTimeout));
}

bool hold(const QString& queue, qint64 job)
{
    // hold and release differ only in the -H value, "hold" or "resume". Both report plain success
    // or failure.
    return succeeded(shell(lp, {QStringLiteral("-i"), jobName(queue, job), QStringLiteral("-H"), QStringLiteral("hold")},
                           std::nullopt, commandTimeout));
}

bool release(const QString& queue, qint64 job)
{
    return succeeded(shell(lp, {QStringLiteral("-i"), jobName(queue, job), QStringLiteral("-H"), QStringLiteral("resume")},
                           std::nullopt, commandTimeout));
}

bool enable(const QString& queue)
{
    // The queue name is passed as an argument and not checked first.
    return succeeded(shell(cupsenable, {queue}, std::nullopt, commandTimeout));
}

QStringList commandsIn(const QString& ppd)
{
    // Only the first line that starts with the key counts. Later lines with the same key are never
    // read.
    const QString key = QStringLiteral("*cupsCommands:");
    for (const QString& line : ppd.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(key))
            continue;
        QString rest = line;
        rest.remove(key);
        // `*cupsCommands: "Clean PrintSelfTestPage"` gives ["Clean", "PrintSelfTestPage"].
        rest.remove(QLatin1Char('"'));
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        return rest.split(blanks, Qt::SkipEmptyParts);
    }
    return {};
}

QStringList supportedCommands(const QString& queue)
{
    // An empty queue returns nothing without reading any driver.
    if (queue.isEmpty())
        return {};
    const std::optional<QString> ppd = PPD::text(queue);
    return ppd ? commandsIn(*ppd) : QStringList();
}

bool sendCommand(const QString& queue, const QString& command)
{
    // One command per line of the command file: a line break would smuggle in another.
    if (command.contains(QLatin1Char('\n')) || command.contains(QLatin1Char('\r')))
        return false;
    // The file starts with the #CUPS-COMMAND line and then carries the single command, ending with
    // a line break.
    const QString file = writeTemp(QStringLiteral("krm-komut-"), QStringLiteral(".txt"),
                                   QStringLiteral("#CUPS-COMMAND\n") + command + QLatin1Char('\n'));
    if (file.isEmpty())
        return false;
    const ShellResult r = shell(lp, {QStringLiteral("-d"), queue, QStringLiteral("-o"),
                                     QStringLiteral("document-format=application/vnd.cups-command"), file},
                                std::nullopt, commandTimeout);
    // The file is removed after lp returns, whether it succeeded or not.
    QFile::remove(file);
    return succeeded(r);
}

bool supportsCustomSize(const QString& queue)
{
    const std::optional<QString> ppd = PPD::text(queue);
    // When the driver text cannot be read, custom sizes are assumed to work.
    return !ppd || ppd->contains(QLatin1String("*CustomPageSize True"));
}

} // namespace CUPS
