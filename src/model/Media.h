#pragma once

#include <QList>
#include <QString>
#include <optional>

// The paper types. A preset keeps its paper type as free text; this type
// gives the known raw values their titles.
class Media {
public:
    enum Value { glossy, luster, matte };

    constexpr Media(Value v = glossy) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    static const QList<Media>& allCases();
    // Exact match of "Glossy", "Luster" or "Matte".
    static std::optional<Media> fromRawValue(const QString& raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const; // Turkish display name

private:
    Value m_value;
};

size_t qHash(Media media, size_t seed = 0);
