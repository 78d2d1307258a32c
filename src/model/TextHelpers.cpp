#include "model/TextHelpers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

const QString kNoNumber = QStringLiteral("—");

bool isWhole(double v) { return std::trunc(v) == v; }

// Fixed-point digits of v, correctly rounded from its exact binary value
// (ties to even), independent of any locale.
std::string fixed(double v, int decimals)
{
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// Drops the sign of a result that rounded to zero ("-0", "-0,00").
std::string unsignedZero(std::string s)
{
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

} // namespace

QString fmtMM(double v)
{
    if (!std::isfinite(v))
        return kNoNumber;
    if (isWhole(v)) {
        if (std::fabs(v) < 9.2e18)
            return QString::number(qint64(v));
        return QString::fromStdString(fixed(v, 0));
    }
    std::string s = fixed(v, 1);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return QString::fromStdString(s);
}

QString fmtMoney(double v, const QString& currency)
{
    if (!std::isfinite(v))
        return kNoNumber;
    const std::string digits = unsignedZero(fixed(v, isWhole(v) ? 0 : 2));
    const bool negative = !digits.empty() && digits[0] == '-';
    const size_t start = negative ? 1 : 0;
    const size_t point = digits.find('.');
    const std::string intPart = digits.substr(start, (point == std::string::npos ? digits.size() : point) - start);

    QString out;
    if (negative)
        out += u'-';
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (i > 0 && (intPart.size() - i) % 3 == 0)
            out += u'.';
        out += QChar(intPart[i]);
    }
    if (point != std::string::npos)
        out += u',' + QString::fromStdString(digits.substr(point + 1));
    return out + u' ' + currency;
}

QString trDate(const QDateTime& d)
{
    // Only numeric fields: the text is the same under every locale.
    return d.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString foldTR(const QString& s)
{
    // Compose first so a decomposed "İ" (I + U+0307) meets the table as one letter.
    QString text = s.normalized(QString::NormalizationForm_C);
    for (QChar& c : text) {
        switch (c.unicode()) {
        case 0x0131: case 0x0130: case u'I': c = u'i'; break;
        case 0x015F: case 0x015E: c = u's'; break;
        case 0x011F: case 0x011E: c = u'g'; break;
        case 0x00FC: case 0x00DC: c = u'u'; break;
        case 0x00F6: case 0x00D6: c = u'o'; break;
        case 0x00E7: case 0x00C7: c = u'c'; break;
        default: break;
        }
    }
    // Accents go with the combining marks of the decomposed form.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            out += c;
    return out.toCaseFolded().toLower();
}
