// The whole road through the real window: titles added from generated clips, a destination
// chosen in the chooser, a label typed, Burn pressed; the real programs make the disc, which is
// read back with lsdvd and walked with libdvdnav.

#include "mainwindow.h"
#include "mainwindowbase.h"
#include "mainwindowform.h"

#include "audiotrackpreviewform.h"
#include "dvdauthordialog.h"
#include "dvdnavwalker.h"
#include "ffvideoform.h"
#include "generationfixture.h"
#include "trackviewdialog.h"
#include "workfolder.h"

#include <disckilnsettings.h>
#include <ffvideomodel.h>
#include <ffvideomodelitemcontainer.h>
#include <framedvdauthor.h>
#include <ovdestinationchoose.h>
#include <ovfiledialog.h>
#include <ovmessagebox.h>
#include <ovsettings.h>
#include <shutdownaction.h>
#include <trackinfo.h>

#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const char *const kEngine = DW_BUILD_DIR "/lib/libhwe_engine.so";
const char kLabel[] = "ROAD_DVD";

class NoShutdown : public ShutdownAction
{
public:
    bool powerOff() override { return false; }
};

struct DiscTitle
{
    double length = 0;
    QStringList audio;
    QStringList subpictures;
};

//! The titles lsdvd reads from a DVD folder or an ISO image.
QList<DiscTitle> readDisc(const QString &disc)
{
    QProcess process;
    process.start(QStringLiteral("lsdvd"), {"-x", "-Ox", disc});
    process.waitForFinished(60000);
    QByteArray text = process.readAllStandardOutput();
    text = text.mid(text.indexOf("<?xml")).replace("&", "&amp;");
    QList<DiscTitle> titles;
    QDomDocument document;
    if (!document.setContent(text))
        return titles;
    for (QDomElement track = document.documentElement().firstChildElement("track"); !track.isNull();
         track = track.nextSiblingElement("track")) {
        DiscTitle title;
        title.length = track.firstChildElement("length").text().toDouble();
        for (QDomElement audio = track.firstChildElement("audio"); !audio.isNull();
             audio = audio.nextSiblingElement("audio"))
            title.audio << audio.firstChildElement("langcode").text();
        for (QDomElement sub = track.firstChildElement("subp"); !sub.isNull();
             sub = sub.nextSiblingElement("subp"))
            title.subpictures << sub.firstChildElement("langcode").text();
        titles << title;
    }
    return titles;
}

//! Ends a modal authoring dialog that is still open after the bound, so that a hanging run
//! fails the test instead of blocking it.
class Guard : public QObject
{
public:
    explicit Guard(int ms)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<DVDAuthorDialog *>(widget)) {
                    qWarning("the authoring run did not end: step %d, state %d, %s",
                             dialog->frame()->currentStep(), dialog->frame()->getCurrentState(),
                             qPrintable(dialog->frame()->failureText()));
                    fired = true;
                    dialog->done(99);
                }
        });
        m_timer.start(ms);
    }
    bool fired = false;

private:
    QTimer m_timer;
};

} // namespace

class TestMainWindowBurnRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void nothingToBurn();
    void titlesAdded();
    void tracksEditedInTheWindow();
    void dvdFolder();
    void isoImage();
    void pseudoDriveTwoCopies();
    void dvdauthorMissing();
    void workFolderEmptiedAtExit();

