// Modified peptides in ProForma 2.0, a subset: read, checked and weighed as a whole. The masses are those of the
// same peptide in peptide notation plus each modification's delta; the sum formulas come from the composition.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "isotopentabelle.h"
#include "mgkern.h"
#include "muster.h"
#include "summenformel.h"
#include "tabellen.h"
#include "unimod.h"

namespace {

using namespace mgkern;

// Bounds the isotope list of a Zusammensetzung: a seventeenth distinct isotope is not stored but
// sets uebervoll, and formel_lesen then refuses the formula.
constexpr std::size_t hoechstens_isotope = 16;  // kinds of isotope in one composition
// Caps each number written in a formula and each running total in formel_lesen; written sum
// formulas allow a thousand times more, 10^9, for sums over many residues and modifications.
constexpr long long hoechste_anzahl = 1000000;  // of one atom in a formula
// klammer refuses the bracket that would resolve to the 401st modification.
constexpr std::size_t hoechstens_modifikationen = 400;
constexpr std::size_t hoechstens_reste = MGKERN_FORMEL_GROESSE - 1;  // a text holds no more

// ---------------------------------------------------------------------------------------------------------------
// Compositions

struct Zusammensetzung {
  // One labelled isotope and its running count, which may be negative, as in Formula:[13C-1].
  struct Isotopenzahl {
    unsigned char element;
    unsigned char massenzahl;
    long long anzahl;
  };
  // Natural-abundance atoms indexed by element number; dazu routes a count here when the mass
  // number is 0.
  std::array<long long, anzahl_elemente> elemente{};
  std::array<Isotopenzahl, hoechstens_isotope> isotope{};
  std::size_t anzahl_isotope = 0;
  // Once set it stays set, and adding one composition to another carries it into the sum.
  bool uebervoll = false;  // more kinds of isotope than it holds

  // An isotope already listed is summed in place, even to zero, so a kind that cancels keeps its
  // slot: dazu(6,13,6) then dazu(6,13,-6) leaves 13C at count 0, which hat_isotope and
  // proforma_formel then ignore.
  void dazu(unsigned char element, unsigned char massenzahl, long long anzahl) {
    if (massenzahl == 0) {
      elemente[element] += anzahl;
      return;
    }
    for (std::size_t i = 0; i < anzahl_isotope; ++i)
      if (isotope[i].element == element && isotope[i].massenzahl == massenzahl) {
        isotope[i].anzahl += anzahl;
        return;
      }
    // A new kind with all 16 slots taken is dropped; only the flag records the loss.
    if (anzahl_isotope == isotope.size()) {
      uebervoll = true;
      return;
    }
    isotope[anzahl_isotope++] = {element, massenzahl, anzahl};
  }
  // Adds a whole composition scaled by faktor; faktor -1 subtracts, as the protecting-group
  // difference in proforma_lesen needs.
  void dazu(const Zusammensetzung &z, long long faktor = 1) {
    for (std::size_t e = 0; e < anzahl_elemente; ++e) elemente[e] += faktor * z.elemente[e];
    for (std::size_t i = 0; i < z.anzahl_isotope; ++i)
      dazu(z.isotope[i].element, z.isotope[i].massenzahl, faktor * z.isotope[i].anzahl);
    uebervoll = uebervoll || z.uebervoll;
  }
  void dazu(std::span<const Atome> atome) {
    for (const Atome &a : atome) dazu(a.element, a.massenzahl, a.anzahl);
  }
  // Adds a Zerlegung's parts as natural elements only; the caller uses -1 and +1 to swap one
  // residue formula for another.
  void dazu(const Zerlegung &z, long long faktor) {
    for (std::size_t i = 0; i < z.anzahl_teile; ++i) elemente[z.teile[i].element] += faktor * z.teile[i].anzahl;
  }
  // Gives 0 for a kind not present; mass number 0 asks for the natural element.
  long long anzahl(unsigned char element, unsigned char massenzahl) const {
    if (massenzahl == 0) return elemente[element];
    for (std::size_t i = 0; i < anzahl_isotope; ++i)
      if (isotope[i].element == element && isotope[i].massenzahl == massenzahl) return isotope[i].anzahl;
    return 0;
  }
  // Only isotopes with a non-zero count are considered, so a composition whose labels cancelled
  // reads as unlabelled.
  bool hat_isotope() const {
    return std::any_of(isotope.begin(), isotope.begin() + static_cast<std::ptrdiff_t>(anzahl_isotope),
                       [](const Isotopenzahl &i) { return i.anzahl != 0; });
  }
};

// An element's mass from the kernel's mass table, as the evaluator weighs its symbol.
double elementmasse(std::size_t element, int modus) {
  // The symbol is copied into a zeroed four-byte buffer, so symbol_lesen sees a terminated string.
  std::array<char, 4> symbol{};
  const std::string_view s = elemente[element];
  std::copy(s.begin(), s.end(), symbol.begin());
  std::size_t laenge = 0;
  bool actinium = false;
  const double masse = symbol_lesen(symbol.data(), modus, laenge, actinium);
  // The table's mass is taken only when symbol_lesen consumed the whole symbol; otherwise the
  // element weighs 0.
  return laenge == s.size() ? masse : 0.0;
}

// The isotopes of a composition by mass number, then element: the order they are written and weighed in, whatever
// the order they were read in.
std::array<std::size_t, hoechstens_isotope> isotopenfolge(const Zusammensetzung &z) {
  std::array<std::size_t, hoechstens_isotope> folge{};
  for (std::size_t i = 0; i < z.anzahl_isotope; ++i) folge[i] = i;
  // Sorts indices, not the entries, so z keeps its read order. Example: 13C, 15N, 2H read in that
  // order come out as 2H, 13C, 15N.
  std::sort(folge.begin(), folge.begin() + static_cast<std::ptrdiff_t>(z.anzahl_isotope),
            [&](std::size_t a, std::size_t b) {
              const auto &x = z.isotope[a];
              const auto &y = z.isotope[b];
              return x.massenzahl != y.massenzahl ? x.massenzahl < y.massenzahl : x.element < y.element;
            });
  return folge;
}

// The mass of a composition: elements from the kernel's table, isotopes by NIST.
double masse_von(const Zusammensetzung &z, int modus) {
  // modus 0 gives the average mass and 1 the monoisotopic one, as the callers pair them with
  // mittel and iso.
  double masse = 0.0;
  for (std::size_t e = 0; e < anzahl_elemente; ++e)
    if (z.elemente[e] != 0) masse += static_cast<double>(z.elemente[e]) * elementmasse(e, modus);
  const auto folge = isotopenfolge(z);
  for (std::size_t i = 0; i < z.anzahl_isotope; ++i) {
    const auto &iso = z.isotope[folge[i]];
    masse += static_cast<double>(iso.anzahl) * isotopenmasse_nach_nist(iso.element, iso.massenzahl);
  }
  return masse;
}

// The counts of a sum formula the kernel wrote (symbols and counts only).
bool formel_zaehlen(std::string_view formel, Zusammensetzung &z) {
  // Reads symbol-count pairs left to right, adding to what z already holds; a missing count means
  // 1. Example: "C2H3O" adds C 2, H 3, O 1. False at a character that cannot start a symbol or at
  // an unknown symbol, with earlier pairs already added.
  std::size_t i = 0;
  while (i < formel.size()) {
    std::array<char, 3> symbol{};
    if (!ist_gross(formel[i])) return false;
    symbol[0] = formel[i++];
    if (i < formel.size() && ist_klein(formel[i])) symbol[1] = formel[i++];
    long long anzahl = 0;
    bool ziffern = false;
    // Digits stop being taken once the count reaches 10^9.
    while (i < formel.size() && ist_ziffer(formel[i]) && anzahl < hoechste_anzahl * 1000) {
      anzahl = anzahl * 10 + (formel[i++] - '0');
      ziffern = true;
    }
    const int element = elementnummer(symbol.data());
    if (element < 0) return false;
    z.elemente[static_cast<std::size_t>(element)] += ziffern ? anzahl : 1;
  }
  return true;
}

// Appends text to a bounded buffer; false when it does not fit.
template <std::size_t N>
bool anhaengen(std::array<char, N> &ziel, std::size_t &laenge, std::string_view text) {
  // The >= keeps one byte for the terminator: with N = 8 and laenge 5 a two-character text fits
  // and a three-character one does not.
  if (laenge + text.size() >= N) return false;
  std::copy(text.begin(), text.end(), ziel.begin() + static_cast<std::ptrdiff_t>(laenge));
  laenge += text.size();
  ziel[laenge] = '\0';
  return true;
}

void zahl_anhaengen(std::string &text, long long zahl) {
  // 24 bytes hold any long long in decimal, sign included.
  std::array<char, 24> t{};
  std::snprintf(t.data(), t.size(), "%lld", zahl);
  text += t.data();
}

// A composition in ProForma's formula syntax: elements in Hill order (C, H, then alphabetical), then isotopes by
// mass number ([13C6]); a count only where it is not 1.
std::string proforma_formel(const Zusammensetzung &z) {
  std::array<unsigned char, anzahl_elemente> reihe{};
  std::size_t n = 0;
  // Skips index 0 and the last index, the same range element_lesen accepts from text.
  for (std::size_t e = 1; e + 1 < anzahl_elemente; ++e)
    if (z.elemente[e] != 0) reihe[n++] = static_cast<unsigned char>(e);
  // C ranks 0, H 1 and every other element 2; within rank 2 the symbols' string order decides.
  // Example: O, N, S, C, H sort to C, H, N, O, S.
  const auto hill = [](unsigned char e) { return e == 6 ? 0 : e == 1 ? 1 : 2; };
  std::sort(reihe.begin(), reihe.begin() + static_cast<std::ptrdiff_t>(n), [&](unsigned char a, unsigned char b) {
    if (hill(a) != hill(b)) return hill(a) < hill(b);
    return elemente[a] < elemente[b];
  });
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    text += elemente[reihe[i]];
    // A count of 1 is implied, so C1 is written C; a negative count keeps its sign, as in H-1.
    if (z.elemente[reihe[i]] != 1) zahl_anhaengen(text, z.elemente[reihe[i]]);
  }
  const auto folge = isotopenfolge(z);
  for (std::size_t i = 0; i < z.anzahl_isotope; ++i) {
    const auto &iso = z.isotope[folge[i]];
    // Isotopes whose counts summed to zero are left out of the text.
    if (iso.anzahl == 0) continue;
    text += '[';
    zahl_anhaengen(text, iso.massenzahl);
    text += elemente[iso.element];
    if (iso.anzahl != 1) zahl_anhaengen(text, iso.anzahl);
    text += ']';
  }
  return text;
}

