/*
 * Sets up an icon list that is for picking only: dragging, dropping and in-place editing are all
 * switched off, and the list creates, installs and deletes its own delegate for the cells. The
 * setters just store sizes and picture paths; they ask for no repaint or new layout themselves.
 */
#include "listwidget.h"

#include "itemdelegate.h"

CListWidget::CListWidget(QWidget *parent) : QListWidget(parent)
{
    setMouseTracking(true);
    setViewMode(QListView::IconMode);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setDragEnabled(false);
    setAcceptDrops(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Icon mode would otherwise let the user drag icons around inside the list.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    m_delegate = new CItemDelegate(this);
    setItemDelegate(m_delegate);
}

CListWidget::~CListWidget()
{
    // Detach the delegate before deleting it, so that the view is not left with a pointer to a
    // destroyed object.
    setItemDelegate(nullptr);
    delete m_delegate;
}

void CListWidget::setItemSize(const QSize &size)
{
    if (m_itemSize != size)
        m_itemSize = size;
}

void CListWidget::setItemBackgroundSize(const QSize &size)
{
    if (m_itemBackgroundSize != size)
        m_itemBackgroundSize = size;
}

void CListWidget::setItemBackground(const QString &path)
{
    if (m_itemBackground != path)
        m_itemBackground = path;
}

void CListWidget::setItemBackgroundHighlight(const QString &path)
{
    if (m_itemBackgroundHighlight != path)
        m_itemBackgroundHighlight = path;
}

void CListWidget::setItemBackgroundSelected(const QString &path)
{
    if (m_itemBackgroundSelected != path)
        m_itemBackgroundSelected = path;
}
