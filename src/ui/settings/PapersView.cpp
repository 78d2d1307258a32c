/*
 * Builds the printers-and-papers window: a printer list box and a paper-size box below it, both
 * rebuilt from AppState. Choosing a printer, adding a custom paper or removing one copies the live
 * settings, changes one field, sets them back and saves through Dialogs::guarded. The constructor
 * connects printersChanged, profileChanged and settingsChanged to rebuildPrinters and
 * rebuildPapers, which clear their layouts and recreate the rows. For a roll printer the paper
 * list is hidden and a width sentence is shown instead. printerRows and paperRows return texts
 * recorded while the rows were built.
 */
#include "ui/settings/PapersView.h"

#include "app/AppState.h"
#include "app/CustomPaper.h"
#include "model/TextHelpers.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/NumberField.h"
#include "ui/controls/WindowText.h"
#include "ui/shell/Windows.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A frame of rows on the field colour, outlined in T::line.
class RowList : public QWidget {
public:
    RowList()
    {
        setAutoFillBackground(false);
        m_rows = new QVBoxLayout(this);
        // The 1 px margin keeps the rows inside the outline that paintEvent draws on the widget's
        // edge.
        m_rows->setContentsMargins(1, 1, 1, 1);
        m_rows->setSpacing(0);
    }
    QVBoxLayout* rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), T::field);
        p.setPen(QPen(T::line, 1));
        // Shrinking the rectangle by half a pixel on each side puts the 1 px pen on whole pixels
        // along the border instead of splitting it across two.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QVBoxLayout* m_rows;
};

// One selectable printer: radio mark, name, kind; a click anywhere selects.
class PrinterRow : public QWidget {
public:
    // The 28 px left margin leaves room for the radio ring painted at x 9 to 21. m_text joins
    // name, kind and 1 or 0 with '|'; for example, an unselected row with an empty kind gives
    // "name||0".
    PrinterRow(const QString& name, const QString& kind, bool selected, std::function<void()> action)
        : m_selected(selected), m_action(std::move(action))
    {
        setObjectName(QStringLiteral("printer:") + name);
        setFixedHeight(26);
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(28, 0, 8, 0);
        row->setSpacing(8);
        row->addWidget(windowText(name, 12));
        row->addStretch(1);
        row->addWidget(windowText(kind, 11.5, T::sub));
        m_text = name + QLatin1Char('|') + kind + QLatin1Char('|') + (selected ? QStringLiteral("1") : QStringLiteral("0"));
    }
    const QString& text() const { return m_text; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Only a left press fires, and only when an action was given; other buttons do nothing.
        if (e->button() == Qt::LeftButton && m_action)
            m_action();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 12 px ring is centred vertically; at the fixed height of 26 it spans y 7 to 19. The
        // selected fill is the same ring inset by 3, a 6 px dot.
        const QRectF ring(9, height() / 2.0 - 6, 12, 12);
        p.setPen(QPen(m_selected ? T::accent : T::sub, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(T::accent);
            p.drawEllipse(ring.adjusted(3, 3, -3, -3));
        }
    }

private:
    bool m_selected;
    std::function<void()> m_action;
    QString m_text;
};

// Builds one 26 px paper row and, as a side effect, appends "label|size|origin" to texts. Only
// removable rows get a delete button wired to remove; origin marks each row as hand-added or from
// the driver.
QWidget* paperRow(const PaperSize& paper, bool removable, std::function<void()> remove, QStringList& texts)
{
    auto* w = new QWidget;
    w->setFixedHeight(26);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    QLabel* label = windowText(paper.label, 12);
    label->setFixedWidth(200);
    row->addWidget(label);
    row->addWidget(windowText(paper.sizeText(), 12));
    row->addStretch(1);
    const QString origin = removable ? QStringLiteral("elle eklendi") : QStringLiteral("sürücüden");
    row->addWidget(windowText(origin, 11, T::sub));
    if (removable) {
        QPushButton* del = ClassicButtonStyle::button(QStringLiteral("Sil"));
        // The button itself is the connection's context object, so the remove lambda is
        // disconnected when the button is destroyed.
        QObject::connect(del, &QPushButton::clicked, del, std::move(remove));
        row->addWidget(del);
    }
    texts << paper.label + QLatin1Char('|') + paper.sizeText() + QLatin1Char('|') + origin;
    return w;
}

void clear(QVBoxLayout* layout)
{
    // Items are taken from index 0 until the layout is empty. Stretch items have no widget and are
    // only deleted.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later: the row's own click may be what rebuilds the list.
            w->hide();
            w->deleteLater();
        }
        // Deleting the layout item does not delete its widget; the widget is freed by the
        // deleteLater above.
        delete item;
    }
}

