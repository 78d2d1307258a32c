#pragma once

// The backup window ("Arşiv / Yedekleme"): where the archive and its backups
// are, full backups, the zip export and the merging restore. It keeps no copy
// of the settings; the export and the restore run in the state's background
// work and outlive the window.

#include <QPointer>
#include <QWidget>

class AppState;
class QCheckBox;
class QLabel;
class QProgressDialog;

class BackupView : public QWidget {
    Q_OBJECT
public:
    explicit BackupView(AppState& state, QWidget* parent = nullptr);

    void exportZip();
    void restore();
    QString restoreMessage() const;

private:
    void refresh();
    void restoreEnded(const QString& line, const QString& error);

    AppState& m_s;
    QLabel* m_folder = nullptr;
    QLabel* m_status = nullptr;
    QCheckBox* m_auto = nullptr;
    QLabel* m_restoreMsg = nullptr;
    QPointer<QProgressDialog> m_busy;
};
