// Options: the letter flags, the long options and the usage text.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>

#include "eingabe.h"

#ifndef ZENDRAK_VERSION
#error "the build defines ZENDRAK_VERSION"
#endif

namespace zendrak {
namespace {

bool ist_ziffer(int c) { return c >= '0' && c <= '9'; }

// Option a, b or z: a value such as 0.25 right after the letter, or what the letter alone means.
const char *mengenoption(Lauf &l, char c, const char *p) {
  Einstellungen &e = l.einstellungen;
  if (ist_ziffer(p[0]) && p[1] == '.') {
    double &ziel = (c == 'A') ? e.ansatzgroesse : (c == 'B') ? e.harzbelad : e.zusatzvolumen;
    ziel = std::strtod(p, nullptr);
    p += 2;
    while (ist_ziffer(*p)) ++p;
  } else if (c == 'A') {
    // A bare a (or a with a value lacking a point) leaves p where it was, so a following digit is
    // read again by setflags as a flag.
    e.ansatzgroesse = 0;  // asked for at the prompt
  } else if (c == 'B') {
    std::fputs("Missing float number at option -b\n", l.fehl);
  } else if (ist_ziffer(*p)) {
    // Without a point, z takes one digit as whole millilitres and consumes it: "-z5" sets the
    // volume to 5, not the decimal places.
    e.zusatzvolumen = *p++ - '0';
  } else {
    e.zusatzvolumen = 0;
  }
  return p;
}

// A value of --mz: from 1 to 50, written as digits alone; 0 for any other text.
int mz_wert(std::string_view zahl) {
  int n = 0;
  const auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), n);
  if (fehler != std::errc() || ende != zahl.data() + zahl.size() || zahl.empty() || zahl[0] == '-' || n < 1 || n > 50)
    return 0;
  return n;
}

// An invalid value leaves mz_ladungen as it was and only records the message.
void mz_option(std::string_view zahl, Aufruf &a, Einstellungen &e) {
  const int n = mz_wert(zahl);
  if (n != 0)
    e.mz_ladungen = n;
  else if (a.fehler.empty())  // the first fault is shown
    a.fehler = "Ladungszahl fuer --mz muss zwischen 1 und 50 liegen.";
}

// The salt forms in the order of Salzform.
constexpr std::array<Salz, 3> salze = {{
    {"tfa", "TFA", "C2HF3O2"},        // trifluoroacetic acid, CF3COOH
    {"acetate", "Acetat", "C2H4O2"},  // acetic acid, CH3COOH
    {"hcl", "HCl", "HCl"},
}};

// A value of --ph: digits with at most one point, from 0 to 14; none for any other text.
std::optional<double> ph_wert(std::string_view zahl) {
  // The text is limited to digits and at most one point, so it has no sign or exponent and strtod
  // reads all of it: ".5", "7." and "14" pass, "." alone and "7,4" do not.
  if (zahl.empty() || zahl.size() > 64 || std::count(zahl.begin(), zahl.end(), '.') > 1 || zahl == "." ||
      !std::all_of(zahl.begin(), zahl.end(), [](char c) { return ist_ziffer(c) || c == '.'; }))
    return std::nullopt;
  // Copied to a std::string because strtod needs a terminated text and a string_view need not end
  // in NUL.
  const double ph = std::strtod(std::string(zahl).c_str(), nullptr);
  // "14.5" passes the character test above and is refused here.
  if (!(ph >= 0.0 && ph <= 14.0)) return std::nullopt;
  return ph;
}

// --ph=X, --pka=NAME, --salt=NAME: the value after '='; the first fault is shown.
void eigenschaftswert(std::string_view name, std::string_view wert, Aufruf &a, Einstellungen &e) {
  // Set even when the value is refused; the settings themselves change only on success.
  a.eigenschaftswerte = true;
  const std::string fehler = eigenschaftswert_setzen(name, wert, e);
  if (a.fehler.empty()) a.fehler = fehler;
}

// The three names are matched as whole words at 847 and 930, and before '=' at 934.
constexpr std::array<std::string_view, 3> eigenschaftsoptionen = {"--ph", "--pka", "--salt"};

// --fragments=IONS: distinct letters of abcxyz, in that order; "" for any other text.
std::string fragmentionen(std::string_view ionen) {
  constexpr std::string_view alle = "abcxyz";
  std::string gesehen;
  for (const char c : ionen) {
    if (alle.find(c) == std::string_view::npos || gesehen.find(c) != std::string::npos) return "";
    gesehen += c;
  }
  std::string geordnet;
  for (const char c : alle)
    if (gesehen.find(c) != std::string::npos) geordnet += c;
  return geordnet;
}