// A composition as a sum formula in the program's order, isotopes after the elements as ProForma writes them;
// false when a count is negative or the text would not fit.
bool summenformel_schreiben(const Zusammensetzung &z, std::array<char, MGKERN_FORMEL_GROESSE> &ziel) {
  std::array<unsigned char, anzahl_elemente> reihe{};
  std::array<int, anzahl_elemente> anzahlen{};
  std::size_t n = 0;
  for (std::size_t e = 0; e < anzahl_elemente; ++e) {
    // Refuses negative counts and counts above 10^9, so each count fits the int array
    // formel_schreiben takes.
    if (z.elemente[e] < 0 || z.elemente[e] > hoechste_anzahl * 1000) return false;
    if (z.elemente[e] != 0) reihe[n++] = static_cast<unsigned char>(e);
  }
  // Orders the elements by rang, the program's own order, not Hill order.
  std::sort(reihe.begin(), reihe.begin() + static_cast<std::ptrdiff_t>(n),
            [](unsigned char a, unsigned char b) { return rang[a] < rang[b]; });
  for (std::size_t i = 0; i < n; ++i) anzahlen[i] = static_cast<int>(z.elemente[reihe[i]]);
  // Allows twelve characters per element, a two-letter symbol and a count of up to ten digits,
  // before formel_schreiben writes into ziel.
  if (n * 12 >= ziel.size()) return false;
  formel_schreiben({reihe.data(), n}, {anzahlen.data(), n}, ziel.data());
  // A composition of the isotopes alone, so proforma_formel writes only the bracketed part, such
  // as [13C6][15N2].
  Zusammensetzung nur_isotope;
  for (std::size_t i = 0; i < z.anzahl_isotope; ++i) {
    if (z.isotope[i].anzahl < 0) return false;
    nur_isotope.dazu(z.isotope[i].element, z.isotope[i].massenzahl, z.isotope[i].anzahl);
  }
  std::size_t laenge = std::strlen(ziel.data());
  // False when the isotopes would overflow ziel; the element part then stays written.
  return anhaengen(ziel, laenge, proforma_formel(nur_isotope));
}

// ---------------------------------------------------------------------------------------------------------------
// The reader

// The entries the reader names, looked up once.
const Modifikation *disulfid_eintrag() {
  // A function-local static: the lookup runs on the first call and every later call returns the
  // same pointer.
  static const Modifikation *const eintrag = modifikation_nach_name("Disulfide");
  return eintrag;
}

constexpr bool ist_buchstabe(char c) { return ist_gross(c) || ist_klein(c); }
constexpr char gross(char c) { return ist_klein(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// A part of the user's text in a message: at most 20 characters, so that the message fits its buffer.
std::string kurz(std::string_view text) {
  // Example: a 25-character text becomes its first 17 characters plus "...", 20 in all.
  return text.size() <= 20 ? std::string(text) : std::string(text.substr(0, 17)) + "...";
}

// Case-insensitive for ASCII letters only, through gross; texts of different length never match.
bool gleich_ohne_fall(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return gross(x) == gross(y); });
}

