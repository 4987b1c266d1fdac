#include "treebatch.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

TreeBatch::TreeBatch(QTreeWidget* tree, TreeBatch*& open)
    : tree(tree)
    , open(open)
    , outermost(open == nullptr)
    , wasSorting(tree->isSortingEnabled())
    , fitPending(false)
    , sortedItem(nullptr)
{
    if (!outermost)
        return;
    open = this;
    tree->setSortingEnabled(false);
}

TreeBatch::~TreeBatch()
{
    if (!outermost)
        return;
    open = nullptr;
    if (wasSorting) {
        if (sortedItem != nullptr)
            resumeSortingInPlace();
        else
            tree->setSortingEnabled(true);
    }
    if (fitPending)
        tree->resizeColumnToContents(0);
}

void TreeBatch::fitLater()
{
    fitPending = true;
}

void TreeBatch::sortOnly(QTreeWidgetItem* item)
{
    sortedItem = item;
}

// Switching sorting on sorts the whole tree by the header's indicator; with the indicator on
// no column the tree stays as it is, and the indicator goes back without its signal, which
// would sort as well.
void TreeBatch::resumeSortingInPlace()
{
    QHeaderView* header = tree->header();
    const int column = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    sortedItem->sortChildren(column, order);
    header->setSortIndicator(-1, order);
    tree->setSortingEnabled(true);
    const QSignalBlocker quiet(header);
    header->setSortIndicator(column, order);
}
