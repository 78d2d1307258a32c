/*
 * Drives PresetEditorState against a real AppState archive holding three stored presets, ids 1, 2
 * and 7, with 2 as the default. It checks selection, the order of save's checks, list operations,
 * import and export, failed writes, proof rendering and the table model. The fixture's dialog
 * lambdas record every question and proposed export name, and they answer from the fields answer,
 * exportPath, importPath and samplePath, so a test sets those before the call that opens a dialog.
 * storedPresets reads the same root through a second AppState, so comparing it with
 * state->presets() shows that a change reached the file and not just memory.
 */
#include "ui/presets/PresetEditorState.h"

#include "app/AppStateFixture.h"
#include "model/Pricing.h"
#include "ui/presets/PresetTableModel.h"
#include "ui/presets/SampleRenderer.h"
#include "ui/controls/T.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Only id, name and size are set. The 102 × 152 mm default is used unless a test passes its own
// size.
Preset preset(qint64 id, const QString& name, double w = 102, double h = 152)
{
    return Preset{id, name, w, h};
}

} // namespace

class PresetEditorStateTest : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        // The presets are saved before the editor exists, so the file matches memory from the
        // start. Tests index at(1) for preset 2, which relies on the order 1, 2, 7.
        AppState& s = makeState();
        Preset a = preset(1, QStringLiteral("10x15 Parlak"));
        Preset b = preset(2, QStringLiteral("Vesikalık"), 50, 60);
        // Preset 2 is the only default, so the opening selection is expected to land on it.
        b.isDefault = true;
        Preset c = preset(7, QStringLiteral("13x18 İnci"), 127, 178);
        // Preset 7 is the only Luster preset, which the media-filter step in
        // ListOperationsReachTheFile relies on.
        c.media = QStringLiteral("Luster");
        s.setPresets({a, b, c});
        s.savePresets();
        // Each question is recorded as title, text and button, then answered from answer. Answer
        // starts true, so deletes go through unless a test sets it false.
        dialogs.confirm = [this](const QString& title, const QString& text, const QString& ok) {
            asked.append(QStringList{title, text, ok});
            return answer;
        };
        dialogs.exportFile = [this](const QString& proposed) {
            proposedNames.append(proposed);
            return exportPath;
        };
        dialogs.importFile = [this] { return importPath; };
        dialogs.sampleFile = [this] { return samplePath; };
        // The editor works on the fixture's AppState. Tests start from the state after appear(),
        // with the default preset already selected.
        editor = std::make_unique<PresetEditorState>(s, dialogs);
        editor->appear();
    }

    void TearDown() override
    {
        // Renders finish off the test thread, so the fixture waits until none is pending before
        // destroying the editor they report to.
        if (editor)
            waitUntil([&] { return editor->renderer().pending() == 0; });
        editor.reset();
        AppStateFixture::TearDown();
    }

    // A second state reading the files of the same archive.
    QList<Preset> storedPresets()
    {
        Storage other(root);
        // A fresh AppState on the same root reads the files again, so a change made only in memory
        // does not show here.
        AppState reader(other, services());
        return reader.presets();
    }

    QList<qint64> ids() const
    {
        // Returns ids in the in-memory list order, which is how tests check moves, appends and
        // deletes.
        QList<qint64> out;
        for (const Preset& p : state->presets())
            out << p.id;
        return out;
    }

    PresetEditorState::Dialogs dialogs;
    std::unique_ptr<PresetEditorState> editor;
    QList<QStringList> asked;
    bool answer = true;
    QStringList proposedNames;
    QString exportPath, importPath, samplePath;
};

TEST_F(PresetEditorStateTest, OpeningSelectsTheDefaultPreset)
{
    // selected() holds an id, not a row: 2 is the default preset's id.
    EXPECT_EQ(editor->selected(), 2);
    ASSERT_TRUE(editor->draft());
    EXPECT_EQ(editor->draft()->name, QStringLiteral("Vesikalık"));
    EXPECT_TRUE(editor->message().isEmpty());
    // There is no proof until a sample file is chosen.
    EXPECT_FALSE(editor->sample());
}