std::string_view ohne_leerraum(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// Residues of ProForma that the peptide notation has not: selenocysteine and pyrrolysine (their residue formulas).
constexpr std::array<Atome, 5> selenocystein = {{{6, 0, 3}, {1, 0, 5}, {7, 0, 1}, {8, 0, 1}, {34, 0, 1}}};
// Each entry is element number, mass number (0 for natural) and count, as dazu reads them:
// C12H19N3O2 here, C3H5NOSe above.
constexpr std::array<Atome, 4> pyrrolysin = {{{6, 0, 12}, {1, 0, 19}, {7, 0, 3}, {8, 0, 2}}};
// The end groups of the notation: H, Ace (C2H3O), OH, NH2.
constexpr std::array<Atome, 1> ende_h = {{{1, 0, 1}}};
// Used whole only when the notation gives no values: Ace with OH makes C2H4O2, H with OH makes
// H2O.
constexpr std::array<Atome, 3> ende_ace = {{{6, 0, 2}, {1, 0, 3}, {8, 0, 1}}};
constexpr std::array<Atome, 2> ende_oh = {{{8, 0, 1}, {1, 0, 1}}};
constexpr std::array<Atome, 2> ende_nh2 = {{{7, 0, 1}, {1, 0, 2}}};

// One resolved bracket: klammer fills it from the first alternative that resolves, and
// vernetzungen_pruefen later rewrites those in a cross-link.
struct Mod {
  int position = 0;  // 0 N-terminus, 1..n a residue, n + 1 the C-terminus
  // The residue letter, upper-cased, or 0 at a terminus.
  char rest = 0;
  // The modification table's entry when resolved by name or accession; null for a formula, a mass
  // shift or a bare cross-link partner.
  const Modifikation *eintrag = nullptr;
  Zusammensetzung atome;
  bool nur_masse = false;  // a mass shift, without a composition
  // Meaningful only when nur_masse is set; added to both masses as given.
  double verschiebung = 0.0;
  std::string formel;      // in ProForma's formula syntax
  std::string kanonisch;   // as the canonical text writes it, brackets included
  std::string vernetzung;  // the #XL label, without '#'
  std::size_t stelle = 0;  // where it begins in the text, from 1
};

// A residue as read: its upper-case letter and its offset in the text, from 0, for messages.
struct Rest {
  char buchstabe;
  std::size_t stelle;
};

// lesen is called once per text and advances p_ through it, appending to reste and mods in text
// order, so mods stays sorted by position, which kanonisch_schreiben relies on.
class Leser {
 public:
  explicit Leser(std::string_view text) : t_(text) {}

  bool lesen();

  std::string_view meldung() const { return meldung_; }
  std::vector<Rest> reste;
  std::vector<Mod> mods;
  std::string kanonisch;
  int ladung = 0;

 private:
  // The first fault ends the reading: "ProForma: <was> an Stelle <n> <wie>".
  bool fehler(std::string_view was, std::size_t stelle, std::string_view wie = "nicht unterstuetzt") {
    // Only the first message is kept: an unknown element in [13Xx] reports the element, and the
    // later "Isotop ... ungueltig" from the caller is dropped.
    if (meldung_.empty()) {
      std::array<char, 24> zahl{};
      // The 0-based offset becomes a 1-based position for the user.
      std::snprintf(zahl.data(), zahl.size(), "%zu", stelle + 1);
      meldung_ = "ProForma: ";
      meldung_ += was;
      meldung_ += " an Stelle ";
      meldung_ += zahl.data();
      meldung_ += ' ';
      meldung_ += wie;
    }
    return false;
  }
  // Past the end it gives '\0', which none of the reader's tests match, so lookahead needs no
  // bounds check.
  char zeichen(std::size_t i) const { return i < t_.size() ? t_[i] : '\0'; }
  bool endterm(int position);
  bool klammer(int position, char rest);
  bool einzeln(std::string_view teil, std::size_t stelle, Mod &mod, bool &aufgeloest, std::string &grund,
               std::size_t &grund_stelle);
  bool formel_lesen(std::string_view text, std::size_t stelle, Zusammensetzung &z);
  bool masse_lesen(std::string_view text, std::size_t stelle, double &wert);
  bool ladung_lesen();

  // A view into the caller's text, which must outlive the reader.
  std::string_view t_;
  std::size_t p_ = 0;
  std::string meldung_;
};

// A decimal number with a sign, such as +79.966: at most 15 significant digits, exact to the double.
bool Leser::masse_lesen(std::string_view text, std::size_t stelle, double &wert) {
  // The sign is required and is not counted as a digit.
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return fehler("Massenverschiebung ohne Vorzeichen", stelle);
  const bool negativ = text[0] == '-';
  std::uint64_t ziffern = 0;
  int stellen = 0, nachkomma = 0;
  bool punkt = false, eine = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    // One point only, and only after a digit: "+.5" is unreadable.
    if (c == '.' && !punkt && eine) {
      punkt = true;
      continue;
    }
    if (!ist_ziffer(c)) return fehler("Masse " + kurz(text), stelle, "nicht lesbar");
    eine = true;
    // Leading zeros before the point are skipped uncounted, so "+0.5" costs one digit; zeros after
    // the point always count because they shift the value.
    if (ziffern == 0 && c == '0' && !punkt) continue;
    // Fifteen digits keep ziffern below 10^15, under 2^53, so it converts to double exactly.
    if (++stellen > 15) return fehler("Masse " + kurz(text), stelle, "zu genau");
    ziffern = ziffern * 10 + static_cast<std::uint64_t>(c - '0');
    if (punkt) ++nachkomma;
  }
  // A sign alone or a trailing point is unreadable.
  if (!eine || text.back() == '.') return fehler(std::string("Masse ") + std::string(text), stelle, "nicht lesbar");
  // Example: "+79.966" gives ziffern 79966, nachkomma 3, teiler 1000, wert 79.966; "+0.05" gives 5
  // over 100.
  double teiler = 1.0;
  for (int i = 0; i < nachkomma; ++i) teiler *= 10.0;
  wert = static_cast<double>(ziffern) / teiler;  // both exact: the quotient is rounded once
  if (negativ) wert = -wert;
  return true;
}

