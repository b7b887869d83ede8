#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The splash's command line: flags ("-l", "-m1", "-c", "-v", "-m2", "-m3", "-m4") each
// followed by a value that is the Base64 of its UTF-8 text.
struct PorticoTexts
{
    QString language;
    QString notice;
    QString version;
    QStringList messages; // -m1 to -m4, in that order; empty ones are left out
};

//! Decodes the flag and value pairs; unknown flags and a flag without value are ignored.
PorticoTexts decodePorticoArgs(const QStringList &arguments);
