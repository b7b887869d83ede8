#include "porticoargs.h"

#include <QByteArray>

namespace {

QString decoded(const QString &value)
{
    return QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
}

} // namespace

PorticoTexts decodePorticoArgs(const QStringList &arguments)
{
    PorticoTexts texts;
    QMap<int, QString> messages;
    for (int i = 0; i + 1 < arguments.size(); i += 2) {
        const QString &flag = arguments.at(i);
        const QString value = decoded(arguments.at(i + 1));
        if (flag == QLatin1String("-l"))
            texts.language = value;
        else if (flag == QLatin1String("-c"))
            texts.notice = value;
        else if (flag == QLatin1String("-v"))
            texts.version = value;
        else if (flag.size() == 3 && flag.startsWith(QLatin1String("-m")) && flag[2] >= '1' &&
                 flag[2] <= '4')
            messages.insert(flag[2].digitValue(), value);
    }
    for (const QString &message : messages) {
        if (!message.isEmpty())
            texts.messages << message;
    }
    return texts;
}
