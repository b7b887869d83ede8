#pragma once

#include "streamsel_global.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// The font catalogue of the subtitle renderer, on fontconfig. Font files named for Windows
// ("arial.ttf", "simkai.ttf", "simhei.ttf") resolve to installed families that cover the same
// scripts.
class STREAMSEL_EXPORT CFontsPro
{
public:
    static CFontsPro *getInstance();

    //! Loads the system's font configuration; true when fontconfig is usable.
    bool init();
    void release();

    //! The installed font families, sorted, each once.
    QStringList getFontList();
    //! The family of a font file: the file itself when the path exists, else an installed file
    //! of that name, else the installed family fontconfig picks for it. Empty when none.
    QString getFontName(const QString &fontFile);
    //! The file fontconfig renders a family with; empty when none.
    QString getFontFile(const QString &family);

private:
    CFontsPro() = default;
    bool ensureInitLocked();

    QMutex m_mutex;
    bool m_initialized = false;
};
