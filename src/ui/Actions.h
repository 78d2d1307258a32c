#pragma once

#include "model/Order.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <functional>

class AppState;
class OrderDraft;
class QWidget;

// What the menus, toolbars and buttons of every window call: one opener per
// window, the editors of an order with their shared draft, the outside
// programs, the photo panel and the two modal dialogs. Main thread only.
namespace Actions {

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

// Editor window key to the draft that window edits, while it is open.
QHash<QString, OrderDraft*>& drafts();

void newOrder(AppState& state);
// The editor of the order; an open one of the same order is brought forward
// and keeps its own draft.
void editor(AppState& state, const Order& order, bool verify);
// The correction window of the draft's photo `photoId`; nothing when the
// photo is not in the draft.
void correction(AppState& state, OrderDraft& draft, const QUuid& photoId);
// "corr-<order id>-<photo id in upper case with hyphens>".
QString correctionKey(const QString& orderId, const QUuid& photoId);

void archive(AppState& state);
void presets(AppState& state);
void corrections(AppState& state);
void basicSettings(AppState& state);
void settings(AppState& state);
void backup(AppState& state);
void icc(AppState& state);
void printer(AppState& state);
void maintenance(AppState& state);
void papers(AppState& state);
void help(AppState& state);
void about(AppState& state);

// The CUPS page of the queue in use, else the printer settings program, else
// the CUPS printer list.
void openPrintQueue(AppState& state);
// True only when the maker's maintenance tool was opened; otherwise an alert
// explains why, or the printer settings open.
bool openMaintenanceTool();
// The operator's program ("User App."), asked for when none is set or it is
// gone. A program or an application launcher (.desktop) may be chosen; any
// other file is refused with the reason, under userAppRefused().
void userApp(AppState& state);
QString userAppRefused();
// Image files the operator chooses; the folder of the first is remembered.
QStringList photoPanel(const QString& title);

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

// The file-name filter of photos the program opens.
QString imageFilter();
// Where the photo panel starts: the remembered folder while it exists,
// else the Pictures folder.
QString photoPanelStart();

} // namespace Actions
