// The two flows of a run: the text mode, and the data mode (--json, --csv).
#pragma once

#include "eingabe.h"

namespace zendrak {

// The text mode: the first text, the formula loop, and the consumption report. Returns the exit status.
int textlauf(Lauf &l, const Aufruf &a);

// The data mode: every text a result, written as a JSON document or a CSV table. Returns the exit status.
int datenlauf(Lauf &l, const Aufruf &a);

}  // namespace zendrak
