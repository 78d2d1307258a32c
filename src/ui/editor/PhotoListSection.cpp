/*
 * Builds the photo section: a title row with the register button, a framed table driven by
 * PhotoTableModel, a drop zone laid over the table while the order has no photos, and a counts
 * line. The model supplies thumbnails and names. makeRowWidgets places a copies stepper and a
 * remove button as index widgets in each row's copies and remove columns when the model inserts
 * rows or resets. refresh, on each orderChanged, updates the counts, the drop zone and every row's
 * stepper. The drop zone and the button both emit registerRequested, and picking files is left to
 * whatever listens.
 */
#include "ui/editor/PhotoListSection.h"

#include "app/OrderDraft.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/CopiesControl.h"
#include "ui/editor/DropZone.h"
#include "ui/editor/PhotoTableModel.h"
#include "ui/controls/T.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Plain text format, so file names are shown literally.
QLabel* text(const QString& s, QWidget* parent)
{
    auto* l = new QLabel(s, parent);
    l->setFont(T::font(12));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

PhotoListSection::PhotoListSection(OrderDraft& draft, const Storage& storage, QWidget* parent)
    : QWidget(parent), m_draft(draft)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title = new QHBoxLayout;
    title->addWidget(text(QStringLiteral("Registered Images:"), this));
    title->addStretch(1);
    m_register = ClassicButtonStyle::button(QStringLiteral("Register Image"), ButtonLook::classic, this);
    title->addWidget(m_register);
    column->addLayout(title);

    // Palettes, not style sheets: a style sheet would reach every row's controls.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    frame->setAutoFillBackground(true);
    // Window fills the frame's background, through autoFill, and WindowText draws its box line in
    // the line colour.
    QPalette fp = frame->palette();
    fp.setColor(QPalette::Window, T::field);
    fp.setColor(QPalette::WindowText, T::line);
    frame->setPalette(fp);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->setSpacing(0);
    // A 22-high strip stands in for the table's own header, which is hidden below: "File Name" on
    // the left, "Copies" pushed right by the stretch.
    auto* header = new QWidget(frame);
    header->setFixedHeight(22);
    header->setAutoFillBackground(true);
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, T::header);
    hp.setColor(QPalette::WindowText, T::text); // the frame's line colour is no text colour
    header->setPalette(hp);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(6, 0, 6, 0);
    headerRow->addWidget(text(QStringLiteral("File Name"), header));
    headerRow->addStretch(1);
    headerRow->addWidget(text(QStringLiteral("Copies"), header));
    inside->addWidget(header);

    m_model = new PhotoTableModel(draft, storage, this);
    m_table = new QTableView(frame);
    m_table->setModel(m_model);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setShowGrid(false);
    // Both headers are hidden and rows are a fixed 46 high so a 40-high thumbnail fits. There is
    // no selection, focus or editing, because rows act only through their widgets.
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(46);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The 58 × 40 icon size matches the frame the model crops thumbnails to, so they are drawn
    // unscaled.
    m_table->setIconSize(QSize(58, 40));
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->setWordWrap(false);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->setMinimumHeight(80);
    m_table->setFont(T::font(12));
    // Fixed widths of 72 for the thumbnail, 110 for copies and 34 for remove, with the name column
    // stretching over the rest.
    QHeaderView* h = m_table->horizontalHeader();
    h->setSectionResizeMode(PhotoTableModel::thumbnail, QHeaderView::Fixed);
    h->resizeSection(PhotoTableModel::thumbnail, 72);
    h->setSectionResizeMode(PhotoTableModel::name, QHeaderView::Stretch);
    h->setSectionResizeMode(PhotoTableModel::copies, QHeaderView::Fixed);
    h->resizeSection(PhotoTableModel::copies, 110);
    h->setSectionResizeMode(PhotoTableModel::remove, QHeaderView::Fixed);
    h->resizeSection(PhotoTableModel::remove, 34);
    QPalette tp = m_table->palette();
    tp.setColor(QPalette::Base, T::field);
    tp.setColor(QPalette::Text, T::text);
    tp.setColor(QPalette::WindowText, T::text);
    m_table->setPalette(tp);
    inside->addWidget(m_table, 1);
    column->addWidget(frame, 1);

    // The drop zone is a child of the viewport so it covers exactly the list area. The event
    // filter keeps its size equal to the viewport's on every resize.
    m_drop = new DropZone(m_table->viewport());
    m_table->viewport()->installEventFilter(this);
    connect(m_drop, &DropZone::clicked, this, &PhotoListSection::registerRequested);
    connect(m_register, &QPushButton::clicked, this, &PhotoListSection::registerRequested);

    auto* counts = new QHBoxLayout;
    m_files = text(QString(), this);
    m_counts = text(QString(), this);
    counts->addWidget(m_files);
    counts->addStretch(1);
    counts->addWidget(m_counts);
    column->addLayout(counts);

    // An insertion gets widgets only for its new rows, so rows already shown keep theirs. After a
    // reset every row is given fresh widgets.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { makeRowWidgets(first, last); });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { makeRowWidgets(0, m_model->rowCount() - 1); });
    connect(&draft, &OrderDraft::orderChanged, this, &PhotoListSection::refresh);
    // Rows already present get their widgets now; with no photos last is -1 and the loop does not
    // run.
    makeRowWidgets(0, m_model->rowCount() - 1);
    refresh();
}

