// Draws the network editor's icons and logo into the folder given as the only argument.
// Every picture is drawn on a 256 x 256 canvas and scaled to its file's size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

using Drawing = std::function<void(QPainter&)>;

// Round caps and joins round off the ends and corners of thick strokes. The width is in canvas
// units and is scaled with the picture.
QPen outline(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawUsb(QPainter& p)
{
    const QColor blue(0x1f, 0x63, 0xc4);
    p.setPen(outline(blue, 20));
    // All coordinates are on the 256-unit canvas. At a 32-pixel file this width of 20 comes out as
    // 2.5 pixels (20 × 32 / 256).
    p.drawLine(128, 40, 128, 196);
    p.drawPolyline(QPolygonF({QPointF(128, 170), QPointF(70, 128), QPointF(70, 96)}));
    p.drawPolyline(QPolygonF({QPointF(128, 150), QPointF(186, 110), QPointF(186, 84)}));
    // The pen is switched off so the filled shapes that follow get no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(128, 12), QPointF(158, 56), QPointF(98, 56)}));
    p.drawEllipse(QPointF(128, 214), 28, 28);
    p.drawEllipse(QPointF(70, 84), 20, 20);
    p.drawRect(QRectF(166, 56, 40, 40));
}

void drawFind(QPainter& p)
{
    p.setPen(outline(QColor(0x5a, 0x3a, 0x1e), 36));
    // The handle is drawn first, so the lens drawn next covers its inner end.
    p.drawLine(168, 168, 228, 228);
    // The gradient is centred at (90, 90), up and to the left of the lens centre at (108, 108), so
    // the lens is lightest toward that corner.
    QRadialGradient glass(QPointF(90, 90), 90);
    glass.setColorAt(0, QColor(0xe8, 0xf4, 0xff));
    glass.setColorAt(1, QColor(0x8e, 0xc3, 0xf0));
    p.setBrush(glass);
    p.setPen(outline(QColor(0x44, 0x4c, 0x56), 22));
    p.drawEllipse(QPointF(108, 108), 76, 76);
}

void drawIgnore(QPainter& p)
{
    p.setBrush(QColor(0xe4, 0xe4, 0xe4));
    p.setPen(outline(QColor(0x8a, 0x8a, 0x8a), 24));
    p.drawEllipse(QPointF(128, 128), 100, 100);
    // The stroke is drawn after the filled circle, so it lies on top of the disc.
    p.drawLine(58, 198, 198, 58);
}

void drawWired(QPainter& p)
{
    p.setPen(outline(QColor(0x3a, 0x3a, 0x3a), 18));
    p.drawLine(128, 150, 128, 244);
    p.setBrush(QColor(0x9f, 0xd0, 0xf5));
    p.setPen(outline(QColor(0x2d, 0x5f, 0x8a), 10));
    p.drawRoundedRect(QRectF(52, 24, 152, 132), 16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd9, 0xa4, 0x1e));
    for (int pin = 0; pin < 6; ++pin)
        p.drawRect(QRectF(72 + pin * 20, 36, 10, 48));
    p.setBrush(QColor(0x2d, 0x5f, 0x8a));
    p.drawRect(QRectF(100, 120, 56, 36));
}

void drawWireless(QPainter& p)
{
    const QColor green(0x2e, 0x8b, 0x3d);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(green, 16));
    // The rings have radii 60, 90 and 120 around (128, 80). Arc angles are in sixteenths of a
    // degree, counted anticlockwise from three o'clock, so each ring draws 135° to 225° and −45°
    // to 45°.
    for (int ring = 1; ring <= 3; ++ring) {
        const qreal radius = 30 + ring * 30;
        const QRectF box(128 - radius, 80 - radius, 2 * radius, 2 * radius);
        p.drawArc(box, 135 * 16, 90 * 16);
        p.drawArc(box, -45 * 16, 90 * 16);
    }
    p.setPen(outline(QColor(0x44, 0x4c, 0x56), 14));
    p.setBrush(QColor(0x44, 0x4c, 0x56));
    // The triangle is drawn after the arcs, so it covers them where they overlap; the dot is then
    // drawn on its apex.
    p.drawPolygon(QPolygonF({QPointF(128, 80), QPointF(168, 240), QPointF(88, 240)}));
    p.setBrush(green);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(128, 80), 22, 22);
}

