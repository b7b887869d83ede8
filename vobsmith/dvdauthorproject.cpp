/*
 * Turns the DVD element tree into the XML project that dvdauthor reads. build() checks the tree,
 * counts titles and menu pages, then has addTitleset() and addVmgm() fill m_document; toXml() and
 * save() read only that node tree. Numbering ties the parts together: ordinary titles come first,
 * an opening film gets the number after them, and the jump pads follow the menu pages in the video
 * manager's menu list. The end commands rely on that order, so it must change in all places
 * together.
 */
#include "dvdauthorproject.h"

#include "dvdcontainerelements.h"
#include "dvdmediaelements.h"
#include "vobsmithconstants.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <functional>

using VobsmithParam::TitlesPerJumpPad;

// dvdauthor runs a file name that ends in "|" as a shell command and reads its output.
static bool isSafeVobFile(const QString &file)
{
    // Trimming first also catches a name with blanks after the bar, such as "a.vob| ".
    return !file.trimmed().endsWith(QLatin1Char('|'));
}

// The returned reference points into the parent's child list, so it holds only until the next
// add() on the same parent. Finish with one child before adding its sibling.
DvdAuthorProject::Node &DvdAuthorProject::Node::add(const QString &childName,
                                                    const QString &childText)
{
    children.append(Node{childName, {}, childText, {}});
    return children.last();
}

DvdAuthorProject::Node &DvdAuthorProject::Node::attribute(const QString &key, const QString &value)
{
    // An empty value leaves the attribute out altogether, so callers can pass optional values such
    // as a language code unchecked.
    if (!value.isEmpty())
        attributes.append({key, value});
    return *this;
}

// Returns false so that a check can record its text and leave in one statement.
bool DvdAuthorProject::fail(const QString &error)
{
    m_strError = error;
    return false;
}

bool DvdAuthorProject::build(const CDVDRoot *root)
{
    // The tree is borrowed, not owned. Results of an earlier build are reset before the first
    // check, so a failed call does not leave old counts or an old error behind.
    m_pRoot = root;
    m_document = Node{QStringLiteral("dvdauthor"), {}, QString(), {}};
    m_document.attribute(QStringLiteral("jumppad"), QStringLiteral("0"));
    m_strError.clear();
    m_nTitlesetCount = 0;
    m_bHasOpeningFilm = false;
    m_listPageTitleCounts.clear();
    m_pMenus = nullptr;

    if (!root || root->getChildren()->isEmpty())
        return fail(tr("The DVD structure is empty."));

    QList<const CDVDTitleset *> titlesets;
    const CDVDTitleset *openingFilm = nullptr;
    const CDVDBaseElement *vmgm = nullptr;
    for (const CDVDBaseElement *child : *root->getChildren()) {
        if (child->getType() == DVDElementType::Titleset) {
            const auto *titleset = static_cast<const CDVDTitleset *>(child);
            if (titleset->m_bIntroMovie)
                openingFilm = titleset; // with several, the last one is the film
            else
                titlesets.append(titleset);
        } else if (child->getType() == DVDElementType::Vmgm) {
            vmgm = child;
        }
    }
    if (titlesets.isEmpty())
        return fail(tr("The DVD has no title."));
    if (!vmgm)
        return fail(tr("The DVD has no video manager."));
    // Both values must be known before the first addTitleset(), because titleEndCommand() uses
    // them to tell the last title from the others.
    m_nTitlesetCount = static_cast<int>(titlesets.size());
    m_bHasOpeningFilm = openingFilm != nullptr;

    // The menu pages are the video manager's program chains that carry a VOB; the end commands
    // of the titles need their number and their title slots first.
    const CDVDBaseElement *last =
        vmgm->getChildren()->isEmpty() ? nullptr : vmgm->getChildren()->last();
    if (last && last->getType() == DVDElementType::Menus) {
        m_pMenus = static_cast<const CDVDMenus *>(last);
        for (const CDVDPgc *pgc : *m_pMenus->getPgcList()) {
            // Chains without children are not counted. addVmgm() skips the same ones, which keeps
            // page numbers equal in both places.
            if (!pgc->getChildren()->isEmpty())
                m_listPageTitleCounts.append(pgc->getTitleCount());
        }
    }

    for (int i = 0; i < titlesets.size(); ++i) {
        if (!addTitleset(titlesets.at(i), i + 1, false))
            return false;
    }
    // The film is written last, so it plays as title N + 1 and the ordinary titles keep the
    // numbers 1 to N.
    if (openingFilm && !addTitleset(openingFilm, m_nTitlesetCount + 1, true))
        return false;
    return addVmgm();
}

