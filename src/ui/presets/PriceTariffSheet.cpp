/*
 * Edits the bulk tiers and package prices of a copy of one preset held in m_preset. Each row's
 * fields read and write that copy by the row's id, and adding or removing a row rebuilds both row
 * lists from the copy. "Tamam" runs Pricing::validate and, when it passes, hands the copy to the
 * done callback and accepts; "Close" rejects, and the copy goes with the dialog. The bottom line
 * shows either the validation problem or the shared message of a number field holding unusable
 * input.
 */
#include "ui/presets/PriceTariffSheet.h"

#include "app/AppState.h"
#include "model/Pricing.h"
#include "ui/controls/Box.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/IntField.h"
#include "ui/controls/NumberField.h"
#include "ui/controls/T.h"
#include "ui/presets/TariffRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label in the theme font at the given size.
QLabel* text(const QString& s, double size)
{
    auto* l = new QLabel(s);
    l->setFont(T::font(size));
    return l;
}

// Empties a layout of its rows.
void clear(QVBoxLayout* layout)
{
    // takeAt(0) until it returns null empties the layout; deleteLater keeps each widget alive
    // until control is back in the event loop, which matters when the click that started this came
    // from one of these widgets.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        // takeAt hands the item to the caller, so it must be freed here.
        delete item;
    }
}

// Returns a pointer into rows for the entry with this id, or nullptr; the pointer is only good
// until the list changes, so callers look it up again on each read or write.
template <typename Row>
Row* byId(QList<Row>& rows, const QUuid& id)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

PriceTariffSheet::PriceTariffSheet(AppState& state, const Preset& preset, std::function<void(const Preset&)> done,
                                   QWidget* parent)
    : QDialog(parent), m_state(state), m_preset(preset), m_done(std::move(done))
{
    setWindowTitle(QStringLiteral("Fiyat tarifesi"));
    // WindowModal blocks input to the parent window only.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(760);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, T::bg);
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(10);
    // SetFixedSize makes the dialog resize to its content as rows come and go.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(text(QStringLiteral("Fiyat tarifesi · ") + m_preset.name, 14));

    // Builds one titled box: caption, an empty row layout and an add button bound to fn; rows is
    // taken by reference so m_tiers and m_packages are set here.
    auto box = [&](const QString& title, QLabel* caption, QVBoxLayout*& rows, const QString& add,
                   void (PriceTariffSheet::*fn)()) {
        auto* inner = new QVBoxLayout;
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(6);
        inner->addWidget(caption);
        rows = new QVBoxLayout;
        rows->setSpacing(4);
        inner->addLayout(rows);
        auto* button = ClassicButtonStyle::button(add);
        connect(button, &QPushButton::clicked, this, fn);
        inner->addWidget(button, 0, Qt::AlignLeft);
        return new Box(title, inner);
    };
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(14);
    m_caption = text(TariffRows::packageCaption(m_preset), 11);
    boxes->addWidget(box(QStringLiteral("Toplu baskı birim fiyatları"),
                         text(QStringLiteral("En az baskı adedi → birim fiyat (sayfa başı)"), 11), m_tiers,
                         QStringLiteral("Tarife satırı ekle"), &PriceTariffSheet::addTier),
                     1, Qt::AlignTop);
    boxes->addWidget(box(QStringLiteral("Biyometrik / vesikalık paket tarifesi"), m_caption, m_packages,
                         QStringLiteral("Paket satırı ekle"), &PriceTariffSheet::addPackage),
                     1, Qt::AlignTop);
    column->addLayout(boxes);

    auto* rule = text(QStringLiteral("Her adet yalnızca bir satırda olmalı; fiyat sıfır veya pozitif olmalı. Paket "
                                     "varsa sayfa fiyatı yerine paket kullanılır; listede olmayan adet için siparişte "
                                     "müşteri fiyatı girilir. Değişiklikler Register / Modify ile kaydedilir; eski "
                                     "siparişlerin fiyatı değişmez."),
                      11);
    rule->setWordWrap(true);
    // 760 less the 18 px margin on each side, so the wrapped rule spans the dialog's inner width.
    rule->setFixedWidth(760 - 36);
    column->addWidget(rule);

    auto* bottom = new QHBoxLayout;
    m_message = text(QString(), 12);
    m_message->setWordWrap(true);
    QPalette stop = m_message->palette();
    stop.setColor(QPalette::WindowText, T::stop);
    m_message->setPalette(stop);
    bottom->addWidget(m_message, 1);
    auto* close = ClassicButtonStyle::button(QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok = ClassicButtonStyle::button(QStringLiteral("Tamam"), ButtonLook::classicBlue);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &PriceTariffSheet::confirm);
    bottom->addWidget(close);
    bottom->addWidget(ok);
    column->addLayout(bottom);
    // Fills both row lists only now, after the box lambda has set m_tiers and m_packages.
    rebuild();
}