void drawDevice(QPainter& p)
{
    p.setPen(outline(QColor(0x44, 0x4c, 0x56), 12));
    p.drawLine(190, 96, 216, 20);
    QLinearGradient body(0, 96, 0, 224);
    body.setColorAt(0, QColor(0x6b, 0x75, 0x80));
    body.setColorAt(1, QColor(0x3b, 0x42, 0x4a));
    p.setBrush(body);
    p.setPen(outline(QColor(0x2a, 0x2f, 0x35), 8));
    p.drawRoundedRect(QRectF(24, 96, 208, 128), 22, 22);
    p.setPen(Qt::NoPen);
    const QColor lamps[] = {QColor(0x5c, 0xe0, 0x5c), QColor(0x5c, 0xe0, 0x5c), QColor(0xff, 0xb3, 0x2b)};
    for (int lamp = 0; lamp < 3; ++lamp) {
        p.setBrush(lamps[lamp]);
        // The lamps are centred at x = 68, 112 and 156.
        p.drawEllipse(QPointF(68 + lamp * 44, 160), 16, 16);
    }
}

void drawCut(QPainter& p)
{
    p.setPen(outline(QColor(0x80, 0x88, 0x92), 18));
    p.drawLine(92, 24, 164, 168);
    p.drawLine(164, 24, 92, 168);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(0xc6, 0x28, 0x28), 18));
    // The circles reach up to y = 160 and span x 44 to 116 and 140 to 212, so they cover the
    // stroke ends at (92, 168) and (164, 168).
    p.drawEllipse(QPointF(80, 196), 36, 36);
    p.drawEllipse(QPointF(176, 196), 36, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x44, 0x4c, 0x56));
    p.drawEllipse(QPointF(128, 96), 10, 10);
}

void drawSheet(QPainter& p, const QRectF& sheet)
{
    p.setBrush(Qt::white);
    p.setPen(outline(QColor(0x6a, 0x72, 0x7c), 10));
    p.drawRect(sheet);
    p.setPen(outline(QColor(0xa8, 0xb0, 0xba), 10));
    // Lines are ruled every 28 units, starting 36 below the top and stopping 20 above the bottom.
    // The first sheet (top 20, height 164) gets lines at 56, 84, 112 and 140.
    for (qreal y = sheet.top() + 36; y < sheet.bottom() - 20; y += 28)
        p.drawLine(QPointF(sheet.left() + 22, y), QPointF(sheet.right() - 22, y));
}

void drawCopy(QPainter& p)
{
    drawSheet(p, QRectF(24, 20, 132, 164));
    // The second sheet is drawn after the first, so it overlaps it.
    drawSheet(p, QRectF(100, 76, 132, 164));
}

void drawPaste(QPainter& p)
{
    p.setBrush(QColor(0xb0, 0x7a, 0x3c));
    p.setPen(outline(QColor(0x6e, 0x48, 0x1e), 10));
    p.drawRoundedRect(QRectF(36, 36, 184, 208), 14, 14);
    drawSheet(p, QRectF(60, 72, 136, 156));
    p.setBrush(QColor(0x9a, 0xa2, 0xac));
    p.setPen(outline(QColor(0x50, 0x58, 0x62), 8));
    // Drawn last, this rounded rectangle spans y = 16 to 60 and so lies over the top edge of the
    // board, which starts at 36.
    p.drawRoundedRect(QRectF(88, 16, 80, 44), 10, 10);
}

