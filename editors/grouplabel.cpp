#include "grouplabel.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Taller than this on the device, a label's glyph pictures would cost megabytes each.
constexpr double tallestPicturedLabel = 1024;
// Past any device point: an edge of the exposed part moved here is open.
constexpr double farAway = 1e12;
// A glyph's picture reaches a pixel past its pen for the antialiasing, and as much again where
// its origin is rounded to the quarter pixel and the picture to whole pixels.
constexpr double pictureMargin = 2;
}

// The font comes first: the item lays its text out again whenever either changes.
GroupLabel::GroupLabel(const QString& text, const QFont& font, QGraphicsItem* parent)
    : QGraphicsSimpleTextItem(parent)
{
    setFont(font);
    setText(text);
    // The exposed part comes with each paint: a label reaches over hundreds of areas, and a
    // repaint of one of them needs only the few glyphs over it.
    setFlag(ItemUsesExtendedStyleOption);
}

void GroupLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QTransform toDevice = painter->deviceTransform();
    if (paintsLikeQt(toDevice)) {
        QGraphicsSimpleTextItem::paint(painter, option, widget);
        return;
    }
    if (!placement || text() != placement->text || font() != placement->font)
        placement = placementOf(text(), font());
    // Painter coordinates become device pixels, so the pictures land on whole pixels. Only the
    // transform changes: saving the whole painter state would cost more than the drawing.
    const QRectF shown = toDevice.mapRect(openExposedPart(option->exposedRect));
    const QTransform world = painter->worldTransform();
    painter->setWorldTransform(toDevice.inverted() * world);
    drawLayer(painter, toDevice, shown, LabelGlyphs::Layer::Fill);
    drawLayer(painter, toDevice, shown, LabelGlyphs::Layer::Outline);
    painter->setWorldTransform(world);
}

// Qt cuts the exposed part at the bounding rect, which outlined glyphs may reach past: where the
// cut was made, the part stays open. Nothing exposed within it means a repaint at its margin.
QRectF GroupLabel::openExposedPart(const QRectF& exposed) const
{
    const QRectF bounds = boundingRect();
    if (exposed.isEmpty())
        return QRectF(QPointF(-farAway, -farAway), QPointF(farAway, farAway));
    return QRectF(QPointF(exposed.left() <= bounds.left() ? -farAway : exposed.left(),
                          exposed.top() <= bounds.top() ? -farAway : exposed.top()),
                  QPointF(exposed.right() >= bounds.right() ? farAway : exposed.right(),
                          exposed.bottom() >= bounds.bottom() ? farAway : exposed.bottom()));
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
        || toDevice.mapRect(boundingRect()).height() > tallestPicturedLabel;
}

// The item lays its text out for its bounding rect, and the glyphs need a layout of their own:
// a city repeats every name on each master, so the labels of one text in one font share that
// layout, made for the first of them. An entry lasts while a label holds it.
std::shared_ptr<const GroupLabel::Placement> GroupLabel::placementOf(const QString& text, const QFont& font)
{
    static QHash<QString, std::weak_ptr<const Placement>> placements;
    std::weak_ptr<const Placement>& entry = placements[text];
    std::shared_ptr<const Placement> shared = entry.lock();
    if (!shared || shared->font != font) {
        shared = std::make_shared<const Placement>(laidOut(text, font));
        entry = shared;
    }
    return shared;
}

// Laid out as Qt lays out a simple text item: a line per line of the text, one under the other.
GroupLabel::Placement GroupLabel::laidOut(const QString& text, const QFont& font)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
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
    Placement placed{text, font, {}};
    placed.glyphs.reserve(count);
    LabelGlyphs& shared = LabelGlyphs::shared();
    for (const QGlyphRun& run : runs) {
        const QRawFont runFont = run.rawFont();
        const QVector<quint32> indexes = run.glyphIndexes();
        const QVector<QPointF> origins = run.positions();
        for (int k = 0; k < indexes.size(); ++k)
            placed.glyphs.push_back(PlacedGlyph{shared.outline(runFont, indexes[k]), origins[k]});
    }
    return placed;
}

// Glyphs whose pictures lie outside the shown device rect are left out.
void GroupLabel::drawLayer(QPainter* painter, const QTransform& toDevice, const QRectF& shown,
                           LabelGlyphs::Layer layer) const
{
    LabelGlyphs& shared = LabelGlyphs::shared();
    const QPointF scale(toDevice.m11(), toDevice.m22());
    const QTransform scaling = QTransform::fromScale(scale.x(), scale.y());
    const QPen outlinePen = pen();
    const QColor fill = brush().color();
    const double reach =
        std::max(1.0, outlinePen.widthF() * std::max(std::abs(scale.x()), std::abs(scale.y()))) + pictureMargin;
    for (const PlacedGlyph& glyph : placement->glyphs) {
        const QPointF origin = toDevice.map(glyph.origin);
        const QRectF ink = scaling.mapRect(glyph.outline->boundingRect()).translated(origin);
        if (!ink.adjusted(-reach, -reach, reach, reach).intersects(shown))
            continue;
        const LabelGlyphs::Picture picture = shared.picture(glyph.outline, layer, scale, origin, outlinePen, fill);
        painter->drawImage(picture.topLeft, picture.image);
    }
}
