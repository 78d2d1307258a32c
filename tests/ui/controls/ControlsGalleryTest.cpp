// Every shared control in its states on one window: checked here for the
// behaviour a window relies on, and saved as controls.png for review when
// KIRI_SCREENSHOTS names a folder.

#include "ui/controls/AlertBar.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/CopiesControl.h"
#include "ui/controls/FieldLabel.h"
#include "ui/controls/Icons.h"
#include "ui/controls/InkBar.h"
#include "ui/controls/IntField.h"
#include "ui/main/JobButton.h"
#include "ui/controls/NumberField.h"
#include "ui/controls/PopMenu.h"
#include "ui/controls/ReadField.h"
#include "ui/controls/RoundButton.h"
#include "ui/controls/SliderRow.h"
#include "ui/controls/StateBadge.h"
#include "ui/controls/T.h"
#include "ui/controls/Theme.h"
#include "ui/controls/ToolTile.h"
#include "ui/controls/YMCDBox.h"

#include "Screenshot.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Section title for the gallery: a 12-pixel semibold label.
QLabel* heading(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(T::font(12, T::Weight::semibold));
    return l;
}

// Wraps a layout in a widget painted with T::group. Without setAutoFillBackground the palette's
// Window colour would not be painted. The widget takes ownership of the layout.
QWidget* group(QLayout* content)
{
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, T::group);
    w->setPalette(p);
    w->setLayout(content);
    return w;
}

// Each widget is centred vertically, and the trailing stretch packs the row to the left.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, int spacing = 8)
{
    auto* r = new QHBoxLayout;
    r->setSpacing(spacing);
    for (QWidget* w : widgets)
        r->addWidget(w, 0, Qt::AlignVCenter);
    r->addStretch(1);
    return r;
}

// The classic buttons in one state.
QHBoxLayout* buttonRow(const QString& state, bool down, bool enabled, bool selected)
{
    // Makes one row: a plain text button, a prominent blue one, two symbol buttons (one tinted
    // with T::accent) and a short text button. All get the same down, enabled and selected flags.
    auto* plain = ClassicButtonStyle::button(QStringLiteral("Kaydet"));
    auto* blue = ClassicButtonStyle::button(QStringLiteral("Onayla ve sıraya al"),
                                            ButtonLook::classicBlue);
    auto* crop = ClassicButtonStyle::symbolButton(QStringLiteral("crop"));
    auto* brush = ClassicButtonStyle::symbolButton(QStringLiteral("paintbrush.pointed.fill"),
                                                   T::accent);
    auto* rotate = ClassicButtonStyle::button(QStringLiteral("180°"));
    QList<QPushButton*> all{plain, blue, crop, brush, rotate};
    for (QPushButton* b : all) {
        b->setDown(down);
        b->setEnabled(enabled);
        // The blue button is left unselected because on a prominent button selection makes no
        // visible difference.
        ClassicButtonStyle::setSelected(b, selected && b != blue);
    }
    auto* label = new FieldLabel(state, 90);
    return row({label, plain, blue, crop, brush, rotate});
}

