// The page's way into the program: one run of zendrak on arguments, with the batch file and the outputs held in
// memory, and the program's own number formatting ("%.*f"), so that the page never formats a number itself.
#include <emscripten/emscripten.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "abruf.h"
#include "mgkern.h"
#include "zendrak.h"

namespace {

std::string aus_text;  // of the last run
std::string fehl_text;
std::array<char, 400> zahl_text{};
std::string modifikationen_text;  // built on the first call

}  // namespace

extern "C" {

// Runs zendrak once on anzahl arguments (after the program's name), each ended by a NUL. With a batch name, its
// content (laenge bytes) is written to that file first. Standard input is empty. Returns the exit status.
EMSCRIPTEN_KEEPALIVE int zendrak_web_lauf(const char *argumente, int anzahl, const char *stapelname, const char *stapel,
                                          int laenge) {
  if (stapelname != nullptr && stapelname[0] != '\0') {
    std::FILE *datei = std::fopen(stapelname, "wb");
    if (datei == nullptr) return 1;
    if (laenge > 0) std::fwrite(stapel, 1, static_cast<std::size_t>(laenge), datei);
    std::fclose(datei);
  }
  std::vector<std::string> texte = {"zendrak"};
  const char *p = argumente;
  for (int i = 0; i < anzahl; ++i) {
    texte.emplace_back(p);
    p += texte.back().size() + 1;
  }
  std::vector<char *> argv;
  for (std::string &t : texte) argv.push_back(t.data());
  argv.push_back(nullptr);

  zendrak::Textstrom aus;
  zendrak::Textstrom fehl;
  std::FILE *ein = std::fopen("/dev/null", "r");  // standard input is empty
  const int status =
      ein != nullptr ? zendrak_run(static_cast<int>(texte.size()), argv.data(), ein, aus.datei(), fehl.datei()) : 1;
  if (ein != nullptr) std::fclose(ein);
  aus_text = aus.text();
  fehl_text = fehl.text();
  return status;
}

// The outputs of the last run: bytes, and their count.
EMSCRIPTEN_KEEPALIVE const char *zendrak_web_aus(void) { return aus_text.data(); }
EMSCRIPTEN_KEEPALIVE int zendrak_web_aus_laenge(void) { return static_cast<int>(aus_text.size()); }
EMSCRIPTEN_KEEPALIVE const char *zendrak_web_fehl(void) { return fehl_text.data(); }
EMSCRIPTEN_KEEPALIVE int zendrak_web_fehl_laenge(void) { return static_cast<int>(fehl_text.size()); }

// A number as the program prints it with "%.*f"; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char *zendrak_web_zahl(double wert, int stellen) {
  std::snprintf(zahl_text.data(), zahl_text.size(), "%.*f", stellen, wert);
  return zahl_text.data();
}

// The kernel's table of modifications, one per line: name, accession, formula, sites, both deltas ("%.17g", so that
// the page reads back the same doubles), separated by tabs; valid for the life of the module.
EMSCRIPTEN_KEEPALIVE const char *zendrak_web_modifikationen(void) {
  if (modifikationen_text.empty()) {
    std::vector<mgkern_modifikationseintrag> tabelle(modifikationstabelle(nullptr, 0));
    tabelle.resize(modifikationstabelle(tabelle.data(), tabelle.size()));
    std::array<char, 64> zahl{};
    for (const mgkern_modifikationseintrag &m : tabelle) {
      for (const char *feld : {m.name, m.accession, m.formel, m.stellen}) {
        modifikationen_text += feld;
        modifikationen_text += '\t';
      }
      std::snprintf(zahl.data(), zahl.size(), "%.17g\t%.17g\n", m.mono, m.mittel);
      modifikationen_text += zahl.data();
    }
  }
  return modifikationen_text.c_str();
}
EMSCRIPTEN_KEEPALIVE int zendrak_web_modifikationen_laenge(void) {
  return static_cast<int>(zendrak_web_modifikationen() != nullptr ? modifikationen_text.size() : 0);
}

}  // extern "C"
