// The correction library window on the running program.
#include "UiFixture.h"
#include "SamplePhoto.h"
#include "Screenshot.h"

#include "ui/presets/CorrectionLibraryState.h"
#include "ui/presets/CorrectionLibraryWindow.h"
#include "ui/presets/CorrectionListModel.h"
#include "ui/presets/SampleImageBox.h"
#include "ui/presets/SampleRenderer.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/T.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

namespace {

QPushButton* button(QWidget* in, const QString& text)
{
    // The search goes through every descendant and matches the text exactly. It returns nullptr
    // when nothing matches, and clicking that would crash, so tests rely on the button existing.
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class CorrectionLibraryWindowTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
        // The third preset sets both sepia and blackWhite; the tone picker test relies on that
        // pair.
        CorrectionPreset warm{.name = QStringLiteral("Portre sıcak"), .favorite = true};
        warm.adjustments.y = -2;
        warm.adjustments.m = 1;
        warm.adjustments.sharpness = 3;
        warm.adjustments.isAuto = true;
        warm.adjustments.smoothSkin = 0.3;
        CorrectionPreset sunset{.name = QStringLiteral("Gün batımı canlı")};
        sunset.adjustments.saturation = 0.25;
        sunset.adjustments.d = 1;
        sunset.adjustments.mode = QStringLiteral("sunset");
        CorrectionPreset old{.name = QStringLiteral("Eski fotoğraf sepya")};
        old.adjustments.sepia = true;
        old.adjustments.blackWhite = true;
        appState().setCorrections({warm, sunset, old});
        // This opens the library window, which is then found by its key and holds the
        // CorrectionLibraryWindow view.
        Actions::corrections(appState());
        window = Windows::find(QStringLiteral("corrections"));
        ASSERT_NE(window, nullptr);
        view = window->findChild<CorrectionLibraryWindow*>();
        ASSERT_NE(view, nullptr);
        window->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Pending sample renders are drained so none finishes after the window is torn down.
        if (view)
            waitUntil([&] { return view->state().renderer().pending() == 0; });
        UiFixture::TearDown();
    }

    QWidget* window = nullptr;
    CorrectionLibraryWindow* view = nullptr;
};

TEST_F(CorrectionLibraryWindowTest, EditsTheLibraryWithASample)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edit Image Correction Values"));
    EXPECT_EQ(contentSize(window), QSize(1000, 700));
    CorrectionLibraryState& st = view->state();
    // The tester watches the list's model through every edit below.
    QAbstractItemModelTester tester(view->list()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(st.draft());
    EXPECT_EQ(st.draft()->name, QStringLiteral("Portre sıcak"));

    // The tone picker shows sepia for an entry with both flags.
    QTableView* list = view->list();
    // Clicking column 1 of row 2 selects the third preset. The tone picker is the combo box that
    // offers "Sepya", and it shows sepia when both flags are set.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 1)).center());
    QComboBox* tone = nullptr;
    for (QComboBox* c : view->findChildren<QComboBox*>())
        if (c->findText(QStringLiteral("Sepya")) >= 0)
            tone = c;
    ASSERT_NE(tone, nullptr);
    EXPECT_EQ(tone->currentText(), QStringLiteral("Sepya"));

    // A sample shows before and after; brightness changes only the after.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    // chosen is set before the click so the sample picker receives this 1600x1200 file, which both
    // boxes show at 800x600.
    chosen = {writeSamplePhoto(dir.filePath(QStringLiteral("örnekler/gelin.jpg")), 1600, 1200)};
    QTest::mouseClick(button(view, QStringLiteral("Select Sample Image")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return st.before() && st.after(); }));
    EXPECT_EQ(view->beforeBox()->image()->size(), QSize(800, 600));
    const QImage before = *st.before();
    const QImage after = *st.after();
    SliderRow* brightness = nullptr;
    for (SliderRow* s : view->findChildren<SliderRow*>())
        if (s->findChild<QLabel*>() && s->findChild<QLabel*>()->text() == QStringLiteral("Brightness"))
            brightness = s;
    ASSERT_NE(brightness, nullptr);
    // Four slider steps raise brightness to 0.2. Only the after picture is re-rendered, so the
    // before stays equal.
    brightness->slider()->setValue(brightness->slider()->value() + 4);
    EXPECT_EQ(st.draft()->adjustments.brightness, 0.2);
    ASSERT_TRUE(waitUntil([&] { return st.after() && *st.after() != after; }));
    EXPECT_EQ(*st.before(), before);
    QCoreApplication::processEvents();
    saveScreenshot(window, QStringLiteral("corrections.png"));

    // An empty name is refused in the error colour.
    QLineEdit* name = nullptr;
    // The name field is found by the entry's current name. Selecting all and typing two blanks
    // replaces the name with blanks only.
    for (QLineEdit* e : view->findChildren<QLineEdit*>())
        if (e->text() == QStringLiteral("Portre sıcak"))
            name = e;
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("  "));
    QTest::mouseClick(button(view, QStringLiteral("Register / Modify")), Qt::LeftButton);
    QLabel* message = nullptr;
    for (QLabel* l : view->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("Ad boş olamaz."))
            message = l;
    ASSERT_NE(message, nullptr);
    // The refusal is shown in T::stop.
    EXPECT_EQ(message->palette().color(QPalette::WindowText), T::stop);

    // New, then Delete without a question; the pictures stay.
    QTest::mouseClick(button(view, QStringLiteral("New")), Qt::LeftButton);
    // Three entries make the new one "Yeni ayar 4". Delete then removes it without any dialog,
    // leaves no draft and disables Copy, while the sample pictures remain.
    EXPECT_EQ(appState().corrections().last().name, QStringLiteral("Yeni ayar 4"));
    QTest::mouseClick(button(view, QStringLiteral("Delete")), Qt::LeftButton);
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(appState().corrections().size(), 3);
    EXPECT_FALSE(st.draft());
    EXPECT_FALSE(button(view, QStringLiteral("Copy"))->isEnabled());
    EXPECT_TRUE(st.before());
}
