#pragma once

#include <QString>

// Unpacking of zip archives (Zip64 included) into a folder of our own.
namespace ZipReader {

// Unpacks every entry of `archive` into `folder` (made when missing). The
// whole archive is refused before anything is written when an entry names an
// absolute path or climbs out with "..", is a symbolic link, a device or
// another special file, or names the same path as an earlier entry. Files get
// 0755 when the archive marks them executable, else 0644; folders 0755.
// Throws AppError with the reason.
void extract(const QString& archive, const QString& folder);

} // namespace ZipReader
