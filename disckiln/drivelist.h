#pragma once

// The drive list: the system's optical drives (and the configured pseudo-drives) merged
// with the engine's writers, and what changed between two scans.

#include "callbackinterface.h"
#include "dvddevice.h"

#include <list>
#include <string>

//! Fills the system list from the block devices; 0 done, 1 failed.
int queryCdromDrives();
//! Rebuilds the current list: system drives that are not writers, then the writers.
void enumerateDevices();
//! Finds what changed against the snapshot (reasons 1-4); always refreshes the snapshot.
bool classifyDeviceChange(int &reason, std::string &drive);
//! Sets `drive` to the first device of `candidates` that `known` lacks; leaves it otherwise.
void findMissingDrive(const std::list<dvd_device> &known,
                      const std::list<dvd_device> &candidates,
                      std::string &drive);
//! Rescans and reports a change to the link's callback.
void rescanDevices(EngineLink *link);

const std::list<dvd_device> &currentDevices();
//! The snapshot becomes a copy of the current list.
void takeSnapshot();
