#pragma once

#include <QList>
#include <QString>
#include <optional>

// The scene modes of the automatic correction. A mode is stored only as its
// raw value in `Adjustments::mode`; readers turn unknown text into `standard`.
class CorrectionMode {
public:
    enum Value { standard, portrait, scenery, sunset, flower, macro, backlight, redLeaves,
                 souvenir, film, night };

    constexpr CorrectionMode(Value v = standard) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    // The eleven modes in the order the mode lists show them.
    static const QList<CorrectionMode>& allCases();
    // The mode whose raw value is exactly `raw` (case-sensitive, untrimmed).
    static std::optional<CorrectionMode> fromRawValue(const QString& raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;
    QString note() const;

private:
    Value m_value;
};

size_t qHash(CorrectionMode mode, size_t seed = 0);
