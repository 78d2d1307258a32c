#include "ui/main/MainWindow.h"

#include "app/AppState.h"
#include "ui/main/MainView.h"
#include "ui/shell/Windows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>

namespace {
QSettings userDefaults() { return QSettings(QStringLiteral("Kirimat"), QStringLiteral("Kirimat")); }
} // namespace

QString MainWindow::frameKey() { return QStringLiteral("AnaPencere"); }

MainWindow::MainWindow(AppState& state, QWidget* parent) : QMainWindow(parent), m_state(state)
{
    setWindowTitle(QStringLiteral("Kirimat"));
    Windows::paintBackground(this);
    setCentralWidget(new MainView(state, this));
}

MainWindow::~MainWindow()
{
    // A frame still settling when the program ends is kept all the same.
    if (m_frameSave)
        saveFrame();
}

void MainWindow::place()
{
    // The sizes are those of the contents; the menu bar comes on top.
    const int bar = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setMinimumSize(minimumContent.width(), minimumContent.height() + bar);
    resize(contentSize.width(), contentSize.height() + bar);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    const QByteArray saved = userDefaults().value(frameKey()).toByteArray();
    if (!saved.isEmpty())
        restoreGeometry(saved);
    m_placed = true;
}

void MainWindow::frameChanged()
{
    if (!m_placed || !isVisible())
        return;
    // Moves come many times a second while the window is dragged.
    m_state.clock().cancel(m_frameSave);
    m_frameSave = m_state.clock().schedule(kFrameRestSeconds, [this] {
        m_frameSave = 0;
        saveFrame();
    });
}

void MainWindow::saveFrame()
{
    m_state.clock().cancel(std::exchange(m_frameSave, 0));
    if (!m_placed || isMinimized())
        return;
    QSettings defaults = userDefaults();
    defaults.setValue(frameKey(), saveGeometry());
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    frameChanged();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    frameChanged();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    saveFrame();
    // Accepting hides the window; it is not deleted and comes back with
    // "Ana Pencere" or a second start.
    event->accept();
}