QString PriceTariffSheet::message() const { return m_message->text(); }

void PriceTariffSheet::setMessage(const QString& text) { m_message->setText(text); }

void PriceTariffSheet::rebuild()
{
    // Both lists are rebuilt from the copy each time, so the widgets always match m_preset.
    clear(m_tiers);
    clear(m_packages);
    for (const PriceTier& t : m_preset.tiers)
        m_tiers->addWidget(tierRow(t));
    for (const PackagePrice& p : m_preset.packages)
        m_packages->addWidget(packageRow(p));
}

// Lays out one editable row: count, arrow, amount, currency and a "Sil" button; remove deletes
// this row's entry from the copy and rebuild() then redraws both lists.
QWidget* PriceTariffSheet::row(NumberField* count, const QString& arrow, NumberField* amount, std::function<void()> remove)
{
    auto* w = new QWidget;
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(count);
    line->addWidget(text(arrow, 12));
    line->addWidget(amount);
    line->addWidget(text(m_state.currency(), 12));
    auto* remover = ClassicButtonStyle::button(QStringLiteral("Sil"));
    // The old rows are deleted later, so this button outlives its click.
    connect(remover, &QPushButton::clicked, this, [this, remove] {
        remove();
        rebuild();
    });
    line->addWidget(remover);
    line->addStretch();
    // Both fields share the one message line; on a return to usable input it is cleared only while
    // it still shows the unusable-number text, so a validation problem from confirm() stays.
    for (NumberField* field : {count, amount})
        connect(field, &NumberField::unusableChanged, this, [this](bool unusable) {
            if (unusable)
                setMessage(NumberField::unusableMessage());
            else if (message() == NumberField::unusableMessage())
                setMessage(QString());
        });
    return w;
}

QWidget* PriceTariffSheet::tierRow(const PriceTier& tier)
{
    // The fields capture the id, not a pointer; a row no longer in the copy reads 0 and ignores
    // writes.
    const QUuid id = tier.id;
    auto* count = new IntField({[this, id] { auto* t = byId(m_preset.tiers, id); return t ? t->minQty : 0; },
                                [this, id](qint64 v) { if (auto* t = byId(m_preset.tiers, id)) t->minQty = v; }},
                               54);
    auto* amount = new NumberField({[this, id] { auto* t = byId(m_preset.tiers, id); return t ? t->unitPrice : 0.0; },
                                    [this, id](double v) { if (auto* t = byId(m_preset.tiers, id)) t->unitPrice = v; }},
                                   70);
    // removeIf on the id deletes only this tier.
    return row(count, QStringLiteral("+ →"), amount,
               [this, id] { m_preset.tiers.removeIf([id](const PriceTier& t) { return t.id == id; }); });
}

QWidget* PriceTariffSheet::packageRow(const PackagePrice& package)
{
    const QUuid id = package.id;
    auto* count = new IntField({[this, id] { auto* p = byId(m_preset.packages, id); return p ? p->photos : 0; },
                                [this, id](qint64 v) { if (auto* p = byId(m_preset.packages, id)) p->photos = v; }},
                               54);
    auto* amount = new NumberField({[this, id] { auto* p = byId(m_preset.packages, id); return p ? p->total : 0.0; },
                                    [this, id](double v) { if (auto* p = byId(m_preset.packages, id)) p->total = v; }},
                                   70);
    return row(count, QStringLiteral("adet →"), amount,
               [this, id] { m_preset.packages.removeIf([id](const PackagePrice& p) { return p.id == id; }); });
}

// The new tier sits 10 above the largest minimum at the preset's price; rebuild() shows it.
void PriceTariffSheet::addTier()
{
    m_preset.tiers.append(TariffRows::nextTier(m_preset));
    rebuild();
}

// The new package sits one sheet's photos above the largest package, at a total of 0.
void PriceTariffSheet::addPackage()
{
    m_preset.packages.append(TariffRows::nextPackage(m_preset));
    rebuild();
}

void PriceTariffSheet::confirm()
{
    // validate returns a problem text when the tariff fails; then the dialog stays open with the
    // message and the callback is not called.
    if (auto problem = Pricing::validate(m_preset)) {
        setMessage(*problem);
        return;
    }
    // m_done may be empty; a valid tariff closes the dialog either way.
    if (m_done)
        m_done(m_preset);
    accept();
}
