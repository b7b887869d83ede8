#include "ffmediainputitem.h"
#include "ffvideomodel.h"
#include "ffvideoview.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFfVideoView : public QObject
{
    Q_OBJECT

private slots:
    void defaultThumbnails();
    void itemsWithoutPictureTakeTheDefaults();
};

static QImage filled(QSize size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void TestFfVideoView::defaultThumbnails()
{
    QTemporaryDir resources;
    qputenv("DISCWRIGHT_RESOURCE_ROOT", resources.path().toUtf8());
    {
        FfVideoView view;
        QVERIFY(view.imgThumbVideoImage().isNull()); // no picture yet
        QVERIFY(filled(QSize(64, 48), Qt::red).save(resources.filePath("video.png")));
        QCOMPARE(view.imgThumbVideoImage().size(), QSize(64, 48));
        QCOMPARE(view.imgThumbVideoImageSmall().pixelColor(0, 0), QColor(Qt::red));

        // The small picture has a cache of its own; a skin's picture replaces the default.
        const QString skin = resources.filePath("skin.png");
        QVERIFY(filled(QSize(20, 10), Qt::blue).save(skin));
        view.setThumbVideoImageSmall(skin);
        QCOMPARE(view.thumbVideoImageSmall(), skin);
        QCOMPARE(view.imgThumbVideoImageSmall().size(), QSize(20, 10));
        QCOMPARE(view.imgThumbVideoImage().size(), QSize(64, 48));
        // Loaded once and kept.
        QVERIFY(QFile::remove(resources.filePath("video.png")));
        QCOMPARE(view.imgThumbVideoImage().size(), QSize(64, 48));

        FfVideoModel model;
        QVERIFY(model.imgThumbVideoImage().isNull());
        model.setFfVideoView(&view);
        QCOMPARE(model.view(), &view);
        QCOMPARE(model.imgThumbVideoImageSmall().size(), QSize(20, 10));
    }
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
}

void TestFfVideoView::itemsWithoutPictureTakeTheDefaults()
{
    QTemporaryDir resources;
    qputenv("DISCWRIGHT_RESOURCE_ROOT", resources.path().toUtf8());
    QVERIFY(filled(QSize(96, 72), Qt::green).save(resources.filePath("video.png")));
    FfVideoView view;
    FfVideoModel model;
    model.setFfVideoView(&view);
    AVFileMediaInfo info{};
    info.duration = 3;
    info.hasVideo = 1;
    info.width = 160;
    info.height = 120;
    FfMediaInputItem item(&model, nullptr);
    QVERIFY(item.setFileInfo("/v/clip.mkv", &info, QImage(), false));
    QCOMPARE(item.thumbnail().size(), QSize(96, 72));
    QCOMPARE(item.decorationThumbnail().size(), QSize(48, 36));
    QCOMPARE(item.decorationThumbnail().pixelColor(1, 1), QColor(Qt::green));

    // Without a view the model has no defaults: the item gets null pictures.
    FfVideoModel bare;
    FfMediaInputItem plain(&bare, nullptr);
    QVERIFY(plain.setFileInfo("/v/clip.mkv", &info, QImage(), false));
    QVERIFY(plain.thumbnail().isNull());
    qunsetenv("DISCWRIGHT_RESOURCE_ROOT");
}

QTEST_MAIN(TestFfVideoView)
#include "tst_ffvideoview.moc"
