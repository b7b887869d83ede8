#pragma once

#include "menuvane_global.h"
#include "menuvaneconstants.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class CDVDMenuInfo;
class CDVDSingleMenuInfo;
class QPainter;

//! The interactive picture of one menu page: the page's template coordinates mapped into a
//! letterboxed view, with the item under the pointer marked blue and the selected item red. It
//! only selects; it tells the editor which material page fits the clicked item.
class MENUVANE_EXPORT MenuEditorFrame : public QFrame
{
    Q_OBJECT

public:
    //! Material kinds, the same numbers as the panel's pages.
    enum MaterialKind { MenuKind = 0, FrameKind = 1, ButtonKind = 2, TextKind = 3 };
    //! The button kind announced for every button selection: a set's preview kind.
    static constexpr int PreviewButtonType = Menuvane::ControlType::PreviewButton;

    explicit MenuEditorFrame(QWidget *parent = nullptr);
    ~MenuEditorFrame() override;

    void setBackground(const QString &path) { m_background = path; }
    QString background() const { return m_background; }
    //! The lists below are lent by the editor and filled here during layout.
    void setTitleImages(QList<QImage> *thumbnails);
    void setTextStyles(QList<QFont> *fonts, QList<QColor> *colors, QStringList *texts);
    //! Shows a page; it is laid out 1 ms later.
    void setPageData(CDVDSingleMenuInfo *page, QList<QRect> *rects, QStringList *pictures);
    //! Forgets the page and the lent lists; called before the page or the lists go away.
    void clearPage();
    CDVDSingleMenuInfo *page() const { return m_page; }

    void prepareNoTitlePreview(CDVDMenuInfo *menu, const QString &templatePath, bool profileIs43);
    const QImage *noTitleImage() const { return m_noTitleImage; }
    void setProfileIs43(bool is43) { m_profileIs43 = is43; }
    void scheduleBgRect();
    void setMaterialType(int &kind);
    void reloadTitles();
    void reloadButtons();
    void refreshTexts();

    bool isCaptionSelected() const;
    int selectedTitleTextIndex() const;

    int materialKind() const { return m_materialKind; }
    int selectedIndex() const { return m_selected; }
    int hoveredIndex() const { return m_hovered; }
    int titleCount() const { return m_titleCount; }
    int buttonCount() const { return m_buttonCount; }
    int textCount() const { return m_textCount; }
    bool isCaptionShown() const { return m_captionShown; }
    QRect viewRect() const { return m_viewRect; }
    //! Item rectangles in view coordinates, in item order (titles, buttons, caption, texts).
    QList<QRect> itemRects() const { return m_rects ? *m_rects : QList<QRect>(); }
    //! The first item containing a point, or -1.
    int itemAt(const QPoint &point) const;

    //! The view rectangle of a widget size: 4:3 top-aligned, or 16:9 centred vertically.
    static QRect viewRectFor(const QSize &size, bool is43);
    //! A template rectangle in the view: scales by view size over page size, offset by the
    //! view's top; the view's left edge is always 0.
    static QRect mapToView(const QRect &rect, double scaleX, double scaleY, int viewTop);

signals:
    void CListWidgetPage(int page);
    void TextAttribute(QString &text, int &pointSize, QString &family);
    void ButtonType(int type);

public slots:
    void onSetMaterialInfo();
    void onSetBgRect();
    void updateSelected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void computeScale();
    QRect map(const QRect &rect) const;
    void layoutTitles();
    void layoutButtons();
    void layoutCaption();
    void layoutTitleTexts();
    void restoreSelection();
    void putRect(int index, const QRect &rect);
    void putText(int index, const QString &text, const QFont &font, const QColor &color);
    QRect textBox(const QRect &mapped, const QString &text, const QFont &font) const;
    QFont scaledFont(const QFont &font) const;
    void emitTextAttribute(int textIndex);
    QList<int> buttonTypes() const;
    void drawMarker(QPainter &painter, const QRect &rect, const char *color) const;
    //! The marker of a button or text; a selected one sets the material kind the panel shows.
    void markItem(QPainter &painter, const QRect &rect, int index, int kind);
    void paintTitles(QPainter &painter);
    void paintButtons(QPainter &painter);
    void paintText(QPainter &painter, int itemIndex, int textIndex);
    void paintNoTitle(QPainter &painter);

    CDVDSingleMenuInfo *m_page = nullptr;
    bool m_profileIs43 = false;
    int m_titleCount = 0;
    int m_buttonCount = 0;
    int m_textCount = 0;
    bool m_captionShown = false;
    QRect m_viewRect;
    QString m_background;
    QList<QRect> *m_rects = nullptr;
    QStringList *m_pictures = nullptr;
    QRect m_frameVideoRect;
    QSize m_frameSize{-1, -1};
    QList<QImage> *m_thumbnails = nullptr;
    QList<QFont> *m_fonts = nullptr;
    QList<QColor> *m_colors = nullptr;
    QStringList *m_texts = nullptr;
    int m_pointerMode = 0;
    int m_hovered = -1;
    int m_selected = -1;
    int m_materialKind = FrameKind;
    int m_kindIndex = 0;
    int m_buttonType = 0;
    bool m_announcePending = false;
    QImage *m_noTitleImage = nullptr;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    quint64 m_pageGeneration = 0; // tells a pending layout whether its page is still shown
};
