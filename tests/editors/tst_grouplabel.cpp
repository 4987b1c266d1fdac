// The group label paints from shared glyph pictures; it must look like Qt's outlined text.
#include "grouplabel.h"
#include "screenpicture.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtTest>

#include <cmath>

namespace {
const QColor backgroundColor(40, 90, 40);

void dressLike(QGraphicsSimpleTextItem* label, const QFont& font)
{
    label->setFont(font);
    label->setPen(QPen(QColor(Qt::black), 1));
    label->setBrush(QColor("#c0ffffff"));
    label->setScale(10);
    label->setPos(3.3, 7.6);
}

// The scene drawn as a view at the given scale shows it, from its top left corner.
QImage render(QGraphicsScene& scene, double scale)
{
    const QRectF shown = scene.itemsBoundingRect().adjusted(-20, -20, 20, 20);
    QImage image((shown.size() * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(backgroundColor);
    QPainter painter(&image);
    painter.translate(0.37, 0.61);
    painter.scale(scale, scale);
    painter.translate(-shown.topLeft());
    scene.render(&painter, QRectF(shown.topLeft(), shown.size()), shown);
    return image;
}

QImage renderedBy(QGraphicsSimpleTextItem* label, const QRectF& frame, double scale)
{
    QGraphicsScene scene;
    scene.addItem(label);
    scene.addRect(frame, Qt::NoPen);
    return render(scene, scale);
}

int channelDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The mean of the 3 x 3 pixels around each: glyphs placed a fraction of a pixel apart blur alike.
QImage blurred(const QImage& image)
{
    QImage blur(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            int sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!image.valid(x + dx, y + dy))
                        continue;
                    const QRgb pixel = image.pixel(x + dx, y + dy);
                    sum[0] += qRed(pixel);
                    sum[1] += qGreen(pixel);
                    sum[2] += qBlue(pixel);
                    ++count;
                }
            blur.setPixel(x, y, qRgb(sum[0] / count, sum[1] / count, sum[2] / count));
        }
    return blur;
}

// The difference between the blurred pictures against the ink in the reference, both summed.
double differencePerInk(const QImage& picture, const QImage& reference, double* ink)
{
    const QImage shown = blurred(picture);
    const QImage expected = blurred(reference);
    double difference = 0;
    *ink = 0;
    const QRgb background = backgroundColor.rgb();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            difference += channelDistance(shown.pixel(x, y), expected.pixel(x, y));
            *ink += channelDistance(expected.pixel(x, y), background);
        }
    return *ink > 0 ? difference / *ink : 1;
}

// How far the reference is from itself a whole pixel aside: the glyphs land on quarter pixels,
// so a label drawn from them must be far closer than that.
double pixelAside(const QImage& reference)
{
    double ink = 0;
    return differencePerInk(reference.copy(1, 0, reference.width(), reference.height()), reference, &ink);
}
}

class TestGroupLabel : public QObject
{
    Q_OBJECT

private slots:
    void looksLikeOutlinedText_data();
    void looksLikeOutlinedText();
    void followsTextAndFontChanges();
    void sameTextInTwoFonts();
    void stripRepaintsMatchFreshDrawing_data();
    void stripRepaintsMatchFreshDrawing();
};

void TestGroupLabel::looksLikeOutlinedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("exact");

    QFont plain;
    QFont large = plain;
    large.setPointSize(20);
    QFont bold = plain;
    bold.setBold(true);
    QFont underlined = plain;
    underlined.setUnderline(true);
    // Below a device pixel the pen is a hairline; at the map's usual zoom it is two pixels wide.
    QTest::newRow("hairline outline") << "G 12.3" << plain << 0.05 << false;
    QTest::newRow("map zoom") << "G 12.3" << plain << 0.2 << false;
    QTest::newRow("close up") << "G 250.16" << plain << 0.9 << false;
    QTest::newRow("kerned pairs") << "AVAV To" << large << 0.2 << false;
    QTest::newRow("bold") << "G 7.1" << bold << 0.3 << false;
    QTest::newRow("two lines") << "G 1.1\nnorth" << plain << 0.2 << false;
    QTest::newRow("decorations are Qt's own") << "G 1.2" << underlined << 0.2 << true;
    QTest::newRow("a huge label is Qt's own") << "G 1" << large << 5.0 << true;
}

