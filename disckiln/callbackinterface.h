#pragma once

#include "disckiln_global.h"
#include "dvddevice.h"

#include <QtPlugin>

#include <list>
#include <string>

struct DVDAUTHORPARAMS;

//! One entry of the write-speed list: the engine's value and the text shown for it.
struct SpeedData
{
    int speed = 0; //!< engine speed value in kB/s; 0xFFFF for "Max"
    std::string label;
};

//! The burner's side of the engine's events; Disckiln implements it.
class DISCKILN_EXPORT CallBackInterface
{
public:
    virtual void
    callback_deviceChanged(const std::list<dvd_device> &devices, int reason, std::string drive) = 0;
    virtual void callback_acceptDisc() = 0;
    virtual void callback_rejectDisc(bool rejected) = 0;
    virtual void callback_mediaSize(unsigned long long bytes) = 0;
    virtual void callback_readyToWrite(bool mustBlank) = 0;
    virtual void callback_progressChanged(int type, int progress) = 0;
    virtual void callback_finished(int status) = 0;
    virtual void callback_writeSpeed(const std::list<SpeedData *> &speeds) = 0;
    //! A job (write or blank) ended in failure; `message` says why.
    virtual void callback_failed(const std::string &message) = 0;

protected:
    ~CallBackInterface() = default;
};

#define CallBackInterface_iid "org.discwright.Disckiln.CallBackInterface"
Q_DECLARE_INTERFACE(CallBackInterface, CallBackInterface_iid)

//! What the engine side knows of a burner: its last job record and its event sink.
struct EngineLink
{
    DVDAUTHORPARAMS *params = nullptr;
    CallBackInterface *callback = nullptr;
};
