#pragma once

#include "model/PaperSize.h"

#include <QList>
#include <QString>

// Paper sizes the operator adds by hand for a sheet printer.
namespace CustomPaper {

// The sizes "Ekle" accepts, as typed (before the sides are ordered):
// width 50–330 mm, height 50–1000 mm, the limits included.
bool acceptable(double width, double height);

// The paper of the typed name and sides: named "Custom.<short>x<long>mm",
// labelled by the trimmed name (else "<w>x<h>" as typed), 3 mm margins
// unless borderless.
PaperSize make(const QString& name, double width, double height, bool borderless);

// `papers` with any paper of the same name removed and `paper` appended.
QList<PaperSize> added(QList<PaperSize> papers, const PaperSize& paper);

} // namespace CustomPaper
