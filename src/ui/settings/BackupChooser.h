#pragma once

// The chooser of a restore: a backup folder or a .zip archive. A folder
// chosen with the dialog's button is taken as it is instead of opened.

#include <QFileDialog>

class BackupChooser : public QFileDialog {
    Q_OBJECT
public:
    explicit BackupChooser(QWidget* parent = nullptr);
    // The folder or archive chosen; empty before acceptance.
    QString chosen() const { return m_chosen; }

public Q_SLOTS:
    void accept() override;

private:
    QString m_chosen;
};
