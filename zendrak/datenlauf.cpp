// The data mode (--json, --csv): every text a result, written as a JSON document or a CSV table; with --json the
// report of the run's peptides after them.
#include <cstring>
#include <memory>
#include <optional>

#include "ablauf.h"
#include "bericht.h"
#include "hinweise.h"
#include "proforma_bericht.h"
#include "schreiber.h"
#include "wiegen.h"

namespace zendrak {
namespace {

// The faults of the command line that leave no document; -1 when there is none.
int aufruf_pruefen(const Lauf &l, const Aufruf &a) {
  const Einstellungen &e = l.einstellungen;
  if (a.json && a.csv) {
    std::fputs("--json und --csv schliessen sich aus.\n", l.fehl);
    return 2;
  }
  if (a.nicht_optionen >= 3 || (a.erstes != nullptr && a.erstes[0] == '?') || e.hilfe) {
    usage(l, l.fehl);
    return 2;
  }
  if (e.stapel && (a.erstes == nullptr || a.erstes[0] == '\0')) {
    std::fputs("Dateiname fehlt: -m DATEI angeben.\n", l.fehl);
    return 2;
  }
  if (!a.formel && e.ansatzgroesse == 0) {
    std::fputs("Ansatzgroesse fehlt: -a mit Wert angeben, z.B. -a0.1.\n", l.fehl);
    return 2;
  }
  return -1;
}

// Reads the first text without a prompt. Returns -1 to go on, or the exit status of a failure.
int erster_text(Lauf &l, const Aufruf &a) {
  if (a.erstes != nullptr && a.erstes[0] != '\0') {
    if (std::strlen(a.erstes) > hoechstlaenge) {
      std::fputs(zu_lang, l.fehl);
      return 1;
    }
    setze(l.zeile, a.erstes);
  } else {
    switch (l.einstellungen.proforma ? lies_zeile(l.ein, l.zeile) : lies_wort(l.ein, l.zeile)) {
      case Wort::ende: std::fputs("Keine Eingabe.\n", l.fehl); return 1;
      case Wort::ueberlang: std::fputs(zu_lang, l.fehl); return 1;
      case Wort::gelesen: break;
    }
  }
  return l.einstellungen.stapel ? (stapel_oeffnen(l, l.fehl) == 0 ? -1 : 1) : -1;
}

// One data run once its first text is read: the texts weighed one by one, each result written as it comes, the
// peptides counted for the report. A text is trimmed first; its result, its count in the report and the end groups
// it hands on are all those of the trimmed text, with warnings on what was cut and on what it probably meant.
class Datenlauf {
 public:
  Datenlauf(Lauf &l, const Aufruf &a, const Datenkopf &kopf)
      : l_(l),
        kopf_(kopf),
        mit_bericht_(!a.formel && a.json),  // the table has no place for the report
        schreiber_(a.json ? json_schreiber(l.aus) : csv_schreiber(l.aus)) {
    schreiber_->anfang(kopf);
    if (l.einstellungen.proforma) protokoll_.proforma = &proformazaehlung_;
  }

  // The first text as read; zeile holds it trimmed and in full notation, peptidkette its chain.
  void erster_peptid(std::string_view eingabe) {
    const std::string_view kette = l_.peptidkette.data();
    const bool acetyl = l_.acetylflag != 0;
    const bool amid = l_.amidflag != 0;
    wiegen({1, eingabe, l_.zeile.data(), kette, amid}, l_.einstellungen, e_);
    erste_aminosaeure_ermitteln(e_.normiert->c_str(), l_.ersteaminos);  // the report's resin
    zaehlen(kette, acetyl, amid);
    const Zuschnitt z = zuschneiden(eingabe, true);
    if (z.text.find('~') != std::string_view::npos) endgruppen_aus_ = 1;
    if (!vorpruefen(1, eingabe, z, {acetyl, amid}) && mit_bericht_)
      hinweise_.warnen("Harz des Berichts ohne Aminosaeure (erster Text leer)");
    melden(true);
  }

  // A text read as ProForma, each with its own ends; gezaehlt: one the report counts (the first text, a batch line).
  void proforma_text(long long nummer, std::string_view text, bool erstes, bool gezaehlt) {
    const Zuschnitt z = zuschneiden(text, erstes);
    if (vorpruefen(nummer, text, z, {.proforma = true}))
      proforma_wiegen({nummer, text, z.text, std::nullopt, false}, l_.einstellungen, e_);
    if (mit_bericht_ && gezaehlt) {
      e_.vorab = hinweise_.alle();  // an empty line's warning says why it was not read
      const bool gezaehlt_ = proformazaehlung_.zaehlen(zaehlung_, e_, l_.einstellungen.cys_mmt, protokoll_);
      if (gezaehlt_ && !harz_gesetzt_) {  // the resin is that of the first peptide counted
        proforma_ersteaminos(e_, l_.ersteaminos);
        harz_gesetzt_ = true;
      }
    }
    melden(gezaehlt);
  }

