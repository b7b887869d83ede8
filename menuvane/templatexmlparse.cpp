/*
 * Turns one path into the pictures, rectangles, fonts and colours of a DVD menu, which the getters
 * then hand out by title slot or button type. setTemplatePath is the way in: a category path leads
 * to a folder or package whose XML config is parsed, while the two prefixed forms fill either one
 * title slot or the five navigation buttons. The load sets m_strRoot first, because picture names
 * in the config are resolved against it. An opened package stays registered until another replaces
 * it or the object dies, and a copy registers it once more. A load that returns false may already
 * have changed some members, so the getters describe a complete menu only after true.
 */
#include "templatexmlparse.h"

#include "dvdmenumaterialinfo.h"
#include "menubuttonsetconfig.h"
#include "menuframesetconfig.h"
#include "menuresourceregistry.h"
#include "menuvaneconstants.h"
#include "menuxmlfile.h"

#include <ovproductinfo.h>
#include <ovsettings.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

using namespace Menuvane;

namespace {

// Material paths of frame-set frames and of button sets start with these; they are looked at
// before any category.
const char FrameSetMaterialPrefix[] = "frameset:";
const char ButtonSetMaterialPrefix[] = "buttonset:";

// A config's Button element is matched by these exact names, and the same name is then looked up
// as the button's picture file.
const char PlayButtonName[] = "btn_play.png";
const char PriorButtonName[] = "btn_prior.png";
const char NextButtonName[] = "btn_next.png";
const char FirstButtonName[] = "btn_first.png";
const char LastButtonName[] = "btn_last.png";

// A missing or non-numeric attribute gives 0, as does any attribute of a null element. The
// callers' minimum sides decide whether such a 0 is acceptable.
int number(const QDomElement &element, const char *name)
{
    return element.attribute(name).toInt(nullptr, 10);
}

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A rectangle from four attributes; false when a value is beyond what a menu can hold.
bool readRect(const QDomElement &element,
              const char *x,
              const char *y,
              const char *w,
              const char *h,
              int minSide,
              int maxSide,
              QRect *rect)
{
    const int left = number(element, x);
    const int top = number(element, y);
    const int width = number(element, w);
    const int height = number(element, h);
    // Positions may be negative, sides may not. With minSide 1 a missing width or height fails;
    // with minSide 0 an absent rectangle passes as 0,0,0,0. *rect is written only once all four
    // values have passed.
    if (!inRange(left, -Limit::MaxCoordinate, Limit::MaxCoordinate) ||
        !inRange(top, -Limit::MaxCoordinate, Limit::MaxCoordinate) ||
        !inRange(width, minSide, maxSide) || !inRange(height, minSide, maxSide))
        return false;
    *rect = QRect(left, top, width, height);
    return true;
}

// Three comma-separated numbers, red, green and blue; anything else is no colour.
QColor readColor(const QString &text)
{
    // Each part is clamped to 0..255 and a part that is no number counts as 0, so "300,-5,x"
    // becomes 255,0,0. An empty text splits into one part and gives an invalid QColor.
    const QStringList parts = text.split(',');
    if (parts.size() != 3)
        return QColor();
    return QColor(qBound(0, parts.at(0).toInt(), 255), qBound(0, parts.at(1).toInt(), 255),
                  qBound(0, parts.at(2).toInt(), 255), 255);
}

bool readFont(const QDomElement &element, QFont *font)
{
    // Only sizes above the limit fail. Zero, missing or negative sizes leave the point size of a
    // default QFont, since setPointSize needs a value above 0.
    const int pointSize = number(element, "fontsize");
    if (pointSize > Limit::MaxFontPointSize)
        return false;
    QFont result;
    result.setFamily(element.attribute("font"));
    if (pointSize > 0)
        result.setPointSize(pointSize);
    // Only the exact lower-case text "true" switches bold or italic on.
    result.setWeight(element.attribute("bold") == "true" ? QFont::Bold : QFont::Normal);
    result.setItalic(element.attribute("italic") == "true");
    *font = result;
    return true;
}

QString currentLanguage()
{
    return OvSettings::currentLanguage(OvProductInfo::defaultLanguage());
}

// A template path names a category and an entry; both must stay inside the library.
bool isPlainRelativePath(const QString &path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.endsWith('/'))
        return false;
    // Splitting shows empty and dot parts wherever they stand: "a//b" and "a/../b" are both
    // refused. A single name without a slash passes here and is turned down later by
    // setTemplatePath.
    const QStringList parts = path.split('/');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return false;
    }
    return true;
}

} // namespace

