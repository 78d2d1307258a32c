/*
 * Converts between doubles and the text that number fields show and read. fmtNumber prints whole
 * values with no decimals and others with two decimals after a comma. readNumberText accepts a
 * comma or a point, reads blank text as 0 and rejects any extra characters. roundToInt64 turns a
 * read value into a whole number held within qint64's range.
 */
#include "ui/controls/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

// The "C" locale as an object, so parsing ignores whatever locale the
// process runs under (tr_TR reads "1.5" as 1).
locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimBlanks(const QString& s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && isBlank(s[from]))
        ++from;
    while (to > from && isBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

} // namespace

QString fmtNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    const double whole = std::round(value);
    char buf[400];
    // Only exactly whole values skip decimals: 3.0 prints "3", while 2.5 prints "2,50".
    if (whole == value) {
        // Also catches -0.0, which would otherwise print as "-0".
        if (whole == 0)
            return QStringLiteral("0");
        auto r = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    QString s = QString::fromLatin1(buf, r.ptr - buf);
    s.replace(u'.', u',');
    return s;
}

std::optional<double> readNumberText(const QString& text)
{
    QString s = text;
    s.replace(u',', u'.');
    s = trimBlanks(s);
    if (s.isEmpty())
        return 0.0;
    const QByteArray bytes = s.toUtf8();
    const char* begin = bytes.constData();
    // strtod would skip other leading white space (new lines); the text
    // must be the number and nothing else.
    if (std::isspace(static_cast<unsigned char>(*begin)))
        return std::nullopt;
    char* end = nullptr;
    const double v = strtod_l(begin, &end, cLocale());
    // Every byte must be consumed, so "1.5x" and "1.5 2" fail. A result that overflows to infinity
    // fails as well.
    if (end == begin || end != begin + bytes.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

qint64 roundToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    const double r = std::round(value);
    // The bound is 2^63 as a double, so a rounded value at or above it saturates instead of
    // overflowing the cast.
    if (r >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (r <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}