// ProForma's formula syntax: elements with signed counts, isotopes as [13C2], blanks between the parts.
bool Leser::formel_lesen(std::string_view text, std::size_t stelle, Zusammensetzung &z) {
  // All lambdas share the index i; each part, an element with an optional signed count or a
  // bracketed isotope, is added to z as read. Example: "C2 H-1 [13C]" adds C 2, H -1 and one 13C.
  std::size_t i = 0;
  const auto leer_ueberspringen = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  // The limit is checked after each digit, so a number above 10^6 fails before it can overflow.
  const auto zahl_lesen = [&](long long &wert, bool mit_vorzeichen) {
    bool negativ = false;
    if (mit_vorzeichen && i < text.size() && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
    if (i >= text.size() || !ist_ziffer(text[i])) return false;
    wert = 0;
    while (i < text.size() && ist_ziffer(text[i])) {
      wert = wert * 10 + (text[i++] - '0');
      if (wert > hoechste_anzahl) return false;
    }
    if (negativ) wert = -wert;
    return true;
  };
  // Its own message names the symbol; the caller's second fehler call is ignored because only the
  // first message is kept.
  const auto element_lesen = [&](int &element) {
    if (i >= text.size() || !ist_gross(text[i])) return false;
    std::array<char, 3> symbol{text[i++], '\0', '\0'};
    if (i < text.size() && ist_klein(text[i])) symbol[1] = text[i++];
    element = elementnummer(symbol.data());
    if (element <= 0 || element >= static_cast<int>(anzahl_elemente) - 1)  // D and T are written [2H] and [3H]
      return fehler(std::string("Element ") + symbol.data(), stelle, "unbekannt");
    return true;
  };
  leer_ueberspringen();
  // A formula of blanks only is refused.
  if (i == text.size()) return fehler("leere Formel", stelle, "ungueltig");
  while (i < text.size()) {
    int element = 0;
    long long massenzahl = 0, anzahl = 1;
    if (text[i] == '[') {
      ++i;
      leer_ueberspringen();
      // The mass number has no sign and at most 255, so it fits the unsigned char the composition
      // stores.
      if (!zahl_lesen(massenzahl, false) || massenzahl > 255) return fehler("Isotop", stelle, "ungueltig");
      leer_ueberspringen();
      if (!element_lesen(element)) return fehler("Isotop", stelle, "ungueltig");
      leer_ueberspringen();
      // The count inside the brackets is optional and may be signed; [13C] means one atom.
      if (i < text.size() && text[i] != ']' && !zahl_lesen(anzahl, true))
        return fehler("Anzahl im Isotop", stelle, "ungueltig");
      leer_ueberspringen();
      if (i >= text.size() || text[i] != ']') return fehler("']' im Isotop", stelle, "erwartet");
      ++i;
      // A mass of 0 from the NIST table is taken as an isotope it does not hold.
      if (isotopenmasse_nach_nist(static_cast<unsigned char>(element), static_cast<unsigned char>(massenzahl)) == 0.0)
        return fehler("Isotop " + std::to_string(massenzahl) + std::string(elemente[static_cast<std::size_t>(element)]),
                      stelle, "unbekannt");
    } else {
      if (!element_lesen(element)) return fehler("Formel", stelle, "ungueltig");
      leer_ueberspringen();
      // A count is read only when a sign or digit follows; otherwise it stays 1.
      if (i < text.size() && (text[i] == '+' || text[i] == '-' || ist_ziffer(text[i])) && !zahl_lesen(anzahl, true))
        return fehler("Anzahl in der Formel", stelle, "ungueltig");
    }
    const auto e = static_cast<unsigned char>(element), m = static_cast<unsigned char>(massenzahl);
    z.dazu(e, m, anzahl);
    // A seventeenth kind of isotope refuses the formula.
    if (z.uebervoll) return fehler("Formel mit so vielen Isotopen", stelle);
    if (z.anzahl(e, m) > hoechste_anzahl || z.anzahl(e, m) < -hoechste_anzahl)  // an atom written again and again
      return fehler("Anzahl in der Formel", stelle, "ungueltig");
    leer_ueberspringen();
  }
  return true;
}

// One alternative of a bracket: a name, an accession, a formula or a mass shift, and its cross-link label.
// aufgeloest tells whether it gives a modification; where it does not, grund says why (for the message when no
// alternative does). False only for a construct that refuses the whole text.
bool Leser::einzeln(std::string_view teil, std::size_t stelle, Mod &mod, bool &aufgeloest, std::string &grund,
                    std::size_t &grund_stelle) {
  // Three outcomes: true with aufgeloest set (mod filled), true without it (try the next
  // alternative), or false, which refuses the whole text.
  aufgeloest = false;
  std::string_view marke;
  // The label is split off at the first '#'; it must be XL plus at least one letter or digit, as
  // in #XL1.
  if (const std::size_t raute = teil.find('#'); raute != std::string_view::npos) {
    marke = teil.substr(raute + 1);
    teil = teil.substr(0, raute);
    if (gleich_ohne_fall(marke, "BRANCH")) return fehler("Verzweigung #BRANCH", stelle);
    if (marke.size() < 3 || gross(marke[0]) != 'X' || gross(marke[1]) != 'L' ||
        !std::all_of(marke.begin() + 2, marke.end(), [](char c) { return ist_buchstabe(c) || ist_ziffer(c); }))
      return fehler("Gruppe #" + kurz(marke), stelle);
  }
  teil = ohne_leerraum(teil);
  const auto setzen_eintrag = [&](const Modifikation *m) {
    mod.eintrag = m;
    mod.atome = {};
    mod.atome.dazu(m->atome);
    mod.formel = std::string(m->formel);
    mod.kanonisch = std::string(m->name);
    aufgeloest = true;
  };
  // Keeps only the first unresolved alternative's reason and returns true so klammer goes on to
  // the next.
  const auto unaufgeloest = [&](std::string g) {
    if (grund.empty()) {
      grund = std::move(g);
      grund_stelle = stelle;
    }
    return true;
  };
  // An empty part with a label, as in [#XL1], is a cross-link partner; vernetzungen_pruefen pairs
  // it later.
  if (teil.empty()) {
    if (marke.empty()) return fehler("leere Modifikation", stelle, "ungueltig");
    mod.vernetzung = std::string(marke);
    mod.kanonisch.clear();
    aufgeloest = true;  // the partner of a named cross-link
    return true;
  }
  const std::size_t doppelpunkt = teil.find(':');
  const std::string_view vorsatz = doppelpunkt == std::string_view::npos ? "" : teil.substr(0, doppelpunkt);
  const std::string_view rest = doppelpunkt == std::string_view::npos ? teil : teil.substr(doppelpunkt + 1);
  // INFO resolves nothing and leaves grund untouched, so a bracket holding only INFO is a note.
  if (gleich_ohne_fall(vorsatz, "INFO")) return true;
  if (gleich_ohne_fall(vorsatz, "Glycan")) return unaufgeloest("Glycan");
  if (gleich_ohne_fall(vorsatz, "Formula")) {
    if (rest.find(":z") != std::string_view::npos || rest.find(":Z") != std::string_view::npos)
      return unaufgeloest("Formel mit Ladung");
    Zusammensetzung z;
    if (!formel_lesen(rest, stelle, z)) return false;
    // A formula whose counts all cancel is refused even though it parsed.
    if (z.elemente == Zusammensetzung{}.elemente && !z.hat_isotope())
      return fehler("Formel ohne Atome", stelle, "ungueltig");
    mod.atome = z;
    mod.formel = proforma_formel(z);
    // The normalised formula must fit the output struct's formel field with its terminator.
    if (mod.formel.size() >= sizeof(mgkern_modifikation{}.formel)) return fehler("Formel", stelle, "zu lang");
    mod.kanonisch = "Formula:" + mod.formel;
    aufgeloest = true;
  } else if (gleich_ohne_fall(vorsatz, "UNIMOD")) {
    long long nummer = 0;
    // Digits only, and nummer stops growing past 10^8, so it cannot overflow; an empty or
    // non-numeric accession is unresolved.
    bool gut = !rest.empty();
    for (const char c : rest) {
      gut = gut && ist_ziffer(c) && nummer < 100000000;
      if (gut) nummer = nummer * 10 + (c - '0');
    }
    const Modifikation *m = gut ? modifikation_nach_nummer(nummer) : nullptr;
    if (m == nullptr) return unaufgeloest("Modifikation " + kurz(teil));
    setzen_eintrag(m);
  } else if (gleich_ohne_fall(vorsatz, "XLMOD") || gleich_ohne_fall(vorsatz, "X")) {
    // Only the disulfide is taken: accession 02009 under XLMOD, or the name Disulfide under X.
    const bool disulfid = gleich_ohne_fall(vorsatz, "XLMOD") ? rest == "02009" : gleich_ohne_fall(rest, "Disulfide");
    if (!disulfid) return unaufgeloest("Vokabular XLMOD");
    setzen_eintrag(disulfid_eintrag());
  } else if (gleich_ohne_fall(vorsatz, "MOD") || gleich_ohne_fall(vorsatz, "M") || gleich_ohne_fall(vorsatz, "RESID") ||
             gleich_ohne_fall(vorsatz, "R") || gleich_ohne_fall(vorsatz, "GNO") || gleich_ohne_fall(vorsatz, "G")) {
    // These vocabularies are recognised but never resolved.
    return unaufgeloest("Vokabular " + kurz(vorsatz));
  } else {
    // A name or a mass shift, with Unimod's prefix or the observed one.
    std::string_view name = teil;
    // Obs: allows only a mass shift and U: a name or a mass; with any other prefix the whole part,
    // colon included, is taken as the name.
    bool nur_masse_erlaubt = false;
    if (gleich_ohne_fall(vorsatz, "U")) {
      name = rest;
    } else if (gleich_ohne_fall(vorsatz, "Obs")) {
      name = rest;
      nur_masse_erlaubt = true;
    }
    // A leading sign marks a mass shift; a malformed one refuses the whole text.
    if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
      double wert = 0.0;
      if (!masse_lesen(name, stelle, wert)) return false;
      mod.nur_masse = true;
      mod.verschiebung = wert;
      mod.kanonisch = std::string(name);
      aufgeloest = true;
    } else if (nur_masse_erlaubt) {
      return fehler("Obs: ohne Masse", stelle, "ungueltig");
    } else if (const Modifikation *m = modifikation_nach_name(name)) {
      setzen_eintrag(m);
    } else {
      return unaufgeloest("Modifikation " + kurz(name));
    }
  }
  // The label stays on any resolved entry; vernetzungen_pruefen decides whether it is allowed.
  if (!marke.empty()) mod.vernetzung = std::string(marke);
  return true;
}

