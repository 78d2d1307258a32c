// The printers and paper sizes window: queue choice, driver and hand-made papers.
#include "UiFixture.h"

#include "ModalAnswer.h"
#include "Screenshot.h"
#include "ui/controls/NumberField.h"
#include "ui/settings/PapersView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace {

// A driver paper with 3 mm on each of its four margins and both trailing flags false; w and h are
// the width and height in millimetres, as the rows "210 × 297 mm" show.
PaperSize driverPaper(const char* name, const char* label, double w, double h)
{
    return PaperSize{name, label, w, h, 3, 3, 3, 3, false, false};
}

// Only the two sheet queues are added here; "Ofis_Lazer" reports two driver papers and
// "Bos_Surucu" none, so the view's empty-driver warning can be reached.
class PapersViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        cups->addQueue("Ofis_Lazer", PrinterKind::sheet, "socket://10.0.0.9",
                       {driverPaper("A4", "A4", 210, 297), driverPaper("Postcard", "Kartpostal", 100, 148)});
        cups->addQueue("Bos_Surucu", PrinterKind::sheet, "socket://10.0.0.10");
        // The queues are added before launching, so the program sees them from its start.
        launched();
    }

    // Opens the window through the same action as the menu, finds it by its key and settles so the
    // queue and paper lists are loaded; returns null when no window with that key exists.
    PapersView* open()
    {
        Actions::papers(appState());
        QWidget* w = Windows::find("papers");
        settle(appState());
        return w ? w->findChild<PapersView*>() : nullptr;
    }

    QPushButton* button(QWidget* in, const QString& text)
    {
        for (QPushButton* b : in->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    bool showsLine(QWidget* in, const QString& text)
    {
        for (QLabel* l : in->findChildren<QLabel*>())
            if (l->text() == text && l->isVisible())
                return true;
        return false;
    }

    // Clears the name field, found by its placeholder, then replaces each number by select-all and
    // Backspace before typing, so every keystroke goes through the fields' live checks; the first
    // two NumberFields are taken as width and height.
    void typeSize(PapersView* view, const QString& name, const QString& w, const QString& h)
    {
        QList<NumberField*> fields = view->findChildren<NumberField*>();
        QLineEdit* nameField = nullptr;
        for (QLineEdit* e : view->findChildren<QLineEdit*>())
            if (e->placeholderText() == "Ad (ör. 13x18)")
                nameField = e;
        ASSERT_TRUE(nameField);
        nameField->clear();
        typeText(nameField, name);
        for (int i = 0; i < 2; ++i) {
            fields[i]->selectAll();
            QTest::keyClick(fields[i], Qt::Key_Backspace);
            typeText(fields[i], i == 0 ? w : h);
        }
    }

    // Reads the saved list back from settings.json, so checks see what was stored rather than what
    // the view shows.
    QList<PaperSize> custom() { return appState().storage().load<AppSettings>("settings.json")->customPapers; }
};

TEST_F(PapersViewTest, ChoosingAQueueSavesItAndShowsItsPapers)
{
    PapersView* view = open();
    ASSERT_TRUE(view);
    QWidget* window = Windows::find("papers");
    // The auto row has an empty description and flag 1 while nothing is chosen yet; the roll queue
    // shown as selected then has no paper rows.
    EXPECT_EQ(view->printerRows(), (QStringList{"Otomatik — tanınan rulo yazıcısını bul||1",
                                                "EPSON_SL_D700|Epson SL-D700|0", "Ofis_Lazer|Sayfa yazıcısı|0",
                                                "Bos_Surucu|Sayfa yazıcısı|0"}));
    EXPECT_TRUE(showsLine(window, "Seçili: EPSON_SL_D700 · Epson SL-D700"));
    EXPECT_TRUE(showsLine(window, "Rulo yazıcısı: kâğıt eni takılı rulodan (89 / 102 / 127 / 152 / 203 / 210 mm), "
                                  "boyu presetten gelir. Ölçüler Settings → Edit Preset'ten yönetilir."));
    EXPECT_TRUE(view->paperRows().isEmpty());

    view->select("Ofis_Lazer");
    // Selecting writes the queue to settings at once, before any settling.
    EXPECT_EQ(appState().storage().load<AppSettings>("settings.json")->printerQueue, "Ofis_Lazer");
    settle(appState());
    EXPECT_EQ(view->printerRows().value(2), "Ofis_Lazer|Sayfa yazıcısı|1");
    EXPECT_EQ(view->printerRows().value(0), "Otomatik — tanınan rulo yazıcısını bul||0");
    EXPECT_TRUE(showsLine(window, "Seçili: Ofis_Lazer · Sayfa yazıcısı"));
    EXPECT_EQ(view->paperRows(), (QStringList{"A4|210 × 297 mm|sürücüden", "Kartpostal|100 × 148 mm|sürücüden"}));
    EXPECT_FALSE(showsLine(window, "Sürücüden kâğıt ölçüsü okunamadı; aşağıdan elle ekleyin."));

    view->select("Bos_Surucu");
    settle(appState());
    EXPECT_TRUE(showsLine(window, "Sürücüden kâğıt ölçüsü okunamadı; aşağıdan elle ekleyin."));

    // Nothing found at all: "yok" and the sheet layout with the warning.
    cups->setAnswering(false);
    view->select("");
    settle(appState());
    EXPECT_TRUE(showsLine(window, "Seçili: yok"));
    EXPECT_TRUE(showsLine(window, "Kâğıt ölçüleri — Yazıcı yok"));
    EXPECT_TRUE(showsLine(window, "Sürücüden kâğıt ölçüsü okunamadı; aşağıdan elle ekleyin."));
}

TEST_F(PapersViewTest, EkleFollowsTheTypedLimits)
{
    PapersView* view = open();
    ASSERT_TRUE(view);
    view->select("Ofis_Lazer");
    settle(appState());
    QPushButton* ekle = button(view, "Ekle");
    ASSERT_TRUE(ekle);
    struct Case {
        const char* w;
        const char* h;
        bool enabled;
    };
    // Width must lie in 50–330 mm and height in 50–1000 mm, ends included; commas act as decimal
    // points, so 49,9 falls just under the width limit, and 400 × 200 against 200 × 400 shows the
    // values are not swapped to fit. The button is enabled exactly when the limit message is
    // hidden.
    const Case cases[] = {
        {"50", "1000", true}, {"330", "50", true},   {"49,9", "152", false}, {"102", "1000,5", false},
        {"330.5", "152", false}, {"400", "200", false}, {"200", "400", true},  {"102", "152", true},
    };
    for (const Case& c : cases) {
        typeSize(view, "", c.w, c.h);
        EXPECT_EQ(ekle->isEnabled(), c.enabled) << c.w << " x " << c.h;
        EXPECT_EQ(showsLine(view, "Genişlik 50–330 mm, yükseklik 50–1000 mm arasında olmalı."), !c.enabled)
            << c.w << " x " << c.h;
    }
}

TEST_F(PapersViewTest, AddedPapersAreSavedReplacedAndRemoved)
{
    PapersView* view = open();
    ASSERT_TRUE(view);
    view->select("Ofis_Lazer");
    settle(appState());
    QPushButton* ekle = button(view, "Ekle");
    // This 180 × 130 with no name and the later 130 × 180 with a name end up as one entry: two
    // papers remain, and the 130 × 180 one is last.
    typeSize(view, "", "180", "130");
    QTest::mouseClick(ekle, Qt::LeftButton);
    // Surrounding spaces are trimmed for the label, while the saved name is built from the size as
    // typed, comma included.
    typeSize(view, " 13x18 parlak ", "127", "177,8");
    QTest::mouseClick(ekle, Qt::LeftButton);
    // The first line edit is taken as the name field; it is empty again after an add.
    QLineEdit* nameField = view->findChildren<QLineEdit*>().value(0);
    EXPECT_EQ(nameField->text(), "");
    typeSize(view, "Vesikalık kenarsız", "130", "180");
    // The first checkbox marks the next paper borderless, which saves it with zero margins.
    view->findChild<QCheckBox*>()->click();
    QTest::mouseClick(ekle, Qt::LeftButton);

    QList<PaperSize> papers = custom();
    ASSERT_EQ(papers.size(), 2);
    EXPECT_EQ(papers[0].name, "Custom.127x177,8mm");
    EXPECT_EQ(papers[0].label, "13x18 parlak");
    EXPECT_EQ(papers[1].name, "Custom.130x180mm");
    EXPECT_EQ(papers[1].label, "Vesikalık kenarsız");
    EXPECT_TRUE(papers[1].borderless);
    EXPECT_EQ(papers[1].marginL, 0);
    // The first two rows are the driver papers; a borderless paper gets " · kenarsız" after its
    // size.
    EXPECT_EQ(view->paperRows().mid(2),
              (QStringList{"13x18 parlak|127 × 177,8 mm|elle eklendi", "Vesikalık kenarsız|130 × 180 mm · kenarsız|elle eklendi"}));
    saveScreenshot(Windows::find("papers"), "papers.png");

    // A roll printer hides them but keeps them.
    view->select("EPSON_SL_D700");
    settle(appState());
    EXPECT_TRUE(view->paperRows().isEmpty());
    // The roll queue hides hand-made papers while settings still hold both; back on the sheet
    // queue the two driver rows and two hand-made rows return.
    EXPECT_EQ(custom().size(), 2);
    view->select("Ofis_Lazer");
    settle(appState());
    ASSERT_EQ(view->paperRows().size(), 4);

    // Only hand-made rows have a visible "Sil" button; clicking the first removes the 127 × 177,8
    // paper.
    QList<QPushButton*> deletes;
    for (QPushButton* b : view->findChildren<QPushButton*>())
        if (b->text() == "Sil" && b->isVisible())
            deletes << b;
    ASSERT_EQ(deletes.size(), 2);
    QTest::mouseClick(deletes[0], Qt::LeftButton);
    // Flushes deferred deletions so widgets scheduled with deleteLater are gone before the counts
    // are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(custom().size(), 1);
    EXPECT_EQ(custom()[0].name, "Custom.130x180mm");
    EXPECT_EQ(view->paperRows().size(), 3);
}

TEST_F(PapersViewTest, ClickingARowSelectsAndAddPrinterOpensTheTool)
{
    PapersView* view = open();
    ASSERT_TRUE(view);
    // Each printer row is a widget named "printer:" plus its queue; a click 20 px from its right
    // edge selects the queue and saves it without settling.
    QWidget* row = view->findChild<QWidget*>("printer:Ofis_Lazer");
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 20, row->height() / 2));
    EXPECT_EQ(appState().settings().printerQueue, "Ofis_Lazer");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(appState());

    QTest::mouseClick(button(view, "Yazıcı ekle…"), Qt::LeftButton);
    // The setup tool is expected to start when it is found on the search path, otherwise the CUPS
    // web admin page is expected to open; started and opened show which happened.
    const QString tool = QStandardPaths::findExecutable("system-config-printer");
    if (tool.isEmpty())
        EXPECT_EQ(opened, QStringList{"http://localhost:631/admin"});
    else
        EXPECT_EQ(started.value(0), QStringList{tool});
}

} // namespace
