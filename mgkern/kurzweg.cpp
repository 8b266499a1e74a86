// The short way for plain peptides: the parts of a text in peptide notation, and a plain peptide (or its normalised
// form) weighed and counted from tables of its residues and end groups, with exactly what the general scans give.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "summenformel.h"
#include "tabellen.h"

using namespace mgkern;

namespace {

bool kurze_wege = true;

constexpr std::size_t npos = std::string_view::npos;

// The end groups of plain notation, by whether they are the acetyl and the amide.
constexpr std::array<std::string_view, 2> n_gruppen = {"H", "Ace"};
constexpr std::array<std::string_view, 2> c_gruppen = {"OH", "NH2"};
constexpr std::size_t laengste_n_gruppe = std::max(n_gruppen[0].size(), n_gruppen[1].size());
constexpr std::size_t laengste_c_gruppe = std::max(c_gruppen[0].size(), c_gruppen[1].size());

// Whether the text is an N-terminal group of plain notation, and which.
constexpr bool n_gruppe_lesen(std::string_view gruppe, bool &acetyl) {
  acetyl = gruppe == n_gruppen[1];
  return acetyl || gruppe == n_gruppen[0];
}

constexpr bool c_gruppe_lesen(std::string_view gruppe, bool &amid) {
  amid = gruppe == c_gruppen[1];
  return amid || gruppe == c_gruppen[0];
}

// Whether an N-terminal group of plain notation can begin with the character: most formulas cannot.
constexpr bool n_gruppe_moeglich(char c) { return c == n_gruppen[0][0] || c == n_gruppen[1][0]; }

// Where the first zeichen stands among the first laenge characters at p, none of them after a NUL; npos if it
// does not. The NUL itself can be looked for.
constexpr std::size_t stelle_von(const char *p, char zeichen, std::size_t laenge) {
  for (std::size_t i = 0; i < laenge; ++i) {
    if (p[i] == zeichen) return i;
    if (p[i] == '\0') break;
  }
  return npos;
}

// How many characters stand at p before its NUL, at most laenge.
std::size_t laenge_bis_nul(const char *p, std::size_t laenge) {
  const void *nul = std::memchr(p, '\0', laenge);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char *>(nul) - p) : laenge;
}

// A text in notation taken apart: the N-terminal group before its first '~', the chain up to the next '~' (or the
// text's end) and the C-terminal group after that second '~', to the text's end (empty without one).
struct Notationsteile {
  std::string_view n_gruppe, kette, c_gruppe;
  std::size_t laenge;  // of the text read, up to its NUL or the limit
};

// The parts of the text up to its NUL or laenge characters; none where no '~' stands among its first n_suche
// characters. A caller that takes only short N-terminal groups so never reads a long formula to its end.
inline std::optional<Notationsteile> notation_teilen(const char *text, std::size_t laenge, std::size_t n_suche) {
  const std::size_t erste = stelle_von(text, '~', std::min(laenge, n_suche));
  if (erste == npos) return std::nullopt;
  const char *kette = text + erste + 1;
  const char *ende = kette + laenge_bis_nul(kette, laenge - erste - 1);
  const char *zweite = static_cast<const char *>(std::memchr(kette, '~', static_cast<std::size_t>(ende - kette)));
  const char *c_gruppe = zweite != nullptr ? zweite + 1 : ende;
  return Notationsteile{{text, erste},
                        {kette, static_cast<std::size_t>((zweite != nullptr ? zweite : ende) - kette)},
                        {c_gruppe, static_cast<std::size_t>(ende - c_gruppe)},
                        static_cast<std::size_t>(ende - text)};
}

// Whether every character is a capital, eight at a time. A byte from 128 on has its high bit set; in a word of
// bytes below 128, adding 0x3F to each sets its high bit from 'A' on, adding 0x25 from '[' on, and no sum carries
// into the next byte.
bool nur_grossbuchstaben(std::string_view text) {
  constexpr std::uint64_t je_byte = 0x0101010101010101;
  constexpr std::uint64_t hohe_bits = 0x80 * je_byte;
  const auto ausser_grossbuchstaben = [](const char *p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    return (w | ~(w + (0x80 - 'A') * je_byte) | (w + (0x80 - 'Z' - 1) * je_byte)) & hohe_bits;
  };
  if (text.size() < 8) {
    for (const char c : text)
      if (!ist_gross(c)) return false;
    return true;
  }
  std::uint64_t andere = ausser_grossbuchstaben(text.data() + text.size() - 8);  // the last eight, once more
  for (std::size_t i = 0; i + 8 <= text.size(); i += 8) andere |= ausser_grossbuchstaben(text.data() + i);
  return andere == 0;
}

