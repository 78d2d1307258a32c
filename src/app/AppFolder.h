#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The installed application folder ("Kirimat.app"): the executable, its
// libraries and resources, an information file naming the program and its
// version, and a list of every file signed with the update key.
namespace AppFolder {

inline constexpr char infoFile[] = "info.json";       // {"identifier": …, "version": …}
inline constexpr char listFile[] = "files.txt";       // see fileList()
inline constexpr char signatureFile[] = "files.sig";  // standard base64 of the 64-byte signature

struct Info {
    std::optional<QString> identifier;  // absent when the file has no such text
    std::optional<QString> version;
};

// The information file of `folder`; none when it is missing, unreadable or
// not a JSON object.
std::optional<Info> readInfo(const QString& folder);

// The list of every file under `folder` except the list and its signature:
// one line "<sha256> <size> <path>" per file (lower-case hex digest, size in
// bytes, path relative to the folder with "/"), sorted by the path's UTF-8
// bytes, each line ending in "\n". Throws AppError for a link, a special file,
// a path holding a line break, or a file that cannot be read.
QByteArray fileList(const QString& folder);

// What the list's signature covers: a fixed prefix, then the list. The prefix
// opens with a byte that never occurs in UTF-8, so a signed update manifest
// can never pass as a signed file list or the other way round.
QByteArray signedMessage(const QByteArray& list);

// True when the list in `folder` carries a valid signature by `publicKey`
// (raw 32 bytes) and describes the folder exactly: every listed file present
// with its size and digest, nothing unlisted, no link or special file.
bool verify(const QString& folder, const QByteArray& publicKey);

} // namespace AppFolder
