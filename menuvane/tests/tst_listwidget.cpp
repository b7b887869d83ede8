// The picture list: its settings, properties, cell size and how a cell is painted.
#include "itemdelegate.h"
#include "listwidget.h"
#include "materiawidgetitem.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The default 40 x 30 is smaller than the 80 x 60 cell picture, so a strip of background stays
// visible around the icon. Centred in a 120 x 100 cell such an icon covers (40, 35) to (79, 64).
QIcon solidIcon(const QColor &color, const QSize &size = QSize(40, 30))
{
    QPixmap pixmap(size);
    // A new QPixmap holds undefined pixels until it is filled.
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Writes an 80 x 60 one-colour picture into dir and returns its path. The size equals the default
// cell picture, and the file disappears with the QTemporaryDir, so dir has to outlive the use of
// the path.
QString solidPicture(const QTemporaryDir &dir, const QString &name, const QColor &color)
{
    QImage picture(80, 60, QImage::Format_ARGB32);
    picture.fill(color);
    const QString path = dir.filePath(name);
    picture.save(path);
    return path;
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row. Each test builds its own list, so no setting carries
// over.
class TestListWidget : public QObject
{
    Q_OBJECT

private slots:
    void settingsAndDefaults();
    void propertiesByName();
    void sizeHint_data();
    void sizeHint();
    void paintsIconCentredOnBackground_data();
    void paintsIconCentredOnBackground();
    void materialItemDefaults();
};

void TestListWidget::settingsAndDefaults()
{
    CListWidget list;
    QVERIFY(list.hasMouseTracking());
    QCOMPARE(list.viewMode(), QListView::IconMode);
    QCOMPARE(list.dragDropMode(), QAbstractItemView::NoDragDrop);
    QCOMPARE(list.editTriggers(), QAbstractItemView::NoEditTriggers);
    // qobject_cast gives null for another delegate class, so this proves that the list installs
    // its own delegate without being asked.
    QVERIFY(qobject_cast<CItemDelegate *>(list.itemDelegate()));
    QCOMPARE(list.itemSize(), QSize(80, 60));
    QCOMPARE(list.itemBackgroundSize(), QSize(80, 60));
    QVERIFY(list.itemBackground().isEmpty());
    QVERIFY(!list.listData().isValid());
    list.setListData(QStringLiteral("Animal"));
    QCOMPARE(list.listData().toString(), QStringLiteral("Animal"));
}

void TestListWidget::propertiesByName()
{
    CListWidget list;
    // setProperty returns true only for a property declared in the class. A misspelt or undeclared
    // name would become a dynamic property and return false, so each QVERIFY also checks the
    // declaration.
    QVERIFY(list.setProperty("itemSize", QSize(100, 75)));
    QVERIFY(list.setProperty("itemBackgroundSize", QSize(90, 70)));
    QVERIFY(list.setProperty("itemBackground", QStringLiteral("/a.png")));
    QVERIFY(list.setProperty("itemBackgroundHighlight", QStringLiteral("/b.png")));
    QVERIFY(list.setProperty("itemBackgroundSelected", QStringLiteral("/c.png")));
    QCOMPARE(list.itemSize(), QSize(100, 75));
    // Read back through the property system, where the other values use the getter, so reading by
    // name is covered too.
    QCOMPARE(list.property("itemBackgroundSize").toSize(), QSize(90, 70));
    QCOMPARE(list.itemBackground(), QStringLiteral("/a.png"));
    QCOMPARE(list.itemBackgroundHighlight(), QStringLiteral("/b.png"));
    QCOMPARE(list.itemBackgroundSelected(), QStringLiteral("/c.png"));
}

void TestListWidget::sizeHint_data()
{
    QTest::addColumn<QSize>("itemSize");
    QTest::addColumn<bool>("ownSize");
    QTest::newRow("default") << QSize(80, 60) << true;
    QTest::newRow("skin size") << QSize(120, 90) << true;
    // One side of zero is enough to make the size unusable: the delegate then answers as a plain
    // QItemDelegate would.
    QTest::newRow("zero width") << QSize(0, 60) << false;
    QTest::newRow("zero height") << QSize(80, 0) << false;
}

void TestListWidget::sizeHint()
{
    QFETCH(QSize, itemSize);
    QFETCH(bool, ownSize);
    CListWidget list;
    list.setItemSize(itemSize);
    // Passing the list as parent inserts the item and hands over ownership, so it is not deleted
    // here.
    auto *item = new QListWidgetItem(solidIcon(Qt::red), QStringLiteral("a long item text"), &list);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.decorationSize = QSize(32, 32);
    const QSize hint = list.itemDelegate()->sizeHint(option, list.indexFromItem(item));
    // The standard delegate gets the same option and index, so the expected fallback follows the
    // font and style of the machine instead of fixed numbers. For 120 x 90 the hint is that size;
    // for 0 x 60 it is standardHint.
    QItemDelegate standard;
    const QSize standardHint = standard.sizeHint(option, list.indexFromItem(item));
    QCOMPARE(hint, ownSize ? itemSize : standardHint);
    // A delegate without a list behind it falls back as well.
    CItemDelegate orphan;
    // The index still belongs to the list; what is missing is the delegate's own link to it, so
    // the item size set above cannot be reached.
    QCOMPARE(orphan.sizeHint(option, list.indexFromItem(item)), standardHint);
}

void TestListWidget::paintsIconCentredOnBackground_data()
{
    QTest::addColumn<QString>("background"); // "", "missing", "plain"
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QColor>("cellCorner"); // expected colour inside the cell, outside the icon
    // An invalid colour stands for "nothing painted here": the check then expects the white of the
    // canvas.
    QTest::newRow("no background") << QString() << false << QColor();
    QTest::newRow("missing background file") << QStringLiteral("missing") << false << QColor();
    QTest::newRow("background") << QStringLiteral("plain") << false << QColor(Qt::blue);
    QTest::newRow("selected background") << QStringLiteral("plain") << true << QColor(Qt::green);
}

void TestListWidget::paintsIconCentredOnBackground()
{
    QFETCH(QString, background);
    QFETCH(bool, selected);
    QFETCH(QColor, cellCorner);
    QTemporaryDir dir;
    CListWidget list;
    if (background == QLatin1String("missing")) {
        // No file of this name is created, so the delegate gets a path it cannot load and has to
        // leave the cell unpainted around the icon.
        list.setItemBackground(dir.filePath(QStringLiteral("nothing.png")));
    } else if (background == QLatin1String("plain")) {
        list.setItemBackground(solidPicture(dir, QStringLiteral("bg.png"), Qt::blue));
        list.setItemBackgroundSelected(solidPicture(dir, QStringLiteral("sel.png"), Qt::green));
    }

    // Paint one cell of 120 x 100 directly, so the test sees exactly what the delegate draws.
    auto *item = new QListWidgetItem(solidIcon(Qt::red), QString(), &list);
    QImage canvas(120, 100, QImage::Format_ARGB32);
    // White is used by neither the icon nor the backgrounds, so a white pixel proves that nothing
    // was drawn there.
    canvas.fill(Qt::white);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = QRect(0, 0, 120, 100);
    // Replaces the state taken over by initFrom, so only the selected column decides which
    // background is used.
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&canvas);
        list.itemDelegate()->paint(&painter, option, list.indexFromItem(item));
    }
    // The cell picture is 80 x 60 centred: (20, 20) to (99, 79); the icon sits in its middle.
    QCOMPARE(canvas.pixelColor(60, 50), QColor(Qt::red));
    QCOMPARE(canvas.pixelColor(10, 10), QColor(Qt::white)); // outside the cell picture
    QCOMPARE(canvas.pixelColor(20, 20), cellCorner.isValid() ? cellCorner : QColor(Qt::white));
    QCOMPARE(canvas.pixelColor(99, 79), cellCorner.isValid() ? cellCorner : QColor(Qt::white));
    // One pixel past the last one of the cell picture on both axes, which catches a picture drawn
    // too large or shifted.
    QCOMPARE(canvas.pixelColor(100, 80), QColor(Qt::white));
}

void TestListWidget::materialItemDefaults()
{
    CListWidget list;
    auto *item = new CMateriaWidgetItem(solidIcon(Qt::red), QString(), &list);
    QCOMPARE(item->kind, -1);
    QCOMPARE(item->source, int(CMateriaWidgetItem::FromFolder));
    QVERIFY(item->templatePath.isEmpty() && item->picture.isEmpty());
    QCOMPARE(item->videoRect, QRect());
    QCOMPARE(item->frameRect, QRect());
    // QListWidgetItem is no QObject, so the type is checked with dynamic_cast. The list hands back
    // base pointers, and the derived item has to be recoverable from them.
    QVERIFY(dynamic_cast<CMateriaWidgetItem *>(list.item(0)));
}

// Creates the QApplication that widgets and pixmaps need, then runs the slots.
QTEST_MAIN(TestListWidget)
#include "tst_listwidget.moc"
