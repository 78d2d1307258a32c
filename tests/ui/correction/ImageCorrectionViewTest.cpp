// The correction window on the running program: opening writes nothing,
// the controls' reactions, Close and Confirm, the photo followed by its id,
// closing with the editor, stale previews dropped, and the value texts.
#include "SamplePhoto.h"
#include "Screenshot.h"
#include "UiFixture.h"

#include "app/OrderDraft.h"
#include "ui/controls/CopiesControl.h"
#include "ui/correction/CorrectionControls.h"
#include "ui/correction/CorrectionEdits.h"
#include "ui/correction/CropEditor.h"
#include "ui/correction/ImageCorrectionView.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/YMCDBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <clocale>

namespace {

namespace E = CorrectionEdits;

// Launches the app with a draft order of three imported photos, opens the order's editor and keeps
// the editor's OrderDraft. open(i) then opens the correction window for photo i and waits for its
// images.
class ImageCorrectionViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
        // The id comes from appState and the creation time from the fixture clock. The order
        // starts as a draft with the first preset and roll width 152.
        Order o{.id = appState().nextOrderID(), .created = clock->now(), .state = OrderState::draft,
                .preset = appState().presets().first(), .rollWidth = 152};
        o.customer = QStringLiteral("Şükrü Öztürk");
        const QString names[] = {QStringLiteral("düğün_001.jpg"), QStringLiteral("gelin_çiçeği.jpg"),
                                 QStringLiteral("ağaç_altı.jpg")};
        const QColor colors[] = {QColor(210, 120, 60), QColor(60, 140, 200), QColor(90, 170, 80)};
        for (int i = 0; i < 3; ++i) {
            const QString file = dir.filePath(QStringLiteral("src/") + names[i]);
            // Photo 1 is a 900x600 sample picture, and the others are plain 300x200 JPEGs of a
            // single colour each. The string importAsset returns is what PhotoItem.asset stores.
            const QString asset = appState().storage().importAsset(
                i == 1 ? writeSamplePhoto(file, 900, 600) : writeJpeg(file, 300, 200, colors[i]));
            Adjustments a;
            // Only photo 1 starts corrected, with level 2, autoStrength 0.29 and y 3. isAuto stays
            // at its default, which shows as unchecked.
            if (i == 1) {
                a.level = 2;
                a.autoStrength = 0.29;
                a.y = 3;
            }
            o.photos.append(PhotoItem{.asset = asset, .originalName = names[i], .copies = 2,
                                      .pixelWidth = i == 1 ? 900 : 300, .pixelHeight = i == 1 ? 600 : 200,
                                      .adjustments = a});
        }
        editorKey = QStringLiteral("editor-") + o.id;
        // Opening the editor puts its OrderDraft in Actions::drafts() under editorKey, which every
        // test then edits and inspects.
        Actions::editor(appState(), o, true);
        draft = Actions::drafts().value(editorKey);
        ASSERT_NE(draft, nullptr);
    }

    ImageCorrectionView* open(int index)
    {
        // Copied, so the photo's id is kept even if the draft later drops the photo.
        const PhotoItem p = draft->order().photos.at(index);
        key = Actions::correctionKey(draft->order().id, p.id);
        Actions::correction(appState(), *draft, p.id);
        QWidget* w = Windows::find(key);
        EXPECT_NE(w, nullptr);
        auto* view = w ? w->findChild<ImageCorrectionView*>() : nullptr;
        if (view) {
            // Both the prepared preview and the original must be present before a test interacts
            // with the view.
            EXPECT_TRUE(waitUntil([&] { return view->hasPrepared() && view->hasOriginal(); }));
        }
        // May be null, so every test ASSERTs on it.
        return view;
    }

    OrderDraft* draft = nullptr;
    QString editorKey;
    QString key;
};

