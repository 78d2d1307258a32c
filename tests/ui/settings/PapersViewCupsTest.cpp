// The printers and paper sizes window on the private CUPS of tests/cups-harness:
// the roll queue, the sheet queue's driver papers and the choice saved.
#include "CupsHarness.h"
#include "app/AppStateFixture.h"

#include "ui/shell/Application.h"
#include "ui/settings/PapersView.h"

#include <QApplication>
#include <QLabel>

namespace {

// Runs the papers window against the harness's CUPS; each test gets its own Storage and AppState
// in a temporary folder, built in SetUp and torn down in TearDown.
class PapersViewCupsTest : public CupsHarness::Test {
protected:
    void SetUp() override
    {
        CupsHarness::Test::SetUp();
        // The base SetUp may skip the test or fail fatally; returning here leaves state null,
        // which TearDown checks before settling.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        // The storage folder name holds a non-ASCII letter, so saving runs on such a path.
        storage = std::make_unique<Storage>(dir.filePath("Arşiv.nosync"));
        AppServices s;
        // A manual clock never advances by itself, and the update check answers "current" at once,
        // so no timer or network work is left pending.
        s.clock = std::make_shared<ManualClock>();
        s.updateCheck = [] {
            return QtFuture::makeReadyFuture(Updater::CheckResult{Updater::CheckResult::Outcome::Current, {}, {}});
        };
        s.documentsHome = dir.filePath("Belgeler");
        s.homeFolder = dir.filePath("ev");
        s.fstab = dir.filePath("fstab");
        state = std::make_unique<AppState>(*storage, s);
    }
    void TearDown() override
    {
        // Pending work is settled while state and storage still exist; state goes first because it
        // was built on *storage.
        if (state)
            settle(*state);
        state.reset();
        storage.reset();
    }

    bool showsLine(QWidget* in, const QString& text)
    {
        for (QLabel* l : in->findChildren<QLabel*>())
            if (l->text() == text && l->isVisible())
                return true;
        return false;
    }

    // Declared before storage and state, so it is destroyed after them and the folder outlives
    // both.
    QTemporaryDir dir;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<AppState> state;
};

TEST_F(PapersViewCupsTest, RollAndSheetQueues)
{
    PapersView view(*state);
    view.resize(860, 640);
    view.show();
    ASSERT_TRUE(settle(*state));
    // Printer rows read "queue|description|flag"; the roll queue starts with flag 0, not selected.
    EXPECT_TRUE(view.printerRows().join('\n').contains(CupsHarness::rollQueue + "|Epson SL-D700|0"))
        << view.printerRows().join('\n').toStdString();

    view.select(CupsHarness::rollQueue);
    ASSERT_TRUE(settle(*state));
    // The choice is already in settings.json once the work has settled.
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->printerQueue, CupsHarness::rollQueue);
    EXPECT_TRUE(showsLine(&view, "Rulo yazıcısı: kâğıt eni takılı rulodan (89 / 102 / 127 / 152 / 203 / 210 mm), "
                                 "boyu presetten gelir. Ölçüler Settings → Edit Preset'ten yönetilir."));

    view.select(CupsHarness::sheetQueue);
    ASSERT_TRUE(settle(*state));
    EXPECT_EQ(storage->load<AppSettings>("settings.json")->printerQueue, CupsHarness::sheetQueue);
    const QStringList rows = view.paperRows();
    ASSERT_FALSE(rows.isEmpty());
    // Every paper the sheet queue's driver reports must be marked as coming from the driver.
    for (const QString& r : rows)
        EXPECT_TRUE(r.endsWith("|sürücüden")) << r.toStdString();
    view.add(); // 102 × 152 as the window starts
    const QStringList after = view.paperRows();
    // Exactly one row is added, at the end, in the form "name|size|origin" and marked as
    // hand-made.
    ASSERT_EQ(after.size(), rows.size() + 1);
    EXPECT_EQ(after.last(), "102x152|102 × 152 mm|elle eklendi");
    EXPECT_TRUE(view.printerRows().join('\n').contains(CupsHarness::sheetQueue + "|"));
}

} // namespace
