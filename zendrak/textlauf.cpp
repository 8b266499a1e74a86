// The text mode: the first text from the argument, the prompt or the batch file, the formula loop, and the
// consumption report of the run's peptides.
#include <cstring>

#include "ablauf.h"
#include "bericht.h"
#include "hinweise.h"
#include "proforma_bericht.h"
#include "schreiber.h"
#include "wiegen.h"

namespace zendrak {
namespace {

// The first text: argument or prompt, the batch file, the scale, and (for a peptide) the full notation. Returns
// -1 to go on, or the exit status of a failure.
int eingabe(Lauf &l, const char *argument, bool formel) {
  const bool stapel = l.einstellungen.stapel;
  if (argument != nullptr && std::strlen(argument) > hoechstlaenge) {
    std::fputs(zu_lang, l.aus);
    return 1;
  }
  setze(l.zeile, argument != nullptr ? argument : "");
  const bool proforma = l.einstellungen.proforma;  // a text that holds blanks is read by lines
  if (l.zeile[0] == '\0') {
    std::fputs(stapel     ? "Datei mit mehreren Peptiden: "
               : formel   ? "Formel: "
               : proforma ? "ProForma: "
                          : "Peptid: ",
               l.aus);
    switch (proforma && !stapel ? lies_zeile(l.ein, l.zeile) : lies_wort(l.ein, l.zeile)) {
      case Wort::ende: std::fputs("\nKeine Eingabe.\n", l.aus); return 1;
      case Wort::ueberlang: std::fputs(zu_lang, l.aus); return 1;
      case Wort::gelesen: break;
    }
  }
  if (stapel) {
    const int status = stapel_oeffnen(l, l.aus);
    if (status != 0) return status;
  }
  if (formel) return -1;  // weighed as typed, and no report that needs a scale
  double &ansatz = l.einstellungen.ansatzgroesse;
  if (ansatz == 0) {
    std::fputs("Ansatzgroesse in Millimol: ", l.aus);
    if (std::fscanf(l.ein, "%lf", &ansatz) != 1) ansatz = 0;
  }
  if (proforma) return -1;  // the ends are written in the text
  if (!volle_notation(l)) {
    std::fputs(zu_lang, l.aus);
    return 1;
  }
  return -1;
}

// One pass of the formula loop over zeile; returns the protected average mass it ends with.
double formel_auswerten(Lauf &l, Ergebnis &e, bool erster_durchgang) {
  const std::string_view text = l.zeile.data();
  wiegen(wie_getippt(1, text), l.einstellungen, e);
  if (erster_durchgang) erste_aminosaeure_ermitteln(e.normiert->c_str(), l.ersteaminos);
  ergebnis_zeigen(l.aus, l.einstellungen, e);
  return *e.mittel_sg;
}

// Reads the next text at the "Formel: " prompt; false at the end of the input.
bool naechste_formel(Lauf &l) {
  for (;;) {
    std::fputs("Formel: ", l.aus);
    const Wort w = lies_wort(l.ein, l.zeile);
    if (w == Wort::ende) {
      std::fputs("\n", l.aus);
      return false;
    }
    if (w == Wort::gelesen) return true;
    std::fputs(zu_lang, l.aus);
  }
}

void formelschleife(Lauf &l, bool einmal) {
  Ergebnis e;
  for (bool erster = true;; erster = false) {
    const double mittel = formel_auswerten(l, e, erster);
    if (einmal || mittel == 0.0 || !naechste_formel(l)) return;
  }
}

// --formula with -m: every line of the batch file weighed as typed, the first one already in zeile.
void formelliste(Lauf &l) {
  Ergebnis e;
  formel_auswerten(l, e, true);
  std::string_view z;
  while (naechste_zeile(l, z)) {
    setze(l.zeile, bis_nul(z));
    formel_auswerten(l, e, false);
  }
}

// The report: the first peptide's chain, then each further peptide of the batch file, counted with its header
// printed; then the amounts.
void chemikalienverbrauch(Lauf &l) {
  berichtstitel_drucken(l.aus);
  Zaehlung zaehlung;
  {
    Kopfdrucker drucker(l.aus);
    std::string_view kette = l.peptidkette.data();
    for (;;) {
      peptid_zaehlen(zaehlung, kette, l.acetylflag != 0, l.amidflag != 0, drucker);
      if (--l.anzahlpeptide <= 0) break;
      kette = naechstespeptid(l);
    }
  }
  const Einstellungen &e = l.einstellungen;
  bericht_drucken(l.aus, bericht_berechnen(zaehlung, e, e.ansatzgroesse, l.ersteaminos));
}

// The report of ProForma peptides: the first, weighed already, then each further line of the batch file. True when
// a line was refused.
bool proforma_bericht(Lauf &l, const Ergebnis &erstes) {
  bool abgelehnt = false;
  berichtstitel_drucken(l.aus);
  const Einstellungen &s = l.einstellungen;
  Zaehlung zaehlung;
  Proformazaehlung proforma;
  {
    Kopfdrucker drucker(l.aus);
    bool harz_gesetzt = false;  // the resin is that of the first peptide counted
    const auto zaehlen = [&](const Ergebnis &e) {
      if (proforma.zaehlen(zaehlung, e, s.cys_mmt, drucker) && !harz_gesetzt) {
        proforma_ersteaminos(e, l.ersteaminos);
        harz_gesetzt = true;
      }
    };
    zaehlen(erstes);
    Ergebnis e;
    std::string_view z;
    for (long long nummer = 2; s.stapel && naechste_zeile(l, z); ++nummer) {
      const std::string_view zeile = bis_nul(z);
      const Zuschnitt zuschnitt = zuschneiden(zeile, false);
      if (zuschnitt.text.empty()) {
        leer(nummer, zeile, e);
        e.meldungen.push_back({Meldung::Art::warnung, Meldung::Ort::nur_daten, "leere Zeile"});
      } else {
        proforma_wiegen({nummer, zeile, zuschnitt.text, std::nullopt, false}, s, e);
        abgelehnt = abgelehnt || e.hat_fehler();
      }
      zaehlen(e);
    }
  }
  bericht_drucken(l.aus, bericht_berechnen(zaehlung, s, s.ansatzgroesse, l.ersteaminos), proforma.zeilen());
  return abgelehnt;
}

// --proforma: the first text (the argument, a line at the prompt, or the batch file's first line) weighed and shown,
// then the report; no formula loop. Status 3 when a text carries an error.
int proforma_lauf(Lauf &l, const Aufruf &a) {
  const int status = eingabe(l, a.erstes, false);
  if (status >= 0) return status;
  // Trimmed, as the data modes read it: a blank pasted after a text is no ProForma of its own.
  Ergebnis e;
  const std::string_view text = l.zeile.data();
  const Zuschnitt z = zuschneiden(text, true);
  if (z.text.empty()) {  // an empty first line, as the later ones: no numbers, a hint
    leer(1, text, e);
    e.notation = std::string(z.text);
    e.meldungen.push_back({Meldung::Art::warnung, Meldung::Ort::hinweis, "leere Zeile"});
  } else {
    proforma_wiegen({1, text, z.text, std::nullopt, false}, l.einstellungen, e);
  }
  Hinweise hinweise;
  zuschnitt_melden(z, hinweise);
  for (const Meldung &m : hinweise.alle())
    e.meldungen.insert(e.meldungen.begin(), {m.art, Meldung::Ort::hinweis, m.text});
  ergebnis_zeigen(l.aus, l.einstellungen, e);
  const bool abgelehnt = proforma_bericht(l, e);
  return e.hat_fehler() || abgelehnt ? 3 : 0;
}

}  // namespace

int textlauf(Lauf &l, const Aufruf &a) {
  if (a.nicht_optionen >= 3 || (a.erstes != nullptr && a.erstes[0] == '?') || l.einstellungen.hilfe) {
    usage(l, l.aus);
    return 0;
  }
  if (l.einstellungen.proforma) return proforma_lauf(l, a);
  const int status = eingabe(l, a.erstes, a.formel);
  if (status >= 0) return status;
  if (a.formel && l.einstellungen.stapel) {
    formelliste(l);
    return 0;
  }
  formelschleife(l, a.nicht_optionen != 0);
  if (!a.formel) chemikalienverbrauch(l);
  return 0;
}

}  // namespace zendrak
