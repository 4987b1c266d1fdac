#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;
class QTableWidget;
class QTableWidgetItem;

// Prints what a table holds rather than a picture of it: every column, the column titles at the
// top of every page and the row titles at the left, as many rows as a page holds and further
// pages for the rest, in the table's own fonts and colours. It is scaled down only as far as
// the page width requires.
class TablePrinter
{
public:
    explicit TablePrinter(const QTableWidget& table);

    // False when the printer could not be started.
    bool print(QPrinter& printer);

private:
    struct Cell
    {
        QString text;
        QFont font;
        QColor color;
        int alignment;
    };

    Cell cellOf(const QTableWidgetItem* item, const QFont& font, int alignment) const;
    Cell columnTitle(int column) const;
    Cell rowTitle(int row) const;
    Cell cell(int row, int column) const;
    void measure(const QPainter& painter);
    void drawPage(QPainter& painter, int firstRow, int endRow) const;
    void drawRow(QPainter& painter, double top, double height, const Cell& title, int row) const;
    void drawCell(QPainter& painter, const QRectF& box, const Cell& content, bool title) const;

    const QTableWidget& table;
    // Device pixels of the printer: the row titles' width first, then each column's.
    std::vector<double> widths;
    double titleHeight = 0;
    double rowHeight = 0;
    double padding = 0;
    double gridWidth = 0;
};
