#pragma once
// Where the settings of the start-up connection came from, for the save-settings offer at
// exit.  The settings files themselves are settings/connection_settings.h.

#include "settings/connection_settings.h"

namespace veskarin {

// Where the settings of the start-up connection came from.
enum SettingsSource : int {
    SRC_ARGS_OR_DIALOG = 0,  // command line or connection dialog
    SRC_LOCAL_FILE = 1,      // Veskarin.ini
    SRC_SYSTEM_FILE = 2,     // KVQ.ini
};

extern int g_nSettingsSource;
// The start-up asked for the settings in the connection dialog: whatever connection the user
// then makes, from that dialog or from the menu, is offered for keeping at exit.
extern bool g_bSettingsFromDialog;
// The data source name of the start-up connection (at most 63 characters).
extern char g_szStartDSN[64];

}  // namespace veskarin