TEST_F(ImageCorrectionViewTest, OpeningWritesNothingAndTheLevelTurnsAutoOn)
{
    // A full copy of the order, so any write to the draft shows up as inequality.
    const Order before = draft->order();
    ImageCorrectionView* view = open(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Windows::find(key)->windowTitle(), QStringLiteral("Image Correction — gelin_çiçeği.jpg"));
    EXPECT_EQ(view->adjustments(), before.photos[1].adjustments);
    EXPECT_EQ(draft->order(), before);
    CorrectionControls* c = view->controls();
    // autoStrength 0.29 shows as 28%, not 29%, because 0.29*100 is 28.999… in doubles and the
    // percent text drops the fraction.
    EXPECT_EQ(c->slider(QStringLiteral("Etki"))->valueLabel()->text(), QStringLiteral("28%"));
    EXPECT_EQ(c->slider(QStringLiteral("Seviye"))->valueLabel()->text(), QStringLiteral("+2"));
    EXPECT_FALSE(c->autoBox()->isChecked());
    EXPECT_EQ(c->modeNote()->text(),
              QStringLiteral("Otomatik düzeltme kapalı. Bir mod seçmek veya Seviye / Etki'yi değiştirmek açar."));

    // The operator's step on "Seviye" turns the automatic correction on.
    c->slider(QStringLiteral("Seviye"))->slider()->triggerAction(QSlider::SliderSingleStepAdd);
    // One step on the level slider moves it from 2 to 3, switches isAuto and the checkbox on, and
    // leaves autoStrength at 0.29.
    EXPECT_EQ(view->adjustments().level, 3);
    EXPECT_TRUE(view->adjustments().isAuto);
    EXPECT_TRUE(c->autoBox()->isChecked());
    EXPECT_DOUBLE_EQ(view->adjustments().autoStrength, 0.29);
    // Nothing reached the draft.
    EXPECT_EQ(draft->order(), before);
    // A zoomed and panned framing, so the screenshots show a crop. The second shot is taken at
    // 1100x720 after processEvents lets the layout catch up.
    Adjustments framed = view->adjustments();
    framed.zoom = 1.4;
    framed.offsetX = -0.4;
    view->setAdjustments(framed);
    saveScreenshot(Windows::find(key), QStringLiteral("correction.png"));
    Windows::find(key)->resize(1100, 720);
    QCoreApplication::processEvents();
    saveScreenshot(Windows::find(key), QStringLiteral("correction-min.png"));
}

TEST_F(ImageCorrectionViewTest, AModeChoiceTurnsAutoOnAndShowsItsNote)
{
    ImageCorrectionView* view = open(0);
    ASSERT_NE(view, nullptr);
    QComboBox* mode = view->controls()->modeChoice();
    // findData looks the mode up by its data key, not by its shown text.
    const int night = mode->findData(QStringLiteral("night"));
    mode->setCurrentIndex(night);
    EXPECT_FALSE(view->adjustments().isAuto); // a programmatic change is no choice
    // Emitting activated stands in for the user's pick, and only that turns auto on.
    Q_EMIT mode->activated(night);
    EXPECT_EQ(view->adjustments().mode, QStringLiteral("night"));
    EXPECT_TRUE(view->adjustments().isAuto);
    EXPECT_TRUE(view->controls()->modeNote()->text().startsWith(QStringLiteral("Gece:")));
    // The checkbox is the only control that turns it off.
    view->controls()->autoBox()->click();
    EXPECT_FALSE(view->adjustments().isAuto);
}

