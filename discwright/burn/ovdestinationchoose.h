#pragma once

#include "discwright_global.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QEvent;
class QHBoxLayout;
class QToolButton;
struct dvd_device;

//! Settings the destination chooser remembers its folders in.
namespace DestinationKey {
//! The last chosen DVD folder, in the system's form.
inline constexpr char Folder[] = "DVDOutput/Folder";
//! The folder of the last chosen ISO image.
inline constexpr char Iso[] = "DVDOutput/ISO";
} // namespace DestinationKey

//! The widgets of the destination chooser.
class DISCWRIGHT_EXPORT ovDestinationChooseForm
{
public:
    void setupUi(QFrame *frame);
    void retranslateUi(QFrame *frame);

    QHBoxLayout *horizontalLayout = nullptr;
    QComboBox *cmbDest = nullptr;
    QToolButton *BtnOpenDVDFolder = nullptr;
};

//! Where the authored DVD goes: a disc in one of the writers, a DVD folder or an ISO image.
//! The combo lists the writers, a none entry while there is nothing else, and two commands
//! that ask for a folder or an ISO file; a chosen folder or image stands first.
class DISCWRIGHT_EXPORT ovDestinationChoose : public QFrame
{
    Q_OBJECT

public:
    //! Destination kinds, as destinationChanged() reports them.
    enum Kind { KindNone = 0, KindDisc = 1, KindFolder = 2, KindIso = 3 };
    //! Item data of the entries that are no writer (writers carry their engine index).
    enum EntryData {
        DataNone = 26,
        DataChooseFolder = 27,
        DataChooseIso = 28,
        DataFolder = 29,
        DataIso = 30
    };

    explicit ovDestinationChoose(QWidget *parent = nullptr);
    ~ovDestinationChoose() override;

    //! Refills the writer entries from the burner's drive list, keeping the destination
    //! where it can; returns the number of writers listed.
    int setDeviceList(const QList<dvd_device> *devices);
    int destinationType() const { return m_kind; }
    //! The folder, the ISO file, or for a disc the text of the writer's entry.
    QString destinationPath() const { return m_path; }
    //! The engine's writer index of the current entry (for a disc destination).
    int currentWriterIndex() const;
    //! The default name of a new ISO file; only blanks (U+0020) are trimmed.
    void setVolumeLabel(const QString &label);
    QString volumeLabel() const { return m_volumeLabel; }

    //! The device address of the chosen writer ("/dev/sr0", "stdio:/path"); empty otherwise.
    QString drive() const { return m_drive; }
    ovDestinationChooseForm *form() const { return m_ui; }

signals:
    void destinationChanged(int kind);

public slots:
    void onActiveIndexChanged(int index);
    void onBtnOpenFolderClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyDestination();
    bool chooseOutputFolder();
    bool chooseIsoFile();
    void restoreSelection();
    void removeOutputItems();
    void retranslateItems();
    int entryData(int index) const;
    void connectActivated(bool on);
    void insertChosenEntry();
    static QString documentsFolder();

    ovDestinationChooseForm *m_ui;
    QString m_volumeLabel;
    int m_kind = KindNone;
    QString m_path;
    QString m_drive;
    QStringList m_deviceTexts;
    // The device address of each writer entry, beside its text.
    QStringList m_deviceDrives;
    int m_lastIndex = -1;
};