// A bracket after a residue or at a terminus: its alternatives, of which the first that resolves counts.
bool Leser::klammer(int position, char rest) {
  // Called with p_ at the '['; the scan finds the ']' that returns the depth to zero, so nested
  // brackets such as [13C] stay inside.
  const std::size_t anfang = p_;
  int tiefe = 0;
  std::size_t ende = p_;
  for (; ende < t_.size(); ++ende) {
    if (t_[ende] == '[') ++tiefe;
    if (t_[ende] == ']' && --tiefe == 0) break;
  }
  // An unclosed bracket is reported at the end of the text.
  if (ende >= t_.size()) return fehler("']'", t_.size(), "erwartet");
  const std::string_view inhalt = t_.substr(anfang + 1, ende - anfang - 1);
  p_ = ende + 1;
  Mod mod;
  mod.position = position;
  mod.rest = rest;
  mod.stelle = anfang;
  std::string grund;
  std::size_t grund_stelle = anfang;
  bool gefunden = false;
  std::size_t teilanfang = 0;
  int innen = 0;
  // i runs one past the end so the last alternative is handled like those ended by '|'; only a '|'
  // at inner depth 0 splits.
  for (std::size_t i = 0; i <= inhalt.size() && !gefunden; ++i) {
    if (i < inhalt.size() && inhalt[i] == '[') ++innen;
    if (i < inhalt.size() && inhalt[i] == ']') --innen;
    if (i < inhalt.size() && (inhalt[i] != '|' || innen > 0)) continue;
    // Each alternative works on a copy, so a failed attempt leaves nothing in mod.
    Mod versuch = mod;
    bool aufgeloest = false;
    if (!einzeln(inhalt.substr(teilanfang, i - teilanfang), anfang + 1 + teilanfang, versuch, aufgeloest, grund,
                 grund_stelle))
      return false;
    // The first resolving alternative ends the loop; later ones are not examined. Example:
    // [Phospho|+79.966] takes Phospho when the name is known.
    if (aufgeloest) {
      mod = std::move(versuch);
      gefunden = true;
    }
    teilanfang = i + 1;
  }
  if (!gefunden && grund.empty()) return true;  // INFO alone: a note, no modification
  if (!gefunden) {
    // The first unresolved alternative's reason is reported: an unknown name says unbekannt,
    // anything else nicht unterstuetzt.
    return fehler(grund, grund_stelle, grund.starts_with("Modifikation ") ? "unbekannt" : "nicht unterstuetzt");
  }
  if (mods.size() == hoechstens_modifikationen) return fehler("so viele Modifikationen", anfang);
  mods.push_back(std::move(mod));
  return true;
}

// The charge after '/': a positive whole number, with or without '+'.
bool Leser::ladung_lesen() {
  // anfang is the '/' itself, for the messages; p_ moves past it.
  const std::size_t anfang = p_++;
  if (zeichen(p_) == '/') return fehler("mehrere Ketten (//)", anfang);
  if (zeichen(p_) == '[') return fehler("Addukt", anfang);
  if (zeichen(p_) == '-') return fehler("negative Ladung", anfang);
  if (zeichen(p_) == '+') ++p_;
  int wert = 0;
  if (!ist_ziffer(zeichen(p_))) return fehler("Ladung", anfang, "nicht lesbar");
  while (ist_ziffer(zeichen(p_))) {
    wert = wert * 10 + (zeichen(p_++) - '0');
    // Checked after each digit, so a charge above 50 is refused before int can overflow.
    if (wert > 50) return fehler("Ladung ueber 50", anfang);
  }
  if (wert == 0) return fehler("Ladung 0", anfang);
  // The charge must end the text.
  if (p_ < t_.size()) {
    if (zeichen(p_) == '+') return fehler("mehrere Ketten (+)", p_);
    if (zeichen(p_) == '[') return fehler("Addukt", p_);
    return fehler(std::string("Zeichen '") + zeichen(p_) + "'", p_, "unerwartet");
  }
  ladung = wert;
  return true;
}

// Modifications of a terminus, in brackets.
bool Leser::endterm(int position) {
  // True only when at least one bracket was read, so a '-' with nothing after it is refused by
  // lesen.
  const std::size_t vorher = mods.size();
  while (zeichen(p_) == '[')
    if (!klammer(position, 0)) return false;
  return mods.size() > vorher;
}

bool Leser::lesen() {
  // An empty text is refused, as are a leading name (> and a global modification <.
  if (t_.empty()) return fehler("Rest", 0, "erwartet");
  reste.reserve(t_.size());
  if (t_.starts_with("(>")) return fehler("Name (>", 0);
  if (zeichen(0) == '<') return fehler("globale Modifikation <", 0);
  // Before the sequence: the N-terminal modifications, ended by '-'; unknown positions and labile ones refused.
  while (zeichen(p_) == '[' || zeichen(p_) == '{') {
    if (zeichen(p_) == '{') return fehler("labile Modifikation {", p_);
    const std::size_t anfang = p_;
    // Several N-terminal brackets may follow each other before the '-'.
    if (!klammer(0, 0)) return false;
    if (zeichen(p_) == '?' || zeichen(p_) == '^') return fehler("unbekannte Position ?", anfang);
    if (zeichen(p_) == '-') {
      ++p_;
      break;
    }
    // After an N-terminal bracket only another bracket or the '-' may follow.
    if (zeichen(p_) != '[') return fehler("'-' nach der N-terminalen Modifikation", p_, "erwartet");
  }
  while (p_ < t_.size()) {
    const char c = zeichen(p_);
    if (ist_buchstabe(c)) {
      // Residues are stored upper-case, so "pek" reads as PEK.
      const char b = gross(c);
      if (b == 'B' || b == 'Z' || b == 'J') return fehler(std::string("mehrdeutiger Rest ") + b, p_);
      if (reste.size() == hoechstens_reste) return fehler("so viele Reste", p_);
      reste.push_back({b, p_});
      ++p_;
      // Positions are 1-based, the first residue 1, as Mod::position counts them.
      const int position = static_cast<int>(reste.size());
      const std::size_t vorher = mods.size();
      while (zeichen(p_) == '[')
        if (!klammer(position, b)) return false;
      if (zeichen(p_) == '{') return fehler("labile Modifikation {", p_);
      // An X must carry a mass shift or a plain formula among the brackets just read for it, since
      // it has no composition of its own.
      if (b == 'X' && std::none_of(mods.begin() + static_cast<std::ptrdiff_t>(vorher), mods.end(), [](const Mod &m) {
            return m.nur_masse || (m.eintrag == nullptr && !m.formel.empty());
          }))
        return fehler("Rest X ohne Formel oder Masse", reste.back().stelle);
      continue;
    }
    if (c == '(') return fehler(zeichen(p_ + 1) == '?' ? "mehrdeutige Folge (?" : "Bereich (", p_);
    if (c == '{') return fehler("labile Modifikation {", p_);
    if (c == '<') return fehler("globale Modifikation <", p_);
    if (c == '+') return fehler("mehrere Ketten (+)", p_);
    // A charge needs at least one residue before it.
    if (c == '/') return !reste.empty() ? ladung_lesen() : fehler("Rest", p_, "erwartet");
    // A '-' after the residues opens the C-terminal brackets at position n + 1; only a charge may
    // follow them.
    if (c == '-' && !reste.empty()) {
      ++p_;
      if (!endterm(static_cast<int>(reste.size()) + 1)) return fehler("C-terminale Modifikation", p_, "erwartet");
      if (p_ == t_.size()) return true;
      if (zeichen(p_) == '/') return ladung_lesen();
      return fehler(std::string("Zeichen '") + zeichen(p_) + "'", p_, "unerwartet");
    }
    if (c == '[' && !reste.empty()) return fehler("'['", p_, "unerwartet");
    return fehler(std::string("Zeichen '") + c + "'", p_, "unerwartet");
  }
  if (reste.empty()) return fehler("Rest", p_, "erwartet");
  return true;
}

}  // namespace

