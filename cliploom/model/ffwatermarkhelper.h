#pragma once

#include "cliploom_global.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

//! Crop settings of a source, edited in place by the video editor.
struct CLIPLOOM_EXPORT FfCropHelper
{
    bool keepAspectRatio = true;
    int aspectRatioMode = 0;
};

//! Watermark settings of a source. markFileUtf8 owns the bytes the input record's markFile
//! points at: whoever changes it must point markFile at it again.
struct CLIPLOOM_EXPORT FfWatermarkHelper
{
    bool enabled = false;
    bool textMode = false;
    QString text;
    QFont font;
    QColor color;
    QString textMarkFile; // temporary PNG holding the rendered text
    QString pictureFile;
    QByteArray markFileUtf8;
    double relX = 0.0; // the rectangle as fractions of the frame
    double relY = 0.0;
    double relWidth = 0.0;
    double relHeight = 0.0;

    //! Makes a temporary "<temp>/XXXXXX.png" for the text mark when there is none yet; false when
    //! the file cannot be made.
    bool createTextMarkFile();
    void removeTextMarkFile();
    //! Gives this record its own copy of other's text-mark file; nothing when other has none.
    bool copyTextMarkFile(const FfWatermarkHelper &other);
};
