// Sum formula of a formula or peptide text: every symbol becomes a formula of elements, which is counted.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tabellen.h"

using namespace mgkern;

namespace {

constexpr std::size_t ergebnisgroesse = 400;
constexpr const char *isotopenwarnung = "Isotope werden nicht in der Summenformel eingefuegt";

std::array<char, 8> sym{};

// Element symbols as writable texts for getelementsymbol, whose C signature hands out char *; set before start-up.
constinit std::array<std::array<char, 3>, anzahl_elemente> elementtexte = [] {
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
  return (s.size() == 1 || (s.size() == 2 && s[1] >= 'a' && s[1] <= 'z')) && s[0] >= 'A' && s[0] <= 'Z';
}
constexpr bool alle_elementsymbole() {
  for (std::string_view s : elemente)
    if (!ist_elementsymbol(s)) return false;
  return true;
}
static_assert(alle_elementsymbole());
constexpr Elementindex elementindex = baue_elementindex();

int saettigend(long long wert) { return wert > 2147483647 ? 2147483647 : static_cast<int>(wert); }

void ueberspringe_ziffern(const char *&p) {
  while (ist_ziffer(*p)) ++p;
}

// Atom counts by element number, and which numbers were counted at all, so that writing skips the others.
struct Zaehler {
  std::array<int, 120> anzahl{};
  std::array<std::uint64_t, 2> belegt{};

