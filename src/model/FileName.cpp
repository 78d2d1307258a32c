/*
 * Shortens a piece of a file name by whole grapheme clusters, against both a character limit and a
 * UTF-8 byte limit, and joins the result between a fixed head and tail within the file-name byte
 * limit.
 */
#include "model/FileName.h"

#include <QTextBoundaryFinder>

#include <algorithm>

QString cutName(const QString& name, int maxChars, int maxBytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    int chars = 0;
    qsizetype bytes = 0;
    while (chars < maxChars) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        // Each cluster is priced in UTF-8 bytes, e.g. a precomposed "é" costs 2; the loop stops
        // before the first cluster that would pass maxBytes.
        const qsizetype size = name.mid(end, next - end).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end = next;
        ++chars;
    }
    return name.left(end);
}

QString fileNameWith(const QString& head, QString text, const QString& tail, int maxChars)
{
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    text.replace(QChar(0), QLatin1Char('-'));
    // If head and tail already fill the limit, room goes negative and is clamped to 0, so no
    // cluster of text fits.
    const int room = kMaxFileNameBytes - int(head.toUtf8().size() + tail.toUtf8().size());
    return head + cutName(text, maxChars, std::max(room, 0)) + tail;
}