CTemplateXmlParse::CTemplateXmlParse() = default;

CTemplateXmlParse::CTemplateXmlParse(const CTemplateXmlParse &other)
{
    *this = other;
}

CTemplateXmlParse &CTemplateXmlParse::operator=(const CTemplateXmlParse &other)
{
    // Without this check, self-assignment would release the package and then copy the cleared
    // flag, leaving the object without its registration.
    if (&other == this)
        return *this;
    // The old package has to go while m_strPackageFile and m_strPackageRoot still name it; the
    // lines below overwrite both.
    releasePackage();
    m_strPreviewImage = other.m_strPreviewImage;
    m_strBackgroundImage = other.m_strBackgroundImage;
    m_strBackgroundMusic = other.m_strBackgroundMusic;
    m_rectBackground = other.m_rectBackground;
    m_rectCaption = other.m_rectCaption;
    m_captionFont = other.m_captionFont;
    m_captionColor = other.m_captionColor;
    m_strCaptionName = other.m_strCaptionName;
    m_nTitleCount = other.m_nTitleCount;
    m_titleFrameImages = other.m_titleFrameImages;
    m_titleFrameHighlights = other.m_titleFrameHighlights;
    m_titleFrameSelected = other.m_titleFrameSelected;
    m_titleFrameRects = other.m_titleFrameRects;
    m_titleVideoRects = other.m_titleVideoRects;
    m_titleTextRects = other.m_titleTextRects;
    m_titleTextFonts = other.m_titleTextFonts;
    m_titleTextColors = other.m_titleTextColors;
    m_frameOrgSize = other.m_frameOrgSize;
    m_rectVideoOrg = other.m_rectVideoOrg;
    m_nButtonCount = other.m_nButtonCount;
    m_play = other.m_play;
    m_first = other.m_first;
    m_last = other.m_last;
    m_prior = other.m_prior;
    m_next = other.m_next;
    m_strPreviewButton = other.m_strPreviewButton;
    m_strTemplateName = other.m_strTemplateName;
    m_strCurrLanguageName = other.m_strCurrLanguageName;
    m_templateNames = other.m_templateNames;
    m_strPackageFile = other.m_strPackageFile;
    m_strPackageRoot = other.m_strPackageRoot;
    m_bDeleteResource = other.m_bDeleteResource;
    m_strRoot = other.m_strRoot;
    // A copy holds a registration of its own, so each of the two releases only its own.
    m_bRegistered = other.m_bRegistered;
    // The registry is called again for the same file and root, which pairs with the unregister
    // call this copy makes in releasePackage.
    if (m_bRegistered)
        CMenuResourceRegistry::instance()->registerPackage(m_strPackageFile, m_strPackageRoot);
    return *this;
}

CTemplateXmlParse::~CTemplateXmlParse()
{
    releasePackage();
}

// Undoes one successful registration. Clearing the flag makes a second call do nothing, so it can
// run before each new package and again in the destructor. The file and root members must still be
// those that were registered.
void CTemplateXmlParse::releasePackage()
{
    if (!m_strPackageFile.isEmpty() && m_bRegistered)
        CMenuResourceRegistry::instance()->unregisterPackage(m_strPackageFile, m_strPackageRoot);
    m_bRegistered = false;
}

