/*
 * Maps each printer kind to its fixed facts through a table indexed by the enum value, and
 * recognises a queue's kind by searching its make-and-model, device address and name for model
 * words. Every per-kind accessor reads the same row through info, so the table rows must stay in
 * the enum's order. Kinds are stored by their raw name, which fromRawValue, fromJson and qHash all
 * go through.
 */
#include "printer/PrinterKind.h"

#include "model/AppError.h"

#include <QHash>

namespace {

// One row per kind: raw is the stored name, roll and epson answer isRoll and isEpsonSL, and icc is
// null for kinds without maker colour profiles.
struct KindInfo {
    const char* raw;
    const char* title;
    bool roll;
    bool epson;
    const char* icc;
};

// Indexed by PrinterKind::Value.
const KindInfo kInfo[] = {
    {"epsonD700", "Epson SL-D700", true, true, "SLD700"},
    {"epsonD800", "Epson SL-D800", true, true, "SLD800"},
    {"epsonD1000", "Epson SL-D1000", true, true, "SLD1000"},
    {"epsonD500", "Epson SL-D500", true, true, "SLD500"},
    {"fujiDE100", "Fujifilm Frontier DE100", true, false, "DE100"},
    {"fujiDX100", "Fujifilm Frontier-S DX100", true, false, "DX100"},
    {"sheet", "Sayfa yazıcısı", false, false, nullptr},
    {"none", "Yazıcı yok", false, false, nullptr},
};

const KindInfo& info(PrinterKind k) { return kInfo[k.value()]; }

// Longer model names first, so an SL-D1000 is never taken for something shorter.
struct Group {
    QList<const char*> words;
    PrinterKind::Value kind;
};
// detect returns the first group with any of its words in the text, so order decides: a text
// holding both "D800" and "D700" yields epsonD800.
const Group kGroups[] = {
    {{"SL-D1000", "SLD1000", "D1000"}, PrinterKind::epsonD1000},
    {{"SL-D800", "SLD800", "D800"}, PrinterKind::epsonD800},
    {{"SL-D700", "SLD700", "D700"}, PrinterKind::epsonD700},
    {{"SL-D500", "SLD500", "D500"}, PrinterKind::epsonD500},
    {{"DX100"}, PrinterKind::fujiDX100},
    {{"DE100", "FRONTIER"}, PrinterKind::fujiDE100},
};

} // namespace

QString PrinterKind::title() const { return QString::fromUtf8(info(*this).title); }
bool PrinterKind::isRoll() const { return info(*this).roll; }
bool PrinterKind::isEpsonSL() const { return info(*this).epson; }

// Every roll kind offers the same six widths.
QList<double> PrinterKind::rollWidths() const
{
    if (!isRoll())
        return {};
    return {89, 102, 127, 152, 203, 210};
}

std::optional<QString> PrinterKind::iccToken() const
{
    if (const char* t = info(*this).icc)
        return QString::fromLatin1(t);
    return std::nullopt;
}

QString PrinterKind::rawValue() const { return QString::fromLatin1(info(*this).raw); }

std::optional<PrinterKind> PrinterKind::fromRawValue(const QString& raw)
{
    // A linear search over the eight kinds comparing raw names exactly, so case matters.
    for (PrinterKind k : allCases())
        if (k.rawValue() == raw)
            return k;
    return std::nullopt;
}

const QList<PrinterKind>& PrinterKind::allCases()
{
    static const QList<PrinterKind> all{epsonD700, epsonD800, epsonD1000, epsonD500,
                                        fujiDE100, fujiDX100, sheet, none};
    return all;
}

QJsonValue PrinterKind::toJson() const { return rawValue(); }

PrinterKind PrinterKind::fromJson(const QJsonValue& v)
{
    if (!v.isString())
        throw JsonError(QStringLiteral("Yazıcı türü metin olmalı."));
    if (auto k = fromRawValue(v.toString()))
        return *k;
    throw JsonError(QStringLiteral("Bilinmeyen yazıcı türü: ") + v.toString());
}

PrinterKind PrinterKind::detect(const QString& makeModel, const QString& device, const QString& name)
{
    // A device URI's query (serial numbers, UUIDs in hexadecimal) can hold a
    // model number by chance; only the address itself says what is attached.
    const QString address = device.section(QLatin1Char('?'), 0, 0);
    // QString::toUpper maps without locale rules: a Turkish "i" stays "I".
    QString text = (makeModel + QLatin1Char(' ') + address + QLatin1Char(' ') + name).toUpper();
    // Device URIs escape spaces as %20, so "SL%20D700" becomes "SL D700", which the search finds
    // through its "D700" word.
    text.replace(QLatin1String("%20"), QLatin1String(" "));
    for (const Group& g : kGroups)
        for (const char* w : g.words)
            if (text.contains(QLatin1String(w)))
                return g.kind;
    return sheet;
}

// Hashes the raw name, so kinds that are equal as values hash equal.
size_t qHash(PrinterKind k, size_t seed) { return qHash(k.rawValue(), seed); }