// --fragment-charge=N: 1 to 5, as digits alone; 0 for any other text.
int fragmentladung(std::string_view zahl) {
  // Only one character is accepted: "3" gives 3, while "0", "6" and "12" give 0.
  return zahl.size() == 1 && zahl[0] >= '1' && zahl[0] <= '5' ? zahl[0] - '0' : 0;
}

void fragmentoption(std::string_view argument, Aufruf &a, Einstellungen &e) {
  const auto fehler = [&](const char *meldung) {
    if (a.fehler.empty()) a.fehler = meldung;
  };
  // The bare word asks for b and y. It does not set fragmentwerte, unlike --losses and
  // --fragment-charge.
  if (argument == "--fragments") {
    e.fragmentionen = "by";
  } else if (argument.starts_with("--fragments=")) {
    // A refused list leaves fragmentionen empty, so no series are asked for.
    e.fragmentionen = fragmentionen(argument.substr(12));
    if (e.fragmentionen.empty())
      fehler("--fragments kennt die Ionen a, b, c, x, y und z, jedes einmal (etwa --fragments=by).");
  } else if (argument == "--losses") {
    a.fragmentwerte = true;
    e.verluste = true;
  } else {  // --fragment-charge=N; the bare word is worded by lange_option_pruefen
    a.fragmentwerte = true;
    if (argument.starts_with("--fragment-charge=")) {
      // A refused value stores 0 in fragmentladung as well as recording the message.
      e.fragmentladung = fragmentladung(argument.substr(18));
      if (e.fragmentladung == 0) fehler("Ladung fuer --fragment-charge muss zwischen 1 und 5 liegen.");
    }
  }
}

// The bare "--fragment-charge" counts as known, so it is not reported as unknown at 832 but gets
// its own message at 844.
bool ist_fragmentoption(std::string_view argument) {
  return argument == "--fragments" || argument.starts_with("--fragments=") || argument == "--losses" ||
         argument == "--fragment-charge" || argument.starts_with("--fragment-charge=");
}

// The faults of a long option beyond its own word: one that the program does not know (a misspelt --json must not
// be read as the letter flags J, S, O and N), and a value of --mz given as the next argument.
void lange_option_pruefen(std::string_view argument, bool bekannt, const char *naechstes, Aufruf &a) {
  if (!a.fehler.empty()) return;  // the first fault is shown
  if (!bekannt) {
    a.fehler = "unbekannte Option " + std::string(argument) + "; die Optionen zeigt --help";
  } else if (argument == "--mz" && naechstes != nullptr && mz_wert(naechstes) != 0) {
    const std::string wert = naechstes;
    a.fehler = "--mz " + wert + ": den Wert mit = angeben: --mz=" + wert;
  } else if (argument == "--fragments" && naechstes != nullptr && !fragmentionen(naechstes).empty()) {
    const std::string wert = naechstes;  // lower-case ion letters: no peptide
    a.fehler = "--fragments " + wert + ": den Wert mit = angeben: --fragments=" + wert;
  } else if (argument == "--fragment-charge") {
    if (naechstes != nullptr && fragmentladung(naechstes) != 0) {
      const std::string wert = naechstes;
      a.fehler = "--fragment-charge " + wert + ": den Wert mit = angeben: --fragment-charge=" + wert;
    } else {
      a.fehler = "--fragment-charge braucht einen Wert nach =, etwa --fragment-charge=2";
    }
  } else if (std::find(eigenschaftsoptionen.begin(), eigenschaftsoptionen.end(), argument) !=
             eigenschaftsoptionen.end()) {
    const std::string name(argument);
    // The next argument is tried on a throwaway Aufruf and Einstellungen, so the test changes
    // neither the real settings nor a.fehler. The comma expression runs eigenschaftswert first,
    // then tests probe.fehler.
    Aufruf probe;
    Einstellungen egal;
    if (naechstes != nullptr && (eigenschaftswert(argument, naechstes, probe, egal), probe.fehler.empty())) {
      const std::string wert = naechstes;
      a.fehler = name + " " + wert + ": den Wert mit = angeben: " + name + "=" + wert;
    } else {
      a.fehler = name + " braucht einen Wert nach =, etwa " + name +
                 (argument == "--ph"    ? "=7.4"
                  : argument == "--pka" ? "=emboss"
                                        : "=hcl");
    }
  }
}

}  // namespace