TEST_F(PresetEditorStateTest, SaveChecksInOrder)
{
    // With a 152 mm roll, the 203 × 254 case is too wide in either orientation, while 50 × 60
    // fits.
    AppSettings settings = state->settings();
    settings.rollWidth = 152;
    state->setSettings(settings);
    const QString saved = PresetEditorState::savedMessage();
    // A preset that misses the roll is still stored; the warning sentence is appended to the
    // normal saved message.
    const QString offRoll = saved + QStringLiteral(" Bu preset takılı ruloya uymuyor.");
    struct Case {
        const char* what;
        std::function<void(Preset&)> change;
        QString message;
        QString storedName; // empty when nothing is stored
    };
    // Each case edits a fresh draft of preset 2 and expects the first rule that fails. "tariff
    // before size" breaks both the width range (340) and the unique tier quantity, and expects the
    // tier message, so tariff checks run first. "other case" is stored beside "10x15 Parlak", so
    // names that differ only in case count as different.
    const Case cases[] = {
        {"blank", [](Preset& p) { p.name = QStringLiteral("  \t\n "); }, QStringLiteral("Preset adı boş olamaz."), {}},
        {"trimmed", [](Preset& p) { p.name = QStringLiteral("  Vesikalık 2 \n"); }, saved, QStringLiteral("Vesikalık 2")},
        {"tariff before size",
         [](Preset& p) {
             p.width = 340;
             p.tiers = {PriceTier{.minQty = 10, .unitPrice = 1}, PriceTier{.minQty = 10, .unitPrice = 2}};
         },
         QStringLiteral("Toplu fiyat satırlarında aynı adet iki kez var."), {}},
        {"package range", [](Preset& p) { p.packages = {PackagePrice{.photos = 0, .total = 1}}; },
         QStringLiteral("Paket tarifesinde adet 1 veya üzeri, toplam sıfır veya pozitif olmalı."), {}},
        {"negative price", [](Preset& p) { p.cost = -1; }, QStringLiteral("Fiyat ve maliyet negatif olamaz."), {}},
        {"340 mm", [](Preset& p) { p.width = 340; },
         QStringLiteral("Vesikalık: ölçü 50–330 × 50–1000 mm aralığında olmalı."), {}},
        {"border -6", [](Preset& p) { p.left = -6; },
         QStringLiteral("Vesikalık: kenarlar −5 ile 100 mm arasında olmalı."), {}},
        {"duplicate", [](Preset& p) { p.name = QStringLiteral("10x15 Parlak"); },
         QStringLiteral("Bu adla başka bir preset var."), {}},
        {"other case", [](Preset& p) { p.name = QStringLiteral("10X15 PARLAK"); }, saved, QStringLiteral("10X15 PARLAK")},
        {"own name", [](Preset&) {}, saved, QStringLiteral("Vesikalık")},
        {"roll warning", [](Preset& p) { p.width = 203; p.height = 254; }, offRoll, QStringLiteral("Vesikalık")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selecting another preset and coming back drops the previous case's draft and message,
        // giving a clean copy of stored preset 2.
        editor->select(1);
        editor->select(2);
        // This snapshot proves that a refused save leaves memory untouched.
        const QList<Preset> before = state->presets();
        editor->editDraft(c.change);
        editor->save();
        EXPECT_EQ(editor->message(), c.message);
        // An empty storedName marks a case that must be refused.
        if (c.storedName.isEmpty()) {
            EXPECT_EQ(state->presets(), before);
        } else {
            EXPECT_EQ(state->presets().at(1).name, c.storedName);
            EXPECT_EQ(editor->draft()->name, c.storedName);
            // A stored case must also reach the file, not just memory.
            EXPECT_EQ(storedPresets(), state->presets());
            // Restore for the next case.
            Preset back = state->presets().at(1);
            // Saved changes persist, so the name and size are reset. The roll-warning case stored
            // 203 × 254, which would break later cases.
            back.name = QStringLiteral("Vesikalık");
            back.width = 50;
            back.height = 60;
            QList<Preset> list = state->presets();
            list[1] = back;
            state->setPresets(list);
        }
    }
}

TEST_F(PresetEditorStateTest, SaveSortsTheTariffAndAppendsAMissingPreset)
{
    // Tiers are given as 50, 10, 20 and packages as 8, 4, both out of order.
    editor->editDraft([](Preset& p) {
        p.tiers = {PriceTier{.minQty = 50, .unitPrice = 2}, PriceTier{.minQty = 10, .unitPrice = 4},
                   PriceTier{.minQty = 20, .unitPrice = 3}};
        p.packages = {PackagePrice{.photos = 8, .total = 150}, PackagePrice{.photos = 4, .total = 100}};
    });
    editor->save();
    QList<qint64> order;
    for (const PriceTier& t : editor->draft()->tiers)
        order << t.minQty;
    // Save sorts tiers by minQty and packages by photo count, ascending.
    EXPECT_EQ(order, (QList<qint64>{10, 20, 50}));
    EXPECT_EQ(editor->draft()->packages.first().photos, 4);
    // The draft after save equals the stored entry, so the sorted order is applied to both.
    EXPECT_EQ(state->presets().at(1), *editor->draft());

    // The preset vanished meanwhile (an import elsewhere): save appends it.
    state->setPresets({state->presets().at(0), state->presets().at(2)});
    editor->editDraft([](Preset& p) { p.name = QStringLiteral("Vesikalık yeni"); });
    editor->save();
    // Save puts the missing preset back at the end rather than at its old row.
    EXPECT_EQ(ids(), (QList<qint64>{1, 7, 2}));
    EXPECT_EQ(storedPresets().last().name, QStringLiteral("Vesikalık yeni"));
}

TEST_F(PresetEditorStateTest, ListOperationsReachTheFile)
{
    // New: largest id + 1, favourite, selected.
    editor->newPreset();
    // The new id is 8, one above the largest id 7, not the count of presets.
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 7, 8}));
    EXPECT_EQ(editor->selected(), 8);
    EXPECT_EQ(editor->draft()->name, QStringLiteral("Yeni preset 8"));
    EXPECT_TRUE(editor->draft()->favorite);
    // The new preset is 152 wide and 102 high.
    EXPECT_EQ(editor->draft()->width, 152);
    EXPECT_EQ(editor->draft()->height, 102);

    // Copy carries unsaved edits, is no default.
    editor->select(2);
    // These edits are unsaved. The copy takes them from the draft and gets id 9, one above 8.
    editor->editDraft([](Preset& p) { p.name = QStringLiteral("Biyometrik"); p.price = 40; });
    editor->copyPreset();
    EXPECT_EQ(editor->selected(), 9);
    EXPECT_EQ(editor->draft()->name, QStringLiteral("Biyometrik (kopya)"));
    EXPECT_FALSE(editor->draft()->isDefault);
    EXPECT_EQ(editor->draft()->price, 40);
    // Copying does not save the source, so stored preset 2 keeps its old name.
    EXPECT_EQ(state->presets().at(1).name, QStringLiteral("Vesikalık"));

    // ↑ and ↓ swap in the full list, whatever the filter shows.
    editor->setMediaFilter(QStringLiteral("Luster"));
    editor->select(8);
    editor->move(-1);
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 8, 7, 9}));
    editor->move(-1);
    editor->move(-1);
    editor->move(-1); // already first: nothing
    EXPECT_EQ(ids(), (QList<qint64>{8, 1, 2, 7, 9}));
    editor->select(9);
    editor->move(1); // already last
    EXPECT_EQ(ids(), (QList<qint64>{8, 1, 2, 7, 9}));
    // list() is the filtered view: only preset 7 is Luster.
    EXPECT_EQ(editor->list().size(), 1);

    // Default: only in the stored flag and the draft's flag.
    editor->select(7);
    editor->editDraft([](Preset& p) { p.name = QStringLiteral("kaydedilmedi"); });
    // makeDefault stores only the default flag. The stored name stays "13x18 İnci", while the
    // draft keeps its unsaved name with isDefault set.
    editor->makeDefault();
    EXPECT_EQ(editor->message(), QStringLiteral("Kaydedildi. Yeni siparişler bu presetle açılır."));
    EXPECT_EQ(state->defaultPreset().id, 7);
    EXPECT_EQ(state->defaultPreset().name, QStringLiteral("13x18 İnci"));
    EXPECT_TRUE(editor->draft()->isDefault);

    // Delete the default: asked with the draft's name; first remaining becomes default.
    answer = false;
    // The first delete is answered no and changes nothing. The second is answered yes and removes
    // preset 7.
    editor->deletePreset();
    EXPECT_EQ(ids().size(), 5);
    answer = true;
    editor->deletePreset();
    ASSERT_EQ(asked.size(), 2);
    // The question's title uses the draft's unsaved name, not the stored one.
    EXPECT_EQ(asked.last(), (QStringList{QStringLiteral("kaydedilmedi silinsin mi?"),
                                         QStringLiteral("Bu işlem yalnızca yeni siparişlerdeki preset listesinden siler. "
                                                        "Arşivdeki eski siparişlerin kâğıt ve renk ayarları korunur."),
                                         QStringLiteral("Sil")}));
    EXPECT_EQ(ids(), (QList<qint64>{8, 1, 2, 9}));
    // With the default deleted, the first remaining preset, id 8, becomes default and is selected.
    EXPECT_EQ(state->defaultPreset().id, 8);
    EXPECT_TRUE(state->presets().first().isDefault);
    EXPECT_EQ(editor->selected(), 8);

    // Export, then import of the same file adds nothing.
    exportPath = dir.filePath(QStringLiteral("dışa/Kirimat-Presetler.json"));
    // The folder is created here, so the test does not depend on the export creating it.
    QDir().mkpath(QFileInfo(exportPath).absolutePath());
    editor->exportPresets();
    // The export dialog is opened once, with this proposed file name.
    EXPECT_EQ(proposedNames, QStringList{QStringLiteral("Kirimat-Presetler.json")});
    EXPECT_EQ(editor->message(), QStringLiteral("Kaydedildi: presetler ve renk ayarları dışa aktarıldı."));
    importPath = exportPath;
    editor->importPresets();
    // Importing the file just exported adds 0 presets and 0 corrections, and existing entries are
    // kept.
    EXPECT_EQ(editor->message(), QStringLiteral("Kaydedildi: 0 preset, 0 renk ayarı eklendi. Mevcutlar silinmedi."));

    // After the whole sequence, the file matches memory.
    EXPECT_EQ(storedPresets(), state->presets());
}

