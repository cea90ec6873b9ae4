#pragma once
// The amplitude-frequency window lives with the response subsystem.
#include "response/ui/amp_freq_dlg.h"
