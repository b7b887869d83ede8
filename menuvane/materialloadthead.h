#pragma once

#include "menuvane_global.h"

#include <QThread>

class CListWidget;

//! Tells a material list that it is time to fill itself. run() only emits one signal; the
//! receivers fill the lists on the GUI thread (queued delivery).
class MENUVANE_EXPORT MaterialLoadThead : public QThread
{
    Q_OBJECT

public:
    enum Mode { TemplatePreviews = 0, Frames = 1, Buttons = 2 };

    explicit MaterialLoadThead(QObject *parent = nullptr);
    ~MaterialLoadThead() override;

    void setMode(int mode, int buttonKind);
    void setListWidget(CListWidget *list);

    //! Stops and deletes a loader; waits for it first, since deleting a running QThread aborts.
    static void dispose(QThread *loader);

signals:
    void FramesToListWidget();
    void ButtonsChanged(int kind);
    void AddItemsToListWidget(CListWidget *list);

protected:
    void run() override;

private:
    CListWidget *m_list = nullptr;
    int m_mode = TemplatePreviews;
    int m_buttonKind = 0;
};
