/*
 * Takes a work folder and neither reads nor changes it.
 */
#include "streamsel.h"

void Streamsel::SetAVSWorkDir(QString &dir)
{
    Q_UNUSED(dir);
}
