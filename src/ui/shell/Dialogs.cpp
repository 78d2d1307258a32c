#include "ui/shell/Dialogs.h"

#include "model/AppError.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QWidget>

namespace {

// Below this a box lays its explanation out as a narrow column of short
// lines: its width otherwise follows the title alone.
constexpr int kTextWidth = 380;

// Shows the box as every question of the program looks: at least that wide.
void ask(QMessageBox& box)
{
    // Added last: the box builds its layout anew as texts are set.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(kTextWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    box.exec();
}

// The folder itself, else the nearest folder above it that exists: a file
// dialog given a missing folder opens elsewhere with its name typed in as
// the file to open (a fresh home without "Pictures").
QString existingFolder(const QString& folder)
{
    QString path = folder.isEmpty() ? folder : QDir::cleanPath(folder);
    while (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const QString above = QFileInfo(path).path();
        if (above == path)
            return {};
        path = above;
    }
    return path;
}

} // namespace

namespace Dialogs {

Hooks& hooks()
{
    static Hooks h;
    return h;
}

bool openUrl(const QUrl& url)
{
    if (hooks().openUrl)
        return hooks().openUrl(url);
    return QDesktopServices::openUrl(url);
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    if (hooks().startProgram)
        return hooks().startProgram(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void guarded(const QString& title, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        alert(title, errorText(e));
    }
}

QStringList openFiles(const QString& title, const QString& folder, const QString& filter, bool several)
{
    if (hooks().chooseFiles)
        return hooks().chooseFiles(title, folder, filter, several);
    QWidget* parent = QApplication::activeWindow();
    const QString start = existingFolder(folder);
    if (several)
        return QFileDialog::getOpenFileNames(parent, title, start, filter);
    const QString one = QFileDialog::getOpenFileName(parent, title, start, filter);
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString saveFile(const QString& title, const QString& proposed)
{
    if (hooks().chooseSaveFile)
        return hooks().chooseSaveFile(title, proposed);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposed);
}

void alert(const QString& title, const QString& text)
{
    if (hooks().alert) {
        hooks().alert(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(text);
    QPushButton* ok = box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    ask(box);
}

bool confirm(const QString& title, const QString& text, const QString& ok)
{
    if (hooks().confirm)
        return hooks().confirm(title, text, ok);
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(text);
    QPushButton* yes = box.addButton(ok, QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("Vazgeç"), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    ask(box);
    return box.clickedButton() == yes;
}

UnsavedAnswer askUnsaved(const QString& title, QWidget* window)
{
    if (hooks().unsaved)
        return hooks().unsaved(title);
    QMessageBox box(QMessageBox::Warning, title, QStringLiteral("Kaydedilmemiş değişiklikler var."),
                    QMessageBox::NoButton, window ? window : QApplication::activeWindow());
    QPushButton* save = box.addButton(QStringLiteral("Kaydet"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Kaydetmeden kapat"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QStringLiteral("Vazgeç"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(keep);
    ask(box);
    if (box.clickedButton() == save)
        return UnsavedAnswer::save;
    if (box.clickedButton() == discard)
        return UnsavedAnswer::discard;
    return UnsavedAnswer::keep;
}

} // namespace Dialogs
