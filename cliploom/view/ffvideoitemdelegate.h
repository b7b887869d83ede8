#pragma once

#include "cliploom_global.h"

#include <QPointer>
#include <QStyledItemDelegate>

class FfVideoView;

//! Base of the title list's delegates: it knows its view.
class CLIPLOOM_EXPORT FfVideoItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FfVideoItemDelegate(QObject *parent = nullptr);
    ~FfVideoItemDelegate() override;

    void setView(FfVideoView *view) { m_view = view; }
    FfVideoView *view() const { return m_view.data(); }
    //! Announces a new size hint for every row below parent, depth first, so the view lays
    //! its rows out again.
    void updateAllSizeHints(const QModelIndex &parent);

private:
    QPointer<FfVideoView> m_view;
};

//! The File Name cell: row heights, the check box, the thumbnail with its play or pause
//! button, and the name; clicks tick the row or play the title.
class CLIPLOOM_EXPORT FfVideoItemInputDelegate : public FfVideoItemDelegate
{
    Q_OBJECT
public:
    explicit FfVideoItemInputDelegate(QObject *parent = nullptr);
    ~FfVideoItemInputDelegate() override;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    //! The check indicator's rectangle; checkAreaWidth gets the room reserved for it.
    QRect checkRect(const QStyleOptionViewItem &option, int *checkAreaWidth) const;
    //! The thumbnail's rectangle in cell (empty when there is none); slotWidth gets the room
    //! it takes and buttonRect the play button over it.
    QRect thumbnailRect(const QModelIndex &index,
                        const QRect &cell,
                        int offset,
                        int *slotWidth,
                        QRect *buttonRect) const;
    void drawCheck(QPainter *painter,
                   const QStyleOptionViewItem &option,
                   const QRect &rect,
                   int state) const;
    void drawThumbnail(QPainter *painter,
                       const QStyleOptionViewItem &option,
                       const QRect &thumbnailRect,
                       const QRect &buttonRect,
                       const QModelIndex &index) const;

private:
    bool toggleCheckState(QAbstractItemModel *model,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const;
    QPoint cursorInViewport() const;
};

//! The Location cell of track lists and tracks: an add-track or edit-track button.
class CLIPLOOM_EXPORT FfAddTrackItemDelegate : public FfVideoItemDelegate
{
    Q_OBJECT
public:
    explicit FfAddTrackItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    //! The button of a track list or track row, at the cell's left and centred in its height;
    //! false (and an empty rectangle) for other rows or without a picture.
    bool buttonRect(const QModelIndex &index, const QRect &cell, QRect *rect) const;
};
