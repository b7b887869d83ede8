#include "fffiledrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace FfFileDrop {

void acceptUrls(QDropEvent *event)
{
    if (event->mimeData() && event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

QStringList localFiles(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    if (urls.isEmpty())
        return {};
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A web address names no file: it would only come back as a nameless missing file.
    QStringList files;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

} // namespace FfFileDrop
