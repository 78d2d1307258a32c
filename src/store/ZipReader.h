#pragma once

// Unpacking of zip archives (Zip64 included) into a folder of our own: the
// one extractor behind backup restores and program updates.

#include "model/AppError.h"

#include <QString>

namespace ZipReader {

// How much an archive may unpack to. Sizes are uncompressed bytes.
struct Limits {
    qint64 maxTotal = 0;          // all entries together
    qint64 maxEntry = 0;          // any one entry
    qint64 maxEntries = 1'000'000;
};

// Why an archive was not unpacked. message() tells it whole; kind() and
// entry() let a caller word it its own way.
class Error : public AppError {
public:
    enum class Kind {
        open,     // not a readable archive; detail() is the reason
        unsafe,   // an entry that must never be written; entry() names it
        tooLarge, // beyond the caller's limits
        failed,   // reading an entry or writing it out failed
    };
    Error(Kind kind, QString entry, QString detail, const QString& message);
    Kind kind() const { return m_kind; }
    const QString& entry() const { return m_entry; }
    const QString& detail() const { return m_detail; }

private:
    Kind m_kind;
    QString m_entry;
    QString m_detail;
};

// Unpacks every entry of `archive` into `folder` (made when missing). The
// whole archive is refused before anything is written when an entry names an
// absolute path or climbs out with "..", is a symbolic link, a device or
// another special file, names the same path as an earlier entry, or when the
// archive's entries or their declared sizes exceed `limits`; an entry that
// unpacks to more than it declared stops the run. Files get 0755 when the
// archive marks them executable, else 0644; folders 0755. Throws Error; what
// was written before a failure stays for the caller to remove with `folder`.
void extract(const QString& archive, const QString& folder, const Limits& limits);

} // namespace ZipReader
