// The program's questions as the operator sees them: real message boxes.
#include "ui/shell/Dialogs.h"

#include "ModalAnswer.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

const QString kExplanation =
    QStringLiteral("Çıkarsanız bu sipariş gönderilmez ve tekrar açıldığında sırada bekler.");

// The box on screen, its size, and how many lines its explanation takes.
struct Seen {
    QSize size;
    int explanationLines = 0;
};

// Opens a question through `open`, notes the box and closes it with Escape.
Seen look(const std::function<void()>& open)
{
    Seen seen;
    whenModal([&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box) {
            seen.size = box->size();
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->wordWrap() && !label->text().isEmpty() && label->text() != box->text())
                    seen.explanationLines =
                        label->fontMetrics()
                            .boundingRect(QRect(0, 0, label->contentsRect().width(), 10000), Qt::TextWordWrap,
                                          label->text())
                            .height()
                        / label->fontMetrics().lineSpacing();
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    open();
    return seen;
}

} // namespace

TEST(Dialogs, AnExplanationReadsInALineOrTwoNotANarrowColumn)
{
    Dialogs::hooks() = {};
    const struct {
        const char* name;
        std::function<void()> open;
    } rows[] = {
        {"alert", [] { Dialogs::alert(QStringLiteral("Bir baskı hazırlanıyor"), kExplanation); }},
        {"confirm",
         [] { Dialogs::confirm(QStringLiteral("Bir baskı hazırlanıyor"), kExplanation, QStringLiteral("Çık")); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Seen seen = look(row.open);
        ASSERT_TRUE(seen.size.isValid());
        EXPECT_GE(seen.size.width(), 380);
        EXPECT_GE(seen.explanationLines, 1);
        EXPECT_LE(seen.explanationLines, 2);
    }
}

// A chooser asked to start in a folder that is gone (a fresh home has no
// "Pictures") opens in the folder above it, with no name typed in.
TEST(Dialogs, AFileChooserStartsInTheNearestFolderThatExists)
{
    Dialogs::hooks() = {};
    QTemporaryDir home;
    const QString missing = home.filePath(QStringLiteral("Resimler/2024"));
    QString shown;
    QString typed = QStringLiteral("—");
    whenModal([&](QWidget* w) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
            shown = dialog->directory().absolutePath();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                typed = name->text();
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_TRUE(Dialogs::openFiles(QStringLiteral("Fotoğraf seç"), missing, QStringLiteral("*.jpg"), true).isEmpty());
    EXPECT_EQ(shown, QDir(home.path()).absolutePath());
    EXPECT_EQ(typed, QString());
}
