/*
 * Keeps the owner and the two folders given to it and sends on, unchanged, the texts its two slots
 * receive.
 */
#include "generatebase.h"

CDVDBaseGenerate::CDVDBaseGenerate(QObject *parent, QObject *owner)
    : QObject(parent), m_pOwner(owner)
{
}

bool CDVDBaseGenerate::init(const QString &appDir, const QString &tempDir)
{
    m_strAppDir = appDir;
    m_strTempDir = tempDir;
    return true;
}

void CDVDBaseGenerate::onCurrentToDo(QString &text)
{
    emit currentToDo(text);
}

void CDVDBaseGenerate::onError(QString &text)
{
    emit error(text);
}