// aspect 0 selects the 4:3 section of the config and 1 the 16:9 section; other values fail. For
// the two prefixed forms aspect is checked but has no further effect.
bool CTemplateXmlParse::setTemplatePath(const QString &path, int aspect)
{
    if (path.startsWith(QLatin1String(FrameSetMaterialPrefix)))
        return (aspect == 0 || aspect == 1) && readFrameSetMaterial(path);
    if (path.startsWith(QLatin1String(ButtonSetMaterialPrefix)))
        return (aspect == 0 || aspect == 1) && readButtonSetMaterial(path);
    if ((aspect != 0 && aspect != 1) || !isPlainRelativePath(path))
        return false;

    QString fullPath;
    // The text before the first slash is the category. The rest, with its leading slash, is
    // appended to that category's folder, so "cat/a/b" becomes the folder of "cat" plus "/a/b".
    const int slash = path.indexOf('/');
    const QString category = slash < 0 ? path : path.left(slash);
    if (category == Category::Online) {
        // Only the online category lives in the folder the user chose; an unset folder must
        // not turn into the file system's root.
        const QString onlineDir =
            OvSettings::applicationParam(SettingsKey::MenuPath, QString()).toString();
        if (onlineDir.isEmpty() || slash < 0)
            return false;
        // Only the last part of the path is used here: a path ending in "/a/b" gives onlineDir +
        // "/b".
        fullPath = onlineDir + path.mid(path.lastIndexOf('/'));
    } else {
        if (slash < 0)
            return false;
        fullPath = CDVDMenuMaterialInfo::categoryFolder(category) + path.mid(slash);
    }

    const QFileInfo info(fullPath);
    if (!info.exists())
        return false;
    if (info.isDir()) {
        m_strRoot = fullPath;
    } else if (info.suffix() == FileName::PackageSuffix) {
        // Must come before the two members change, or the earlier package would be unregistered
        // under the new names.
        releasePackage();
        m_strPackageFile = fullPath;
        m_strPackageRoot = CMenuResourceRegistry::packageRoot(fullPath);
        // A damaged package is skipped (the registry logs it), never handed to Qt.
        m_bRegistered =
            CMenuResourceRegistry::instance()->registerPackage(m_strPackageFile, m_strPackageRoot);
        if (!m_bRegistered)
            return false;
        // From here on a package reads like a folder: config and pictures are found under its
        // resource root, which works only while the registration lasts.
        m_strRoot = m_strPackageRoot;
    } else {
        return false;
    }

    const QString config = m_strRoot + "/" + FileName::Config;
    if (!QFile::exists(config))
        return false;
    // This path has a fixed name and is stored without a look at the disk, unlike pictures named
    // in the config, which go through picturePath.
    m_strPreviewButton = m_strRoot + "/" + FileName::PreviewButton;
    QDomDocument doc;
    if (!MenuXmlFile::read(config, &doc))
        return false;
    return readConfig(doc.documentElement(), aspect);
}

// Resolves a picture name from the config against m_strRoot. An empty name succeeds with an empty
// path, meaning no picture, so a caller that requires one must test the name itself. For a name
// that is not a file the result is false, though *path may already be filled.
bool CTemplateXmlParse::picturePath(const QString &name, QString *path) const
{
    path->clear();
    if (name.isEmpty())
        return true;
    // Pictures are named relative to the template and must be there.
    if (QDir::isAbsolutePath(name) || name.split('/').contains(".."))
        return false;
    *path = m_strRoot + "/" + name;
    return QFileInfo(*path).isFile();
}