TEST_F(ImageCorrectionViewTest, CloseLeavesTheDraftAndConfirmWritesCorrectionAndCopies)
{
    const Order before = draft->order();
    ImageCorrectionView* view = open(0);
    ASSERT_NE(view, nullptr);
    // One Brightness step and one more copy, then Close: the window goes and the draft is
    // unchanged.
    view->controls()->slider(QStringLiteral("Brightness"))->slider()->triggerAction(QSlider::SliderSingleStepAdd);
    view->controls()->copiesControl()->plusButton()->click();
    view->closeButton()->click();
    EXPECT_EQ(Windows::find(key), nullptr);
    EXPECT_EQ(draft->order(), before);

    view = open(0);
    ASSERT_NE(view, nullptr);
    view->controls()->slider(QStringLiteral("Brightness"))->slider()->triggerAction(QSlider::SliderSingleStepAdd);
    view->controls()->copiesControl()->plusButton()->click();
    const Adjustments edited = view->adjustments();
    // One Brightness slider step is 0.05.
    EXPECT_DOUBLE_EQ(edited.brightness, 0.05);
    view->confirmButton()->click();
    EXPECT_EQ(Windows::find(key), nullptr);
    // Confirm writes both the edited adjustments and 2+1 = 3 copies into photo 0, and leaves photo
    // 1 untouched.
    EXPECT_EQ(draft->order().photos[0].adjustments, edited);
    EXPECT_EQ(draft->order().photos[0].copies, 3);
    EXPECT_EQ(draft->order().photos[1], before.photos[1]);
}

TEST_F(ImageCorrectionViewTest, FollowsItsPhotoByIdAndClosesWithTheEditor)
{
    ImageCorrectionView* view = open(2);
    ASSERT_NE(view, nullptr);
    // Once photo 0 is removed, the view still edits the same photo, now at index 1, matched by its
    // id rather than its index.
    const QUuid third = draft->order().photos[2].id;
    draft->removePhoto(draft->order().photos[0].id);
    view->controls()->copiesControl()->plusButton()->click();
    view->confirmButton()->click();
    ASSERT_EQ(draft->order().photos.size(), 2);
    EXPECT_EQ(draft->order().photos[1].id, third);
    EXPECT_EQ(draft->order().photos[1].copies, 3);
    EXPECT_EQ(draft->order().photos[0].copies, 2); // the neighbour is untouched

    // A photo gone from the draft: Confirm does nothing and the window stays.
    view = open(1);
    ASSERT_NE(view, nullptr);
    // Index 1 is the same photo again, so removing it leaves Confirm nothing to write.
    draft->removePhoto(third);
    view->confirmButton()->click();
    EXPECT_NE(Windows::find(key), nullptr);

    // Closing the editor closes its correction windows.
    Windows::close(editorKey);
    EXPECT_EQ(Windows::find(key), nullptr);
    // A reopened editor builds a fresh correction window on its own draft.
    EXPECT_FALSE(Actions::drafts().contains(editorKey));
}

TEST_F(ImageCorrectionViewTest, OnlyTheLatestPreparedPreviewIsShown)
{
    ImageCorrectionView* view = open(0);
    ASSERT_NE(view, nullptr);
    // A colour change raises the token, and acceptPrepared refuses an image sent with an older
    // token.
    const quint64 older = view->token();
    Adjustments a = view->adjustments();
    a.contrast = 0.5;
    view->setAdjustments(a);
    EXPECT_GT(view->token(), older);
    QImage stale(10, 10, QImage::Format_RGBA8888);
    stale.fill(Qt::red);
    view->acceptPrepared(older, stale);
    // The stale 10x10 image was refused, so the preview keeps its own size.
    EXPECT_NE(view->prepared().size(), stale.size());
    // Zoom and pan move the prepared image without a new render.
    const quint64 current = view->token();
    a.zoom = 2;
    a.offsetX = 0.5;
    view->setAdjustments(a);
    EXPECT_EQ(view->token(), current);
    // Since the token did not move, an image sent with the current token is still taken.
    view->acceptPrepared(current, stale);
    EXPECT_EQ(view->prepared().size(), stale.size());
}

