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
  if (a.mz_falsch) {
    std::fputs("Ladungszahl fuer --mz muss zwischen 1 und 50 liegen.\n", l.fehl);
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
  std::fflush(l.aus);
  std::fflush(l.fehl);
  return status;
}
