/*
 * Defines shared start-up state whose initial values lead to no save offer.
 */
#include "app/settings.h"

namespace veskarin {

int g_nSettingsSource = SRC_ARGS_OR_DIALOG;
bool g_bSettingsFromDialog = false;
char g_szStartDSN[64] = {};

}  // namespace veskarin