void PhotoListSection::makeRowWidgets(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        // The widgets capture the photo id, not the row, so they still act on the right photo
        // after rows are inserted or removed around them.
        const QUuid id = m_model->photoId(row);
        auto* copies = new CopiesControl(Binding<qint64>{[this, id] { return m_draft.copies(id); },
                                                         [this, id](qint64 v) { m_draft.setCopies(id, v); }});
        // The holder's stretch right-aligns the stepper with a 6-pixel right margin, under the
        // header's "Copies".
        auto* holder = new QWidget;
        auto* hl = new QHBoxLayout(holder);
        hl->setContentsMargins(0, 0, 6, 0);
        hl->addStretch(1);
        hl->addWidget(copies);
        m_table->setIndexWidget(m_model->index(row, PhotoTableModel::copies), holder);

        auto* remove = new QPushButton(QStringLiteral("×"));
        remove->setFlat(true);
        remove->setFont(T::font(16));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setToolTip(QStringLiteral("Kaldır"));
        QPalette rp = remove->palette();
        rp.setColor(QPalette::ButtonText, T::text);
        remove->setPalette(rp);
        // removePhoto changes the draft, and the model's follow then removes this row.
        connect(remove, &QPushButton::clicked, this, [this, id] { m_draft.removePhoto(id); });
        m_table->setIndexWidget(m_model->index(row, PhotoTableModel::remove), remove);
    }
}

void PhotoListSection::refresh()
{
    const Order& o = m_draft.order();
    // The files count is the number of photos. The copies count is the order's totalSheets.
    m_files->setText(QStringLiteral("Number of Registered Files: ") + QString::number(o.photos.size()));
    m_counts->setText(QStringLiteral("Number of Copies: ") + QString::number(o.totalSheets()));
    // The drop zone shows only while there are no photos. Its size is set again here as well as on
    // resize.
    m_drop->setVisible(o.photos.isEmpty());
    m_drop->setGeometry(m_table->viewport()->rect());
    // The steppers read the draft through their bindings and are not connected to orderChanged, so
    // each one present is refreshed here; rows without a holder are skipped.
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (QWidget* holder = m_table->indexWidget(m_model->index(row, PhotoTableModel::copies)))
            if (auto* copies = holder->findChild<CopiesControl*>())
                copies->refresh();
}

bool PhotoListSection::eventFilter(QObject* watched, QEvent* event)
{
    // Only viewport resizes are handled; every event is still passed on to the base filter.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize)
        m_drop->setGeometry(m_table->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}