TEST_F(ImageCorrectionViewTest, ZoomBarAndRollPreview)
{
    ImageCorrectionView* view = open(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->imageArea()->findChild<CropEditor*>(), view->cropEditor());
    auto* in = view->zoomBar()->findChild<QPushButton*>(QStringLiteral("zoomIn"));
    auto* out = view->zoomBar()->findChild<QPushButton*>(QStringLiteral("zoomOut"));
    Adjustments a = view->adjustments();
    a.zoom = 3.95;
    view->setAdjustments(a);
    // From 3.95, two zoom-in clicks stop at the maximum 4 and the slider sits at its maximum. From
    // 1.05, two zoom-out clicks stop at 1.
    in->click();
    in->click();
    EXPECT_DOUBLE_EQ(view->adjustments().zoom, 4);
    EXPECT_EQ(view->zoomSlider()->value(), view->zoomSlider()->maximum());
    a.zoom = 1.05;
    view->setAdjustments(a);
    out->click();
    out->click();
    EXPECT_DOUBLE_EQ(view->adjustments().zoom, 1);
    EXPECT_EQ(view->zoomHint()->text(), QStringLiteral("Tekerlek: yakınlaştır · Sürükle: kaydır"));

    // Fit locks the crop: the zoom bar and nudge pad are disabled and the hint changes. cropButton
    // then lifts the lock.
    view->controls()->fitButton()->click();
    EXPECT_TRUE(view->cropLocked());
    EXPECT_FALSE(view->zoomBar()->isEnabled());
    EXPECT_FALSE(view->controls()->nudgePad()->isEnabled());
    EXPECT_EQ(view->zoomHint()->text(), QStringLiteral("Sığdır / şablon modunda kırpma yok"));
    EXPECT_TRUE(view->cropEditor()->layout().locked);
    view->controls()->cropButton()->click();

    // The roll preview also disables the zoom bar and produces a page image, which is waited for.
    // A second click turns it off and re-enables the bar.
    view->rollBox()->click();
    EXPECT_FALSE(view->zoomBar()->isEnabled());
    EXPECT_TRUE(waitUntil([&] { return !view->page().isNull(); }));
    view->rollBox()->click();
    EXPECT_TRUE(view->zoomBar()->isEnabled());
}

TEST_F(ImageCorrectionViewTest, ResettingEtkiTurnsAutoOnAndTheProofSettingIsTaken)
{
    // The proof setting is switched on before opening, so the view takes it as its starting state.
    AppSettings settings = appState().settings();
    settings.startWithICCProof = true;
    appState().setSettings(settings);
    ImageCorrectionView* view = open(1);
    ASSERT_NE(view, nullptr);
    // No profile is installed for the paper: shown on, but disabled.
    EXPECT_TRUE(view->iccBox()->isChecked());
    EXPECT_FALSE(view->iccBox()->isEnabled());

    SliderRow* etki = view->controls()->slider(QStringLiteral("Etki"));
    // A double click on the Etki value resets autoStrength to 0 and turns auto on.
    QTest::mouseDClick(etki->valueLabel(), Qt::LeftButton);
    EXPECT_EQ(view->adjustments().autoStrength, 0);
    EXPECT_TRUE(view->adjustments().isAuto);
    EXPECT_EQ(etki->valueLabel()->text(), QStringLiteral("0%"));
    // The colour steps leave the automatic correction alone.
    view->controls()->autoBox()->click();
    view->controls()->boxes()[0]->plusButton()->click();
    EXPECT_EQ(view->adjustments().y, 4);
    EXPECT_FALSE(view->adjustments().isAuto);
    // The colour choice writes the tone.
    view->controls()->toneButtons()[2]->click();
    EXPECT_TRUE(view->adjustments().sepia);
    EXPECT_FALSE(view->adjustments().blackWhite);
}

TEST_F(ImageCorrectionViewTest, APresetThatDoesNotFitShowsTheMessage)
{
    // A 50 roll width is narrower than the preset needs. The window is opened directly rather than
    // through open(), which waits for previews.
    draft->edit([](Order& o) { o.rollWidth = 50; });
    const PhotoItem p = draft->order().photos.at(0);
    key = Actions::correctionKey(draft->order().id, p.id);
    Actions::correction(appState(), *draft, p.id);
    auto* view = Windows::find(key)->findChild<ImageCorrectionView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->message()->isVisible());
    EXPECT_EQ(view->message()->text(), QStringLiteral("Bu preset seçili kâğıda / ruloya sığmıyor."));
}

