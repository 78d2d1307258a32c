/*
 * Tests the export and import of settings packages through AppState. Exporting and then importing
 * the same package adds no presets or corrections, and the import rewrites all three setting files
 * from memory. Importing a different package merges its new entries, emits the three change
 * signals and saves. A failing import throws AppError and leaves both memory and the files byte
 * for byte unchanged. Each test builds the state with makeState() and waits with settle() before
 * acting.
 */
#include "AppStateFixture.h"

#include "app/SettingsPackage.h"
#include "model/Json.h"

namespace {

using AppStateSettings = AppStateFixture;

TEST_F(AppStateSettings, ExportThenImportAddsNothingAndRewritesTheFiles)
{
    AppState& state = makeState();
    settle(state);
    const QString path = dir.filePath(QStringLiteral("paket.json"));
    state.exportSettings(path);

    const AppSettings settings = state.settings();
    const QList<Preset> presets = state.presets();
    const QList<CorrectionPreset> corrections = state.corrections();
    // The files are deleted first, so the loads below show the import itself wrote all three.
    for (const char* name : {"presets.json", "corrections.json", "settings.json"})
        QFile::remove(QDir(root).filePath(QLatin1String(name)));

    // Both counts are zero: every exported preset and correction already exists, so nothing is
    // added.
    EXPECT_EQ(state.importSettings(path), (SettingsPackage::Counts{0, 0}));
    EXPECT_EQ(state.settings(), settings);
    EXPECT_EQ(state.presets(), presets);
    EXPECT_EQ(state.corrections(), corrections);
    EXPECT_EQ(storage->load<QList<Preset>>(QStringLiteral("presets.json")), presets);
    EXPECT_EQ(storage->load<QList<CorrectionPreset>>(QStringLiteral("corrections.json")), corrections);
    EXPECT_EQ(storage->load<AppSettings>(QStringLiteral("settings.json")), settings);
}

TEST_F(AppStateSettings, ImportMergesPublishesAndSaves)
{
    AppState& state = makeState();
    settle(state);
    const qint64 presetsBefore = state.presets().size();
    AppSettings other = state.settings();
    // Three settings differ from the current ones. Only some are taken over, as the checks below
    // show.
    other.verifyGrid = 9;
    other.sortByName = !other.sortByName;
    other.rollWidth = 89;
    Preset newOne{3, QStringLiteral("30×45 Poster"), 305, 457};
    newOne.isDefault = true;
    const QString path = dir.filePath(QStringLiteral("başka.json"));
    SettingsPackage::writeFile(path, SettingsPackage::make(other, {newOne},
                                                           {CorrectionPreset{.name = QStringLiteral("Yeni ton")}}));

    int published = 0;
    for (auto signal : {&AppState::settingsChanged, &AppState::presetsChanged, &AppState::correctionsChanged})
        QObject::connect(&state, signal, [&] { ++published; });
    const double roll = state.settings().rollWidth;

    EXPECT_EQ(state.importSettings(path), (SettingsPackage::Counts{1, 1}));
    // Each of the three change signals fires exactly once.
    EXPECT_EQ(published, 3);
    EXPECT_EQ(state.presets().size(), presetsBefore + 1);
    EXPECT_EQ(state.presets().last().name, QStringLiteral("30×45 Poster"));
    // The package marks the preset as default, but the merged copy is not marked.
    EXPECT_FALSE(state.presets().last().isDefault);
    EXPECT_EQ(state.settings().verifyGrid, 9);
    // rollWidth keeps its old value although the package held 89, while verifyGrid is taken from
    // the package.
    EXPECT_EQ(state.settings().rollWidth, roll);
    EXPECT_EQ(storage->load<QList<Preset>>(QStringLiteral("presets.json")), state.presets());
    EXPECT_EQ(storage->load<QList<CorrectionPreset>>(QStringLiteral("corrections.json")), state.corrections());
    EXPECT_EQ(storage->load<AppSettings>(QStringLiteral("settings.json")), state.settings());
}

TEST_F(AppStateSettings, FailedImportChangesNeitherStateNorFiles)
{
    AppState& state = makeState();
    settle(state);
    AppSettings other = state.settings();
    other.verifyGrid = 9;
    other.sortByName = !other.sortByName;
    Preset broken{3, QStringLiteral("Bozuk"), 102, 152};
    // A negative cost makes the whole package invalid. The setting changes packed with it must not
    // be applied either.
    broken.cost = -2;
    const QString path = dir.filePath(QStringLiteral("bozuk.json"));
    SettingsPackage::writeFile(path, SettingsPackage::make(other, {broken}, {}));

    const AppSettings settings = state.settings();
    const QList<Preset> presets = state.presets();
    // The three files' bytes are joined before both failing attempts and compared after them.
    const QByteArray files = readFile("settings.json") + readFile("presets.json") + readFile("corrections.json");

    // Returns the AppError message, or an empty string if the import did not throw.
    const auto message = [&](const QString& p) {
        try {
            state.importSettings(p);
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(message(path), QStringLiteral("Bozuk: Fiyat ve maliyet negatif olamaz."));
    // A file that does not exist also fails with AppError, and its message begins with the file
    // name.
    EXPECT_TRUE(message(dir.filePath(QStringLiteral("yok.json"))).startsWith(QStringLiteral("yok.json: ")));
    EXPECT_EQ(state.settings(), settings);
    EXPECT_EQ(state.presets(), presets);
    EXPECT_EQ(readFile("settings.json") + readFile("presets.json") + readFile("corrections.json"), files);
}

} // namespace
