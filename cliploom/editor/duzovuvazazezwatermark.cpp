// The watermark page of the title editor.
#include "duzovuvazazez.h"

#include "ovcolordialog.h"
#include "ovfiledialog.h"
#include "ovmessagebox.h"
#include "ovvideooperationviewer.h"
#include "qffpreviewwrapper.h"

#include <scribbit.h>

#include <QCheckBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

// Enables the controls in two steps: the shared ones follow the check box, and those for text or
// picture also need their own radio button. It changes no watermark data.
void DuZovuvAzazez::UpdateWatermarkUsability()
{
    const bool enabled = chkWatermarkEnable->isChecked();
    for (QWidget *widget :
         {static_cast<QWidget *>(radioWatermarkText), static_cast<QWidget *>(radioWatermarkPic),
          static_cast<QWidget *>(spinWatermarkLeft), static_cast<QWidget *>(spinWatermarkTop),
          static_cast<QWidget *>(spinWatermarkWidth), static_cast<QWidget *>(spinWatermarkHeight),
          static_cast<QWidget *>(spinWatermarkTransparent)})
        widget->setEnabled(enabled);
    const bool text = enabled && radioWatermarkText->isChecked();
    edtWatermarkText->setEnabled(text);
    btnWatermarkTextFont->setEnabled(text);
    btnWatermarkTextColor->setEnabled(text);
    const bool picture = enabled && radioWatermarkPic->isChecked();
    edtWatermarkPic->setEnabled(picture);
    btnWatermarkPicSel->setEnabled(picture);
}

void DuZovuvAzazez::on_chkWatermarkEnableStateChanged(int state)
{
    // Only a full check counts; a partly checked state is taken as off.
    m_watermark.enabled = state == Qt::Checked;
    wdgOutVideo->setShowFocusZone(m_watermark.enabled);
    UpdateWatermarkUsability();
    on_watermarkChanged();
}

void DuZovuvAzazez::on_radioWatermarkTextToggled(bool on)
{
    // Both radio handlers write the same flag, this one directly and the picture one inverted, so
    // they agree in whichever order the buttons toggle.
    m_watermark.textMode = on;
    UpdateWatermarkUsability();
    // Only the button being switched on prepares its mark, and it does so before
    // on_watermarkChanged, which needs to know whether a text mark was rendered.
    if (on)
        GenTextMarkFile();
    on_watermarkChanged();
}

void DuZovuvAzazez::on_radioWatermarkPicToggled(bool on)
{
    m_watermark.textMode = !on;
    UpdateWatermarkUsability();
    if (on)
        PrepareImageMarkFile();
    on_watermarkChanged();
}

void DuZovuvAzazez::on_edtWatermarkTextEdited(const QString &text)
{
    m_watermark.text = text;
    GenTextMarkFile();
    on_watermarkChanged();
}

