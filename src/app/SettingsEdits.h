#pragma once

#include "model/AppSettings.h"

// The settings window edits a copy of the settings taken when it opened.
// Other windows and the state keep changing the live settings meanwhile
// (inks, backups, custom papers, the queue chosen in the printers window),
// so Save must not write the whole copy back.
namespace SettingsEdits {

// `live` with those fields of the window that differ between `base` (the
// copy as taken or last imported) and `edited` (the copy now) taken from
// `edited`; every other field keeps its live value.
AppSettings merge(const AppSettings& live, const AppSettings& base, const AppSettings& edited);

} // namespace SettingsEdits
