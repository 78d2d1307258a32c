#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

class QMimeData;

// A picture dragged in from another program rather than as a file: what the
// drag delivered and the name it carries for it. Taken on the main thread,
// where the drag's data lives; saved on any thread.
struct DroppedImage {
    QByteArray bytes{};  // as delivered, in `mimeType`
    QString mimeType{};  // empty when only a decoded picture came
    QImage image{};      // the decoded picture, when no bytes came
    QString ownName{};   // without extension; empty when the drag names nothing

    // Whether the drag holds a picture at all.
    static bool carries(const QMimeData& mime);
    // The picture of the drag, or nothing.
    static std::optional<DroppedImage> from(const QMimeData& mime);
    // The name a drag's file or address gives the picture, without a
    // picture extension; empty when it gives none that can be a file name.
    static QString nameFrom(const QString& fileName);
    // "Sürüklenen fotoğraf <number>", for a picture the drag does not name.
    static QString inventedName(int number);
    // The number of an invented name with any extension; 0 for other names.
    static int inventedNumber(const QString& fileName);

    // Writes the picture into `folder` under the drag's name, else the
    // invented name of `number`, with the extension of what is written:
    // JPEG and PNG bytes as delivered, anything else as PNG. A file of that
    // name is replaced. The file's path, or nothing when nothing usable
    // came or the file cannot be written.
    std::optional<QString> save(const QString& folder, int number) const;
};
