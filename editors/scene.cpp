#include "scene.h"

#include "driverprotocol.h"
#include "error.h"
#include "globals.h"
#include "group.h"
#include "groupdlg.h"
#include "grouparea.h"
#include "groupsperunit.h"
#include "linkguard.h"
#include "polygonhandle.h"
#include "reportedaction.h"
#include "signaldelivery.h"

#include <QAction>
#include <QBrush>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMenu>
#include <QMessageBox>
#include <QPen>

#include <algorithm>
#include <iterator>

namespace {
QPen outline(const char* color, double width)
{
    return QPen(QBrush(QColor(color)), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

const QPen PEN_NORMAL_LINE = outline("#ff0000ff", 5);
const QPen PEN_SELECTED_LINE = outline("#ff00ff00", 10);
const QPen PEN_EDIT_LINE = outline("#ffff0000", 10);
const QBrush BRUSH_NORMAL_POLYGON(QColor("#200000ff"));
const QBrush BRUSH_SELECTED_POLYGON(QColor("#3000ff00"));
const QBrush BRUSH_EDIT_POLYGON(QColor("#30ff0000"));
const QBrush BRUSH_NORMAL_TEXT(QColor("#c0ffffff"));
const QBrush BRUSH_SELECTED_TEXT(QColor("#c0ffffff"));
const QBrush BRUSH_EDIT_TEXT(QColor("#c0ffffff"));

constexpr double minKneeDistance = 75.0;

// Cells of the item index, 16 x 16 over the 4096 x 4096 frame: about a label's size. Qt picks
// the depth from the number of items, and with a city's that splits the frame into cells far
// smaller than a label, each label listed in hundreds of them and each repaint walking them all.
constexpr int indexDepth = 8;

// Below every area. The areas are items of their own rather than children of the picture:
// a repaint then visits only the areas in the repainted part of the index, not all of a city's.
constexpr double pictureZ = -1;

Offset offsetBetween(const QPointF& from, const QPointF& to)
{
    return Offset{to.x() - from.x(), to.y() - from.y()};
}

int groupIdOf(const QGraphicsItem* item)
{
    return item->data(0).toInt();
}

unsigned kneeIndexOf(const QGraphicsItem* item)
{
    return item->data(1).toUInt();
}

qint64 sizeOf(const QRect& rect)
{
    return qint64(rect.width()) * rect.height();
}
}

Scene::Scene(QWidget* parent)
    : QGraphicsScene(parent)
    , picture(nullptr)
    , labelPen(labelColor, 1)
    , view(nullptr)
    , selectedGroup(-1)
    , parentWidget(parent)
    , leftPressed(false)
    , removals(0)
{
    setSceneRect(0, 0, 4096, 4096);
    setBspTreeDepth(indexDepth);
}

void Scene::initView(QGraphicsView* graphicsView)
{
    view = graphicsView;
    connect(view, &QWidget::customContextMenuRequested, this, &Scene::showContextMenu, Qt::UniqueConnection);
}

void Scene::setPixmap(QPixmap* pixmap)
{
    // A picture that could not be read keeps the previous one: the stored knees are in its
    // frame, and an empty frame would put every knee off the picture.
    const bool readable = pixmap && !pixmap->isNull();
    if (picture && !readable)
        return;
    if (picture) {
        removeItem(picture);
        delete picture;
    }
    const QRectF frame = sceneRect();
    const QPixmap scaled = readable
        ? pixmap->scaled(int(frame.width()), int(frame.height()), Qt::KeepAspectRatio, Qt::FastTransformation)
        : QPixmap();
    picture = addPixmap(scaled);
    picture->setPos(0, 0);
    picture->setZValue(pictureZ);
    setSceneRect(picture->boundingRect());
}

void Scene::fitInView()
{
    const QRectF frame = sceneRect();
    if (!view || frame.isEmpty())
        return;
    const double scale = std::min(view->width() / frame.width(), view->height() / frame.height());
    view->resetTransform();
    view->scale(scale, scale);
    view->ensureVisible(QRectF(0, 0, view->width(), view->height()), 0, 0);
}

void Scene::setSettings(Settings* settings)
{
    setLabelFont(settings->labelFont);
    setLabelColor(settings->labelColor);
}

void Scene::setLabelFont(const QFont& font)
{
    labelFont = font;
    forEachArea([&](GroupArea& items) { items.setLabelFont(font); });
    update();
}

void Scene::setLabelColor(const QColor& color)
{
    labelColor = color;
    labelPen = QPen(color, 1);
    forEachArea([&](GroupArea& items) { items.setLabelPen(labelPen); });
    update();
}

void Scene::forEachArea(const std::function<void(GroupArea&)>& apply)
{
    for (const NCB& ncb : ncbs.units)
        for (unsigned i = 0; i < groupsPerUnit; ++i)
            if (const auto& items = ncb.getGroup(i).groupArea)
                apply(*items);
}

bool Scene::hasArea(const Group& group)
{
    return group.channel >= 0 && group.groupArea;
}

void Scene::applyLook(GroupArea& items, Look look)
{
    switch (look) {
    case Look::Normal:
        setLook(items, PEN_NORMAL_LINE, BRUSH_NORMAL_POLYGON, BRUSH_NORMAL_TEXT);
        break;
    case Look::Selected:
        setLook(items, PEN_SELECTED_LINE, BRUSH_SELECTED_POLYGON, BRUSH_SELECTED_TEXT);
        break;
    case Look::Edit:
        setLook(items, PEN_EDIT_LINE, BRUSH_EDIT_POLYGON, BRUSH_EDIT_TEXT);
        break;
    }
}

void Scene::setLook(GroupArea& items, const QPen& line, const QBrush& fill, const QBrush& text)
{
    items.polygonItem->setPen(line);
    items.polygonItem->setBrush(fill);
    // A label is far larger than its area; repaint it only when its look changes.
    if (items.label->brush() != text)
        items.label->setBrush(text);
}

// Only what the look changes is repainted: the polygon with its old and new outline, and the
// label when its brush changes. A label reaches far past its area, over hundreds of others.
void Scene::restyle(GroupArea& items, Look look)
{
    const QBrush labelBrush = items.label->brush();
    updateSceneRect(items.polygonItem->sceneBoundingRect());
    applyLook(items, look);
    updateSceneRect(items.polygonItem->sceneBoundingRect());
    if (items.label->brush() != labelBrush)
        updateSceneRect(items.label->sceneBoundingRect());
}

void Scene::tellGroupChange(int id)
{
    const SignalDelivery delivery("Scene::groupChange");
    emit groupChange(id);
}

void Scene::tellGroupEdited(int id)
{
    const SignalDelivery delivery("Scene::groupEdited");
    emit groupEdited(id);
}

// One paint of two far areas would take the rectangle around both, and Qt looks up and sorts
// every item in it: on a city's map, thousands. The area left is painted on its own then,
// before the chosen one is restyled, whenever the rectangle around both is larger than the two
// together: for far areas, and for diagonal neighbours too; only two that fill their common
// rectangle share their paint. One outside the view is not painted: a repaint flushes the window.
void Scene::paintApartIfFar(const Group& left, const Group& chosen)
{
    if (!view || !hasArea(left) || !hasArea(chosen))
        return;
    const QRect leftRect = viewRectOf(left.groupArea->polygonItem->sceneBoundingRect());
    const QRect chosenRect = viewRectOf(chosen.groupArea->polygonItem->sceneBoundingRect());
    const QRect leftShown = leftRect & view->viewport()->rect();
    if (!leftShown.isEmpty() && sizeOf(leftRect | chosenRect) > sizeOf(leftRect) + sizeOf(chosenRect))
        view->viewport()->repaint(leftShown);
}

void Scene::setSelectGroup(int id, bool select)
{
    if (select && leftPressed && Group::getNCB(id).channel < 0) {
        Error::showError(parentWidget, Error::text(DriverProtocol::Erc::notConnected, QString()));
        return;
    }
    Group& group = Group::fromId(id);
    if (!hasArea(group))
        return;
    if (!group.groupArea->handles.empty()) {
        updateArea(group);
        group.groupArea->remHandles();
        tellGroupEdited(id);
    }
    if (select) {
        if (id == selectedGroup)
            return;
        const int left = selectedGroup;
        if (Group::fromId(left).channel >= 0) {
            setSelectGroup(left, false);
            paintApartIfFar(Group::fromId(left), group);
        }
        restyle(*group.groupArea, Look::Selected);
        selectedGroup = id;
        tellGroupChange(id);
    } else {
        if (id != selectedGroup)
            return;
        restyle(*group.groupArea, Look::Normal);
        selectedGroup = -1;
        tellGroupChange(-1);
    }
}

void Scene::setEditGroup(int id, bool edit)
{
    Group& group = Group::fromId(id);
    if (!hasArea(group))
        return;
    if (edit) {
        setSelectGroup(id, true);
        group.groupArea->addHandles();
        applyLook(*group.groupArea, Look::Edit);
    } else {
        setSelectGroup(id, false);
        group.groupArea->remHandles();
        applyLook(*group.groupArea, Look::Selected);
        tellGroupEdited(id);
    }
    updateArea(group);
}

void Scene::showBuiltArea(int id)
{
    Group& group = Group::fromId(id);
    if (!hasArea(group))
        return;
    if (selectedGroup != id && Group::fromId(selectedGroup).channel >= 0)
        setSelectGroup(selectedGroup, false);
    applyLook(*group.groupArea, Look::Normal);
    if (selectedGroup == id) {
        selectedGroup = -1;
        tellGroupChange(-1);
    }
}

bool Scene::optimizePolygon(Settings::Area& area)
{
    auto& knees = area.knees;
    if (knees.empty())
        return false;
    bool removed = false;
    for (auto knee = knees.begin(); knee != knees.end();) {
        auto successor = std::next(knee);
        if (successor == knees.end())
            successor = knees.begin();
        if (knee->distance(*successor) <= minKneeDistance) {
            knee = knees.erase(knee);
            removed = true;
        } else {
            ++knee;
        }
    }
    if (knees.size() < 2) {
        knees.clear();
        return true;
    }
    // Without a picture there is no frame to leave: the area stays.
    const QRectF frame = picture ? picture->boundingRect() : QRectF();
    if (frame.isEmpty())
        return removed;
    for (const Settings::Coord2& knee : knees)
        if (frame.contains(QPointF(knee.x, knee.y)))
            return removed;
    knees.clear();
    return true;
}

void Scene::removeAllAreas()
{
    ++removals;
    endDrag();
    // Items added since the event loop last ran wait in Qt's polish list, which each removal
    // searches: polished here, as the loop would, before they go. Qt has no public call for it;
    // were the slot ever gone, this does nothing and the removal is only slower.
    QMetaObject::invokeMethod(this, "_q_polishItems");
    if (picture)
        removeItem(picture);
    // Empties the item index first, then deletes the items front to back without searching.
    clear();
    if (picture)
        addItem(picture);
}

unsigned Scene::areaRemovals() const
{
    return removals;
}

void Scene::showContextMenu(QPoint pos)
{
    guarded([&] { contextMenu(pos); });
}

void Scene::showNewGroupDlg()
{
    guarded([&] { newGroup(); });
}

void Scene::editGroup()
{
    guarded([&] {
        if (Group::fromId(selectedGroup).channel >= 0)
            setEditGroup(selectedGroup, true);
    });
}

void Scene::storeGroup()
{
    guarded([&] {
        if (Group::fromId(selectedGroup).channel < 0)
            return;
        const int id = selectedGroup;
        setEditGroup(id, false);
        setSelectGroup(id, true);
    });
}

void Scene::deleteGroup()
{
    guarded([&] { removeSelectedArea(); });
}

void Scene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    guarded([&] { press(event); });
}

void Scene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    guarded([&] { move(event); });
}

