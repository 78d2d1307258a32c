/*
 * Turns a file the operator picked into a program path and an argument list that can be started
 * without a shell. UserProgram::of accepts an executable file as it is. For a .desktop file it
 * reads the [Desktop Entry] group with readEntry, which undoes the string escapes of Exec;
 * splitExec then breaks that value into arguments and drops the placeholders, and a first argument
 * without a slash is looked up on PATH. Every refusal is an AppError whose message begins with the
 * file's quoted name.
 */
#include "app/UserProgram.h"

#include "model/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

namespace {

bool isProgram(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

// Only the file name goes into messages, in double quotes: "/usr/share/applications/x.desktop" is
// shown as "x.desktop" with its quotes.
QString quoted(const QString& path) { return QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"'); }

// The general escapes of a desktop entry value: \s \n \t \r \\.
QString unescaped(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash at the very end has nothing to escape and is copied as it stands.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // For example \" stays two characters here, and splitExec inside quotes turns it into a
        // literal quote.
        default: // kept for the Exec quoting rules
            out += c;
            out += n;
        }
    }
    return out;
}

struct Entry {
    QString type;
    // Optional so that a missing Exec key and an empty one both reach of(), which refuses either.
    std::optional<QString> exec;
};

// The keys of the [Desktop Entry] group that decide what it starts.
Entry readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(quoted(path) + QStringLiteral(" okunamadı."));
    Entry e;
    bool inMain = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Every group header resets inMain, so keys of later groups such as desktop actions are
        // skipped and only the main group's Exec counts.
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inMain || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A key repeated in the group keeps its last value, since each match overwrites.
        if (key == QStringLiteral("Type"))
            e.type = value;
        else if (key == QStringLiteral("Exec"))
            e.exec = unescaped(value);
    }
    return e;
}

} // namespace

// Example: `foo "a b" %U x%%y` gives ["foo", "a b", "x%y"]; "%U" stands alone with onlyCodes still
// true, so finish drops it.
QStringList UserProgram::splitExec(const QString& exec)
{
    QStringList args;
    QString arg;
    bool inArg = false;     // an argument has begun (an empty "" counts)
    bool onlyCodes = true;  // the argument so far is placeholders alone
    bool inQuotes = false;
    auto finish = [&] {
        // An argument that was nothing but placeholders disappears.
        if (inArg && !(arg.isEmpty() && onlyCodes))
            args << arg;
        arg.clear();
        inArg = false;
        onlyCodes = true;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // The percent test comes before the quote test, so placeholders vanish inside quotes as
        // well; a quoted "%f" leaves an empty argument because the opening quote already cleared
        // onlyCodes. A '%' as the last character fails the bound check and is kept as a plain
        // character.
        if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // "%%" is a percent sign; every other placeholder goes.
            inArg = true;
            if (exec.at(++i) == QLatin1Char('%')) {
                arg += QLatin1Char('%');
                onlyCodes = false;
            }
        } else if (inQuotes) {
            if (c == QLatin1Char('"'))
                inQuotes = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec.at(i + 1)))
                arg += exec.at(++i);
            else
                arg += c;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            // Runs of blanks add nothing, since finish ignores an argument that has not begun.
            finish();
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            inArg = true;
            onlyCodes = false;
        } else {
            arg += c;
            inArg = true;
            onlyCodes = false;
        }
    }
    if (inQuotes)
        throw AppError(QStringLiteral("Komut satırında kapanmamış bir tırnak var."));
    finish();
    return args;
}

UserProgram UserProgram::of(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        throw AppError(quoted(path) + QStringLiteral(" bulunamadı."));
    // The suffix is compared without regard to case; any other file must be an executable regular
    // file and starts with no arguments.
    if (info.suffix().compare(QStringLiteral("desktop"), Qt::CaseInsensitive) != 0) {
        if (isProgram(info))
            return {info.absoluteFilePath(), {}};
        throw AppError(quoted(path) + QStringLiteral(" bir program değil. Bir program ya da bir uygulama "
                                                     "başlatıcısı (.desktop dosyası) seçin."));
    }
    const Entry e = readEntry(path);
    // Type must be exactly "Application"; a Link or Directory entry is refused even with an Exec
    // line.
    if (e.type != QStringLiteral("Application") || !e.exec || e.exec->isEmpty())
        throw AppError(quoted(path) + QStringLiteral(" bir uygulama başlatmıyor: çalıştırılacak komutu yok."));
    QStringList args;
    try {
        args = splitExec(*e.exec);
    } catch (const AppError& err) {
        // The open-quote reason is kept, prefixed with the launcher's name.
        throw AppError(quoted(path) + QStringLiteral(" okunamadı. ") + err.message());
    }
    if (args.isEmpty())
        throw AppError(quoted(path) + QStringLiteral(" bir uygulama başlatmıyor: çalıştırılacak komutu yok."));
    const QString name = args.takeFirst();
    // findExecutable returns an empty string when the name is not on PATH, which the next check
    // refuses; a name with a slash is taken as given and made absolute against the working
    // directory.
    const QString program = name.contains(QLatin1Char('/')) ? name : QStandardPaths::findExecutable(name);
    if (program.isEmpty() || !isProgram(QFileInfo(program)))
        throw AppError(quoted(path) + QStringLiteral(" başlatıcısının açtığı program bulunamadı: ") + name);
    return {QFileInfo(program).absoluteFilePath(), args};
}
