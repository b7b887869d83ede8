#pragma once

#include "disckiln_global.h"

#include <QString>

#include <cstdint>
#include <string>

//! One optical drive, or one test pseudo-drive, as the drive list shows it.
struct dvd_device
{
    std::string drive; //!< device address: "/dev/sr0", or "stdio:/path" for a pseudo-drive
    uint64_t size = 0; //!< bytes of the medium in it; 0 when none is known
    std::string name;  //!< the drive's name; for an engine writer the engine's name for it
    int index = -1;    //!< engine writer number, -1 when the engine cannot write with it
};

//! Orders drives by address, ignoring letter case.
DISCKILN_EXPORT bool driveLessThan(const dvd_device &a, const dvd_device &b);

//! The text that shows a drive to the user: its name and its address.
DISCKILN_EXPORT QString driveDisplayText(const dvd_device &device);
