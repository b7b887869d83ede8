#include "fffileinputfilter.h"

#include "scribbit.h"

FfFileInputFilter::FfFileInputFilter(QObject *parent) : QObject(parent) {}

QString FfFileInputFilter::normalized(const QString &ext)
{
    QString piece = ext.trimmed();
    if (piece.startsWith(QLatin1String("*.")))
        piece.remove(0, 2);
    else if (piece.startsWith('.'))
        piece.remove(0, 1);
    for (const QChar c : piece) {
        if (!(c.isLetterOrNumber() || c == '_' || c == '-' || c == '+'))
            return QString();
    }
    return piece.toLower();
}

void FfFileInputFilter::addFileExt(const QString &ext)
{
    const QString suffix = normalized(ext);
    if (suffix.isEmpty() || m_exts.contains(suffix))
        return;
    m_exts.insert(suffix);
    m_order << suffix;
}

bool FfFileInputFilter::isInputFileExtSupported(const QString &suffix) const
{
    if (m_exts.isEmpty()) {
        if (!m_warnedEmpty.exchange(true))
            Log("Discwright", 2, "input filter holds no extension, every file is refused");
        return false;
    }
    const QString wanted = normalized(suffix);
    return !wanted.isEmpty() && m_exts.contains(wanted);
}