bool CTemplateXmlParse::readConfig(const QDomElement &root, int aspect)
{
    m_strTemplateName = root.attribute("name");
    m_strCurrLanguageName.clear();
    const QString language = currentLanguage();
    // For English the localized name stays empty. A language without an entry leaves it empty too
    // and does not fail the load, as the result of setMenuName is ignored.
    if (language != "en")
        setMenuName(root, language);

    // This element is optional. When present it needs a real size, while the video part may be
    // zero-sized; getTitleVideoOrgRect then falls back to the first title's video rectangle.
    const QDomElement frameOrg = root.firstChildElement("Frame_org_rect");
    if (!frameOrg.isNull()) {
        QRect size;
        if (!readRect(frameOrg, "x", "y", "w", "h", 1, Limit::MaxPictureSide, &size) ||
            !readRect(frameOrg, "v_x", "v_y", "v_w", "v_h", 0, Limit::MaxPictureSide,
                      &m_rectVideoOrg))
            return false;
        // Only the size is kept; x and y are range-checked and then dropped.
        m_frameOrgSize = size.size();
    }

    const QDomElement section =
        root.firstChildElement(aspect == 0 ? "Resoulution_4_3" : "Resoulution_16_9");
    // Without its aspect's section a template has no background to draw a menu on.
    return !section.isNull() && readAspectSection(section);
}

bool CTemplateXmlParse::readAspectSection(const QDomElement &section)
{
    if (!picturePath(section.attribute("preview"), &m_strPreviewImage))
        return false;

    const QDomElement background = section.firstChildElement("Background");
    QRect backgroundRect;
    // A missing Background reads as width 0 and fails the minimum of 1. The file attribute is
    // tested separately because picturePath accepts an empty name.
    if (!readRect(background, "x", "y", "w", "h", 1, Limit::MaxPictureSide, &backgroundRect) ||
        background.attribute("file").isEmpty() ||
        !picturePath(background.attribute("file"), &m_strBackgroundImage))
        return false;
    // The background is moved to the origin: x=10, y=20, w=720, h=480 is stored as 0,0,720,480.
    m_rectBackground = QRect(0, 0, backgroundRect.width(), backgroundRect.height());

    const QDomElement caption = section.firstChildElement("Caption");
    // With a minimum side of 0 and a font size of 0 allowed, a section without a Caption still
    // loads, with an empty rectangle and an invalid colour.
    if (!readRect(caption, "x", "y", "w", "h", 0, Limit::MaxCoordinate, &m_rectCaption) ||
        !readFont(caption, &m_captionFont))
        return false;
    m_strCaptionName = caption.attribute("name");
    m_captionColor = readColor(caption.attribute("color"));

    if (!section.firstChildElement("Titles").isNull()) {
        const QDomNodeList titles = section.elementsByTagName("Title");
        // The limit is checked before the first title is read, so a section with too many titles
        // adds none of them.
        if (titles.size() > Limit::MaxTitleSlots)
            return false;
        for (int i = 0; i < titles.size(); ++i) {
            if (!readTitle(titles.item(i).toElement()))
                return false;
        }
    }
    if (!section.firstChildElement("Navigation_buttons").isNull()) {
        const QDomNodeList buttons = section.elementsByTagName("Button");
        for (int i = 0; i < buttons.size(); ++i) {
            if (!readButton(buttons.item(i).toElement()))
                return false;
        }
    }
    return true;
}

// Reads one title slot. Everything goes into locals first and is appended only when all of it is
// valid, so the eight lists stay the same length and one index means the same slot in each. A
// missing Text element passes, giving an empty text rectangle and a default font.
bool CTemplateXmlParse::readTitle(const QDomElement &title)
{
    QString image, highlight, selected;
    QRect frame, video, textRect;
    QFont font;
    const QDomElement text = title.firstChildElement("Text");
    if (!picturePath(title.attribute("name"), &image) ||
        !picturePath(title.attribute("highlight"), &highlight) ||
        !picturePath(title.attribute("selected"), &selected) ||
        !readRect(title, "x", "y", "w", "h", 1, Limit::MaxPictureSide, &frame) ||
        !readRect(title, "v_x", "v_y", "v_w", "v_h", 0, Limit::MaxPictureSide, &video) ||
        !readRect(text, "x", "y", "w", "h", 0, Limit::MaxCoordinate, &textRect) ||
        !readFont(text, &font))
        return false;
    m_titleFrameImages.append(image);
    m_titleFrameHighlights.append(highlight);
    m_titleFrameSelected.append(selected);
    m_titleFrameRects.append(frame);
    m_titleVideoRects.append(video);
    m_titleTextRects.append(textRect);
    m_titleTextFonts.append(font);
    m_titleTextColors.append(readColor(text.attribute("color")));
    ++m_nTitleCount;
    return true;
}

