#pragma once

#include <QList>
#include <QString>
#include <optional>

// Where an order stands in the print queue; stored as its raw value.
class OrderState {
public:
    enum Value { draft, ready, rendering, submitted, paused, completed, cancelled, failed,
                 uncertain };

    constexpr OrderState(Value v = draft) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    static const QList<OrderState>& allCases();
    // The state whose raw value is exactly `raw` (case-sensitive).
    static std::optional<OrderState> fromRawValue(const QString& raw);

    QString rawValue() const;
    QString title() const;
    // Every state but completed and cancelled.
    bool isActive() const;

private:
    Value m_value;
};

size_t qHash(OrderState state, size_t seed = 0);
