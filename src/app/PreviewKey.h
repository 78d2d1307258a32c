#pragma once

#include "model/Adjustments.h"
#include "model/PaperSize.h"
#include "model/Preset.h"

#include <QString>
#include <optional>

// Everything that changes a print preview's picture, compared by value:
// the photo file, its whole correction, the whole preset, the roll and the
// whole sheet paper apart (A4 and borderless A4 differ), the soft proof with
// the profile file it used, and the resolution. Copies are no part of it.
struct PreviewKey {
    QString asset;
    Adjustments adjustments;
    Preset preset;
    double roll = 0;
    std::optional<PaperSize> paper;
    bool proof = false;
    QString profile{}; // the ICC profile file while proofing, else empty
    double dpi = 80;

    bool operator==(const PreviewKey&) const = default;
};

size_t qHash(const PreviewKey& key, size_t seed = 0);