// Returns the message for a refused value or an empty string; e is changed only when the value is
// accepted. Any name that is neither --ph nor --pka is handled as --salt, as the callers only pass
// the three names of eigenschaftsoptionen.
std::string eigenschaftswert_setzen(std::string_view name, std::string_view wert, Einstellungen &e) {
  if (name == "--ph") {
    const std::optional<double> ph = ph_wert(wert);
    if (!ph) return "pH fuer --ph muss zwischen 0 und 14 liegen (Ziffern mit Punkt, etwa --ph=7.4).";
    e.ph = *ph;
  } else if (name == "--pka") {
    // pka_satzname gives names until it returns null; satz ends as the index of the matching name.
    int satz = 0;
    while (pka_satzname(satz) != nullptr && wert != pka_satzname(satz)) ++satz;
    if (pka_satzname(satz) == nullptr) return "--pka kennt bjellqvist, emboss und lehninger.";
    e.pka_satz = satz;
  } else {
    const auto salz = std::find_if(salze.begin(), salze.end(), [&](const Salz &z) { return wert == z.name; });
    if (salz == salze.end()) return "--salt kennt tfa, acetate und hcl.";
    // The index into salze becomes the Salzform, so "hcl" gives form 2; this relies on salze being
    // in the order of Salzform.
    e.salz = static_cast<Salzform>(salz - salze.begin());
  }
  return "";
}

// form must be one of the three forms, as it indexes salze directly.
const Salz &salz_von(Salzform form) { return salze[static_cast<std::size_t>(form)]; }

// text includes its leading '-', which falls to default and is ignored, as are unknown letters and
// the digits 0 to 3. Letters are folded to capitals, so -N and -n mean the same.
void setflags(Lauf &l, const char *text) {
  Einstellungen &e = l.einstellungen;
  const char *p = text;
  while (*p != '\0') {
    char c = *p++;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
      case 'A':
      case 'B':
      case 'Z': p = mengenoption(l, c, p); break;
      case 'N': l.amidflag = 1; break;
      case 'E': l.acetylflag = 1; break;
      case 'R': e.nach_code = true; break;
      case 'C': e.variable_konzentration = true; break;
      case 'L': e.cys_mmt = true; break;
      case 'M': e.stapel = true; break;
      case '?': e.hilfe = true; break;
      default:
        // Places only rise: "-6" then "-4" keeps 6.
        if (c >= '4' && c <= '9') e.stellen = std::max(e.stellen, c - '0');
        break;
    }
  }
}

// Returns whether the argument is a long option it knows; words match in full, except those taking
// a value after '='.
bool lange_option(std::string_view argument, Aufruf &a, Einstellungen &e) {
  if (argument == "--help") {
    a.hilfe = true;
  } else if (argument == "--version") {
    // --version after --help is dropped here; argumente_lesen also drops it when --help comes
    // later, so help wins in either order.
    if (!a.hilfe) a.version = true;
  } else if (argument == "--formula") {
    a.formel = true;
  } else if (argument == "--json") {
    a.json = true;
  } else if (argument == "--csv") {
    a.csv = true;
  } else if (argument == "--isotope") {
    e.isotopenmuster = true;
  } else if (argument == "--proforma") {
    e.proforma = true;
  } else if (argument == "--adducts") {
    e.addukte = true;
  } else if (argument == "--properties") {
    e.eigenschaften = true;
  } else if (ist_fragmentoption(argument)) {
    fragmentoption(argument, a, e);
  } else if (std::find(eigenschaftsoptionen.begin(), eigenschaftsoptionen.end(), argument) !=
             eigenschaftsoptionen.end()) {
    a.eigenschaftswerte = true;  // its value missing: a fault, which lange_option_pruefen words
  } else if (const std::size_t gleich = argument.find('=');
             gleich != std::string_view::npos && std::find(eigenschaftsoptionen.begin(), eigenschaftsoptionen.end(),
                                                           argument.substr(0, gleich)) != eigenschaftsoptionen.end()) {
    // "--ph=7.4" gives the name "--ph" and the value "7.4"; "--ph=" passes an empty value, which
    // ph_wert refuses.
    eigenschaftswert(argument.substr(0, gleich), argument.substr(gleich + 1), a, e);
  } else if (argument == "--mz") {
    e.mz_ladungen = 3;
  } else if (argument.starts_with("--mz=")) {
    mz_option(argument.substr(5), a, e);
  } else {
    return false;
  }
  return true;
}

// argv[0] is skipped. Flags and the peptide may come in any order, and only the first non-option
// is kept, though all are counted.
Aufruf argumente_lesen(Lauf &l, int argc, char **argv) {
  Aufruf a;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view argument = argv[i];
    // Every argument is tried as a long option, but only words starting with "--" can match.
    const bool bekannt = lange_option(argument, a, l.einstellungen);
    // The next argument, or null at the end, lets lange_option_pruefen word a value given without
    // '='.
    if (argument.starts_with("--")) lange_option_pruefen(argument, bekannt, i + 1 < argc ? argv[i + 1] : nullptr, a);
    if (bekannt) {
      if (a.hilfe) a.version = false;
    } else if (argument.starts_with("--")) {
      // An unknown "--" word is not passed to setflags, so "--jsn" sets no letter flags.
      continue;  // a fault, and no letter flags
    } else if (argv[i][0] == '-') {
      setflags(l, argv[i]);
    } else if (a.nicht_optionen++ == 0) {
      a.erstes = argv[i];
    }
  }
  return a;
}