// Walks the running total of title slots. With pages of 6 and 4 slots, title 6 is on page 1, title
// 7 on page 2, and title 12 falls through to the last page, 2.
int DvdAuthorProject::pageOfTitle(int title) const
{
    int lastTitleOfPage = 0;
    for (int page = 0; page < m_listPageTitleCounts.size(); ++page) {
        lastTitleOfPage += m_listPageTitleCounts.at(page);
        if (title <= lastTitleOfPage)
            return page + 1;
    }
    return menuPageCount(); // titles beyond the slots of every page return to the last page
}

// Tells the player where to go after a title. Menus 1 to `pages` are the menu pages, and the jump
// pads start at `pages` + 1. A title with a successor stores that number in g1 and calls the pad
// covering it; the last one returns to the first page, or has an empty command when there are no
// pages.
QString DvdAuthorProject::titleEndCommand(int number, bool isOpeningFilm) const
{
    const int pages = menuPageCount();
    if (isOpeningFilm) {
        // With the menu skipped or absent, the film leads straight to title 1, which the first pad
        // covers.
        if (m_pRoot->isMenuSkipped() || pages == 0)
            return QStringLiteral("g1 = 1; call vmgm menu %1;").arg(pages + 1);
        return QStringLiteral("call vmgm menu 1;");
    }
    if (number < m_nTitlesetCount) {
        // The next title is number + 1, whose zero-based pad is number / TitlesPerJumpPad. Were
        // the pad size 50, with 2 pages, title 50 would set g1 = 51 and call menu 4, the second
        // pad, which starts at title 51.
        return QStringLiteral("g1 = %1; call vmgm menu %2;")
            .arg(number + 1)
            .arg(pages + 1 + number / TitlesPerJumpPad);
    }
    return pages > 0 ? QStringLiteral("call vmgm menu 1;") : QString();
}

