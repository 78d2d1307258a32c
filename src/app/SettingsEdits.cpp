#include "app/SettingsEdits.h"

namespace SettingsEdits {

AppSettings merge(const AppSettings& live, const AppSettings& base, const AppSettings& edited)
{
    AppSettings out = live;
    auto take = [&](auto AppSettings::* field) {
        if (!(base.*field == edited.*field))
            out.*field = edited.*field;
    };
    take(&AppSettings::pdfMode);
    take(&AppSettings::pdfFolder);
    take(&AppSettings::verifyGrid);
    take(&AppSettings::startWithICCProof);
    take(&AppSettings::sortByName);
    take(&AppSettings::printerQueue);
    take(&AppSettings::shopName);
    take(&AppSettings::shopPhone);
    take(&AppSettings::pricing);
    take(&AppSettings::currency);
    take(&AppSettings::userAppPath);
    return out;
}

} // namespace SettingsEdits
