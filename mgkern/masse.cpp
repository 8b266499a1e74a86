// Molar mass of a formula text: one recursive left-to-right scan.
#include <array>
#include <cmath>
#include <string_view>

#include "tabellen.h"

using namespace mgkern;

namespace {

// Formula characters by byte: capitals, '(', '[', '^', small letters, separators, ')' and ']'.
constexpr std::array<bool, 256> formelzeichen = [] {
  std::array<bool, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = true;
  for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = true;
  for (char c : {'(', '[', '^', '-', '=', '_', ')', ']'}) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

void ueberspringe_trenner(const char *&p) {
  while (ist_trenner(*p)) ++p;
}

// The mass a mode reads from a row: with bit 0 the isotopic one. Picked as a member, which costs no branch.
template <class Zeile>
constexpr double Zeile::*massenspalte(int modus) {
  return (modus & 1) ? &Zeile::iso : &Zeile::mittel;
}

// A row of the mass table whose symbol begins the text at p (whose first character is already known to match).
const Massenzeile *suche_zeile(const char *p, bool &actinium) {
  const int spalte = Buchstabenindex::spalte(p[1]);
  if (spalte < 0) return nullptr;
  const Paarzelle &zelle = massenindex.paare[static_cast<std::size_t>(*p - 'A')][static_cast<std::size_t>(spalte)];
  for (std::size_t j = 0; j < zelle.anzahl; ++j) {
    const Kandidat &k = zelle.kandidaten[j];
    // The text's end stops the comparison: no symbol holds a NUL.
    if (k.laenge > 2 && (p[2] != k.rest[0] || (k.laenge > 3 && p[3] != k.rest[1]))) continue;
    actinium = (k.zeile == zeile_actinium);
    return &mgtabelle[k.zeile];
  }
  return nullptr;
}

}  // namespace

namespace mgkern {

double symbol_lesen(const char *p, int modus, std::size_t &laenge, bool &actinium) {
  const char c = *p;
  const char n = p[1];
  laenge = 0;
  actinium = false;
  if (ist_klein(n) || ((c == 'P' || c == 'M') && n == 'Z')) {
    const Massenzeile *zeile = suche_zeile(p, actinium);
    if (zeile == nullptr) return 0.0;
    laenge = zeile->symbol.size();
    return zeile->*massenspalte<Massenzeile>(modus);
  }
  const double masse = einzelzeichen[static_cast<std::size_t>(c - 'A')].*massenspalte<Zeichenmassen>(modus);
  if (masse != 0.0) laenge = 1;
  return masse;
}

}  // namespace mgkern

namespace {

// The same as the scan reads it: p moves past a known symbol only, and Ac is noted for the warning.
double symbolmasse(const char *&p, int modus) {
  std::size_t laenge = 0;
  bool actinium = false;
  const double masse = symbol_lesen(p, modus, laenge, actinium);
  if (actinium) set_actinium_warnung();
  p += laenge;
  return masse;
}

double wiege(const char *p, const char **ende, int modus, int tiefe);
double isotop(const char *p, const char **ende, int modus);

// A mass read from an isotope term's element: the symbol is evaluated on its own.
double elementmasse(std::string_view symbol, int modus) {
  std::array<char, 3> text{};
  symbol.copy(text.data(), std::min<std::size_t>(symbol.size(), 2));
  const char *ende = nullptr;
  return wiege(text.data(), &ende, modus, 0);
}

double isotop(const char *p, const char **ende, int modus) {
  if (*p != '^') fehler1("sterndach-Syntaxfehler");
  if (*p != '\0') ++p;
  double isotopenmasse = 0.0;
  std::string_view element;
  if (*p == 'D' || *p == 'T') {
    isotopenmasse = elementmasse(std::string_view(p, 1), 0);
    element = "H";
    ++p;
  } else {
    double massenzahl = 0.0;
    while (ist_ziffer(*p)) massenzahl = massenzahl * 10.0 + (*p++ - '0');
    isotopenmasse = massenzahl;
    if (massenzahl <= 1.0 || !ist_gross(*p)) fehler1("falsche Isotop-Syntax");
    const char *anfang = p;
    if (*p != '\0') {
      ++p;
      if (ist_klein(*p)) ++p;
    }
    element = std::string_view(anfang, static_cast<std::size_t>(p - anfang));
  }
  int anzahl = lies_zahl(p);
  if (anzahl == 0) anzahl = 1;
  ueberspringe_trenner(p);
  *ende = p;
  const double natuerlich = elementmasse(element, modus & 1);
  if (natuerlich == 0.0 || std::fabs(natuerlich - isotopenmasse) > 5.0) fehler1("Falsches-Isotop");
  if (modus & 2) return anzahl * isotopenmasse;
  return anzahl * (isotopenmasse - natuerlich);
}

// Reports an item the tables do not know, with the rest of the text from it, and moves past its first character.
void unbekannt(const char *&p) {
  fehler2("Unbekannt:", p);
  if (*p != '\0') ++p;
}

// One level of a formula: its items, each times its count, up to a character that is none, a closer or a fault;
// then, after a normal end only, a '*' tail: the rest of the text times a multiplier, or after an isotope term.
double wiege(const char *p, const char **ende, int modus, int tiefe) {
  if (tiefe > maximale_tiefe) {
    fehler1("Formel zu tief verschachtelt");
    *ende = p;
    return 0.0;
  }
  double ergebnis = 0.0;
  bool fehlerfrei = false;  // the loop ended at a character that is no item, not at a fault
  for (;;) {
    const char c = *p;
    double wert = 0.0;
    if (ist_gross(c)) {  // the common item first; a capital is a formula character and no closer
      wert = symbolmasse(p, modus);
    } else if (!formelzeichen[static_cast<unsigned char>(c)] || c == ')' || c == ']') {
      fehlerfrei = true;
      break;
    } else if (c == '(' || c == '[') {
      const char schliesser = (c == '(') ? ')' : ']';
      const char *innen = nullptr;
      wert = wiege(p + 1, &innen, modus, tiefe + 1);
      p = (*innen != '\0') ? innen + 1 : innen;  // never past the text's end
      if (*innen != schliesser && errorflag == 0) fehler1("fehlende Klammer");
      if (errorflag != 0) break;
    } else if (c == '^' && ist_ziffer(p[1])) {
      wert = isotop(p, &p, modus | 2);
    } else {
      fehler2("ungueltige Formel:", p);
      break;
    }
    if (wert == 0.0) {
      unbekannt(p);  // the caller sees the rest of the text from the unknown item
      break;
    }
    const int anzahl = ist_ziffer(*p) ? lies_zahl(p) : 1;
    ergebnis += anzahl * wert;
    ueberspringe_trenner(p);
  }
  if (fehlerfrei && *p == '*') {  // after a fault the scan stops, and the position is not read again
    ++p;
    int faktor = 1;
    if (ist_ziffer(*p))
      faktor = lies_zahl(p);
    else if (*p == '^')
      ergebnis += isotop(p, &p, modus & ~2);
    const char *innen = nullptr;
    ergebnis += faktor * wiege(p, &innen, modus, tiefe + 1);
    p = innen;
  }
  *ende = p;
  return ergebnis;
}

}  // namespace

extern "C" {

int ist_leer(int c) { return ist_trenner(c & 0xFF); }

int isfirstformelzeichen(int c) {
  c &= 0xFF;
  return ist_gross(c) || c == '(' || c == '[' || c == '^';
}

int isformelzeichen(int c) { return formelzeichen[static_cast<std::size_t>(c & 0xFF)]; }

double mol_weight(char *formula, char **end, int mode) {
  const char *ende = formula;
  double masse = 0.0;
  if (formula != nullptr) {
    if (Kurzantwort kurz; kurzer_weg(formula, {.frage = Kurzfrage::normierte_masse, .modus = mode}, kurz)) {
      masse = kurz.masse;
      ende = kurz.ende;
    } else {
      masse = wiege(formula, &ende, mode, 0);
    }
  }
  if (end != nullptr) *end = const_cast<char *>(ende);
  return masse;
}

double sterndach(char *text, char **end, int mode) {
  const char *ende = text;
  const double masse = (text != nullptr) ? isotop(text, &ende, mode) : 0.0;
  if (end != nullptr) *end = const_cast<char *>(ende);
  return masse;
}

}  // extern "C"
