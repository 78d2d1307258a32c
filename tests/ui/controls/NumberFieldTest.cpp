/*
 * Drives NumberField, IntField and CopiesControl as an operator would. Each control is bound to a
 * caller's value through a Binding getter and setter, placed in a Window whose second button can
 * take the focus, and fed text through typeInto or key clicks. The tests check four things.
 * Showing a value never writes it, and each keystroke that leaves a readable number writes it.
 * Unreadable text is outlined and reverted when the focus leaves, and outside changes wait while
 * the operator is typing. Rounding and clamping are checked case by case under each locale pass.
 */
#include "ui/controls/CopiesControl.h"
#include "ui/controls/IntField.h"
#include "ui/controls/NumberField.h"
#include "ui/controls/T.h"

#include "Locales.h"

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A caller's value that counts the writes made through its binding.
template <typename V>
struct Owned {
    V value{};
    // Counts setter calls, so a test can tell a display from a write.
    int writes = 0;
    Binding<V> binding()
    {
        // Both lambdas capture `this`, so the Owned must outlive the control that holds its
        // binding.
        return {[this] { return value; }, [this](V v) { value = v; ++writes; }};
    }
};

// A window holding the control under test and a second widget that can take
// the focus away from it.
struct Window {
    QWidget window;
    QPushButton* other;

    explicit Window(QWidget* control)
    {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(control);
        other = new QPushButton(QStringLiteral("Başka"), &window);
        column->addWidget(other);
        window.show();
        // The window is activated and the test waits for it, because the focus moves these tests
        // rely on need an active window.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Each test starts with the control unfocused.
        other->setFocus();
    }
};

// Replaces the field's text by `text` as one edit of the operator (as a
// paste would), so the value read is that of the whole text.
void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    // Ctrl+A selects the whole text so the next edit replaces it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        // An empty text is made by deleting the selection.
        QTest::keyClick(field, Qt::Key_Backspace);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // A commit string inserts the whole text in one event, so no partial prefix is read on the
    // way.
    QApplication::sendEvent(field, &commit);
}

TEST(NumberField, ShowingAValueNeverWritesIt)
{
    Owned<double> v{0.125};
    auto* field = new NumberField(v.binding());
    Window w(field);
    // 0.125 shows as "0,12" and the default width is 80.
    EXPECT_EQ(field->text(), QStringLiteral("0,12"));
    EXPECT_EQ(field->width(), 80);

    // A change from elsewhere is shown, still not written back.
    v.value = 2.675;
    field->refresh();
    // 2.675 shows as "2,67", with the stored value unchanged.
    EXPECT_EQ(field->text(), QStringLiteral("2,67"));

    // Focus in and out without typing.
    field->setFocus();
    w.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("2,67"));
    EXPECT_DOUBLE_EQ(v.value, 2.675);
    EXPECT_EQ(v.writes, 0);

    QSignalSpy edited(field, &NumberField::edited);
    typeInto(field, QStringLiteral("12,345"));
    EXPECT_DOUBLE_EQ(v.value, 12.345);
    EXPECT_GT(v.writes, 0);
    EXPECT_FALSE(edited.isEmpty());
    w.other->setFocus();
    QApplication::processEvents();
    // Leaving the field reformats it to two decimals: 12.345 shows as "12,35".
    EXPECT_EQ(field->text(), QStringLiteral("12,35"));
    EXPECT_DOUBLE_EQ(v.value, 12.345); // the operator's number, not its display form
}

TEST(NumberField, WritesAtEveryKeystrokeThatLeavesANumber)
{
    std::vector<double> written;
    double value = 0;
    // Logs every value written, in order.
    auto* field = new NumberField({[&] { return value; },
                                   [&](double v) { value = v; written.push_back(v); }});
    Window w(field);
    typeInto(field, QString());
    // The log is cleared after emptying the field, so only the keystrokes below are recorded.
    written.clear();
    QTest::keyClicks(field, QStringLiteral("-1,5x"));
    // Keystroke by keystroke: "-1" writes -1, "-1," reads as -1 again, and "-1,5" writes -1.5.
    EXPECT_EQ(written, (std::vector<double>{-1, -1, -1.5})); // "-" and "-1,5x" do not read
    EXPECT_TRUE(field->isUnusable());
}

TEST(NumberField, TypedTextsAndTheValueTheyLeave)
{
    // Cases: either separator, whitespace around the number, exponents and a trailing separator
    // are read. Empty or blank reads as 0. Grouped numbers, several separators, inf and nan are
    // not read and leave 4.
    const struct { const char* typed; double value; } cases[] = {
        {"12,5", 12.5}, {"12.5", 12.5}, {" 7\t", 7}, {"1e3", 1000}, {"-0,25", -0.25},
        {"12,", 12}, {"12.", 12}, {"", 0}, {"   ", 0},
        {".", 4}, {",", 4}, {"-", 4}, {"abc", 4}, {"1.2.3", 4}, {"1.234,5", 4},
        {"inf", 4}, {"nan", 4},
    };
    Owned<double> v{4};
    auto* field = new NumberField(v.binding());
    Window w(field);
    forEachLocale([&] {
        for (const auto& c : cases) {
            // Resetting to 4 before each case makes an unread text show up as an unchanged 4.
            v.value = 4;
            typeInto(field, QString::fromUtf8(c.typed));
            EXPECT_DOUBLE_EQ(v.value, c.value) << c.typed;
        }
    });
}

