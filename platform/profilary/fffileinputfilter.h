#pragma once

#include "profilary_global.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>

//! Accepts or refuses files by their suffix. Filled once with addFileExt(), then only read,
//! also from worker threads. Matching ignores letter case (camera files are named .MTS) and
//! surrounding blanks; pieces that are empty or hold a blank or a wildcard are not suffixes
//! and are ignored. A filter holding no suffix accepts nothing.
class PROFILARY_EXPORT FfFileInputFilter : public QObject
{
    Q_OBJECT

public:
    explicit FfFileInputFilter(QObject *parent = nullptr);

    //! One suffix, with or without a leading "*." or "." ("mts", " ts", "*.MP4").
    void addFileExt(const QString &ext);
    //! suffix as QFileInfo::suffix gives it ("mp4"), or with a leading dot.
    bool isInputFileExtSupported(const QString &suffix) const;

    //! The accepted suffixes in lower case, in the order first added.
    QStringList fileExts() const { return m_order; }
    bool isEmpty() const { return m_exts.isEmpty(); }

private:
    static QString normalized(const QString &ext);

    QSet<QString> m_exts;
    QStringList m_order;
    mutable std::atomic_bool m_warnedEmpty{false};
};
