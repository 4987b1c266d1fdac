#pragma once

#include <QIcon>
#include <QString>

// The icons of the tree's rows, each read from the resources once: reading one anew for every
// row update cost more than all the rest of filling a large tree.
namespace RowIcon {

QIcon named(const QString& path);

} // namespace RowIcon
