#include "ovportico.h"

QString OvPortico::MessageColor()
{
    return QStringLiteral("#e8eef5");
}

QString OvPortico::CopyrightColor()
{
    return QStringLiteral("#9fb3c8");
}

QString OvPortico::VersionColor()
{
    return QStringLiteral("#ffd27f");
}
