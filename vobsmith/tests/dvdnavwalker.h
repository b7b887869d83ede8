#pragma once

// Plays a DVD folder with libdvdnav without decoding anything: follows the navigation commands
// block by block, skips stills and waits, and stops where a menu offers buttons, so that a test
// can see which titles played and press buttons as a viewer would.

#include <dvdnav/dvdnav.h>

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

class DvdNavWalker
{
public:
    struct Stop
    {
        bool inMenu = false; //!< stopped on a menu page with buttons (else the disc ended)
        int buttons = 0;     //!< buttons the menu page offers
        QList<int> titles;   //!< titles played on the way, in order
        bool ok = false;     //!< false when dvdnav reported an error or the walk ran too long
    };

    explicit DvdNavWalker(const QString &folder)
    {
        if (dvdnav_open(&m_nav, folder.toLocal8Bit().constData()) != DVDNAV_STATUS_OK) {
            m_nav = nullptr;
            return;
        }
        dvdnav_set_readahead_flag(m_nav, 0);
        dvdnav_set_PGC_positioning_flag(m_nav, 1);
    }
    ~DvdNavWalker()
    {
        if (m_nav)
            dvdnav_close(m_nav);
    }
    DvdNavWalker(const DvdNavWalker &) = delete;
    DvdNavWalker &operator=(const DvdNavWalker &) = delete;

    bool isOpen() const { return m_nav != nullptr; }
    QString error() const
    {
        return m_nav ? QString::fromUtf8(dvdnav_err_to_string(m_nav)) : "open";
    }

    //! Plays on until a menu page with buttons shows or the disc stops.
    Stop run(int maxBlocks = 200000)
    {
        Stop stop;
        if (!m_nav)
            return stop;
        int lastTitle = -1;
        for (int block = 0; block < maxBlocks; ++block) {
            int event = 0;
            int length = 0;
            if (dvdnav_get_next_block(m_nav, m_buffer, &event, &length) != DVDNAV_STATUS_OK)
                return stop;
            switch (event) {
            case DVDNAV_STILL_FRAME:
                dvdnav_still_skip(m_nav);
                break;
            case DVDNAV_WAIT:
                dvdnav_wait_skip(m_nav);
                break;
            case DVDNAV_STOP:
                stop.ok = true;
                return stop;
            case DVDNAV_CELL_CHANGE: {
                int32_t title = 0;
                int32_t part = 0;
                dvdnav_current_title_info(m_nav, &title, &part);
                if (title > 0 && title != lastTitle)
                    stop.titles.append(title);
                lastTitle = title;
                break;
            }
            case DVDNAV_NAV_PACKET: {
                int32_t title = 0;
                int32_t part = 0;
                dvdnav_current_title_info(m_nav, &title, &part);
                const pci_t *pci = dvdnav_get_current_nav_pci(m_nav);
                if (title == 0 && pci && pci->hli.hl_gi.hli_ss != 0 && pci->hli.hl_gi.btn_ns > 0) {
                    stop.inMenu = true;
                    stop.buttons = pci->hli.hl_gi.btn_ns;
                    stop.ok = true;
                    return stop;
                }
                if (title == 0)
                    lastTitle = 0; // a menu or a jump pad between two titles
                break;
            }
            default:
                break;
            }
        }
        return stop;
    }

    //! Presses button `number` (from 1) of the menu page showing now.
    bool press(int number)
    {
        pci_t *pci = dvdnav_get_current_nav_pci(m_nav);
        return pci && dvdnav_button_select_and_activate(m_nav, pci, number) == DVDNAV_STATUS_OK;
    }

    //! The highlight areas of the buttons of the menu page showing now, in frame pixels.
    QList<QRect> buttonAreas()
    {
        QList<QRect> areas;
        const pci_t *pci = m_nav ? dvdnav_get_current_nav_pci(m_nav) : nullptr;
        if (!pci)
            return areas;
        for (int i = 0; i < pci->hli.hl_gi.btn_ns && i < 36; ++i) {
            const btni_t &button = pci->hli.btnit[i];
            areas << QRect(QPoint(int(button.x_start), int(button.y_start)),
                           QPoint(int(button.x_end), int(button.y_end)));
        }
        return areas;
    }

private:
    dvdnav_t *m_nav = nullptr;
    uint8_t m_buffer[DVD_VIDEO_LB_LEN];
};
