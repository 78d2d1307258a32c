#pragma once

// One maintenance task of the maintenance centre and the fixed catalogue of
// tasks, in three titled columns.

#include <QList>
#include <QString>

struct MaintTask {
    QString title; // the task's identity
    QString subtitle;
    QString code;  // selects the controls of the task page
    QString detail;

    bool operator==(const MaintTask&) const = default;
};

size_t qHash(const MaintTask& task, size_t seed = 0);

struct MaintColumn {
    QString title;
    QList<MaintTask> tasks;
};

// Built once, never changed; shown in this order.
const QList<MaintColumn>& maintColumns();
