/*
 * Prints a table widget page by page. measure finds each column's width and one common row height
 * in printer pixels. print then scales the whole table down to the page width where needed and
 * splits the rows into pages, and drawPage draws the title row followed by that page's rows, cell
 * by cell. A Cell gathers an item's text, font, colour and alignment. Where the item sets none of
 * these, it falls back to the table's or header's font and to black.
 */
#include "tableprinter.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

#include <algorithm>
#include <numeric>

namespace {

const QColor titleBackground("#e8e8e8");
const QColor gridColor(Qt::gray);

QSizeF textSize(const QPainter& painter, const QFont& font, const QString& text)
{
    // Flags 0 and an empty rectangle give the natural size of the text in the printer's font
    // metrics.
    return QFontMetricsF(font, painter.device()).boundingRect(QRectF(), 0, text).size();
}

} // namespace

TablePrinter::TablePrinter(const QTableWidget& table)
    : table(table)
{
}

bool TablePrinter::print(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    measure(painter);
    // The printable area in the printer's device pixels, the same units that measure uses for the
    // widths.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double width = std::accumulate(widths.begin(), widths.end(), 0.0);
    // The table is never enlarged: e.g. columns totalling 2000 pixels on a 1500 pixel page give
    // 0.75, while a table narrower than the page keeps 1.
    const double scale = std::min(1.0, page.width() / width);
    // The page height is divided by the scale to give unscaled units. At 0.75 a 2000 pixel page
    // holds 2666 units, which with a title row of 60 and rows of 40 makes 65 rows. Every page gets
    // at least one row.
    const int rowsPerPage = std::max(1, int((page.height() / scale - titleHeight) / rowHeight));
    painter.scale(scale, scale);
    int first = 0;
    // A do-while, so a table without rows still prints one page with its column titles.
    do {
        if (first > 0)
            printer.newPage();
        const int end = std::min(table.rowCount(), first + rowsPerPage);
        drawPage(painter, first, end);
        first = end;
    } while (first < table.rowCount());
    // end reports whether painting on the printer finished.
    return painter.end();
}

TablePrinter::Cell TablePrinter::cellOf(const QTableWidgetItem* item, const QFont& font, int alignment) const
{
    if (item == nullptr)
        return {QString(), font, Qt::black, alignment};
    const QBrush foreground = item->foreground();
    // An item without its own colour has no brush and is printed black, rather than taking the
    // brush's colour.
    const QColor color = foreground.style() == Qt::NoBrush ? QColor(Qt::black) : foreground.color();
    const QVariant ownFont = item->data(Qt::FontRole);
    // An existing item's own alignment wins; the alignment passed in applies only where there is
    // no item.
    return {item->text(), ownFont.isValid() ? ownFont.value<QFont>() : font, color, item->textAlignment()};
}

TablePrinter::Cell TablePrinter::columnTitle(int column) const
{
    return cellOf(table.horizontalHeaderItem(column), table.horizontalHeader()->font(), Qt::AlignLeft);
}

TablePrinter::Cell TablePrinter::rowTitle(int row) const
{
    return cellOf(table.verticalHeaderItem(row), table.verticalHeader()->font(), Qt::AlignLeft);
}

TablePrinter::Cell TablePrinter::cell(int row, int column) const
{
    return cellOf(table.item(row, column), table.font(), Qt::AlignRight);
}

// Every column as wide as its widest text and every row as high as the highest, so that rows
// fill the pages evenly.
void TablePrinter::measure(const QPainter& painter)
{
    // A quarter of a line of the table's font is left on every side of each text.
    padding = QFontMetricsF(table.font(), painter.device()).height() / 4;
    // One pixel at 96 dots per inch, so grid lines keep their width at any printer resolution,
    // e.g. 6.25 pixels at 600.
    gridWidth = painter.device()->logicalDpiX() / 96.0;
    widths.assign(std::size_t(table.columnCount()) + 1, 0.0);
    titleHeight = 0;
    rowHeight = 0;
    const auto widen = [&](std::size_t slot, const Cell& content, double& height) {
        const QSizeF size = textSize(painter, content.font, content.text);
        widths[slot] = std::max(widths[slot], size.width() + 2 * padding);
        height = std::max(height, size.height() + 2 * padding);
    };
    for (int column = 0; column < table.columnCount(); ++column)
        widen(std::size_t(column) + 1, columnTitle(column), titleHeight);
    for (int row = 0; row < table.rowCount(); ++row) {
        widen(0, rowTitle(row), rowHeight);
        for (int column = 0; column < table.columnCount(); ++column)
            widen(std::size_t(column) + 1, cell(row, column), rowHeight);
    }
    // Rows are at least one line high, so rows of empty cells still show and the count of rows per
    // page stays finite.
    rowHeight = std::max(rowHeight, QFontMetricsF(table.font(), painter.device()).height() + 2 * padding);
}

void TablePrinter::drawPage(QPainter& painter, int firstRow, int endRow) const
{
    // The title row's first cell is an empty corner above the row titles.
    drawRow(painter, 0, titleHeight, Cell{QString(), table.font(), Qt::black, 0}, -1);
    double top = titleHeight;
    for (int row = firstRow; row < endRow; ++row) {
        drawRow(painter, top, rowHeight, rowTitle(row), row);
        top += rowHeight;
    }
}

// Row -1 is the row of column titles.
void TablePrinter::drawRow(QPainter& painter, double top, double height, const Cell& title, int row) const
{
    double left = 0;
    drawCell(painter, QRectF(left, top, widths[0], height), title, true);
    for (int column = 0; column < table.columnCount(); ++column) {
        // Each column starts where the one before it ends, the first one after the row titles'
        // width in slot 0.
        left += widths[std::size_t(column)];
        const QRectF box(left, top, widths[std::size_t(column) + 1], height);
        if (row < 0)
            drawCell(painter, box, columnTitle(column), true);
        else
            drawCell(painter, box, cell(row, column), false);
    }
}

void TablePrinter::drawCell(QPainter& painter, const QRectF& box, const Cell& content, bool title) const
{
    if (title)
        painter.fillRect(box, titleBackground);
    // The grid pen is set before each rectangle and the text colour after it, since both share the
    // painter.
    painter.setPen(QPen(gridColor, gridWidth));
    painter.drawRect(box);
    painter.setFont(content.font);
    painter.setPen(content.color);
    painter.drawText(box.adjusted(padding, padding, -padding, -padding), content.alignment, content.text);
}
