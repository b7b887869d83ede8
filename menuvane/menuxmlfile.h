#pragma once

#include "menuvane_global.h"

#include <QByteArray>
#include <QString>

class QDomDocument;

//! Reading the XML files of templates, material sets and saved template choices, which come
//! from folders anyone may put files into: only regular files (a FIFO or device named
//! "config.xml" would block for ever), no larger than a template can be, and nested no deeper
//! than a template needs (deep nesting makes a DOM parse take quadratic time).
namespace MenuXmlFile {

//! The file's bytes, or false when it is not a regular file, cannot be read or is too large.
MENUVANE_EXPORT bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);
//! True when the document is well within the nesting and element limits of a template.
MENUVANE_EXPORT bool isWithinLimits(const QByteArray &xml);
//! Reads path into document under all of the rules above.
MENUVANE_EXPORT bool read(const QString &path, QDomDocument *document);

} // namespace MenuXmlFile
