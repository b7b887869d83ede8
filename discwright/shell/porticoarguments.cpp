/*
 * Builds the command line for the splash program and finds that program. The status, notice and
 * version texts are translated and wrapped in coloured markup first, then every value is encoded
 * in one pass at the end. The language is passed on as given, while the wording follows the
 * translators installed at the time of the call.
 */
#include "porticoarguments.h"

#include "ovportico.h"
#include "ovproductinfo.h"

#include <QCoreApplication>

namespace {

QString translate(const char *text)
{
    return QCoreApplication::translate("VideoConverter_Main", text);
}

QString statusLine(const char *text)
{
    return QStringLiteral("<font color = %1>%2</font>")
        .arg(OvPortico::MessageColor(), translate(text));
}

} // namespace

// "2009-2024" gives "2024"; a text that ends in the dash gives an empty string.
QString porticoNoticeYear(const QString &foundToYear)
{
    const int dash = foundToYear.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? foundToYear : foundToYear.mid(dash + 1);
}

QStringList buildPorticoArgs(const QString &language)
{
    // Each value is filled in one call, so a product text holding "%1" stays as it is.
    const QString notice =
        QStringLiteral("<font color = %1>%2 <font face=\"Arial\">\u00a9</font> %3 %4. %5</font>")
            .arg(OvPortico::CopyrightColor(), translate("Copyright"),
                 porticoNoticeYear(OvProductInfo::foundToYear()), OvProductInfo::companyFullName(),
                 translate("All rights reserved."));
    const QString version =
        QStringLiteral("<b><font color = %1>%2 %3</font>")
            .arg(OvPortico::VersionColor(), translate("Version:"), OvProductInfo::productVersion());

    QStringList arguments{
        QStringLiteral("-l"),
        language,
        QStringLiteral("-m1"),
        statusLine(QT_TRANSLATE_NOOP("VideoConverter_Main", "Loading language...")),
        QStringLiteral("-c"),
        notice,
        QStringLiteral("-v"),
        version,
        QStringLiteral("-m2"),
        statusLine(QT_TRANSLATE_NOOP("VideoConverter_Main", "Groundwork initializing...")),
        QStringLiteral("-m3"),
        statusLine(QT_TRANSLATE_NOOP("VideoConverter_Main", "Loading skin...")),
        QStringLiteral("-m4"),
        statusLine(QT_TRANSLATE_NOOP("VideoConverter_Main", "Preparing main window...")),
    };
    // Flags sit at even positions and values at odd ones, so an entry added without its partner
    // would shift the rest and get flags encoded. Base64 leaves no spaces or quotes in a value:
    // "en" becomes "ZW4=".
    for (int i = 1; i < arguments.size(); i += 2)
        arguments[i] = QString::fromLatin1(arguments[i].toUtf8().toBase64());
    return arguments;
}

QString porticoProgram()
{
    // A variable that is set but empty counts as unset.
    const QString fromEnv = qEnvironmentVariable("DISCWRIGHT_PORTICO");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/portico");
}
