/*
 * Tests the correction library's editing state against the stored corrections file. Each test
 * starts with two saved entries and a CorrectionLibraryState whose sample path is read from the
 * fixture's samplePath on demand. Operations work on a draft of the selected entry, and save, new,
 * copy and delete write the whole list. The tests check each write by reading the same storage
 * through a second AppState. Sample pictures render in the background, so teardown waits for the
 * renderer to drain before destroying the library.
 */
#include "ui/presets/CorrectionLibraryState.h"

#include "app/AppStateFixture.h"
#include "ui/presets/CorrectionListModel.h"
#include "ui/presets/SampleRenderer.h"

#include "ui/controls/T.h"

#include <QAbstractItemModelTester>
#include <QBrush>

class CorrectionLibraryStateTest : public AppStateFixture {
protected:
    // The two seeded entries are "Portre" (favourite, y at 2, auto on) and a plain "Gün batımı".
    // They are saved first, so stored() starts out equal to the in-memory list. The lambda
    // captures this, so a samplePath assigned later in a test is still seen. After appear() the
    // first entry is selected, as the first test expects.
    void SetUp() override
    {
        AppStateFixture::SetUp();
        AppState& s = makeState();
        CorrectionPreset portre{.name = QStringLiteral("Portre"), .favorite = true};
        portre.adjustments.y = 2;
        portre.adjustments.isAuto = true;
        s.setCorrections({portre, CorrectionPreset{.name = QStringLiteral("Gün batımı")}});
        s.saveCorrections();
        library = std::make_unique<CorrectionLibraryState>(s, [this] { return samplePath; });
        library->appear();
    }

    // The library is destroyed before the base teardown because it holds the state. Pending
    // renders are drained first so none finishes against a destroyed library.
    void TearDown() override
    {
        if (library)
            waitUntil([&] { return library->renderer().pending() == 0; });
        library.reset();
        AppStateFixture::TearDown();
    }

    // A separate Storage on the same root and a fresh AppState read the file back. Comparing with
    // this shows what was actually written, not the in-memory list.
    QList<CorrectionPreset> stored()
    {
        Storage other(root);
        AppState reader(other, services());
        return reader.corrections();
    }

    QStringList names() const
    {
        QStringList out;
        for (const CorrectionPreset& c : state->corrections())
            out << c.name;
        return out;
    }

    std::unique_ptr<CorrectionLibraryState> library;
    QString samplePath;
};

TEST_F(CorrectionLibraryStateTest, OperationsReachTheFile)
{
    ASSERT_TRUE(library->draft());
    EXPECT_EQ(library->draft()->name, QStringLiteral("Portre"));

    // A new entry is numbered one past the current count: two entries give "Yeni ayar 3". It
    // starts with default adjustments and is written immediately.
    library->newEntry();
    EXPECT_EQ(names().last(), QStringLiteral("Yeni ayar 3"));
    EXPECT_EQ(library->draft()->adjustments, Adjustments());
    EXPECT_EQ(stored(), state->corrections());

    library->select(state->corrections().first().id);
    // Copy takes the draft's unsaved values (m at -3, favourite kept), while the stored original
    // still has m at 0.
    library->editDraft([](CorrectionPreset& c) { c.adjustments.m = -3; });
    library->copyEntry();
    EXPECT_EQ(names().last(), QStringLiteral("Portre (kopya)"));
    EXPECT_EQ(library->draft()->adjustments.m, -3);
    EXPECT_TRUE(library->draft()->favorite);
    EXPECT_EQ(state->corrections().first().adjustments.m, 0);

    // Clear Values changes only the draft.
    library->clearValues();
    EXPECT_EQ(library->draft()->adjustments, Adjustments());
    EXPECT_EQ(state->corrections().last().adjustments.m, -3);

    // Register / Modify trims spaces and tabs only.
    library->editDraft([](CorrectionPreset& c) { c.name = QStringLiteral("  \tPortre yumuşak  "); });
    // Save stores the trimmed name and the cleared adjustments, but leaves the draft's own name
    // text untouched.
    library->save();
    EXPECT_EQ(library->message(), CorrectionLibraryState::savedMessage());
    EXPECT_EQ(names().last(), QStringLiteral("Portre yumuşak"));
    EXPECT_EQ(library->draft()->name, QStringLiteral("  \tPortre yumuşak  "));
    EXPECT_EQ(state->corrections().last().adjustments, Adjustments());
    // A name that is only blanks and tabs trims to empty. Save is refused with a message, and the
    // list keeps its last name.
    library->editDraft([](CorrectionPreset& c) { c.name = QStringLiteral(" \t "); });
    library->save();
    EXPECT_EQ(library->message(), QStringLiteral("Ad boş olamaz."));
    EXPECT_EQ(names().last(), QStringLiteral("Portre yumuşak"));

    // Delete asks nothing and leaves no selection; a New then may repeat a name.
    library->deleteEntry();
    EXPECT_FALSE(library->selected());
    EXPECT_FALSE(library->draft());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Portre"), QStringLiteral("Gün batımı"), QStringLiteral("Yeni ayar 3")}));
    // Worked names: after the first delete three entries remain, so New gives "Yeni ayar 4".
    // Deleting "Yeni ayar 3" again leaves three, so the next New repeats "Yeni ayar 4"; names are
    // not checked for uniqueness.
    library->newEntry();
    library->select(state->corrections().at(2).id);
    library->deleteEntry();
    library->newEntry();
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Portre"), QStringLiteral("Gün batımı"), QStringLiteral("Yeni ayar 4"),
                                    QStringLiteral("Yeni ayar 4")}));
    EXPECT_EQ(stored(), state->corrections());
}

