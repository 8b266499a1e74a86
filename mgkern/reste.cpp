// One-letter and three-letter residue codes and the residue formula switch pflag.
#include <cstring>

#include "tabellen.h"

using namespace mgkern;

extern "C" {

int pflag = 0;

const char *einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(int letter) {
  if (!ist_gross(letter)) return "";
  return aminos[static_cast<std::size_t>(letter - 'A')].code;
}

int dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(const char *code) {
  if (code == nullptr) return 0;
  for (std::size_t i = 0; i < aminos.size(); ++i)
    if (std::strcmp(aminos[i].code, code) == 0) return 'A' + static_cast<int>(i);
  return 0;
}

void cys_schutzgruppe_waehlen(int gruppe) {
  aminos_zuruecksetzen();
  if (gruppe == MGKERN_CYS_MMT) aminos_mit_sg['C' - 'A'].formel = "C23H21NO2S";
}

int cys_schutzgruppe(void) {
  return aminos_mit_sg['C' - 'A'].formel == aminos_mit_sg_anfang['C' - 'A'].formel ? MGKERN_CYS_TRT : MGKERN_CYS_MMT;
}

const char *getsummenformel_pep(const char *code) {
  const int buchstabe = dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(code);
  if (buchstabe == 0) return "";
  const auto &tabelle = (pflag != 0) ? aminos_mit_sg : aminos;
  return tabelle[static_cast<std::size_t>(buchstabe - 'A')].formel;
}

}  // extern "C"
