// Draws the scenario editor's pictures into resources/img/: the diagram whose plot area the
// graph's matrix fits (115..1450 x 22..706 in 1517 x 788) and the three drag arrows.
// Build and run from the repository root:
//   g++ -std=c++17 -fPIC scripts/draw-scenario-pictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/draw
//   QT_QPA_PLATFORM=offscreen /tmp/draw resources/img
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace {

constexpr int width = 1517;
constexpr int height = 788;
constexpr double left = 115;
constexpr double right = 1450;
constexpr double top = 22;
constexpr double bottom = 706;

const QColor arrowRed(0xd0, 0x10, 0x10);

void drawDiagram(const QString& path)
{
    // QImage starts with undefined pixels, hence the white fill.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot(QPointF(left, top), QPointF(right, bottom));
    p.fillRect(plot, QColor(0xff, 0xe8, 0x40));

    QPen grid(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    p.setFont(font);
    // Thirteen lines including both plot edges, 111.25 px apart ((1450 − 115) / 12).
    for (int step = 0; step <= 12; ++step) {
        const double x = left + step * (right - left) / 12;
        p.setPen(grid);
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.setPen(Qt::black);
        // The hours start at noon and advance two per line, wrapping at 24: step 6 gives (12 + 12)
        // % 24 = 0, "00:00", and step 12 gives "12:00" again.
        const QString label = QStringLiteral("%1:00").arg((12 + 2 * step) % 24, 2, 10, QLatin1Char('0'));
        // A 100 px box centred on the line, 8 px below the plot.
        p.drawText(QRectF(x - 50, bottom + 8, 100, 30), Qt::AlignHCenter | Qt::AlignTop, label);
    }
    for (int step = 0; step <= 10; ++step) {
        const double y = bottom - step * (bottom - top) / 10;
        p.setPen(grid);
        p.drawLine(QPointF(left, y), QPointF(right, y));
        p.setPen(Qt::black);
        // Right-aligned in a box ending 12 px left of the plot.
        p.drawText(QRectF(0, y - 15, left - 12, 30), Qt::AlignRight | Qt::AlignVCenter, QString::number(step * 10));
    }
    // Drawn after the grid so the frame covers the edge grid lines.
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.end();
    image.save(path);
}

// A double arrow along +x, centred on the origin, length long, shaft thickness shaft.
QPainterPath doubleArrow(double length, double shaft, double head, double headWidth)
{
    // The outline runs from the left tip along the upper edges of head, shaft and head to the
    // right tip, then back along the lower edges.
    const double half = length / 2;
    QPolygonF outline;
    outline << QPointF(-half, 0) << QPointF(-half + head, -headWidth / 2) << QPointF(-half + head, -shaft / 2)
            << QPointF(half - head, -shaft / 2) << QPointF(half - head, -headWidth / 2) << QPointF(half, 0)
            << QPointF(half - head, headWidth / 2) << QPointF(half - head, shaft / 2)
            << QPointF(-half + head, shaft / 2) << QPointF(-half + head, headWidth / 2);
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    return path;
}

void drawArrow(const QString& path, int w, int h, const QList<double>& angles, double length, double thickness)
{
    // Transparent so that only the arrow shows when placed over the diagram.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // doubleArrow is centred on the origin, so the picture's centre becomes the origin.
    p.translate(w / 2.0, h / 2.0);
    QPainterPath arrows;
    for (double angle : angles) {
        QTransform turn;
        turn.rotate(angle);
        // Uniting merges crossing arrows into one outline, so the white pen does not draw the
        // edges of one arrow across the other. At thickness 120 the shaft is 43.2 px, each head
        // 108 px long and 120 px wide.
        arrows = arrows.united(turn.map(doubleArrow(length, thickness * 0.36, thickness * 0.9, thickness)));
    }
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(arrowRed);
    p.drawPath(arrows);
    p.end();
    image.save(path);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Pictures go to the folder given as first argument, else the current folder.
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    drawDiagram(dir + QStringLiteral("/diagram.png"));
    // 570 px long in a 590 px picture leaves 10 px at each tip for the 6 px pen, which reaches 3
    // px outside the outline.
    drawArrow(dir + QStringLiteral("/HArrow.png"), 590, 140, {0}, 570, 120);
    drawArrow(dir + QStringLiteral("/VArrow.png"), 140, 590, {90}, 570, 120);
    // The diagonal tips sit 280 × cos 45° ≈ 198 px from the centre along each axis, inside the
    // 214.5 px half-size.
    drawArrow(dir + QStringLiteral("/XArrow.png"), 429, 429, {45, -45}, 560, 120);
    return 0;
}