// A text in plain peptide notation, all of it: "H" or "Ace", '~', capitals, '~', "OH" or "NH2".
struct Peptidnotation {
  bool acetyl;  // Ace~ rather than H~
  bool amid;    // ~NH2 rather than ~OH
  std::string_view kette;
  std::size_t laenge;  // of the whole text
};

// The longest text in plain notation the short ways take (the normalised form has no limit): its normalised copy
// fits calculate_mol_weight's buffer on the stack, so that the two ways cannot differ by a failed allocation.
constexpr std::size_t laengste_peptidnotation = 511;

// The parts of the text, checked for plain notation.
inline std::optional<Peptidnotation> peptidnotation_lesen(const char *text) {
  const std::optional<Notationsteile> t = notation_teilen(text, laengste_peptidnotation + 1, laengste_n_gruppe + 1);
  bool acetyl = false;
  bool amid = false;
  if (!t || t->laenge > laengste_peptidnotation || !n_gruppe_lesen(t->n_gruppe, acetyl) ||
      !c_gruppe_lesen(t->c_gruppe, amid) || !nur_grossbuchstaben(t->kette))
    return std::nullopt;
  return Peptidnotation{acetyl, amid, t->kette, t->laenge};
}

// The masses the scan reads in a peptide, by mode (0 average, 1 isotopic): each residue's code in the chain of the
// normalised form, followed by a capital or '-', and the end groups' symbols. A residue's mass is NaN where the scan
// would not read its code as one item of a known symbol without a warning: a sum that takes it stays NaN, and one
// test at its end finds it. An end group's mass is 0 then.
struct Peptidmassen {
  std::array<std::array<double, 2>, 26> rest{};
  std::array<double, 2> h{}, ace{}, o{}, n{};
  // Residue letter + 1 by the code's place among capital-small-small texts, 0 for no residue code.
  std::array<unsigned char, 26 * 26 * 26> code{};

  static std::size_t platz(const char *code) {
    return static_cast<std::size_t>(code[0] - 'A') * 676 + static_cast<std::size_t>(code[1] - 'a') * 26 +
           static_cast<std::size_t>(code[2] - 'a');
  }
};

// One item as the scan reads it from a text, provided it takes exactly the characters expected.
double posten(std::string_view text, std::size_t erwartet, int modus) {
  std::array<char, 8> puffer{};
  text.copy(puffer.data(), text.size());
  std::size_t laenge = 0;
  bool actinium = false;
  const double masse = symbol_lesen(puffer.data(), modus, laenge, actinium);
  return (laenge == erwartet && !actinium) ? masse : 0.0;
}

// A residue's code as the scan reads it after '-' or a capital, the same item each time; else 0, and the residue
// is left to the scan.
double restmasse(const Restzeile &rest, int modus) {
  std::array<char, 5> code{};  // the code, then '-' as after the chain's last residue
  std::string_view(rest.code).copy(code.data(), 3);
  code[3] = '-';
  const double vor_strich = posten({code.data(), 4}, 3, modus);
  bool gleich = true;
  for (char c = 'A'; c <= 'Z'; ++c) {
    code[3] = c;
    gleich = gleich && posten({code.data(), 4}, 3, modus) == vor_strich;
  }
  return gleich ? vor_strich : 0.0;
}

