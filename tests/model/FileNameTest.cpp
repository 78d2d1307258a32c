/*
 * Checks that cutName trims text to a character limit and a UTF-8 byte limit without splitting a
 * character, and that fileNameWith joins a prefix, a name and a suffix into one file name within
 * kMaxFileNameBytes.
 */
#include "model/FileName.h"

#include <gtest/gtest.h>

namespace {

TEST(FileName, CutKeepsWholeCharacters)
{
    const struct { const char* in; int chars; int bytes; const char* out; } cases[] = {
        {"Ayşe Yılmaz", 60, 255, "Ayşe Yılmaz"},
        {"Ayşe Yılmaz", 4, 255, "Ayşe"},
        {"Ayşe", 60, 3, "Ay"},          // "ş" is two bytes and does not fit whole
        {"e\u0301e\u0301", 1, 255, "e\u0301"}, // a letter with its accent is one character
        {"😀😀", 60, 5, "😀"},           // never half a surrogate pair
        {"", 60, 255, ""},
        {"abc", 60, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutName(QString::fromUtf8(c.in), c.chars, c.bytes), QString::fromUtf8(c.out)) << c.in;
}

TEST(FileName, NameStaysInItsFolderAndWithinTheLimit)
{
    // Slashes and NUL become hyphens, while the dots stay as they are.
    EXPECT_EQ(fileNameWith("1 ", QStringLiteral("../a/b"), ".pdf"), QStringLiteral("1 ..-a-b.pdf"));
    EXPECT_EQ(fileNameWith("1 ", QStringLiteral("a") + QChar(0) + "b", ".pdf"), QStringLiteral("1 a-b.pdf"));
    const QString name = fileNameWith("0000000001 ", QString(300, QChar(0x011F)), ".pdf");
    EXPECT_LE(name.toUtf8().size(), kMaxFileNameBytes);
    // Each ğ takes two UTF-8 bytes, so cutting at whole letters can stop one byte short of the
    // limit.
    EXPECT_GE(name.toUtf8().size(), kMaxFileNameBytes - 1);
    EXPECT_TRUE(name.endsWith(QStringLiteral("ğ.pdf")));
    // The fourth argument caps the name's characters, here at 60.
    EXPECT_EQ(fileNameWith("1 ", QString(100, 'x'), ".pdf", 60), "1 " + QString(60, 'x') + ".pdf");
}

} // namespace
