/*
 * Maps each of the nine OrderState values to its raw text and Turkish title through one table
 * indexed by the enum, whose size the static_assert ties to uncertain + 1. fromRawValue is the
 * exact reverse lookup, and allCases lists the values once, in enum order. isActive treats every
 * state other than completed and cancelled as active.
 */
#include "model/OrderState.h"

#include <QHash>

namespace {

struct StateText {
    const char16_t* raw;
    const char16_t* title;
};

constexpr StateText kStates[] = {
    {u"draft", u"Taslak"},
    {u"ready", u"Sırada"},
    {u"rendering", u"Hazırlanıyor"},
    {u"submitted", u"Basılıyor"},
    {u"paused", u"Duraklatıldı"},
    {u"completed", u"Tamamlandı"},
    {u"cancelled", u"İptal"},
    {u"failed", u"Hata"},
    {u"uncertain", u"Kontrol et"},
};

static_assert(std::size(kStates) == OrderState::uncertain + 1);

} // namespace

const QList<OrderState>& OrderState::allCases()
{
    static const QList<OrderState> all = [] {
        QList<OrderState> l;
        for (int i = 0; i <= uncertain; ++i)
            l.append(OrderState(Value(i)));
        return l;
    }();
    return all;
}

std::optional<OrderState> OrderState::fromRawValue(const QString& raw)
{
    for (int i = 0; i <= uncertain; ++i)
        if (raw == QStringView(kStates[i].raw))
            return OrderState(Value(i));
    return std::nullopt;
}

QString OrderState::rawValue() const { return QString::fromUtf16(kStates[m_value].raw); }

QString OrderState::title() const { return QString::fromUtf16(kStates[m_value].title); }

// failed and uncertain also count as active here.
bool OrderState::isActive() const { return m_value != completed && m_value != cancelled; }

size_t qHash(OrderState state, size_t seed)
{
    return qHash(int(state), seed);
}
