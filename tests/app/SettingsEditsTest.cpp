// Save of the settings window: only what was edited there reaches the live settings.
#include "app/SettingsEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Case {
    const char* what;
    std::function<void(AppSettings&)> edit;   // in the window
    std::function<void(AppSettings&)> other;  // elsewhere, meanwhile
    std::function<void(const AppSettings&)> check;
};

AppSettings applied(AppSettings s, const std::function<void(AppSettings&)>& fn)
{
    if (fn)
        fn(s);
    return s;
}

TEST(SettingsEditsTest, MergesOnlyTheWindowsChanges)
{
    const Case cases[] = {
        {"edit reaches the live settings", [](AppSettings& s) { s.shopName = "Işık Foto"; }, {},
         [](const AppSettings& s) { EXPECT_EQ(s.shopName, "Işık Foto"); }},
        {"log line written meanwhile survives", [](AppSettings& s) { s.pdfMode = true; },
         [](AppSettings& s) { s.maintenanceLog = {"06.05.2024 10:00 · Temizlik"}; },
         [](const AppSettings& s) {
             EXPECT_TRUE(s.pdfMode);
             EXPECT_EQ(s.maintenanceLog, QStringList{"06.05.2024 10:00 · Temizlik"});
         }},
        {"custom paper survives", {},
         [](AppSettings& s) { s.customPapers = {PaperSize{"Custom.130x180mm", "13x18", 130, 180}}; },
         [](const AppSettings& s) { EXPECT_EQ(s.customPapers.size(), 1); }},
        {"inks survive", [](AppSettings& s) { s.currency = "TL"; },
         [](AppSettings& s) { s.lastInks = {InkLevel{"Yellow", 40, "#FFFF00"}}; },
         [](const AppSettings& s) {
             EXPECT_EQ(s.lastInks.size(), 1);
             EXPECT_EQ(s.currency, "TL");
         }},
        {"backup folder survives", {}, [](AppSettings& s) { s.backupFolder = "/yedek/Kirimat Yedek"; },
         [](const AppSettings& s) { EXPECT_EQ(s.backupFolder, "/yedek/Kirimat Yedek"); }},
        {"queue chosen in the printers window survives", [](AppSettings& s) { s.verifyGrid = 6; },
         [](AppSettings& s) { s.printerQueue = "Ofis_Yazicisi"; },
         [](const AppSettings& s) {
             EXPECT_EQ(s.printerQueue, "Ofis_Yazicisi");
             EXPECT_EQ(s.verifyGrid, 6);
         }},
        {"queue chosen here wins", [](AppSettings& s) { s.printerQueue = ""; },
         [](AppSettings& s) { s.printerQueue = "Ofis_Yazicisi"; },
         [](const AppSettings& s) { EXPECT_EQ(s.printerQueue, ""); }},
        {"unlisted grid kept", {}, {}, [](const AppSettings& s) { EXPECT_EQ(s.verifyGrid, 9); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings base;
        base.printerQueue = "EPSON_SL_D700";
        base.verifyGrid = 9;
        const AppSettings live = applied(base, c.other);
        const AppSettings edited = applied(base, c.edit);
        c.check(SettingsEdits::merge(live, base, edited));
    }
}

TEST(SettingsEditsTest, EveryWindowFieldIsTaken)
{
    const AppSettings base;
    AppSettings edited;
    edited.pdfMode = true;
    edited.pdfFolder = "/pdf";
    edited.verifyGrid = 1;
    edited.startWithICCProof = true;
    edited.sortByName = false;
    edited.printerQueue = "Q";
    edited.shopName = "Ad";
    edited.shopPhone = "0212";
    edited.pricing = true;
    edited.currency = "€";
    edited.userAppPath = "/usr/bin/gimp";
    edited.rollWidth = 89; // not the window's: stays live
    EXPECT_EQ(SettingsEdits::merge(base, base, edited), [&] {
        AppSettings want = edited;
        want.rollWidth = base.rollWidth;
        return want;
    }());
}

} // namespace
