/*
 * Builds the settings to save from the live settings and the window's copy. Only flagged fields
 * are overwritten, so changes made elsewhere while the window was open survive.
 */
#include "app/SettingsEdits.h"

namespace SettingsEdits {

AppSettings merge(const AppSettings& live, const AppSettings& edited, Fields touched)
{
    AppSettings out = live;
    // A generic lambda over a pointer-to-member, so one helper copies fields of any type. Example:
    // with touched = pdfMode | shopName, only those two fields come from `edited`.
    auto take = [&](Field f, auto AppSettings::* field) {
        if (touched.testFlag(f))
            out.*field = edited.*field;
    };
    take(Field::pdfMode, &AppSettings::pdfMode);
    take(Field::pdfFolder, &AppSettings::pdfFolder);
    take(Field::verifyGrid, &AppSettings::verifyGrid);
    take(Field::startWithICCProof, &AppSettings::startWithICCProof);
    take(Field::sortByName, &AppSettings::sortByName);
    take(Field::printerQueue, &AppSettings::printerQueue);
    take(Field::shopName, &AppSettings::shopName);
    take(Field::shopPhone, &AppSettings::shopPhone);
    take(Field::pricing, &AppSettings::pricing);
    take(Field::currency, &AppSettings::currency);
    take(Field::userAppPath, &AppSettings::userAppPath);
    // Fields without a flag, such as the inks and backups, are never copied from `edited`.
    return out;
}

} // namespace SettingsEdits
