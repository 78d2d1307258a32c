// The editor's draft: preset choice, settings for all photos, copies,
// removal and adding photo files, on a real state over a temporary archive.

#include "AppStateFixture.h"

#include "app/OrderDraft.h"


namespace {

class OrderDraftTest : public AppStateFixture {
protected:
    void SetUp() override
    {
        AppStateFixture::SetUp();
        makeState();
    }

    // Builds two photos from one stored draft. The first has 3 copies, rotation 90, y 4 and
    // black-and-white. The second is a copy with its own id, 2 copies, rotation 270, zoom 2,
    // offsetX 0.3 and template set, so their colour and framing differ.
    Order twoPhotos()
    {
        Order o = storedPhotoOrder(QStringLiteral("0000000101"), OrderState::draft, 3);
        o.photos.append(o.photos.first());
        o.photos[1].id = QUuid::createUuid();
        o.photos[1].copies = 2;
        o.photos[0].adjustments.rotation = 90;
        o.photos[0].adjustments.y = 4;
        o.photos[0].adjustments.blackWhite = true;
        o.photos[1].adjustments.rotation = 270;
        o.photos[1].adjustments.zoom = 2;
        o.photos[1].adjustments.offsetX = 0.3;
        o.photos[1].adjustments.isTemplate = true;
        return o;
    }

    // Writes a JPEG under girdi/ in the temporary folder; the add test expects it to read as 60 ×
    // 40 pixels.
    QString input(const QString& name) { return writeJpeg(dir.filePath(QStringLiteral("girdi/") + name)); }
};

TEST_F(OrderDraftTest, SelectPresetTakesInitialCorrectionKeepingRotationAndCopies)
{
    CorrectionPreset warm{.name = QStringLiteral("Sıcak")};
    warm.adjustments.y = -3;
    warm.adjustments.rotation = 180;
    // Adds a library correction with rotation 180 for the library correction row; the photos still
    // keep their own rotation.
    state->setCorrections(state->corrections() + QList<CorrectionPreset>{warm});

    struct Row {
        const char* name;
        std::function<void(Preset&)> shape;
    };
    const QList<Row> rows{
        {"plain", [](Preset&) {}},
        {"auto", [](Preset& p) { p.autoCorrect = true; p.autoStrength = 0.4; }},
        {"fit and template", [](Preset& p) { p.layout = QStringLiteral("Fit"); p.isTemplate = true; }},
        {"initial", [](Preset& p) { p.initial.m = 2; p.initial.zoom = 3; }},
        {"library correction", [](Preset& p) { p.correctionName = QStringLiteral("Sıcak"); }},
    };
    // For every preset shape, each photo's adjustments become the state's initial adjustments for
    // the preset, with only the photo's rotation kept. Copies are untouched, and the paper is the
    // one the state pairs with the preset.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OrderDraft draft(twoPhotos(), false);
        Preset p{7, QStringLiteral("13x18"), 127, 178};
        row.shape(p);
        draft.selectPreset(p, *state);
        const Order& o = draft.order();
        EXPECT_EQ(o.preset, p);
        EXPECT_EQ(o.paper, state->paperFor(p));
        ASSERT_EQ(o.photos.size(), 2);
        const qint64 rotations[] = {90, 270};
        const qint64 copies[] = {3, 2};
        for (int i = 0; i < 2; ++i) {
            Adjustments expected = state->initialAdjustments(p);
            expected.rotation = rotations[i];
            EXPECT_EQ(o.photos[i].adjustments, expected) << i;
            EXPECT_EQ(o.photos[i].copies, copies[i]);
        }
    }
}

TEST_F(OrderDraftTest, SettingsForAllPhotos)
{
    OrderDraft draft(twoPhotos(), false);
    const Order before = draft.order();

    // Colour from the first photo, such as y and black-and-white, reaches the second photo. The
    // second photo's zoom, offset, rotation and template flag stay, and the first photo is left as
    // it was.
    draft.applyFirstColorToAll();
    const Adjustments& second = draft.order().photos[1].adjustments;
    EXPECT_TRUE(second.blackWhite);
    EXPECT_EQ(second.y, 4);
    EXPECT_EQ(second.zoom, 2);
    EXPECT_EQ(second.offsetX, 0.3);
    EXPECT_EQ(second.rotation, 270);
    EXPECT_TRUE(second.isTemplate);
    EXPECT_EQ(draft.order().photos[0], before.photos[0]);

    draft.edit([](Order& o) {
        o.photos[0].adjustments.autoStrength = 0.3;
        o.photos[1].adjustments.mode = QStringLiteral("night");
        o.photos[1].adjustments.level = -2;
    });
    // Switching auto on or off changes only isAuto; the strength, mode and level set beforehand
    // survive.
    draft.setAutoForAll(true);
    for (const PhotoItem& p : draft.order().photos)
        EXPECT_TRUE(p.adjustments.isAuto);
    EXPECT_EQ(draft.order().photos[0].adjustments.autoStrength, 0.3);
    EXPECT_EQ(draft.order().photos[1].adjustments.mode, QStringLiteral("night"));
    EXPECT_EQ(draft.order().photos[1].adjustments.level, -2);
    draft.setAutoForAll(false);
    for (const PhotoItem& p : draft.order().photos)
        EXPECT_FALSE(p.adjustments.isAuto);

    draft.setTemplateForAll(false);
    for (const PhotoItem& p : draft.order().photos)
        EXPECT_FALSE(p.adjustments.isTemplate);
}

