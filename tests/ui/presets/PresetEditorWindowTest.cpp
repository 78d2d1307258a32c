// The preset editor window on the running program: table, side panel,
// form, proof, tariff sheet and the delete question.
#include "UiFixture.h"
#include "SamplePhoto.h"
#include "Screenshot.h"

#include "ui/controls/IntField.h"
#include "ui/controls/NumberField.h"
#include "ui/presets/PresetEditorState.h"
#include "ui/presets/PresetEditorWindow.h"
#include "ui/presets/PresetForm.h"
#include "ui/presets/PresetTableModel.h"
#include "ui/presets/PriceTariffSheet.h"
#include "ui/presets/SampleRenderer.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/YMCDBox.h"
#include "ui/controls/T.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {

// Returns the first visible button with exactly this text, or null. Hidden buttons are skipped, so
// a null result also shows a button is not on screen.
QPushButton* button(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// Returns the first visible label whose text starts with prefix, or null. The rest of the text is
// ignored.
QLabel* label(QWidget* in, const QString& prefix)
{
    for (QLabel* l : in->findChildren<QLabel*>())
        if (l->isVisible() && l->text().startsWith(prefix))
            return l;
    return nullptr;
}

} // namespace

class PresetEditorWindowTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
        AppState& s = appState();
        AppSettings settings = s.settings();
        // Pricing is on so the price column and tariff button show. A 152 mm roll makes preset 4
        // too wide.
        settings.pricing = true;
        settings.rollWidth = 152;
        s.setSettings(settings);

        // Preset 1 is the default and favourite, with two tiers and a correction name. Preset 2
        // has packages only. Preset 3 is Luster with autoCorrect. Preset 4 is 203 wide, wider than
        // the roll.
        Preset a{1, QStringLiteral("10x15 Parlak"), 102, 152};
        a.favorite = true;
        a.price = 12.5;
        a.tiers = {PriceTier{.minQty = 50, .unitPrice = 10}, PriceTier{.minQty = 100, .unitPrice = 8.75}};
        a.correctionName = QStringLiteral("Portre sıcak");
        a.isDefault = true;
        Preset b{2, QStringLiteral("Vesikalık 4'lü"), 102, 152};
        b.photosPerSheet = 4;
        b.packages = {PackagePrice{.photos = 4, .total = 150}, PackagePrice{.photos = 8, .total = 250}};
        b.media = QStringLiteral("Matte");
        b.left = b.top = b.right = b.bottom = 2;
        Preset c{3, QStringLiteral("13x18 İnci Çerçevesiz"), 127, 178};
        c.media = QStringLiteral("Luster");
        c.quality = 2;
        c.autoCorrect = true;
        Preset d{4, QStringLiteral("20x30 Poster"), 203, 305};
        d.price = 45;
        d.layout = QStringLiteral("Fit");
        s.setPresets({a, b, c, d});
        // "Portre sıcak" is the correction that preset 1 names.
        CorrectionPreset warm{.name = QStringLiteral("Portre sıcak"), .favorite = true};
        warm.adjustments.y = -2;
        warm.adjustments.m = 1;
        s.setCorrections({warm, CorrectionPreset{.name = QStringLiteral("Gün batımı")}});

        // The window is opened through the app action and found by its registered name. The editor
        // widget is looked up inside it.
        Actions::presets(s);
        window = Windows::find(QStringLiteral("presets"));
        ASSERT_NE(window, nullptr);
        editor = window->findChild<PresetEditorWindow*>();
        ASSERT_NE(editor, nullptr);
        window->show();
        // Pending events are processed so the window is laid out before tests read geometry or
        // visibility.
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Waits for renders in flight before the fixture tears the app down.
        if (editor)
            waitUntil([&] { return editor->state().renderer().pending() == 0; });
        UiFixture::TearDown();
    }

    QWidget* window = nullptr;
    PresetEditorWindow* editor = nullptr;
};

