// The parts of the DVD structure that read the disc menu model.

#include "dvdelement.h"
#include "dvdmediaelements.h"

#include <dvdmenuinfo.h>
#include <dvdmenupictureinfo.h>
#include <dvdsinglemenuinfo.h>

void CDVDPgc::setMenuPage(CDVDSingleMenuInfo *page)
{
    if (page)
        setMenuPage(page, page->getTitleCount());
}

int CDVDElement::createVmgmMenus(int vmgmId, CDVDMenuInfo *menu)
{
    if (!menu || menu->isNoMenu())
        return createVmgmNoMenu(vmgmId);

    // Null pages are left out here, so that page numbers count the pages that are written.
    QList<DVDMenuPageLayout> layouts;
    for (CDVDSingleMenuInfo *page : *menu->getListMenuPages()) {
        if (!page)
            continue;
        CDVDMenuPictureInfo renderer(page, -1);
        layouts.append({page, *renderer.getListTitlesRect(), *renderer.getMapBtnsRect()});
    }
    return createVmgmMenuPages(vmgmId, layouts);
}
