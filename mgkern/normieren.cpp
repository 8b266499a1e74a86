// Formula normaliser, bracket test and the one-shot mass of a formula text.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tabellen.h"

using namespace mgkern;

namespace {

// The bracket count: '(' minus ')' and '[' minus ']'.
struct Klammerbilanz {
  long long rund = 0;
  long long eckig = 0;

  // Inlined early, so that the compiler lays out the normaliser's loop with an ordinary character on its
  // straight path.
  [[gnu::always_inline]] void zaehle(char c) {
    switch (c) {
      case '(': ++rund; break;
      case ')': --rund; break;
      case '[': ++eckig; break;
      case ']': --eckig; break;
      default: break;
    }
  }
  int wert() const {  // as klammertest gives it
    const long long bilanz = (rund != 0) ? rund : eckig;
    return static_cast<int>(std::clamp<long long>(bilanz, INT_MIN, INT_MAX));
  }
};

// The normaliser, which also counts the brackets it writes: they are those of the normalised text.
void normiere(const char *source, char *destination, int maxin, int maxout, Klammerbilanz &klammern) {
  if (destination == nullptr || maxout < 1) return;
  if (source == nullptr) source = "";
  bool peptid = false;
  long long zaehler = 4;  // room held back for one three-letter code and the terminator
  long long gelesen = 1;
  char *ziel = destination;
  while (gelesen < maxin && *source != '\0' && zaehler < maxout) {
    const char c = *source++;
    ++gelesen;
    const auto byte = static_cast<unsigned char>(c);
    if (peptid && ist_gross(c)) {
      std::memcpy(ziel, aminos[static_cast<std::size_t>(c - 'A')].code, 3);
      ziel += 3;
      zaehler += 3;
    } else if (byte >= 128) {
      fehler0("Sonderzeichen ignoriert", c);
    } else if (c == '\t' || c == '\n' || c == ' ') {
      continue;
    } else if (c == '~') {
      *ziel++ = '-';
      peptid = !peptid;
      ++zaehler;
    } else {
      *ziel++ = c;
      ++zaehler;
      klammern.zaehle(c);
    }
  }
  *ziel = '\0';
}

// An Ac read since error_reset may have been meant as Ace: the one-shot mass says so.
void actinium_hinweis() {
  if (get_actinium_warnung() > 0) warnung1("Hinweis: Ac = Actinium, Ace = Acetyl");
}

}  // namespace

extern "C" {

void formel_normieren(const char *source, char *destination, int maxin, int maxout) {
  Klammerbilanz klammern;
  normiere(source, destination, maxin, maxout, klammern);
}

int klammertest(const char *text) {
  Klammerbilanz klammern;
  if (text != nullptr)
    for (; *text != '\0'; ++text) klammern.zaehle(*text);
  return klammern.wert();
}

double calculate_mol_weight(const char *formula, int mode) {
  if (formula == nullptr) formula = "";
  if (Kurzantwort kurz; kurzer_weg(formula, {.frage = Kurzfrage::masse, .modus = mode}, kurz)) {
    actinium_hinweis();
    return kurz.masse;
  }
  const std::size_t laenge = std::strlen(formula);
  if (laenge > (INT_MAX - 1) / 4) {  // the normaliser counts in int
    fehler1("zu wenig Speicher");
    return 0.0;
  }
  const std::size_t groesse = 4 * laenge + 1;
  std::array<char, 2048> klein;  // the normaliser terminates what it writes; a short text needs no allocation
  char *puffer = groesse <= klein.size() ? klein.data() : static_cast<char *>(std::calloc(groesse, 1));
  if (puffer == nullptr) {
    fehler1("zu wenig Speicher");
    return 0.0;
  }
  Klammerbilanz klammern;
  normiere(formula, puffer, static_cast<int>(laenge + 1), static_cast<int>(groesse), klammern);
  double masse = 0.0;
  const int bilanz = klammern.wert();
  if (bilanz < 0) {
    fehler1("fehlende Klammer auf");
  } else if (bilanz > 0) {
    fehler1("fehlende Klammer zu");
  } else {
    char *ende = nullptr;
    masse = mol_weight(puffer, &ende, mode);
    actinium_hinweis();
  }
  if (puffer != klein.data()) std::free(puffer);
  return masse;
}

}  // extern "C"