TEST_F(PresetEditorStateTest, ImportWithABadTariffMergesNothing)
{
    Preset bad = preset(3, QStringLiteral("Bozuk"));
    // A minQty of 0 breaks the tier rule, which needs a quantity of 1 or more.
    bad.tiers = {PriceTier{.minQty = 0, .unitPrice = 1}};
    QJsonArray list{bad.toJson()};
    importPath = dir.filePath(QStringLiteral("bozuk.json"));
    QFile f(importPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QJsonDocument(list).toJson());
    f.close();
    const QList<Preset> before = state->presets();
    editor->importPresets();
    // The import message names the bad preset, then gives the broken rule.
    EXPECT_EQ(editor->message(),
              QStringLiteral("Bozuk: Toplu fiyatta adet 1 veya üzeri, fiyat sıfır veya pozitif olmalı."));
    // The bad entry is merged neither into memory nor into the file.
    EXPECT_EQ(state->presets(), before);
    EXPECT_EQ(storedPresets(), before);
}

TEST_F(PresetEditorStateTest, CopyRefusesWhatSaveWouldRefuse)
{
    // copyPreset checks the draft first: a blank name is refused with save's message.
    editor->editDraft([](Preset& p) { p.name = QStringLiteral("   "); });
    editor->copyPreset();
    EXPECT_EQ(editor->message(), QStringLiteral("Preset adı boş olamaz."));
    editor->editDraft([](Preset& p) {
        p.name = QStringLiteral("Paketli");
        // Two packages with 4 photos break the rule of unique package counts.
        p.packages = {PackagePrice{.photos = 4, .total = 1}, PackagePrice{.photos = 4, .total = 2}};
    });
    editor->copyPreset();
    EXPECT_EQ(editor->message(), QStringLiteral("Paket tarifesinde aynı adet iki kez var."));
    // Neither refused copy added a preset.
    EXPECT_EQ(ids(), (QList<qint64>{1, 2, 7}));
}

