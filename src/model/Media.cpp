/*
 * Maps the three Media values to their raw text and Turkish title through one table indexed by the
 * enum, and fromRawValue is the exact, case-sensitive reverse lookup. A raw value outside the
 * table gives none.
 */
#include "model/Media.h"

#include <QHash>

namespace {

struct MediaText {
    const char16_t* raw;
    const char16_t* title;
};

constexpr MediaText kMedia[] = {
    {u"Glossy", u"Parlak (Glossy)"},
    {u"Luster", u"İnci (Luster)"},
    {u"Matte", u"Mat (Matte)"},
};

static_assert(std::size(kMedia) == Media::matte + 1);

} // namespace

const QList<Media>& Media::allCases()
{
    // Listed by hand rather than built from the table's range, so a new value must be added here
    // as well as to the enum and the table.
    static const QList<Media> all{glossy, luster, matte};
    return all;
}

std::optional<Media> Media::fromRawValue(const QString& raw)
{
    for (int i = 0; i <= matte; ++i)
        if (raw == QStringView(kMedia[i].raw))
            return Media(Value(i));
    return std::nullopt;
}

QString Media::rawValue() const { return QString::fromUtf16(kMedia[m_value].raw); }

QString Media::title() const { return QString::fromUtf16(kMedia[m_value].title); }

size_t qHash(Media media, size_t seed)
{
    return qHash(int(media), seed);
}
