// Differential fuzzing of the kernel's short way for plain peptide notation against its general scans: any
// difference in a double's bits, a sum formula, an end position or a diagnostic is a fault; the same for the one
// pass over a peptide that the data mode takes. The same bytes also make a batch file whose table must be the
// same bytes with the short ways and without them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "abruf.h"
#include "wege.h"

namespace {

void tabellen_vergleichen(const std::string &inhalt, std::size_t schalter) {
  zendrak::Datenauftrag auftrag;
  auftrag.csv = true;
  auftrag.stapel = true;
  auftrag.text = inhalt;
  auftrag.amid = (schalter & 1) != 0;  // the end groups a bare chain first takes
  auftrag.acetyl = (schalter & 2) != 0;
  kurze_wege_schalten(1);
  const zendrak::Datenantwort kurz = zendrak::daten_dokument(auftrag);
  kurze_wege_schalten(0);
  const zendrak::Datenantwort lang = zendrak::daten_dokument(auftrag);
  kurze_wege_schalten(1);
  if (kurz.status != lang.status || kurz.dokument != lang.dokument || kurz.meldungen != lang.meldungen) {
    std::fprintf(stderr, "the two ways differ for the batch\n%s\n---\n%s\n---\n%s\n", inhalt.c_str(),
                 kurz.dokument.c_str(), lang.dokument.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
  if (groesse > 600) return 0;  // the short way takes at most 511 characters; a little beyond is enough
  const std::string bytes(reinterpret_cast<const char *>(daten), groesse);
  const std::string text = bytes.substr(0, bytes.find('\0'));
  if (wege::auswerten(text, true) != wege::auswerten(text, false)) {
    std::fprintf(stderr, "the two ways differ for \"%s\"\n", text.c_str());
    std::abort();
  }
  wege::peptidwerte_pruefen(text);
  tabellen_vergleichen(bytes, groesse);
  return 0;
}
