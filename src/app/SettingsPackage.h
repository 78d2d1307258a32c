#pragma once

// The settings package: paper presets, the correction library and three
// settings carried from one installation into another as one JSON file.

#include "model/AppSettings.h"
#include "model/CorrectionPreset.h"
#include "model/Preset.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

struct SettingsPackage {
    QString app = QStringLiteral("Kirimat");
    QList<Preset> presets{};
    QList<CorrectionPreset> corrections{};
    double rollWidth = 0;   // mm; carried, never taken over
    qint64 verifyGrid = 0;
    bool sortByName = false;

    // Throws JsonError for a non-finite number.
    QJsonObject toJson() const;
    // Strict: all six keys with their JSON types, every element readable;
    // other keys are ignored. Throws JsonError.
    static SettingsPackage fromJson(const QJsonObject& o);

    bool operator==(const SettingsPackage&) const = default;

    // What an import added.
    struct Counts {
        qint64 presets = 0;
        qint64 corrections = 0;
        bool operator==(const Counts&) const = default;
    };

    // The package of the running installation: every preset and correction
    // unchanged, with the roll width, verify grid and sorting switch.
    static SettingsPackage of(const AppSettings& settings, const QList<Preset>& presets,
                              const QList<CorrectionPreset>& corrections);
    // The file's bytes: pretty JSON, keys sorted. Throws JsonError.
    static QByteArray make(const AppSettings& settings, const QList<Preset>& presets,
                           const QList<CorrectionPreset>& corrections);

    // Merges a package, or a bare preset list such as presets.json, into the
    // given values: presets and corrections whose name is not there yet are
    // appended (presets with fresh ids and no default mark; a correction
    // whose id is taken gets a new one); a package also brings verifyGrid and
    // sortByName. Throws AppError, and then nothing has changed: a file of
    // another form, or a preset breaking a price rule ("<name>: <rule>").
    static Counts import(const QByteArray& data, AppSettings& settings, QList<Preset>& presets,
                         QList<CorrectionPreset>& corrections);

    // Whole-file helpers for the package file and any other file read or
    // written whole. Both throw AppError naming the file; the write replaces
    // the target atomically.
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& bytes);
};
