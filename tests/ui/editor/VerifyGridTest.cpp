// The verify page of the order editor on the running program: paging, the
// empty text, colour steps and copies on the tiles, late previews, the
// correction window from a tile, and a photo whose file is gone.
#include "Screenshot.h"
#include "UiFixture.h"

#include "app/OrderDraft.h"
#include "app/PreviewSlot.h"
#include "ui/controls/CopiesControl.h"
#include "ui/editor/OrderEditorView.h"
#include "ui/editor/VerifyGrid.h"
#include "ui/editor/VerifyTile.h"
#include "ui/controls/YMCDBox.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

// A photo with a sky, a hill and a sun, so previews look like photos.
QString scenicJpeg(const QString& path, int w, int h, int hue)
{
    // Draws a sky gradient from `hue` at the top to (hue + 40) % 360 at the bottom, a fixed yellow
    // sun in the upper right, and a hill in (hue + 120) % 360 whose centre lies below the image so
    // only its top arc shows; for example, hue 340 gives a bottom colour of 20 and a hill of 100.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 60, 200));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 120));
    p.drawEllipse(QPointF(w * 0.72, h * 0.3), h * 0.12, h * 0.12);
    p.setBrush(QColor::fromHsv((hue + 120) % 360, 150, 120));
    p.drawEllipse(QPointF(w * 0.3, h * 1.1), w * 0.7, h * 0.55);
    p.end();
    // The parent folder is created first because QImage::save does not create directories, and the
    // path is returned so the call can be passed straight to importAsset.
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, "JPG", 90);
    return path;
}

// Each test starts from the launched program, since SetUp calls launched, then opens an editor
// with open and reaches its draft through key.
class VerifyGridTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        launched();
    }

    // Builds a draft order of `photos` generated JPEGs whose copies cycle 1, 2, 3 by index, opens
    // its editor and sets six tiles per page. When `missing` names an index, that photo's stored
    // file is deleted after import, and every hue shifts by 13; for example, photo 1 gets (47 +
    // 13) % 360 = 60 instead of 47. It returns null after a failed expectation if no window with
    // the editor key appears.
    OrderEditorView* open(int photos, int missing = -1)
    {
        Order o{.id = appState().nextOrderID(), .created = clock->now(), .state = OrderState::draft,
                .preset = appState().presets().first(), .rollWidth = 152};
        o.customer = QStringLiteral("Gülay Şahin");
        for (int i = 0; i < photos; ++i) {
            // Names are numbered from 1 and zero-padded to two digits, so index 6 becomes _07.jpg.
            const QString name = QStringLiteral("İzmir_gezisi_%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'));
            const QString asset = appState().storage().importAsset(
                scenicJpeg(dir.filePath(QStringLiteral("src/") + name), 360, 240, (i * 47 + (missing >= 0 ? 13 : 0)) % 360));
            o.photos.append(PhotoItem{.asset = asset, .originalName = name, .copies = 1 + i % 3,
                                      .pixelWidth = 360, .pixelHeight = 240});
        }
        // The file is removed only after import, so the order still lists the asset while its file
        // is gone.
        if (missing >= 0)
            QFile::remove(appState().storage().assetURL(o.photos[missing].asset));
        // The same key finds the editor window here and looks up its draft in draft().
        key = QStringLiteral("editor-") + o.id;
        Actions::editor(appState(), o, true);
        QWidget* window = Windows::find(key);
        EXPECT_NE(window, nullptr);
        auto* view = window ? window->findChild<OrderEditorView*>() : nullptr;
        // Setting six per page here keeps the paging checks independent of the view's starting
        // page size.
        if (view)
            view->setPerPage(6);
        return view;
    }

    // Dereferences the draft stored under key without a check, so it must only be called after
    // open has created the editor.
    OrderDraft& draft() { return *Actions::drafts().value(key); }

    // True when every tile's slot holds an image; as with std::all_of, an empty list counts as
    // filled.
    static bool filled(const QList<VerifyTile*>& tiles)
    {
        return std::all_of(tiles.begin(), tiles.end(), [](VerifyTile* t) { return t->slot()->image().has_value(); });
    }

    QString key;
};