Peptidmassen peptidmassen_lesen() {
  Peptidmassen t;
  for (int modus = 0; modus < 2; ++modus) {
    const auto m = static_cast<std::size_t>(modus);
    for (std::size_t i = 0; i < aminos.size(); ++i) {
      const double masse = restmasse(aminos[i], modus);
      t.rest[i][m] = masse != 0.0 ? masse : std::numeric_limits<double>::quiet_NaN();
    }
    t.h[m] = posten("H-", 1, modus);
    t.ace[m] = posten("Ace-", 3, modus);
    t.o[m] = posten("OH", 1, modus);
    t.n[m] = posten("NH2", 1, modus);
  }
  for (std::size_t i = 0; i < aminos.size(); ++i) {
    const char *code = aminos[i].code;
    if (ist_gross(code[0]) && ist_klein(code[1]) && ist_klein(code[2]))
      t.code[Peptidmassen::platz(code)] = static_cast<unsigned char>(i + 1);
  }
  return t;
}

const Peptidmassen &peptidmassen() {
  static const Peptidmassen tabelle = peptidmassen_lesen();
  return tabelle;
}

// A peptide's mass is summed as the scan sums its items: each count times its mass, added in the text's order:
// the N-terminal group, the residues, then the C-terminal group's O or N and its H, once in OH, twice in NH2. A
// count of 1 or 2 multiplies exactly, so the doubles are the scan's.
struct Endmassen {
  double anfang, schluss, h;
  int h_anzahl;

  Endmassen(const Peptidmassen &t, std::size_t m, bool acetyl, bool amid)
      : anfang(acetyl ? t.ace[m] : t.h[m]), schluss(amid ? t.n[m] : t.o[m]), h(t.h[m]), h_anzahl(amid ? 2 : 1) {}
  bool gelesen() const { return anfang != 0.0 && schluss != 0.0 && h != 0.0; }  // else the scan reads otherwise
  double mit_c_gruppe(double summe) const {
    summe += 1 * schluss;
    summe += h_anzahl * h;
    return summe;
  }
};

// A text in plain notation.
bool peptidmasse(const Peptidnotation &n, int modus, double &masse) {
  const Peptidmassen &tabelle = peptidmassen();
  const auto m = static_cast<std::size_t>(modus & 1);
  const Endmassen enden(tabelle, m, n.acetyl, n.amid);
  if (!enden.gelesen()) return false;
  double ergebnis = 0.0;
  ergebnis += 1 * enden.anfang;
  for (const char c : n.kette) ergebnis += 1 * tabelle.rest[static_cast<std::size_t>(c - 'A')][m];
  if (std::isnan(ergebnis)) return false;
  masse = enden.mit_c_gruppe(ergebnis);
  return true;
}

// A peptide as the normaliser writes it: "H-" or "Ace-", residue codes, then "-OH" or "-NH2" and the text's end;
// ende as mol_weight stores it.
[[gnu::noinline]] bool normierte_peptidmasse(const char *text, int modus, double &masse, const char *&ende) {
  const std::size_t n_laenge = stelle_von(text, '-', laengste_n_gruppe + 1);
  bool acetyl = false;
  if (n_laenge == npos || !n_gruppe_lesen({text, n_laenge}, acetyl)) return false;
  const Peptidmassen &t = peptidmassen();
  const auto m = static_cast<std::size_t>(modus & 1);
  double ergebnis = 0.0;
  ergebnis += 1 * (acetyl ? t.ace[m] : t.h[m]);
  const char *p = text + n_laenge + 1;
  for (; ist_gross(p[0]) && ist_klein(p[1]) && ist_klein(p[2]); p += 3) {
    const unsigned char rest = t.code[Peptidmassen::platz(p)];
    if (rest == 0) return false;
    ergebnis += 1 * t.rest[rest - 1u][m];
  }
  if (std::isnan(ergebnis)) return false;
  const std::size_t c_laenge = (*p == '-') ? stelle_von(p + 1, '\0', laengste_c_gruppe + 1) : npos;
  bool amid = false;
  if (c_laenge == npos || !c_gruppe_lesen({p + 1, c_laenge}, amid)) return false;
  const Endmassen enden(t, m, acetyl, amid);
  if (!enden.gelesen()) return false;
  masse = enden.mit_c_gruppe(ergebnis);
  ende = p + 1 + c_laenge;
  return true;
}