// Lists the printer kind's roll widths, each formatted by fmtMM and joined with " / ", inside a
// fixed sentence.
QString rollText(const PrinterKind& kind)
{
    QStringList widths;
    for (double w : kind.rollWidths())
        widths << fmtMM(w);
    return QStringLiteral("Rulo yazıcısı: kâğıt eni takılı rulodan (") + widths.join(QStringLiteral(" / "))
           + QStringLiteral(" mm), boyu presetten gelir. Ölçüler Settings → Edit Preset'ten yönetilir.");
}

} // namespace

PapersView::PapersView(AppState& state, QWidget* parent) : QWidget(parent), m_s(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    // Printers.
    auto* printers = new QVBoxLayout;
    printers->setSpacing(8);
    printers->addWidget(windowText(QStringLiteral("Program tanınan rulo yazıcılarını (Epson SL-D700 / D800 / D1000 / "
                                                  "D500, Fujifilm Frontier DE100 / DX100) kendisi bulur. Normal (sayfa) "
                                                  "yazıcıyı bir kez seçmeniz yeterli; kâğıt ölçüleri sürücüsünden "
                                                  "okunur."),
                                   11.5, T::text, T::Weight::regular, true));
    auto* list = new RowList;
    m_printerList = list->rows();
    printers->addWidget(list);
    QPushButton* addPrinter = ClassicButtonStyle::button(QStringLiteral("Yazıcı ekle…"));
    QPushButton* reload = ClassicButtonStyle::button(QStringLiteral("Listeyi yenile"));
    m_selected = windowText(QString(), 12);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(addPrinter);
    buttons->addWidget(reload);
    buttons->addStretch(1);
    buttons->addWidget(m_selected);
    printers->addLayout(buttons);
    printers->addWidget(windowText(QStringLiteral("Yazıcı ekle, Linux'un Yazıcılar ve Tarayıcılar ayarını açar. "
                                                  "Yazıcıyı orada ekledikten sonra Listeyi yenile'ye basın."),
                                   11, T::sub, T::Weight::regular, true));
    auto* printerBox = new Box(QStringLiteral("Yazıcılar"), printers);
    // The printer box keeps its preferred height at most. The paper box below is Expanding and
    // added with stretch 1, so it takes all the extra height.
    printerBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(printerBox);
    // Looks for the printer-setup program on PATH. If it is not found or fails to start, the local
    // print server's admin page on port 631 is opened in the browser instead.
    connect(addPrinter, &QPushButton::clicked, this, [] {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
        if (tool.isEmpty() || !Dialogs::startProgram(tool))
            Dialogs::openUrl(QUrl(QStringLiteral("http://localhost:631/admin")));
    });
    connect(reload, &QPushButton::clicked, this, [this] { m_s.refreshPrinter(true); });

    // Papers.
    auto* papers = new QVBoxLayout;
    papers->setContentsMargins(0, 0, 0, 0);
    papers->setSpacing(8);
    m_rollText = windowText(QString(), 12, T::text, T::Weight::regular, true);
    papers->addWidget(m_rollText);
    m_sheet = new QWidget;
    auto* sheet = new QVBoxLayout(m_sheet);
    sheet->setContentsMargins(0, 0, 0, 0);
    sheet->setSpacing(8);
    auto* paperFrame = new RowList;
    auto* paperContent = new QWidget;
    m_paperList = new QVBoxLayout(paperContent);
    m_paperList->setContentsMargins(0, 0, 0, 0);
    m_paperList->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(paperContent);
    scroll->viewport()->setAutoFillBackground(false);
    paperContent->setAutoFillBackground(false);
    // The minimum height keeps a few paper rows visible even when the window is short.
    scroll->setMinimumHeight(140);
    paperFrame->rows()->addWidget(scroll);
    sheet->addWidget(paperFrame, 1);
    m_noDriverPapers = windowText(QStringLiteral("Sürücüden kâğıt ölçüsü okunamadı; aşağıdan elle ekleyin."), 11.5,
                                  T::stop);
    sheet->addWidget(m_noDriverPapers);

    auto* newRow = new QHBoxLayout;
    newRow->setSpacing(8);
    newRow->addWidget(windowText(QStringLiteral("Yeni ölçü:"), 12));
    m_nameField = new QLineEdit;
    m_nameField->setFixedWidth(130);
    m_nameField->setPlaceholderText(QStringLiteral("Ad (ör. 13x18)"));
    // textEdited fires only for the user's typing, not for programmatic clear(), so add() resets
    // m_name and the field separately.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& t) { m_name = t; });
    newRow->addWidget(m_nameField);
    // The width and height fields are bound to m_w and m_h, which start at 102 and 152 and are
    // read by add() and updateAddButton().
    m_wField = new NumberField(Binding<double>::of(m_w), 60);
    newRow->addWidget(m_wField);
    newRow->addWidget(windowText(QStringLiteral("×"), 12));
    m_hField = new NumberField(Binding<double>::of(m_h), 60);
    newRow->addWidget(m_hField);
    newRow->addWidget(windowText(QStringLiteral("mm"), 12));
    m_borderlessBox = new QCheckBox(QStringLiteral("Kenarsız"));
    m_borderlessBox->setFont(T::font(12));
    connect(m_borderlessBox, &QCheckBox::toggled, this, [this](bool on) { m_borderless = on; });
    newRow->addWidget(m_borderlessBox);
    m_addButton = ClassicButtonStyle::button(QStringLiteral("Ekle"), ButtonLook::classicBlue);
    connect(m_addButton, &QPushButton::clicked, this, &PapersView::add);
    newRow->addWidget(m_addButton);
    newRow->addStretch(1);
    sheet->addLayout(newRow);
    m_range = windowText(QStringLiteral("Genişlik 50–330 mm, yükseklik 50–1000 mm arasında olmalı."), 11.5, T::stop);
    sheet->addWidget(m_range);
    // Each edit re-checks the size, which enables or disables Ekle and shows or hides the range
    // warning. The call at the end of the constructor does the same for the defaults.
    connect(m_wField, &NumberField::edited, this, &PapersView::updateAddButton);
    connect(m_hField, &NumberField::edited, this, &PapersView::updateAddButton);
    sheet->addWidget(windowText(QStringLiteral("Siparişte kâğıt otomatik seçilir: presetle aynı ölçü varsa o (kenarsız "
                                               "preset için kenarsız), yoksa presetin sığdığı en küçük kâğıt; fotoğraf "
                                               "kâğıda ortalanır. Ana ekrandaki Kâğıt menüsünden sabit bir kâğıt da "
                                               "seçebilirsiniz."),
                                11, T::sub, T::Weight::regular, true));
    papers->addWidget(m_sheet, 1);
    auto* paperHolder = new QWidget;
    paperHolder->setLayout(papers);
    m_paperBox = new Box(QString(), paperHolder);
    m_paperBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(m_paperBox, 1);

    QPushButton* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [] { Windows::close(QStringLiteral("papers")); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(&m_s, &AppState::printersChanged, this, &PapersView::rebuildPrinters);
    connect(&m_s, &AppState::profileChanged, this, [this] {
        rebuildPrinters();
        rebuildPapers();
    });
    connect(&m_s, &AppState::settingsChanged, this, [this] {
        rebuildPrinters();
        rebuildPapers();
    });
    // The initial builds fill both lists before any signal arrives.
    rebuildPrinters();
    rebuildPapers();
    updateAddButton();
}

void PapersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program itself requests trigger a printer refresh; spontaneous shows from the
    // window system, such as restoring a minimised window, do not.
    if (!event->spontaneous())
        m_s.refreshPrinter(true);
}

