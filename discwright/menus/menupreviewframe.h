#pragma once

#include "discwright_global.h"

#include <QFrame>

class CDVDMenuInfo;
class CDVDSingleMenuInfo;
class QImage;

//! The picture area of the menu pane: one rendered menu page, or a template drawn without
//! titles, stretched into a 4:3 or 16:9 box that spans the frame's width and is centred
//! vertically. Setting a picture does not repaint; the caller does.
class DISCWRIGHT_EXPORT MenuPreviewFrame : public QFrame
{
    Q_OBJECT

public:
    explicit MenuPreviewFrame(QWidget *parent = nullptr);
    ~MenuPreviewFrame() override;

    //! Shows the rendered page; a null page leaves the frame empty.
    void setPage(CDVDSingleMenuInfo *page);
    //! Shows templatePath drawn without titles, at the frame's aspect and menu's resolution.
    void showNoTitleTemplate(CDVDMenuInfo *menu, const QString &templatePath);
    //! 0 for a 4:3 box, any other value for 16:9; no repaint.
    void setAspect(const int &aspect);
    int aspect() const { return m_aspect; }

    //! The picture shown, null when the frame is empty; owned by the frame.
    const QImage *picture() const { return m_picture; }
    //! The box the picture is stretched into, in frame coordinates (may reach outside).
    QRect pictureRect() const;
    static QRect pictureRect(const QRect &frame, int aspect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takePicture(QImage *picture);

    QImage *m_picture = nullptr;
    int m_aspect = 0;
};