TEST_F(OrderDraftTest, CopiesAndRemovalByPhotoIdSignalOnlyRealChanges)
{
    OrderDraft draft(twoPhotos(), false);
    int changed = 0;
    QObject::connect(&draft, &OrderDraft::orderChanged, [&] { ++changed; });
    const QUuid first = draft.order().photos[0].id;
    const QUuid second = draft.order().photos[1].id;

    // Setting the same copies, setting the same order and removing an unknown photo id are all
    // no-ops that emit nothing.
    draft.setCopies(second, 2);
    draft.setOrder(draft.order());
    draft.removePhoto(QUuid::createUuid());
    EXPECT_EQ(changed, 0);

    // Copies are clamped to 0–999. The two clamped sets and the removal make the three signals.
    draft.setCopies(second, 1200);
    EXPECT_EQ(draft.copies(second), 999);
    draft.setCopies(second, -4);
    EXPECT_EQ(draft.copies(second), 0);
    draft.removePhoto(first);
    ASSERT_EQ(draft.order().photos.size(), 1);
    EXPECT_EQ(draft.order().photos[0].id, second);
    EXPECT_EQ(changed, 3);

    int page = 0;
    QObject::connect(&draft, &OrderDraft::verifyChanged, [&] { ++page; });
    // The draft was built with false, so setting false again emits no verifyChanged.
    draft.setVerify(false);
    EXPECT_EQ(page, 0);
    draft.setVerify(true);
    EXPECT_EQ(page, 1);
}

TEST_F(OrderDraftTest, AddSortsByNameAndNamesTheCustomer)
{
    Order o = storedPhotoOrder(QStringLiteral("0000000102"), OrderState::draft);
    o.photos.clear();
    o.customer.clear();
    o.preset.autoCorrect = true;
    OrderDraft draft(o, false);

    // Files come in as IMG_10, IMG_2, IMG_1 and end up in numeric name order, which plain text
    // order would not give. Each gets one copy, the preset's initial adjustments and a stored
    // asset.
    draft.add({input(QStringLiteral("IMG_10.jpg")), input(QStringLiteral("IMG_2.jpg")),
               input(QStringLiteral("IMG_1.jpg"))},
              *state);

    QStringList names;
    for (const PhotoItem& p : draft.order().photos) {
        names.append(p.originalName);
        EXPECT_EQ(p.copies, 1);
        EXPECT_EQ(p.pixelWidth, 60);
        EXPECT_EQ(p.pixelHeight, 40);
        EXPECT_EQ(p.adjustments, state->initialAdjustments(o.preset));
        EXPECT_TRUE(QFileInfo(storage->assetURL(p.asset)).isFile());
    }
    EXPECT_EQ(names, (QStringList{"IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg"}));
    // An empty customer takes the first photo's name without its extension.
    EXPECT_EQ(draft.order().customer, QStringLiteral("IMG_1"));
}

TEST_F(OrderDraftTest, AddStopsAtTheFirstUnreadableFile)
{
    // This file holds text, not image data, under a .jpg name.
    const QString broken = dir.filePath(QStringLiteral("girdi/b-bozuk.jpg"));
    QDir().mkpath(QFileInfo(broken).absolutePath());
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("metin, fotoğraf değil");
    f.close();

    struct Row {
        const char* name;
        QString customer;
    };
    for (const Row& row : {Row{"empty customer", QString()}, Row{"named customer", QStringLiteral("Ayşe Yılmaz")}}) {
        SCOPED_TRACE(row.name);
        Order o = storedPhotoOrder(QStringLiteral("0000000103"), OrderState::draft);
        o.photos.clear();
        o.customer = row.customer;
        OrderDraft draft(o, false);
        try {
            // Files before the unreadable one stay added and those after it are not, and the error
            // names the file. The customer is not filled in, even when it was empty.
            draft.add({input(QStringLiteral("a-ilk.jpg")), broken, input(QStringLiteral("c-son.jpg"))}, *state);
            ADD_FAILURE() << "no error";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("b-bozuk.jpg okunamadı."));
        }
        ASSERT_EQ(draft.order().photos.size(), 1);
        EXPECT_EQ(draft.order().photos[0].originalName, QStringLiteral("a-ilk.jpg"));
        EXPECT_EQ(draft.order().customer, row.customer);
    }

    Order named = storedPhotoOrder(QStringLiteral("0000000104"), OrderState::draft);
    named.customer = QStringLiteral("Mehmet Öztürk");
    OrderDraft draft(named, false);
    // A customer who is already named keeps that name after a successful add.
    draft.add({input(QStringLiteral("Mezuniyet.jpg"))}, *state);
    EXPECT_EQ(draft.order().customer, QStringLiteral("Mehmet Öztürk"));
}

} // namespace