void Scene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    guarded([&] { release(event); });
}

void Scene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    guarded([&] { doubleClick(event); });
}

void Scene::press(QGraphicsSceneMouseEvent* event)
{
    leftPressed = event->button() == Qt::LeftButton;
    if (!leftPressed) {
        event->ignore();
        return;
    }
    grabbed.reset();
    pressPos = event->scenePos();
    QGraphicsItem* item = topItemAt(pressPos);
    if (!item) {
        event->ignore();
        return;
    }
    if (item->type() == QGraphicsPixmapItem::Type) {
        clearSelectionByPicture();
        event->ignore();
        return;
    }
    const int id = groupIdOf(item);
    Group& group = Group::fromId(id);
    if (QGraphicsItem* disc = hasArea(group) ? discAt(group) : nullptr)
        item = disc;
    if (item->type() == QGraphicsLineItem::Type) {
        event->ignore();
        return;
    }
    if (id == selectedGroup && hasArea(group) && !group.groupArea->handles.empty()) {
        grabbed = Grab{id, item->type(), kneeIndexOf(item), group.groupArea};
        grabStartPos = item->pos();
        setViewCursor(Qt::OpenHandCursor);
    } else {
        setSelectGroup(id, true);
    }
    event->accept();
}

// The item on top whose shape holds the point, as itemAt finds it. That builds the shape of every
// item whose bounding rect holds the point first, and on a city's map hundreds of areas lie there.
QGraphicsItem* Scene::topItemAt(const QPointF& scenePos) const
{
    const QList<QGraphicsItem*> candidates =
        items(scenePos, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder, QTransform());
    for (QGraphicsItem* item : candidates)
        if (item->contains(item->mapFromScene(scenePos)))
            return item;
    return nullptr;
}

