#pragma once

#include "menuvane_global.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class CDVDMenuInfo;
class MenuEditorFrame;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

//! The right half of the menu editor: one page of the working copy at a time on the canvas,
//! with page buttons, the background music, picture and opening film choices and the loop
//! duration. Material edits forwarded by the host are applied to the copy and the canvas.
class MENUVANE_EXPORT MenuvaneEditor : public QFrame
{
    Q_OBJECT

public:
    explicit MenuvaneEditor(QWidget *parent = nullptr);
    ~MenuvaneEditor() override;

    //! Makes menu the working copy (owned from now on) and shows its first page.
    void loadMenu(CDVDMenuInfo *menu);
    //! Writes the copy back into source, which consumes it; nothing without a copy.
    void saveMenu(CDVDMenuInfo *source);
    bool isChanged();
    //! Detaches the canvas from the copy's pages; call before the copy rebuilds them.
    void releaseCanvasPage();

    void setMaterialType(int &kind);
    void setFrameMaterial(QString &path);
    void setButtonMaterial(QString &image, QString &path);
    void setTextContent(const QString &text);
    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font);
    void setTextSize(int size);

    CDVDMenuInfo *workingCopy() const { return m_copy; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    MenuEditorFrame *canvas() const { return m_frmMenuView; }

signals:
    void CListWidgetPage(int page);
    void TextAttribute(QString &text, int &pointSize, QString &family);
    void ButtonType(int type);
    void updatePreviewShow(CDVDMenuInfo *menu);

public slots:
    void onValueChaged(int value);
    void onPriorPage();
    void onNextPage();
    void onBackgroundMusicChanged();
    void onIntroMovieChanged();
    void onBackgroundPictureChanged();
    void on_checkBoxIntroMovieStateChanged(int state);
    void on_checkBoxMusicStateChanged(int state);
    void on_checkBoxPictureStateChanged(int state);

private:
    //! What the canvas fills and reads for one page.
    struct CanvasLists
    {
        QList<QRect> rects;
        QStringList pictures;
        QList<QImage> thumbnails;
        QList<QFont> fonts;
        QList<QColor> colors;
        QStringList texts;
        void clear();
    };

    void buildForm();
    void connectCheckBoxes();
    void clearPageLists();
    void showPage(int page);
    void giveCanvasPage(int page);
    void refreshCanvasPage();
    void takeSnapshot();
    //! Asks for a file; an accepted choice is shown in edit and stored under settingsKey.
    QString chooseFile(QLineEdit *edit,
                       const char *settingsKey,
                       const QString &title,
                       const QString &filter);

    QToolButton *m_btnPriorMenuPage = nullptr;
    QToolButton *m_btnNextMenuPage = nullptr;
    MenuEditorFrame *m_frmMenuView = nullptr;
    QLabel *m_lblCurMenuInfo = nullptr;
    QCheckBox *m_checkBoxMusic = nullptr;
    QCheckBox *m_checkBoxPicture = nullptr;
    QCheckBox *m_checkBoxIntroMovie = nullptr;
    QLineEdit *m_leBackgroundMusic = nullptr;
    QLineEdit *m_leBackgroundPicture = nullptr;
    QLineEdit *m_leIntroMovie = nullptr;
    QPushButton *m_btnMusicSetting = nullptr;
    QPushButton *m_btnPictureSetting = nullptr;
    QPushButton *m_btnIntroMovieSetting = nullptr;
    QSpinBox *m_spinBox = nullptr;

    CDVDMenuInfo *m_copy = nullptr;
    int m_currentPage = 0;
    int m_pageCount = 0;
    bool m_profileIs43 = false;
    std::vector<std::unique_ptr<CanvasLists>> m_canvasLists;
    QStringList m_canvasBackgrounds;
    QStringList m_backgroundMusic;
    QStringList m_backgroundPictures;
    QList<int> m_musicStates;
    QList<int> m_pictureStates;

    int m_snapshotIntroMovieState = 0;
    int m_snapshotLoopDuration = 0;
    QList<int> m_snapshotPictureStates;
    QList<int> m_snapshotMusicStates;
};
