#include "childprogram.h"

#include <ovsettings.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
bool writeExecutable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\nexit 0\n") > 0 &&
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
} // namespace

class TestChildProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    const QString m_tool = QStringLiteral("discwright-test-tool");

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        OvSettings::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    }

    void settingThenApplicationFolderThenPath()
    {
        // The same program on PATH, beside the application and chosen in the settings.
        QTemporaryDir onPath;
        QVERIFY(writeExecutable(onPath.filePath(m_tool)));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", onPath.path().toUtf8() + ':' + path);
        QCOMPARE(Vobsmith::findChildProgram(m_tool), onPath.filePath(m_tool));

        const QString beside = QCoreApplication::applicationDirPath() + '/' + m_tool;
        QVERIFY(writeExecutable(beside));
        QCOMPARE(Vobsmith::findChildProgram(m_tool), beside);

        const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
        QVERIFY(writeExecutable(chosen));
        OvSettings::setApplicationParam(QStringLiteral("Programs/") + m_tool, chosen);
        QCOMPARE(Vobsmith::findChildProgram(m_tool), chosen);

        // A setting that names no executable file is passed over.
        OvSettings::setApplicationParam(QStringLiteral("Programs/") + m_tool,
                                        m_dir.filePath(QStringLiteral("settings.ini")));
        QCOMPARE(Vobsmith::findChildProgram(m_tool), beside);

        QFile::remove(beside);
        qputenv("PATH", path);
        OvSettings::removeApplicationParam(QStringLiteral("Programs/") + m_tool);
        QCOMPARE(Vobsmith::findChildProgram(m_tool), QString());
    }

    void onlyPlainNames()
    {
        QCOMPARE(Vobsmith::findChildProgram(QStringLiteral("/bin/sh")), QString());
        QCOMPARE(Vobsmith::findChildProgram(QStringLiteral("../sh")), QString());
        QCOMPARE(Vobsmith::findChildProgram(QString()), QString());
        QVERIFY(Vobsmith::findChildProgram(QStringLiteral("dvdauthor")).endsWith("/dvdauthor"));
    }
};

QTEST_GUILESS_MAIN(TestChildProgram)
#include "tst_childprogram.moc"
