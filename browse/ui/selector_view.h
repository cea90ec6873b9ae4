#pragma once
// Selectors shown in a dialog's combo boxes and list boxes: the one place where a selector's
// value meets its control.

#include "browse/selector.h"
#include "platform/dialog.h"

namespace veskarin {

// Puts the entries of `selector` into the control `id`, in their order, and selects its entry.
void ShowSelector(Dialog& dialog, int id, const Selector& selector);

// Selects the entry of `selector` the control `id` has selected (the operator's choice).
void ReadSelection(const Dialog& dialog, int id, Selector& selector);

}  // namespace veskarin