void TestGroupLabel::looksLikeOutlinedText()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(double, scale);
    QFETCH(bool, exact);

    auto* qtLabel = new QGraphicsSimpleTextItem(text);
    auto* groupLabel = new GroupLabel(text, font, nullptr);
    dressLike(qtLabel, font);
    dressLike(groupLabel, font);
    const QRectF frame = qtLabel->sceneBoundingRect();
    const QImage reference = renderedBy(qtLabel, frame, scale);
    const QImage painted = renderedBy(groupLabel, frame, scale);

    if (exact) {
        QCOMPARE(painted, reference);
        return;
    }
    double ink = 0;
    const double difference = differencePerInk(painted, reference, &ink);
    QVERIFY2(ink > 1000, "the reference shows no text");
    const double aside = pixelAside(reference);
    QVERIFY2(difference <= aside / 4,
             qPrintable(QString("difference %1 of the ink, a pixel aside %2").arg(difference).arg(aside)));
}

void TestGroupLabel::followsTextAndFontChanges()
{
    auto* label = new GroupLabel(QStringLiteral("G 1.1"), QFont(), nullptr);
    dressLike(label, QFont());
    QGraphicsScene scene;
    scene.addItem(label);
    const QImage first = render(scene, 0.3);
    label->setText(QStringLiteral("G 9.9"));
    const QImage renamed = render(scene, 0.3);
    QFont larger;
    larger.setPointSize(18);
    label->setFont(larger);
    const QImage enlarged = render(scene, 0.3);

    auto* expected = new QGraphicsSimpleTextItem(QStringLiteral("G 9.9"));
    dressLike(expected, larger);
    const QImage reference = renderedBy(expected, label->sceneBoundingRect(), 0.3);
    double ink = 0;
    QVERIFY(renamed != first);
    QVERIFY(differencePerInk(enlarged, reference, &ink) <= pixelAside(reference) / 4);
}

// Labels of one text share where their glyphs go: one in another font still looks like Qt's
// text in its own font, and the first keeps looking as it did.
void TestGroupLabel::sameTextInTwoFonts()
{
    const QString text = QStringLiteral("G 42.7");
    QGraphicsScene plainScene;
    auto* plain = new GroupLabel(text, QFont(), nullptr);
    dressLike(plain, QFont());
    plainScene.addItem(plain);
    const QImage plainFirst = render(plainScene, 0.2);

    QFont large;
    large.setPointSize(20);
    auto* enlarged = new GroupLabel(text, large, nullptr);
    dressLike(enlarged, large);
    const QRectF frame = enlarged->sceneBoundingRect();
    const QImage painted = renderedBy(enlarged, frame, 0.2);
    auto* expected = new QGraphicsSimpleTextItem(text);
    dressLike(expected, large);
    const QImage reference = renderedBy(expected, frame, 0.2);
    double ink = 0;
    const double difference = differencePerInk(painted, reference, &ink);
    QVERIFY2(difference <= pixelAside(reference) / 4, qPrintable(QString("difference %1 of the ink").arg(difference)));
    QCOMPARE(render(plainScene, 0.2), plainFirst);
}

void TestGroupLabel::stripRepaintsMatchFreshDrawing_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("across");

    QTest::newRow("columns at map zoom") << 0.2 << true;
    QTest::newRow("rows at map zoom") << 0.2 << false;
    QTest::newRow("columns close up") << 0.9 << true;
    QTest::newRow("rows close up") << 0.9 << false;
    QTest::newRow("columns, hairline outline") << 0.05 << true;
}

// A repaint of part of a label draws only the glyphs over that part. Repainted strip by strip
// after its colours changed, the label must look as a fresh drawing, wherever a strip cuts it.
void TestGroupLabel::stripRepaintsMatchFreshDrawing()
{
    QFETCH(double, scale);
    QFETCH(bool, across);
    QGraphicsScene scene;
    auto* label = new GroupLabel(QStringLiteral("G 250.16\nWj"), QFont(), nullptr);
    dressLike(label, QFont());
    scene.addItem(label);
    QGraphicsView view(&scene);
    // As on the site map: only what is asked for is repainted.
    view.setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view.setBackgroundBrush(backgroundColor);
    view.setSceneRect(label->sceneBoundingRect().adjusted(-20 / scale, -20 / scale, 20 / scale, 20 / scale));
    view.scale(scale, scale);
    view.resize((view.sceneRect().size() * scale).toSize());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settle();

    label->setBrush(QColor("#c0ff8000"));
    label->setPen(QPen(QColor(Qt::darkBlue), 1));
    const QSize size = view.viewport()->size();
    constexpr int stripWidth = 5;
    for (int at = 0; at < (across ? size.width() : size.height()); at += stripWidth) {
        view.viewport()->update(across ? QRect(at, 0, stripWidth, size.height())
                                       : QRect(0, at, size.width(), stripWidth));
        settle();
    }

    const QString difference = ScreenPicture::differenceFromFreshDrawing(view.viewport());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(TestGroupLabel)
#include "tst_grouplabel.moc"