namespace {

// Cross-links: each #XL label on exactly two residues, as a disulfide, each of whose cysteines loses one H.
bool vernetzungen_pruefen(std::vector<Mod> &mods, std::string &meldung) {
  // The first pass refuses labels that cannot be expressed; the second groups mods by label,
  // case-insensitively, and turns each valid pair into two half-bridges.
  const Modifikation *disulfid = disulfid_eintrag();
  const auto melden = [&](std::string_view was, std::size_t stelle, std::string_view wie) {
    meldung = "ProForma: " + std::string(was) + " an Stelle " + std::to_string(stelle + 1) + " " + std::string(wie);
    return false;
  };
  for (std::size_t i = 0; i < mods.size(); ++i) {
    Mod &m = mods[i];
    if (m.eintrag == disulfid && m.vernetzung.empty())
      return melden("Disulfide ohne #XL", m.stelle, "nicht unterstuetzt");
    if (m.vernetzung.empty()) continue;
    // A label at either terminus is refused.
    if (m.position == 0 || m.rest == 0) return melden("Vernetzung am Terminus", m.stelle, "nicht unterstuetzt");
    // A labelled mod other than Disulfide is refused unless it is a bare partner, whose canonical
    // text is empty.
    if (m.eintrag != disulfid && !m.kanonisch.empty())
      return melden("Vernetzung #" + kurz(m.vernetzung), m.stelle, "nur als Disulfide unterstuetzt");
  }
  for (std::size_t i = 0; i < mods.size(); ++i) {
    // Mods of a pair already handled carry formel H-1 from below and are skipped; the search
    // starts at i, so earlier mods are not seen again.
    if (mods[i].vernetzung.empty() || mods[i].formel == "H-1") continue;  // a pair already taken
    std::vector<std::size_t> paar;
    bool benannt = false;
    for (std::size_t j = i; j < mods.size(); ++j)
      if (gleich_ohne_fall(mods[j].vernetzung, mods[i].vernetzung)) {
        paar.push_back(j);
        benannt = benannt || mods[j].eintrag == disulfid;
      }
    if (paar.size() != 2)
      return melden("Vernetzung #" + kurz(mods[i].vernetzung), mods[i].stelle,
                    paar.size() == 1 ? "nur einmal verwendet" : "mehr als zweimal verwendet");
    // At least one of the two must name Disulfide; two bare partners are refused.
    if (!benannt)
      return melden("Vernetzung #" + mods[i].vernetzung + " ohne Disulfide", mods[i].stelle, "nicht unterstuetzt");
    for (const std::size_t j : paar) {
      Mod &m = mods[j];
      // Example: C[Disulfide#XL1]...C[#XL1] keeps the texts Disulfide#XL1 and #XL1, and both
      // become Disulfide entries of H-1 each.
      m.kanonisch = (m.eintrag == disulfid ? std::string(disulfid->name) : std::string()) + "#" + m.vernetzung;
      m.eintrag = disulfid;
      m.atome = {};
      m.atome.dazu(1, 0, -1);  // half of the bridge's H-2
      m.formel = "H-1";
    }
  }
  return true;
}

// Whether a modification's entry lists where it sits: a residue letter anywhere, or with ^ at the first residue and $
// at the last; a terminus as n or c, or as its residue with ^ or $.
bool stelle_gelistet(std::string_view stellen, int position, const std::vector<Rest> &reste) {
  // An empty chain has no first or last letter, so ^ and $ can match no residue.
  const int n = static_cast<int>(reste.size());
  const char erster = n > 0 ? reste.front().buchstabe : '\0';
  const char letzter = n > 0 ? reste.back().buchstabe : '\0';
  for (std::size_t i = 0; i < stellen.size(); ++i) {
    const char c = stellen[i];
    // A '^' or '$' right after a letter binds to it and is consumed with it.
    const char lage = i + 1 < stellen.size() && (stellen[i + 1] == '^' || stellen[i + 1] == '$') ? stellen[++i] : '\0';
    if (position == 0 && (c == 'n' || (lage == '^' && c == erster))) return true;
    // Example: with entry sites "KC$" on PEPTIDEC, position 8 matches C$ as the last residue, and
    // position 9, the C-terminus, matches through the same C$.
    if (position == n + 1 && (c == 'c' || (lage == '$' && c == letzter))) return true;
    if (position >= 1 && position <= n && c == reste[static_cast<std::size_t>(position - 1)].buchstabe &&
        (lage == '\0' || (lage == '^' && position == 1) || (lage == '$' && position == n)))
      return true;
  }
  return false;
}

// Compares part by part in order, so the same formula listed in another order counts as different.
bool gleiche_formel(const Zerlegung &a, const Zerlegung &b) {
  if (a.anzahl_teile != b.anzahl_teile) return false;
  for (std::size_t i = 0; i < a.anzahl_teile; ++i)
    if (a.teile[i].element != b.teile[i].element || a.teile[i].anzahl != b.teile[i].anzahl) return false;
  return true;
}

// Whether a modification only exchanges atoms for isotopes of the same elements (a SILAC label): the residue keeps
// its protecting group.
bool nur_isotope(const Mod &m) {
  // Example: Formula:C-6[13C6] sums to 0 per element and is a pure label; a mass shift never is.
  if (m.nur_masse || !m.atome.hat_isotope()) return false;
  std::array<long long, anzahl_elemente> je_element = m.atome.elemente;
  for (std::size_t i = 0; i < m.atome.anzahl_isotope; ++i)
    je_element[m.atome.isotope[i].element] += m.atome.isotope[i].anzahl;
  return std::all_of(je_element.begin(), je_element.end(), [](long long x) { return x == 0; });
}

// A result with nothing in it, without writing all its buffers.
void leeren(mgkern_proforma &p) {
  p.mittel = p.iso = p.mittel_sg = p.iso_sg = 0.0;
  p.mit_summe = p.ladung = p.vernetzt = p.acetyl = p.amid = 0;
  p.anzahl_modifikationen = 0;
  // Only the first byte of each text field is cleared.
  for (char *text : {p.summe, p.summe_sg, p.musterformel, p.kette, p.notation, p.kanonisch, p.hinweise}) text[0] = '\0';
}

void hinweis(std::string &hinweise, std::string_view text) {
  if (!hinweise.empty()) hinweise += '\n';
  hinweise += text;
}

template <std::size_t N>
bool kopieren(char (&ziel)[N], std::string_view text) {
  // When text and terminator do not fit, ziel is left untouched and false returned.
  if (text.size() >= N) return false;
  std::copy(text.begin(), text.end(), ziel);
  ziel[text.size()] = '\0';
  return true;
}

// The canonical text: upper-case residues, each modification as resolved, the charge.
std::string kanonisch_schreiben(const Leser &l) {
  std::string text;
  text.reserve(l.reste.size() + 16);
  const int n = static_cast<int>(l.reste.size());
  auto m = l.mods.begin();  // in the order of the text: N-terminus, residues, C-terminus
  // Writes every mod at the given position and advances m; this works only because the reader
  // appended mods in text order.
  const auto klammern = [&](int position) {
    for (; m != l.mods.end() && m->position == position; ++m) text.append("[").append(m->kanonisch).append("]");
  };
  klammern(0);
  // The '-' follows the N-terminal brackets only when some were written.
  if (!text.empty()) text += '-';
  for (int i = 1; i <= n; ++i) {
    text += l.reste[static_cast<std::size_t>(i - 1)].buchstabe;
    klammern(i);
  }
  // Whatever remains after the last residue is C-terminal.
  if (m != l.mods.end()) {
    text += '-';
    klammern(n + 1);
  }
  if (l.ladung > 0) text += "/" + std::to_string(l.ladung);
  return text;
}

}  // namespace

