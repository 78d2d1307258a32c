/*
 * Stacks boxes in one column, adding each one just above a trailing stretch that holds them at the
 * top of the page.
 */
#include "ui/settings/SettingsPage.h"

#include "ui/controls/Box.h"

#include <QVBoxLayout>

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent), m_boxes(new QVBoxLayout(this))
{
    m_boxes->setContentsMargins(0, 0, 0, 0);
    m_boxes->setSpacing(10);
    // This stretch stays the last item, because addBox inserts at count() - 1, which keeps it
    // below every box.
    m_boxes->addStretch(1);
}

QVBoxLayout* SettingsPage::addBox(const std::optional<QString>& title, int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    // Above the closing stretch.
    m_boxes->insertWidget(m_boxes->count() - 1, new Box(title, column));
    return column;
}