// A plain peptide's atoms over the few elements residues and end groups have (C, H, N, O, S), in the places of
// their entries in a result text: each residue bare and protected, Cys with Mmt too, and the end groups as the
// general level counts their symbols. Also each element's masses as mol_weight reads its symbol in a result text.
struct Peptidzahlen {
  static constexpr std::size_t platz = 8;
  using Zahlen = std::array<int, platz>;
  std::array<unsigned char, platz> element{};
  std::size_t elemente = 0;
  bool passt = true;                                 // false: more elements than places, or an end group unknown
  std::array<std::array<Zahlen, 26>, 2> rest{};      // [protected][letter]
  std::array<Zahlen, 2> cys_mmt{};                   // [protected]
  std::array<std::array<bool, 26>, 2> leer{};        // [protected][letter]: no formula
  std::array<Zahlen, 2> anfang{};                    // H~, Ace~
  std::array<Zahlen, 2> ende{};                      // ~OH, ~NH2
  std::array<std::array<double, 2>, platz> masse{};  // [place][mode]
  bool massen_passen = true;                         // false: a symbol the scan would read otherwise in a result text

  void eintragen(std::size_t nummer, int anzahl, Zahlen &ziel) {
    std::size_t k = 0;
    while (k < elemente && element[k] != nummer) ++k;
    if (k == elemente) {
      if (elemente == platz) {
        passt = false;
        return;
      }
      element[elemente++] = static_cast<unsigned char>(nummer);
    }
    ziel[k] += anzahl;
  }
  void eintragen(const Zerlegung &formel, int mal, Zahlen &ziel) {
    for (std::size_t i = 0; i < formel.anzahl_teile; ++i)
      eintragen(formel.teile[i].element, formel.teile[i].anzahl * mal, ziel);
  }
  // An end group's symbol as the builder takes it. None of them is a residue code, so the residue formulas do not
  // change what it stands for.
  void symbol_eintragen(std::string_view symbol, int anzahl, Zahlen &ziel) {
    for (const Restzeile &zeile : aminos)
      if (zeile.code == symbol) passt = false;
    const Bedeutung b = bedeutung(symbol, false, false);
    if (b.formel != nullptr)
      eintragen(*b.formel, anzahl, ziel);
    else if (b.element >= 0)
      eintragen(static_cast<std::size_t>(b.element), anzahl, ziel);
    else
      passt = false;  // it would be reported
  }
  // Puts the places in the order of the result's entries.
  void ordnen() {
    std::array<std::size_t, platz> folge{};  // the places by their entries' order, by insertion
    for (std::size_t k = 0; k < platz; ++k) folge[k] = k;
    for (std::size_t i = 1; i < elemente; ++i)
      for (std::size_t j = i; j > 0 && rang[element[folge[j]]] < rang[element[folge[j - 1]]]; --j)
        std::swap(folge[j], folge[j - 1]);
    const auto umstellen = [&folge](auto &zeile) {
      const auto vorher = zeile;
      for (std::size_t k = 0; k < platz; ++k) zeile[k] = vorher[folge[k]];
    };
    umstellen(element);
    for (std::size_t g = 0; g < 2; ++g) {
      for (Zahlen &zahlen : rest[g]) umstellen(zahlen);
      umstellen(cys_mmt[g]);
      umstellen(anfang[g]);
      umstellen(ende[g]);
    }
  }
};

// The mass the scan takes for an element's entry: its symbol, followed by a count, the next entry's capital or the
// text's end, read as one known item without a warning; the same whichever follows. False where it is not.
bool eintragsmasse(std::string_view symbol, int modus, double &masse) {
  bool gleich = true;
  bool erster = true;
  for (const char danach : std::string_view("1\0ABCDEFGHIJKLMNOPQRSTUVWXYZ", 28)) {
    std::array<char, 8> text{};
    symbol.copy(text.data(), symbol.size());
    text[symbol.size()] = danach;
    std::size_t laenge = 0;
    bool actinium = false;
    const double m = symbol_lesen(text.data(), modus, laenge, actinium);
    if (laenge != symbol.size() || actinium || m == 0.0 || (!erster && m != masse)) gleich = false;
    masse = m;
    erster = false;
  }
  return gleich;
}

