// Options: the letter flags, the long options and the usage text.
#include <algorithm>
#include <charconv>
#include <cstdlib>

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
    e.ansatzgroesse = 0;  // asked for at the prompt
  } else if (c == 'B') {
    std::fputs("Missing float number at option -b\n", l.fehl);
  } else if (ist_ziffer(*p)) {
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

void mz_option(std::string_view zahl, Aufruf &a, Einstellungen &e) {
  const int n = mz_wert(zahl);
  if (n != 0)
    e.mz_ladungen = n;
  else if (a.fehler.empty())  // the first fault is shown
    a.fehler = "Ladungszahl fuer --mz muss zwischen 1 und 50 liegen.";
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
  }
}

}  // namespace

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
        if (c >= '4' && c <= '9') e.stellen = std::max(e.stellen, c - '0');
        break;
    }
  }
}

bool lange_option(std::string_view argument, Aufruf &a, Einstellungen &e) {
  if (argument == "--help") {
    a.hilfe = true;
  } else if (argument == "--version") {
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
  } else if (argument == "--mz") {
    e.mz_ladungen = 3;
  } else if (argument.starts_with("--mz=")) {
    mz_option(argument.substr(5), a, e);
  } else {
    return false;
  }
  return true;
}

Aufruf argumente_lesen(Lauf &l, int argc, char **argv) {
  Aufruf a;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view argument = argv[i];
    const bool bekannt = lange_option(argument, a, l.einstellungen);
    if (argument.starts_with("--")) lange_option_pruefen(argument, bekannt, i + 1 < argc ? argv[i + 1] : nullptr, a);
    if (bekannt) {
      if (a.hilfe) a.version = false;
    } else if (argument.starts_with("--")) {
      continue;  // a fault, and no letter flags
    } else if (argv[i][0] == '-') {
      setflags(l, argv[i]);
    } else if (a.nicht_optionen++ == 0) {
      a.erstes = argv[i];
    }
  }
  return a;
}

void usage(const Lauf &l, std::FILE *aus) {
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
  std::fputs("  --proforma Texte als ProForma 2.0 lesen: Modifikationen nach Unimod, Disulfidbruecken, Ladung /2\n",
             aus);
  std::fputs("  --help     diese Hilfe\n", aus);
  std::fputs("  --version  Versionsnummer\n", aus);
}

}  // namespace zendrak
