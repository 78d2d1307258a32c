/*
 * Checks custom paper sizes against fixed limits, builds a paper entry from a name and two sides,
 * and adds it to a list in place of any entry with the same identifier.
 */
#include "app/CustomPaper.h"

#include "model/TextHelpers.h"

#include <algorithm>

namespace CustomPaper {

namespace {

QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // Only spaces and tabs are trimmed; other whitespace stays in the label.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

bool acceptable(double width, double height)
{
    return width >= 50 && height >= 50 && width <= 330 && height <= 1000;
}

PaperSize make(const QString& name, double width, double height, bool borderless)
{
    // The identifier puts the shorter side first, so 150×100 and 100×150 get the same identifier,
    // while a default label keeps the order the sides were given in.
    const double shorter = std::min(width, height);
    const double longer = std::max(width, height);
    QString label = trimBlanks(name);
    if (label.isEmpty())
        label = fmtMM(width) + QLatin1Char('x') + fmtMM(height);
    const double margin = borderless ? 0.0 : 3.0;
    return PaperSize{QStringLiteral("Custom.") + fmtMM(shorter) + QLatin1Char('x') + fmtMM(longer)
                         + QStringLiteral("mm"),
                     label, shorter, longer, margin, margin, margin, margin, borderless, true};
}

QList<PaperSize> added(QList<PaperSize> papers, const PaperSize& paper)
{
    // Adding a size that is already listed leaves one entry, moved to the end.
    papers.removeIf([&](const PaperSize& p) { return p.name == paper.name; });
    papers.append(paper);
    return papers;
}

} // namespace CustomPaper