bool CTemplateXmlParse::readButton(const QDomElement &element)
{
    // Counts each Button element, including those whose name matches none of the five and which
    // are otherwise skipped with success.
    ++m_nButtonCount;
    const QString name = element.attribute("name");
    Button *target = nullptr;
    if (name == PlayButtonName)
        target = &m_play;
    else if (name == PriorButtonName)
        target = &m_prior;
    else if (name == NextButtonName)
        target = &m_next;
    else if (name == FirstButtonName)
        target = &m_first;
    else if (name == LastButtonName)
        target = &m_last;
    if (!target)
        return true;
    // Read into a local so that a bad picture or rectangle leaves the target button as it was.
    Button read;
    if (!picturePath(name, &read.image) ||
        !picturePath(element.attribute("highlight"), &read.highlight) ||
        !picturePath(element.attribute("selected"), &read.selected) ||
        !readRect(element, "x", "y", "w", "h", 1, Limit::MaxPictureSide, &read.rect))
        return false;
    *target = read;
    return true;
}

// Stores the name of the first Elem whose flag equals the language. Missing elements give null
// nodes and an empty list, so the search simply ends with false.
bool CTemplateXmlParse::setMenuName(const QDomElement &root, const QString &language)
{
    const QDomElement languageElement = root.firstChildElement("Language");
    if (languageElement.isNull())
        return false;
    const QDomNodeList elems = languageElement.firstChildElement("Elems").elementsByTagName("Elem");
    for (int i = 0; i < elems.size(); ++i) {
        const QDomElement elem = elems.item(i).toElement();
        if (elem.attribute("flag") == language) {
            m_strCurrLanguageName = elem.attribute("name");
            return true;
        }
    }
    return false;
}

// Collects the names in the current language from one XML file, going through the categories in
// the caller's order; each category is itself the tag name to look for. The caller's list is only
// read.
bool CTemplateXmlParse::parseDirectoryNameXml(QStringList *categories)
{
    const QString rootDir = CDVDMenuMaterialInfo::instance()->getTemplateRootDir();
    if (!categories || !QDir(rootDir).exists())
        return false;
    // Cleared before the read, so a file that cannot be parsed leaves an empty list and not the
    // names of an earlier call.
    m_templateNames.clear();
    QDomDocument doc;
    if (!MenuXmlFile::read(rootDir + "/" + FileName::CategoryNames, &doc))
        return false;
    const QString language = currentLanguage();
    const QDomElement root = doc.documentElement();
    for (const QString &category : std::as_const(*categories)) {
        const QDomNodeList entries = root.firstChildElement(category).elementsByTagName("Template");
        for (int i = 0; i < entries.size(); ++i) {
            const QDomElement entry = entries.item(i).toElement();
            // All matching entries are added, and a category with none adds nothing, so a position
            // in the result need not equal the category's position.
            if (entry.attribute("flag") == language)
                m_templateNames.append(entry.attribute("name"));
        }
    }
    return true;
}

// Like the other title getters, this uses value(), which returns a default-constructed item for a
// negative or too large index where at() would assert.
QString CTemplateXmlParse::getTitleFrameImage(int index) const
{
    return m_titleFrameImages.value(index);
}

QString CTemplateXmlParse::getTitleFrameHighlight(int index) const
{
    return m_titleFrameHighlights.value(index);
}

QString CTemplateXmlParse::getTitleFrameSelected(int index) const
{
    return m_titleFrameSelected.value(index);
}

QRect CTemplateXmlParse::getTitleFrameRect(int index) const
{
    return m_titleFrameRects.value(index);
}

QRect CTemplateXmlParse::getTitleVideoRect(int index) const
{
    return m_titleVideoRects.value(index);
}

QRect CTemplateXmlParse::getTitleTextRect(int index) const
{
    return m_titleTextRects.value(index);
}

