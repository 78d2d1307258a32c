/*
 * Folder helpers over QFileDialog: pickFolder sets up a folders-only dialog, and runFileDialog
 * runs it application-modal and gives nullopt on cancel or on an empty choice.
 */
#include "ui/shell/FolderActions.h"

#include "ui/shell/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QUrl>

std::optional<QString> pickFolder(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return runFileDialog(dialog);
}

void openFolder(const QString& path)
{
    // The folder is made first so there is something to show; the result of mkpath is not checked.
    QDir().mkpath(path);
    Dialogs::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> runFileDialog(QFileDialog& dialog)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
