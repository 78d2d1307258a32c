// Skin smoothing softens detected faces and nothing else.
#include "RenderTestSupport.h"

#include "render/FaceDetector.h"

#include <QTemporaryDir>

using vips::VImage;

namespace {

const QString kPortrait = QStringLiteral(KIRI_SOURCE_DIR "/tests/render/fixtures/astronaut.jpg");

// Fine detail: the mean absolute difference between the green channel and
// its 3 × 3 average, over a rectangle of an 8-bit raster.
double detail(const VImage& linear, QRect r)
{
    // The linear image is first rendered to 8-bit sRGB, so detail is measured on the values as
    // they would be shown. Green is cast to float so the difference can go negative before abs.
    const VImage g = rt::srgb8(linear)[1].cast(VIPS_FORMAT_FLOAT);
    const double n = 1.0 / 9;
    const VImage local = g.conv(VImage::new_matrixv(3, 3, n, n, n, n, n, n, n, n, n));
    return (g - local).abs().crop(r.x(), r.y(), r.width(), r.height()).avg();
}

// A face rectangle in pixels from the top-left corner.
QRect pixels(const QRectF& face, const VImage& img)
{
    const double w = img.width(), h = img.height();
    // The detector's rectangles are normalised with y growing upwards from the bottom. For
    // example, y = 0.6 and height 0.2 on a 1000-pixel image give a top edge of (1 − 0.8) × 1000 =
    // 200.
    return QRectF(face.x() * w, (1 - face.y() - face.height()) * h, face.width() * w, face.height() * h).toRect();
}

class SkinSmoothing : public ::testing::Test {
protected:
    // Calls the shared renderer once before each test body uses it.
    void SetUp() override { Renderer::shared(); }
};

TEST_F(SkinSmoothing, FacesComeNormalisedFromTheBottomLeft)
{
    const VImage photo = Renderer::shared().load(kPortrait);
    const std::vector<QRectF> faces = FaceDetector::faces(photo);
    ASSERT_EQ(faces.size(), 1u);
    const QRectF f = faces.front();
    // The width is a fraction of the image width, so 0.1–0.5 rules out both a tiny false hit and
    // the whole frame.
    EXPECT_GT(f.width(), 0.1);
    EXPECT_LT(f.width(), 0.5);
    // The face is in the upper half of the picture: above the middle when y grows upwards.
    EXPECT_GT(f.center().y(), 0.5);

    const std::vector<QRectF> flipped = FaceDetector::faces(photo.flip(VIPS_DIRECTION_VERTICAL));
    // Upside down, the frontal cascade may or may not find it; where it does, it is below.
    for (const QRectF& g : flipped)
        EXPECT_LT(g.center().y(), 0.5);

    // An unreadable cascade file gives no faces rather than an error.
    EXPECT_TRUE(FaceDetector::faces(photo, QStringLiteral("/nonexistent/cascade.xml")).empty());
}

TEST_F(SkinSmoothing, WithoutFacesOrAmountThePictureIsUntouched)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.png"));
    rt::patches({{200, 150, 120}, {40, 40, 40}, {240, 240, 240}}, 96).pngsave(rt::utf8(file).c_str());
    const VImage chart = Renderer::shared().load(file);
    const VImage portrait = Renderer::shared().load(kPortrait);

    struct Row {
        const char* what;
        const VImage& image;
        double amount;
    };
    // Without a face, any amount leaves the picture identical, and on a portrait an amount of zero
    // or less does too.
    const Row rows[] = {{"no face", chart, 1.0}, {"no face, half", chart, 0.5},
                        {"amount 0", portrait, 0.0}, {"negative amount", portrait, -1.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(rt::identical(Renderer::shared().skinSmoothed(row.image, row.amount), row.image));
    }
    Adjustments a;
    a.smoothSkin = 1;
    // The same must hold through the full correction, where smoothSkin is the only change.
    EXPECT_TRUE(rt::identical(Renderer::shared().corrected(chart, a, 0), chart));
}

TEST_F(SkinSmoothing, OnlyTheFaceSoftens)
{
    const VImage photo = Renderer::shared().load(kPortrait);
    const std::vector<QRectF> faces = FaceDetector::faces(photo);
    ASSERT_EQ(faces.size(), 1u);
    const QRect face = pixels(faces.front(), photo);
    // The inner rectangle is the middle half of the face in each direction, leaving out the face's
    // edges, hair and background.
    const QRect inner = face.adjusted(face.width() / 4, face.height() / 4, -face.width() / 4, -face.height() / 4);

    double previous = detail(photo, inner);
    for (double amount : {0.3, 1.0}) {
        SCOPED_TRACE(amount);
        const VImage smooth = Renderer::shared().skinSmoothed(photo, amount);
        const double now = detail(smooth, inner);
        // Each larger amount must cut detail by more than 20% from the step before: 0.3 is
        // compared with the photo and 1.0 with the 0.3 result.
        EXPECT_LT(now, previous * 0.8);
        previous = now;

        // Beyond the face's surroundings the pixels are the photo's own.
        const int below = std::min(photo.height(), face.bottom() + face.height());
        ASSERT_LT(below, photo.height());
        EXPECT_TRUE(rt::identical(smooth.crop(0, below, photo.width(), photo.height() - below),
                                  photo.crop(0, below, photo.width(), photo.height() - below)));
        const int right = std::min(photo.width(), face.right() + face.width());
        ASSERT_LT(right, photo.width());
        EXPECT_TRUE(rt::identical(smooth.crop(right, 0, photo.width() - right, photo.height()),
                                  photo.crop(right, 0, photo.width() - right, photo.height())));
    }
}

TEST_F(SkinSmoothing, TwoFacesAreBothSoftened)
{
    const VImage one = Renderer::shared().load(kPortrait);
    // The portrait is joined side by side with its mirror image to give two faces that the same
    // cascade can find.
    const VImage two = one.join(one.flip(VIPS_DIRECTION_HORIZONTAL), VIPS_DIRECTION_HORIZONTAL);
    const std::vector<QRectF> faces = FaceDetector::faces(two);
    ASSERT_EQ(faces.size(), 2u);
    const VImage smooth = Renderer::shared().skinSmoothed(two, 1.0);
    for (const QRectF& f : faces) {
        const QRect face = pixels(f, two);
        const QRect inner = face.adjusted(face.width() / 4, face.height() / 4, -face.width() / 4, -face.height() / 4);
        EXPECT_LT(detail(smooth, inner), detail(two, inner) * 0.8);
    }
}

} // namespace
