#pragma once
// The process's own command line.

namespace veskarin {

// Overwrites the value of every "password=" argument (letter case ignored) with "x"s, so
// that the process list shows it no longer than the start takes.  Read the arguments first.
void WipePasswordArguments(int argc, char** argv);

}  // namespace veskarin
