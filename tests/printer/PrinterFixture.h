#pragma once
// Shared by the printer tests: a preset with equal borders, and lp option
// lists written as the option texts alone.

#include "model/Preset.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace PrinterFixture {

// A border below zero asks for borderless printing.
inline Preset preset(double w, double h, double border, qint64 quality = 1, const char* media = "Glossy")
{
    Preset p;
    p.name = QStringLiteral("Test");
    p.width = w;
    p.height = h;
    p.left = p.top = p.right = p.bottom = border;
    p.quality = quality;
    p.media = QString::fromUtf8(media);
    return p;
}

// {"a=1", "b=2"} → -o a=1 -o b=2
inline QStringList o(std::initializer_list<const char*> values)
{
    QStringList out;
    for (const char* v : values)
        out << QStringLiteral("-o") << QString::fromUtf8(v);
    return out;
}

// What every job carries so the page is printed at its own size, once.
inline const QStringList fixedOptions = o({"fit-to-page=false", "print-scaling=none", "number-up=1", "scaling=100"})
                                        + QStringList{QStringLiteral("-n"), QStringLiteral("1")};

} // namespace PrinterFixture