// Draws the text into a PNG file and then proposes a size for the mark through the spin boxes.
// False means the file could not be written. True does not promise a mark: with no text, no file
// name or empty bounds it is returned too, and m_textMarkRendered tells the difference.
bool DuZovuvAzazez::GenTextMarkFile()
{
    // Nothing to draw: the mark stays off until there is a text.
    m_textMarkRendered = false;
    if (m_watermark.text.isEmpty() || m_watermark.textMarkFile.isEmpty())
        return true;
    const QFontMetrics metrics(m_watermark.font);
    const QRect bounds = metrics.boundingRect(m_watermark.text);
    int w = bounds.width();
    int h = bounds.height();
    if (w <= 0 || h <= 0)
        return true;
    QImage picture(w, h, QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&picture);
        // A new QImage has undefined pixels. Source mode makes the transparent fill replace them;
        // blending a fully transparent colour over them would leave them as they were.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(picture.rect(), QBrush(QColor(0, 0, 0, 0)));
        painter.setFont(m_watermark.font);
        painter.setPen(m_watermark.color);
        painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter, m_watermark.text);
    }
    if (!picture.save(m_watermark.textMarkFile, "PNG")) {
        Log("Discwright", Scribbit::Error, "the text watermark cannot be written to %s",
            qUtf8Printable(m_watermark.textMarkFile));
        OvMessageBox::warning(
            this, tr("Watermark"),
            tr("The text watermark cannot be written to \"%1\".").arg(m_watermark.textMarkFile));
        return false;
    }
    // Set only once the file is written, so on_watermarkChanged cannot hand out a text mark whose
    // rendering failed.
    m_textMarkRendered = true;
    // The size stays as it is during a colour change, and also when the source size is unknown,
    // since there is then no frame to limit it by.
    if (m_keepWatermarkSize || m_sourceWidth <= 0 || m_sourceHeight <= 0)
        return true;
    // The output's pixels need not be square: the text keeps its look on the disc.
    const int a = m_output.aspectNumerator;
    const int b = m_output.aspectDenominator;
    if (a != 0 && b != 0 && m_output.width != 0 && m_output.height != 0) {
        // The width to height ratio of one output pixel. For 16:9 at 720x480 it is 7680 / 6480,
        // about 1.19, and a text 200 wide becomes 168. For 4:3 it is about 0.89, and a height of
        // 40 becomes 35. One side is always reduced, never enlarged.
        const double r = (double(a) * m_output.height) / (double(b) * m_output.width);
        if (r > 1)
            w = int(w / r);
        else
            h = int(h * r);
    }
    // Limited to the room right of and below the mark's position: at x 600 in a 720 wide source at
    // most 120 is left. The spin box handlers would refuse a larger value and put the old one
    // back.
    w = qMin(w, m_sourceWidth - m_record->watermark.x);
    h = qMin(h, m_sourceHeight - m_record->watermark.y);
    spinWatermarkWidth->setValue(w);
    spinWatermarkHeight->setValue(h);
    return true;
}

// Proposes a size for the chosen picture. No file is written, since the picture itself serves as
// the mark. False means it cannot be loaded; with no picture or no source size there is nothing to
// do, and the result is true.
bool DuZovuvAzazez::PrepareImageMarkFile()
{
    if (m_watermark.pictureFile.isEmpty() || m_sourceWidth <= 0 || m_sourceHeight <= 0)
        return true;
    const QImage picture(m_watermark.pictureFile);
    if (picture.isNull())
        return false;
    int w = qMin(picture.width(), m_sourceWidth - m_record->watermark.x);
    int h = qMin(picture.height(), m_sourceHeight - m_record->watermark.y);
    // A picture starts at no more than a quarter of the source on each side, and each side is
    // limited by itself: at 720x480 a 400x100 picture gets 180x100.
    w = qMin(w, m_sourceWidth / 4);
    h = qMin(h, m_sourceHeight / 4);
    spinWatermarkWidth->setValue(w);
    spinWatermarkHeight->setValue(h);
    return true;
}

// The record keeps the mark in source pixels; the preview needs its own scale. Fractions are cut
// off, so x 101 at scale 0.5 gives 50. The record stays untouched.
AVWaterMark DuZovuvAzazez::previewWatermark() const
{
    AVWaterMark mark = m_record->watermark;
    mark.x = int(mark.x * m_previewScaleX);
    mark.width = int(mark.width * m_previewScaleX);
    mark.y = int(mark.y * m_previewScaleY);
    mark.height = int(mark.height * m_previewScaleY);
    return mark;
}

// The common last step of the watermark handlers: it decides which mark file the record names, if
// any, and passes the result to the preview. Changes to m_watermark have to be made before the
// call.
void DuZovuvAzazez::on_watermarkChanged()
{
    if (watermarkApplies() && (!m_watermark.textMode || m_textMarkRendered)) {
        // The record gets a bare pointer into these bytes, so they are kept in a member and not in
        // a temporary. Whenever the array is replaced, the pointer must be set again, as the next
        // statement does.
        m_watermark.markFileUtf8 =
            (m_watermark.textMode ? m_watermark.textMarkFile : m_watermark.pictureFile).toUtf8();
        m_record->markFile = m_watermark.markFileUtf8.constData();
    } else {
        // A null file means no mark; the preview is given an empty name for it.
        m_record->markFile = nullptr;
    }
    if (m_preview) {
        AVWaterMark mark = previewWatermark();
        m_preview->SetWaterMark(&mark, m_record->markFile ? QString::fromUtf8(m_record->markFile)
                                                          : QString());
    }
}

