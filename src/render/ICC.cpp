/*
 * Lists the installed colour profile files for the printer kind held in ICC::kind, and picks the
 * one for a media name. candidates() is the common source. For one family it lists a single bundle
 * folder chosen by the kind's token. For the others it walks each configured folder in turn and
 * keeps each real file once. profileURL() searches these candidates, colorSpace() loads the file
 * it picks, and installedProfiles() reports their names.
 */
#include "render/ICC.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

bool isProfileFile(const QFileInfo& info)
{
    if (info.isDir())
        return false;
    const QString ext = info.suffix().toLower();
    return ext == QLatin1String("icc") || ext == QLatin1String("icm");
}

constexpr QDir::Filters kEntries = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// Depth first, names in order, without following linked folders (no cycles).
void walk(const QString& folder, const QString& token, QSet<QString>& seen, QStringList& out)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(kEntries, QDir::Name);
    for (const QFileInfo& e : entries) {
        if (e.isDir()) {
            // isDir() follows a link, so a linked folder still counts as a directory here;
            // skipping it stops a link back up the tree from recursing forever.
            if (!e.isSymLink())
                walk(e.filePath(), token, seen, out);
            continue;
        }
        if (!isProfileFile(e) || !e.fileName().toUpper().contains(token))
            continue;
        // The default folders nest (the Fujifilm folder lies inside the
        // colour folder): a file found twice is listed once.
        const QString key = e.canonicalFilePath().isEmpty() ? e.absoluteFilePath() : e.canonicalFilePath();
        // canonicalFilePath() is empty for a path that does not resolve, such as a dangling link,
        // and the absolute path is then used as the key.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(e.filePath());
    }
}

} // namespace

namespace ICC {

QString epsonRoot(const Folders& folders)
{
    return folders.epsonRoot;
}

QString epsonDir(const Folders& folders)
{
    const QString token = kind.load().iccToken().value_or(QStringLiteral("SLD700"));
    const QString prefix = token + QLatin1Char('.');
    const QStringList names = QDir(folders.epsonRoot).entryList(kEntries, QDir::Name);
    QString bundle = token + QStringLiteral(".profiles");
    for (const QString& n : names) {
        // The bundle is the first entry by name whose upper-cased name starts with the token and a
        // dot. When none does, the '<token>.profiles' name is built anyway, and a missing folder
        // lists as empty.
        if (n.toUpper().startsWith(prefix)) {
            bundle = n;
            break;
        }
    }
    return folders.epsonRoot + QLatin1Char('/') + bundle + QStringLiteral("/Contents/Resources");
}

QStringList candidates(const Folders& folders)
{
    const PrinterKind k = kind.load();
    const std::optional<QString> token = k.iccToken();
    // Only roll kinds with a token have profiles; any other kind gets an empty list, and so no
    // profile or colour space.
    if (!k.isRoll() || !token)
        return {};

    QStringList out;
    if (k.isEpsonSL()) {
        const QFileInfoList entries = QDir(epsonDir(folders)).entryInfoList(kEntries, QDir::Name);
        for (const QFileInfo& e : entries)
            if (isProfileFile(e))
                out.append(e.filePath());
        return out;
    }
    QSet<QString> seen;
    for (const QString& folder : folders.fujiFolders)
        walk(folder, *token, seen, out);
    return out;
}

std::optional<QString> profileURL(const QString& media, const Folders& folders)
{
    // An empty media names no paper (it would be "contained" in every name).
    if (media.isEmpty())
        return std::nullopt;
    const QStringList c = candidates(folders);
    const QString inParentheses = QLatin1Char('(') + media + QLatin1Char(')');
    // Locale-independent case folding: the profile names are English, and
    // Turkish rules would keep "FINE" from matching "fine".
    for (const QString& path : c)
        if (QFileInfo(path).fileName().contains(inParentheses, Qt::CaseInsensitive))
            return path;
    // For media "Glossy", "X (Glossy).icc" wins in the first pass even if "Glossy Pro.icc" comes
    // earlier; this pass takes the first name containing the media anywhere.
    for (const QString& path : c)
        if (QFileInfo(path).fileName().contains(media, Qt::CaseInsensitive))
            return path;
    return std::nullopt;
}

std::optional<std::pair<ColorSpace, QString>> colorSpace(const QString& media, const Folders& folders)
{
    const std::optional<QString> path = profileURL(media, folders);
    if (!path)
        return std::nullopt;
    std::optional<ColorSpace> space = ColorSpace::fromFile(*path);
    if (!space)
        return std::nullopt;
    // completeBaseName() drops only the last suffix, so "A.B.icc" gives "A.B".
    return std::make_pair(*space, QFileInfo(*path).completeBaseName());
}

QStringList installedProfiles(const Folders& folders)
{
    QStringList names;
    for (const QString& path : candidates(folders))
        names.append(QFileInfo(path).fileName());
    // Sorted by QString's case-sensitive comparison; a name found under two different paths
    // appears twice.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace ICC
