#pragma once

// Template, frame-set and button-set folders for the menu editor's tests, with pictures drawn
// by Qt, written under a resource root of the test's own.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace EditorFixture {

inline bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

inline bool
writeBackground(const QString &path, const QSize &size, const QColor &top, const QColor &bottom)
{
    QImage picture(size, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint(size.width() * (i + 1) / 7, size.height() * (i % 3 + 1) / 4),
                            size.width() / 12, size.width() / 12);
    painter.end();
    return picture.save(path);
}

//! A frame picture: a coloured border around a transparent window.
inline bool writeFrame(const QString &path, const QSize &size, const QColor &color)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath border;
    border.addRoundedRect(QRectF(picture.rect()), 12, 12);
    QPainterPath window;
    window.addRect(
        QRectF(size.width() * 0.1, size.height() * 0.1, size.width() * 0.8, size.height() * 0.8));
    painter.fillPath(border.subtracted(window), color);
    painter.end();
    return picture.save(path);
}

//! A button picture: a filled circle with an arrow of the button's meaning.
inline bool writeButton(const QString &path, const QSize &size, const QColor &color, int type)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(picture.rect().adjusted(1, 1, -1, -1));
    painter.setBrush(Qt::white);
    const double w = size.width(), h = size.height();
    QPolygonF arrow;
    const bool left = type == 5 || type == 6;
    if (type == 7) {
        arrow << QPointF(w * 0.38, h * 0.25) << QPointF(w * 0.72, h * 0.5)
              << QPointF(w * 0.38, h * 0.75);
    } else if (left) {
        arrow << QPointF(w * 0.65, h * 0.25) << QPointF(w * 0.3, h * 0.5)
              << QPointF(w * 0.65, h * 0.75);
    } else {
        arrow << QPointF(w * 0.35, h * 0.25) << QPointF(w * 0.7, h * 0.5)
              << QPointF(w * 0.35, h * 0.75);
    }
    painter.drawPolygon(arrow);
    if (type == 5)
        painter.drawRect(QRectF(w * 0.25, h * 0.25, w * 0.06, h * 0.5));
    if (type == 9)
        painter.drawRect(QRectF(w * 0.69, h * 0.25, w * 0.06, h * 0.5));
    painter.end();
    return picture.save(path);
}

inline const QStringList &buttonNames()
{
    static const QStringList names{"btn_first.png", "btn_prior.png", "btn_play.png", "btn_next.png",
                                   "btn_last.png"};
    return names;
}

struct TemplateLook
{
    QString name = "Cat";
    QColor top = QColor(30, 70, 140);
    QColor bottom = QColor(10, 20, 50);
    QColor frame = QColor(240, 190, 60);
    QColor button = QColor(200, 80, 40);
    QString caption = "My Holiday";
    int columns = 2;
    int rows = 2;
};

//! The frame rect of slot k: a grid of 200 x 150 frames on a 720 x 576 background.
inline QRect frameRect(const TemplateLook &look, int slot)
{
    const int gapX = (720 - look.columns * 200) / (look.columns + 1);
    return QRect(gapX + (slot % look.columns) * (200 + gapX), 100 + (slot / look.columns) * 200,
                 200, 150);
}

inline QRect buttonRect(int type)
{
    return QRect(180 + (type - 5) * 80, 500, 48, 48);
}

inline QByteArray templateConfig(const TemplateLook &look)
{
    QString sections;
    for (const char *aspect : {"Resoulution_4_3", "Resoulution_16_9"}) {
        sections += QString("<%1 preview=\"preview.png\">"
                            "<Background file=\"bg.png\" w=\"720\" h=\"576\"/>"
                            "<Caption x=\"160\" y=\"24\" w=\"400\" h=\"50\" font=\"DejaVu Sans\" "
                            "fontsize=\"28\" bold=\"true\" italic=\"false\" name=\"%2\" "
                            "color=\"255,255,255\"/><Titles>")
                        .arg(aspect, look.caption);
        for (int k = 0; k < look.columns * look.rows; ++k) {
            const QRect frame = frameRect(look, k);
            sections += QString("<Title name=\"frame.png\" highlight=\"frame_h.png\" "
                                "selected=\"frame_s.png\" x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" "
                                "v_x=\"20\" v_y=\"15\" v_w=\"160\" v_h=\"120\">"
                                "<Text x=\"%1\" y=\"%5\" w=\"200\" h=\"30\" font=\"DejaVu Sans\" "
                                "fontsize=\"16\" bold=\"false\" italic=\"false\" "
                                "color=\"255,230,120\"/></Title>")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(frame.bottom() + 6);
        }
        sections += "</Titles><Navigation_buttons>";
        for (int type = 5; type <= 9; ++type) {
            const QRect rect = buttonRect(type);
            sections += QString("<Button name=\"%1\" highlight=\"%1\" selected=\"%1\" x=\"%2\" "
                                "y=\"%3\" w=\"%4\" h=\"%5\"/>")
                            .arg(buttonNames().at(type - 5))
                            .arg(rect.x())
                            .arg(rect.y())
                            .arg(rect.width())
                            .arg(rect.height());
        }
        sections += QString("</Navigation_buttons></%1>").arg(aspect);
    }
    return QString("<Template name=\"%1\"><Frame_org_rect w=\"200\" h=\"150\" v_x=\"20\" "
                   "v_y=\"15\" v_w=\"160\" v_h=\"120\"/>%2</Template>")
        .arg(look.name, sections)
        .toUtf8();
}

