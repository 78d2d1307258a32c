#pragma once

// The services of the world outside that the application state uses.

#include "app/Updater.h"

#include <QFuture>
#include <QString>
#include <functional>
#include <memory>

class Clock;
class CupsBackend;
class RenderBackend;
class Storage;

// What the state uses of the world outside; each empty member takes the
// real thing, so tests replace only what they must.
struct AppServices {
    std::shared_ptr<Clock> clock;          // a SystemClock
    std::shared_ptr<CupsBackend> cups;     // CupsBackend::system()
    std::shared_ptr<RenderBackend> render; // RenderBackend::system()
    // The update check: Updater::check() on the configured feed.
    std::function<QFuture<Updater::CheckResult>()> updateCheck;
    // Installs a release; a failure reaches the future as
    // Updater::InstallFailure. Updater::install for the running program.
    std::function<QFuture<void>(const UpdateInfo& info, bool printing, const Updater::Progress& progress)>
        install;
    // The operator's dialogs, set by the window layer. Without one nothing is
    // shown and every question is answered no, so a run without windows
    // never installs anything.
    std::function<void(const QString& title, const QString& text)> alert;
    std::function<bool(const QString& title, const QString& text, const QString& confirmButton)> confirm;
    // A full backup of the archive into `folder`; the snapshot folder made.
    // Backup::make. Runs in the background.
    std::function<QString(const Storage& storage, const QString& folder, const QString& version)> backup;
    QString documentsHome;                 // Storage::documentsHome()
    QString homeFolder;                    // QDir::homePath()
    // The static mount table: a backup folder below one of its mount points
    // is unreachable while that volume is not mounted.
    QString fstab = QStringLiteral("/etc/fstab");
    // Shows a written file to the operator (its folder opened); set by the
    // window layer, nothing without one.
    std::function<void(const QString& path)> reveal;
    QString presetsResource = QStringLiteral(":/presets.json");
};
