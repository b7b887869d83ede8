#pragma once

#include "generateitem.h"

class CDVDPgc;

//! Produces the finished VOB of one menu page: the page picture converted into video for the
//! menu's loop duration, its background music converted when it has one, both multiplexed with
//! mplex, then the button highlights added with spumux. Each step weighs the same.
class VOBSMITH_EXPORT CGenerateMenu : public CDVDItemGenerate
{
    Q_OBJECT
public:
    CGenerateMenu(QObject *parent, QObject *owner);

    void setMenu(CDVDPgc *pgc, int index);
    void start() override;

    int total() const { return m_nTotal; }

private slots:
    void onFinished(int kind) override;
    void onProgressChanged(int progress);

private:
    bool hasMusic() const;
    void startConversion(bool audio);

    CDVDPgc *m_pPgc = nullptr;
    int m_nIndex = 0;
    int m_nTotal = 0;
    int m_nDone = 0;
};