bool DvdAuthorProject::addTitleset(const CDVDTitleset *titleset, int number, bool isOpeningFilm)
{
    QList<const CDVDTitle *> titles;
    for (const CDVDBaseElement *child : *titleset->getChildren()) {
        if (child->getType() == DVDElementType::Title)
            titles.append(static_cast<const CDVDTitle *>(child));
    }
    // A title set plays as title `number` of the disc, so it must hold exactly one title.
    if (titles.size() != 1)
        return fail(tr("Title set %1 must hold exactly one title.").arg(number));
    const CDVDTitle *title = titles.first();
    if (title->getVideoCount() == 0)
        return fail(tr("Title %1 has no video.").arg(number));
    if (title->getVobFile().isEmpty())
        return fail(tr("Title %1 was not multiplexed.").arg(number));
    if (!isSafeVobFile(title->getVobFile()))
        return fail(tr("The file name %1 cannot be given to dvdauthor.").arg(title->getVobFile()));

    const QString tvFormat =
        m_pRoot->getTVFormat() == DVDFormat::Pal ? QStringLiteral("pal") : QStringLiteral("ntsc");
    Node &element = m_document.add(QStringLiteral("titleset"));
    // The film's title set gets a menu of its own whose only chain jumps to the set's title.
    if (isOpeningFilm) {
        Node &menus = element.add(QStringLiteral("menus"));
        menus.add(QStringLiteral("video")).attribute(QStringLiteral("format"), tvFormat);
        menus.add(QStringLiteral("pgc"))
            .add(QStringLiteral("pre"), QStringLiteral("jump title 1;"));
    }

    Node &titlesNode = element.add(QStringLiteral("titles"));
    for (const CDVDBaseElement *child : *title->getChildren()) {
        switch (child->getType()) {
        case DVDElementType::Video: {
            const auto *video = static_cast<const CDVDVideo *>(child);
            titlesNode.add(QStringLiteral("video"))
                .attribute(QStringLiteral("format"), video->getTVFormatText())
                .attribute(QStringLiteral("aspect"), video->getAspectRatioText());
            break;
        }
        case DVDElementType::Audio: {
            // Only streams that went into the VOB, so that stream k of the file is entry k.
            const auto *audio = static_cast<const CDVDAudio *>(child);
            if (audio->isStreamProduced()) {
                titlesNode.add(QStringLiteral("audio"))
                    .attribute(QStringLiteral("format"), audio->getFormatText())
                    .attribute(QStringLiteral("lang"), audio->getLanguageCode());
            }
            break;
        }
        case DVDElementType::Subpicture: {
            const auto *subpicture = static_cast<const CDVDSubpicture *>(child);
            // As with audio, only a subtitle that is ready gets an entry.
            if (subpicture->isSubtitleReady()) {
                titlesNode.add(QStringLiteral("subpicture"))
                    .attribute(QStringLiteral("lang"), subpicture->getLanguageCode());
            }
            break;
        }
        default:
            break;
        }
    }
    const QString endCommand = titleEndCommand(number, isOpeningFilm);
    for (const CDVDVideo *video : *title->getVideoList()) {
        Node &pgc = titlesNode.add(QStringLiteral("pgc"));
        // The file is the title's one multiplexed VOB, while the chapters come from the video
        // entry.
        pgc.add(QStringLiteral("vob"))
            .attribute(QStringLiteral("file"), title->getVobFile())
            .attribute(QStringLiteral("chapters"), video->getChaptersText());
        pgc.add(QStringLiteral("post"), endCommand);
    }
    return true;
}

bool DvdAuthorProject::addVmgm()
{
    Node &element = m_document.add(QStringLiteral("vmgm"));
    // The opening film takes precedence over a skipped menu. With neither, no first-play chain is
    // written.
    if (m_bHasOpeningFilm) {
        element.add(QStringLiteral("fpc"),
                    QStringLiteral("jump title %1;").arg(m_nTitlesetCount + 1));
    } else if (m_pRoot->isMenuSkipped()) {
        element.add(QStringLiteral("fpc"), QStringLiteral("jump title 1;"));
    }

    Node &menusNode = element.add(QStringLiteral("menus"));
    menusNode.add(QStringLiteral("video"))
        .attribute(QStringLiteral("format"), m_pRoot->getTVFormat() == DVDFormat::Pal
                                                 ? QStringLiteral("pal")
                                                 : QStringLiteral("ntsc"));

    if (menuPageCount() > 0) {
        int pageNumber = 0;
        for (const CDVDPgc *pgc : *m_pMenus->getPgcList()) {
            if (pgc->getChildren()->isEmpty())
                continue;
            // Counted after the skip, so pageNumber equals the chain's position in the menu list.
            // The post command below uses it to jump back to the same page, which makes the menu
            // repeat.
            ++pageNumber;
            Node &pgcNode = menusNode.add(QStringLiteral("pgc"));
            for (const CDVDBaseElement *child : *pgc->getChildren()) {
                if (child->getType() == DVDElementType::Vob) {
                    const QString file = static_cast<const CDVDVob *>(child)->getVobFile();
                    if (file.isEmpty())
                        return fail(tr("Menu page %1 was not generated.").arg(pageNumber));
                    if (!isSafeVobFile(file))
                        return fail(tr("The file name %1 cannot be given to dvdauthor.").arg(file));
                    pgcNode.add(QStringLiteral("vob")).attribute(QStringLiteral("file"), file);
                } else if (child->getType() == DVDElementType::Button) {
                    const auto *button = static_cast<const CDVDButton *>(child);
                    pgcNode.add(QStringLiteral("button"), button->getCommand())
                        .attribute(QStringLiteral("name"), button->getName());
                }
            }
            pgcNode.add(QStringLiteral("post"),
                        QStringLiteral("jump vmgm menu %1;").arg(pageNumber));
        }
    }

    // The film counts here, so even one ordinary title with a film gives two titles, and with them
    // the pad that the film's end command may call.
    const int titleCount = m_nTitlesetCount + (m_bHasOpeningFilm ? 1 : 0);
    QList<int> pages;
    if (menuPageCount() > 0) {
        for (int title = 1; title <= titleCount; ++title)
            pages.append(pageOfTitle(title));
    }
    // The pads must come after the pages, because titleEndCommand() addresses them as menu page
    // count + 1 and up.
    for (const QString &pad : jumpPadTexts(titleCount, pages))
        menusNode.add(QStringLiteral("pgc")).add(QStringLiteral("post"), pad);
    return true;
}