// --- The buttons' arithmetic and the value texts ---------------------------

struct TurnCase {
    // Starting rotation.
    qint64 from;
    // Quarter turns added, in degrees.
    qint64 add;
    // Expected rotation.
    qint64 to;
};

TEST(CorrectionEditsTest, QuarterTurns)
{
    // The sum wraps modulo 360: 270+90 gives 0, and -90+270 gives 180.
    for (const TurnCase& c : {TurnCase{270, 90, 0}, TurnCase{0, 270, 270}, TurnCase{90, 180, 270},
                              TurnCase{90, 90, 180}, TurnCase{-90, 270, 180}}) {
        Adjustments a;
        a.rotation = c.from;
        EXPECT_EQ(E::turned(a, c.add).rotation, c.to) << c.from << " + " << c.add;
    }
    Adjustments a;
    a.rotation = 90;
    a.straighten = 3.5;
    // zeroTurn clears both the quarter turns and the straighten angle.
    const Adjustments zero = E::zeroTurn(a);
    EXPECT_EQ(zero.rotation, 0);
    EXPECT_EQ(zero.straighten, 0);
}

struct NudgeCase {
    double x, y;
    int dx, dy;
    double toX, toY;
};

TEST(CorrectionEditsTest, NudgePad)
{
    // A nudge moves an offset by 0.1 and clamps outward moves at ±1. From 0.95, +1 gives 1. From
    // 3, +1 gives 1, but -1 gives only 2.9.
    for (const NudgeCase& c : {NudgeCase{0, 0.95, 0, 1, 0, 1}, NudgeCase{0, 1, 0, 1, 0, 1},
                               NudgeCase{0, 0, 1, 0, 0.1, 0}, NudgeCase{0, 0, -1, 0, -0.1, 0},
                               NudgeCase{3, 0, 1, 0, 1, 0}, NudgeCase{3, 0, -1, 0, 2.9, 0},
                               NudgeCase{0, -0.95, 0, -1, 0, -1}}) {
        Adjustments a;
        a.offsetX = c.x;
        a.offsetY = c.y;
        const Adjustments b = E::nudged(a, c.dx, c.dy);
        EXPECT_NEAR(b.offsetX, c.toX, 1e-12);
        EXPECT_NEAR(b.offsetY, c.toY, 1e-12);
    }
    Adjustments a;
    a.zoom = 2.5;
    a.offsetX = 0.4;
    a.offsetY = -0.3;
    // centred clears the offsets and keeps the zoom. zoomReset sets zoom 1 and clears the offsets.
    EXPECT_EQ(E::centred(a).zoom, 2.5);
    EXPECT_EQ(E::centred(a).offsetX, 0);
    EXPECT_EQ(E::zoomReset(a).zoom, 1);
    EXPECT_EQ(E::zoomReset(a).offsetY, 0);
}

TEST(CorrectionEditsTest, LayoutButtonsAndTheirSelection)
{
    using L = E::Layout;
    // fit sets fit only. templ sets both fit and isTemplate, which layoutSelected counts as
    // template rather than fit. crop clears both.
    Adjustments a = E::withLayout(Adjustments{}, L::fit);
    EXPECT_TRUE(E::layoutSelected(a, L::fit));
    a = E::withLayout(a, L::templ);
    EXPECT_TRUE(a.fit);
    EXPECT_TRUE(a.isTemplate);
    EXPECT_FALSE(E::layoutSelected(a, L::fit));
    EXPECT_TRUE(E::layoutSelected(a, L::templ));
    a = E::withLayout(a, L::crop);
    EXPECT_FALSE(a.fit || a.isTemplate);
    EXPECT_TRUE(E::layoutSelected(a, L::crop));
    // A preset laid out as "Fit" locks the crop; Crop still shows selected.
    Preset fitPreset;
    fitPreset.layout = QStringLiteral("Fit");
    EXPECT_TRUE(E::cropLocked(a, fitPreset));
    // A default Preset does not lock the crop.
    EXPECT_FALSE(E::cropLocked(a, Preset{}));
}

