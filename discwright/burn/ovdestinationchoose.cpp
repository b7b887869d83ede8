/*
 * Keeps a combo box and the chosen destination in step. A pick by the user reaches
 * onActiveIndexChanged(), which may open a dialog, updates kind, path and last row, and ends in
 * applyDestination(), where the writer's address is worked out and the signal sent. QComboBox
 * emits activated() only for user actions, so code that selects a row itself must call the handler
 * when the destination has to follow. A new drive list rebuilds the entries and finds the old
 * writer again by its device address, because rows and texts may have changed.
 */
#include "ovdestinationchoose.h"

#include "dvddevice.h"

#include "ovfiledialog.h"
#include "ovfileutils.h"
#include "ovmessagebox.h"
#include "ovproductinfo.h"
#include "ovsettings.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

void ovDestinationChooseForm::setupUi(QFrame *frame)
{
    if (frame->objectName().isEmpty())
        frame->setObjectName("ovDestinationChoose");
    frame->resize(135, 29);
    horizontalLayout = new QHBoxLayout(frame);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    cmbDest = new QComboBox(frame);
    cmbDest->setObjectName("cmbDest");
    BtnOpenDVDFolder = new QToolButton(frame);
    BtnOpenDVDFolder->setObjectName("BtnOpenDVDFolder");
    horizontalLayout->addWidget(cmbDest);
    horizontalLayout->addWidget(BtnOpenDVDFolder);
    // The texts are set through the widget pointers, so both widgets must exist by now.
    retranslateUi(frame);
    QMetaObject::connectSlotsByName(frame);
}

void ovDestinationChooseForm::retranslateUi(QFrame *frame)
{
    frame->setWindowTitle(ovDestinationChoose::tr("Frame"));
    BtnOpenDVDFolder->setToolTip(ovDestinationChoose::tr("Open destination folder"));
    BtnOpenDVDFolder->setText(ovDestinationChoose::tr("..."));
}

// Starts without writers; they appear with the first setDeviceList(). No destinationChanged() is
// sent from here, so a listener has to take the initial kind from destinationType().
ovDestinationChoose::ovDestinationChoose(QWidget *parent)
    : QFrame(parent), m_ui(new ovDestinationChooseForm)
{
    m_ui->setupUi(this);
    m_ui->cmbDest->addItem(QIcon(), tr("Please select the destination"), int(DataNone));
    m_ui->cmbDest->addItem(QIcon(), tr("Save as DVD Folder"), int(DataChooseFolder));
    m_ui->cmbDest->addItem(QIcon(), tr("Save as ISO (*.iso)"), int(DataChooseIso));
    connectActivated(true);
    connect(m_ui->BtnOpenDVDFolder, &QToolButton::clicked, this,
            &ovDestinationChoose::onBtnOpenFolderClicked);
    m_ui->cmbDest->setCurrentIndex(0);
    m_ui->BtnOpenDVDFolder->hide();
}

// Only the holder of the pointers is deleted here. The widgets are children of this frame and go
// with it.
ovDestinationChoose::~ovDestinationChoose()
{
    delete m_ui;
}

void ovDestinationChoose::connectActivated(bool on)
{
    // The unique connection keeps a repeated call with true from making the handler run twice for
    // one pick.
    if (on)
        connect(m_ui->cmbDest, &QComboBox::activated, this,
                &ovDestinationChoose::onActiveIndexChanged, Qt::UniqueConnection);
    else
        disconnect(m_ui->cmbDest, &QComboBox::activated, this,
                   &ovDestinationChoose::onActiveIndexChanged);
}

// A row outside the list gives 0, which can also be the index of a writer, so a caller that may
// hold -1 has to check the row first.
int ovDestinationChoose::entryData(int index) const
{
    return m_ui->cmbDest->itemData(index, Qt::UserRole).toInt();
}

int ovDestinationChoose::currentWriterIndex() const
{
    return entryData(m_ui->cmbDest->currentIndex());
}

void ovDestinationChoose::setVolumeLabel(const QString &label)
{
    int first = 0;
    int last = int(label.size()) - 1;
    while (first <= last && label.at(first) == QLatin1Char(' '))
        ++first;
    // Testing against first stops this loop on a label of blanks only, where the length below
    // comes to 0. "  My Film " has first 2 and last 8, which gives the 7 characters "My Film";
    // tabs and inner blanks stay.
    while (last >= first && label.at(last) == QLatin1Char(' '))
        --last;
    // Never null once set: a null label means "never given" and proposes "My DVD".
    m_volumeLabel = QString(label.constData() + first, last - first + 1);
    if (m_volumeLabel.isNull())
        m_volumeLabel = QLatin1String("");
}