TEST(NumberField, UnusableTextIsOutlinedUntilItReadsOrTheFocusGoes)
{
    Owned<double> v{3.5};
    auto* field = new NumberField(v.binding());
    Window w(field);
    QSignalSpy unusable(field, &NumberField::unusableChanged);

    typeInto(field, QStringLiteral("1.2.3"));
    EXPECT_TRUE(field->isUnusable());
    ASSERT_FALSE(unusable.isEmpty());
    EXPECT_TRUE(unusable.last().at(0).toBool());
    EXPECT_DOUBLE_EQ(v.value, 3.5);
    const QImage img = field->grab().toImage();
    // One pixel in from the left edge at mid-height must be reddish: red above 140, green below
    // 110.
    const QColor edge = img.pixelColor(1, img.height() / 2);
    EXPECT_GT(edge.red(), 140);
    EXPECT_LT(edge.green(), 110);

    // A further key that makes it readable again clears the mark.
    QTest::keyClick(field, Qt::Key_Backspace);
    // The first backspace leaves "1.2.", which is still unreadable. The second leaves "1.2", which
    // reads as 1.2.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->isUnusable());
    EXPECT_DOUBLE_EQ(v.value, 1.2);
    EXPECT_FALSE(unusable.last().at(0).toBool());

    // Unusable text when the focus goes: the last good value comes back.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_TRUE(field->isUnusable());
    w.other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(field->isUnusable());
    EXPECT_EQ(field->text(), QStringLiteral("1,20"));
    EXPECT_DOUBLE_EQ(v.value, 1.2);
    EXPECT_EQ(NumberField::unusableMessage(),
              QStringLiteral("Geçersiz sayı; son geçerli değer kullanılıyor."));
}

TEST(NumberField, OutsideChangesWaitWhileTheOperatorTypes)
{
    Owned<double> v{1};
    auto* field = new NumberField(v.binding());
    Window w(field);
    typeInto(field, QStringLiteral("5,"));
    // The outside value changes while the field still holds the operator's "5,".
    v.value = 9; // another control of the window
    field->refresh();
    EXPECT_EQ(field->text(), QStringLiteral("5,"));
    // Return keeps the typed text too. Only losing the focus brings in the outside value.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("5,"));
    w.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("9"));
}

TEST(NumberField, ReturnLeavesTheDialogOpen)
{
    double value = 1;
    QDialog dialog;
    auto* field = new NumberField(Binding<double>::of(value), 80, &dialog);
    auto* ok = new QPushButton(QStringLiteral("Kaydet"), &dialog);
    ok->setDefault(true);
    QSignalSpy clicked(ok, &QPushButton::clicked);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    field->setFocus();
    // The field shows "1" and the typed "5" is appended, giving 15.
    QTest::keyClicks(field, QStringLiteral("5"));
    QTest::keyClick(field, Qt::Key_Return);
    // Return in the field does not press the dialog's default button.
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(value, 15);
}

TEST(IntField, RoundsHalvesAwayFromZero)
{
    // 2.5 rounds to 3 and -2.5 to -3. 1e300 stops at the largest qint64, and empty gives 0.
    const struct { const char* typed; qint64 value; } cases[] = {
        {"2,5", 3}, {"-2,5", -3}, {"2.4", 2}, {"1e300", std::numeric_limits<qint64>::max()},
        {"", 0},
    };
    Owned<qint64> v{7};
    auto* field = new IntField(v.binding());
    Window w(field);
    EXPECT_EQ(field->width(), 60);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
    forEachLocale([&] {
        for (const auto& c : cases) {
            typeInto(field, QString::fromUtf8(c.typed));
            EXPECT_EQ(v.value, c.value) << c.typed;
        }
    });
    typeInto(field, QStringLiteral("2,5"));
    w.other->setFocus();
    QApplication::processEvents();
    // On leaving the field, the typed "2,5" is replaced by the stored rounded value 3.
    EXPECT_EQ(field->text(), QStringLiteral("3"));
}

TEST(CopiesControl, StepsAndTypedValuesStayWithin0And999)
{
    // Steps stay between 0 and 999 at both ends. 1000 comes back as 999 in either direction, and
    // from -5 a step down gives 0 while a step up gives -4.
    const struct { qint64 from; int delta; qint64 to; } steps[] = {
        {0, -1, 0}, {999, 1, 999}, {5, 1, 6}, {5, -1, 4}, {1000, 1, 999}, {1000, -1, 999},
        {-5, -1, 0}, {-5, 1, -4},
    };
    for (const auto& s : steps)
        EXPECT_EQ(CopiesControl::stepped(s.from, s.delta), s.to) << s.from << " " << s.delta;

    Owned<qint64> v{1};
    auto* copies = new CopiesControl(v.binding());
    Window w(copies);
    // The minus button shows U+2212 (minus sign), not an ASCII hyphen.
    EXPECT_EQ(copies->minusButton()->text(), QStringLiteral("\u2212"));
    QTest::mouseClick(copies->plusButton(), Qt::LeftButton);
    EXPECT_EQ(v.value, 2);
    EXPECT_EQ(copies->field()->text(), QStringLiteral("2"));
    QTest::mouseClick(copies->minusButton(), Qt::LeftButton);
    QTest::mouseClick(copies->minusButton(), Qt::LeftButton);
    // Three steps down from 2 give 1, then 0, then stay at 0.
    QTest::mouseClick(copies->minusButton(), Qt::LeftButton);
    EXPECT_EQ(v.value, 0);

    const struct { const char* typed; qint64 value; } typed[] = {
        {"1500", 999}, {"-5", 0}, {"", 0}, {"2,5", 3}, {"12", 12},
    };
    forEachLocale([&] {
        for (const auto& c : typed) {
            typeInto(copies->field(), QString::fromUtf8(c.typed));
            EXPECT_EQ(v.value, c.value) << c.typed;
        }
    });
}

} // namespace
