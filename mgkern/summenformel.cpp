// Sum formula of a formula or peptide text: one function per grammar step, each counting into its level's atoms.
#include "summenformel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

using namespace mgkern;

namespace {

constexpr std::size_t marke = ergebnisgroesse - 6;  // an entry is begun only while fewer characters stand
constexpr const char *isotopenwarnung = "Isotope werden nicht in der Summenformel eingefuegt";

constexpr std::size_t symbolgroesse = 8;  // for the longest symbol kept, seven characters, and a NUL

std::array<char, symbolgroesse> sym{};  // getsymbol's answer, for C callers

// Element symbols as terminated texts for getelementsymbol. Its C signature hands out char *, but the texts are
// constant: a caller must not write them.
constexpr std::array<std::array<char, 3>, anzahl_elemente> elementtexte = [] {
  std::array<std::array<char, 3>, anzahl_elemente> texte{};
  for (std::size_t i = 0; i < anzahl_elemente; ++i) elemente[i].copy(texte[i].data(), 2);
  return texte;
}();

// Element numbers by the symbol's capital and its small letter (column 26: no second letter); -1 for none.
using Elementindex = std::array<std::array<short, 27>, 26>;
constexpr Elementindex baue_elementindex() {
  Elementindex index{};
  for (auto &zeile : index) zeile.fill(-1);
  for (std::size_t i = anzahl_elemente; i-- > 0;) {  // backwards, so that the first equal entry stays
    const std::string_view s = elemente[i];
    const auto spalte = static_cast<std::size_t>(s.size() == 1 ? 26 : s[1] - 'a');
    index[static_cast<std::size_t>(s[0] - 'A')][spalte] = static_cast<short>(i);
  }
  return index;
}
constexpr bool ist_elementsymbol(std::string_view s) {
  return (s.size() == 1 || (s.size() == 2 && ist_klein(s[1]))) && ist_gross(s[0]);
}
constexpr bool alle_elementsymbole() {
  for (std::string_view s : elemente)
    if (!ist_elementsymbol(s)) return false;
  return true;
}
static_assert(alle_elementsymbole());
constexpr Elementindex elementindex = baue_elementindex();

// The element number of a symbol, -1 if it is none. J is iodine in German notation.
constexpr int element_von(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2 || !ist_gross(symbol[0])) return -1;
  const char erstes = (symbol == "J") ? 'I' : symbol[0];
  std::size_t spalte = 26;
  if (symbol.size() == 2) {
    if (!ist_klein(symbol[1])) return -1;
    spalte = static_cast<std::size_t>(symbol[1] - 'a');
  }
  return elementindex[static_cast<std::size_t>(erstes - 'A')][spalte];
}

// Element numbers in the order the sorter gives their entries: by capital, then by small letter, a symbol of
// one letter before those of two (C, Ca, Cd, ..., D, Db).
constexpr std::array<unsigned char, anzahl_elemente> alphabetisch = [] {
  std::array<unsigned char, anzahl_elemente> reihe{};
  for (std::size_t i = 0; i < anzahl_elemente; ++i) reihe[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 1; i < anzahl_elemente; ++i)  // insertion sort, as the sorter does it
    for (std::size_t j = i; j > 0 && elemente[reihe[j]] < elemente[reihe[j - 1]]; --j)
      std::swap(reihe[j], reihe[j - 1]);
  return reihe;
}();

constexpr Zerlegung zerlege(std::string_view formel) {
  Zerlegung z;
  std::size_t i = 0;
  while (i < formel.size()) {
    if (!ist_gross(formel[i]) || z.anzahl_teile == z.teile.size()) return z;
    const std::size_t laenge = (i + 1 < formel.size() && ist_klein(formel[i + 1])) ? 2 : 1;
    const int nummer = element_von(formel.substr(i, laenge));
    i += laenge;
    if (nummer < 0 || (i < formel.size() && ist_klein(formel[i]))) return z;
    int anzahl = (i < formel.size() && ist_ziffer(formel[i])) ? 0 : 1;  // no digits: one atom
    for (; i < formel.size() && ist_ziffer(formel[i]); ++i) anzahl = ziffer_anhaengen(anzahl, formel[i]);
    z.teile[z.anzahl_teile++] = {static_cast<unsigned char>(nummer), anzahl};
  }
  z.gelungen = true;
  return z;
}

