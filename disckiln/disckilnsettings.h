#pragma once

// Settings keys and parameters of the burner, with the readers that combine a setting
// with its environment override.

#include <QString>
#include <QStringList>

namespace DisckilnSettings {

//! File name of the burn engine library; default: libhwe_engine.so in the installed lib folder.
constexpr char kEngineLibraryKey[] = "Burner/EngineLibrary";
//! Test pseudo-drives, ';'-separated "stdio:/path/file[?capacity=..&speeds=..&name=..]".
constexpr char kPseudoDrivesKey[] = "Burner/PseudoDrives";
//! The image maker program; empty looks beside the application, then in PATH.
constexpr char kGenisoimageKey[] = "Burner/Genisoimage";

//! Environment overrides, for tests.
constexpr char kEngineLibraryEnv[] = "DISCWRIGHT_HWE_ENGINE";
constexpr char kPseudoDrivesEnv[] = "DISCWRIGHT_PSEUDO_DRIVES";
//! Where optical drives are listed (default /sys/block).
constexpr char kSysBlockEnv[] = "DISCWRIGHT_SYS_BLOCK";

constexpr char kEngineFileName[] = "libhwe_engine.so";
constexpr char kDefaultSysBlock[] = "/sys/block";

QString engineLibraryPath();
QString pseudoDrives();
//! The device addresses of the configured pseudo-drives.
QStringList pseudoDriveAddresses();
QString genisoimagePath();
QString sysBlockDir();

} // namespace DisckilnSettings