extern "C" {

int proforma_lesen(const char *text, size_t laenge, struct mgkern_proforma *peptid, struct mgkern_modifikation *mods,
                   size_t anzahl) {
  if (text == nullptr || peptid == nullptr) {
    fehler1("ProForma: kein Text");
    return -1;
  }
  // Cleared first; every -1 return below leaves the result empty.
  leeren(*peptid);
  // Stops at the first NUL or at laenge, whichever comes first.
  const std::string_view t(text, strnlen(text, laenge));
  Leser l(t);
  std::string meldung;
  if (!l.lesen()) meldung = std::string(l.meldung());
  // Cross-links are checked only when the reading succeeded.
  if (meldung.empty()) vernetzungen_pruefen(l.mods, meldung);
  if (!meldung.empty()) {
    fehler1(meldung.c_str());
    return -1;
  }

  // The peptide in notation: the standard residues between the ends; an N-terminal Acetyl and a C-terminal
  // Amidated alone are the notation's Ace and NH2.
  static const Modifikation *const acetyl = modifikation_nach_name("Acetyl");
  // Both lookups run once, on the first call.
  static const Modifikation *const amidiert = modifikation_nach_name("Amidated");
  const int n = static_cast<int>(l.reste.size());
  // True when the only mod at position is the given entry, resolved as a name or accession and not
  // as a mass shift.
  const auto allein = [&](int position, const Modifikation *m) {
    const auto anzahl_dort =
        std::count_if(l.mods.begin(), l.mods.end(), [&](const Mod &x) { return x.position == position; });
    return anzahl_dort == 1 && std::any_of(l.mods.begin(), l.mods.end(), [&](const Mod &x) {
             return x.position == position && x.eintrag == m && !x.nur_masse;
           });
  };
  const bool ace = allein(0, acetyl);
  const bool nh2 = allein(n + 1, amidiert);
  // Example: [Acetyl]-PEK-[Amidated] gives Ace~PEK~NH2, and the plain PEK gives H~PEK~OH.
  std::string notation = ace ? "Ace~" : "H~";
  std::string kette;
  notation.reserve(l.reste.size() + 8);
  kette.reserve(l.reste.size());
  Zusammensetzung fremde;  // residues the notation has not: U, O
  bool fremde_da = false;
  // U and O are added as atoms and X is left out, its mass coming only from its brackets; every
  // other letter goes into the notation.
  for (const Rest &r : l.reste) {
    kette += r.buchstabe;
    if (r.buchstabe == 'U')
      fremde.dazu(selenocystein);
    else if (r.buchstabe == 'O')
      fremde.dazu(pyrrolysin);
    else if (r.buchstabe != 'X')
      notation += r.buchstabe;
    fremde_da = fremde_da || r.buchstabe == 'U' || r.buchstabe == 'O';
  }
  notation += nh2 ? "~NH2" : "~OH";
  // Whether anything is beyond the notation's own ends: most texts are a plain peptide, whose values the notation
  // gives whole.
  const bool veraendert = fremde_da || std::any_of(l.mods.begin(), l.mods.end(), [&](const Mod &m) {
                            // Any mod other than an Ace or NH2 already in the notation counts as a
                            // change.
                            return !((m.position == 0 && ace) || (m.position == n + 1 && nh2));
                          });

  // The notation's values: the short way, as the program weighs a plain peptide; a chain of none of its residues
  // is water, or its ends.
  mgkern_peptidwerte werte{};
  Zusammensetzung basis, basis_sg;
  // peptidwerte is tried only for a notation under 512 characters; a result other than 1 counts as
  // no values.
  const bool werte_da = notation.size() < 512 && peptidwerte(notation.c_str(), nullptr, 0, &werte) == 1;
  const bool ueber_atome = veraendert || !werte_da;  // the formulas come from the composition
  // With values but changes, the notation's two sum formulas become atom counts to add to; without
  // values, the two end groups alone form the base and are weighed here.
  if (werte_da && ueber_atome) {
    formel_zaehlen(werte.summe, basis);
    formel_zaehlen(werte.summe_sg, basis_sg);
  } else if (!werte_da) {
    basis.dazu(ace ? std::span<const Atome>(ende_ace) : std::span<const Atome>(ende_h));
    basis.dazu(nh2 ? std::span<const Atome>(ende_nh2) : std::span<const Atome>(ende_oh));
    basis_sg = basis;
    werte.mittel = werte.mittel_sg = masse_von(basis, 0);
    werte.iso = werte.iso_sg = masse_von(basis, 1);
  }

  // The modifications: their deltas, the sites Unimod lists, the residues counted unprotected.
  std::string hinweise;
  Zusammensetzung gesamt, gesamt_sg;
  if (ueber_atome) {
    gesamt = basis;
    gesamt_sg = basis_sg;
    gesamt.dazu(fremde);
    gesamt_sg.dazu(fremde);
  }
  // Starts from the notation's masses plus those of U and O, which the notation lacks.
  double mittel = werte.mittel + (fremde_da ? masse_von(fremde, 0) : 0.0);
  double iso = werte.iso + (fremde_da ? masse_von(fremde, 1) : 0.0);
  double verschiebung = 0.0;
  bool nur_masse = false;
  std::vector<int> ungeschuetzt;
  std::string ohne_schutz;  // the modified residues whose protecting group is left out, "S5, T7"
  size_t geschrieben = 0;
  for (const Mod &m : l.mods) {
    // An end already in the notation adds no mass or atoms here, but is still checked against its
    // sites and written to the output list.
    const bool als_ende = (m.position == 0 && ace) || (m.position == n + 1 && nh2);
    double d_mittel = m.verschiebung, d_iso = m.verschiebung;
    if (m.nur_masse) {
      nur_masse = true;
      verschiebung += m.verschiebung;
    } else {
      d_mittel = masse_von(m.atome, 0);
      d_iso = masse_von(m.atome, 1);
      if (!als_ende) {
        if (ueber_atome) {
          gesamt.dazu(m.atome);
          gesamt_sg.dazu(m.atome);
        }
        mittel += d_mittel;
        iso += d_iso;
      }
    }
    if (m.eintrag != nullptr) {
      if (!stelle_gelistet(m.eintrag->stellen, m.position, l.reste)) {
        const std::string wo = m.position == 0       ? "N-Terminus"
                               : m.position == n + 1 ? "C-Terminus"
                                                     : std::string(1, m.rest);
        hinweis(hinweise, std::string(m.eintrag->name) + " an " + wo + " ungewoehnlich");
      }
    }
    // A modified standard residue is counted once, unprotected, in the protected formula; U, O, X
    // and pure labels are skipped. Example: a modified S at 5 whose two formulas differ appears as
    // S5 in the note.
    if (m.rest != 0 && m.position >= 1 && m.position <= n && m.rest != 'U' && m.rest != 'O' && m.rest != 'X' &&
        !nur_isotope(m) && std::find(ungeschuetzt.begin(), ungeschuetzt.end(), m.position) == ungeschuetzt.end()) {
      const Bedeutung bloss = bedeutung(std::string_view(&m.rest, 1), true, false);
      const Bedeutung geschuetzt = bedeutung(std::string_view(&m.rest, 1), true, true);
      if (bloss.formel != nullptr && geschuetzt.formel != nullptr) {
        if (ueber_atome) {
          gesamt_sg.dazu(*geschuetzt.formel, -1);
          gesamt_sg.dazu(*bloss.formel, 1);
        }
        ungeschuetzt.push_back(m.position);
        if (!gleiche_formel(*bloss.formel, *geschuetzt.formel)) {
          if (!ohne_schutz.empty()) ohne_schutz += ", ";
          ohne_schutz += m.rest;
          ohne_schutz += std::to_string(m.position);
        }
      }
    }
    // At most anzahl entries are written; anzahl_modifikationen still reports all of them, so a
    // caller can see the list was cut.
    if (mods != nullptr && geschrieben < anzahl) {
      mgkern_modifikation &a = mods[geschrieben++];
      a = mgkern_modifikation{};
      a.position = m.position;
      a.rest = m.rest;
      a.name = m.eintrag != nullptr ? m.eintrag->name.data() : nullptr;
      a.accession = m.eintrag != nullptr && !m.eintrag->accession.empty() ? m.eintrag->accession.data() : nullptr;
      kopieren(a.formel, m.nur_masse ? std::string_view() : std::string_view(m.formel));
      a.delta_mittel = d_mittel;
      a.delta_mono = d_iso;
      a.nur_masse = m.nur_masse ? 1 : 0;
    }
  }
  if (!ohne_schutz.empty())
    hinweis(hinweise, ohne_schutz + " modifiziert: in der Formel mit Schutzgruppen ungeschuetzt gezaehlt");
  peptid->anzahl_modifikationen = l.mods.size();
  peptid->ladung = l.ladung;
  peptid->vernetzt = std::any_of(l.mods.begin(), l.mods.end(), [](const Mod &m) { return !m.vernetzung.empty(); });
  peptid->acetyl = ace ? 1 : 0;
  peptid->amid = nh2 ? 1 : 0;
  // Mass shifts are added last, to both values.
  peptid->mittel = mittel + verschiebung;
  peptid->iso = iso + verschiebung;

  std::array<char, MGKERN_FORMEL_GROESSE> summe{}, summe_sg{};
  // With a mass shift there is no formula: mit_summe stays 0, which proforma_isotopenmuster_ion
  // checks.
  if (nur_masse) {
    hinweis(hinweise, "Massenverschiebung ohne Formel: keine Summenformel, kein Isotopenmuster");
  } else if (!ueber_atome) {
    peptid->mit_summe = 1;
    kopieren(peptid->summe, werte.summe);
    kopieren(peptid->summe_sg, werte.summe_sg);
    kopieren(peptid->musterformel, werte.summe);
  } else if (!summenformel_schreiben(gesamt, summe) || !summenformel_schreiben(gesamt_sg, summe_sg)) {
    const bool negativ = std::any_of(gesamt.elemente.begin(), gesamt.elemente.end(), [](long long x) { return x < 0; });
    leeren(*peptid);
    fehler1(negativ ? "ProForma: Summenformel mit negativer Anzahl" : "ProForma: Summenformel zu lang");
    return -1;
  } else {
    peptid->mit_summe = 1;
    kopieren(peptid->summe, summe.data());
    kopieren(peptid->summe_sg, summe_sg.data());
    // The pattern formula is given only for an unlabelled composition; with isotopes it stays
    // empty.
    if (!gesamt.hat_isotope()) kopieren(peptid->musterformel, summe.data());
  }
  if (!ueber_atome) {  // as the program weighs the same peptide in notation, to the bit
    peptid->mittel_sg = werte.mittel_sg;
    peptid->iso_sg = werte.iso_sg;
  } else {  // the protecting groups of the residues left unmodified, added to the whole
    // The protected composition minus the plain one is what the protecting groups add; its masses
    // are added to the plain masses, mass shifts included.
    Zusammensetzung schutz = gesamt_sg;
    schutz.dazu(gesamt, -1);
    peptid->mittel_sg = peptid->mittel + masse_von(schutz, 0);
    peptid->iso_sg = peptid->iso + masse_von(schutz, 1);
  }
  const std::string kanon = kanonisch_schreiben(l);
  if (!kopieren(peptid->kanonisch, kanon) || !kopieren(peptid->kette, kette) || !kopieren(peptid->notation, notation)) {
    leeren(*peptid);
    fehler1("ProForma: Text zu lang");
    return -1;
  }
  // grenze keeps 32 bytes for the 26-character closing note, so the copy below fits; the cut falls
  // at the last line break at or before grenze.
  if (hinweise.size() >= sizeof(peptid->hinweise)) {  // whole lines, and a last that says more were cut
    const std::size_t grenze = sizeof(peptid->hinweise) - 32;
    const std::size_t zeile = hinweise.rfind('\n', grenze);
    hinweise.resize(zeile == std::string::npos ? grenze : zeile);
    hinweise += "\nweitere Hinweise gekuerzt";
  }
  kopieren(peptid->hinweise, hinweise);
  return 0;
}

size_t modifikationstabelle(struct mgkern_modifikationseintrag *eintraege, size_t anzahl) {
  // Writes at most anzahl entries but returns the table's full size; a null array writes nothing,
  // so such a call only asks for the size.
  for (std::size_t i = 0; eintraege != nullptr && i < anzahl && i < modifikationen.size(); ++i) {
    const Modifikation &m = modifikationen[i];  // views of string literals, each ended by its NUL
    eintraege[i] = {m.name.data(), m.accession.data(), m.formel.data(), m.stellen.data(), m.mono, m.mittel};
  }
  return modifikationen.size();
}

int proforma_isotopenmuster(const char *text, size_t laenge, double schwelle, struct mgkern_peak *peaks, size_t anzahl,
                            struct mgkern_musterdaten *daten) {
  return proforma_isotopenmuster_ion(text, laenge, 0, schwelle, peaks, anzahl, daten);
}

int proforma_isotopenmuster_ion(const char *text, size_t laenge, int ladung, double schwelle, struct mgkern_peak *peaks,
                                size_t anzahl, struct mgkern_musterdaten *daten) {
  if (daten != nullptr) *daten = {0.0, 0.0, 0.0};
  // The result lives on the heap for this call only.
  const auto peptid = std::make_unique<mgkern_proforma>();
  // proforma_lesen has already reported the failure.
  if (proforma_lesen(text, laenge, peptid.get(), nullptr, 0) != 0) return -1;
  if (peptid->mit_summe == 0) {
    warnung1("kein Isotopenmuster fuer eine Massenverschiebung");
    return -1;
  }
  // The sum formula holds the whole composition: elements, then isotopes as [13C6].
  std::array<int, anzahl_elemente> anzahlen{};
  std::vector<Atome> markiert;
  const std::string_view summe = peptid->summe;
  // Elements end at the first '['; without one the whole formula is elements.
  const std::size_t klammer = std::min(summe.find('['), summe.size());
  Zusammensetzung z;
  formel_zaehlen(summe.substr(0, klammer), z);
  for (std::size_t e = 0; e < anzahl_elemente; ++e)
    anzahlen[e] = static_cast<int>(std::min(z.elemente[e], hoechste_anzahl * 1000));
  // Each bracketed group is read as a mass number, up to two letters of symbol and an optional
  // count, 1 when absent.
  for (std::size_t i = klammer; i < summe.size();) {
    const std::size_t ende = std::min(summe.find(']', i), summe.size());
    const char *p = summe.data() + i + 1;
    const int massenzahl = lies_zahl(p);
    std::array<char, 3> symbol{};
    for (std::size_t k = 0; k < 2 && p < summe.data() + ende && (ist_gross(*p) || ist_klein(*p)); ++k) symbol[k] = *p++;
    const int anzahl_atome = ist_ziffer(*p) ? lies_zahl(p) : 1;
    const int element = elementnummer(symbol.data());
    // A group with an unknown symbol or a mass number outside 1 to 255 is skipped.
    if (element > 0 && massenzahl > 0 && massenzahl < 256)
      markiert.push_back({static_cast<unsigned char>(element), static_cast<unsigned char>(massenzahl), anzahl_atome});
    i = ende + 1;
  }
  // Charge 0, as from proforma_isotopenmuster, gives the neutral molecule's pattern.
  return muster_als_ion(anzahlen, markiert, ladung, schwelle, peaks, anzahl, daten);
}

}  // extern "C"
