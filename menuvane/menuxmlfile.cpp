#include "menuxmlfile.h"

#include "menuvaneconstants.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MenuXmlFile {

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    if (path.isEmpty())
        return false;
    if (path.startsWith(QLatin1Char(':'))) {
        // Inside a registered package: the resource system holds the bytes already.
        QFile file(path);
        if (!file.exists() || file.size() > maxBytes || !file.open(QIODevice::ReadOnly))
            return false;
        *bytes = file.readAll();
        return true;
    }
    // Opened without blocking and checked on the open descriptor, so a FIFO that appears
    // under the name between a check and the open cannot hang the reader either.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > maxBytes) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    *bytes = file.read(maxBytes + 1);
    return bytes->size() <= maxBytes && file.error() == QFileDevice::NoError;
}

bool isWithinLimits(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    int elements = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > Menuvane::Limit::MaxXmlDepth ||
                ++elements > Menuvane::Limit::MaxXmlElements)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return !reader.hasError();
}

bool read(const QString &path, QDomDocument *document)
{
    QByteArray xml;
    if (!readRegularFile(path, Menuvane::Limit::MaxConfigFileBytes, &xml) || !isWithinLimits(xml))
        return false;
    return bool(document->setContent(xml));
}

} // namespace MenuXmlFile
