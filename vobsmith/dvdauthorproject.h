#pragma once

#include "vobsmith_global.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

class CDVDBaseElement;
class CDVDRoot;
class CDVDTitleset;
class CDVDMenus;

//! The dvdauthor project file made from a DVD structure: the title sets (one title each, the
//! opening film last) with their streams, chapters and end commands, then the video manager with
//! the first-play command, the menu pages with their buttons and the jump pads that take
//! playback from the end of a title back to its menu page or on to the next title.
class VOBSMITH_EXPORT DvdAuthorProject
{
    Q_DECLARE_TR_FUNCTIONS(DvdAuthorProject)

public:
    //! Builds the project from `root`; false, with errorString(), when the structure cannot make
    //! a project dvdauthor would accept.
    bool build(const CDVDRoot *root);
    //! The project as UTF-8 text, 4 spaces of indentation per level.
    QByteArray toXml() const;
    //! Writes toXml() to `path`; false when the file cannot be written.
    bool save(const QString &path) const;

    QString errorString() const { return m_strError; }
    //! Ordinary title sets written (the opening film's is not counted).
    int titlesetCount() const { return m_nTitlesetCount; }
    //! Menu pages of the video manager.
    int menuPageCount() const { return static_cast<int>(m_listPageTitleCounts.size()); }

    //! Text of the jump pads for `titleCount` titles; `pageOfTitle` gives the menu page (from 1)
    //! that shows a title, or is empty without menu pages. One pad per 24 titles, none for a
    //! single title.
    static QStringList jumpPadTexts(int titleCount, const QList<int> &pageOfTitle);

private:
    struct Node
    {
        QString name;
        QList<QPair<QString, QString>> attributes;
        QString text;
        QList<Node> children;

        Node &add(const QString &childName, const QString &childText = QString());
        //! Adds the attribute unless the value is empty: dvdauthor refuses empty attributes.
        Node &attribute(const QString &key, const QString &value);
    };

    bool fail(const QString &error);
    bool addTitleset(const CDVDTitleset *titleset, int number, bool isOpeningFilm);
    bool addVmgm();
    QString titleEndCommand(int number, bool isOpeningFilm) const;
    int pageOfTitle(int title) const;

    const CDVDRoot *m_pRoot = nullptr;
    //! The video manager's menus; its menu pages are the chains that carry a VOB.
    const CDVDMenus *m_pMenus = nullptr;
    Node m_document;
    QString m_strError;
    int m_nTitlesetCount = 0;
    bool m_bHasOpeningFilm = false;
    //! Title slots of each menu page, in page order.
    QList<int> m_listPageTitleCounts;
};