TEST_F(PresetEditorStateTest, AFailedWriteIsShownAndMemoryKeepsTheChange)
{
    // A folder where the file should be cannot be replaced, even by root.
    QFile::remove(QDir(root).filePath(QStringLiteral("presets.json")));
    // A child entry keeps the folder non-empty, so no write can replace it with the presets file.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("presets.json/içi")));
    editor->editDraft([](Preset& p) { p.price = 9; });
    editor->save();
    // The failure is shown with its reason, but memory keeps the new price.
    EXPECT_TRUE(editor->message().startsWith(QStringLiteral("Kayıt yapılamadı: "))) << editor->message().toStdString();
    EXPECT_EQ(state->presets().at(1).price, 9);
    // newPreset and makeDefault also report the failed write. The new preset with id 8 still
    // exists and is selected in memory.
    editor->newPreset();
    EXPECT_TRUE(editor->message().startsWith(QStringLiteral("Kayıt yapılamadı: ")));
    EXPECT_EQ(editor->selected(), 8);
    editor->makeDefault();
    EXPECT_TRUE(editor->message().startsWith(QStringLiteral("Kayıt yapılamadı: ")));
}

TEST_F(PresetEditorStateTest, SelectionDropsEditsAndClearsTheMessage)
{
    editor->editDraft([](Preset& p) { p.name = QStringLiteral("düzenlendi"); });
    editor->setMessage(QStringLiteral("bir şey"));
    // Selecting the already selected id keeps both the edited draft and the message.
    editor->select(2); // the same row: nothing
    EXPECT_EQ(editor->draft()->name, QStringLiteral("düzenlendi"));
    EXPECT_EQ(editor->message(), QStringLiteral("bir şey"));
    // Switching away and back reloads the stored preset and clears the message.
    editor->select(1);
    editor->select(2);
    EXPECT_EQ(editor->draft()->name, QStringLiteral("Vesikalık"));
    EXPECT_TRUE(editor->message().isEmpty());
    // An unknown id leaves no draft, and delete is disabled.
    editor->select(99);
    EXPECT_FALSE(editor->draft());
    EXPECT_FALSE(editor->canDelete());
}