  void addiere(std::size_t nummer, long long wert) {
    int &z = anzahl[nummer];
    z = saettigend(z + wert);
    belegt[nummer / 64] |= std::uint64_t{1} << (nummer % 64);
  }
};

// Adds every element of a formula text, times the item's count, to the counters.
void zaehle(const char *formel, int anzahl, Zaehler &zaehler) {
  while (*formel != '\0') {
    const char *symbol = getsymbol(&formel);
    if (symbol[0] == '\0') break;  // the tables and inner results hold symbols and counts only
    const int eigene = ist_ziffer(*formel) ? getnumber(&formel) : 1;
    const int nummer = elementnummer(symbol);
    if (nummer < 0) {
      fehler2("Unbekanntes Element: ", symbol);
      continue;
    }
    zaehler.addiere(static_cast<std::size_t>(nummer), static_cast<long long>(eigene) * anzahl);
  }
}

// A table formula taken apart once: its elements and their counts. Only formulas of plain element symbols
// are taken apart; any other is counted from its text, which reports what is wrong with it.
struct Zerlegung {
  const char *formel = nullptr;  // the table text it was made from
  std::array<char, 24> text{};   // and a copy of it: a row may point at the same place with other text
  std::array<unsigned char, 12> element{};
  std::array<int, 12> anzahl{};
  std::size_t teile = 0;
  bool brauchbar = false;
};

Zerlegung zerlege(const char *formel) {
  Zerlegung z;
  z.formel = formel;
  if (std::strlen(formel) >= z.text.size()) return z;
  std::memcpy(z.text.data(), formel, std::strlen(formel) + 1);
  for (const char *p = formel; *p != '\0';) {
    if (!ist_gross(*p) || z.teile == z.element.size()) return z;
    const std::array<char, 3> symbol = {p[0], ist_klein(p[1]) ? p[1] : '\0', '\0'};
    p += symbol[1] != '\0' ? 2 : 1;
    if (ist_klein(*p)) return z;
    const int nummer = elementnummer(symbol.data());
    if (nummer < 0) return z;
    z.element[z.teile] = static_cast<unsigned char>(nummer);
    z.anzahl[z.teile++] = ist_ziffer(*p) ? getnumber(&p) : 1;
  }
  z.brauchbar = true;
  return z;
}

struct Tabellenzerlegungen {
  std::array<Zerlegung, 26> reste;
  std::array<Zerlegung, 26> geschuetzt;
  std::array<Zerlegung, 15> gruppen;
  std::uint32_t gruppenbuchstaben = 0;  // the capitals that begin a group abbreviation
};

// Made at the first use from the tables as they are then; a row that points elsewhere later is not used.
const Tabellenzerlegungen &zerlegungen() {
  static const Tabellenzerlegungen t = [] {
    Tabellenzerlegungen z;
    for (std::size_t i = 0; i < 26; ++i) {
      z.reste[i] = zerlege(aminos[i].formel);
      z.geschuetzt[i] = zerlege(aminos[i].geschuetzt);
    }
    for (std::size_t i = 0; i < summenformeltabelle.size(); ++i) {
      z.gruppen[i] = zerlege(summenformeltabelle[i].formel);
      z.gruppenbuchstaben |= 1u << (summenformeltabelle[i].abkuerzung[0] - 'A');
    }
    return z;
  }();
  return t;
}

struct Symbolformel {
  const char *formel;
  const Zerlegung *zerlegt;  // null: count the text
};

// The parts of a row are used while the row holds the text they were made from: Cys with Mmt is counted from its text.
Symbolformel aus_tabelle(const char *formel, const Zerlegung &z) {
  return {formel, (z.brauchbar && z.formel == formel) ? &z : nullptr};
}

// The formula of a residue row as pflag and the Cys choice have it.
const char *restformel(std::size_t zeile, bool geschuetzt) {
  const Restzeile &rest = mmt_statt_trt(zeile) ? cys_mit_mmt : aminos[zeile];
  return geschuetzt ? rest.geschuetzt : rest.formel;
}

// The formula of a symbol read by getsymbol: residue, group, or the symbol itself as an element.
Symbolformel formel_des_symbols(bool peptid, std::array<char, 8> &eigen) {
  const bool geschuetzt = pflag != 0;
  const auto &zerlegte_reste = geschuetzt ? zerlegungen().geschuetzt : zerlegungen().reste;
  Symbolformel gefunden = {"", nullptr};
  if (peptid && sym[1] == '\0') {
    const auto zeile = static_cast<std::size_t>(sym[0] - 'A');
    gefunden = aus_tabelle(restformel(zeile, geschuetzt), zerlegte_reste[zeile]);
  } else if (sym[3] == '\0' && sym[2] != '\0') {  // every residue code has three letters
    for (std::size_t zeile = 0; zeile < aminos.size(); ++zeile)
      if (aminos[zeile].code[0] == sym[0] && std::strcmp(aminos[zeile].code, sym.data()) == 0) {
        gefunden = aus_tabelle(restformel(zeile, geschuetzt), zerlegte_reste[zeile]);
        break;
      }
  }
  if (gefunden.formel[0] == '\0' && (zerlegungen().gruppenbuchstaben >> (sym[0] - 'A') & 1u) != 0)
    for (std::size_t zeile = 0; zeile < summenformeltabelle.size(); ++zeile)
      if (summenformeltabelle[zeile].abkuerzung[0] == sym[0] && summenformeltabelle[zeile].abkuerzung == sym.data()) {
        gefunden = aus_tabelle(summenformeltabelle[zeile].formel, zerlegungen().gruppen[zeile]);
        break;
      }
  if (gefunden.formel[0] == '\0') {
    eigen = sym;  // getsymbol overwrites sym while the formula is counted
    gefunden = {eigen.data(), nullptr};
  }
  return gefunden;
}

void zaehle_zerlegung(const Zerlegung &z, int anzahl, Zaehler &zaehler) {
  for (std::size_t i = 0; i < z.teile; ++i) zaehler.addiere(z.element[i], static_cast<long long>(z.anzahl[i]) * anzahl);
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

// The place of each element number in that order.
constexpr std::array<unsigned char, anzahl_elemente> rang = [] {
  std::array<unsigned char, anzahl_elemente> r{};
  for (std::size_t platz = 0; platz < anzahl_elemente; ++platz)
    r[alphabetisch[platz]] = static_cast<unsigned char>(platz);
  return r;
}();

// The entry of an element: its symbol and, above 1, its count. Returns its length.
std::size_t eintrag_von(std::size_t nummer, int anzahl, std::array<char, 16> &eintrag) {
  const std::string_view symbol = elemente[nummer];
  symbol.copy(eintrag.data(), symbol.size());
  char *ende = eintrag.data() + symbol.size();
  if (anzahl > 1) ende = std::to_chars(ende, eintrag.data() + eintrag.size(), anzahl).ptr;
  return static_cast<std::size_t>(ende - eintrag.data());
}

// Writes the counted elements. Which entries fit is decided in element order, as they are appended: while fewer
// than 394 characters stand, and an entry that would pass the 400 bytes is left out. The entries that fit are
// then written in the sorter's order, which is the same as appending them all and sorting the text.
void schreibe_ergebnis(const Zaehler &zaehler, char *ergebnis) {
  int zeichen = 6;  // six characters held back for a last entry
  std::size_t laenge = 0;
  std::array<std::uint64_t, 2> passt{};  // by place in the sorter's order
  std::array<char, 16> eintrag;
  for (std::size_t wort = 0; wort < zaehler.belegt.size() && zeichen < 400; ++wort) {
    for (std::uint64_t bits = zaehler.belegt[wort]; bits != 0 && zeichen < 400; bits &= bits - 1) {
      const std::size_t nummer = wort * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      const int anzahl = zaehler.anzahl[nummer];
      if (anzahl == 0) continue;
      const std::size_t n = eintrag_von(nummer, anzahl, eintrag);
      if (laenge + n > ergebnisgroesse - 1) {
        zeichen = 400;
        break;
      }
      const std::size_t platz = rang[nummer];
      passt[platz / 64] |= std::uint64_t{1} << (platz % 64);
      laenge += n;
      zeichen += static_cast<int>(n);
    }
  }
  char *p = ergebnis;
  for (std::size_t wort = 0; wort < passt.size(); ++wort)
    for (std::uint64_t bits = passt[wort]; bits != 0; bits &= bits - 1) {
      const std::size_t nummer = alphabetisch[wort * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
      const std::size_t n = eintrag_von(nummer, zaehler.anzahl[nummer], eintrag);
      std::memcpy(p, eintrag.data(), n);
      p += n;
    }
  *p = '\0';
  if (zeichen >= 400) fehler1("Speicher fuer Summenformel zu klein");
}

// One nesting level. Returns its counted result, or sets abbruch when an invalid symbol (at any level) ends
// the whole call; then the returned text is empty and ende is not set.
char *baue(const char *p, const char **ende, int tiefe, bool &abbruch) {
  char *ergebnis = static_cast<char *>(std::calloc(ergebnisgroesse, 1));
  if (ergebnis == nullptr) {
    fehler1("zu wenig Speicher");
    abbruch = true;
    return nullptr;
  }
  if (tiefe > maximale_tiefe) {
    fehler1("Formel zu tief verschachtelt");
    abbruch = true;
    return ergebnis;
  }
  Zaehler zaehler{};
  bool peptid = false;
  for (;;) {
    const char c = *p;
    if (c == '\0' || c == ')' || c == ']' || c == ',') break;
    if (c == '~') {
      peptid = !peptid;
      ++p;
      continue;
    }
    if (ist_trenner(c)) {
      ++p;
      continue;
    }
    if (c == '^') {  // the labelled atom is counted as its plain element
      ++p;
      ueberspringe_ziffern(p);
      warnung1(isotopenwarnung);
      continue;
    }
    const char *formel = nullptr;
    const Zerlegung *zerlegt = nullptr;
    char *inneres = nullptr;
    std::array<char, 8> eigen{};
    int multiplikator = 0;
    if (c == '*') {
      ++p;
      if (*p == '^') {  // an isotope shift changes no atom count
        if (!ist_ziffer(p[1]) && p[1] != 'D' && p[1] != 'T') {
          std::array<char, 5> t{};
          for (std::size_t i = 0; i < 4 && p[i] != '\0'; ++i) t[i] = p[i];
          fehler2("Syntaxerror: ", t.data());
        }
        ++p;
        ueberspringe_ziffern(p);
        getsymbol(&p);
        ueberspringe_ziffern(p);
        warnung1(isotopenwarnung);
        continue;
      }
      multiplikator = ist_ziffer(*p) ? getnumber(&p) : 1;
      const char *innen = nullptr;
      inneres = baue(p, &innen, tiefe + 1, abbruch);
      if (abbruch) {
        std::free(inneres);
        break;
      }
      p = innen;
      formel = inneres;
    } else if (c == '(' || c == '[') {
      const char schliesser = (c == '(') ? ')' : ']';
      const char *innen = nullptr;
      inneres = baue(p + 1, &innen, tiefe + 1, abbruch);
      if (abbruch) {
        std::free(inneres);
        break;
      }
      p = innen;
      if (*p != '\0') ++p;
      if (*innen != schliesser && errorflag == 0) fehler1("Klammerfehler");
      formel = inneres;
    } else {
      const char *rest = p;
      if (getsymbol(&p)[0] == '\0') {
        fehler1s("ungueltiges Symbol: %s in getsummenformel()", rest);
        abbruch = true;
        break;
      }
      const Symbolformel gefunden = formel_des_symbols(peptid, eigen);
      formel = gefunden.formel;
      zerlegt = gefunden.zerlegt;
    }
    int anzahl = multiplikator;
    if (anzahl == 0) anzahl = ist_ziffer(*p) ? getnumber(&p) : 1;
    if (zerlegt != nullptr)
      zaehle_zerlegung(*zerlegt, anzahl, zaehler);
    else
      zaehle(formel, anzahl, zaehler);
    std::free(inneres);
  }
  if (abbruch) return ergebnis;  // still the empty text
  *ende = p;
  schreibe_ergebnis(zaehler, ergebnis);  // already in the sorter's order
  return ergebnis;
}

}  // namespace

extern "C" {

char *getsymbol(const char **cursor) {
  sym.fill('\0');
  if (cursor == nullptr || *cursor == nullptr) return sym.data();
  const char *p = *cursor;
  if (!ist_gross(*p)) return sym.data();
  if ((*p == 'P' || *p == 'M') && p[1] == 'Z' && !ist_klein(p[2])) {
    sym[0] = p[0];
    sym[1] = 'Z';
    *cursor = p + 2;
    return sym.data();
  }
  std::size_t n = 0;
  sym[n++] = *p++;
  for (; ist_klein(*p); ++p)
    if (n < sym.size() - 1) sym[n++] = *p;  // a longer run of small letters is passed over
  *cursor = p;
  return sym.data();
}

int getnumber(const char **cursor) {
  if (cursor == nullptr || *cursor == nullptr) return 0;
  int wert = 0;
  const char *p = *cursor;
  while (ist_ziffer(*p)) wert = ziffer_anhaengen(wert, *p++);
  *cursor = p;
  return wert;
}

char *getelementsymbol(int number) {
  static char leer[1] = "";
  if (number < 0 || number >= static_cast<int>(anzahl_elemente)) return leer;
  return elementtexte[static_cast<std::size_t>(number)].data();
}

int elementnummer(const char *symbol) {
  if (symbol == nullptr || !ist_gross(symbol[0])) return -1;
  char erstes = symbol[0];
  if (erstes == 'J' && symbol[1] == '\0') erstes = 'I';  // J is iodine in German notation
  std::size_t spalte = 26;
  if (symbol[1] != '\0') {
    if (!ist_klein(symbol[1]) || symbol[2] != '\0') return -1;
    spalte = static_cast<std::size_t>(symbol[1] - 'a');
  }
  return elementindex[static_cast<std::size_t>(erstes - 'A')][spalte];
}

char *getsummenformel(const char *text, const char **end) {
  bool abbruch = false;
  const char *ende = nullptr;
  char *ergebnis = baue(text != nullptr ? text : "", &ende, 0, abbruch);
  if (!abbruch && end != nullptr) *end = ende;
  return ergebnis;
}

}  // extern "C"
