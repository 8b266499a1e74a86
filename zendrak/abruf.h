// The data mode for front ends other than the command line (the Python module, a web page): the document that
// zendrak --json writes, computed in memory from settings given as values.
#pragma once

#include <string>

#include "zendrak.h"

namespace zendrak {

struct Datenauftrag {
  Einstellungen einstellungen;  // scale, loading, reserve, --mz, --isotope; of argflag, the letters R, C and L
  bool amid = false;            // option n
  bool acetyl = false;          // option e
  bool formel = false;          // --formula
  // The first text; with stapel, the content of a batch file instead (its lines, each ended by '\n').
  std::string text;
  bool stapel = false;
  std::string stapelname = "Peptidliste";  // the batch file's name in messages
};

struct Datenantwort {
  int status = 0;         // the program's exit status: 0, 3 (a text with an error), 1 or 2 (no document)
  std::string dokument;   // what it writes on standard output
  std::string meldungen;  // what it writes on standard error
};

// Runs the data mode as zendrak --json [-m FILE] with these settings would: the same document, byte for byte.
// Sets the kernel's state it needs and leaves pflag and the Cys choice as it found them.
Datenantwort json_dokument(const Datenauftrag &auftrag);

}  // namespace zendrak
