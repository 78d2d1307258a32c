// The status and restore lines of the backup window.
#include "app/BackupTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(BackupTextsTest, StatusLine)
{
    // A fixed time so the dd.MM.yyyy HH:mm output can be compared exactly.
    const QDateTime at(QDate(2024, 5, 6), QTime(9, 5));
    // An empty status with no last backup gives the not-yet text. A non-empty status is shown as
    // is, even when a date exists.
    EXPECT_EQ(BackupTexts::statusLine("", std::nullopt), "Henüz yedek alınmadı.");
    EXPECT_EQ(BackupTexts::statusLine("", at), "Son yedek: 06.05.2024 09:05");
    EXPECT_EQ(BackupTexts::statusLine("Yedek tamamlanamadı: disk dolu", at), "Yedek tamamlanamadı: disk dolu");
}

TEST(BackupTextsTest, RestoreLineNamesUnreadableRows)
{
    EXPECT_EQ(BackupTexts::restoreLine({.added = 12, .skipped = 3, .presets = 2, .corrections = 0}),
              "Yedek geri alındı: 12 sipariş eklendi, 3 zaten vardı; 2 preset, 0 renk ayarı eklendi.");
    // A nonzero unreadable count appends a second sentence. A zero count adds nothing.
    EXPECT_EQ(BackupTexts::restoreLine({.added = 1, .skipped = 0, .presets = 0, .corrections = 1, .unreadable = 2}),
              "Yedek geri alındı: 1 sipariş eklendi, 0 zaten vardı; 0 preset, 1 renk ayarı eklendi. "
              "2 kayıt okunamadı, eklenmedi.");
}

} // namespace
