#pragma once

// Streaming SHA-256 and the verified file copy built on it: photos are read
// in chunks, never mapped, so a file that changes under us cannot fault the
// process and the digest always describes the bytes that were written.

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;
struct evp_md_ctx_st;

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const char* data, qint64 size);
    // Lower-case hexadecimal digest of everything fed so far; ends the stream.
    QString hex();

private:
    evp_md_ctx_st* m_ctx;
};

// Lower-case hexadecimal SHA-256 of a file's bytes, read in a stream; nothing
// when the file cannot be opened or read to its end.
std::optional<QString> sha256File(const QString& path);

// Reads `in` to its end, feeding `digest` and, when given, writing to `out`.
// Returns the number of bytes read. Throws AppError on a read or write error.
qint64 streamFile(QFile& in, Sha256& digest, QFile* out = nullptr);

struct CopyResult {
    QString digest;
    qint64 size = 0;
};

// Copies `source` to `target`, which must not exist yet, hashing the bytes as
// they are written, and flushes the copy to disk. On any failure the partial
// target is removed and AppError thrown.
CopyResult copyWithDigest(const QString& source, const QString& target);

// The file's own name, ": " and a detail: how file errors are reported.
QString fileError(const QString& path, const QString& detail);

// Flushes a file, or a folder's entries, to disk. Throws AppError naming
// `shownAs` (else `path`) when that fails: nothing may name what is not there.
void syncToDisk(const QString& path, const QString& shownAs = QString());
