#include "porticowindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 280;

QLabel *richLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(text);
    return label;
}

} // namespace

PorticoWindow::PorticoWindow(const PorticoTexts &texts, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_texts(texts)
{
    setObjectName(QStringLiteral("portico"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Right-to-left languages lay the texts out from the right.
    if (!texts.language.isEmpty())
        setLayoutDirection(QLocale(texts.language).textDirection());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 120, 28, 18);
    column->setSpacing(6);
    QLabel *version = richLabel(m_texts.version, this);
    version->setObjectName(QStringLiteral("version"));
    column->addWidget(version);
    column->addStretch();
    m_messageLabel = richLabel(m_texts.messages.value(0), this);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    column->addWidget(m_messageLabel);
    QLabel *notice = richLabel(m_texts.notice, this);
    notice->setObjectName(QStringLiteral("notice"));
    QFont small = notice->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    notice->setFont(small);
    column->addWidget(notice);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect box(QPoint(), size());
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
}

QString PorticoWindow::currentMessage() const
{
    return m_texts.messages.value(m_message);
}

void PorticoWindow::showNextMessage()
{
    if (m_message + 1 >= m_texts.messages.size())
        return;
    ++m_message;
    m_messageLabel->setText(currentMessage());
}

void PorticoWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, height());
    background.setColorAt(0, QColor(24, 46, 84));
    background.setColorAt(1, QColor(9, 18, 36));
    painter.fillRect(rect(), background);

    // A disc, drawn rather than shipped as a picture.
    const QPointF centre(width() - 92, 86);
    QRadialGradient disc(centre, 64);
    disc.setColorAt(0, QColor(235, 240, 248));
    disc.setColorAt(0.7, QColor(160, 180, 210));
    disc.setColorAt(1, QColor(110, 130, 170));
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(centre, 64, 64);
    painter.setBrush(QColor(24, 46, 84));
    painter.drawEllipse(centre, 12, 12);

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.4);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QRect(28, 40, width() - 200, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Discwright"));
    painter.setPen(QColor(255, 159, 28));
    painter.drawRect(0, height() - 4, width(), 4);
}