QFont CTemplateXmlParse::getTitleTextFont(int index) const
{
    return m_titleTextFonts.value(index);
}

QColor CTemplateXmlParse::getTitleTextColor(int index) const
{
    // White is returned only for an index without a slot. A slot whose colour could not be read
    // returns the invalid QColor stored for it.
    return m_titleTextColors.value(index, QColor(255, 255, 255, 255));
}

QSize CTemplateXmlParse::getTitleFrameOrgSize() const
{
    // A default QSize is -1 by -1, so the sign tells whether a size was ever read. Otherwise the
    // first frame's size stands in, or an invalid size when there is no frame.
    if (m_frameOrgSize.width() >= 0 && m_frameOrgSize.height() >= 0)
        return m_frameOrgSize;
    const QRect first = getTitleFrameRect(0);
    return first.isValid() ? first.size() : QSize();
}

QRect CTemplateXmlParse::getTitleVideoOrgRect() const
{
    // A QRect with a zero width or height is not valid, so an original rectangle left at zero also
    // falls back to the first slot.
    return m_rectVideoOrg.isValid() ? m_rectVideoOrg : getTitleVideoRect(0);
}

// Maps a control type to the member that holds it. The pointer refers into this object and must
// not outlive it; nullptr means the type is none of the five.
const CTemplateXmlParse::Button *CTemplateXmlParse::button(int type) const
{
    switch (type) {
    case ControlType::First:
        return &m_first;
    case ControlType::Prior:
        return &m_prior;
    case ControlType::Play:
        return &m_play;
    case ControlType::Next:
        return &m_next;
    case ControlType::Last:
        return &m_last;
    default:
        return nullptr;
    }
}

QString CTemplateXmlParse::getNavigationButtonImage(int type) const
{
    // The preview button has a picture but no Button record, so it is answered before the lookup.
    if (type == ControlType::PreviewButton)
        return m_strPreviewButton;
    const Button *b = button(type);
    return b ? b->image : QString();
}

QString CTemplateXmlParse::getNavigationButtonHighlight(int type) const
{
    const Button *b = button(type);
    return b ? b->highlight : QString();
}

QString CTemplateXmlParse::getNavigationButtonSelected(int type) const
{
    const Button *b = button(type);
    return b ? b->selected : QString();
}

QRect CTemplateXmlParse::getNavigationButtonRect(int type) const
{
    const Button *b = button(type);
    return b ? b->rect : QRect();
}

// Builds the form that readFrameSetMaterial takes apart: entry "oak" and index 2 give
// "frameset:oak#2". A change to either side needs the same change in the other.
QString CTemplateXmlParse::frameSetMaterialPath(const QString &frameSetEntry, int index)
{
    return QLatin1String(FrameSetMaterialPrefix) + frameSetEntry + QLatin1Char('#')
           + QString::number(index);
}

QString CTemplateXmlParse::buttonSetMaterialPath(const QString &buttonSetEntry)
{
    return QLatin1String(ButtonSetMaterialPrefix) + buttonSetEntry;
}

// Resolves an entry to a folder or a package file and sets m_strRoot. *fullPath is what the
// callers hand to the set's own config loader.
bool CTemplateXmlParse::openMaterialSet(const QString &folder,
                                        const QString &entry,
                                        QString *fullPath)
{
    // The entry names one item of the material folder, nothing outside it.
    if (entry.isEmpty() || entry.contains(QLatin1Char('/')) || entry.contains(QLatin1Char('\\'))
        || entry == QLatin1String(".") || entry == QLatin1String(".."))
        return false;
    *fullPath = folder + QLatin1Char('/') + entry;
    const QFileInfo info(*fullPath);
    if (info.isDir()) {
        m_strRoot = *fullPath;
        return true;
    }
    if (!info.isFile() || info.suffix() != QLatin1String(FileName::PackageSuffix))
        return false;
    // The set's pictures are resource paths: keep the package open while this reader lives.
    releasePackage();
    m_strPackageFile = *fullPath;
    m_strPackageRoot = CMenuResourceRegistry::packageRoot(*fullPath);
    m_bRegistered =
        CMenuResourceRegistry::instance()->registerPackage(m_strPackageFile, m_strPackageRoot);
    if (!m_bRegistered)
        return false;
    m_strRoot = m_strPackageRoot;
    return true;
}

