// Save of the settings window: what the operator touched there reaches the live settings.
#include "app/SettingsEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using F = SettingsEdits::Field;

// Each case starts from the same base: `other` makes the live settings (what changed elsewhere
// while the window was open), `edit` makes the window's copy, and `touched` lists the window
// fields the operator changed before `check` looks at the merge.
struct Case {
    const char* what;
    SettingsEdits::Fields touched;            // in the window
    std::function<void(AppSettings&)> edit;   // in the window
    std::function<void(AppSettings&)> other;  // elsewhere, meanwhile
    std::function<void(const AppSettings&)> check;
};

// `s` is taken by value, so `base` stays unchanged across cases. An empty function returns the
// copy as it came, which is how a `{}` in a case stands for "nothing done there".
AppSettings applied(AppSettings s, const std::function<void(AppSettings&)>& fn)
{
    if (fn)
        fn(s);
    return s;
}

TEST(SettingsEditsTest, MergesOnlyTheFieldsTouchedInTheWindow)
{
    const Case cases[] = {
        {"edit reaches the live settings", F::shopName, [](AppSettings& s) { s.shopName = "Işık Foto"; }, {},
         [](const AppSettings& s) { EXPECT_EQ(s.shopName, "Işık Foto"); }},
        {"log line written meanwhile survives", F::pdfMode, [](AppSettings& s) { s.pdfMode = true; },
         [](AppSettings& s) { s.maintenanceLog = {"06.05.2024 10:00 · Temizlik"}; },
         [](const AppSettings& s) {
             EXPECT_TRUE(s.pdfMode);
             EXPECT_EQ(s.maintenanceLog, QStringList{"06.05.2024 10:00 · Temizlik"});
         }},
        {"custom paper survives", {}, {},
         [](AppSettings& s) { s.customPapers = {PaperSize{"Custom.130x180mm", "13x18", 130, 180}}; },
         [](const AppSettings& s) { EXPECT_EQ(s.customPapers.size(), 1); }},
        {"inks survive", F::currency, [](AppSettings& s) { s.currency = "TL"; },
         [](AppSettings& s) { s.lastInks = {InkLevel{"Yellow", 40, "#FFFF00"}}; },
         [](const AppSettings& s) {
             EXPECT_EQ(s.lastInks.size(), 1);
             EXPECT_EQ(s.currency, "TL");
         }},
        {"backup folder survives", {}, {}, [](AppSettings& s) { s.backupFolder = "/yedek/Kirimat Yedek"; },
         [](const AppSettings& s) { EXPECT_EQ(s.backupFolder, "/yedek/Kirimat Yedek"); }},
        {"queue chosen in the printers window survives", F::verifyGrid, [](AppSettings& s) { s.verifyGrid = 6; },
         [](AppSettings& s) { s.printerQueue = "Ofis_Yazicisi"; },
         [](const AppSettings& s) {
             // The queue was not touched in the window, so the live value wins even though the
             // window's copy still holds the queue from opening.
             EXPECT_EQ(s.printerQueue, "Ofis_Yazicisi");
             EXPECT_EQ(s.verifyGrid, 6);
         }},
        {"queue chosen here wins", F::printerQueue, [](AppSettings& s) { s.printerQueue = ""; },
         [](AppSettings& s) { s.printerQueue = "Ofis_Yazicisi"; },
         [](const AppSettings& s) { EXPECT_EQ(s.printerQueue, ""); }},
        {"unlisted grid kept", {}, {}, {}, [](const AppSettings& s) { EXPECT_EQ(s.verifyGrid, 9); }},
        {"queue picked again as it was at opening wins", F::printerQueue,
         [](AppSettings& s) { s.printerQueue = "EPSON_SL_D700"; },
         [](AppSettings& s) { s.printerQueue = "Ofis_Yazicisi"; },
         [](const AppSettings& s) { EXPECT_EQ(s.printerQueue, "EPSON_SL_D700"); }},
        {"grid and sort flag picked again win over an import", F::verifyGrid | F::sortByName, {},
         [](AppSettings& s) {
             s.verifyGrid = 1;
             s.sortByName = false;
         },
         [](const AppSettings& s) {
             // Both fields are marked touched but the window changed nothing, so the values from
             // opening (grid 9 and the default sort flag) still beat the import's 1 and false. A
             // touched field wins even when its value equals the one at opening.
             EXPECT_EQ(s.verifyGrid, 9);
             EXPECT_TRUE(s.sortByName);
         }},
        {"untouched field keeps the live value", {}, {}, [](AppSettings& s) { s.sortByName = false; },
         [](const AppSettings& s) { EXPECT_FALSE(s.sortByName); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queue and grid get values of their own so that cases can tell the live side from the
        // window's side.
        AppSettings base;
        base.printerQueue = "EPSON_SL_D700";
        base.verifyGrid = 9;
        const AppSettings live = applied(base, c.other);
        const AppSettings edited = applied(base, c.edit);
        // Merge reads the live settings, the window's copy and the touched flags; only flagged
        // fields come from the copy.
        c.check(SettingsEdits::merge(live, edited, c.touched));
    }
}

// The eleven flags cover every field the window owns. Since `edited` differs from the default in
// those fields and in the roll width, the whole-struct equality checks that each flagged field is
// copied and nothing else is.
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
    const SettingsEdits::Fields all = F::pdfMode | F::pdfFolder | F::verifyGrid | F::startWithICCProof
                                      | F::sortByName | F::printerQueue | F::shopName | F::shopPhone | F::pricing
                                      | F::currency | F::userAppPath;
    EXPECT_EQ(SettingsEdits::merge(base, edited, all), [&] {
        // Expected result: the window's values everywhere except the roll width, which keeps the
        // live default.
        AppSettings want = edited;
        want.rollWidth = base.rollWidth;
        return want;
    }());
}

} // namespace