// Page sizes of one, zero and below all give the single tall column of height 440, while a size of
// 2 expects the same three columns at height 190 as a size of 6, not the two columns of size 4.
TEST(VerifyGridLayoutTest, ColumnsHeightAndResolutionByPageSize)
{
    struct Case {
        qint64 perPage;
        int columns, height;
        bool tall;
    };
    for (const Case& c : {Case{1, 1, 440, true}, Case{4, 2, 230, false}, Case{6, 3, 190, false},
                          Case{2, 3, 190, false}, Case{0, 1, 440, true}, Case{-3, 1, 440, true}}) {
        const VerifyGrid::Layout l = VerifyGrid::layoutFor(c.perPage);
        EXPECT_EQ(l.columns, c.columns) << c.perPage;
        EXPECT_EQ(l.height, c.height) << c.perPage;
        EXPECT_EQ(l.tall, c.tall) << c.perPage;
    }
}

TEST_F(VerifyGridTest, SevenPhotosAtSixPerPage)
{
    OrderEditorView* view = open(7);
    ASSERT_NE(view, nullptr);
    VerifyGrid* grid = view->verifyPage();
    // Seven photos at six per page leave six tiles on page 0 and one on page 1.
    ASSERT_EQ(grid->tiles().size(), 6);
    EXPECT_FALSE(grid->emptyText()->isVisible());
    auto* layout = grid->findChild<QGridLayout*>();
    // Tiles fill the grid row by row, three to a row at this size, so tile 4 sits at row 1, column
    // 1, and they follow the order's photo order.
    for (int i = 0; i < 6; ++i) {
        int row, column, rs, cs;
        layout->getItemPosition(layout->indexOf(grid->tiles()[i]), &row, &column, &rs, &cs);
        EXPECT_EQ(row, i / 3);
        EXPECT_EQ(column, i % 3);
        EXPECT_EQ(grid->tiles()[i]->photoId(), draft().order().photos[i].id);
        EXPECT_EQ(grid->tiles()[i]->dpi(), 60);
    }
    // Previews arrive later than the tiles, so each screenshot waits until every shown tile has an
    // image.
    ASSERT_TRUE(waitUntil([&] { return filled(grid->tiles()); }));
    saveScreenshot(Windows::find(key), QStringLiteral("editor-verify.png"));
    // Four per page rebuilds the tiles, so the wait repeats before the next shot.
    view->setPerPage(4);
    ASSERT_TRUE(waitUntil([&] { return filled(grid->tiles()); }));
    saveScreenshot(Windows::find(key), QStringLiteral("editor-verify-4.png"));
    // Events are processed after the resize so the relayout is done before the smaller window is
    // shot.
    Windows::find(key)->resize(1080, 720);
    QCoreApplication::processEvents();
    saveScreenshot(Windows::find(key), QStringLiteral("editor-verify-4-min.png"));
    // Going back to six per page makes page 1 hold only the seventh photo.
    view->setPerPage(6);

    view->setPage(1);
    ASSERT_EQ(grid->tiles().size(), 1);
    EXPECT_EQ(grid->tiles()[0]->photoId(), draft().order().photos[6].id);
    // Removing the photo leaves the page past the end: no tiles, no text.
    draft().removePhoto(draft().order().photos[6].id);
    EXPECT_TRUE(grid->tiles().isEmpty());
    EXPECT_FALSE(grid->emptyText()->isVisible());
}

TEST_F(VerifyGridTest, AnOrderWithoutPhotosShowsTheText)
{
    // With no photos the grid has no tiles and shows its label instead.
    OrderEditorView* view = open(0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->verifyPage()->tiles().isEmpty());
    EXPECT_TRUE(view->verifyPage()->emptyText()->isVisible());
    EXPECT_EQ(view->verifyPage()->emptyText()->text(), QStringLiteral("Kayıtlı fotoğraf yok. Register Image ile ekleyin."));
}