// The edited entry is removed from the list behind the library's back. Save then appends the draft
// under its old id instead of failing, giving two entries.
TEST_F(CorrectionLibraryStateTest, SaveOfAnEntryRemovedElsewhereAddsIt)
{
    library->editDraft([](CorrectionPreset& c) { c.adjustments.c = 4; });
    const QUuid id = library->draft()->id;
    state->setCorrections({state->corrections().at(1)});
    library->save();
    EXPECT_EQ(library->message(), CorrectionLibraryState::savedMessage());
    ASSERT_EQ(state->corrections().size(), 2);
    EXPECT_EQ(state->corrections().last().id, id);
    EXPECT_EQ(state->corrections().last().adjustments.c, 4);
    EXPECT_EQ(stored(), state->corrections());
}

TEST_F(CorrectionLibraryStateTest, AFailedWriteIsShown)
{
    // A directory takes the file's place, so every write of corrections.json fails. The entry is
    // still added in memory (three entries), and the failure message is shown again.
    QFile::remove(QDir(root).filePath(QStringLiteral("corrections.json")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("corrections.json/içi")));
    library->save();
    EXPECT_TRUE(library->message().startsWith(QStringLiteral("Kayıt yapılamadı: "))) << library->message().toStdString();
    library->newEntry();
    EXPECT_EQ(state->corrections().size(), 3);
    EXPECT_TRUE(library->message().startsWith(QStringLiteral("Kayıt yapılamadı: ")));
}

TEST_F(CorrectionLibraryStateTest, SamplePairFollowsTheDraft)
{
    // Nothing is rendered without a sample.
    library->editDraft([](CorrectionPreset& c) { c.adjustments.brightness = 0.5; });
    EXPECT_EQ(library->renderer().pending(), 0);

    // The 1000x750 sample is rendered at 800x600. Brightness 0.5 makes the after picture's centre
    // pixel lighter than the plain before.
    samplePath = writeJpeg(dir.filePath(QStringLiteral("örnek.jpg")), 1000, 750, QColor(120, 120, 120));
    library->pickSample();
    ASSERT_TRUE(waitUntil([&] { return library->before() && library->after(); }));
    EXPECT_EQ(library->before()->size(), QSize(800, 600));
    EXPECT_EQ(library->after()->size(), QSize(800, 600));
    const QRgb plain = library->before()->pixel(400, 300);
    EXPECT_GT(qGray(library->after()->pixel(400, 300)), qGray(plain));

    // A sample that cannot be read keeps both pictures; so does Delete.
    const QImage before = *library->before();
    // The unreadable file is given time to finish rendering before the check, so a late result
    // could not mask a replaced picture.
    library->setSampleURL(dir.filePath(QStringLiteral("yok.jpg")));
    waitUntil([&] { return library->renderer().pending() == 0; });
    ASSERT_TRUE(library->before());
    EXPECT_EQ(*library->before(), before);
    library->deleteEntry();
    EXPECT_TRUE(library->after());
}

TEST_F(CorrectionLibraryStateTest, ListModelFollowsTheLibrary)
{
    // The star column shows ★ for a favourite and a blank otherwise. The selected row is drawn in
    // T::accentSoft and the others in T::field. Adding then deleting an entry returns to two rows,
    // and selecting the second moves the highlight.
    CorrectionListModel model(*library);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, CorrectionListModel::star).data().toString(), QStringLiteral("★"));
    EXPECT_EQ(model.index(1, CorrectionListModel::star).data().toString(), QStringLiteral(" "));
    EXPECT_EQ(model.index(0, CorrectionListModel::summary).data().toString(),
              QStringLiteral("Y:+2 M:N C:N D:N Sharpness:0"));
    EXPECT_EQ(model.index(0, CorrectionListModel::automatic).data().toString(), QStringLiteral("Auto 70%"));
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), T::accentSoft);
    library->newEntry();
    library->deleteEntry();
    library->select(state->corrections().at(1).id);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), T::accentSoft);
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), T::field);
}