TEST(CorrectionEditsTest, ResetClearsColourAndKeepsFraming)
{
    Adjustments a;
    a.y = 3;
    a.isAuto = true;
    a.mode = QStringLiteral("night");
    a.level = 2;
    a.autoStrength = 0.4;
    a.noise = 0.3;
    a.rotation = 90;
    a.zoom = 2;
    // colorReset returns colour and automatic fields to their defaults, mode "standard" and
    // autoStrength 0.7, and keeps rotation and zoom.
    const Adjustments r = E::colorReset(a);
    EXPECT_EQ(r.y, 0);
    EXPECT_FALSE(r.isAuto);
    EXPECT_EQ(r.mode, QStringLiteral("standard"));
    EXPECT_EQ(r.level, 0);
    EXPECT_DOUBLE_EQ(r.autoStrength, 0.7);
    EXPECT_EQ(r.noise, 0);
    EXPECT_EQ(r.rotation, 90);
    EXPECT_EQ(r.zoom, 2);
}

struct TextCase {
    // Formatter under test.
    QString (*format)(double);
    double value;
    const char* text;
};

TEST(CorrectionEditsTest, ValueTextsUseADecimalPoint)
{
    // Each formatter runs under a Turkish locale, whose decimal separator is a comma, and under C,
    // and must give a point both times. The locale is set back from the environment afterwards.
    for (const char* locale : {"tr_TR.UTF-8", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        // degrees always shows one decimal, so -15 gives -15.0°. signedHundreds signs zero as +0.
        // cutPercent drops fractions, so 0.29 gives 28%. zoomPercent turns 1.234 into 123%.
        for (const TextCase& c : {TextCase{E::degrees, 2.5, "+2.5°"}, TextCase{E::degrees, -15, "-15.0°"},
                                  TextCase{E::signedHundreds, 0.25, "+25"}, TextCase{E::signedHundreds, -0.4, "-40"},
                                  TextCase{E::signedHundreds, 0, "+0"}, TextCase{E::whole, 7, "7"},
                                  TextCase{E::signedWhole, 2, "+2"}, TextCase{E::signedWhole, -3, "-3"},
                                  TextCase{E::cutPercent, 0.7, "70%"}, TextCase{E::cutPercent, 0.15, "15%"},
                                  TextCase{E::cutPercent, 0.29, "28%"}, TextCase{E::tens, 0.3, "3"},
                                  TextCase{E::zoomPercent, 1.5, "150%"}, TextCase{E::zoomPercent, 1.234, "123%"}})
            EXPECT_EQ(c.format(c.value), QString::fromUtf8(c.text)) << locale << " " << c.value;
    }
    std::setlocale(LC_ALL, "");
}

TEST(CorrectionEditsTest, RotationLineAndModeNote)
{
    Adjustments a;
    a.rotation = 90;
    Preset p;
    p.autoRotate = true;
    // The line names the rotation and whether the preset's autoRotate is on.
    EXPECT_EQ(E::rotationLine(a, p), QStringLiteral("Döndürme: 90° · Otomatik 90° açık"));
    p.autoRotate = false;
    EXPECT_EQ(E::rotationLine(a, p), QStringLiteral("Döndürme: 90° · Otomatik 90° kapalı"));
    a.isAuto = true;
    // A mode key that matches no known mode falls back to the standard mode's note.
    a.mode = QStringLiteral("bilinmeyen");
    EXPECT_EQ(E::modeNote(a), CorrectionMode(CorrectionMode::standard).note());
}

} // namespace
