/*
 * Checks that a DeferredDeletion holder deletes, when it is itself deleted later, the objects
 * added to it that still exist, and passes over those already gone. Each row deletes some of the
 * three objects first. QPointer tracks every object, so each must be null at the end.
 */
#include "deferreddeletion.h"

#include <QPointer>
#include <QtTest>

#include <vector>

// Registers the vector as a metatype, so it can be a test data column.
Q_DECLARE_METATYPE(std::vector<int>)

class TestDeferredDeletion : public QObject
{
    Q_OBJECT
private slots:
    void deletesWhatIsLeftOnlyWhenItGoes_data();
    void deletesWhatIsLeftOnlyWhenItGoes();
};

// Three objects, the second a child of the first; some go before the holder does, which must not
// delete them a second time.
void TestDeferredDeletion::deletesWhatIsLeftOnlyWhenItGoes_data()
{
    QTest::addColumn<std::vector<int>>("deletedBefore");
    QTest::newRow("all left") << std::vector<int>{};
    QTest::newRow("one gone") << std::vector<int>{2};
    // Deleting index 0 also deletes its child at index 1, so only index 2 is left for the holder.
    QTest::newRow("parent gone, child with it") << std::vector<int>{0};
    QTest::newRow("all gone") << std::vector<int>{0, 2};
}

void TestDeferredDeletion::deletesWhatIsLeftOnlyWhenItGoes()
{
    QFETCH(std::vector<int>, deletedBefore);
    auto* parent = new QObject;
    std::vector<QPointer<QObject>> objects{parent, new QObject(parent), new QObject};
    auto* holder = new DeferredDeletion(nullptr);
    for (const QPointer<QObject>& object : objects)
        holder->add(object);
    for (int index : deletedBefore)
        delete objects[std::size_t(index)].data();

    holder->deleteLater();
    // Delivers the posted DeferredDelete at once, so the holder is gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    for (const QPointer<QObject>& object : objects)
        QVERIFY(object.isNull());
}

QTEST_GUILESS_MAIN(TestDeferredDeletion)
#include "tst_deferreddeletion.moc"
