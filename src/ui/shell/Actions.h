#pragma once

// What the menus, toolbars and buttons of every window call: one opener per
// window, the editors of an order with their shared draft, the outside
// programs and the photo panel. The operator's questions are in Dialogs.
// Main thread only.

#include "model/Order.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

class AppState;
class OrderDraft;

namespace Actions {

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

// The file-name filter of photos the program opens.
QString imageFilter();
// Where the photo panel starts: the remembered folder while it exists,
// else the Pictures folder.
QString photoPanelStart();

} // namespace Actions
