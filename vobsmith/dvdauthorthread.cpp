/*
 * Turns a DVD structure into a dvdauthor run and judges the outcome. prepareChild() writes the
 * project file, hands the clearing of the output folder over as worker work, and fills in the
 * command. childLine() then turns output lines into progress, and checkChildResult() decides
 * success and patches the IFO files of a disc without menu. The menu flag and the counts saved by
 * buildDvdAuthorXml() feed both later steps, so the output folder, temporary folder and structure
 * must be set before the run starts.
 */
#include "dvdauthorthread.h"

#include "dvdauthorproject.h"
#include "dvdcontainerelements.h"
#include "dvdelement.h"
#include "folderfunctions.h"
#include "ifopatch.h"
#include "toolmessages.h"
#include "vobsmithconstants.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr char kProgressMarker[] = "STAT: Processing";
} // namespace

CDVDAuthorThread::CDVDAuthorThread(QObject *parent) : ChildProgramStep(parent) {}

CDVDAuthorThread::~CDVDAuthorThread() = default;

// The element is kept but not deleted here, so it must stay alive until prepareChild() has read
// its root.
void CDVDAuthorThread::setDVDElement(CDVDElement *element)
{
    m_pDVDElement = element;
}

bool CDVDAuthorThread::init(const QString &appDir, const QString &tempDir)
{
    // Tested before the base class is called, so a refused call leaves its state as it was.
    if (appDir.isEmpty() || tempDir.isEmpty())
        return false;
    return ChildProgramStep::init(appDir, tempDir);
}

bool CDVDAuthorThread::setOutputDir(const QString &outputDir)
{
    if (outputDir.isEmpty())
        return false;
    m_strOutputDir = outputDir;
    return true;
}

// Both paths are read from members, so the list is complete only after setOutputDir() and
// buildDvdAuthorXml().
QStringList CDVDAuthorThread::dvdauthorArguments() const
{
    return {QStringLiteral("-o"), m_strOutputDir, QStringLiteral("-x"), m_strXmlPath};
}

bool CDVDAuthorThread::buildDvdAuthorXml(CDVDRoot *root)
{
    DvdAuthorProject project;
    if (!project.build(root)) {
        m_strError = project.errorString();
        return false;
    }
    // The path is stored before the save, so xmlPath() names the intended file even when writing
    // it fails.
    m_strXmlPath = m_strTempDir + QLatin1Char('/') + QLatin1String(VobsmithParam::DvdauthorXmlName);
    if (!project.save(m_strXmlPath)) {
        m_strError = tr("The dvdauthor project file %1 cannot be written.")
                         .arg(QDir::toNativeSeparators(m_strXmlPath));
        return false;
    }
    // Reached only once the project is on disk; a failed build leaves the values of the previous
    // one in place.
    m_bHasMenu = root->hasMenu();
    m_nTitlesetCount = project.titlesetCount();
    // The total leaves out the opening film, whose title set has its own type. Three ordinary
    // titles and two menu pages give 5.
    m_nTotalVobs = root->getTotalTitleCount() + project.menuPageCount();
    return true;
}

// Returns the error text, or an empty string when the command is ready to run.
QString CDVDAuthorThread::prepareChild(ChildCommand &command, Preparation &work)
{
    if (!m_pDVDElement)
        return tr("There is no DVD structure to author.");
    // Starting at -1 makes the first marker line count as 0 finished VOBs, since the line appears
    // when a VOB is begun.
    m_nStatCount = -1;
    // The project is written from the structure here; the old DVD folder, which may be large,
    // is removed on the worker, which knows only the folder.
    if (!buildDvdAuthorXml(m_pDVDElement->getDVDRoot()))
        return m_strError;
    // The closure takes a copy of the path rather than the object, so the worker does not read
    // members of this class.
    const QString outputDir = m_strOutputDir;
    work = [outputDir] {
        if (!QDir().mkpath(outputDir) || !removeDvdVideoFolders(outputDir)) {
            return CDVDAuthorThread::tr("The old DVD folder in %1 cannot be removed.")
                .arg(QDir::toNativeSeparators(outputDir));
        }
        return QString();
    };
    command.programName = QLatin1String(VobsmithParam::DvdauthorProgram);
    command.arguments = dvdauthorArguments();
    return QString();
}

void CDVDAuthorThread::childLine(const QByteArray &line, int channel)
{
    if (channel != 1 || !line.contains(kProgressMarker))
        return;
    // dvdauthor names every title and menu VOB it processes once.
    ++m_nStatCount;
    // Progress is in thousandths. With 4 VOBs the marker lines give 0, 250, 500 and 750; qMin
    // holds the value at 1000 if more lines arrive than were counted, and the test above avoids a
    // division by zero.
    if (m_nTotalVobs > 0)
        emit progressChanged(qMin(1000, m_nStatCount * 1000 / m_nTotalVobs));
}

// A sample, not a full check: the video manager's IFO and that of the first title set must exist
// and have content.
bool CDVDAuthorThread::outputLooksComplete() const
{
    const QString videoTs = m_strOutputDir + QStringLiteral("/VIDEO_TS/");
    for (const QString &name : {QStringLiteral("VIDEO_TS.IFO"), QStringLiteral("VTS_01_0.IFO")}) {
        const QFileInfo info(videoTs + name);
        if (!info.isFile() || info.size() == 0)
            return false;
    }
    return true;
}

QString CDVDAuthorThread::checkExit(int exitCode, bool normalExit) const
{
    QString text;
    // The order matters: an exit code means nothing after an abnormal end, and the folder is worth
    // checking only after exit code 0.
    if (!normalExit)
        text = tr("dvdauthor ended abnormally.");
    else if (exitCode != 0)
        text = tr("dvdauthor failed with exit code %1.").arg(exitCode);
    else if (!outputLooksComplete())
        text = tr("dvdauthor did not write the DVD folder.");
    else
        return QString();
    return ToolMessages::describe(text, toolName(), lastErrorLines());
}

QString CDVDAuthorThread::checkChildResult(int exitCode, bool normalExit)
{
    // Patching comes only after a good exit, because it works on the files dvdauthor has just
    // written.
    const QString problem = checkExit(exitCode, normalExit);
    if (!problem.isEmpty() || m_bHasMenu)
        return problem;
    // Without a menu the menu keys must do nothing: a disc whose title sets keep them is not
    // the disc asked for. dvdauthor writes every IFO file with its backup.
    const int patched =
        patchVtsUserOperations(m_strOutputDir + QStringLiteral("/VIDEO_TS"), m_nTitlesetCount);
    // Two files per title set, the IFO and its backup: 3 title sets need 6 changed files, and 5
    // make the step fail.
    if (patched < 2 * m_nTitlesetCount) {
        return tr("The menu keys of the disc cannot be switched off in %1: %2 of %3 files were "
                  "changed.")
            .arg(QDir::toNativeSeparators(m_strOutputDir + QStringLiteral("/VIDEO_TS")))
            .arg(patched)
            .arg(2 * m_nTitlesetCount);
    }
    return QString();
}

void CDVDAuthorThread::succeeded()
{
    // The marker lines normally stop short of 1000, so the full value is sent here. finished()
    // goes last because a slot may delete this object.
    emit progressChanged(1000);
    emit currentToDo(tr("DVD author is completed."));
    emit finished();
}

QString CDVDAuthorThread::startingText() const
{
    return tr("Begin to create dvd folder.");
}

QString CDVDAuthorThread::failedText() const
{
    return tr("DVD author failed.");
}

QString CDVDAuthorThread::canceledText() const
{
    return tr("DVD author is canceled.");
}