TEST_F(PresetEditorStateTest, ProofRendersAndClearsWithTheRollWarning)
{
    // A 600 × 400 solid-colour JPEG is written, and its path is what the sample dialog returns.
    samplePath = writeJpeg(dir.filePath(QStringLiteral("örnek.jpg")), 600, 400, QColor(40, 120, 200));
    editor->pickSample();
    // Rendering finishes asynchronously, so the test waits for the proof.
    ASSERT_TRUE(waitUntil([&] { return editor->sample().has_value(); }));
    // 50 × 60 mm at 70 dpi.
    const QSize page = editor->sample()->size();
    // Pixels are mm / 25.4 × 70: 50 mm gives about 137.8 and 60 mm about 165.4. The 1.5 px
    // tolerance covers rounding.
    EXPECT_NEAR(page.width(), 50 / 25.4 * 70, 1.5);
    EXPECT_NEAR(page.height(), 60 / 25.4 * 70, 1.5);

    // Too wide for the mounted roll: cleared at once, and a render still
    // running for the earlier draft does not bring it back.
    editor->editDraft([](Preset& p) { p.width = 300; p.height = 320; p.autoRotate = false; });
    EXPECT_FALSE(editor->sample());
    EXPECT_FALSE(editor->rollLayout());
    // A render started for the earlier draft may still finish, but its result must not restore the
    // proof.
    waitUntil([&] { return editor->renderer().pending() == 0; });
    EXPECT_FALSE(editor->sample());

    // An unreadable sample gives no proof.
    editor->select(1);
    // The path points at a file that does not exist, so the render ends with no proof.
    editor->setSampleURL(dir.filePath(QStringLiteral("yok.jpg")));
    waitUntil([&] { return editor->renderer().pending() == 0; });
    EXPECT_FALSE(editor->sample());
}

TEST_F(PresetEditorStateTest, TableModelFollowsFiltersPricingAndTheList)
{
    PresetTableModel model(*editor);
    // In Fatal mode, the tester aborts on any model contract violation during every later change.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reads the background colour of column 1 in the given row.
    const auto paint = [&](int row) { return model.index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color(); };
    EXPECT_EQ(model.columnCount(), 11);
    EXPECT_EQ(paint(0), T::table);
    // Row 1, the selected preset 2, gets its own background and white text; the other rows stay
    // plain.
    EXPECT_EQ(paint(1), T::accent);
    EXPECT_EQ(paint(2), T::table);
    EXPECT_EQ(model.index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));

    AppSettings s = state->settings();
    s.pricing = true;
    state->setSettings(s);
    // Turning pricing on adds a twelfth column at index 11, without rebuilding the model.
    EXPECT_EQ(model.columnCount(), 12);
    EXPECT_EQ(model.headerData(11, Qt::Horizontal).toString(), QStringLiteral("Satış"));

    // The selected preset filtered out: no row painted, the selection stays.
    editor->setSearch(QStringLiteral("INCI"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("13x18 İnci"));
    // The selected preset is filtered out, so no row is highlighted, yet selected() stays 2.
    EXPECT_EQ(paint(0), T::table);
    EXPECT_EQ(editor->selected(), 2);

    editor->setSearch(QString());
    editor->newPreset();
    EXPECT_EQ(model.rowCount(), 4);
    // The new preset, row 3, is highlighted. Row 1 is no longer selected and takes the alternating
    // background.
    EXPECT_EQ(paint(3), T::accent);
    EXPECT_EQ(paint(1), T::rowAlt);
    editor->setFavOnly(true);
    // Only the new preset is a favourite, so the favourites filter shows one row. Deleting it
    // leaves none.
    EXPECT_EQ(model.rowCount(), 1);
    editor->deletePreset();
    EXPECT_EQ(model.rowCount(), 0);
    editor->setFavOnly(false);
    // Clearing the filter shows the three remaining presets.
    EXPECT_EQ(model.rowCount(), 3);
}
