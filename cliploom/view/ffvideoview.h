#pragma once

#include "cliploom_global.h"

#include <QImage>
#include <QTreeView>

//! The tree view of the title list. For now it serves the model's default thumbnails; the
//! skin properties name pictures that replace the product's defaults.
class CLIPLOOM_EXPORT FfVideoView : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(QString thumbVideoImage READ thumbVideoImage WRITE setThumbVideoImage)
    Q_PROPERTY(QString thumbVideoImageSmall READ thumbVideoImageSmall WRITE setThumbVideoImageSmall)
public:
    explicit FfVideoView(QWidget *parent = nullptr);
    ~FfVideoView() override;

    QString thumbVideoImage() const { return m_thumbVideoImageName; }
    void setThumbVideoImage(const QString &path);
    QString thumbVideoImageSmall() const { return m_thumbVideoImageSmallName; }
    void setThumbVideoImageSmall(const QString &path);

    //! The large default video thumbnail: the skin's picture, else "/video.png" of the product
    //! resources; a null image when neither can be read.
    QImage imgThumbVideoImage();
    //! The small default video thumbnail, cached apart from the large one.
    QImage imgThumbVideoImageSmall();

private:
    QString m_thumbVideoImageName;
    QString m_thumbVideoImageSmallName;
    QImage m_thumbVideoImage;
    QImage m_thumbVideoImageSmall;
};