// In edit mode a press anywhere within a knee's disc grabs that knee, even where another
// item of the area lies on top.
QGraphicsItem* Scene::discAt(const Group& group) const
{
    const QPointF local = group.groupArea->polygonItem->mapFromScene(pressPos);
    for (unsigned i = 0; PolygonHandle* handle = group.groupArea->getPolygonHandle(i); ++i) {
        if (handle->disc->boundingRect().contains(local))
            return handle->disc;
    }
    return nullptr;
}

// The item that the held button drags, looked up anew: null once the group's items were built
// anew or taken away, and so is a knee's disc once the area left edit mode.
QGraphicsItem* Scene::grabbedItem() const
{
    const Group& group = Group::fromId(grabbed->group);
    if (!hasArea(group) || grabbed->items.lock() != group.groupArea)
        return nullptr;
    const GroupArea& items = *group.groupArea;
    switch (grabbed->type) {
    case QGraphicsEllipseItem::Type: {
        const PolygonHandle* handle = items.getPolygonHandle(grabbed->knee);
        return handle ? handle->disc : nullptr;
    }
    case QGraphicsPolygonItem::Type:
        return items.polygonItem;
    default:
        return items.label;
    }
}

// A drag goes on while its area stays in edit mode on the items that the drag began on. Items
// built anew no longer match the press point, and an area out of edit mode is not dragged.
bool Scene::dragGoesOn(const QGraphicsItem* item) const
{
    return item && !Group::fromId(grabbed->group).groupArea->handles.empty();
}