TEST_F(VerifyGridTest, AColourStepKeepsTheOldPreviewUntilTheNewOneAndLateAnswersAreDropped)
{
    OrderEditorView* view = open(2);
    ASSERT_NE(view, nullptr);
    VerifyTile* tile = view->verifyPage()->tiles()[0];
    ASSERT_TRUE(waitUntil([&] { return filled({tile}); }));
    const QImage before = *tile->slot()->image();
    const PreviewKey oldKey = *tile->slot()->wanted();

    // Clicking the first colour box raises the photo's Y step from 0 to 1, which changes the
    // wanted preview key.
    QTest::mouseClick(tile->boxes()[0]->box(), Qt::LeftButton);
    EXPECT_EQ(draft().order().photos[0].adjustments.y, 1);
    EXPECT_EQ(view->verifyPage()->tiles()[0], tile); // the same tile
    ASSERT_TRUE(tile->slot()->image().has_value());  // nothing cleared
    // The wait needs both a new wanted key and a different image, so a slot that switched keys but
    // still shows `before` does not pass.
    ASSERT_TRUE(waitUntil([&] { return !(*tile->slot()->wanted() == oldKey) && tile->slot()->image() && *tile->slot()->image() != before; }));
    const QImage after = *tile->slot()->image();

    // An answer to the older request arriving now never shows.
    QImage late(8, 8, QImage::Format_RGBA8888);
    late.fill(Qt::red);
    // The result carries the key that the colour step replaced, and it is an 8 × 8 red image
    // unlike any scenic preview, so showing it would fail the comparison.
    tile->slot()->deliver(PreviewResult{.key = oldKey, .image = late});
    EXPECT_EQ(*tile->slot()->image(), after);

    // More copies: the same key, answered from the cache at once.
    tile->copiesControl()->plusButton()->click();
    EXPECT_EQ(draft().order().photos[0].copies, 2);
    // No wait is used here, so the image must already equal `after` when the click returns.
    EXPECT_EQ(*tile->slot()->image(), after);
}

TEST_F(VerifyGridTest, BrushAndDoubleClickOpenOneCorrectionWindow)
{
    OrderEditorView* view = open(2);
    ASSERT_NE(view, nullptr);
    VerifyTile* tile = view->verifyPage()->tiles()[1];
    // The correction window key is built from the order and photo ids, so the brush and a double
    // click on the same tile both resolve to it.
    const QString corr = Actions::correctionKey(draft().order().id, tile->photoId());
    tile->brushButton()->click();
    EXPECT_NE(Windows::find(corr), nullptr);
    // The count is taken after the brush opens the window, so an unchanged count after the double
    // click shows no second window was added.
    const int open = Windows::openKeys().size();
    QTest::mouseDClick(tile->preview(), Qt::LeftButton);
    EXPECT_EQ(Windows::openKeys().size(), open);
    // Closing the editor is expected to close its correction window as well.
    Windows::close(key);
    EXPECT_EQ(Windows::find(corr), nullptr);
}

TEST_F(VerifyGridTest, AMissingFileShowsItsErrorOnItsTileOnly)
{
    // Three photos, with the file of the second one deleted.
    OrderEditorView* view = open(3, 1);
    ASSERT_NE(view, nullptr);
    const QList<VerifyTile*> tiles = view->verifyPage()->tiles();
    // The error appears only on the slot of tile 1, which gets no image, while tiles 0 and 2 still
    // fill.
    ASSERT_TRUE(waitUntil([&] { return !tiles[1]->slot()->error().isEmpty(); }));
    EXPECT_FALSE(tiles[1]->slot()->image().has_value());
    ASSERT_TRUE(waitUntil([&] { return filled({tiles[0], tiles[2]}); }));
}

} // namespace