// Accepts a position only if the whole mark stays inside the source: with width 100 in a 720 wide
// source, 620 passes and 621 does not.
void DuZovuvAzazez::on_spinWatermarkLeftChanged(int value)
{
    AVWaterMark &mark = m_record->watermark;
    if (value == mark.x)
        return;
    if (value + mark.width > m_sourceWidth) {
        // Putting the stored value back can call this handler again; the comparison at the top
        // then ends it.
        spinWatermarkLeft->setValue(mark.x);
        return;
    }
    // Stored before the video widget hears of it, so a repeat of the same value finds nothing to
    // do.
    mark.x = value;
    on_watermarkChanged();
    wdgOutVideo->onFocusLeftChanged(value);
}

void DuZovuvAzazez::on_spinWatermarkTopChanged(int value)
{
    AVWaterMark &mark = m_record->watermark;
    if (value == mark.y)
        return;
    // The vertical limit uses the stored height, so a tall mark has to be made smaller before it
    // can move further down.
    if (value + mark.height > m_sourceHeight) {
        spinWatermarkTop->setValue(mark.y);
        return;
    }
    mark.y = value;
    on_watermarkChanged();
    wdgOutVideo->onFocusTopChanged(value);
}

void DuZovuvAzazez::on_spinWatermarkWidthChanged(int value)
{
    AVWaterMark &mark = m_record->watermark;
    if (value == mark.width)
        return;
    // The same sum as for the left edge, seen from the other side: position and width limit each
    // other, and a width that does not fit returns to the stored one.
    if (mark.x + value > m_sourceWidth) {
        spinWatermarkWidth->setValue(mark.width);
        return;
    }
    mark.width = value;
    on_watermarkChanged();
    wdgOutVideo->onFocusWidthChanged(value);
}

void DuZovuvAzazez::on_spinWatermarkHeightChanged(int value)
{
    AVWaterMark &mark = m_record->watermark;
    if (value == mark.height)
        return;
    // Measured from the stored top: with y 400 in a 480 high source, 80 is the largest height.
    if (mark.y + value > m_sourceHeight) {
        spinWatermarkHeight->setValue(mark.height);
        return;
    }
    mark.height = value;
    on_watermarkChanged();
    wdgOutVideo->onFocusHeightChanged(value);
}

void DuZovuvAzazez::on_spinWatermarkTransparentChanged(int value)
{
    m_record->watermark.transparency = value;
    on_watermarkChanged();
}

void DuZovuvAzazez::onOutVideoFocusRectChanged(const QRect &rect)
{
    // All four at once: set one by one, a box could refuse a value the next one makes valid.
    AVWaterMark &mark = m_record->watermark;
    mark.x = rect.left();
    mark.y = rect.top();
    // QRect's right edge is the last column inside, hence the + 1: left 10 and right 109 make a
    // width of 100.
    mark.width = rect.right() - rect.left() + 1;
    mark.height = rect.bottom() - rect.top() + 1;
    for (QSpinBox *box :
         {spinWatermarkLeft, spinWatermarkTop, spinWatermarkWidth, spinWatermarkHeight}) {
        // The box stays silent while it is filled, so its handler does not run; the record already
        // holds all four values and is published once after the loop.
        const QSignalBlocker blocker(box);
        box->setValue(box == spinWatermarkLeft    ? mark.x
                      : box == spinWatermarkTop   ? mark.y
                      : box == spinWatermarkWidth ? mark.width
                                                  : mark.height);
    }
    on_watermarkChanged();
}

void DuZovuvAzazez::on_btnWatermarkTextFontClicked()
{
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, m_watermark.font, this, tr("Select watermark text font"));
    if (!ok)
        return;
    m_watermark.font = chosen;
    // A new font changes the extent of the text, so unlike a new colour it also proposes a new
    // size.
    GenTextMarkFile();
    on_watermarkChanged();
}

