#include "grouplabel.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <utility>

namespace {
// Taller than this on the device, a label's glyph pictures would cost megabytes each.
constexpr double TALLEST_PICTURED_LABEL = 1024;
}

// The font comes first: the item lays its text out again whenever either changes.
GroupLabel::GroupLabel(const QString& text, const QFont& font, QGraphicsItem* parent)
    : QGraphicsSimpleTextItem(parent)
{
    setFont(font);
    setText(text);
}

void GroupLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QTransform toDevice = painter->deviceTransform();
    if (paintsLikeQt(toDevice)) {
        QGraphicsSimpleTextItem::paint(painter, option, widget);
        return;
    }
    if (text() != placedText || font() != placedFont)
        placeGlyphs();
    // Painter coordinates become device pixels, so the pictures land on whole pixels. Only the
    // transform changes: saving the whole painter state would cost more than the drawing.
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(toDevice.inverted() * world);
    drawLayer(painter, toDevice, LabelGlyphs::Layer::Fill);
    drawLayer(painter, toDevice, LabelGlyphs::Layer::Outline);
    painter->setWorldTransform(world);
}

// Decorations, patterned brushes, turned or sheared views, text without an outline and huge
// labels are left to Qt: the glyph pictures draw plain outlined glyphs in plain colours on an
// upright map.
bool GroupLabel::paintsLikeQt(const QTransform& toDevice) const
{
    const QFont& shown = font();
    return pen().style() != Qt::SolidLine || pen().brush().style() != Qt::SolidPattern
        || brush().style() != Qt::SolidPattern || shown.underline() || shown.overline() || shown.strikeOut()
        || toDevice.type() > QTransform::TxScale || !toDevice.isInvertible()
        || toDevice.mapRect(boundingRect()).height() > TALLEST_PICTURED_LABEL;
}

// Laid out as Qt lays out a simple text item: a line per line of the text, one under the other.
void GroupLabel::placeGlyphs()
{
    placedText = text();
    placedFont = font();
    QString lines = placedText;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, placedFont);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    double top = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    const QList<QGlyphRun> runs = layout.glyphRuns();
    std::size_t count = 0;
    for (const QGlyphRun& run : runs)
        count += std::size_t(run.glyphIndexes().size());
    // A city has thousands of labels: each holds just its own glyphs.
    std::vector<PlacedGlyph> placed;
    placed.reserve(count);
    LabelGlyphs& shared = LabelGlyphs::shared();
    for (const QGlyphRun& run : runs) {
        const QRawFont runFont = run.rawFont();
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> origins = run.positions();
        for (int k = 0; k < indexes.size(); ++k)
            placed.push_back(PlacedGlyph{shared.outline(runFont, indexes[k]), origins[k]});
    }
    glyphs = std::move(placed);
}

void GroupLabel::drawLayer(QPainter* painter, const QTransform& toDevice, LabelGlyphs::Layer layer) const
{
    LabelGlyphs& shared = LabelGlyphs::shared();
    const QPointF scale(toDevice.m11(), toDevice.m22());
    const QPen outlinePen = pen();
    const QColor fill = brush().color();
    for (const PlacedGlyph& glyph : glyphs) {
        const LabelGlyphs::Picture picture =
            shared.picture(glyph.outline, layer, scale, toDevice.map(glyph.origin), outlinePen, fill);
        painter->drawImage(picture.topLeft, picture.image);
    }
}