  // A text weighed as typed, as the "Formel: " prompt weighs it; a text in notation is a peptide.
  void wie_getippt(long long nummer, std::string_view text, bool erstes = false) {
    const Zuschnitt z = zuschneiden(text, erstes);
    if (vorpruefen(nummer, text, z, {kopf_.acetyl, kopf_.amid, true})) {
      Text t = zendrak::wie_getippt(nummer, z.text);
      t.eingabe = text;
      wiegen(t, l_.einstellungen, e_);
    }
    melden(false);
  }

  // A batch line as the next peptide, under the end groups of the line before unless it gives its own.
  void stapelpeptid(long long nummer, std::string_view zeile) {
    const Zuschnitt z = zuschneiden(zeile, false);
    bool passt = true;
    const std::string_view kette = peptid_uebernehmen(l_, z.text, passt);
    const bool acetyl = l_.acetylflag != 0;
    const bool amid = l_.amidflag != 0;
    zaehlen(kette, acetyl, amid);
    const bool in_notation = z.text.find('~') != std::string_view::npos;
    if (in_notation) endgruppen_aus_ = nummer;
    if (vorpruefen(nummer, zeile, z, {acetyl, amid})) {
      if (!in_notation) uebernahme_melden(acetyl, amid);
      Kopfpuffer kopf;  // written before it is read
      const std::string_view notation =
          in_notation ? std::string_view(l_.zeile.data()) : peptidkopf_in(kopf, kette, acetyl, amid);
      if (!passt || notation.size() > hoechstlaenge)
        zendrak::nicht_lesbar(nummer, zeile, e_);
      else
        wiegen({nummer, zeile, notation, kette, amid}, l_.einstellungen, e_);
    }
    melden(true);
  }

  // Hands the results gathered so far to the output stream, which writes them as its buffering says (at each line
  // end on a terminal).
  void weitergeben() { schreiber_->leeren(); }

  // A later word of standard input, too long to read.
  void nicht_lesbar(long long nummer, std::string_view eingabe) {
    hinweise_.leeren();
    zendrak::nicht_lesbar(nummer, eingabe, e_);
    melden(false);
  }

  // The end of the document, with the report; the exit status.
  int ende() {
    bool ganz = true;
    if (mit_bericht_) {
      const Einstellungen &e = l_.einstellungen;
      const Bericht bericht = bericht_berechnen(zaehlung_, e, e.ansatzgroesse, l_.ersteaminos);
      ganz = schreiber_->ende(&bericht, &protokoll_);
    } else {
      ganz = schreiber_->ende(nullptr, nullptr);
    }
    if (!ganz || std::fflush(l_.aus) != 0 || std::ferror(l_.aus) != 0) {  // a document cut short is no result
      std::fputs(ausgabe_fehlgeschlagen, l_.fehl);
      l_.schreibfehler_gemeldet = true;
      return 1;
    }
    return fehlerhaft_ ? 3 : 0;
  }

 private:
  void zaehlen(std::string_view kette, bool acetyl, bool amid) {
    if (mit_bericht_) peptid_zaehlen(zaehlung_, kette, acetyl, amid, protokoll_);
  }

  // Notes what the data modes warn about on a text as read and its trimmed form z (as_formel: weighed as typed,
  // where a formula such as H-CN needs no warning). False when nothing is left: e_ then holds the result of an
  // empty text, without numbers.
  bool vorpruefen(long long nummer, std::string_view eingabe, Zuschnitt z, const Lesart &lesart) {
    hinweise_.leeren();
    if (z.text.empty()) z.vorne = z.hinten = false;  // a line of blanks is an empty line, and no more
    if (z.geaendert()) zuschnitt_melden(z, hinweise_);
    if (z.text.empty()) {
      hinweise_.warnen(l_.einstellungen.stapel ? "leere Zeile" : "leerer Text");
      zendrak::leer(nummer, eingabe, e_);
      return false;
    }
    text_pruefen(z.text, lesart, hinweise_);
    return true;
  }

