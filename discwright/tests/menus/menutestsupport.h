#pragma once

// Helpers of the menu pane tests: project menus on the shipped template library, the opening
// film chosen in the editor as a user does, and work done inside a modal dialog's loop.

#include <dvdmenuinfo.h>
#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>
#include <menuvaneeditor.h>
#include <menuvaneeditorcontainer.h>
#include <ovfiledialog.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace MenuTest {

inline QImage thumbnail(int index)
{
    QImage picture(96, 72, QImage::Format_ARGB32);
    picture.fill(QColor::fromHsv(index * 47 % 360, 160, 230));
    QPainter(&picture).drawText(picture.rect(), Qt::AlignCenter, QString::number(index + 1));
    return picture;
}

//! A PAL menu on templatePath with titles thumbnails.
inline std::unique_ptr<CDVDMenuInfo> projectMenu(
    int titles, int aspect = 0, const QString &templatePath = QStringLiteral("Animal/Meadow"))
{
    auto menu = std::make_unique<CDVDMenuInfo>();
    menu->setResolution(720, 576);
    menu->setAspectRatio(aspect);
    menu->setTemplate(templatePath);
    for (int i = 0; i < titles; ++i) {
        QImage picture = thumbnail(i);
        menu->addTitleThumbnails(&picture);
    }
    return menu;
}

//! The menu's first page as the renderer draws it; null without pages.
inline QImage firstPagePicture(CDVDMenuInfo *menu)
{
    if (menu->getListMenuPages()->isEmpty())
        return QImage();
    CDVDMenuPictureInfo renderer(menu->getListMenuPages()->first(), -1);
    std::unique_ptr<QImage> picture(renderer.getImage());
    return picture ? *picture : QImage();
}

//! A template drawn without titles as the renderer draws it.
inline QImage noTitlePicture(CDVDMenuInfo *menu, const QString &templatePath, int aspect)
{
    CDVDMenuPictureInfo renderer(menu, templatePath, aspect);
    std::unique_ptr<QImage> picture(renderer.getNoTitleImage());
    return picture ? *picture : QImage();
}

//! Ticks "Opening Film" and picks path in the file dialog, as a user does.
inline bool chooseOpeningFilm(MenuvaneEditorContainer *editor, const QString &path)
{
    auto *box = editor->pageEditor()->findChild<QCheckBox *>(QStringLiteral("checkBoxIntroMovie"));
    auto *button =
        editor->pageEditor()->findChild<QPushButton *>(QStringLiteral("BtnIntroMovieSetting"));
    if (!box || !button)
        return false;
    if (!box->isChecked())
        box->click();
    if (!box->isChecked() || !button->isEnabled())
        return false;
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(path);
    QTest::mouseClick(button, Qt::LeftButton);
    return dialogs.count() == 1;
}

//! Unticks "Opening Film": saving then removes the film.
inline bool removeOpeningFilm(MenuvaneEditorContainer *editor)
{
    auto *box = editor->pageEditor()->findChild<QCheckBox *>(QStringLiteral("checkBoxIntroMovie"));
    if (!box || !box->isChecked())
        return false;
    box->click();
    return !box->isChecked();
}

//! Runs work on the first modal dialog of type T once its loop runs; true when it ran.
template <typename T>
void whenModal(std::function<void(T *)> work, bool *ran)
{
    *ran = false;
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, work, ran, tries]() {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries > 1000) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        *ran = true;
        work(dialog);
    });
    timer->start();
}

} // namespace MenuTest