TEST_F(PresetEditorWindowTest, OpensOnTheDefaultPresetAndEditsIt)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edit Preset List"));
    EXPECT_EQ(contentMinimum(window), QSize(1180, 820));
    PresetEditorState& st = editor->state();
    ASSERT_TRUE(st.draft());
    EXPECT_EQ(st.draft()->id, 1);
    EXPECT_NE(label(window, QStringLiteral("Edit Preset:  No. 1")), nullptr);
    EXPECT_NE(label(window, QStringLiteral("Default Preset:  10x15 Parlak")), nullptr);

    QTableView* table = editor->table();
    auto* model = qobject_cast<PresetTableModel*>(table->model());
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // There are 12 columns because pricing is on, and row 0, the selected default, is highlighted.
    EXPECT_EQ(model->columnCount(), 12);
    EXPECT_EQ(model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), T::accent);
    // Preset 2 has packages and no unit price, and its sales column reads "paket".
    EXPECT_EQ(model->index(1, 11).data().toString(), QStringLiteral("paket"));

    // A row click loads that preset; the picker of an unknown stored value shows none.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(model->index(2, 2)).center());
    EXPECT_EQ(st.draft()->id, 3);
    AppSettings off = appState().settings();
    off.pricing = false;
    appState().setSettings(off);
    // Turning pricing off drops the column and hides the tariff button.
    EXPECT_EQ(model->columnCount(), 11);
    EXPECT_EQ(button(window, QStringLiteral("Fiyat tarifesi… (0 toplu · 0 paket)")), nullptr);

    // Bad number text: outlined, messaged, never in the draft.
    auto fields = editor->form()->findChildren<NumberField*>();
    NumberField* width = nullptr;
    // The width field is found by its text, 127, preset 3's width.
    for (NumberField* f : fields)
        if (f->text() == QStringLiteral("127"))
            width = f;
    ASSERT_NE(width, nullptr);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("12a"));
    EXPECT_TRUE(width->isUnusable());
    EXPECT_EQ(st.message(), NumberField::unusableMessage());
    EXPECT_EQ(st.draft()->width, 12); // the last text that read
    // Backspace removes the "a", leaving "12". "0,5" then makes "120,5", which reads as 120.5 and
    // clears the message.
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClicks(width, QStringLiteral("0,5"));
    EXPECT_EQ(st.draft()->width, 120.5);
    EXPECT_TRUE(st.message().isEmpty());

    // The name field and Register / Modify on the save key.
    auto* name = window->findChildren<QLineEdit*>().last();
    // The name field is found by preset 3's name. The last line edit is only a fallback.
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (e->text() == QStringLiteral("13x18 İnci Çerçevesiz"))
            name = e;
    name->setFocus();
    name->selectAll();
    // The name is typed with surrounding spaces. The Save key stores it trimmed, together with the
    // new width, and the field then shows the trimmed text.
    QTest::keyClicks(name, QStringLiteral("  13x18 Mat  "));
    QTest::keySequence(window, QKeySequence::Save);
    EXPECT_EQ(appState().presets().at(2).name, QStringLiteral("13x18 Mat"));
    EXPECT_EQ(appState().presets().at(2).width, 120.5);
    EXPECT_EQ(name->text(), QStringLiteral("13x18 Mat"));
    QLabel* message = label(window, QStringLiteral("Kaydedildi."));
    ASSERT_NE(message, nullptr);
    // The saved message carries its own text colour.
    EXPECT_EQ(message->palette().color(QPalette::WindowText), T::go);
}

