/*
 * Decides, from the flags of a printer snapshot, which maintenance command buttons may be pressed
 * and what the cleaning start button says.
 */
#include "ui/printer/MaintenanceTaskState.h"

bool MaintenanceTaskState::patternEnabled() const
{
    return ready && !sending && commands.contains(QStringLiteral("PrintSelfTestPage"));
}

bool MaintenanceTaskState::cleanEnabled() const
{
    return ready && !sending && commands.contains(QStringLiteral("Clean"));
}

// Power cleaning does not wait on sending or a declared word, since it opens the maker's tool;
// only a full maintenance cartridge blocks it.
bool MaintenanceTaskState::powerEnabled() const { return ready && !maintFull; }

// Level 0 follows cleanEnabled(); any other level follows powerEnabled().
bool MaintenanceTaskState::startEnabled() const { return level == 0 ? cleanEnabled() : powerEnabled(); }

QString MaintenanceTaskState::startLabel() const
{
    return level == 0 ? QStringLiteral("Normal temizlemeyi başlat")
                      : QStringLiteral("Güç temizlemeyi Epson aracında başlat");
}

// The lock note shows only at level 1 while the cartridge is full.
bool MaintenanceTaskState::lockNote() const { return level == 1 && maintFull; }

QString MaintenanceTaskState::lockNoteText()
{
    return QStringLiteral("Güç temizleme bakım kartuşu kapasitesi nedeniyle kilitli. T5820 / ICMT1 kartuşunu "
                          "değiştirince Epson izin verir.");
}