  // A bare batch line whose end groups are not those of the options but of a line in notation before it. The
  // lines after such a line share its warning, which is written once.
  void uebernahme_melden(bool acetyl, bool amid) {
    const bool n_uebernommen = acetyl != kopf_.acetyl;
    const bool c_uebernommen = amid != kopf_.amid;
    if (!n_uebernommen && !c_uebernommen) return;
    const Uebernahme jetzt{endgruppen_aus_, acetyl, amid};
    if (!(jetzt == uebernahme_)) {
      uebernahme_ = jetzt;
      std::string &t = uebernahme_text_;
      t = n_uebernommen && c_uebernommen ? "Endgruppen " : "Endgruppe ";
      if (n_uebernommen) t += acetyl ? "Ace~" : "H~";
      if (n_uebernommen && c_uebernommen) t += " und ";
      if (c_uebernommen) t += amid ? "~NH2" : "~OH";
      t += " aus Zeile " + std::to_string(endgruppen_aus_) + " uebernommen";
    }
    hinweise_.warnen(uebernahme_text_);
  }

  // Writes the result; gezaehlt: a text the report counts, whose error it lists.
  void melden(bool gezaehlt) {
    e_.vorab = hinweise_.alle();
    const bool fehler = e_.hat_fehler();
    fehlerhaft_ = fehlerhaft_ || fehler;
    if (fehler && gezaehlt && mit_bericht_) protokoll_.fehlerzeile(e_.zeile);
    schreiber_->ergebnis(e_);
  }

  Lauf &l_;
  const Datenkopf kopf_;
  const bool mit_bericht_;
  const std::unique_ptr<Datenschreiber> schreiber_;
  Ergebnis e_;  // its buffers kept from one text to the next
  Zaehlung zaehlung_;
  Zaehlprotokoll protokoll_;
  Proformazaehlung proformazaehlung_;
  bool harz_gesetzt_ = false;
  bool fehlerhaft_ = false;
  Hinweise hinweise_;             // on the current text, before those of its weighing
  long long endgruppen_aus_ = 0;  // the line in notation that set the end groups last
  struct Uebernahme {
    long long zeile = 0;
    bool acetyl = false, amid = false;
    bool operator==(const Uebernahme &) const = default;
  };
  Uebernahme uebernahme_;  // the end groups carried over last, and their warning
  std::string uebernahme_text_;
};

void stapel_lesen(Lauf &l, const Aufruf &a, Datenlauf &lauf) {
  long long nummer = 1;
  std::string_view z;
  while (naechste_zeile(l, z)) {
    const std::string_view zeile = bis_nul(z);
    if (l.einstellungen.proforma)
      lauf.proforma_text(++nummer, zeile, false, true);
    else if (a.formel)
      lauf.wie_getippt(++nummer, zeile);
    else
      lauf.stapelpeptid(++nummer, zeile);
  }
}

// Further texts as the words of standard input.
void woerter_lesen(Lauf &l, Datenlauf &lauf) {
  for (long long nummer = 2;; ++nummer) {
    lauf.weitergeben();  // as the results of typed words were shown before the next word is waited for
    const bool proforma = l.einstellungen.proforma;
    const Wort w = proforma ? lies_zeile(l.ein, l.zeile) : lies_wort(l.ein, l.zeile);
    if (w == Wort::ende) return;
    if (w == Wort::ueberlang)
      lauf.nicht_lesbar(nummer, l.zeile.data());
    else if (proforma)
      lauf.proforma_text(nummer, l.zeile.data(), false, false);
    else
      lauf.wie_getippt(nummer, l.zeile.data());
  }
}

}  // namespace

int datenlauf(Lauf &l, const Aufruf &a) {
  // Only the JSON document has a place for the pattern of each charge state.
  l.einstellungen.ladungsmuster = a.json && l.einstellungen.isotopenmuster && l.einstellungen.mz_ladungen > 0;
  const Datenkopf kopf{&l.einstellungen, l.amidflag != 0, l.acetylflag != 0, a.formel};  // the options' end groups
  int status = aufruf_pruefen(l, a);
  if (status < 0) status = erster_text(l, a);
  if (status >= 0) return status;
  const std::string erste_eingabe = l.zeile.data();
  setze(l.zeile, zuschneiden(erste_eingabe, true).text);  // weighed and counted trimmed
  if (!a.formel && !l.einstellungen.proforma && !volle_notation(l)) {
    std::fputs(zu_lang, l.fehl);
    return 1;
  }
  Datenlauf lauf(l, a, kopf);
  if (l.einstellungen.proforma)
    lauf.proforma_text(1, erste_eingabe, true, true);
  else if (a.formel)
    lauf.wie_getippt(1, erste_eingabe, true);
  else
    lauf.erster_peptid(erste_eingabe);
  if (l.einstellungen.stapel)
    stapel_lesen(l, a, lauf);
  else if (a.erstes == nullptr || a.erstes[0] == '\0')
    woerter_lesen(l, lauf);
  return lauf.ende();
}

}  // namespace zendrak
