// The channel name of the one-instance rule: one per user and archive,
// whatever spelling of the archive's path a start uses.
#include "app/InstanceServer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(InstanceServerTest, OneNamePerArchiveWhateverItsSpelling)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("Belgeler/Kirimat/Arşiv.nosync"));
    ASSERT_TRUE(QDir().mkpath(root));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("Belgeler")), dir.filePath(QStringLiteral("bağ"))));

    const QString name = InstanceServer::socketName(root);
    EXPECT_EQ(InstanceServer::socketName(root + QStringLiteral("/")), name);
    EXPECT_EQ(InstanceServer::socketName(dir.filePath(QStringLiteral("Belgeler/../Belgeler/Kirimat/Arşiv.nosync"))),
              name);
    EXPECT_EQ(InstanceServer::socketName(dir.filePath(QStringLiteral("bağ/Kirimat/Arşiv.nosync"))), name);
    EXPECT_NE(InstanceServer::socketName(dir.filePath(QStringLiteral("Başka/Arşiv.nosync"))), name);
    // Short and plain: it becomes a file name in the temporary folder.
    EXPECT_LT(name.size(), 60);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^kirimat-[0-9]+-[0-9a-f]{16}$")).match(name).hasMatch());
}

TEST(InstanceServerTest, AFrameCarriesItsLengthFirst)
{
    const QByteArray frame = InstanceServer::frame({QStringLiteral("/ev/Şule/a.jpg")});
    ASSERT_GE(frame.size(), 4);
    const quint32 length = (quint32(quint8(frame[0])) << 24) | (quint32(quint8(frame[1])) << 16)
                           | (quint32(quint8(frame[2])) << 8) | quint32(quint8(frame[3]));
    EXPECT_EQ(length, quint32(frame.size() - 4));
    EXPECT_EQ(frame.mid(4), QStringLiteral("[\"/ev/Şule/a.jpg\"]").toUtf8());
}

} // namespace