constexpr Restzerlegung zerlege_rest(const Restzeile &rest) { return {zerlege(rest.formel), zerlege(rest.geschuetzt)}; }

}  // namespace

namespace mgkern {

constexpr std::array<unsigned char, anzahl_elemente> rang = [] {
  std::array<unsigned char, anzahl_elemente> r{};
  for (std::size_t platz = 0; platz < anzahl_elemente; ++platz)
    r[alphabetisch[platz]] = static_cast<unsigned char>(platz);
  return r;
}();

constexpr std::array<Restzerlegung, 26> restzerlegungen = [] {
  std::array<Restzerlegung, 26> z{};
  for (std::size_t i = 0; i < aminos.size(); ++i) z[i] = zerlege_rest(aminos[i]);
  return z;
}();
constexpr Restzerlegung cys_mmt_zerlegung = zerlege_rest(cys_mit_mmt);

}  // namespace mgkern

namespace {

constexpr std::array<Zerlegung, summenformeltabelle.size()> gruppenzerlegungen = [] {
  std::array<Zerlegung, summenformeltabelle.size()> z{};
  for (std::size_t i = 0; i < summenformeltabelle.size(); ++i) z[i] = zerlege(summenformeltabelle[i].formel);
  return z;
}();

// The symbols are counted from these parts alone, so every table formula must come apart whole.
constexpr bool alle_zerlegt() {
  for (const Restzerlegung &rest : restzerlegungen)
    if (!rest.formel.gelungen || !rest.geschuetzt.gelungen) return false;
  for (const Zerlegung &gruppe : gruppenzerlegungen)
    if (!gruppe.gelungen) return false;
  return cys_mmt_zerlegung.formel.gelungen && cys_mmt_zerlegung.geschuetzt.gelungen;
}
static_assert(alle_zerlegt());

// Only a symbol of three letters is looked for among the residue codes.
constexpr bool codes_dreibuchstabig() {
  for (const Restzeile &rest : aminos)
    if (std::string_view(rest.code).size() != 3) return false;
  return true;
}
static_assert(codes_dreibuchstabig());

// The capitals that begin a group abbreviation: other symbols skip the search.
constexpr std::uint32_t gruppenbuchstaben = [] {
  std::uint32_t maske = 0;
  for (const Gruppenzeile &gruppe : summenformeltabelle) maske |= 1u << (gruppe.abkuerzung[0] - 'A');
  return maske;
}();

using Bitmenge = std::array<std::uint64_t, 2>;

void setze(Bitmenge &menge, std::size_t i) { menge[i / 64] |= std::uint64_t{1} << (i % 64); }

// Calls tun with every number in the set, in ascending order, until it returns false; false if it did.
template <class Tun>
bool fuer_jede_nummer(const Bitmenge &menge, Tun tun) {
  for (std::size_t wort = 0; wort < menge.size(); ++wort)
    for (std::uint64_t bits = menge[wort]; bits != 0; bits &= bits - 1)
      if (!tun(wort * 64 + static_cast<std::size_t>(std::countr_zero(bits)))) return false;
  return true;
}

// A sum of counts, which are never negative, kept at INT_MAX beyond it.
int oben_gekappt(long long wert) { return wert > 2147483647 ? 2147483647 : static_cast<int>(wert); }

// Atom counts of one level by element number, and which numbers were counted at all, so that the later steps
// skip the others. Counts are never negative and stay at INT_MAX beyond it.
struct Zaehler {
  std::array<int, anzahl_elemente> anzahl{};
  Bitmenge belegt{};

