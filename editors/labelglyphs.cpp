/*
 * Caches label glyphs in two stages. outline turns a raw font's glyph into a path that is kept in
 * a map for the whole run. picture turns such a path into an antialiased image, keyed by the
 * path's address, layer, scale, quarter-pixel offset and paint. The address is part of the key, so
 * the path must come from outline. The origin is split into a whole device pixel and a quarter
 * offset, so one cached image serves every position with the same quarter, and only the whole
 * pixel is added on the way out.
 */
#include "labelglyphs.h"

#include <QHashFunctions>
#include <QPainter>
#include <QRawFont>
#include <QTransform>

#include <cmath>

namespace {
// Enough for the glyphs of every label on screen at any zoom; a picture is a few kilobytes.
constexpr int pictureCacheBytes = 32 * 1024 * 1024;
// Origins are rounded to a quarter pixel, so a glyph has at most 4 × 4 cached offsets per scale
// and paint.
constexpr double quartersPerPixel = 4;
}

bool LabelGlyphs::PictureKey::operator==(const PictureKey& other) const
{
    // Compares every field, pen fields included; for fills these are zero, so fills differ by
    // colour alone.
    return outline == other.outline && layer == other.layer && scaleX == other.scaleX && scaleY == other.scaleY
        && quarterX == other.quarterX && quarterY == other.quarterY && color == other.color
        && penWidth == other.penWidth && penCap == other.penCap && penJoin == other.penJoin;
}

uint qHash(const LabelGlyphs::PictureKey& key, uint seed)
{
    QtPrivate::QHashCombine combine;
    // The pen fields are left out of the hash; keys that differ only there share a bucket and are
    // told apart by operator==.
    seed = combine(seed, quintptr(key.outline));
    seed = combine(seed, int(key.layer));
    seed = combine(seed, key.scaleX);
    seed = combine(seed, key.scaleY);
    // quarterX and quarterY lie in 0..3, so x * 4 + y gives each of the 16 offsets its own value.
    seed = combine(seed, key.quarterX * 4 + key.quarterY);
    seed = combine(seed, key.color);
    return seed;
}

// The cache's cost is each image's size in bytes, so this bounds the memory of all pictures
// together.
LabelGlyphs::LabelGlyphs()
    : pictures(pictureCacheBytes)
{
}

LabelGlyphs& LabelGlyphs::shared()
{
    static LabelGlyphs glyphs;
    return glyphs;
}

const QPainterPath* LabelGlyphs::outline(const QRawFont& font, quint32 glyph)
{
    // A raw font has no single id, so the key is its family, style name, pixel size, weight and
    // style plus the glyph index.
    const OutlineKey key(font.familyName(), font.styleName(), font.pixelSize(), font.weight(), int(font.style()),
                         glyph);
    auto found = outlines.find(key);
    if (found == outlines.end()) {
        QPainterPath path = font.pathForGlyph(glyph);
        // Winding fill makes overlapping contours of one glyph fill as a single shape.
        path.setFillRule(Qt::WindingFill);
        // Nodes of a std::map never move, so the returned address stays valid as more outlines are
        // added.
        found = outlines.emplace(key, path).first;
    }
    return &found->second;
}

LabelGlyphs::Picture LabelGlyphs::picture(const QPainterPath* outline, Layer layer, QPointF scale, QPointF origin,
                                          const QPen& pen, const QColor& fill)
{
    // Example: origin x 10.3 gives 41 quarters, pixel 10 and quarter 1. Origin x -0.3 gives -1
    // quarter, pixel -1 by floor and quarter 3, so the quarter is always 0..3.
    const QPointF quarters(std::round(origin.x() * quartersPerPixel), std::round(origin.y() * quartersPerPixel));
    const QPoint pixel(int(std::floor(quarters.x() / quartersPerPixel)),
                       int(std::floor(quarters.y() / quartersPerPixel)));
    const QPoint quarter(int(quarters.x() - pixel.x() * quartersPerPixel),
                         int(quarters.y() - pixel.y() * quartersPerPixel));
    const bool stroked = layer == Layer::Outline;
    const PictureKey key{outline,
                         layer,
                         scale.x(),
                         scale.y(),
                         quarter.x(),
                         quarter.y(),
                         stroked ? pen.color().rgba() : fill.rgba(),
                         stroked ? pen.widthF() : 0,
                         stroked ? int(pen.capStyle()) : 0,
                         stroked ? int(pen.joinStyle()) : 0};
    // The cached topLeft is relative to its whole pixel; adding this call's pixel places it.
    if (const Picture* cached = pictures.object(key))
        return Picture{cached->image, pixel + cached->topLeft};
    const Picture drawn = draw(*outline, layer, scale, quarter, pen, fill);
    // A picture larger than the whole cache is drawn each time.
    pictures.insert(key, new Picture(drawn), std::max(1, int(drawn.image.sizeInBytes())));
    return Picture{drawn.image, pixel + drawn.topLeft};
}

// Drawn as Qt draws outlined text: antialiased, the pen's stroke as the painter would make it at
// this scale (a hairline where the pen is thinner than a pixel).
LabelGlyphs::Picture LabelGlyphs::draw(const QPainterPath& outline, Layer layer, QPointF scale, QPoint quarter,
                                       const QPen& pen, const QColor& fill)
{
    const QPointF origin(quarter.x() / quartersPerPixel, quarter.y() / quartersPerPixel);
    const QTransform placing = QTransform::fromScale(scale.x(), scale.y()) * QTransform::fromTranslate(origin.x(), origin.y());
    // The stroked width, at least 1 for a hairline, is taken as the margin. One more pixel is
    // added below for antialiasing.
    const double penReach = layer == Layer::Outline
        ? std::max(1.0, pen.widthF() * std::max(std::abs(scale.x()), std::abs(scale.y()))) : 0;
    const QRectF reach = placing.map(outline).boundingRect().adjusted(-penReach - 1, -penReach - 1, penReach + 1,
                                                                       penReach + 1);
    const QPoint offset(int(std::floor(reach.left())), int(std::floor(reach.top())));
    // The image is at least 1 × 1, so an empty outline still gives a valid image.
    const QSize size(std::max(1, int(std::ceil(reach.right())) - offset.x()),
                     std::max(1, int(std::ceil(reach.bottom())) - offset.y()));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Shifting by -offset puts device pixel offset at image pixel (0, 0), which is why topLeft is
    // offset.
    painter.setTransform(placing * QTransform::fromTranslate(-offset.x(), -offset.y()));
    if (layer == Layer::Outline)
        painter.strokePath(outline, pen);
    else
        painter.fillPath(outline, fill);
    painter.end();
    // A painted image keeps its paint engine; the copy is the pixels alone.
    return Picture{image.copy(), offset};
}