Peptidzahlen peptidzahlen_lesen() {
  Peptidzahlen t;
  for (std::size_t g = 0; g < 2; ++g) {
    for (std::size_t i = 0; i < restzerlegungen.size(); ++i) {
      const Zerlegung &formel = g != 0 ? restzerlegungen[i].geschuetzt : restzerlegungen[i].formel;
      t.leer[g][i] = formel.leer();
      t.eintragen(formel, 1, t.rest[g][i]);
    }
    t.eintragen(g != 0 ? cys_mmt_zerlegung.geschuetzt : cys_mmt_zerlegung.formel, 1, t.cys_mmt[g]);
  }
  t.symbol_eintragen("H", 1, t.anfang[0]);
  t.symbol_eintragen("Ace", 1, t.anfang[1]);
  t.symbol_eintragen("O", 1, t.ende[0]);
  t.symbol_eintragen("H", 1, t.ende[0]);
  t.symbol_eintragen("N", 1, t.ende[1]);
  t.symbol_eintragen("H", 2, t.ende[1]);
  t.ordnen();
  for (std::size_t k = 0; k < t.elemente; ++k)
    for (int modus = 0; modus < 2; ++modus)
      if (!eintragsmasse(elemente[t.element[k]], modus, t.masse[k][static_cast<std::size_t>(modus)]))
        t.massen_passen = false;
  return t;
}

const Peptidzahlen &peptidzahlen() {
  static const Peptidzahlen tabelle = peptidzahlen_lesen();
  return tabelle;
}

// The atoms of a peptide in plain notation, bare or protected. The sums come in another order than the general
// level's; with 511 characters at most they stay far below the level's INT_MAX cap, where integer sums do not
// depend on the order. False where a residue has no formula (the general way then reads its letter otherwise).
bool peptidatome(const Peptidzahlen &tabelle, const Peptidnotation &n, bool geschuetzt, Peptidzahlen::Zahlen &summe) {
  const std::size_t g = geschuetzt ? 1 : 0;
  // Counted in a copy of its own, with the Cys choice read once: the compiler need not reload it after each write.
  Peptidzahlen::Zahlen s = tabelle.anfang[n.acetyl ? 1 : 0];
  const bool mmt = mmt_statt_trt(zeile_cys);
  for (const char c : n.kette) {
    const auto i = static_cast<std::size_t>(c - 'A');
    if (tabelle.leer[g][i]) return false;
    const Peptidzahlen::Zahlen &zahl = (mmt && i == zeile_cys) ? tabelle.cys_mmt[g] : tabelle.rest[g][i];
    for (std::size_t k = 0; k < Peptidzahlen::platz; ++k) s[k] += zahl[k];
  }
  const Peptidzahlen::Zahlen &ende = tabelle.ende[n.amid ? 1 : 0];
  for (std::size_t k = 0; k < Peptidzahlen::platz; ++k) s[k] += ende[k];
  summe = s;
  return true;
}

// The sum formula's text of the atoms; a peptide's formula always fits the result, so nothing is cut.
void peptidformel_schreiben(const Peptidzahlen &tabelle, const Peptidzahlen::Zahlen &summe, char *ergebnis) {
  formel_schreiben({tabelle.element.data(), tabelle.elemente}, {summe.data(), tabelle.elemente}, ergebnis);
}

// The mass mol_weight reads from that text: each entry's count times its symbol's mass, added in the text's order.
double peptidformel_masse(const Peptidzahlen &tabelle, const Peptidzahlen::Zahlen &summe, int modus) {
  double ergebnis = 0.0;
  for (std::size_t k = 0; k < tabelle.elemente; ++k)
    if (summe[k] != 0) ergebnis += summe[k] * tabelle.masse[k][static_cast<std::size_t>(modus & 1)];
  return ergebnis;
}

// getsummenformel's text of a text in plain notation.
[[gnu::noinline]] bool peptidsumme(const char *text, bool geschuetzt, char *ergebnis, const char *&ende) {
  const std::optional<Peptidnotation> n = peptidnotation_lesen(text);
  if (!n) return false;
  const Peptidzahlen &tabelle = peptidzahlen();
  Peptidzahlen::Zahlen summe{};
  if (!tabelle.passt || !peptidatome(tabelle, *n, geschuetzt, summe)) return false;
  peptidformel_schreiben(tabelle, summe, ergebnis);
  ende = text + n->laenge;  // where the general level stops: the terminator
  return true;
}

