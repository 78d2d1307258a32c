/*
 * Checks sha256File against fixed digests for an empty file and a three-byte file, and against
 * Qt's own SHA-256 for a file larger than several read chunks. It also checks that a missing path
 * and a folder both give no digest rather than a digest of nothing.
 */
#include "store/Sha256.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QString hexSha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

TEST(Sha256File, DigestsOfFiles)
{
    QTemporaryDir tmp;
    QByteArray big(3 * 1024 * 1024 + 17, '\0'); // spans several read chunks
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 131) ^ (i >> 9));
    const struct { const char* name; QByteArray bytes; const char* expected; } cases[] = {
        {"empty", QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", QByteArray("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"big", big, nullptr},
    };
    for (const auto& c : cases) {
        const QString path = tmp.filePath(QString::fromLatin1(c.name));
        writeBytes(path, c.bytes);
        // Cases with a null expected digest fall back to QCryptographicHash over the same bytes.
        const QString expected = c.expected ? QString::fromLatin1(c.expected) : hexSha256(c.bytes);
        EXPECT_EQ(sha256File(path), std::optional<QString>(expected)) << c.name;
    }
    // An empty optional, not an empty string, marks a file that cannot be read.
    EXPECT_FALSE(sha256File(tmp.filePath(QStringLiteral("yok.jpg"))));
    EXPECT_FALSE(sha256File(tmp.path())) << "a folder is not a readable file";
}

} // namespace
