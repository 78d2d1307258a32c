#pragma once

// The one-line texts of a library correction. Pure.

#include "model/Adjustments.h"

#include <QString>

namespace CorrectionSummary {

// "Y:+2 M:-1 C:N D:+3 Sharpness:3"
QString summary(const Adjustments& a);
// "Auto 70%" when automatic correction is on, else "Auto —".
QString autoText(const Adjustments& a);

} // namespace CorrectionSummary
