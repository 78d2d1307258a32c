#pragma once

#include "model/AppSettings.h"

#include <QFlags>

// The settings window edits a copy of the settings taken when it opened.
// Other windows and the state keep changing the live settings meanwhile
// (inks, backups, custom papers, the queue chosen in the printers window),
// so Save must not write the whole copy back: it writes what the operator
// touched in the window, with the value the window shows, even where that
// equals the value the copy started with.
namespace SettingsEdits {

// The fields the window edits.
enum class Field : unsigned {
    pdfMode = 1u << 0,
    pdfFolder = 1u << 1,
    verifyGrid = 1u << 2,
    startWithICCProof = 1u << 3,
    sortByName = 1u << 4,
    printerQueue = 1u << 5,
    shopName = 1u << 6,
    shopPhone = 1u << 7,
    pricing = 1u << 8,
    currency = 1u << 9,
    userAppPath = 1u << 10,
};
Q_DECLARE_FLAGS(Fields, Field)

// `live` with the `touched` fields taken from `edited` (the window's copy);
// every other field keeps its live value.
AppSettings merge(const AppSettings& live, const AppSettings& edited, Fields touched);

} // namespace SettingsEdits

Q_DECLARE_OPERATORS_FOR_FLAGS(SettingsEdits::Fields)