// An empty queue stands for the automatic choice, which the first printer row passes. The settings
// are replaced in memory before the save, so they stay changed even if the save fails and the
// guarded error is shown.
void PapersView::select(const QString& queue)
{
    AppSettings s = m_s.settings();
    s.printerQueue = queue;
    m_s.setSettings(s);
    Dialogs::guarded(QStringLiteral("Kaydedilemedi"), [this] { m_s.saveSettings(); });
    m_s.refreshPrinter(true);
}

void PapersView::add()
{
    // A size that fails the check is dropped silently. The button is already disabled in that
    // case, but add() is public and can be called directly.
    if (!CustomPaper::acceptable(m_w, m_h))
        return;
    AppSettings s = m_s.settings();
    s.customPapers = CustomPaper::added(s.customPapers, CustomPaper::make(m_name, m_w, m_h, m_borderless));
    m_s.setSettings(s);
    Dialogs::guarded(QStringLiteral("Kaydedilemedi"), [this] { m_s.saveSettings(); });
    // Only the name is reset after adding; width, height and the borderless box keep their values
    // for the next entry.
    m_name.clear();
    m_nameField->clear();
}

void PapersView::updateAddButton()
{
    const bool ok = CustomPaper::acceptable(m_w, m_h);
    m_addButton->setEnabled(ok);
    m_range->setVisible(!ok);
}

