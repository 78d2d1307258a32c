/*
 * Builds a fixed About panel that stacks, from top to bottom, the application window icon (only
 * when one is set), the program name, a version line with the build CPU architecture, a
 * description, two update buttons with a status line, and a trademark notice. Only the install
 * button and the status label are kept as members, because they are the only parts that change
 * later. refresh() sets them from AppState once at the end of construction. It runs again whenever
 * the state signals a change to the offered update or to the update status text.
 */
#include "ui/settings/AboutView.h"

#include "app/AppState.h"
#include "app/AppVersion.h"
#include "ui/controls/ClassicButtonStyle.h"
#include "ui/controls/WindowText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {

// Centres a label horizontally and pins it to the top of its cell. The margin insets both sides
// equally, so wrapped text does not run to the panel's edges; the description and the notice use
// 30. It returns the same label so the call can nest inside addWidget.
QLabel* centred(QLabel* label, int margin = 0)
{
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setContentsMargins(margin, 0, margin, 0);
    return label;
}

} // namespace

AboutView::AboutView(AppState& state, QWidget* parent) : QWidget(parent), m_s(state)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        auto* image = new QLabel;
        image->setObjectName(QStringLiteral("icon"));
        // Asks for 100 by 100 logical pixels at the widget's device pixel ratio, so on a 2.0
        // screen the icon is drawn from a 200 by 200 pixmap and stays sharp.
        image->setPixmap(icon.pixmap(QSize(100, 100), devicePixelRatioF()));
        image->setAlignment(Qt::AlignHCenter);
        layout->addWidget(image);
    }
    layout->addWidget(centred(windowText(QStringLiteral("Kirimat"), 18, T::text, T::Weight::semibold)));
    layout->addWidget(centred(windowText(QStringLiteral("Sürüm ") + appVersion() + QStringLiteral(" · ")
                                         + QSysInfo::buildCpuArchitecture() + QStringLiteral(" · Linux"))));
    layout->addWidget(centred(windowText(QStringLiteral("Epson SureLab SL-D700 için bilgisayarda sipariş, renk "
                                                        "düzeltme, baskı kuyruğu ve kalıcı arşiv."),
                                         12, T::text, T::Weight::regular, true),
                              30));

    QPushButton* check = ClassicButtonStyle::button(QStringLiteral("Güncellemeleri denetle"));
    m_install = ClassicButtonStyle::button(QStringLiteral("Şimdi güncelle"), ButtonLook::classicBlue);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(check);
    buttons->addWidget(m_install);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_status = centred(windowText(QString(), 12, T::text, T::Weight::regular, true));
    layout->addWidget(m_status);

    auto* divider = new QHBoxLayout;
    divider->setContentsMargins(40, 0, 40, 0);
    divider->addWidget(dividerLine());
    layout->addLayout(divider);
    layout->addWidget(centred(windowText(QStringLiteral("Epson, SureLab ve SL-D700, Seiko Epson Corporation'ın ticari "
                                                        "markalarıdır. Bu program Epson ürünü değildir ve Epson ile "
                                                        "bağlantılı değildir."),
                                         10.5, T::text, T::Weight::regular, true),
                              30));
    layout->addStretch(1);

    connect(check, &QPushButton::clicked, this, [this] { m_s.checkUpdates(true); });
    connect(m_install, &QPushButton::clicked, this, [this] { m_s.installUpdate(); });
    // Two signals lead to the same refresh, so a change to either the update or the status text
    // redraws both the button and the label.
    connect(&m_s, &AppState::updateChanged, this, &AboutView::refresh);
    connect(&m_s, &AppState::updateStatusChanged, this, &AboutView::refresh);
    // Sets the first visibility before any signal arrives; without it the install button would
    // stay visible until the state changed.
    refresh();
}

void AboutView::refresh()
{
    // The install button shows only while the state holds an update value. The status label is
    // hidden when its text is empty, so an empty status takes no row or spacing in the layout.
    m_install->setVisible(m_s.update().has_value());
    m_status->setText(m_s.updateStatus());
    m_status->setVisible(!m_s.updateStatus().isEmpty());
}
