#pragma once

#include "labelglyphs.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>

#include <memory>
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

    // Where the glyphs of the text in the font go, in the item's coordinates.
    struct Placement
    {
        QString text;
        QFont font;
        std::vector<PlacedGlyph> glyphs;
    };

    static std::shared_ptr<const Placement> placementOf(const QString& text, const QFont& font);
    static Placement laidOut(const QString& text, const QFont& font);
    bool paintsLikeQt(const QTransform& toDevice) const;
    QRectF openExposedPart(const QRectF& exposed) const;
    void drawLayer(QPainter* painter, const QTransform& toDevice, const QRectF& shown, LabelGlyphs::Layer layer) const;

    // Shared with the labels of the same text in the same font.
    std::shared_ptr<const Placement> placement;
};