// Ends a drag that cannot go on. A knee was stored at every step; an area or a label is stored
// only when dropped, so one whose items are still shown goes back to where it is stored.
void Scene::abandonDrag(QGraphicsItem* item)
{
    if (item) {
        const Group& group = Group::fromId(grabbed->group);
        updateArea(group);
        item->setPos(grabStartPos);
        updateArea(group);
    }
    endDrag();
}

void Scene::endDrag()
{
    grabbed.reset();
    setViewCursor(Qt::ArrowCursor);
}

void Scene::move(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    if (!grabbed)
        return;
    QGraphicsItem* item = grabbedItem();
    if (!dragGoesOn(item)) {
        abandonDrag(item);
        return;
    }
    // The release went elsewhere (outside the view, to another window): the drag ends where
    // the item was last put.
    if (!(event->buttons() & Qt::LeftButton)) {
        finishDrag(*item, pressPos + (item->pos() - grabStartPos));
        return;
    }
    const QPointF scenePos = event->scenePos();
    Group& group = Group::fromId(grabbed->group);
    if (grabbed->type == QGraphicsEllipseItem::Type) {
        const unsigned knee = grabbed->knee;
        updateKnee(group, knee);
        item->setPos(grabStartPos + (scenePos - pressPos));
        followKnee(group, knee);
        updateKnee(group, knee);
    } else {
        updateArea(group);
        item->setPos(grabStartPos + (scenePos - pressPos));
        updateArea(group);
    }
}

// The dragged disc's items follow it; the area is built again once, when the drag ends.
void Scene::followKnee(Group& group, unsigned knee)
{
    if (!group.groupArea || !group.groupArea->getPolygonHandle(knee) || !group.area
        || knee >= group.area->knees.size())
        return;
    const QPointF corner = group.groupArea->followDisc(knee);
    group.area->getKnee(knee) = Settings::Coord2{corner.x(), corner.y()};
}