private:
    MainWindowForm *ui() const { return m_frame->mainWindow()->form(); }
    FfVideoModel *model() const { return ui()->ffVideoForm->videoModel(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    //! Adds the three clips to the window's title list.
    bool addClips();
    //! Picks the chooser's entry with item data `data` as the user does; a folder or file
    //! dialog it opens gets `answer`.
    bool choose(int data, const QString &answer = QString());
    //! Picks the writer entry of a drive address.
    bool chooseWriter(const QString &address);
    void typeLabel();
    //! Presses Burn; returns when the authoring dialog has ended.
    bool burn();
    //! The per-burn folders left in the work folder.
    QStringList temporaryFolders() const;

    QTemporaryDir m_dir;
    QStringList m_clips;
    std::unique_ptr<MainWindowBase> m_frame;
    std::unique_ptr<GenerationFixture::Project> m_lent;
    NoShutdown m_shutdown;
    QString m_workFolder;
};

void TestMainWindowBurnRequest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    OvSettings::setSettingsFile(path("settings.ini"));
    qputenv("XDG_CACHE_HOME", path("cache").toUtf8());
    qputenv(DisckilnSettings::kEngineLibraryEnv, kEngine);
    QVERIFY(QDir().mkpath(path("sys/block")));
    qputenv(DisckilnSettings::kSysBlockEnv, path("sys/block").toUtf8());
    qputenv(DisckilnSettings::kPseudoDrivesEnv,
            ("stdio:" + path("drive.img") + "?capacity=209715200&speeds=11080,5540").toUtf8());
    // The work folder goes into the test's own cache folder, never onto a real volume.
    WorkFolder::setVolumeListFunction([]() { return QList<WorkFolder::Volume>(); });
    ShutdownAction::setInstance(&m_shutdown);

    // The first clip has two audio streams and a subtitle stream of its own.
    const QString srt = path("cues.srt");
    QVERIFY(GenerationFixture::writeSrt(srt, "1\n00:00:00,200 --> 00:00:01,500\nFirst line\n\n"
                                             "2\n00:00:01,800 --> 00:00:02,800\nSecond line\n"));
    m_clips = QStringList{path("first.mkv"), path("second.mp4"), path("third.mkv")};
    QVERIFY(GenerationFixture::makeClip(m_clips.at(0), 3, 2, "320x240", srt));
    QVERIFY(GenerationFixture::makeClip(m_clips.at(1), 2, 1, "320x240"));
    QVERIFY(GenerationFixture::makeClip(m_clips.at(2), 2, 1, "640x360"));

    m_frame = std::make_unique<MainWindowBase>();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    m_workFolder = OvSettings::outputDocumentDir();
    QCOMPARE(m_workFolder, path("cache/") + WorkFolder::folderName());
}

void TestMainWindowBurnRequest::cleanupTestCase()
{
    m_frame.reset();
    WorkFolder::setVolumeListFunction({});
    ShutdownAction::setInstance(nullptr);
}

bool TestMainWindowBurnRequest::addClips()
{
    OvScriptedFileDialogs dialogs;
    dialogs.addAnswer(m_clips);
    QTest::mouseClick(ui()->BtnAddFiles, Qt::LeftButton);
    if (!QTest::qWaitFor([this]() { return model() && model()->rowCount() == 3; }, 60000))
        return false;
    return QTest::qWaitFor([this]() { return !model()->isAddRunActive(); }, 60000);
}