void ovDestinationChoose::onActiveIndexChanged(int index)
{
    QComboBox *combo = m_ui->cmbDest;
    // No row is selected. m_path keeps its old value here and for the none entry, so it has a
    // meaning only together with a kind other than KindNone.
    if (index == -1) {
        m_kind = KindNone;
        m_lastIndex = -1;
    } else {
        const int entry = entryData(index);
        switch (entry) {
        case DataChooseFolder:
        case DataChooseIso:
            // A successful choice has put its entry in row 0; a refused or cancelled one has
            // changed nothing, and the combo must leave the command row again.
            if (entry == DataChooseFolder ? chooseOutputFolder() : chooseIsoFile()) {
                m_lastIndex = 0;
                combo->setCurrentIndex(0);
            } else {
                restoreSelection();
            }
            break;
        case DataNone:
            m_kind = KindNone;
            m_lastIndex = -1;
            break;
        // Such an entry exists only for the current destination, so kind and path are already
        // right.
        case DataFolder:
        case DataIso:
            m_lastIndex = 0;
            combo->setCurrentIndex(0);
            break;
        // Any other value is a writer's index. Writers are told apart by value alone, so their
        // indexes must stay out of the range 26 to 30.
        default: {
            m_kind = KindDisc;
            m_lastIndex = index;
            // The text must be read before the removal shifts the rows. With a folder in row 0 and
            // the second writer picked in row 2, that writer is found again in row 1.
            m_path = combo->itemText(index);
            removeOutputItems();
            // Removing a folder or image entry moved the writers up by one.
            const int found = combo->findText(m_path, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (found >= 0)
                m_lastIndex = found;
            combo->setCurrentIndex(m_lastIndex);
            break;
        }
        }
    }
    // Also runs after a cancelled dialog, and restoreSelection() may already have reported by
    // then, so listeners must cope with the same kind arriving twice.
    applyDestination();
}

void ovDestinationChoose::applyDestination()
{
    m_ui->BtnOpenDVDFolder->setVisible(m_kind == KindFolder || m_kind == KindIso);
    m_drive.clear();
    if (m_kind == KindDisc && !m_path.isEmpty()) {
        // The whole device address identifies the writer, so a rescan finds it again.
        const int listed = int(m_deviceTexts.indexOf(m_path));
        if (listed >= 0) {
            m_drive = m_deviceDrives.at(listed);
        } else if (m_path.startsWith(QLatin1Char('['))) {
            // Takes the address out of the entry text when it is not in the list: in "[/dev/sr0]
            // Writer" the closing bracket is at 9, so 8 characters from position 1 are taken.
            // Without "] " everything after the first bracket is used.
            const int close = int(m_path.indexOf(QLatin1String("] ")));
            m_drive = m_path.mid(1, close > 0 ? close - 1 : -1);
        }
    }
    emit destinationChanged(m_kind);
}

QString ovDestinationChoose::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Needs m_kind and m_path already set. Removing the old output entry first keeps at most one
// folder or image in the list, and the none entry goes because there is now a destination.
void ovDestinationChoose::insertChosenEntry()
{
    QComboBox *combo = m_ui->cmbDest;
    if (combo->count() > 0 && entryData(0) == DataNone)
        combo->removeItem(0);
    removeOutputItems();
    combo->insertItem(0, QIcon(), m_path, int(m_kind == KindFolder ? DataFolder : DataIso));
}

bool ovDestinationChoose::chooseOutputFolder()
{
    QString start = OvSettings::applicationParam(DestinationKey::Folder, QString()).toString();
    if (start.isEmpty())
        start = documentsFolder();
    const QString folder = OvFileUtils::makeOSLikePath(OvFileDialog::getExistingDirectory(
        this, tr("Select Output Folder"), start,
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks));
    if (folder.isEmpty())
        return false;
    if (!OvFileUtils::isFolderPathWritable(folder)) {
        OvMessageBox::information(
            this, OvProductInfo::productName(),
            tr("\"%1\" is not writable, please select destination again.").arg(folder),
            QMessageBox::Ok);
        return false;
    }
    // Nothing is stored before this point, so every early return leaves the previous destination
    // and the remembered folder as they were.
    m_kind = KindFolder;
    m_path = folder;
    insertChosenEntry();
    OvSettings::setApplicationParam(DestinationKey::Folder, folder);
    return true;
}

bool ovDestinationChoose::chooseIsoFile()
{
    QString start = OvSettings::applicationParam(DestinationKey::Iso, QString()).toString();
    if (start.isEmpty())
        start = documentsFolder();
    // Offers the label as file name inside the remembered folder, for example "My DVD.iso" when no
    // label was ever set.
    const QString name = m_volumeLabel.isNull() ? tr("My DVD") : m_volumeLabel;
    const QString file = OvFileUtils::makeOSLikePath(
        OvFileDialog::getSaveFileName(this, tr("Save As"), start + "/" + name + ".iso",
                                      tr("Save As Image (*.iso)"), nullptr, {}));
    if (file.isEmpty())
        return false;
    if (!OvFileUtils::isFolderPathWritable(QFileInfo(file).path()))
        return false;
    m_kind = KindIso;
    m_path = file;
    insertChosenEntry();
    // The next call appends a file name to this value, so it has to be the folder and not the
    // image itself.
    OvSettings::setApplicationParam(DestinationKey::Iso, QFileInfo(file).absolutePath());
    return true;
}

// Undoes the pick of a command entry. For a folder or image the entry is put back in row 0;
// otherwise the last row is selected again and passed through the handler, which cannot reach a
// dialog from there, so the mutual call ends after one round.
void ovDestinationChoose::restoreSelection()
{
    QComboBox *combo = m_ui->cmbDest;
    if (m_kind == KindFolder || m_kind == KindIso) {
        insertChosenEntry();
        combo->setCurrentIndex(0);
        return;
    }
    int index = m_lastIndex;
    // Going back must never land on a command entry: that would open its dialog again.
    const int entry = index >= 0 ? entryData(index) : -1;
    if (index >= combo->count() || entry == DataChooseFolder || entry == DataChooseIso)
        index = -1;
    combo->setCurrentIndex(index);
    onActiveIndexChanged(index);
}

void ovDestinationChoose::removeOutputItems()
{
    QComboBox *combo = m_ui->cmbDest;
    for (int index = 0; index < combo->count();) {
        // After a removal the next entry moves into the same row, so the index advances only when
        // nothing was removed.
        const int entry = entryData(index);
        if (entry == DataFolder || entry == DataIso)
            combo->removeItem(index);
        else
            ++index;
    }
}

int ovDestinationChoose::setDeviceList(const QList<dvd_device> *devices)
{
    QComboBox *combo = m_ui->cmbDest;
    // Disconnected while the entries are replaced, so that the handler cannot run on a half-filled
    // list.
    connectActivated(false);
    combo->clear();
    m_deviceTexts.clear();
    m_deviceDrives.clear();
    int writers = 0;
    if (devices) {
        for (const dvd_device &device : *devices) {
            if (device.index < 0)
                continue;
            const QString address = QString::fromStdString(device.drive);
            const QString text = "[" + address + "]" + " " + QString::fromStdString(device.name);
            // Both lists and the combo grow together, and writers are added before anything else.
            // A position in the lists is therefore also the combo row, which the search for the
            // old writer below depends on.
            m_deviceTexts << text;
            m_deviceDrives << address;
            combo->addItem(QIcon(), text, device.index);
            ++writers;
        }
    }
    // A disc destination whose writers all went falls back to "none", as at the start.
    if (writers == 0 && (m_kind == KindNone || m_kind == KindDisc))
        combo->addItem(QIcon(), tr("Please select the destination"), int(DataNone));
    combo->addItem(QIcon(), tr("Save as DVD Folder"), int(DataChooseFolder));
    combo->addItem(QIcon(), tr("Save as ISO (*.iso)"), int(DataChooseIso));
    connectActivated(true);

    switch (m_kind) {
    // Row 0 is the first writer if there is one, so a chooser without a destination moves to that
    // disc by itself; otherwise it is the none entry.
    case KindNone:
        combo->setCurrentIndex(0);
        onActiveIndexChanged(0);
        break;
    case KindDisc: {
        int index = 0;
        if (writers > 0) {
            // A writer that is gone is replaced by the one in row 0. With no writers left, row 0
            // is the none entry and the handler resets the kind.
            const int found = int(m_deviceDrives.indexOf(m_drive));
            if (found >= 0)
                index = found;
        }
        combo->setCurrentIndex(index);
        onActiveIndexChanged(index);
        break;
    }
    // The destination does not depend on the drives, so its entry only returns to row 0 and no
    // signal is sent.
    case KindFolder:
    case KindIso:
        combo->insertItem(0, QIcon(), m_path, int(m_kind == KindFolder ? DataFolder : DataIso));
        combo->setCurrentIndex(0);
        break;
    }
    return writers;
}

void ovDestinationChoose::retranslateItems()
{
    const struct
    {
        int data;
        QString text;
    } entries[] = {{DataNone, tr("Please select the destination")},
                   {DataChooseFolder, tr("Save as DVD Folder")},
                   {DataChooseIso, tr("Save as ISO (*.iso)")}};
    // Entries are found by their data because their rows vary, and one that is absent is skipped.
    // Writer texts stay untouched, since m_path is compared with them.
    for (const auto &entry : entries) {
        const int index = m_ui->cmbDest->findData(entry.data, Qt::UserRole, Qt::MatchExactly);
        if (index >= 0)
            m_ui->cmbDest->setItemText(index, entry.text);
    }
}

void ovDestinationChoose::onBtnOpenFolderClicked()
{
    // The button is visible only for a folder or an image, whose entry text is the path itself;
    // for an image its folder is opened.
    QString folder = m_ui->cmbDest->currentText();
    if (m_kind == KindIso)
        folder = QFileInfo(folder).path();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void ovDestinationChoose::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_ui->retranslateUi(this);
        retranslateItems();
    }
}
