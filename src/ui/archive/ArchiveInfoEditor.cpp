/*
 * Builds a window-modal sheet that shows an archived order's customer, company, phone and comment
 * as editable fields, with a paid box only while pricing is on, and writes them back through
 * AppState. The constructor copies the order and fills the fields once. save() first checks that
 * the order still exists in storage, then calls updateInfo; any thrown error becomes an alert
 * under the save-failed title. The sheet closes on Kaydet only when save() returns true, and
 * Return or Enter in a field triggers neither button.
 */
#include "ui/archive/ArchiveInfoEditor.h"

#include "app/AppState.h"
#include "model/AppError.h"
#include "store/Storage.h"
#include "ui/shell/Dialogs.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/FieldLabel.h"
#include "ui/controls/T.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 470;
constexpr int kPadding = 18;
constexpr int kLabelWidth = 100;

// The alert title, also used as the message prefix; saveFailure checks for it so that the prefix
// never appears twice.
const QString kSaveFailed = QStringLiteral("Kayıt yapılamadı");

QString saveFailure(const std::exception& e)
{
    const QString text = errorText(e);
    // An error text that already begins with the save-failed words is shown as it is; otherwise
    // e.g. "disk full" becomes "Kayıt yapılamadı: disk full".
    return text.startsWith(kSaveFailed) ? text : kSaveFailed + QStringLiteral(": ") + text;
}

} // namespace

ArchiveInfoEditor::ArchiveInfoEditor(AppState& state, const Order& order, QWidget* parent)
    : QDialog(parent), m_state(state), m_order(order)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Arşiv bilgileri · ") + order.id);
    setFixedWidth(kWidth);
    QPalette p = palette();
    p.setColor(QPalette::Window, T::group);
    setPalette(p);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(10);
    // SetFixedSize makes the sheet take its layout's size, so its height follows whether the paid
    // row exists.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel(QStringLiteral("Arşiv bilgileri · ") + order.id, this);
    title->setFont(T::font(14));
    column->addWidget(title);

    auto* help = new QLabel(QStringLiteral("Burada eski baskının kişi, firma ve satış bilgisini tamamlayabilirsiniz. "
                                           "Görüntüyü tekrar düzenlemek için Tekrar baskı oluşturun."),
                            this);
    help->setFont(T::font(11));
    help->setWordWrap(true);
    // A fixed width lets the wrapped help text work out its height; it is the sheet width less
    // both paddings, 470 − 36 = 434.
    help->setFixedWidth(kWidth - 2 * kPadding);
    column->addWidget(help);

    auto* form = new QGridLayout;
    form->setVerticalSpacing(8);
    auto addField = [&](const QString& label, const QString& value) {
        // Each call appends at the current row count, so the rows follow call order: customer in
        // row 0, then company, phone and comment.
        const int row = form->rowCount();
        auto* field = new QLineEdit(value, this);
        form->addWidget(new FieldLabel(label, kLabelWidth, this), row, 0);
        form->addWidget(field, row, 1);
        return field;
    };
    m_customer = addField(QStringLiteral("Kişi / Ad Soyad"), order.customer);
    m_company = addField(QStringLiteral("Firma"), order.company);
    m_phone = addField(QStringLiteral("Telefon"), order.phone);
    m_comment = addField(QStringLiteral("Comment"), order.comment);
    // Without pricing m_paid stays null, and save() then passes nullopt, leaving the stored paid
    // mark untouched.
    if (state.pricing()) {
        const int row = form->rowCount();
        m_paid = new QCheckBox(QStringLiteral("Ödendi"), this);
        m_paid->setChecked(order.paid);
        form->addWidget(new FieldLabel(QString(), kLabelWidth, this), row, 0);
        form->addWidget(m_paid, row, 1);
    }
    column->addLayout(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = ClassicButtonStyle::button(QStringLiteral("Close"), ButtonLook::classic, this);
    m_save = ClassicButtonStyle::button(QStringLiteral("Kaydet"), ButtonLook::classicBlue, this);
    // Neither button is a default or auto-default, so no button is pressed by Return;
    // keyPressEvent also consumes that key.
    for (QPushButton* b : {m_close, m_save}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // A save that returns false keeps the sheet open with the typed values.
        if (save())
            accept();
    });
}

bool ArchiveInfoEditor::save()
{
    try {
        // The order can disappear from the archive while the sheet is open; then nothing is
        // written and the sheet stays open.
        if (!m_state.storage().db().order(m_order.id)) {
            Dialogs::alert(kSaveFailed, QStringLiteral("Sipariş arşivde bulunamadı."));
            return false;
        }
        // With pricing off the mark is not on the sheet: the stored one stays.
        const std::optional<bool> paid = m_paid ? std::optional<bool>(m_paid->isChecked()) : std::nullopt;
        m_state.updateInfo(m_order.id, m_customer->text(), m_company->text(), m_phone->text(), m_comment->text(),
                           paid);
    } catch (const std::exception& e) {
        Dialogs::alert(kSaveFailed, saveFailure(e));
        return false;
    }
    return true;
}

void ArchiveInfoEditor::keyPressEvent(QKeyEvent* event)
{
    // Return in a field presses no button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Other keys, Escape included, keep QDialog's own handling.
    QDialog::keyPressEvent(event);
}
