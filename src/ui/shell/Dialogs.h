#pragma once

// The questions and choices every window may put to the operator, and the
// desktop's programs: alerts, confirmations, file choices, opening a URL or
// starting a program. Apart from the window factory, so a window that only
// asks something does not depend on every other window. Main thread only.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

namespace Dialogs {

// The answers to "Kaydedilmemiş değişiklikler var." before a window closes.
enum class UnsavedAnswer { save, discard, keep };

// The parts that reach the operator or the desktop. An empty member takes the
// real thing; tests set them so nothing waits on a modal dialog or starts a
// program.
struct Hooks {
    std::function<void(const QString& title, const QString& text)> alert;
    std::function<bool(const QString& title, const QString& text, const QString& ok)> confirm;
    std::function<UnsavedAnswer(const QString& title)> unsaved;
    // Modal file choice: several existing files (or one program); none when cancelled.
    std::function<QStringList(const QString& title, const QString& folder, const QString& filter, bool several)>
        chooseFiles;
    // Modal choice of a file to write, starting at `proposed`; empty when cancelled.
    std::function<QString(const QString& title, const QString& proposed)> chooseSaveFile;
    std::function<bool(const QUrl& url)> openUrl;
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
};
Hooks& hooks();

void alert(const QString& title, const QString& text);
// True when the operator chose `ok`; "Vazgeç" and Escape answer no.
bool confirm(const QString& title, const QString& text, const QString& ok);
// "Kaydedilmemiş değişiklikler var." over `window`, titled `title`: "Kaydet",
// "Kaydetmeden kapat" or "Vazgeç" (also Escape).
UnsavedAnswer askUnsaved(const QString& title, QWidget* window);

// A folder, file or web page in the desktop's program for it.
bool openUrl(const QUrl& url);
// A program with its arguments, detached, without a shell.
bool startProgram(const QString& program, const QStringList& arguments = {});

// Runs `fn`; an error it throws is shown as an alert under `title`.
void guarded(const QString& title, const std::function<void()>& fn);

// Modal file choice: existing files (one unless `several`); none when cancelled.
QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool several);
// Modal choice of a file to write, proposing the path `proposed`; empty when cancelled.
QString saveFile(const QString& title, const QString& proposed);

} // namespace Dialogs
