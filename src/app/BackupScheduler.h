#pragma once

#include "app/Clock.h"

#include <QString>
#include <optional>

class StateAccess;

// The automatic and manual backups of the application state: a backup 30 seconds after
// the last change, never two at once, and a folder on an unmounted volume
// reported instead of filled on the system disk.
class BackupScheduler {
public:
    explicit BackupScheduler(StateAccess& state);
    ~BackupScheduler();

    void schedule();
    void backupNow(bool silent);
    bool pending() const { return m_timer != 0; }

private:
    void ended(const std::optional<QString>& snapshot, const QString& error, bool silent);
    bool reachable(const QString& folder) const;

    StateAccess& m_state;
    Clock::Id m_timer = 0;      // the delayed automatic backup
    Clock::Id m_againTimer = 0; // the one asked for while another ran
    bool m_running = false;
    std::optional<bool> m_again; // asked for meanwhile: its silent flag
};
