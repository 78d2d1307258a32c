/*
 * Maps each CorrectionMode value to its raw text, its two-language title and its note through one
 * table indexed by the enum, so the enum order and the table order must match. rawValue, title and
 * note read the row of the stored value, and a row without a note falls back to the shared general
 * note. fromRawValue is the reverse lookup over the same rows. allCases builds its list once from
 * the same index range.
 */
#include "model/CorrectionMode.h"

#include <QHash>

namespace {

struct ModeText {
    const char16_t* raw;
    const char16_t* title;
    const char16_t* note; // nullptr: the general note
};

// Rows are indexed by CorrectionMode::Value, so each mode's row must sit at its enumerator's
// position; the static_assert below catches only a wrong count, not two swapped rows.
constexpr ModeText kModes[] = {
    {u"standard", u"Standard / Otomatik", nullptr},
    {u"portrait", u"Portrait / Portre",
     u"Portre: yüz yalnızca aydınlatılır, asla koyulaştırılmaz; beyaz fon ve beyaz kıyafet korunur."},
    {u"scenery", u"Scenery / Manzara", nullptr},
    {u"sunset", u"Sunset / Gün batımı", nullptr},
    {u"flower", u"Flower / Çiçek", nullptr},
    {u"macro", u"Macro / Yakın çekim", nullptr},
    {u"backlight", u"Backlight / Ters ışık", u"Ters ışık: gölgeler açılır, görüntü hiç koyulaşmaz."},
    {u"redLeaves", u"Red Leaves / Sonbahar", nullptr},
    {u"souvenir", u"Souvenir / Grup foto", nullptr},
    {u"film", u"Filmphoto / Film tonu", nullptr},
    {u"night", u"Night / Gece",
     u"Gece: gece havası korunur; genel aydınlatma yerine koyuluk ve kontrast dengelenir."},
};

constexpr const char16_t* kGeneralNote =
    u"Programın kendi otomatik renk / ışık motoru; yazıcı üreticisinin algoritması değildir.";

static_assert(std::size(kModes) == CorrectionMode::night + 1);

} // namespace

const QList<CorrectionMode>& CorrectionMode::allCases()
{
    // Built once, on the first call, by walking the indices 0 to night, so the list order is the
    // enum order.
    static const QList<CorrectionMode> all = [] {
        QList<CorrectionMode> l;
        for (int i = 0; i <= night; ++i)
            l.append(CorrectionMode(Value(i)));
        return l;
    }();
    return all;
}

std::optional<CorrectionMode> CorrectionMode::fromRawValue(const QString& raw)
{
    // Exact comparison, so "Portrait" or " portrait" gives none rather than the portrait mode.
    for (int i = 0; i <= night; ++i)
        if (raw == QStringView(kModes[i].raw))
            return CorrectionMode(Value(i));
    return std::nullopt;
}

QString CorrectionMode::rawValue() const { return QString::fromUtf16(kModes[m_value].raw); }

QString CorrectionMode::title() const { return QString::fromUtf16(kModes[m_value].title); }

QString CorrectionMode::note() const
{
    const char16_t* note = kModes[m_value].note;
    // A null note in the table means the shared text: standard gives kGeneralNote, while portrait
    // gives its own note.
    return QString::fromUtf16(note ? note : kGeneralNote);
}

size_t qHash(CorrectionMode mode, size_t seed)
{
    return qHash(int(mode), seed);
}
