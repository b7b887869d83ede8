#pragma once

#include "groundwork_global.h"

#include <QFileDialog>
#include <QList>
#include <QStringList>

#include <functional>

//! One file dialog as it was asked for.
struct OvFileDialogRequest
{
    QString kind; // "openFile", "openFiles", "saveFile" or "directory"
    QString caption;
    QString dir;
    QString filter;
};

//! Answers a dialog instead of the user: the chosen paths (empty = cancelled) and, optionally,
//! the chosen filter section.
using OvFileDialogResponder =
    std::function<QStringList(const OvFileDialogRequest &, QString *selectedFilter)>;

//! QFileDialog's static choosers, with two differences. Filters are given in the system's
//! own texts ("Videos(*.mp4;*.MTS);;AVI Files(*.avi)"): patterns may be separated by ';' or
//! blanks, and every extension matches in either letter case; the dialog shows the filter
//! names and hands back the filter text as given. Tests can answer through a responder.
class GROUNDWORK_EXPORT OvFileDialog
{
public:
    static QString getOpenFileName(QWidget *parent = nullptr,
                                   const QString &caption = QString(),
                                   const QString &dir = QString(),
                                   const QString &filter = QString(),
                                   QString *selectedFilter = nullptr,
                                   QFileDialog::Options options = {});
    static QStringList getOpenFileNames(QWidget *parent = nullptr,
                                        const QString &caption = QString(),
                                        const QString &dir = QString(),
                                        const QString &filter = QString(),
                                        QString *selectedFilter = nullptr,
                                        QFileDialog::Options options = {});
    static QString getSaveFileName(QWidget *parent = nullptr,
                                   const QString &caption = QString(),
                                   const QString &dir = QString(),
                                   const QString &filter = QString(),
                                   QString *selectedFilter = nullptr,
                                   QFileDialog::Options options = {});
    static QString getExistingDirectory(QWidget *parent = nullptr,
                                        const QString &caption = QString(),
                                        const QString &dir = QString(),
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);

    //! One filter section rewritten for Qt: "Name(*.mts;*.mp4)" -> "Name (*.[mM][tT][sS]
    //! *.[mM][pP]4)"; sections stay separated by ";;".
    static QString caseInsensitiveFilter(const QString &filter);

    static void setResponder(const OvFileDialogResponder &responder);
    static bool hasResponder();
};

//! Test helper: while it lives, file dialogs take their answers from a queue, in order, and
//! are recorded. A dialog with no queued answer is cancelled.
class GROUNDWORK_EXPORT OvScriptedFileDialogs
{
public:
    OvScriptedFileDialogs();
    ~OvScriptedFileDialogs();
    OvScriptedFileDialogs(const OvScriptedFileDialogs &) = delete;
    OvScriptedFileDialogs &operator=(const OvScriptedFileDialogs &) = delete;

    void addAnswer(const QString &path, const QString &selectedFilter = QString());
    void addAnswer(const QStringList &paths, const QString &selectedFilter = QString());
    void addCancel() { addAnswer(QStringList()); }

    QList<OvFileDialogRequest> requests() const { return m_requests; }
    int count() const { return int(m_requests.size()); }
    OvFileDialogRequest last() const { return m_requests.value(m_requests.size() - 1); }

private:
    struct Answer
    {
        QStringList paths;
        QString filter;
    };
    QList<Answer> m_answers;
    QList<OvFileDialogRequest> m_requests;
};
