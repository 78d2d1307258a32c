/*
 * Builds the order editor's command bar as two rows: the first holds the commands, the view
 * choice, paging, verify and a progress label; the second holds the colour-adjustment buttons. The
 * editor pushes its state in through setView, which only sets visibility and enabled state, and
 * through setProgress for its busy text. Clicks reach the editor through the button accessors,
 * except the page-size combo, whose choice is re-emitted as perPageChosen with the count stored in
 * the item.
 */
#include "ui/editor/EditorBottomBar.h"

#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/T.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creates a label in the given point size, with its text colour set through the palette's
// WindowText role.
QLabel* text(const QString& s, double size, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(s, parent);
    l->setFont(T::font(size));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

EditorBottomBar::EditorBottomBar(QWidget* parent) : QWidget(parent)
{
    const auto button = [this](const QString& t) {
        return ClassicButtonStyle::button(t, ButtonLook::classic, this);
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(6);
    m_close = button(QStringLiteral("Close"));
    m_help = button(QStringLiteral("Help"));
    m_save = button(QStringLiteral("Taslak kaydet"));
    m_settings = button(QStringLiteral("Order Settings"));
    m_register = button(QStringLiteral("Register Image"));
    m_view = text(QStringLiteral("Görünüm"), 12, T::text, this);
    m_perPage = new QComboBox(this);
    m_perPage->setFixedWidth(110);
    m_perPage->setFont(T::font(12));
    // Each entry stores its count as item data, which both the activated handler and setView's
    // findData look up.
    for (int n : {1, 4, 6})
        m_perPage->addItem(QString::number(n) + QStringLiteral(" fotoğraf"), n);
    // activated fires only on the operator's own choice, not on setCurrentIndex from setView, so
    // the editor is never told of a change it made itself.
    connect(m_perPage, &QComboBox::activated, this,
            [this](int i) { Q_EMIT perPageChosen(m_perPage->itemData(i).toLongLong()); });
    m_previous = button(QStringLiteral("◀"));
    m_next = button(QStringLiteral("▶"));
    m_hint = text(QStringLiteral("Verify için önce Register Image ile fotoğraf ekleyin"), 11.5, T::sub, this);
    m_verify = button(QStringLiteral("Verify Image →"));
    m_progress = text(QString(), 11.5, T::accent, this);
    // A narrow window cuts the end of the text rather than growing.
    m_progress->setMinimumWidth(1);
    m_progress->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_help),
                       static_cast<QWidget*>(m_save), static_cast<QWidget*>(m_settings),
                       static_cast<QWidget*>(m_register), static_cast<QWidget*>(m_progress)})
        row1->addWidget(w);
    // The stretch pushes the view, paging and verify controls to the right-hand end of the row.
    row1->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(m_view), static_cast<QWidget*>(m_perPage),
                       static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_hint), static_cast<QWidget*>(m_verify)})
        row1->addWidget(w);
    column->addLayout(row1);

    m_row2 = new QWidget(this);
    auto* row2 = new QHBoxLayout(m_row2);
    row2->setContentsMargins(0, 0, 0, 0);
    row2->setSpacing(6);
    row2->addWidget(text(QStringLiteral("Y M C D · Sol tık + / Sağ tık − / N nötr"), 11, T::text, m_row2));
    row2->addStretch(1);
    m_autoOn = ClassicButtonStyle::button(QStringLiteral("Güvenli otomatik renk: tümüne aç"), ButtonLook::classic, m_row2);
    m_autoOff = ClassicButtonStyle::button(QStringLiteral("Tümünde kapat"), ButtonLook::classic, m_row2);
    m_applyAll = ClassicButtonStyle::button(QStringLiteral("Ayarları tümüne uygula"), ButtonLook::classic, m_row2);
    row2->addWidget(m_autoOn);
    row2->addWidget(m_autoOff);
    row2->addWidget(m_applyAll);
    column->addWidget(m_row2);
}

void EditorBottomBar::setView(const View& v)
{
    m_save->setEnabled(v.editable);
    m_settings->setVisible(v.verify);
    m_register->setVisible(v.verify);
    m_register->setEnabled(v.editable);
    for (QWidget* w : {static_cast<QWidget*>(m_view), static_cast<QWidget*>(m_perPage),
                       static_cast<QWidget*>(m_previous), static_cast<QWidget*>(m_next)})
        w->setVisible(v.verify);
    // A page size other than 1, 4 or 6 gives -1 here, and the combo keeps its current entry.
    const int choice = m_perPage->findData(v.perPage);
    if (choice >= 0)
        m_perPage->setCurrentIndex(choice);
    // Page is zero-based: with pageCount 1 both arrows are disabled; on page 2 of pageCount 3,
    // next is disabled because 2 < 2 fails.
    m_previous->setEnabled(v.page > 0);
    m_next->setEnabled(v.page < v.pageCount - 1);
    // The hint shows only on the settings side while the order has no photos, which is exactly
    // when the verify button is disabled.
    m_hint->setVisible(!v.verify && !v.hasPhotos);
    m_verify->setVisible(!v.verify);
    m_verify->setEnabled(v.hasPhotos);
    // The colour row belongs to verify mode and is disabled as a whole when the order may not be
    // edited.
    m_row2->setVisible(v.verify);
    m_row2->setEnabled(v.editable);
}

void EditorBottomBar::setProgress(const QString& text)
{
    m_progress->setText(text);
    m_progress->setToolTip(text);
    m_progress->setVisible(!text.isEmpty());
}

void EditorBottomBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Fills the bar as a rounded panel in the group colour, with no outline.
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(shape, T::group);
}