  void addiere(std::size_t nummer, long long wert) {
    anzahl[nummer] = oben_gekappt(anzahl[nummer] + wert);
    setze(belegt, nummer);
  }
  void addiere(const Zerlegung &formel, int mal) {
    for (std::size_t i = 0; i < formel.anzahl_teile; ++i)
      addiere(formel.teile[i].element, static_cast<long long>(formel.teile[i].anzahl) * mal);
  }
  void addiere(const Zaehler &innen, int mal) {
    fuer_jede_nummer(innen.belegt, [&](std::size_t nummer) {
      if (innen.anzahl[nummer] != 0) addiere(nummer, static_cast<long long>(innen.anzahl[nummer]) * mal);
      return true;
    });
  }
};

// Length of an element's entry in a result text: its symbol and, above 1, its count.
std::size_t eintragslaenge(std::size_t nummer, int anzahl) {
  std::size_t laenge = elemente[nummer].size();
  if (anzahl > 1)
    for (; anzahl > 0; anzahl /= 10) ++laenge;
  return laenge;
}

// Keeps what the 400-byte result text holds. Entries are appended in element order while fewer than 394
// characters stand, and one that would pass the 400 bytes is left out and ends the text. The elements that did
// not get in are dropped, and the full text is reported.
void auf_ergebnis_kuerzen(Zaehler &zaehler) {
  // An entry takes at most 12 characters, a symbol of two and a count of ten digits: a few never reach the mark.
  constexpr std::size_t laengster_eintrag = 2 + 10;
  const auto elemente_gezaehlt =
      static_cast<std::size_t>(std::popcount(zaehler.belegt[0]) + std::popcount(zaehler.belegt[1]));
  if (elemente_gezaehlt * laengster_eintrag < marke) return;
  std::size_t laenge = 0;
  Bitmenge bleibt{};
  const bool alle = fuer_jede_nummer(zaehler.belegt, [&](std::size_t nummer) {
    const int anzahl = zaehler.anzahl[nummer];
    if (anzahl == 0) return true;
    const std::size_t n = eintragslaenge(nummer, anzahl);
    if (laenge + n > ergebnisgroesse - 1) return false;
    setze(bleibt, nummer);
    laenge += n;
    return laenge < marke;
  });
  if (alle) return;
  const Bitmenge weg = {zaehler.belegt[0] & ~bleibt[0], zaehler.belegt[1] & ~bleibt[1]};
  fuer_jede_nummer(weg, [&](std::size_t nummer) {
    zaehler.anzahl[nummer] = 0;
    return true;
  });
  zaehler.belegt = bleibt;
  fehler1("Speicher fuer Summenformel zu klein");
}

// Writes the counted elements, already cut to what fits, in the sorter's order: the same as appending them in
// element order and sorting the text.
void schreibe_ergebnis(const Zaehler &zaehler, char *ergebnis) {
  Bitmenge plaetze{};
  fuer_jede_nummer(zaehler.belegt, [&](std::size_t nummer) {
    if (zaehler.anzahl[nummer] != 0) setze(plaetze, rang[nummer]);
    return true;
  });
  std::array<unsigned char, anzahl_elemente> reihe;  // written before it is read, as far as it is read
  std::array<int, anzahl_elemente> anzahlen;
  std::size_t n = 0;
  fuer_jede_nummer(plaetze, [&](std::size_t platz) {
    reihe[n] = alphabetisch[platz];
    anzahlen[n++] = zaehler.anzahl[alphabetisch[platz]];
    return true;
  });
  formel_schreiben({reihe.data(), n}, {anzahlen.data(), n}, ergebnis);
}

// Reads the symbol at p and moves past it: a capital with the small letters after it, of which six are kept and
// the rest passed over, or PZ or MZ. The symbol is a view into the text; empty, with p unmoved, if no capital
// stands there.
std::string_view lies_symbol(const char *&p) {
  const char *anfang = p;
  if (!ist_gross(*p)) return {};
  if ((*p == 'P' || *p == 'M') && p[1] == 'Z' && !ist_klein(p[2])) {
    p += 2;
    return {anfang, 2};
  }
  ++p;
  while (ist_klein(*p)) ++p;
  return {anfang, std::min(static_cast<std::size_t>(p - anfang), symbolgroesse - 1)};
}

int lies_anzahl(const char *&p) { return ist_ziffer(*p) ? lies_zahl(p) : 1; }

void ueberspringe_ziffern(const char *&p) {
  while (ist_ziffer(*p)) ++p;
}

// A residue's formula, bare or protected, with Cys as last chosen.
const Zerlegung &restformel(std::size_t zeile, bool geschuetzt) {
  const Restzerlegung &rest = mmt_statt_trt(zeile) ? cys_mmt_zerlegung : restzerlegungen[zeile];
  return geschuetzt ? rest.geschuetzt : rest.formel;
}

const Zerlegung *gruppenformel(std::string_view symbol) {
  if ((gruppenbuchstaben >> (symbol[0] - 'A') & 1u) == 0) return nullptr;
  for (std::size_t zeile = 0; zeile < summenformeltabelle.size(); ++zeile)
    if (summenformeltabelle[zeile].abkuerzung == symbol) return &gruppenzerlegungen[zeile];
  return nullptr;
}

// The table formula a symbol stands for, the first that is not empty: in peptide mode a one-letter residue, a
// three-letter residue code (also outside peptide mode), a group. Null: the symbol must be an element's.
const Zerlegung *formel_des_symbols(std::string_view symbol, bool peptid, bool geschuetzt) {
  if (peptid && symbol.size() == 1) {
    const Zerlegung &rest = restformel(static_cast<std::size_t>(symbol[0] - 'A'), geschuetzt);
    if (!rest.leer()) return &rest;
  } else if (symbol.size() == 3) {
    for (std::size_t zeile = 0; zeile < aminos.size(); ++zeile)
      if (aminos[zeile].code == symbol) {
        const Zerlegung &rest = restformel(zeile, geschuetzt);
        if (!rest.leer()) return &rest;
        break;
      }
  }
  const Zerlegung *gruppe = gruppenformel(symbol);
  return (gruppe != nullptr && !gruppe->leer()) ? gruppe : nullptr;
}

}  // namespace

