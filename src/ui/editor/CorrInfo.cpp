/*
 * Shows three read-only lines about the draft order: the correction values, the order details and
 * whether the order fits, each text built by EditorText. refresh() rebuilds them on every order
 * change or profile change and colours the fit line in the stop colour when it does not fit.
 * paintEvent() paints the rounded panel behind the grid.
 */
#include "ui/editor/CorrInfo.h"

#include "app/AppState.h"
#include "app/EditorText.h"
#include "app/OrderDraft.h"
#include "ui/controls/T.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

CorrInfo::CorrInfo(AppState& state, OrderDraft& draft, QWidget* parent)
    : QWidget(parent), m_state(state), m_draft(draft)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    const auto label = [this](const QString& s) {
        auto* l = new QLabel(s, this);
        l->setFont(T::font(12));
        l->setFixedWidth(100);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    const auto value = [this] {
        auto* l = new QLabel(this);
        l->setFont(T::font(12));
        l->setTextFormat(Qt::PlainText);
        // The Ignored horizontal policy lets a long value shrink with the panel instead of
        // widening it; refresh() puts the full text in the tooltip.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        return l;
    };
    m_correction = value();
    m_order = value();
    m_fit = value();
    grid->addWidget(label(QStringLiteral("Corr. Value Info.:")), 0, 0);
    grid->addWidget(m_correction, 0, 1);
    grid->addWidget(label(QStringLiteral("Order Info.:")), 1, 0);
    grid->addWidget(m_order, 1, 1);
    // The third row gets an empty label so the fit text lines up under the other values.
    grid->addWidget(label(QString()), 2, 0);
    grid->addWidget(m_fit, 2, 1);
    grid->setColumnStretch(1, 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    connect(&draft, &OrderDraft::orderChanged, this, &CorrInfo::refresh);
    connect(&state, &AppState::profileChanged, this, &CorrInfo::refresh);
    refresh();
}

void CorrInfo::refresh()
{
    const Order& o = m_draft.order();
    m_correction->setText(EditorText::correctionText(o));
    m_order->setText(EditorText::orderText(o));
    const EditorText::Fit fit = EditorText::fitText(o, m_state.profile());
    m_fit->setText(fit.text);
    QPalette p = m_fit->palette();
    // The colour is set on every refresh, so the line returns to the normal text colour once the
    // order fits again.
    p.setColor(QPalette::WindowText, fit.fits ? T::text : T::stop);
    m_fit->setPalette(p);
    for (QLabel* l : {m_correction, m_order, m_fit})
        l->setToolTip(l->text());
}

void CorrInfo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    p.fillPath(shape, T::group);
}
