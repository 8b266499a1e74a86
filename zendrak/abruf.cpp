// The data mode run in memory, for front ends other than the command line.
#include "abruf.h"

#include <stdio.h>  // fmemopen

#include <stdexcept>

#include "ablauf.h"

namespace zendrak {
namespace {

// A stream that reads the text. Some C libraries refuse an empty memory stream: an empty text then gets an empty
// temporary file.
Datei lesestrom(std::string &text) {
  Datei datei(fmemopen(text.data(), text.size(), "r"));
  if (datei == nullptr && text.empty()) datei.reset(std::tmpfile());
  if (datei == nullptr) throw std::runtime_error("kein Datenstrom fuer die Eingabe");
  return datei;
}

}  // namespace

Datenantwort daten_dokument(const Datenauftrag &auftrag) {
  std::string keine_eingabe = " ";  // standard input: no word in it, as at the end of a file
  const Datei ein = lesestrom(keine_eingabe);
  Textstrom aus;
  Textstrom fehl;
  std::string inhalt = auftrag.stapel ? auftrag.text : std::string();

  Datenantwort antwort;
  {
    const Kernzustand kern(0, MGKERN_CYS_TRT);
    Lauf l(ein.get(), aus.datei(), fehl.datei());
    Einstellungen &e = l.einstellungen;
    e = auftrag.einstellungen;
    l.amidflag = auftrag.amid ? 1 : 0;
    l.acetylflag = auftrag.acetyl ? 1 : 0;
    Aufruf a;
    a.json = !auftrag.csv;
    a.csv = auftrag.csv;
    a.formel = auftrag.formel;
    a.nicht_optionen = 1;
    a.erstes = auftrag.text.c_str();
    if (auftrag.stapel) {
      e.stapel = true;
      a.erstes = auftrag.stapelname.c_str();
      l.stapel.oeffnen(lesestrom(inhalt).release());
    }
    antwort.status = datenlauf(l, a);
    l.stapel.schliessen();
  }
  antwort.dokument = aus.text();
  antwort.meldungen = fehl.text();
  return antwort;
}

}  // namespace zendrak
