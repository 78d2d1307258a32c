#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// The printers the program tells apart: six roll minilabs, any other queue
// (a sheet printer) and no queue at all. Stored and coded by its raw name.
class PrinterKind {
public:
    enum Value { epsonD700, epsonD800, epsonD1000, epsonD500, fujiDE100, fujiDX100, sheet, none };

    constexpr PrinterKind(Value v = none) : m_value(v) {}
    constexpr operator Value() const { return m_value; }
    constexpr Value value() const { return m_value; }

    QString title() const;
    bool isRoll() const;
    bool isEpsonSL() const;
    QList<double> rollWidths() const;        // mm; empty for sheet and none
    std::optional<QString> iccToken() const; // finds the maker's colour profiles

    QString rawValue() const;
    static std::optional<PrinterKind> fromRawValue(const QString& raw);
    static const QList<PrinterKind>& allCases();

    QJsonValue toJson() const;
    static PrinterKind fromJson(const QJsonValue& v); // JsonError for an unknown name

    // Recognises a queue from its driver's make-and-model, its device URI
    // and its name; never gives `none`.
    static PrinterKind detect(const QString& makeModel, const QString& device, const QString& name);

private:
    Value m_value;
};

size_t qHash(PrinterKind k, size_t seed = 0);