inline bool writeTemplate(const QString &folder, const TemplateLook &look)
{
    bool ok = writeText(folder + "/config.xml", templateConfig(look));
    ok = ok && writeBackground(folder + "/bg.png", QSize(720, 576), look.top, look.bottom);
    ok = ok && writeBackground(folder + "/preview.png", QSize(80, 60), look.top, look.bottom);
    ok = ok && writeFrame(folder + "/frame.png", QSize(200, 150), look.frame);
    ok = ok && writeFrame(folder + "/frame_h.png", QSize(200, 150), Qt::red);
    ok = ok && writeFrame(folder + "/frame_s.png", QSize(200, 150), Qt::green);
    for (int type = 5; type <= 9; ++type)
        ok = ok && writeButton(folder + "/" + buttonNames().at(type - 5), QSize(48, 48),
                               look.button, type);
    ok = ok && writeButton(folder + "/btn_preview.png", QSize(48, 48), look.button, 7);
    return ok;
}

//! A frame set with two frames.
inline bool writeFrameSet(const QString &folder)
{
    QDir().mkpath(folder);
    bool ok = writeFrame(folder + "/wood.png", QSize(100, 80), QColor(140, 90, 40));
    ok = ok && writeFrame(folder + "/silver.png", QSize(120, 90), QColor(200, 200, 210));
    ok = ok && writeText(folder + "/config.xml",
                         "<FrameSet><Frame name=\"wood.png\" highlight=\"wood.png\" "
                         "selected=\"wood.png\" w=\"100\" h=\"80\" v_x=\"10\" v_y=\"8\" "
                         "v_w=\"80\" v_h=\"64\"/><Frame name=\"silver.png\" w=\"120\" h=\"90\" "
                         "v_x=\"12\" v_y=\"9\" v_w=\"96\" v_h=\"72\"/></FrameSet>");
    return ok;
}

//! A button set with two Play buttons and one of each other kind.
inline bool writeButtonSet(const QString &folder)
{
    QDir().mkpath(folder);
    bool ok = true;
    QString config = "<ButtonSet>";
    const char *groups[] = {"Button_First", "Button_Prior", "Button_Play", "Button_Next",
                            "Button_Last"};
    for (int type = 5; type <= 9; ++type) {
        const int count = type == 7 ? 2 : 1;
        config += QString("<%1>").arg(groups[type - 5]);
        for (int i = 0; i < count; ++i) {
            const QString name = QString("set_%1_%2.png").arg(type).arg(i);
            ok = ok && writeButton(folder + "/" + name, QSize(40, 40), QColor(40, 160, 90), type);
            config += QString("<Button name=\"%1\" highlight=\"%1\" selected=\"%1\"/>").arg(name);
        }
        config += QString("</%1>").arg(groups[type - 5]);
    }
    config += "</ButtonSet>";
    return ok && writeText(folder + "/config.xml", config.toUtf8());
}

//! Packs a folder's files into an .rcc package with Qt's resource compiler.
inline bool packFolder(const QString &folder, const QString &package, const QString &rcc)
{
    QString qrc = "<RCC><qresource prefix=\"/\">";
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        qrc += QString("<file>%1</file>").arg(file);
    qrc += "</qresource></RCC>";
    if (!writeText(folder + "/package.qrc", qrc.toUtf8()))
        return false;
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(rcc, {"-binary", "package.qrc", "-o", package});
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

} // namespace EditorFixture
