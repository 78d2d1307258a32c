#pragma once

#include "model/Adjustments.h"

// `into` with the colour and tone of `from` (steps, colour controls,
// sharpness, tone, automatic correction, noise and skin); its crop, zoom,
// pan, rotation, fit, template and straightening stay.
Adjustments copyColor(const Adjustments& from, Adjustments into);
