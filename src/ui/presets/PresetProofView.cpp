/*
 * Paints the preset editor's preview in one of three ways, tried in order: the rendered sample
 * image if the editor state holds one, else the page rectangle of the roll layout, else a warning
 * naming the loaded roll width. It keeps no picture of its own and repaints whenever the sample,
 * the draft or the app settings change, so each paint reads the state afresh.
 */
#include "ui/presets/PresetProofView.h"

#include "app/AppState.h"
#include "model/TextHelpers.h"
#include "ui/presets/PresetEditorState.h"
#include "ui/controls/T.h"

#include <QPainter>

PresetProofView::PresetProofView(PresetEditorState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumHeight(120);
    // qOverload picks the argument-free update(), since QWidget::update is overloaded and the
    // connection needs one exact target.
    connect(&state, &PresetEditorState::sampleChanged, this, qOverload<>(&QWidget::update));
    connect(&state, &PresetEditorState::draftChanged, this, qOverload<>(&QWidget::update));
    connect(&state.app(), &AppState::settingsChanged, this, qOverload<>(&QWidget::update));
}

QString PresetProofView::rollWarning(double roll)
{
    return QStringLiteral("Bu preset takılı ") + fmtMM(roll) + QStringLiteral(" mm ruloya uymuyor.");
}

void PresetProofView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), colorFromHex(0xB4B9BF));
    p.setFont(T::font(12));

    // Scales content into area with its aspect kept and centres it there; a 400×300 content in a
    // 200×200 area becomes 200×150, placed 25 px down from the area's top.
    const auto fitted = [](QSizeF content, QRectF area) {
        const QSizeF s = content.scaled(area.size(), Qt::KeepAspectRatio);
        return QRectF(area.center().x() - s.width() / 2, area.center().y() - s.height() / 2, s.width(), s.height());
    };

    if (const auto& sample = m_state.sample()) {
        const QRectF target = fitted(sample->size(), QRectF(rect()).adjusted(8, 8, -8, -8));
        // Two translucent fills, 2 px and then 1 px outside the target, stack into a soft shadow
        // edge; the image drawn next covers their inner part.
        for (int i = 2; i >= 1; --i)
            p.fillRect(target.adjusted(-i, -i, i, i), QColor(0, 0, 0, 28));
        p.drawImage(target, *sample);
        return;
    }
    if (const auto layout = m_state.rollLayout()) {
        // Without a sample only the page's aspect ratio matters: pageW and pageH are scaled into a
        // 20 px inset and shown as a plain green shape.
        const QRectF shape = fitted(QSizeF(layout->pageW, layout->pageH), QRectF(rect()).adjusted(20, 20, -20, -20));
        p.fillRect(shape, colorFromHex(0xC9E4BE));
        p.setPen(T::text);
        p.drawText(shape, Qt::AlignCenter, QStringLiteral("Görüntü alanı"));
        return;
    }
    // Reached only when there is neither a sample nor a layout; word wrap lets the warning fit a
    // narrow view.
    p.setPen(T::stop);
    p.drawText(QRectF(rect()).adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
               rollWarning(m_state.app().settings().rollWidth));
}
