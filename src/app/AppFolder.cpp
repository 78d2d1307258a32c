/*
 * Builds and checks a signed inventory of the application folder. fileList walks the whole tree,
 * rejects links, special files and names with line breaks, sorts by UTF-8 path bytes and hashes
 * each file into one text line. verify checks the Ed25519 signature over signedMessage of the
 * stored list, then rebuilds the list from disk and compares the two byte for byte. readInfo
 * separately reads the information file into an optional identifier and version.
 */
#include "app/AppFolder.h"

#include "app/Ed25519.h"
#include "model/AppError.h"
#include "store/Sha256.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>
#include <vector>

namespace AppFolder {
namespace {

// A missing key and a value of any non-string type both give none; a version stored as the number
// 2 gives none, not "2".
std::optional<QString> optionalText(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

QByteArray fileDigest(const QString& path)
{
    // No digest means the file could not be read; this becomes an AppError naming the path, so an
    // unreadable file never just drops out of the list.
    const auto digest = sha256File(path);
    if (!digest)
        throw AppError(QStringLiteral("\"%1\" okunamadı").arg(path));
    return digest->toLatin1();
}

} // namespace

std::optional<Info> readInfo(const QString& folder)
{
    QFile f(QDir(folder).filePath(QLatin1String(infoFile)));
    // A failed open, a parse error and a JSON array all give none; an object lacking both keys
    // still gives an Info with two empty fields.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    return Info{optionalText(o, "identifier"), optionalText(o, "version")};
}

QByteArray fileList(const QString& folder)
{
    const QDir root(folder);
    std::vector<std::pair<QByteArray, QString>> files;  // relative UTF-8 path, absolute path
    // Hidden and system entries are included and Subdirectories descends the whole tree, so no
    // file is left out; directories themselves produce no line.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(path);
        // The link test must come before isDir, since QFileInfo follows links and a link to a
        // directory would otherwise be skipped as a plain folder.
        if (info.isSymLink())
            throw AppError(QStringLiteral("\"%1\" bir bağlantı").arg(relative));
        if (info.isDir())
            continue;
        if (!info.isFile())
            throw AppError(QStringLiteral("\"%1\" bir aygıt ya da özel dosya").arg(relative));
        // Compared against the relative path, so only the list and signature at the top of the
        // folder are left out; files of the same names in subfolders are listed.
        if (relative == QLatin1String(listFile) || relative == QLatin1String(signatureFile))
            continue;
        // A line break in a name would split one entry over two lines and break the
        // one-line-per-file form.
        if (relative.contains(u'\n') || relative.contains(u'\r'))
            throw AppError(QStringLiteral("\"%1\" adında satır sonu var").arg(relative));
        files.emplace_back(relative.toUtf8(), path);
    }
    // Pairs compare by UTF-8 path first and paths are unique, so the absolute path never decides
    // the order and the same folder always gives the same text.
    std::sort(files.begin(), files.end());

    QByteArray list;
    for (const auto& [relative, path] : files) {
        const QByteArray digest = fileDigest(path);
        // A file "a/b.txt" of 1234 bytes gives "<64 hex digits> 1234 a/b.txt" and a newline.
        list += digest + ' ' + QByteArray::number(QFileInfo(path).size()) + ' ' + relative + '\n';
    }
    return list;
}

QByteArray signedMessage(const QByteArray& list)
{
    return QByteArray("\xff" "kirimat-file-list-1\n") + list;
}

bool verify(const QString& folder, const QByteArray& publicKey)
{
    const QDir root(folder);
    QFile listIn(root.filePath(QLatin1String(listFile)));
    QFile sigIn(root.filePath(QLatin1String(signatureFile)));
    // Either file missing makes the folder fail rather than throw.
    if (!listIn.open(QIODevice::ReadOnly) || !sigIn.open(QIODevice::ReadOnly))
        return false;
    const QByteArray list = listIn.readAll();
    // trimmed drops a trailing newline; AbortOnBase64DecodingErrors makes malformed text give no
    // value instead of partly decoded bytes.
    const auto sig = QByteArray::fromBase64Encoding(sigIn.readAll().trimmed(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // The signature is checked before the folder is scanned, so an unsigned or altered list costs
    // no hashing.
    if (!sig || !Ed25519::verify(publicKey, signedMessage(list), *sig))
        return false;
    // The list has one canonical form, so the folder matches it exactly when
    // the list made from the folder now is the same text.
    try {
        return fileList(folder) == list;
    } catch (const AppError&) {
        // A link, special file or unreadable file found while rebuilding means the folder does not
        // match.
        return false;
    }
}

} // namespace AppFolder
