#pragma once

// Small template folders written by the tests: config.xml text plus pictures drawn with Qt.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace MenuFixture {

inline bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

inline bool writePicture(const QString &path, int width, int height, const QColor &color)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(color);
    return picture.save(path);
}

//! A Title element of a grid layout: slot k of a template with columns per row.
inline QString titleElement(const QRect &frame, const QRect &video, const QRect &text)
{
    return QString(
               "<Title name=\"frame.png\" highlight=\"frame_h.png\" selected=\"frame_s.png\" "
               "x=\"%1\" y=\"%2\" w=\"%3\" h=\"%4\" v_x=\"%5\" v_y=\"%6\" v_w=\"%7\" v_h=\"%8\">"
               "<Text x=\"%9\" y=\"%10\" w=\"%11\" h=\"%12\" font=\"Arial\" fontsize=\"12\" "
               "bold=\"false\" italic=\"false\" color=\"255,255,255\"/></Title>")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(video.x())
        .arg(video.y())
        .arg(video.width())
        .arg(video.height())
        .arg(text.x())
        .arg(text.y())
        .arg(text.width())
        .arg(text.height());
}

inline QString buttonElement(const QString &name, const QRect &rect)
{
    return QString("<Button name=\"%1\" highlight=\"\" selected=\"\" x=\"%2\" y=\"%3\" w=\"%4\" "
                   "h=\"%5\"/>")
        .arg(name)
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

//! The frame rect of slot k in the fixtures' grid: 3 columns of 160 x 120 frames.
inline QRect gridFrame(int slot)
{
    return QRect(40 + (slot % 3) * 220, 60 + (slot / 3) * 170, 160, 120);
}

inline QRect gridText(int slot)
{
    const QRect frame = gridFrame(slot);
    return QRect(frame.x(), frame.bottom() + 6, frame.width(), 24);
}

//! The five navigation buttons of the fixtures, 60 x 40 each along the bottom.
inline QRect buttonRect(const QString &name)
{
    const QStringList order{"btn_first.png", "btn_prior.png", "btn_play.png", "btn_next.png",
                            "btn_last.png"};
    return QRect(120 + order.indexOf(name) * 100, 500, 60, 40);
}

//! A config.xml with titles slotCount in both aspect sections, background of the given size.
inline QByteArray
gridConfig(int titles, int width = 720, int height = 576, const QString &caption = "Holiday")
{
    QString section;
    for (const char *aspect : {"Resoulution_4_3", "Resoulution_16_9"}) {
        section += QString("<%1 preview=\"bg.png\"><Background file=\"bg.png\" w=\"%2\" h=\"%3\"/>"
                           "<Caption x=\"200\" y=\"10\" w=\"320\" h=\"40\" font=\"Arial\" "
                           "fontsize=\"24\" bold=\"true\" italic=\"false\" name=\"%4\" "
                           "color=\"255,255,0\"/><Titles>")
                       .arg(aspect)
                       .arg(width)
                       .arg(height)
                       .arg(caption);
        for (int k = 0; k < titles; ++k)
            section += titleElement(gridFrame(k), QRect(10, 10, 140, 100), gridText(k));
        section += "</Titles><Navigation_buttons>";
        for (const char *name :
             {"btn_play.png", "btn_prior.png", "btn_next.png", "btn_first.png", "btn_last.png"})
            section += buttonElement(name, buttonRect(name));
        section += QString("</Navigation_buttons></%1>").arg(aspect);
    }
    return QString("<Template name=\"Grid%1\">%2</Template>").arg(titles).arg(section).toUtf8();
}

//! Writes a template folder with config and the pictures gridConfig names.
inline bool writeTemplate(const QString &folder, const QByteArray &config)
{
    QDir().mkpath(folder);
    bool ok = writeText(folder + "/config.xml", config);
    ok = ok && writePicture(folder + "/bg.png", 72, 58, QColor(20, 60, 120));
    ok = ok && writePicture(folder + "/frame.png", 16, 12, QColor(250, 250, 250));
    ok = ok && writePicture(folder + "/frame_h.png", 16, 12, QColor(250, 0, 0));
    ok = ok && writePicture(folder + "/frame_s.png", 16, 12, QColor(0, 250, 0));
    for (const char *name :
         {"btn_play.png", "btn_prior.png", "btn_next.png", "btn_first.png", "btn_last.png"})
        ok = ok && writePicture(folder + "/" + name, 6, 4, QColor(200, 120, 0));
    return ok;
}

} // namespace MenuFixture