// The text formel_normieren writes for a peptide in plain notation: each '~' a '-', each capital its code. False
// when it does not fit groesse bytes.
bool normiert_schreiben(const Peptidnotation &n, char *normiert, std::size_t groesse) {
  const std::string_view anfang = n_gruppen[n.acetyl ? 1 : 0];
  const std::string_view schluss = c_gruppen[n.amid ? 1 : 0];
  if (groesse <= anfang.size() + 1 + 3 * n.kette.size() + 1 + schluss.size()) return false;
  char *p = normiert;
  p += anfang.copy(p, anfang.size());
  *p++ = '-';
  for (const char c : n.kette) p = std::copy_n(aminos[static_cast<std::size_t>(c - 'A')].code, 3, p);
  *p++ = '-';
  p += schluss.copy(p, schluss.size());
  *p = '\0';
  return true;
}

// calculate_mol_weight's mass of a text in plain notation.
[[gnu::noinline]] bool peptidmasse(const char *text, int modus, double &masse) {
  const std::optional<Peptidnotation> n = peptidnotation_lesen(text);
  return n && peptidmasse(*n, modus, masse);
}

}  // namespace

namespace mgkern {

bool kurzer_weg(const char *text, Kurzauftrag auftrag, Kurzantwort &antwort) {
  // Most texts are no plain peptide and leave at their first character, before any of the answers (each a call of
  // its own, not inlined here) needs a stack frame.
  if (!n_gruppe_moeglich(text[0]) || !kurze_wege) return false;
  switch (auftrag.frage) {
    case Kurzfrage::masse: return peptidmasse(text, auftrag.modus, antwort.masse);
    case Kurzfrage::normierte_masse: return normierte_peptidmasse(text, auftrag.modus, antwort.masse, antwort.ende);
    case Kurzfrage::summenformel: return peptidsumme(text, auftrag.geschuetzt, auftrag.summe, antwort.ende);
  }
  return false;
}

}  // namespace mgkern

extern "C" {

int notation_zerlegen(const char *text, size_t laenge, struct mgkern_notation *teile) {
  laenge = std::min<std::size_t>(laenge, PTRDIFF_MAX);  // no text is longer; "to the NUL" may be said with SIZE_MAX
  const std::optional<Notationsteile> t = text != nullptr ? notation_teilen(text, laenge, laenge) : std::nullopt;
  if (!t) return 0;
  if (teile != nullptr)
    *teile = {t->n_gruppe.data(), t->n_gruppe.size(), t->kette.data(),
              t->kette.size(),    t->c_gruppe.data(), t->c_gruppe.size()};
  return 1;
}

int peptidwerte(const char *notation, char *normiert, size_t groesse, struct mgkern_peptidwerte *werte) {
  if (werte == nullptr || !kurze_wege || notation == nullptr) return 0;
  const std::optional<Peptidnotation> gelesen = peptidnotation_lesen(notation);
  if (!gelesen) return 0;
  const Peptidnotation &n = *gelesen;
  const Peptidzahlen &tabelle = peptidzahlen();
  if (!tabelle.passt || !tabelle.massen_passen) return 0;
  Peptidzahlen::Zahlen bloss{};
  Peptidzahlen::Zahlen geschuetzt{};
  if (!peptidatome(tabelle, n, false, bloss) || !peptidatome(tabelle, n, true, geschuetzt)) return 0;
  if (!peptidmasse(n, 0, werte->mittel) || !peptidmasse(n, 1, werte->iso)) return 0;
  if (normiert != nullptr && !normiert_schreiben(n, normiert, groesse)) return 0;
  peptidformel_schreiben(tabelle, bloss, werte->summe);
  peptidformel_schreiben(tabelle, geschuetzt, werte->summe_sg);
  werte->mittel_sg = peptidformel_masse(tabelle, geschuetzt, 0);
  werte->iso_sg = peptidformel_masse(tabelle, geschuetzt, 1);
  return 1;
}

int kurze_wege_schalten(int an) {
  const bool vorher = kurze_wege;
  kurze_wege = an != 0;
  return vorher ? 1 : 0;
}

}  // extern "C"
