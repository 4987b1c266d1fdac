#pragma once

class QTreeWidget;
class QTreeWidgetItem;

// Many row changes in a row: while a batch is open the tree neither sorts nor fits its first
// column after each change, since each of those looks at every row of the tree. Both happen
// once when the batch ends. A batch opened while another is open does nothing: the changes are
// made through the open one.
class TreeBatch
{
public:
    // open is the window's slot for the batch under way; it names this batch while it lasts.
    TreeBatch(QTreeWidget* tree, TreeBatch*& open);
    ~TreeBatch();
    TreeBatch(const TreeBatch&) = delete;
    TreeBatch& operator=(const TreeBatch&) = delete;

    // Column 0 is fitted to its contents when the batch ends.
    void fitLater();
    // Only the children of item changed their order: the end sorts them alone, not the tree.
    void sortOnly(QTreeWidgetItem* item);

private:
    void resumeSortingInPlace();

    QTreeWidget* tree;
    TreeBatch*& open;
    bool outermost;
    bool wasSorting;
    bool fitPending;
    QTreeWidgetItem* sortedItem;
};