void Scene::release(QGraphicsSceneMouseEvent* event)
{
    if (!grabbed)
        return;
    QGraphicsItem* item = grabbedItem();
    if (dragGoesOn(item))
        finishDrag(*item, event->scenePos());
    else
        abandonDrag(item);
    event->accept();
}

void Scene::finishDrag(QGraphicsItem& item, const QPointF& scenePos)
{
    const Grab grab = *grabbed;
    endDrag();
    const Offset delta = offsetBetween(pressPos, scenePos);
    Group& group = Group::fromId(grab.group);
    updateArea(group);
    if (grab.type == QGraphicsEllipseItem::Type) {
        item.setPos(grabStartPos + QPointF(delta.dx, delta.dy));
        followKnee(group, grab.knee);
    }
    if (group.area) {
        if (grab.type == QGraphicsPolygonItem::Type) {
            dropPolygon(group, delta);
        } else if (grab.type == QGraphicsSimpleTextItem::Type) {
            group.area->labelOffset.move(delta);
        } else if (grab.type == QGraphicsEllipseItem::Type && grab.knee < group.area->knees.size()) {
            rebuildAfterKneeEdit(group);
        }
    }
    updateArea(group);
}

// The handles were built for the old place: rebuilt, edges and discs follow the knees again.
void Scene::dropPolygon(Group& group, const Offset& delta)
{
    group.area->move(delta);
    optimizePolygon(*group.area);
    if (group.area->knees.empty()) {
        group.delArea();
        return;
    }
    group.newArea(this);
    setEditGroup(Group::idOf(group.channel, group.index), true);
}

void Scene::doubleClick(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    grabbed.reset();
    pressPos = event->scenePos();
    QGraphicsItem* item = topItemAt(pressPos);
    if (!item || item->type() == QGraphicsPixmapItem::Type) {
        clearSelectionByPicture();
        event->ignore();
        return;
    }
    if (item->type() != QGraphicsLineItem::Type) {
        event->ignore();
        return;
    }
    insertKnee(Group::fromId(groupIdOf(item)), kneeIndexOf(item));
    event->accept();
}

void Scene::insertKnee(Group& group, unsigned after)
{
    if (!group.area)
        return;
    group.area->addKnee(Settings::Coord2{pressPos.x(), pressPos.y()}, after);
    updateArea(group);
    rebuildAfterKneeEdit(group);
    updateArea(group);
}

void Scene::rebuildAfterKneeEdit(Group& group)
{
    group.newArea(this);
    if (optimizePolygon(*group.area))
        group.newArea(this);
    if (group.area->knees.empty()) {
        group.delArea();
        selectedGroup = -1;
        tellGroupChange(-1);
    } else {
        setEditGroup(Group::idOf(group.channel, group.index), true);
    }
}

void Scene::clearSelectionByPicture()
{
    if (Group::fromId(selectedGroup).channel < 0)
        return;
    setSelectGroup(selectedGroup, false);
    selectedGroup = -1;
    tellGroupChange(-1);
}

void Scene::contextMenu(QPoint pos)
{
    if (!view)
        return;
    menuPos = pos;
    const QGraphicsItem* item = topItemAt(view->mapToScene(pos));
    if (item && item->type() == QGraphicsEllipseItem::Type)
        return;
    const bool onArea = item && (item->type() == QGraphicsPolygonItem::Type || item->type() == QGraphicsSimpleTextItem::Type);
    const int id = onArea ? groupIdOf(item) : -1;
    const QPoint globalPos = view->viewport()->mapToGlobal(pos);
    Group& group = Group::fromId(id);
    if (!hasArea(group)) {
        QMenu menu(tr("Context Menu"), view);
        QAction newGroupAction(tr("New group ..."), this);
        connect(&newGroupAction, &QAction::triggered, this, &Scene::showNewGroupDlg);
        menu.addAction(&newGroupAction);
        menu.exec(globalPos);
        return;
    }
    const bool inEdit = id == selectedGroup && !group.groupArea->handles.empty();
    setSelectGroup(id, true);
    QAction saveAction(tr("Save"), this);
    QAction editAction(tr("Edit"), this);
    QAction deleteAction(tr("Delete"), this);
    QMenu menu(tr("Context menue"), view);
    if (inEdit) {
        setEditGroup(id, true);
        connect(&saveAction, &QAction::triggered, this, &Scene::storeGroup);
        editAction.setEnabled(false);
    } else {
        connect(&editAction, &QAction::triggered, this, &Scene::editGroup);
        saveAction.setEnabled(false);
    }
    connect(&deleteAction, &QAction::triggered, this, &Scene::deleteGroup);
    menu.addAction(&saveAction);
    menu.addAction(&editAction);
    menu.addAction(&deleteAction);
    menu.exec(globalPos);
}