// The defaults shown are the current settings, so after -b0.5 the b line shows 0.500.
void usage(const Lauf &l, std::FILE *aus) {
  // ZENDRAK_VERSION must be a string literal, since it is joined to the text at compile time; the
  // #error above ensures it is defined.
  std::fputs("zendrak Version " ZENDRAK_VERSION "\n", aus);
  std::fputs("Anwendung: zendrak [-Flags] [Peptid]\n", aus);
  std::fputs("     oder: zendrak [Peptid] [-Flags]\n", aus);
  std::fputs("  Flags: a=Ansatzgroesse setzen (0.05  0.1  0.25  0.5  1.0 ...  default: 0.1)\n", aus);
  std::fprintf(aus, "         b=Beladung des Harzes setzen (default: %.3f)\n", l.einstellungen.harzbelad);
  std::fputs("         r=Reihenfolge nach Abkuerzungen (sonst alfabetisch nach Aminosaeuren)\n", aus);
  std::fprintf(aus, "         z1.5=Zusatzvolumen auf 1.5 ml setzen (default %.1fml)\n", l.einstellungen.zusatzvolumen);
  std::fputs("         c=Conz. variabel gemaess Tabelle im Programm\n", aus);
  std::fputs("         n=Amidflag setzen (Endgruppe NH2 statt OH)\n", aus);
  std::fputs("         e=Acetylflag setzen\n", aus);
  std::fputs("         L=Leichter abspaltbare Seitenkettenschutzgruppe beim Cys: Mmt\n", aus);
  std::fputs("         m=Mengen fuer mehrere Peptide zusammen berechnen (Textdatei angeben)\n", aus);
}

void lange_optionen(std::FILE *aus) {
  std::fputs("\nLange Optionen (nur als ganzes Wort; eine unbekannte ist ein Fehler, ein Wert folgt nach =):\n", aus);
  std::fputs("  --json     Ergebnisse als JSON-Dokument\n", aus);
  std::fputs("  --csv      Ergebnisse als CSV-Tabelle, eine Zeile je Text\n", aus);
  std::fputs("             (beide: Leerraum an den Enden und UTF-8-BOM entfernt, ein Text mit Fehler ohne Zahlen,\n",
             aus);
  std::fputs("             Warnungen bei Bindestrichen, uebernommenen Endgruppen, leeren Zeilen und UTF-8)\n", aus);
  std::fputs("  --formula  Formeln wie eingegeben wiegen, ohne Peptid-Schreibweise und Bericht\n", aus);
  std::fputs("  --mz[=N]   m/z von [M+zH]z+ fuer z = 1 bis N (Vorgabe 3, hoechstens 50)\n", aus);
  std::fputs("  --isotope  Isotopenmuster (Massen und Haeufigkeiten nach NIST, nicht aus den Massentabellen)\n", aus);
  std::fputs("  --adducts  m/z der Addukte [M+Na]1+, [M+K]1+, [M+NH4]1+, [M+2Na]2+, [M+H+Na]2+, [M-H]1-, [M-2H]2-\n",
             aus);
  std::fputs("  --proforma Texte als ProForma 2.0 lesen: Modifikationen nach Unimod, Disulfidbruecken, Ladung /2\n",
             aus);
  std::fputs(
      "  --properties\n"
      "             isoelektrischer Punkt, Nettoladung, Extinktion bei 280 nm, GRAVY und Salzform jedes\n"
      "             Peptids; dazu --ph=X (0 bis 14, Vorgabe 7), --pka=bjellqvist|emboss|lehninger,\n"
      "             --salt=tfa|acetate|hcl\n",
      aus);
  std::fputs(
      "  --fragments[=IONEN]\n"
      "             Fragmentionen (MS/MS) jedes Peptids, IONEN aus abcxyz (Vorgabe by; z ist das Radikal z+1,\n"
      "             y - NH2); dazu --fragment-charge=N (Ladungen 1 bis N, hoechstens 5) und --losses\n"
      "             (-H2O, -NH3, -H3PO4 fuer b und y); nur im Text und als JSON\n",
      aus);
  std::fputs("  --help     diese Hilfe\n", aus);
  std::fputs("  --version  Versionsnummer\n", aus);
}

}  // namespace zendrak
