#pragma once

#include "menuvane_global.h"

#include <QListWidget>
#include <QSize>
#include <QString>
#include <QVariant>

class CItemDelegate;

//! The icon list behind every material list of the menu editor. Each cell shows a background
//! picture (chosen by selection state) with the item's icon centred on it; a skin may set the
//! pictures and sizes through the properties.
class MENUVANE_EXPORT CListWidget : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QSize itemSize READ itemSize WRITE setItemSize)
    Q_PROPERTY(QSize itemBackgroundSize READ itemBackgroundSize WRITE setItemBackgroundSize)
    Q_PROPERTY(QString itemBackground READ itemBackground WRITE setItemBackground)
    Q_PROPERTY(QString itemBackgroundHighlight READ itemBackgroundHighlight WRITE
                   setItemBackgroundHighlight)
    Q_PROPERTY(
        QString itemBackgroundSelected READ itemBackgroundSelected WRITE setItemBackgroundSelected)

public:
    explicit CListWidget(QWidget *parent = nullptr);
    ~CListWidget() override;

    QSize itemSize() const { return m_itemSize; }
    void setItemSize(const QSize &size);
    QSize itemBackgroundSize() const { return m_itemBackgroundSize; }
    void setItemBackgroundSize(const QSize &size);
    QString itemBackground() const { return m_itemBackground; }
    void setItemBackground(const QString &path);
    QString itemBackgroundHighlight() const { return m_itemBackgroundHighlight; }
    void setItemBackgroundHighlight(const QString &path);
    QString itemBackgroundSelected() const { return m_itemBackgroundSelected; }
    void setItemBackgroundSelected(const QString &path);

    //! Free data of the list's owner (the template pages keep their category here).
    void setListData(const QVariant &value) { m_listData = value; }
    QVariant listData() const { return m_listData; }

private:
    QSize m_itemSize{80, 60};
    QSize m_itemBackgroundSize{80, 60};
    QString m_itemBackground;
    QString m_itemBackgroundHighlight;
    QString m_itemBackgroundSelected;
    CItemDelegate *m_delegate = nullptr;
    QVariant m_listData;
};
