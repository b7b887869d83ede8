/*
 * Stores a template's background picture and music choices as a small XML file in the product data
 * folder and reads them back. The setters append to the lists that generateCustomXml() writes,
 * while parseCustomXml() fills a separate set of lists that the getters return. Paths and states
 * are paired by position, so each path set needs its state set in the same order.
 * storeTemplateChoice() wraps the writing side for a single page.
 */
#include "customtempaltexmlparse.h"

#include "menuvaneconstants.h"
#include "menuxmlfile.h"

#include <ovfileutils.h>
#include <ovresourcemgr.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>

namespace {

const char RootTag[] = "CustomTemplate";
const char PictureSectionTag[] = "CustomBgPicture";
// The element names are spelled as stored files have them.
const char PictureTag[] = "BanckgroundPicture";
const char MusicSectionTag[] = "CustomBgMusic";
const char MusicTag[] = "BanckgroundMusic";

QString dataDir()
{
    return OvFileUtils::makeOSLikePath(OvResourceMgr::instance()->productDataDir());
}

void appendSection(QDomDocument &doc,
                   QDomElement &root,
                   const char *sectionTag,
                   const char *entryTag,
                   const QStringList &files,
                   const QList<int> &states)
{
    QDomElement section = doc.createElement(sectionTag);
    for (int i = 0; i < files.size(); ++i) {
        QDomElement entry = doc.createElement(entryTag);
        entry.setAttribute("file", files.at(i));
        // An entry without a matching state is written as state 0.
        entry.setAttribute("state", QString::number(states.value(i, 0)));
        section.appendChild(entry);
    }
    root.appendChild(section);
}

void readSection(const QDomElement &root,
                 const char *sectionTag,
                 const char *entryTag,
                 int pages,
                 QStringList *files,
                 QList<int> *states)
{
    const QDomElement section = root.firstChildElement(sectionTag);
    // A missing section leaves both lists as they were, so callers may find them empty even though
    // pages is above 0.
    if (section.isNull())
        return;
    const QDomNodeList entries = section.elementsByTagName(entryTag);
    for (int i = 0; i < pages; ++i) {
        // Past the last stored entry, item() gives a null node whose file attribute reads as
        // empty. Such a page falls into the else branch, which keeps list positions equal to page
        // numbers.
        const QDomElement entry = entries.item(i).toElement();
        const QString file = entry.attribute("file");
        if (!file.isEmpty() && QFileInfo::exists(file)) {
            files->append(file);
            states->append(entry.attribute("state").toInt());
        } else {
            files->append(QString(""));
            states->append(0);
        }
    }
}

} // namespace

CustomTempalteXmlParse::CustomTempalteXmlParse(int pages) : m_nPages(pages) {}

void CustomTempalteXmlParse::setBackGroundImage(const QString &path)
{
    m_images.append(path);
}

void CustomTempalteXmlParse::setBackgroundMusic(const QString &path)
{
    m_music.append(path);
}

void CustomTempalteXmlParse::setImageState(Qt::CheckState state)
{
    m_imageStates.append(state == Qt::Checked ? 1 : 0);
}

void CustomTempalteXmlParse::setMusicState(Qt::CheckState state)
{
    m_musicStates.append(state == Qt::Checked ? 1 : 0);
}

QString CustomTempalteXmlParse::customFilePath(const QString &templatePath)
{
    // Named by category and entry, so equally named templates of two categories, or a folder
    // and a package of one, keep choices of their own. "_" is encoded in both parts, so the
    // one between them is unambiguous.
    const int slash = templatePath.indexOf(QLatin1Char('/'));
    // A path without a slash gets an empty category, so its file name begins with "_". For
    // "Animal/a_b" the name becomes "Animal_a%5Fb.xml".
    const QString category = slash < 0 ? QString() : templatePath.left(slash);
    const QString entry = slash < 0 ? templatePath : templatePath.mid(slash + 1);
    const auto encoded = [](const QString &part) {
        return QString::fromLatin1(QUrl::toPercentEncoding(part, QByteArray(), "_"));
    };
    return dataDir() + QLatin1Char('/') + encoded(category) + QLatin1Char('_') + encoded(entry) +
           QLatin1String(".xml");
}

QString CustomTempalteXmlParse::sharedFilePath(const QString &templatePath)
{
    // The category and the last suffix are dropped: "Animal/Cats.zip" and "Nature/Cats" both give
    // "Cats.xml".
    return dataDir() + QString("/%1").arg(QFileInfo(templatePath).completeBaseName()) + ".xml";
}

bool CustomTempalteXmlParse::generateCustomXml(const QString &templatePath)
{
    // The data folder is not created here; without it nothing is written and the result is false.
    if (!QDir(dataDir()).exists())
        return false;
    QDomDocument doc;
    QDomElement root = doc.createElement(RootTag);
    doc.appendChild(root);
    appendSection(doc, root, PictureSectionTag, PictureTag, m_images, m_imageStates);
    appendSection(doc, root, MusicSectionTag, MusicTag, m_music, m_musicStates);

    // Written aside and put in place whole: a failed write (a full disk) keeps the last choice.
    QSaveFile file(customFilePath(templatePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    doc.save(stream, 2);
    // The text still buffered in the stream has to reach the file before commit() puts it in
    // place. If the stream reports an error, commit() is skipped and QSaveFile discards the
    // temporary file.
    stream.flush();
    return stream.status() == QTextStream::Ok && file.commit();
}

bool CustomTempalteXmlParse::parseCustomXml(const QString &templatePath)
{
    if (!QDir(dataDir()).exists())
        return false;
    // Choices saved under the base name alone, which equally named templates shared, go to
    // the first template read with that name, once.
    const QString ownFile = customFilePath(templatePath);
    const QString sharedFile = sharedFilePath(templatePath);
    // An existing file of the template's own wins, and the shared file then stays where it is.
    // After a rename the shared name is gone, so the next template with that base name finds
    // nothing to take over.
    if (!QFileInfo::exists(ownFile) && QFileInfo(sharedFile).isFile())
        QFile::rename(sharedFile, ownFile);
    QDomDocument doc;
    if (!MenuXmlFile::read(ownFile, &doc))
        return false;
    const QDomElement root = doc.documentElement();
    // The results are appended to the read lists, so a second parse on the same object would add
    // its entries behind the first ones. A new object per read avoids that.
    readSection(root, PictureSectionTag, PictureTag, m_nPages, &m_readImages, &m_readImageStates);
    readSection(root, MusicSectionTag, MusicTag, m_nPages, &m_readMusic, &m_readMusicStates);
    return true;
}

bool CustomTempalteXmlParse::storeTemplateChoice(const QString &templatePath,
                                                 const QString &backgroundImage,
                                                 const QString &backgroundMusic)
{
    if (templatePath.isEmpty())
        return false;
    // With nothing chosen the file goes away, and the result is true even when there was none to
    // remove.
    if (backgroundImage.isEmpty() && backgroundMusic.isEmpty()) {
        QFile::remove(customFilePath(templatePath));
        return true;
    }
    // One page is written, with each path followed by its state so that both lists have one entry.
    // An empty path is stored unchecked, so a picture can be kept without music and the other way
    // round.
    CustomTempalteXmlParse writer(1);
    writer.setBackGroundImage(backgroundImage);
    writer.setImageState(backgroundImage.isEmpty() ? Qt::Unchecked : Qt::Checked);
    writer.setBackgroundMusic(backgroundMusic);
    writer.setMusicState(backgroundMusic.isEmpty() ? Qt::Unchecked : Qt::Checked);
    return writer.generateCustomXml(templatePath);
}
