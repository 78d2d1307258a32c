/*
 * Copies each colour and tone field of `from` onto a copy of `into` and returns that copy; every
 * field not assigned here keeps the value it had in `into`.
 */
#include "app/CopyColor.h"

Adjustments copyColor(const Adjustments& from, Adjustments into)
{
    into.y = from.y;
    into.m = from.m;
    into.c = from.c;
    into.d = from.d;
    into.brightness = from.brightness;
    into.contrast = from.contrast;
    into.saturation = from.saturation;
    into.sharpness = from.sharpness;
    into.blackWhite = from.blackWhite;
    into.sepia = from.sepia;
    into.isAuto = from.isAuto;
    into.autoStrength = from.autoStrength;
    into.mode = from.mode;
    into.level = from.level;
    into.noise = from.noise;
    into.smoothSkin = from.smoothSkin;
    return into;
}