namespace mgkern {

Bedeutung bedeutung(std::string_view symbol, bool peptid, bool geschuetzt) {
  if (const Zerlegung *formel = formel_des_symbols(symbol, peptid, geschuetzt)) return {formel, -1};
  return {nullptr, element_von(symbol)};
}

void formel_schreiben(std::span<const unsigned char> reihe, std::span<const int> anzahlen, char *ergebnis) {
  char *p = ergebnis;
  char *const grenze = ergebnis + ergebnisgroesse - 1;
  for (std::size_t i = 0; i < reihe.size(); ++i) {
    if (anzahlen[i] == 0) continue;
    // Two characters whatever the symbol's length: after a symbol of one its NUL, which the next entry or the
    // terminator overwrites, so the text never grows past what it holds.
    const std::array<char, 3> &symbol = elementtexte[reihe[i]];
    std::memcpy(p, symbol.data(), 2);
    p += symbol[1] != '\0' ? 2 : 1;
    if (anzahlen[i] > 1) p = std::to_chars(p, grenze, anzahlen[i]).ptr;
  }
  *p = '\0';
}

}  // namespace mgkern

namespace {

// How the steps read a text: bare or protected residues, as pflag stood where the public function began, and the
// nesting depth.
struct Lesart {
  bool geschuetzt;
  int tiefe;

