#pragma once

// The folder chooser and opener of the settings and backup windows, and the
// file dialogs they run.

#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// One folder the operator chooses (new folders can be made); none on cancel.
std::optional<QString> pickFolder(QWidget* parent);
// Creates the folder with its missing parents (a failure is ignored) and
// opens it in the file manager.
void openFolder(const QString& path);
// Runs the dialog modally; the first chosen path, none on cancel.
std::optional<QString> runFileDialog(QFileDialog& dialog);
