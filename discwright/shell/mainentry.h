#pragma once

#include "discwright_global.h"

//! The application: start-up, the main window and its event loop; the result is the exit code.
extern "C" DISCWRIGHT_EXPORT int main_entry(int argc, char *argv[]);
