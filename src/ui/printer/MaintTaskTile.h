#pragma once

// The clickable tile of one maintenance task: its title over its subtitle on
// a group-coloured, outlined box; the whole rectangle is the button.

#include "ui/printer/MaintTask.h"

#include <QAbstractButton>

class MaintTaskTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit MaintTaskTile(const MaintTask& task, QWidget* parent = nullptr);

    const MaintTask& task() const { return m_task; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    MaintTask m_task;
};