bool CTemplateXmlParse::readFrameSetMaterial(const QString &path)
{
    const QString material = path.mid(int(qstrlen(FrameSetMaterialPrefix)));
    // The last '#' separates the index, so an entry may contain that character: "a#b#3" means
    // entry "a#b", index 3. Without a '#' hash is -1, and with an empty entry it is 0; the check
    // below refuses both.
    const int hash = int(material.lastIndexOf(QLatin1Char('#')));
    bool isNumber = false;
    const int index = material.mid(hash + 1).toInt(&isNumber);
    QString fullPath;
    if (hash <= 0 || !isNumber || index < 0
        || !openMaterialSet(CDVDMenuMaterialInfo::instance()->getFrameRootDir(),
                            material.left(hash), &fullPath))
        return false;

    CMenuFrameSetConfig frameSet;
    // The result of load serves as the number of frames, so with a result of 0 even index 0 is
    // refused.
    if (index >= frameSet.load(fullPath))
        return false;
    const QRect frame = frameSet.getFrameRect(index);
    const QRect video = frameSet.getVideoRect(index);
    // The video must lie wholly inside its frame. In a 100 by 80 frame at 0,0 a video at 10,10 may
    // be at most 90 by 70.
    if (frame.width() < 1 || frame.height() < 1 || frame.width() > Limit::MaxPictureSide
        || frame.height() > Limit::MaxPictureSide || !video.isValid() || !frame.contains(video))
        return false;
    m_strTemplateName = material.left(hash);
    m_nTitleCount = 1;
    m_titleFrameImages << frameSet.getImage(index);
    m_titleFrameHighlights << frameSet.getHighlight(index);
    m_titleFrameSelected << frameSet.getSelected(index);
    m_titleFrameRects << frame;
    m_titleVideoRects << video;
    // A frame set brings no text data, but placeholders are still added so that the text lists
    // keep step with the frame lists.
    m_titleTextRects << QRect();
    m_titleTextFonts << QFont();
    m_titleTextColors << QColor();
    m_frameOrgSize = frame.size();
    m_rectVideoOrg = video;
    return true;
}

bool CTemplateXmlParse::readButtonSetMaterial(const QString &path)
{
    const QString entry = path.mid(int(qstrlen(ButtonSetMaterialPrefix)));
    QString fullPath;
    if (!openMaterialSet(CDVDMenuMaterialInfo::instance()->getButtonRootDir(), entry, &fullPath))
        return false;
    CMenuButtonSetConfig buttonSet;
    if (!buttonSet.load(fullPath))
        return false;
    // Pages take every button picture from the material, so a set must offer all five kinds.
    for (int type = ControlType::First; type <= ControlType::Last; ++type) {
        if (buttonSet.getCount(type) == 0)
            return false;
    }
    // Set only after all five kinds were found, so an incomplete set changes neither the name nor
    // the buttons.
    m_strTemplateName = entry;
    Button *const targets[] = {&m_first, &m_prior, &m_play, &m_next, &m_last}; // types 5 to 9
    for (int type = ControlType::First; type <= ControlType::Last; ++type) {
        // The array order must follow the numbering of the control types: type 7 minus 5 is index
        // 2, the play button. Picture 0 of each kind is taken, and the button's rectangle is left
        // untouched.
        Button *target = targets[type - ControlType::First];
        target->image = buttonSet.getImage(type, 0);
        target->highlight = buttonSet.getHighlight(type, 0);
        target->selected = buttonSet.getSelected(type, 0);
        ++m_nButtonCount;
    }
    // A button set has no separate preview picture here, so the play button's picture takes that
    // role.
    m_strPreviewButton = m_play.image;
    return true;
}
