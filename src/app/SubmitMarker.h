#pragma once

#include <QString>
#include <optional>

// Written just before a print file is handed to lp and removed once the
// order is recorded with the outcome: a marker found at start-up names an
// order that may have reached CUPS although the archive still says it was
// rendering, so it must not be printed again by itself.
struct SubmitMarker {
    QString id;    // the order
    QString title; // the job title given to lp
    QString queue; // the CUPS queue

    static QString fileName(); // "gonderiliyor.json"

    // Writes the marker into `folder` (created when missing), whole or not
    // at all; false when it could not be written.
    bool write(const QString& folder) const;
    // The marker in `folder`; none when there is none or it is unreadable.
    static std::optional<SubmitMarker> read(const QString& folder);
    // Removes the marker of `folder` when it names `id`.
    static void remove(const QString& folder, const QString& id);

    bool operator==(const SubmitMarker&) const = default;
};