void Scene::newGroup()
{
    if (currentNCB->channel < 0) {
        Error::showError(parentWidget, Error::text(DriverProtocol::Erc::notConnected, QString()));
        return;
    }
    // The dialog's loop, and the warning of a group that has its area already, may end the
    // link: the group is held by its id, and only while the link runs on.
    const LinkGuard link;
    GroupDlg dialog(view, *currentNCB);
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen || !link.sameLink())
        return;
    const int id = Group::idOf(dialog.chosen->channel, dialog.chosen->index);
    const QPointF centre = view ? view->mapToScene(menuPos) : QPointF(menuPos);
    Group::fromId(id).newArea(this, centre);
    if (link.sameLink())
        setEditGroup(id, true);
}

void Scene::removeSelectedArea()
{
    const int id = selectedGroup;
    if (Group::fromId(id).channel < 0)
        return;
    // The question's loop may end the link and take the group along.
    const LinkGuard link;
    const auto answer = QMessageBox::question(view, tr("Enquiry"),
        tr("Delete area for group %1?").arg(Group::fromId(id).getQName()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes || !link.sameLink())
        return;
    Group& group = Group::fromId(id);
    updateArea(group);
    group.delArea();
    const auto record = ncbs.infos.find(Group::getNCB(id).addressKey());
    if (record != ncbs.infos.end() && group.index < groupsPerUnit)
        record->second.areas[group.index].reset();
    tellGroupEdited(id);
    selectedGroup = -1;
    tellGroupChange(-1);
}

void Scene::setViewCursor(Qt::CursorShape shape)
{
    if (view)
        view->viewport()->setCursor(shape);
}

void Scene::updateArea(const Group& group)
{
    if (!group.groupArea)
        return;
    const QGraphicsPolygonItem* polygon = group.groupArea->polygonItem;
    updateSceneRect(polygon->mapRectToScene(polygon->boundingRect() | polygon->childrenBoundingRect()));
}

// A moved knee changes the polygon between its neighbours only: the fill of the two triangles
// at the knee, the two edges with their joins, and the knee's handle.
void Scene::updateKnee(const Group& group, unsigned knee)
{
    const GroupArea* items = group.groupArea.get();
    const PolygonHandle* handle = items ? items->getPolygonHandle(knee) : nullptr;
    const QPolygonF corners = items ? items->polygonItem->polygon() : QPolygonF();
    if (!handle || int(knee) >= corners.size()) {
        updateArea(group);
        return;
    }
    const int count = corners.size();
    const QPointF previous = corners.at((int(knee) + count - 1) % count);
    const QPointF next = corners.at((int(knee) + 1) % count);
    const QPolygonF reach = QPolygonF() << previous << corners.at(int(knee)) << next;
    // The handles' edges are drawn in a transparent pen and change no pixel: only the polygon's
    // outline reaches past the knees.
    const double margin = items->polygonItem->pen().widthF();
    const QRectF between = items->polygonItem->mapRectToScene(reach.boundingRect()).adjusted(-margin, -margin, margin, margin);
    updateSceneRect(between | handle->disc->sceneBoundingRect());
}

void Scene::updateSceneRect(const QRectF& area)
{
    if (!view) {
        update(area);
        return;
    }
    view->viewport()->update(viewRectOf(area));
}

QRect Scene::viewRectOf(const QRectF& area) const
{
    // A margin for the antialiased edges.
    return view->mapFromScene(area).boundingRect().adjusted(-2, -2, 2, 2);
}

void Scene::guarded(const std::function<void()>& action)
{
    // The box keeps input from the map while it is open; the failed action leaves no drag.
    if (runReported(parentWidget, action) == ReportedEnd::Completed)
        return;
    endDrag();
    update();
}
