#pragma once

#include "discwright_global.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class CDVDElement;
class CDVDMenuInfo;
class Disckiln;
class FfVideoModelItem;
class MainWindowBase;
class MainWindowForm;
class QCloseEvent;
class QMenu;
struct COOutput;
struct DVDAUTHORPARAMS;
struct SpeedData;
struct dvd_device;

//! The application's working window: tool buttons, the title list page beside the menu
//! template chooser, and the burn settings row. Owns the disc menu, the burner and the three
//! output records for the life of the process.
class DISCWRIGHT_EXPORT MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    //! Refreshes the buttons and edit actions from the current title.
    void updateActionStates();
    //! Accepts the close event, or ignores it when the user keeps the listed titles.
    void queryClose(QCloseEvent *event);
    void setFrameWindow(MainWindowBase *frame) { m_frameWindow = frame; }
    MainWindowBase *frameWindow() const { return m_frameWindow; }
    QAction *preferencesAction() const;

    MainWindowForm *form() const { return m_ui; }
    CDVDMenuInfo *menuInfo() const { return m_menuInfo; }
    Disckiln *burner() const { return m_burner; }
    COOutput *videoOutput() const { return m_videoOutput; }
    COOutput *defaultAudioOutput() const { return m_defaultAudioOutput; }
    COOutput *menuAudioOutput() const { return m_menuAudioOutput; }
    FfVideoModelItem *currentItem() const;
    //! Free bytes of the disc in the chosen writer as last reported; 0 without a writable disc.
    unsigned long long mediaSize() const { return m_mediaSize; }

    //! The stored record under key when it is a whole record (exactly its size), its texts
    //! made safe to read; false, with record untouched, for anything else.
    static bool readStoredOutput(const char *key, COOutput *record);
    //! The default video output for a language: NTSC frame and rate for "en" and "ja".
    static void writeDefaultVideoOutput(COOutput *record, const QString &language);

    //! The name of the application's own work folder: "." and the lower-case hex MD5 of the
    //! product id (a hidden folder).
    static QString workFolderName();

    // The burn request and its checks.
    quint64 diskFreeSpace(const QString &path);
    //! Creates a new per-burn folder inside base and returns it; empty when none can be made.
    QString makeTempFolderPath(const QString &base);
    //! -1 refused, 0 check again, 1 go ahead; every refusal has told the user why.
    int fillDVDAuthorParams(DVDAUTHORPARAMS *params);
    bool buildDVDStructure(CDVDElement *element);
    void chooseWorkFolder();
    bool clearDirRecursively(const QString &path);

signals:
    void editAudioTrack();
    void editSubtitleTrack();
    void estimateSize(quint64 size);

public slots:
    void onDeviceChanged(const QList<dvd_device> *devices, int reason, QString drive);
    void onWriteSpeedList(const QList<SpeedData *> *speeds);
    void onParseDisc();
    void onMediaSize(unsigned long long bytes);
    void onEstimateSize(quint64 size);
    void onEditAudioTrack();
    void onEditSubtitleTrack();
    void onMenuFileAboutToShow();
    void onMenuEditAboutToShow();
    void onSettings();
    void onDVDAuthor();
    void onContextMenuAboutToShow();
    void onCDTypeChanged(int index);
    void onUpdatePreview(CDVDMenuInfo *menu);
    void onCurrentItemChanged(FfVideoModelItem *item, bool force);
    void onAspectRatio(int &ratio);
    void onFfVideoViewContextMenu(const QPoint &point);
    void onDestinationChanged(int kind);
    void onVolumeTextChanged(const QString &text);
    void onDisableMenuEdit(bool disable);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void openLog();
    void init();
    void initVideoOutput();
    void initAudioOutputs();
    void applyPreviewVolume();
    void setupButtonMenus();
    void connectPanes();
    void buildContextMenu();
    void onLanguageChanged();

    MainWindowForm *m_ui = nullptr;
    CDVDMenuInfo *m_menuInfo = nullptr;
    Disckiln *m_burner = nullptr;
    // Items are deleted by the model; the guard forgets one removed without a new current row.
    QPointer<FfVideoModelItem> m_currentItem;
    QMenu *m_contextMenu = nullptr;
    unsigned long long m_mediaSize = 0;
    MainWindowBase *m_frameWindow = nullptr;
    //! The per-burn folder the last pre-burn checks made; removed after the burn by this path.
    QString m_burnTemporaryFolder;
    //! The menu whose preview is rebuilt once the current burst of changes is over.
    CDVDMenuInfo *m_pendingPreviewMenu = nullptr;
    bool m_bPreviewUpdateQueued = false;

    COOutput *m_videoOutput = nullptr;
    COOutput *m_defaultAudioOutput = nullptr;
    COOutput *m_menuAudioOutput = nullptr;
};
