// The About and help windows.
#include "UiFixture.h"

#include "Screenshot.h"
#include "app/AppVersion.h"
#include "ui/settings/AboutView.h"
#include "ui/controls/Box.h"
#include "ui/settings/HelpView.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>

namespace {

using AboutHelpTest = UiFixture;

// Returns the first descendant push button with exactly this text, or nullptr.
QPushButton* findButton(QWidget* in, const QString& text)
{
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Unlike findButton, a match here also needs isVisible, so a label inside a hidden ancestor counts
// as not shown.
bool showsText(QWidget* in, const QString& text)
{
    for (QLabel* l : in->findChildren<QLabel*>())
        if (l->text() == text && l->isVisible())
            return true;
    return false;
}

TEST_F(AboutHelpTest, AboutShowsInstallOnlyWithAnUpdate)
{
    launched();
    Actions::about(appState());
    QWidget* window = Windows::find("about");
    ASSERT_TRUE(window);
    EXPECT_TRUE(showsText(window, "Sürüm " + appVersion() + " · " + QSysInfo::buildCpuArchitecture() + " · Linux"));
    // The icon label exists exactly when the application has a window icon, so the check holds
    // with or without an icon.
    EXPECT_EQ(window->findChild<QLabel*>("icon") != nullptr, !QApplication::windowIcon().isNull());
    QPushButton* install = findButton(window, "Şimdi güncelle");
    ASSERT_TRUE(install);
    // Without update info, the install button exists but stays hidden.
    EXPECT_FALSE(install->isVisible());
    EXPECT_TRUE(findButton(window, "Güncellemeleri denetle")->isVisible());

    appState().setUpdate(UpdateInfo{"1.4.0", "Hızlı baskı", "https://kirimat.example/k.zip", QString(64, 'a'), "x"});
    // Setting an update reveals the button at once, with no event round needed.
    EXPECT_TRUE(install->isVisible());
    // Checking for updates reports the current version and hides the install button again, even
    // though an update was set just before.
    findButton(window, "Güncellemeleri denetle")->click();
    ASSERT_TRUE(settle(appState()));
    const QString status = "Program güncel (" + appVersion() + ").";
    EXPECT_EQ(appState().updateStatus(), status);
    EXPECT_TRUE(showsText(window, status));
    EXPECT_FALSE(install->isVisible());
    // The update is set again so that the screenshot shows the install button.
    appState().setUpdate(UpdateInfo{"1.4.0", "Hızlı baskı", "https://kirimat.example/k.zip", QString(64, 'a'), "x"});
    saveScreenshot(window, "about.png");
}

TEST_F(AboutHelpTest, HelpBodiesWholeAtNarrowWidth)
{
    launched();
    Actions::help(appState());
    QWidget* window = Windows::find("help");
    ASSERT_TRUE(window);
    saveScreenshot(window, "help.png");
    // Narrowing the window forces the wrapped bodies to reflow, and processEvents lets the layout
    // apply the new size before any height is read.
    window->resize(400, 720);
    QCoreApplication::processEvents();
    QStringList titles;
    int lastY = -1;
    for (Box* box : window->findChildren<Box*>()) {
        titles << box->objectName();
        // Boxes must come in strictly increasing y, in the order findChildren returns them.
        EXPECT_GT(box->y(), lastY);
        lastY = box->y();
        // Each body label carries the same objectName as its box.
        QLabel* body = box->findChild<QLabel*>(box->objectName());
        ASSERT_TRUE(body);
        // A body at least as tall as heightForWidth at its current width shows every wrapped line;
        // the box name labels any failure.
        EXPECT_GE(body->height(), body->heightForWidth(body->width())) << box->objectName().toStdString();
        EXPECT_TRUE(body->wordWrap());
    }
    QStringList want;
    for (const auto& s : HelpView::sections())
        want << s.first;
    EXPECT_EQ(titles, want);
    // value(8) is the ninth section, or an empty string when fewer than nine exist.
    EXPECT_EQ(want.value(8), "9 · Güncelleme");
    // Scrolling reaches the last box.
    QScrollArea* scroll = window->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // Content at least as tall as the last box's top means the scroll area can bring that box into
    // view.
    EXPECT_GE(scroll->widget()->height(), lastY);
}

} // namespace
