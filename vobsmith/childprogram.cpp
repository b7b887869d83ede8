/*
 * Tries the configured path, the application's folder and PATH in that order, and returns the
 * first executable file.
 */
#include "childprogram.h"

#include "vobsmithconstants.h"

#include <ovsettings.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace Vobsmith {

static bool isExecutableFile(const QString &path)
{
    // A folder can carry the execute permission too, hence the isFile() test.
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isExecutable();
}

QString findChildProgram(const QString &name)
{
    // A program name with a folder part could point anywhere: only plain names are looked up.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();

    const QString configured =
        OvSettings::applicationParam(QLatin1String(VobsmithKey::ProgramGroup) + name).toString();
    if (isExecutableFile(configured))
        return QFileInfo(configured).absoluteFilePath();

    // applicationDirPath() needs an application object; without one this place is skipped.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
        if (isExecutableFile(beside))
            return beside;
    }
    return QStandardPaths::findExecutable(name);
}

} // namespace Vobsmith
