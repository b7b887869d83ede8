#pragma once

#include "groundwork_global.h"

class QWidget;

//! Start-up and shut-down of the application base.
namespace Groundwork {

//! Creates the QApplication (kept for the life of the process), names the application for
//! QStandardPaths and QSettings, and notes whether the process was started to open a URL
//! ("--open-url <url>"). flags is reserved. Returns false when no application could be made.
GROUNDWORK_EXPORT bool init(int flags, int &argc, char **argv);
//! Stops Groundwork's services. The application object and the settings, product and
//! resource singletons stay alive: windows destroyed after this still use them.
GROUNDWORK_EXPORT void uninit();
GROUNDWORK_EXPORT bool isInitialized();

//! True when the command line asked only to open a web page; that page has then been opened.
GROUNDWORK_EXPORT bool isAppUsedToPopUrl();

GROUNDWORK_EXPORT void setAboutIcnShow(bool show);
GROUNDWORK_EXPORT bool isAboutIcnShow();

//! A forced update check; false would end start-up. Nothing forces updates here, so true.
GROUNDWORK_EXPORT bool forceUpdatedCheck(void (*callback)() = nullptr);
GROUNDWORK_EXPORT void startService(bool updateService, bool statisticsService);

//! Windows 8 drew etched frames around some controls; there is nothing to undo on Linux.
GROUNDWORK_EXPORT void customStyleNoEtchWin8(QWidget *widget);

} // namespace Groundwork
