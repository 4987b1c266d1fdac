#pragma once

#include "labelglyphs.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>

#include <vector>

// A group's name on its area, outlined. Qt turns outlined text into glyph paths and fills them
// on every paint, slow at the sizes a site map shows; a cached picture per label costs more
// memory than a city's records. This label places shared glyph pictures instead, and paints as
// Qt does wherever those would not look the same.
class GroupLabel : public QGraphicsSimpleTextItem
{
public:
    GroupLabel(const QString& text, const QFont& font, QGraphicsItem* parent);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct PlacedGlyph
    {
        const QPainterPath* outline;
        QPointF origin;
    };

    bool paintsLikeQt(const QTransform& toDevice) const;
    void placeGlyphs();
    QRectF openExposedPart(const QRectF& exposed) const;
    void drawLayer(QPainter* painter, const QTransform& toDevice, const QRectF& shown, LabelGlyphs::Layer layer) const;

    // Where the glyphs of placedText in placedFont go, in the item's coordinates.
    std::vector<PlacedGlyph> glyphs;
    QString placedText;
    QFont placedFont;
};
