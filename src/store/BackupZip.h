#pragma once

// Writing one backup folder as a PKZip archive (read back by ZipReader).

#include <QString>
#include <memory>

struct zip;

class BackupZip {
public:
    // Starts a new archive at `path`, which must not exist yet. Throws AppError.
    explicit BackupZip(const QString& path);
    ~BackupZip(); // an archive never closed is discarded
    BackupZip(const BackupZip&) = delete;
    BackupZip& operator=(const BackupZip&) = delete;

    // `name` is the entry's path inside the archive, "/"-separated.
    void addFolder(const QString& name);
    void addFile(const QString& name, const QString& path, bool compress);
    // Adds a file stored as it is, checking while it is written that its
    // SHA-256 is `digest`; a mismatch or read error makes close() throw
    // AppError with `failure`.
    void addVerifiedFile(const QString& name, const QString& path, const QString& digest,
                         const QString& failure);
    // Writes the archive (Zip64 where sizes need it). Throws AppError.
    void close();

    struct Source;
    struct Verification;

private:
    zip* m_zip = nullptr;
    QString m_path;
    std::shared_ptr<Verification> m_verification; // shared with the verified sources
};
