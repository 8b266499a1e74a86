// The program's entry: the arguments read, then help, the version, or one of the two flows.
#include "zendrak.h"

#include "ablauf.h"
#include "eingabe.h"
#include "kernzustand.h"

namespace zendrak {
namespace {

int lauf(Lauf &l, int argc, char **argv) {
  const Aufruf a = argumente_lesen(l, argc, argv);
  if (a.hilfe) {
    usage(l, l.aus);
    lange_optionen(l.aus);
    return 0;
  }
  if (a.version) {
    std::fputs("zendrak " ZENDRAK_VERSION "\n", l.aus);
    return 0;
  }
  if (!a.fehler.empty()) {  // after --help and --version, which are answered whatever else the line holds
    std::fprintf(l.fehl, "%s\n", a.fehler.c_str());
    return 2;
  }
  if (l.einstellungen.proforma && (a.formel || l.amidflag != 0 || l.acetylflag != 0)) {
    std::fputs("--proforma schliesst --formula, -n und -e aus: die Enden stehen im ProForma-Text.\n", l.fehl);
    return 2;
  }
  if (a.eigenschaftswerte && !l.einstellungen.eigenschaften) {
    std::fputs("--ph, --pka und --salt gelten nur mit --properties.\n", l.fehl);
    return 2;
  }
  if (l.einstellungen.eigenschaften && a.formel) {
    std::fputs("--properties schliesst --formula aus: eine Formel ist kein Peptid.\n", l.fehl);
    return 2;
  }
  if (a.fragmentwerte && l.einstellungen.fragmentionen.empty()) {
    std::fputs("--fragment-charge und --losses gelten nur mit --fragments.\n", l.fehl);
    return 2;
  }
  if (!l.einstellungen.fragmentionen.empty() && (a.formel || a.csv)) {
    std::fputs("Fragmente gibt es im Text und als JSON\n", l.fehl);
    return 2;
  }
  if (a.json || a.csv) return datenlauf(l, a);
  return textlauf(l, a);
}

}  // namespace
}  // namespace zendrak

int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err) {
  const zendrak::Kernzustand kern(0, MGKERN_CYS_TRT);
  zendrak::Lauf l(in, out, err);
  const int status = zendrak::lauf(l, argc, argv);
  l.stapel.schliessen();
  // A cut output is no result: the run fails, in every mode, and says so once.
  const bool aus_geschrieben = std::fflush(l.aus) == 0 && std::ferror(l.aus) == 0;
  const bool fehl_geschrieben = std::fflush(l.fehl) == 0 && std::ferror(l.fehl) == 0;
  if (aus_geschrieben && fehl_geschrieben) return status;
  if (!l.schreibfehler_gemeldet) {
    std::fputs(zendrak::ausgabe_fehlgeschlagen, l.fehl);
    std::fflush(l.fehl);
  }
  return 1;
}