// Writes one command block for each group of TitlesPerJumpPad titles; the last group may be
// shorter. With a single title there is no successor to jump to, so no pad is needed.
QStringList DvdAuthorProject::jumpPadTexts(int titleCount, const QList<int> &pageOfTitle)
{
    // g1 holds the title to play next. After a title button (g0 = 888) the pad returns to the
    // page of the title that just ended; otherwise it plays the next title.
    QStringList pads;
    if (titleCount <= 1)
        return pads;
    for (int first = 1; first <= titleCount; first += TitlesPerJumpPad) {
        const int last = qMin(titleCount, first + TitlesPerJumpPad - 1);
        // The mark is overwritten as soon as it is seen, so it takes effect for one title end
        // only.
        QString text = QStringLiteral("{\nif ( g0 eq %1) {\ng0 = %2;\n")
                           .arg(VobsmithParam::TitleButtonMark)
                           .arg(VobsmithParam::TitleButtonMarkUsed);
        if (!pageOfTitle.isEmpty()) {
            for (int next = first; next <= last; ++next) {
                // g1 names the following title, so the one that ended is next - 1: g1 = 5 leads to
                // the page of title 4. For g1 = 1, which the opening film sets, title 1's own page
                // is used.
                const int ended = qMax(1, next - 1);
                text += QStringLiteral("if ( g1 eq %1 ) jump menu %2;\n")
                            .arg(next)
                            .arg(pageOfTitle.value(ended - 1, 1));
            }
        }
        text += QStringLiteral("}\nelse {\n");
        for (int next = first; next <= last; ++next)
            text += QStringLiteral("if ( g1 eq %1 ) jump title %1;\n").arg(next);
        text += QStringLiteral("}\n}\n");
        pads.append(text);
    }
    return pads;
}

// Leaves the element open: the caller writes the children and then closes it, so they end up
// nested inside. The writer escapes special characters in attributes and text.
static void writeNode(QXmlStreamWriter &writer,
                      const QString &name,
                      const QList<QPair<QString, QString>> &attributes,
                      const QString &text)
{
    writer.writeStartElement(name);
    for (const auto &attribute : attributes)
        writer.writeAttribute(attribute.first, attribute.second);
    if (!text.isEmpty())
        writer.writeCharacters(text);
}

QByteArray DvdAuthorProject::toXml() const
{
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    // A named std::function, because the lambda has to call itself for the children.
    const std::function<void(const Node &)> write = [&](const Node &node) {
        writeNode(writer, node.name, node.attributes, node.text);
        for (const Node &child : node.children)
            write(child);
        writer.writeEndElement();
    };
    write(m_document);
    writer.writeEndDocument();
    // The declaration is put in front by hand, since writeStartDocument() is not called. Trimming
    // removes line breaks that the formatting leaves around the body.
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + body.trimmed() + '\n';
}

bool DvdAuthorProject::save(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The old content is already gone once the file is open. A short write or a failed flush also
    // returns false, so true means that all bytes were handed to the system.
    const QByteArray xml = toXml();
    return file.write(xml) == xml.size() && file.flush();
}
