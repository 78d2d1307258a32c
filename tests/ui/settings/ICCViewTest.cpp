// The ICC profile window: one row per paper type, found or missing.
#include "UiFixture.h"

#include "Screenshot.h"
#include "render/ICC.h"
#include "ui/settings/ICCView.h"

#include <QLayout>
#include <QPushButton>
#include <QTest>

namespace {

// The status text for every row that has no profile file.
const QString kMissing =
    QStringLiteral("Bulunamadı — Epson bilgisayar sürücüsünü yeniden kurun (o zamana kadar sRGB ile basılır)");

class ICCViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
        // ICC::kind lives outside the fixture, so its previous value is saved here and restored in
        // TearDown to keep the printer kind from leaking into other tests.
        saved = ICC::kind.load();
        ICC::kind = PrinterKind::epsonD700;
        // Profile lookups here use folders under the test's dir instead of the system ones.
        folders.epsonRoot = dir.filePath("icc/EPSON");
        folders.fujiFolders = {dir.filePath("icc/FUJIFILM")};
    }
    void TearDown() override
    {
        ICC::kind = saved;
        UiFixture::TearDown();
    }

    // Writes a small file named `name` into the resources folder under epsonRoot and returns its
    // full path.
    QString profile(const QString& name)
    {
        const QString folder = folders.epsonRoot + "/SLD700.profiles/Contents/Resources";
        QDir().mkpath(folder);
        QFile f(folder + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("profil");
        return f.fileName();
    }

    PrinterKind saved;
    ICC::Folders folders;
};

TEST_F(ICCViewTest, RowsFollowTheInstalledProfiles)
{
    // Built before any profile exists, so every row starts as missing.
    ICCView view(appState(), folders);
    for (const ICCView::Row& r : view.rows()) {
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.status, kMissing);
    }

    const QString glossy = profile("EPSON SL-D700 Photo Paper (Glossy).icc");
    const QString plainLuster = profile("SL-D700 Luster.icc");
    // Showing the view looks the profiles up again, which picks up the two files written after
    // construction.
    view.show(); // looked up again when shown
    QList<ICCView::Row> rows = view.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].status, "Kurulu · " + glossy);
    EXPECT_EQ(rows[1].status, "Kurulu · " + plainLuster); // no "(Luster)" file: the plain name counts
    EXPECT_FALSE(rows[2].found);
    EXPECT_EQ(rows[2].status, kMissing);

    const QString luster = profile("EPSON SL-D700 Photo Paper (Luster).icc");
    // printerChanged also triggers a lookup, and now the specific Luster file wins over the plain
    // one.
    Q_EMIT appState().printerChanged();
    EXPECT_EQ(view.rows()[1].status, "Kurulu · " + luster);

    // A sheet printer has no profile folder: three red rows.
    ICC::kind = PrinterKind::sheet;
    Q_EMIT appState().printerChanged();
    for (const ICCView::Row& r : view.rows()) {
        EXPECT_FALSE(r.found);
        EXPECT_EQ(r.status, kMissing);
    }
}

TEST_F(ICCViewTest, WindowAndScreenshot)
{
    profile("EPSON SL-D700 Photo Paper (Glossy).icc");
    profile("EPSON SL-D700 Photo Paper (Luster).icc");
    Actions::icc(appState());
    QWidget* window = Windows::find("icc");
    ASSERT_TRUE(window);
    // The window looks in the system folders; the grab shows the test's.
    ICCView* real = window->findChild<ICCView*>();
    ASSERT_TRUE(real);
    auto* view = new ICCView(appState(), folders);
    // The window frame stays while its view is swapped for one built on the test folders; the old
    // view is deleted once it has left the layout.
    real->parentWidget()->layout()->replaceWidget(real, view);
    delete real;
    view->show();
    saveScreenshot(window, "icc.png");
    QPushButton* close = nullptr;
    for (QPushButton* b : view->findChildren<QPushButton*>())
        if (b->text() == "Close")
            close = b;
    ASSERT_TRUE(close);
    // Close on the swapped-in view still closes the whole window, so the registry no longer finds
    // it.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(Windows::find("icc"), nullptr);
}

} // namespace
