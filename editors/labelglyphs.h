#pragma once

#include <QCache>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QString>

#include <map>
#include <tuple>

class QRawFont;

// The glyphs of the group labels, shared by all labels: each glyph's outline once per font, and
// its filled or stroked picture once per scale, colour and quarter-pixel offset. A city's labels
// then cost a few glyph pictures instead of a picture each, and painting one is a few copies.
class LabelGlyphs
{
public:
    enum class Layer { Fill, Outline };

    // A glyph's picture and the device pixel its top left corner goes to.
    struct Picture
    {
        QImage image;
        QPoint topLeft;
    };

    static LabelGlyphs& shared();

    // The outline of the glyph at the font's pixel size, its origin on the base line; it stays
    // at this address for the program's run.
    const QPainterPath* outline(const QRawFont& font, quint32 glyph);

    // The outline drawn at the device scale with its origin at the device point, rounded to a
    // quarter pixel: filled with the colour, or stroked with the pen.
    Picture picture(const QPainterPath* outline, Layer layer, QPointF scale, QPointF origin, const QPen& pen,
                    const QColor& fill);

private:
    using OutlineKey = std::tuple<QString, QString, double, int, int, quint32>;

    struct PictureKey
    {
        const QPainterPath* outline;
        Layer layer;
        double scaleX;
        double scaleY;
        int quarterX;
        int quarterY;
        QRgb color;
        double penWidth;
        int penCap;
        int penJoin;
        bool operator==(const PictureKey& other) const;
    };
    friend uint qHash(const PictureKey& key, uint seed);

    LabelGlyphs();
    // Drawn with the origin at the quarter pixel; topLeft is relative to the whole pixel.
    static Picture draw(const QPainterPath& outline, Layer layer, QPointF scale, QPoint quarter, const QPen& pen,
                        const QColor& fill);

    std::map<OutlineKey, QPainterPath> outlines;
    QCache<PictureKey, Picture> pictures;
};