TEST_F(PresetEditorWindowTest, ARowClickEndsTheFieldEditAndShowsTheNewPreset)
{
    // The window must be active for focus and typed keys to reach its widgets.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    PresetEditorState& st = editor->state();
    QTableView* table = editor->table();
    auto clickRow = [&](int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, 2)).center());
    };
    // The operator's keys reach the focused widget, else the window.
    auto type = [&](const QString& keys) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : window, keys);
    };
    // These fields are reused for the whole test, and texts() snapshots all their values.
    const QList<NumberField*> fields = editor->form()->findChildren<NumberField*>();
    auto texts = [&] {
        QStringList out;
        for (NumberField* f : fields)
            out << f->text();
        return out;
    };
    clickRow(2);
    // What preset 3's form shows is kept, to compare against after switching back to it.
    const QStringList shownForC = texts();
    NumberField* width = nullptr;
    for (NumberField* f : fields)
        if (f->text() == QStringLiteral("127"))
            width = f;
    ASSERT_NE(width, nullptr);

    // Runs once with a value that reads and once with one that is unusable.
    for (const QString& typed : {QStringLiteral("160"), QStringLiteral("12a")}) {
        SCOPED_TRACE(typed.toStdString());
        clickRow(0);
        ASSERT_EQ(st.draft()->id, 1);
        QTest::mouseClick(width, Qt::LeftButton);
        ASSERT_TRUE(width->hasFocus());
        // Ctrl+A selects the field's text, so the typed value replaces it.
        QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
        type(typed);
        EXPECT_NE(st.draft()->width, 102); // the typed value is in preset 1's draft

        // The row click ends the field edit: focus leaves the field, the unusable mark and message
        // clear, and preset 3's values show.
        clickRow(2);
        ASSERT_EQ(st.draft()->id, 3);
        EXPECT_FALSE(width->hasFocus());
        EXPECT_FALSE(width->isUnusable());
        EXPECT_EQ(texts(), shownForC);
        EXPECT_TRUE(st.message().isEmpty());

        // Further keys no longer reach the field, and saving stores the preset as shown.
        type(QStringLiteral("5"));
        EXPECT_EQ(st.draft()->width, 127);
        EXPECT_EQ(width->text(), QStringLiteral("127"));
        QTest::keySequence(window, QKeySequence::Save);
        EXPECT_EQ(st.message(), PresetEditorState::savedMessage());
        EXPECT_EQ(appState().presets().at(2).width, 127);
        EXPECT_EQ(appState().presets().at(0).width, 102);
    }
}

TEST_F(PresetEditorWindowTest, InitialCorrectionFieldsWriteThePresetsOwnSwitchAndStrength)
{
    PresetEditorState& st = editor->state();
    // Preset 3 is the one with autoCorrect on.
    st.select(3);
    ASSERT_TRUE(st.draft()->autoCorrect);
    const Adjustments initial = st.draft()->initial;
    PresetForm* form = editor->form();

    QCheckBox* automatic = nullptr;
    for (QCheckBox* b : form->findChildren<QCheckBox*>())
        if (b->text() == QStringLiteral("Güvenli otomatik renk / ışık"))
            automatic = b;
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->isChecked());
    // Unticking the box clears autoCorrect in the draft.
    QTest::mouseClick(automatic, Qt::LeftButton);
    EXPECT_FALSE(st.draft()->autoCorrect);

    SliderRow* strength = nullptr;
    for (SliderRow* r : form->findChildren<SliderRow*>())
        if (r->findChild<QLabel*>()->text() == QStringLiteral("Etki"))
            strength = r;
    ASSERT_NE(strength, nullptr);
    // Six steps above the slider's minimum are expected to read as strength 0.3.
    strength->slider()->setValue(strength->slider()->minimum() + 6);
    EXPECT_NEAR(st.draft()->autoStrength, 0.3, 1e-9);

    QList<YMCDBox*> steps = form->findChildren<YMCDBox*>();
    // There are four step boxes. The first one's plus raises initial.y by one.
    ASSERT_EQ(steps.size(), 4);
    QTest::mouseClick(steps[0]->plusButton(), Qt::LeftButton);
    EXPECT_EQ(st.draft()->initial.y, initial.y + 1);

    // The photos' own switch and strength stay as they were.
    EXPECT_EQ(st.draft()->initial.isAuto, initial.isAuto);
    EXPECT_EQ(st.draft()->initial.autoStrength, initial.autoStrength);
}

TEST_F(PresetEditorWindowTest, DeleteAsksWithTheRealDialog)
{
    // With the confirm hook cleared, the real message box is expected to appear.
    Dialogs::hooks().confirm = nullptr;
    PresetEditorState& st = editor->state();
    st.select(2);
    QString asked;
    // A zero-delay timer runs inside the modal box's event loop once it is shown. It reads the
    // question and clicks "Sil"; without it, the click below would block.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QStringLiteral("Sil"))
                b->click();
    });
    QTest::mouseClick(button(window, QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("Vesikalık 4'lü silinsin mi?"));
    // Preset 2 is gone, and the selection moves to preset 1.
    ASSERT_EQ(appState().presets().size(), 3);
    EXPECT_EQ(st.selected(), 1);
}

