#pragma once

// Which command buttons of a maintenance task page may be pressed, and the
// label of the cleaning page's start button; no widgets.

#include <QString>
#include <QStringList>

struct MaintenanceTaskState {
    bool ready = false;      // the printer snapshot is ready
    QStringList commands;    // the words the driver declares
    bool maintFull = false;  // a reason begins with "marker-waste"
    int level = 0;           // cleaning level: 0 Normal, 1 Güç
    bool sending = false;    // a maintenance command is out

    // Each command goes only while ready with its word declared and no
    // other command out.
    bool patternEnabled() const;
    bool cleanEnabled() const;
    // "Güç" opens the maker's tool: only while ready and the cartridge allows it.
    bool powerEnabled() const;
    // The start button of the cleaning page at the chosen level.
    bool startEnabled() const;
    QString startLabel() const;
    bool lockNote() const;

    static QString lockNoteText();
};