void drawEdit(QPainter& p)
{
    // The shapes below are given upright around the origin and appear turned 45° about the canvas
    // centre. The transform adds to the scale that write set, and each picture gets a fresh
    // painter, so it does not carry over.
    p.translate(128, 128);
    p.rotate(45);
    p.setPen(outline(QColor(0x5a, 0x46, 0x10), 8));
    p.setBrush(QColor(0xf2, 0xc1, 0x2e));
    p.drawRect(QRectF(-28, -110, 56, 150));
    p.setBrush(QColor(0xe8, 0x8e, 0xa0));
    p.drawRect(QRectF(-28, -130, 56, 26));
    p.setBrush(QColor(0xf0, 0xd9, 0xb0));
    p.drawPolygon(QPolygonF({QPointF(-28, 40), QPointF(28, 40), QPointF(0, 104)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3a, 0x3a, 0x3a));
    // The dark tip shares the apex (0, 104) of the lighter point it sits on.
    p.drawPolygon(QPolygonF({QPointF(-9, 83), QPointF(9, 83), QPointF(0, 104)}));
}

void drawLogo(QPainter& p)
{
    QLinearGradient background(0, 0, 0, 256);
    background.setColorAt(0, QColor(0x2b, 0x6c, 0xc4));
    background.setColorAt(1, QColor(0x14, 0x36, 0x6e));
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(0xff, 0xd2, 0x3f), 12));
    for (int ring = 1; ring <= 2; ++ring) {
        const qreal radius = 22 + ring * 26;
        // Two rings of radius 48 and 74 around (128, 84). Each draws two 80° arcs, from 140° and
        // from −40°.
        const QRectF box(128 - radius, 84 - radius, 2 * radius, 2 * radius);
        p.drawArc(box, 140 * 16, 80 * 16);
        p.drawArc(box, -40 * 16, 80 * 16);
    }
    p.setPen(outline(Qt::white, 12));
    p.drawLine(128, 84, 88, 204);
    p.drawLine(128, 84, 168, 204);
    p.drawLine(104, 156, 152, 156);
    p.drawLine(40, 212, 216, 212);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd2, 0x3f));
    p.drawEllipse(QPointF(128, 84), 16, 16);
    // The dots sit on the base line, which runs from 40 to 216, at 56 and 200.
    for (qreal x : {56.0, 200.0})
        p.drawEllipse(QPointF(x, 212), 14, 14);
}

bool write(const QString& path, int size, const Drawing& drawing)
{
    // The image is filled with transparent pixels so that anything not drawn stays see-through.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, 32 gives a scale of 0.125, 64 gives 0.25 and 256 draws at full size.
    painter.scale(size / 256.0, size / 256.0);
    drawing(painter);
    // Painting is ended before the image is handed to the writer.
    painter.end();
    // The file format is taken from the path's suffix. When the write fails, the path and the
    // writer's reason are printed.
    QImageWriter writer(path);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform is chosen unless the caller set one, so the tool runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Arguments are counted only after the application is built, because it removes the options it
    // recognises from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "Usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Each entry pairs a file name and pixel size with a drawing; the logo is written at two sizes
    // and in two formats.
    const struct
    {
        const char* file;
        int size;
        Drawing drawing;
    } pictures[] = {
        {"usb.ico", 32, drawUsb},
        {"find.ico", 32, drawFind},
        {"ignore.ico", 32, drawIgnore},
        {"network-wired-3.ico", 32, drawWired},
        {"network-wireless.ico", 32, drawWireless},
        {"device.ico", 32, drawDevice},
        {"edit-cut.ico", 32, drawCut},
        {"edit-copy.ico", 32, drawCopy},
        {"edit-paste.ico", 32, drawPaste},
        {"edit.ico", 32, drawEdit},
        {"radmap.ico", 64, drawLogo},
        {"radmap.png", 256, drawLogo},
    };
    bool written = true;
    for (const auto& picture : pictures)
        written = write(folder.filePath(QLatin1String(picture.file)), picture.size, picture.drawing) && written;
    // The exit code is 0 when all files were written, 1 when any failed, and 2 on wrong usage.
    return written ? 0 : 1;
}