void DuZovuvAzazez::on_btnWatermarkTextColorClicked()
{
    OvColorDialog dialog(this, m_watermark.color);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    // rgb() leaves the alpha out, so a choice that differs only in opacity counts as no change.
    // This fits the colour stored below, which is always opaque.
    if (!chosen.isValid() || chosen.rgb() == m_watermark.color.rgb())
        return;
    m_watermark.color = QColor(chosen.red(), chosen.green(), chosen.blue(), 255);
    // A new colour keeps the mark's size.
    m_keepWatermarkSize = true;
    GenTextMarkFile();
    on_watermarkChanged();
    m_keepWatermarkSize = false;
}

// Builds the filter text for the file dialog, with sections such as "PNG Images (*.png)" joined by
// two semicolons.
QString DuZovuvAzazez::pictureFilter()
{
    struct Entry
    {
        const char *name;
        QStringList patterns;
    };
    const Entry entries[] = {
        {QT_TR_NOOP("All Supported Images"),
         {"jpg", "jpeg", "jp2", "j2k", "png", "bmp", "gif", "tif", "tga"}},
        {QT_TR_NOOP("JPEG Images"), {"jpg", "jpeg", "jp2", "j2k"}},
        {QT_TR_NOOP("PNG Images"), {"png"}},
        {QT_TR_NOOP("BMP Images"), {"bmp"}},
        {QT_TR_NOOP("GIF Images"), {"gif"}},
        {QT_TR_NOOP("TIF Images"), {"tif"}},
        {QT_TR_NOOP("TGA Images"), {"tga"}},
    };
    // Only what this Qt can read is offered: a picture it cannot load would give no mark.
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList sections;
    for (const Entry &entry : entries) {
        QStringList patterns;
        for (const QString &suffix : entry.patterns) {
            // Qt lists its formats in lower case, which is how the suffixes in the table must be
            // written to match.
            if (readable.contains(suffix.toLatin1()))
                patterns << QStringLiteral("*.") + suffix;
        }
        // A kind of picture with no readable suffix is left out, so no section has an empty
        // pattern list.
        if (!patterns.isEmpty())
            sections << tr(entry.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(';')) +
                            QLatin1Char(')');
    }
    return sections.join(QStringLiteral(";;"));
}

void DuZovuvAzazez::on_btnWatermarkPicSelClicked()
{
    const QString file = OvFileDialog::getOpenFileName(this, tr("Select Picture"),
                                                       m_watermark.pictureFile, pictureFilter());
    if (file.isEmpty())
        return;
    // Tried before anything is stored, so an unreadable choice leaves the previous picture in use.
    if (QImage(file).isNull()) {
        OvMessageBox::warning(this, tr("Watermark"),
                              tr("The picture \"%1\" cannot be read.").arg(file));
        return;
    }
    // PrepareImageMarkFile loads the picture from this member, so it has to be set first.
    m_watermark.pictureFile = file;
    edtWatermarkPic->setText(file);
    PrepareImageMarkFile();
    on_watermarkChanged();
}

void DuZovuvAzazez::on_watermarkReset()
{
    chkWatermarkEnable->setChecked(false);
    // The copy returns to text mode: the text button shows it.
    radioWatermarkText->setChecked(true);
    edtWatermarkText->clear();
    edtWatermarkPic->clear();
    for (QSpinBox *box :
         {spinWatermarkLeft, spinWatermarkTop, spinWatermarkWidth, spinWatermarkHeight})
        box->setValue(0);
    spinWatermarkTransparent->setValue(50);
    // The copy is reset directly as well: a widget that already shows its default emits nothing,
    // and QLineEdit does not emit textEdited when it is cleared from code.
    m_watermark.enabled = false;
    m_watermark.textMode = true;
    m_watermark.text.clear();
    m_watermark.font = QFont(QStringLiteral("Arial"), 20, QFont::Bold);
    m_watermark.color = QColor(255, 255, 255, 255);
    m_watermark.pictureFile.clear();
    m_textMarkRendered = false;
    // Called once the copy is complete. With text mode on and no text rendered, the record's mark
    // file becomes null.
    on_watermarkChanged();
}