  Lesart innen() const { return {geschuetzt, tiefe + 1}; }
};

bool ebene(const char *&p, Lesart lesart, Zaehler &zaehler);

// Adds what a symbol stands for, times its count; reports a symbol that names nothing.
void symbol_zaehlen(std::string_view symbol, bool peptid, bool geschuetzt, int anzahl, Zaehler &zaehler) {
  const Bedeutung b = bedeutung(symbol, peptid, geschuetzt);
  if (b.formel != nullptr) {
    zaehler.addiere(*b.formel, anzahl);
    return;
  }
  if (b.element >= 0) {
    zaehler.addiere(static_cast<std::size_t>(b.element), anzahl);
    return;
  }
  std::array<char, symbolgroesse> text{};
  symbol.copy(text.data(), symbol.size());
  fehler2("Unbekanntes Element: ", text.data());
}

// A symbol times its count. False if no symbol stands at p: that ends the whole call.
bool symbolposten(const char *&p, bool peptid, bool geschuetzt, Zaehler &zaehler) {
  const char *rest = p;
  const std::string_view symbol = lies_symbol(p);
  if (symbol.empty()) {
    fehler1s("ungueltiges Symbol: %s in getsummenformel()", rest);
    return false;
  }
  symbol_zaehlen(symbol, peptid, geschuetzt, lies_anzahl(p), zaehler);
  return true;
}

// A bracket group or a '*' tail is counted apart. The level above gets its counts as it once read them from the
// inner level's own result text: cut to what 400 bytes hold, with the report made as the inner level ends.
bool innere_ebene(const char *&p, Lesart lesart, Zaehler &innen) {
  if (!ebene(p, lesart, innen)) return false;
  auf_ergebnis_kuerzen(innen);
  return true;
}

// A bracket group times its count. A group that the other closer, a ',' or the text's end stops still counts.
bool klammergruppe(const char *&p, Lesart lesart, Zaehler &zaehler) {
  const char schliesser = (*p == '(') ? ')' : ']';
  ++p;
  Zaehler innen;
  if (!innere_ebene(p, lesart.innen(), innen)) return false;
  const char stopp = *p;
  if (stopp != '\0') ++p;
  if (stopp != schliesser && errorflag == 0) fehler1("Klammerfehler");  // an error already counted says more
  zaehler.addiere(innen, lies_anzahl(p));
  return true;
}

// After "*^": an isotope shift changes no atom count, so the term is read and dropped.
void isotopenverschiebung(const char *&p) {
  if (!ist_ziffer(p[1]) && p[1] != 'D' && p[1] != 'T') {
    std::array<char, 5> term{};
    for (std::size_t i = 0; i < 4 && p[i] != '\0'; ++i) term[i] = p[i];
    fehler2("Syntaxerror: ", term.data());
  }
  ++p;
  ueberspringe_ziffern(p);
  lies_symbol(p);
  ueberspringe_ziffern(p);
  warnung1(isotopenwarnung);
}

// A '*' tail: the rest of the level times the multiplier, or an isotope shift.
bool stern(const char *&p, Lesart lesart, Zaehler &zaehler) {
  ++p;
  if (*p == '^') {
    isotopenverschiebung(p);
    return true;
  }
  const int multiplikator = lies_anzahl(p);
  Zaehler innen;
  if (!innere_ebene(p, lesart.innen(), innen)) return false;
  // *0 counts the tail once: its count is then read where the tail stopped, which is never a digit.
  zaehler.addiere(innen, multiplikator != 0 ? multiplikator : 1);
  return true;
}

// '^' and its mass number: the labelled atom after it is then read as its plain element.
void isotop(const char *&p) {
  ++p;
  ueberspringe_ziffern(p);
  warnung1(isotopenwarnung);
}

// One item times its count: a '*' tail, a bracket group or a symbol. False when it ends the whole call.
bool posten(const char *&p, bool peptid, Lesart lesart, Zaehler &zaehler) {
  if (*p == '*') return stern(p, lesart, zaehler);
  if (*p == '(' || *p == '[') return klammergruppe(p, lesart, zaehler);
  return symbolposten(p, peptid, lesart.geschuetzt, zaehler);
}

// One nesting level: items up to the text's end, a closer or a ',', where p stays. Peptide mode starts off on
// every level. False when an invalid symbol or too deep a nesting ends the whole call.
bool ebene(const char *&p, Lesart lesart, Zaehler &zaehler) {
  if (lesart.tiefe > maximale_tiefe) {
    fehler1("Formel zu tief verschachtelt");
    return false;
  }
  bool peptid = false;
  for (;;) {
    const char c = *p;
    if (c == '\0' || c == ')' || c == ']' || c == ',') return true;
    if (c == '~') {
      peptid = !peptid;
      ++p;
    } else if (ist_trenner(c)) {
      ++p;
    } else if (c == '^') {
      isotop(p);
    } else if (!posten(p, peptid, lesart, zaehler)) {
      return false;
    }
  }
}

}  // namespace