TEST_F(PresetEditorWindowTest, TariffSheetHandsBackOnlyAValidTariff)
{
    PresetEditorState& st = editor->state();
    // The button counts preset 1's 2 tiers and 0 packages.
    QPushButton* open = button(window, QStringLiteral("Fiyat tarifesi… (2 toplu · 0 paket)"));
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    auto* sheet = qobject_cast<PriceTariffSheet*>(editor->sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->width(), 760);

    QTest::mouseClick(button(sheet, QStringLiteral("Tarife satırı ekle")), Qt::LeftButton);
    // The new tier row is expected at 110, with unit price 12.5, equal to preset 1's price.
    EXPECT_EQ(sheet->preset().tiers.last().minQty, 110);
    EXPECT_EQ(sheet->preset().tiers.last().unitPrice, 12.5);
    QTest::mouseClick(button(sheet, QStringLiteral("Paket satırı ekle")), Qt::LeftButton);
    QTest::mouseClick(button(sheet, QStringLiteral("Paket satırı ekle")), Qt::LeftButton);
    EXPECT_EQ(sheet->preset().packages.size(), 2);
    // Two package rows are added, the last with 2 photos.
    EXPECT_EQ(sheet->preset().packages.last().photos, 2);

    // A repeated quantity is refused with the rule's text.
    QCoreApplication::processEvents();
    auto counts = sheet->findChildren<IntField*>();
    IntField* first = nullptr;
    for (IntField* f : counts)
        if (f->text() == QStringLiteral("110"))
            first = f;
    ASSERT_NE(first, nullptr);
    first->setFocus();
    first->selectAll();
    // Changing 110 to 50 repeats the first tier's quantity. OK then keeps the sheet open with the
    // rule's message and leaves the draft's two tiers.
    QTest::keyClicks(first, QStringLiteral("50"));
    QTest::mouseClick(button(sheet, QStringLiteral("Tamam")), Qt::LeftButton);
    EXPECT_EQ(sheet->message(), QStringLiteral("Toplu fiyat satırlarında aynı adet iki kez var."));
    EXPECT_EQ(st.draft()->tiers.size(), 2);
    first->selectAll();
    // 250 is unique, so the next OK is accepted.
    QTest::keyClicks(first, QStringLiteral("250"));
    saveScreenshot(sheet, QStringLiteral("presets-tariff.png"));
    QTest::mouseClick(button(sheet, QStringLiteral("Tamam")), Qt::LeftButton);
    // The sheet is deleted later. Processing deferred deletes lets sheet() report null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor->sheet(), nullptr);
    // The draft now has 3 tiers, and the button shows 3 tiers and 2 packages.
    ASSERT_EQ(st.draft()->tiers.size(), 3);
    EXPECT_EQ(st.draft()->tiers.last().minQty, 250);
    EXPECT_NE(button(window, QStringLiteral("Fiyat tarifesi… (3 toplu · 2 paket)")), nullptr);
    // Stored only by Register / Modify.
    EXPECT_EQ(appState().presets().first().tiers.size(), 2);
}

TEST_F(PresetEditorWindowTest, ProofOfAChosenSample)
{
    PresetEditorState& st = editor->state();
    // Without a sample the page shape and roll line show.
    EXPECT_NE(label(window, QStringLiteral("152 mm rulo eni × 102 mm kesim")), nullptr);
    // chosen is what the fixture's file picker returns.
    chosen = {writeSamplePhoto(dir.filePath(QStringLiteral("örnekler/düğün.jpg")))};
    QTest::mouseClick(button(window, QStringLiteral("Fotoğraf seç")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return st.sample().has_value(); }));
    EXPECT_EQ(st.sampleURL(), chosen.first());

    // Cancelling keeps the proof.
    chosen.clear();
    QTest::mouseClick(button(window, QStringLiteral("Fotoğraf seç")), Qt::LeftButton);
    EXPECT_TRUE(st.sample().has_value());
    QCoreApplication::processEvents();
    saveScreenshot(window, QStringLiteral("presets.png"));

    // A preset wider than the roll shows the warning, no roll line.
    st.select(4);
    EXPECT_FALSE(st.sample());
    EXPECT_EQ(label(window, QStringLiteral("152 mm rulo eni")), nullptr);

    // Closing the window while a proof renders drops the late result.
    st.select(1);
    EXPECT_GT(st.renderer().pending(), 0);
    editor = nullptr;
    Windows::close(QStringLiteral("presets"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Waiting for the pool lets the render finish, and processEvents delivers its late result with
    // no window left.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows::find(QStringLiteral("presets")), nullptr);
}
