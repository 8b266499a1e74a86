// What front ends other than the command line (the Python module, the web page) share with the program: the
// kernel's state for one run, a stream gathered in memory, and the data mode run in memory with settings given as
// values.
#pragma once

#include <stdio.h>  // open_memstream

#include <cstdlib>
#include <new>
#include <string>

#include "eingabe.h"
#include "kernzustand.h"

namespace zendrak {

// A stream whose output is gathered in memory.
class Textstrom {
 public:
  Textstrom() : datei_(open_memstream(&daten_, &groesse_)) {
    if (datei_ == nullptr) throw std::bad_alloc();
  }
  ~Textstrom() {
    std::fclose(datei_);
    std::free(daten_);
  }
  Textstrom(const Textstrom &) = delete;
  Textstrom &operator=(const Textstrom &) = delete;

  std::FILE *datei() const { return datei_; }
  std::string text() {
    if (std::fflush(datei_) != 0) throw std::bad_alloc();
    return std::string(daten_, groesse_);
  }

 private:
  char *daten_ = nullptr;
  std::size_t groesse_ = 0;
  std::FILE *datei_;
};

struct Datenauftrag {
  Einstellungen einstellungen;  // scale, loading, reserve, --mz, --isotope, the report's order, concentration, Mmt
  bool amid = false;            // option n
  bool acetyl = false;          // option e
  bool formel = false;          // --formula
  bool csv = false;             // --csv rather than --json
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

// Runs the data mode as zendrak --json (or --csv) [-m FILE] with these settings would: the same document, byte for
// byte.
// Sets the kernel's state it needs and leaves pflag and the Cys choice as it found them.
Datenantwort daten_dokument(const Datenauftrag &auftrag);

}  // namespace zendrak