bool TestMainWindowBurnRequest::choose(int data, const QString &answer)
{
    OvScriptedFileDialogs dialogs;
    if (!answer.isEmpty())
        dialogs.addAnswer(answer);
    QComboBox *combo = ui()->frmdestination->form()->cmbDest;
    const int index = combo->findData(data);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

bool TestMainWindowBurnRequest::chooseWriter(const QString &address)
{
    QComboBox *combo = ui()->frmdestination->form()->cmbDest;
    for (int index = 0; index < combo->count(); ++index)
        if (combo->itemText(index).contains(address)) {
            combo->setCurrentIndex(index);
            emit combo->activated(index);
            return ui()->frmdestination->destinationType() == ovDestinationChoose::KindDisc;
        }
    return false;
}

void TestMainWindowBurnRequest::typeLabel()
{
    QLineEdit *label = ui()->leDVDVolume;
    label->setFocus();
    label->selectAll();
    QTest::keyClick(label, Qt::Key_Delete);
    QTest::keyClicks(label, kLabel);
}

bool TestMainWindowBurnRequest::burn()
{
    Guard guard(qEnvironmentVariableIntValue("DW_ROAD_GUARD_MS") > 0
                    ? qEnvironmentVariableIntValue("DW_ROAD_GUARD_MS")
                    : 240000);
    QTest::mouseClick(ui()->BtnBurn, Qt::LeftButton);
    return !guard.fired;
}

QStringList TestMainWindowBurnRequest::temporaryFolders() const
{
    return QDir(m_workFolder).entryList({"temp_*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
}

void TestMainWindowBurnRequest::nothingToBurn()
{
    // The title list is still empty. (One window per process: the burner's engine is shared.)
    OvScriptedMessageBoxes boxes;
    QTest::mouseClick(ui()->BtnBurn, Qt::LeftButton);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QString("Please add video file(s)."));
    QCOMPARE(boxes.last().defaultButton, int(QMessageBox::Ok));
    QVERIFY(m_frame->isVisible());

    // Only the opening film listed: the same text, without a default button.
    ui()->ffVideoForm->onActAddHiddenVideo(m_clips.at(1));
    QVERIFY(QTest::qWaitFor(
        [this]() { return model()->rowCount() == 1 && !model()->isAddRunActive(); }, 60000));
    QCOMPARE(model()->getHiddenItemsCount(), 1);
    QTest::mouseClick(ui()->BtnBurn, Qt::LeftButton);
    QCOMPARE(boxes.count(), 2);
    QCOMPARE(boxes.last().text, QString("Please add video file(s)."));
    QCOMPARE(boxes.last().defaultButton, int(QMessageBox::NoButton));
    ui()->ffVideoForm->onActAddHiddenVideo(QString());
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(temporaryFolders().isEmpty());
}

void TestMainWindowBurnRequest::titlesAdded()
{
    QVERIFY(addClips());
    FfVideoModelItem *first = model()->virtualRoot()->item(0);
    QVERIFY(first);
    QCOMPARE(first->item(0)->itemCount(), 2); // audio tracks
    QCOMPARE(first->item(1)->itemCount(), 1); // subtitles

    // With every title unticked Burn does nothing at all.
    model()->uncheckAll();
    OvScriptedMessageBoxes boxes;
    QTest::mouseClick(ui()->BtnBurn, Qt::LeftButton);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(temporaryFolders().isEmpty());
    model()->checkAll();
}

void TestMainWindowBurnRequest::tracksEditedInTheWindow()
{
    // The third title gets a subtitle file through its subtitle list's add button, and its
    // sound the language German in the track dialog; both are to reach the disc.
    FfVideoModelItem *third = model()->virtualRoot()->item(2);
    QVERIFY(third);
    {
        OvScriptedFileDialogs dialogs;
        dialogs.addAnswer(path("cues.srt"));
        ui()->ffVideoForm->onViewTriggerCurItemAddTrack(model()->itemIndex(third->item(1)));
        QCOMPARE(dialogs.count(), 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!model()->isAddRunActive(), 30000);
    QCOMPARE(third->item(1)->itemCount(), 1);

    constexpr int German = 27;
    int dialogs = 0;
    QTimer answer;
    answer.setInterval(5);
    connect(&answer, &QTimer::timeout, this, [&dialogs]() {
        auto *dialog = qobject_cast<TrackViewDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // The page shows its dialog before it runs it: once answered, a showing again by its
        // exec() is ended with the answer given.
        if (dialog->property("dwAnswered").toBool()) {
            dialog->done(dialog->result());
            return;
        }
        dialog->setProperty("dwAnswered", true);
        ++dialogs;
        auto *languages = dialog->audioEditor()->findChild<QComboBox *>("cmbLang");
        if (languages)
            languages->setCurrentIndex(languages->findData(German));
        dialog->accept();
    });
    answer.start();
    ui()->ffVideoForm->onViewTriggerCurItemEditTrack(model()->itemIndex(third->item(0)->item(0)));
    answer.stop();
    QCOMPARE(dialogs, 1);
    FfVideoModelItem *sound = third->item(0)->item(0);
    QVERIFY(sound && sound->trackInfo());
    QCOMPARE(sound->trackInfo()->language, German);
}

void TestMainWindowBurnRequest::dvdFolder()
{
    QVERIFY(QDir().mkpath(path("out")));
    QVERIFY(choose(ovDestinationChoose::DataChooseFolder, path("out")));
    QCOMPARE(ui()->frmdestination->destinationType(), int(ovDestinationChoose::KindFolder));
    typeLabel();
    QCOMPARE(ui()->leDVDVolume->text(), QString(kLabel));

    OvScriptedMessageBoxes boxes;
    boxes.answer("Success.", QMessageBox::Ok);
    QVERIFY(burn());
    QCOMPARE(boxes.texts(), QStringList{"Success."});
    QVERIFY(m_frame->isVisible());
    QVERIFY(temporaryFolders().isEmpty());

    const QString disc = path("out/") + kLabel;
    const QList<DiscTitle> titles = readDisc(disc);
    QCOMPARE(titles.size(), 3);
    QCOMPARE(titles.at(0).audio.size(), 2);
    QCOMPARE(titles.at(0).subpictures.size(), 1);
    QCOMPARE(titles.at(1).audio.size(), 1);
    QCOMPARE(titles.at(1).subpictures.size(), 0);
    // The language chosen in the window and the added subtitle file are on the disc.
    QCOMPARE(titles.at(2).audio, QStringList{"de"});
    QCOMPARE(titles.at(2).subpictures.size(), 1);
    const QList<double> lengths{3, 2, 2};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(qAbs(titles.at(i).length - lengths.at(i)) < 0.4,
                 qPrintable(QString::number(titles.at(i).length)));

    // A viewer's walk: the menu shows with its buttons; each title button plays its title.
    DvdNavWalker walker(disc + "/VIDEO_TS");
    QVERIFY2(walker.isOpen(), qPrintable(walker.error()));
    DvdNavWalker::Stop stop = walker.run();
    QVERIFY(stop.ok);
    // The default template stayed chosen.
    QVERIFY(ui()->frmMenuSelAndPreviewContainer->hasMenu());
    QVERIFY(stop.inMenu);
    QVERIFY(stop.buttons >= 3);
    const int pageButtons = stop.buttons;
    for (int title = 1; title <= 3; ++title) {
        QVERIFY(walker.press(title));
        stop = walker.run();
        QVERIFY(stop.inMenu);
        QCOMPARE(stop.titles, QList<int>{title});
        QCOMPARE(stop.buttons, pageButtons);
    }
}

void TestMainWindowBurnRequest::isoImage()
{
    const QString iso = path("images/") + kLabel + ".iso";
    QVERIFY(QDir().mkpath(path("images")));
    QVERIFY(choose(ovDestinationChoose::DataChooseIso, iso));
    QCOMPARE(ui()->frmdestination->destinationType(), int(ovDestinationChoose::KindIso));
    QCOMPARE(ui()->frmdestination->destinationPath(), iso);
    typeLabel();

    // Kept when the settings say so: the per-burn folder with the DVD folder made for the image.
    OvSettings::setApplicationParam("DVD/deleteTempFiles", false);
    OvScriptedMessageBoxes boxes;
    boxes.answer("Success.", QMessageBox::Ok);
    QVERIFY(burn());
    OvSettings::removeApplicationParam("DVD/deleteTempFiles");
    QCOMPARE(boxes.texts(), QStringList{"Success."});
    const QStringList kept = temporaryFolders();
    QCOMPARE(kept.size(), 1);
    QVERIFY(QRegularExpression("^temp_\\d+$").match(kept.first()).hasMatch());
    QVERIFY(QFileInfo(m_workFolder + "/" + kept.first() + "/" + kLabel + "/VIDEO_TS/VIDEO_TS.IFO")
                .isFile());
    QVERIFY(QDir(m_workFolder + "/" + kept.first()).removeRecursively());
    const QList<DiscTitle> titles = readDisc(iso);
    QCOMPARE(titles.size(), 3);
    QCOMPARE(titles.at(0).audio.size(), 2);
    QCOMPARE(titles.at(0).subpictures.size(), 1);
}

void TestMainWindowBurnRequest::pseudoDriveTwoCopies()
{
    const QString drive = "stdio:" + path("drive.img");
    QVERIFY(chooseWriter(drive));
    ui()->spinCopies->setValue(2);
    typeLabel();

    OvScriptedMessageBoxes boxes;
    // After the first disc the written one comes out and a blank one goes in.
    boxes.answer("Please insert a blank disc", QMessageBox::Retry,
                 [this]() { QVERIFY(QFile::rename(path("drive.img"), path("first.img"))); });
    boxes.answer("Success.", QMessageBox::Ok);
    QVERIFY(burn());
    QVERIFY2(!boxes.texts().filter("Success.").isEmpty(), qPrintable(boxes.texts().join('|')));
    QCOMPARE(boxes.texts().filter("Please insert a blank disc").size(), 1);
    QVERIFY(boxes.texts().filter("failed").isEmpty());
    QVERIFY(temporaryFolders().isEmpty());
    for (const QString &image : {path("first.img"), path("drive.img")}) {
        const QList<DiscTitle> titles = readDisc(image);
        QCOMPARE(titles.size(), 3);
        QCOMPARE(titles.at(0).audio.size(), 2);
    }
    ui()->spinCopies->setValue(1);
}

void TestMainWindowBurnRequest::dvdauthorMissing()
{
    // A lookup path with the other programs but without dvdauthor.
    const QString bin = path("bin");
    QVERIFY(QDir().mkpath(bin));
    for (const char *program : {"mplex", "spumux", "genisoimage"}) {
        const QString found = QStandardPaths::findExecutable(program);
        QVERIFY2(!found.isEmpty(), program);
        QFile::link(found, bin + "/" + program);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8());
    auto restore = qScopeGuard([oldPath]() { qputenv("PATH", oldPath); });
    QVERIFY(QStandardPaths::findExecutable("dvdauthor").isEmpty());

    QVERIFY(QDir().mkpath(path("broken")));
    QVERIFY(choose(ovDestinationChoose::DataChooseFolder, path("broken")));
    typeLabel();
    OvScriptedMessageBoxes boxes;
    boxes.answer("Success.", QMessageBox::Ok);
    QVERIFY(burn());
    // One failure message; nothing reported done; no disc; the temporary folder gone.
    QCOMPARE(boxes.requests().size(), 1);
    QCOMPARE(boxes.requests().first().kind, QString("warning"));
    QVERIFY2(boxes.texts().first().startsWith("Creating the DVD folder failed."),
             qPrintable(boxes.texts().first()));
    QVERIFY(boxes.texts().filter("Success.").isEmpty());
    QVERIFY(!QFileInfo::exists(path("broken/") + kLabel + "/VIDEO_TS/VIDEO_TS.IFO"));
    QVERIFY(temporaryFolders().isEmpty());
    QVERIFY(m_frame->isVisible());
}

void TestMainWindowBurnRequest::workFolderEmptiedAtExit()
{
    // Something left in the work folder goes with the window; the results stay.
    QVERIFY(QDir().mkpath(m_workFolder + "/temp_5/left"));
    m_frame.reset();
    QVERIFY(QFileInfo(m_workFolder).isDir());
    QCOMPARE(QDir(m_workFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(QFileInfo::exists(path("out/") + kLabel + "/VIDEO_TS/VIDEO_TS.IFO"));
}

QTEST_MAIN(TestMainWindowBurnRequest)
#include "tst_mainwindowburnrequest.moc"
