#pragma once

// Helpers of AppState that need none of its members.

#include "model/Order.h"
#include "model/Preset.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Storage;

namespace AppStateWork {

// Renames the damaged file `name` of `folder` to "<name>.bozuk-<stamp>"
// beside it, so that the defaults written next do not destroy it; true when
// it is out of the way.
bool moveAside(const QString& folder, const QString& name, const QDateTime& now);

// The presets shipped with the program; none when the resource is missing
// or does not decode.
std::optional<QList<Preset>> bundledPresets(const QString& resource);

// Backup::make on the archive.
std::function<QString(const Storage&, const QString&, const QString&)> systemBackup();

} // namespace AppStateWork