TEST(ControlsGallery, SharedControlsInTheirStates)
{
    // The theme must be in place before any control is created, so the controls are built under
    // it.
    Theme::apply(*qApp);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kontroller"));
    auto* page = new QHBoxLayout(&window);
    page->setContentsMargins(10, 10, 10, 10);
    page->setSpacing(14);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->setSpacing(8);
    right->setSpacing(8);
    // Stretch factors 3 and 2 give the left column three fifths of the spare width.
    page->addLayout(left, 3);
    page->addLayout(right, 2);

    // Classic buttons.
    left->addWidget(heading(QStringLiteral("Düğmeler")));
    // One row per state: normal, pressed, disabled and selected, in that order.
    left->addLayout(buttonRow(QStringLiteral("Normal"), false, true, false));
    left->addLayout(buttonRow(QStringLiteral("Basılı"), true, true, false));
    left->addLayout(buttonRow(QStringLiteral("Devre dışı"), false, false, false));
    left->addLayout(buttonRow(QStringLiteral("Seçili"), false, true, true));

    // Tool tiles and round buttons.
    left->addWidget(heading(QStringLiteral("Araç çubuğu")));
    auto* tiles = new QHBoxLayout;
    tiles->setContentsMargins(8, 8, 8, 8);
    tiles->setSpacing(6);
    QList<ToolTile*> tileList{
        new ToolTile(QStringLiteral("New Order"), QStringLiteral("doc.badge.plus")),
        new ToolTile(QStringLiteral("Edit Order"), QStringLiteral("square.and.pencil")),
        new ToolTile(QStringLiteral("Verify"), QStringLiteral("photo.on.rectangle")),
        new ToolTile(QStringLiteral("Reprint / Arşiv"), QStringLiteral("arrow.uturn.backward.circle")),
        new ToolTile(QStringLiteral("Printer Control"), QStringLiteral("printer")),
        new ToolTile(QStringLiteral("Settings"), QStringLiteral("list.bullet.rectangle")),
        new ToolTile(QStringLiteral("User App."), QStringLiteral("gearshape")),
        new ToolTile(QStringLiteral("Help"), QStringLiteral("questionmark.circle.fill")),
    };
    // Tiles 1 and 2 show the disabled look, and tile 1 is clicked below to confirm it stays
    // silent. Tile 4 shows the pressed look.
    tileList[1]->setEnabled(false);
    tileList[2]->setEnabled(false);
    tileList[4]->setDown(true);
    for (ToolTile* t : tileList)
        tiles->addWidget(t);
    left->addWidget(group(tiles));
    auto* start = new RoundButton(QStringLiteral("START"), T::navy);
    auto* stop = new RoundButton(QStringLiteral("STOP"), T::stop);
    stop->setDown(true);
    // The third argument 80 gives a 13-pixel title, checked below. The default and titleSize(81)
    // both give 15.
    auto* confirm = new RoundButton(QStringLiteral("Onayla"), T::navy, 80);
    auto* confirmOff = new RoundButton(QStringLiteral("Onayla"), T::navy, 80);
    confirmOff->setEnabled(false);
    left->addLayout(row({start, stop, confirm, confirmOff}, 12));

    // Input controls.
    left->addWidget(heading(QStringLiteral("Giriş alanları")));
    // The bound values are static. The two CopiesControls share `copies`, and `off` is checked
    // after the window is shown to confirm that displaying never wrote to it.
    static double price = 12.5, invalid = 7.25, off = 0.125, brightness = 0.3, contrast = 0;
    static qint64 width = 152, copies = 3, y = 2, m = -1, c = 0, d = 15, solo = -4;
    auto* priceField = new NumberField(Binding<double>::of(price));
    auto* invalidField = new NumberField(Binding<double>::of(invalid));
    auto* offField = new NumberField(Binding<double>::of(off));
    offField->setEnabled(false);
    // Integer field bound to `width`.
    auto* widthField = new IntField(Binding<qint64>::of(width));
    left->addLayout(row({new FieldLabel(QStringLiteral("Fiyat (₺):"), 80), priceField,
                         new FieldLabel(QStringLiteral("Hatalı:"), 60), invalidField,
                         new FieldLabel(QStringLiteral("Kapalı:"), 60), offField,
                         new FieldLabel(QStringLiteral("Genişlik:"), 70), widthField}));
    // Both copies controls bind the same variable, so the enabled and disabled ones show the same
    // count.
    auto* copiesControl = new CopiesControl(Binding<qint64>::of(copies));
    auto* copiesOff = new CopiesControl(Binding<qint64>::of(copies));
    copiesOff->setEnabled(false);
    left->addLayout(row({new FieldLabel(QStringLiteral("Adet:"), 80), copiesControl,
                         new FieldLabel(QStringLiteral("Kapalı:"), 60), copiesOff}));
    // Formats a slider value as a signed percentage: 0.3 becomes "+30 %", 0 becomes "0 %" and
    // -0.25 becomes "-25 %". Only positive values get a plus sign.
    const auto signedPercent = [](double v) {
        return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(qRound(v * 100)) +
               QStringLiteral(" %");
    };
    auto* sliders = new QHBoxLayout;
    // Sliders run from -1 to 1 in steps of 0.01, so the label moves in whole percents.
    auto* bright = new SliderRow(QStringLiteral("Brightness"), Binding<double>::of(brightness), -1,
                                 1, 0.01, signedPercent);
    auto* contr = new SliderRow(QStringLiteral("Contrast"), Binding<double>::of(contrast), -1, 1,
                                0.01, signedPercent);
    bright->setFixedWidth(200);
    contr->setFixedWidth(200);
    sliders->addWidget(bright);
    sliders->addWidget(contr);
    sliders->addStretch(1);
    left->addLayout(sliders);
    // Four boxes pass true and the last passes false, with the negative `solo` value.
    auto* boxes = row({new YMCDBox(QStringLiteral("Y"), yColor, Binding<qint64>::of(y), true),
                       new YMCDBox(QStringLiteral("M"), mColor, Binding<qint64>::of(m), true),
                       new YMCDBox(QStringLiteral("C"), cColor, Binding<qint64>::of(c), true),
                       new YMCDBox(QStringLiteral("D"), dColor, Binding<qint64>::of(d), true),
                       new YMCDBox(QStringLiteral("Y"), yColor, Binding<qint64>::of(solo), false)});
    left->addLayout(boxes);

    // Symbols.
    left->addWidget(heading(QStringLiteral("Simgeler")));
    auto* symbols = new QGridLayout;
    symbols->setSpacing(6);
    int i = 0;
    // The icons fill a 16-column grid with alternating colours. Icon 17 lands in row 1, column 1,
    // in T::text because 17 is odd.
    for (const QString& name : Icons::names()) {
        auto* l = new QLabel;
        l->setPixmap(Icons::make(name, 22, i % 2 ? T::text : T::accent));
        l->setToolTip(name);
        symbols->addWidget(l, i / 16, i % 16);
        ++i;
    }
    left->addLayout(symbols);
    left->addStretch(1);

    // Notices, groups and fields.
    right->addWidget(heading(QStringLiteral("Uyarılar")));
    auto* banner = new AlertBar(QStringLiteral("Yazıcı bulunamadı: EPSON_SL_D700"));
    // Counts runs of the banner's action. The lambda captures by reference, so the count is read
    // back after the link is clicked below.
    int details = 0;
    // No link text is given here, so the link shows the default text asserted further down.
    banner->setAction([&] { ++details; });
    auto* pdf = new AlertBar(QStringLiteral("PDF modu açık — baskılar yazıcıya değil "
                                            "/home/foto/Belgeler/Kirimat/PDF klasörüne kaydedilir."),
                             T::warnBg, T::warnText);
    // Gives its own link text. The empty action only makes the link appear.
    pdf->setAction([] {}, QStringLiteral("Ayarlar →"));
    auto* update = new AlertBar(QStringLiteral("Yeni sürüm hazır: 1.1.0 — Hata düzeltmeleri"),
                                T::accent);
    update->setAction([] {}, QStringLiteral("Şimdi güncelle →"));
    // No action is set, so its link stays hidden, as checked below.
    auto* plainBar = new AlertBar(QStringLiteral("Kâğıt sıkışması"));
    for (auto* bar : {banner, pdf, update, plainBar})
        right->addWidget(bar);

    auto* info = new QGridLayout;
    info->setHorizontalSpacing(6);
    info->setVerticalSpacing(4);
    const QStringList labels{QStringLiteral("Müşteri:"), QStringLiteral("Telefon:"),
                             QStringLiteral("Preset:"), QStringLiteral("Teslim tarihi ve açıklama:")};
    const QStringList values{QStringLiteral("Ayşe Yılmaz · Işık Fotoğrafçılık"),
                             QStringLiteral("0532 412 87 90"),
                             QStringLiteral("10x15 Parlak (102 × 152 mm)"),
                             QStringLiteral("16.12.2026 17:00 · Çerçeveli, iki nüsha ayrı zarfa")};
    // Each row pairs a label in column 0 with a read-only field in column 1.
    for (int r = 0; r < labels.size(); ++r) {
        info->addWidget(new FieldLabel(labels[r]), r, 0);
        info->addWidget(new ReadField(values[r]), r, 1);
    }
    auto* customer = new Box(QStringLiteral("Müşteri bilgileri"), info);
    right->addWidget(customer);
    auto* note = new QLabel(QStringLiteral("Başlıksız kutu: içerik doğrudan başlar."));
    // A std::nullopt title makes a box with no title label, so its content starts at the top
    // margin.
    auto* untitled = new Box(std::nullopt, note, T::panel);
    right->addWidget(untitled);

    // Order states.
    auto* badges = new QGridLayout;
    badges->setSpacing(6);
    i = 0;
    for (OrderState s : OrderState::allCases()) {
        // Three badges per row: badge i goes to row i / 3, column i % 3.
        badges->addWidget(new StateBadge(s), i / 3, i % 3, Qt::AlignLeft);
        ++i;
    }
    right->addLayout(badges);

    // Job controls, ink levels and a menu.
    auto* lower = new QHBoxLayout;
    auto* jobs = new QVBoxLayout;
    jobs->setContentsMargins(8, 8, 8, 8);
    jobs->setSpacing(6);
    // Disabled, so the click below must not reach its clicked signal.
    auto* pause = new JobButton(QStringLiteral("Pause / Resume"), QStringLiteral("playpause.fill"),
                                colorFromHex(0x2E7D32));
    pause->setEnabled(false);
    auto* front = new JobButton(QStringLiteral("Öne al"), QStringLiteral("arrow.right"), T::accent);
    auto* cancel = new JobButton(QStringLiteral("Cancel"), QStringLiteral("xmark"), T::stop);
    cancel->setDown(true);
    // The embedded newline gives a two-line label. It must still keep the 30-pixel height checked
    // below.
    auto* twoLines = new JobButton(QStringLiteral("Tekrar\nbasım"), QStringLiteral("arrow.uturn.backward.circle"),
                                   T::accent);
    for (auto* b : {pause, front, cancel, twoLines})
        jobs->addWidget(b);
    auto* jobGroup = group(jobs);
    jobGroup->setFixedWidth(176);
    lower->addWidget(jobGroup, 0, Qt::AlignTop);

    auto* inks = new QHBoxLayout;
    inks->setSpacing(4);
    // The levels cover normal, low, full, over-full (150) and unknown (-1) values. "#0FF" is a
    // three-digit text that colorFromHexString rejects, so that bar is drawn grey.
    const InkLevel levels[] = {
        {QStringLiteral("Cyan"), 72, QStringLiteral("#00FFFF")},
        {QStringLiteral("Magenta"), 45, QStringLiteral("#FF00FF")},
        {QStringLiteral("Yellow"), 8, QStringLiteral("#FFFF00")},
        {QStringLiteral("Black"), 100, QStringLiteral("#000000")},
        {QStringLiteral("Light Cyan"), 150, QStringLiteral("#7FFFFF")},
        {QStringLiteral("Light Magenta"), -1, QStringLiteral("#FF7FFF")},
        {QStringLiteral("Gray"), 30, QStringLiteral("#0FF")},
    };
    auto* level = new QLabel(QStringLiteral("Seviye"));
    level->setFont(T::font(11));
    inks->addWidget(level, 0, Qt::AlignVCenter);
    // Each level appears twice, at bar heights 22 and 90. The bars are bottom-aligned so their
    // fills share a baseline.
    for (const auto& ink : levels)
        inks->addWidget(new InkBar(ink, 22), 0, Qt::AlignBottom);
    inks->addSpacing(10);
    for (const auto& ink : levels)
        inks->addWidget(new InkBar(ink, 90), 0, Qt::AlignBottom);
    inks->addStretch(1);
    auto* inkColumn = new QVBoxLayout;
    inkColumn->addLayout(inks);
    lower->addLayout(inkColumn, 1);

    auto* menu = new PopMenu({{QStringLiteral("Printer Status / Uyarılar"), [] {}},
                              {QStringLiteral("Bakım Merkezi"), [] {}},
                              {QStringLiteral("Yazıcı ekle / seç"), [] {}},
                              {QStringLiteral("CUPS Print Queue"), [] {}},
                              {QStringLiteral("Refresh Status"), [] {}}});
    menu->setWindowFlags(Qt::Widget); // shown in place for the review
    lower->addWidget(menu, 0, Qt::AlignTop);
    right->addLayout(lower);
    right->addStretch(1);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Selecting all first makes the committed string replace the whole text, so the field reads
    // "1.2.3" as one entry. That text cannot be read and leaves the field marked unusable.
    invalidField->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("1.2.3"));
    QApplication::sendEvent(invalidField, &typed);
    ASSERT_TRUE(invalidField->isUnusable());
    // Lets the unusable mark repaint before the checks and the capture.
    QApplication::processEvents();

    // What the windows rely on.
    EXPECT_EQ(priceField->text(), QStringLiteral("12,50"));
    // The display rounds 0.125 to "0,12", yet the bound value stays 0.125, because showing a value
    // does not write it.
    EXPECT_EQ(offField->text(), QStringLiteral("0,12"));
    EXPECT_EQ(off, 0.125);
    // Tiles take a width of 80 by default.
    EXPECT_EQ(tileList[0]->width(), 80);
    // A label wider than a tile still gets a size hint at least as wide as its text.
    ToolTile wide(QStringLiteral("Yazıcılar / Kâğıt Ölçüleri"), QStringLiteral("printer"));
    EXPECT_GE(wide.sizeHint().width(),
              wide.fontMetrics().horizontalAdvance(wide.text())); // whole, overhanging
    // Title pixel sizes follow the button size: 15 for the default, 13 for 80, and 15 again for
    // 81.
    EXPECT_EQ(start->font().pixelSize(), 15);
    EXPECT_EQ(confirm->font().pixelSize(), 13);
    EXPECT_EQ(RoundButton::titleSize(81), 15);
    EXPECT_EQ(banner->link()->text(), QStringLiteral("Ayrıntılar →"));
    EXPECT_FALSE(plainBar->link()->isVisible());
    // The banner is laid out 26 pixels high.
    EXPECT_EQ(banner->height(), 26);
    // Clicking the link runs the action once through the captured counter.
    QTest::mouseClick(banner->link(), Qt::LeftButton);
    EXPECT_EQ(details, 1);
    EXPECT_EQ(untitled->titleLabel(), nullptr);
    // The untitled box's content starts 10 pixels from its top, with no title row above it.
    EXPECT_EQ(note->geometry().top(), 10); // no heading line above the content
    EXPECT_EQ(pause->height(), 30);
    EXPECT_EQ(twoLines->height(), 30);

    // Spies are attached to the disabled tile, job button and round button. None of them may emit
    // clicked.
    QSignalSpy tileClicks(tileList[1], &ToolTile::clicked);
    QSignalSpy pauseClicks(pause, &JobButton::clicked);
    QSignalSpy roundClicks(confirmOff, &RoundButton::clicked);
    QTest::mouseClick(tileList[1], Qt::LeftButton);
    QTest::mouseClick(pause, Qt::LeftButton);
    QTest::mouseClick(confirmOff, Qt::LeftButton);
    EXPECT_TRUE(tileClicks.isEmpty());
    EXPECT_TRUE(pauseClicks.isEmpty());
    EXPECT_TRUE(roundClicks.isEmpty());
    QSignalSpy frontClicks(front, &JobButton::clicked);
    // A click at the horizontal centre, 15 pixels down, lands on the button's empty middle, not on
    // its icon or text.
    QTest::mouseClick(front, Qt::LeftButton, {}, QPoint(front->width() / 2, 15));
    EXPECT_EQ(frontClicks.size(), 1); // the empty middle reacts too

    // The pressed looks are set once more just before the capture, after the clicks above.
    tileList[4]->setDown(true);
    cancel->setDown(true);
    stop->setDown(true);
    saveScreenshot(&window, QStringLiteral("controls.png"));
}

} // namespace