extern "C" {

char *getsymbol(const char **cursor) {
  sym.fill('\0');
  if (cursor == nullptr || *cursor == nullptr) return sym.data();
  const std::string_view symbol = lies_symbol(*cursor);
  symbol.copy(sym.data(), symbol.size());
  return sym.data();
}

int getnumber(const char **cursor) {
  if (cursor == nullptr || *cursor == nullptr) return 0;
  return lies_zahl(*cursor);
}

char *getelementsymbol(int number) {
  static constexpr char leer[1] = "";
  if (number < 0 || number >= static_cast<int>(anzahl_elemente)) return const_cast<char *>(leer);
  return const_cast<char *>(elementtexte[static_cast<std::size_t>(number)].data());
}

int elementnummer(const char *symbol) {
  if (symbol == nullptr) return -1;
  std::size_t laenge = 0;
  while (laenge < 3 && symbol[laenge] != '\0') ++laenge;  // a third character already makes it no element
  return element_von({symbol, laenge});
}

char *getsummenformel(const char *text, const char **end) {
  const bool geschuetzt = pflag != 0;
  char *ergebnis = static_cast<char *>(std::calloc(ergebnisgroesse, 1));
  if (ergebnis == nullptr) {
    fehler1("zu wenig Speicher");
    return nullptr;
  }
  const char *p = (text != nullptr) ? text : "";
  Kurzantwort kurz;
  if (kurzer_weg(p, {.frage = Kurzfrage::summenformel, .geschuetzt = geschuetzt, .summe = ergebnis}, kurz)) {
    if (end != nullptr) *end = kurz.ende;
    return ergebnis;
  }
  Zaehler zaehler;
  // An invalid symbol or too deep a nesting: the empty text, end not stored.
  if (!ebene(p, {.geschuetzt = geschuetzt, .tiefe = 0}, zaehler)) return ergebnis;
  if (end != nullptr) *end = p;
  auf_ergebnis_kuerzen(zaehler);
  schreibe_ergebnis(zaehler, ergebnis);
  return ergebnis;
}

int elementzahlen(const char *text, int *anzahlen, size_t groesse) {
  if (anzahlen == nullptr) groesse = 0;
  const int fehler_vorher = errorflag;
  const char *p = (text != nullptr) ? text : "";
  Zaehler zaehler;
  // Bare residues, as with pflag 0; the counts of the 400-byte text, and its report.
  bool gelungen = ebene(p, {.geschuetzt = false, .tiefe = 0}, zaehler);
  if (gelungen) auf_ergebnis_kuerzen(zaehler);
  gelungen = gelungen && errorflag == fehler_vorher;  // an error reported during this call
  for (std::size_t i = 0; i < groesse; ++i) anzahlen[i] = (gelungen && i < anzahl_elemente) ? zaehler.anzahl[i] : 0;
  return gelungen ? 0 : -1;
}

}  // extern "C"