void PapersView::rebuildPrinters()
{
    clear(m_printerList);
    const AppSettings& settings = m_s.settings();
    const PrinterProfile& profile = m_s.profile();
    // The automatic row always comes first and is marked selected when no queue is stored in the
    // settings.
    m_printerList->addWidget(new PrinterRow(QStringLiteral("Otomatik — tanınan rulo yazıcısını bul"), QString(),
                                            settings.printerQueue.isEmpty(), [this] { select(QString()); }));
    auto showRows = [](QVBoxLayout* layout) {
        // Shown now rather than at the next turn of the event loop.
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = layout->itemAt(i)->widget(); w && w->parentWidget() && w->parentWidget()->isVisible())
                w->show();
    };
    for (const PrinterInfo& p : m_s.printers()) {
        // The queue the active profile uses shows the profile's title; every other queue shows the
        // title of its own detected kind.
        const QString kind = p.name == profile.queue ? profile.title() : p.kind().title();
        const QString name = p.name;
        m_printerList->addWidget(
            new PrinterRow(name, kind, settings.printerQueue == name, [this, name] { select(name); }));
    }
    showRows(m_printerList);
    // The label follows the profile's queue rather than the stored setting, so under the automatic
    // choice it names the queue actually found.
    m_selected->setText(profile.queue.isEmpty()
                            ? QStringLiteral("Seçili: yok")
                            : QStringLiteral("Seçili: ") + profile.queue + QStringLiteral(" · ") + profile.title());
}

void PapersView::rebuildPapers()
{
    const PrinterProfile& profile = m_s.profile();
    m_paperBox->titleLabel()->setText(QStringLiteral("Kâğıt ölçüleri — ") + profile.title());
    const bool roll = profile.kind.isRoll();
    m_rollText->setVisible(roll);
    m_sheet->setVisible(!roll);
    // A roll printer returns before clearing, so rows from an earlier sheet build stay in the
    // hidden sheet. paperRows() returns nothing while the sheet is hidden.
    if (roll) {
        m_rollText->setText(rollText(profile.kind));
        return;
    }
    clear(m_paperList);
    QStringList texts;
    for (const PaperSize& p : profile.papers)
        m_paperList->addWidget(paperRow(p, false, {}, texts));
    for (const PaperSize& p : m_s.settings().customPapers) {
        const QString name = p.name;
        m_paperList->addWidget(paperRow(p, true,
                                        [this, name] {
                                            AppSettings s = m_s.settings();
                                            // The capture is by name, and removeIf drops every
                                            // hand-added paper with that name.
                                            s.customPapers.removeIf(
                                                [&](const PaperSize& x) { return x.name == name; });
                                            m_s.setSettings(s);
                                            Dialogs::guarded(QStringLiteral("Kaydedilemedi"),
                                                             [this] { m_s.saveSettings(); });
                                        },
                                        texts));
    }
    // The trailing stretch keeps the rows at the top of the scroll area; the next clear() removes
    // it along with the rows.
    m_paperList->addStretch(1);
    for (int i = 0; i < m_paperList->count(); ++i)
        if (QWidget* w = m_paperList->itemAt(i)->widget(); w && m_paperList->parentWidget()->isVisible())
            w->show();
    // The warning shows only when the driver supplied no papers.
    m_noDriverPapers->setVisible(profile.papers.isEmpty());
    // The row texts are stored as a property on the content widget, and paperRows() reads them
    // back from there.
    m_paperList->parentWidget()->setProperty("rows", texts);
}

QStringList PapersView::printerRows() const
{
    QStringList out;
    for (int i = 0; i < m_printerList->count(); ++i)
        if (auto* row = dynamic_cast<PrinterRow*>(m_printerList->itemAt(i)->widget()))
            out << row->text();
    return out;
}

QStringList PapersView::paperRows() const
{
    if (m_sheet->isHidden())
        return {};
    return m_paperList->parentWidget()->property("rows").toStringList();
}
