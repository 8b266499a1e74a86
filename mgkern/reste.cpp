// One-letter and three-letter residue codes, the residue formula switch pflag and the Cys choice.
#include <cstring>

#include "tabellen.h"

using namespace mgkern;

namespace mgkern {
int cys_gruppe = MGKERN_CYS_TRT;
}

extern "C" {

int pflag = 0;

// Maps a capital to its table row by letter - 'A', so 'C' reads row 2; any other character gives
// the empty text.
const char *einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(int letter) {
  if (!ist_gross(letter)) return "";
  return aminos[static_cast<std::size_t>(letter - 'A')].code;
}

int dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(const char *code) {
  if (code == nullptr) return 0;
  // Linear search over all rows, so with duplicate codes the first row wins; the row number is
  // turned back into its letter, undoing the mapping above.
  for (std::size_t i = 0; i < aminos.size(); ++i)
    if (std::strcmp(aminos[i].code, code) == 0) return 'A' + static_cast<int>(i);
  return 0;
}

// Any value other than MMT selects TRT.
void cys_schutzgruppe_waehlen(int gruppe) { cys_gruppe = (gruppe == MGKERN_CYS_MMT) ? MGKERN_CYS_MMT : MGKERN_CYS_TRT; }

int cys_schutzgruppe(void) { return cys_gruppe; }

const char *getsummenformel_pep(const char *code) {
  const int buchstabe = dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(code);
  if (buchstabe == 0) return "";
  const auto zeile = static_cast<std::size_t>(buchstabe - 'A');
  // When mmt_statt_trt holds for the row, the Cys-with-MMT row stands in for the table row.
  const Restzeile &rest = mmt_statt_trt(zeile) ? cys_mit_mmt : aminos[zeile];
  return (pflag != 0) ? rest.geschuetzt : rest.formel;
}

}  // extern "C"
