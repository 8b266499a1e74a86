/* Uses the kernel from a C11 program through its header alone: masses, sum formulas, the Cys choice, messages,
   m/z, the isotope pattern, the parts of a text in notation and a peptide in one pass. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "mgkern.h"

/* Counts failed checks. main returns 1 if any check failed. */
static int fehlschlaege = 0;

/* A NULL result counts as a failure and is printed as "(null)" instead of being passed to printf's
   %s. */
static void pruefe_text(const char *was, const char *ist, const char *soll) {
  if (ist == NULL || strcmp(ist, soll) != 0) {
    printf("%s: \"%s\" statt \"%s\"\n", was, ist == NULL ? "(null)" : ist, soll);
    ++fehlschlaege;
  }
}

static void pruefe_zahl(const char *was, int ist, int soll) {
  if (ist != soll) {
    printf("%s: %d statt %d\n", was, ist, soll);
    ++fehlschlaege;
  }
}

/* An absolute tolerance of 1e-5 g/mol, so 18.01528 and 18.015285 compare equal. */
static void pruefe_masse(const char *was, double ist, double soll) {
  const double abstand = ist > soll ? ist - soll : soll - ist;
  if (abstand > 1e-5) {
    printf("%s: %.6f statt %.6f\n", was, ist, soll);
    ++fehlschlaege;
  }
}

int main(void) {
  char fehler[MGKERN_MELDUNG_GROESSE];
  char warnung[MGKERN_MELDUNG_GROESSE];
  /* The closing parenthesis is deliberate: mol_weight stops at it and leaves ende at index 3. */
  char formel[] = "H2O)";
  char *ende = NULL;
  char *summe = NULL;

  /* Gives the kernel these two buffers. The later checks read the kernel's messages straight from
     them. */
  error_reset(fehler, warnung);
  pruefe_masse("calculate_mol_weight H2O", calculate_mol_weight("H2O", 0), 18.01528);
  pruefe_masse("calculate_mol_weight H2O iso", calculate_mol_weight("H2O", 1), 18.01055);
  pruefe_masse("mol_weight H2O)", mol_weight(formel, &ende, 0), 18.01528);
  if (ende != formel + 3) {
    printf("mol_weight H2O): Ende bei %d statt 3\n", (int)(ende - formel));
    ++fehlschlaege;
  }
  /* The valid formulas above leave the error buffer empty. */
  pruefe_text("Fehlerpuffer", fehler, "");

  summe = getsummenformel("NaCl", NULL);
  pruefe_text("getsummenformel NaCl", summe, "ClNa");
  free(summe);

  /* With pflag 1 and the default Trt, the Cys in H~C~OH is weighed protected: C22H21NO2S. */
  pflag = 1;
  summe = getsummenformel("H~C~OH", NULL);
  pruefe_text("getsummenformel H~C~OH geschuetzt", summe, "C22H21NO2S");
  free(summe);

  pruefe_zahl("cys_schutzgruppe am Anfang", cys_schutzgruppe(), MGKERN_CYS_TRT);
  /* Switching to Mmt changes the same text to C23H23NO3S. */
  cys_schutzgruppe_waehlen(MGKERN_CYS_MMT);
  pruefe_zahl("cys_schutzgruppe nach Mmt", cys_schutzgruppe(), MGKERN_CYS_MMT);
  summe = getsummenformel("H~C~OH", NULL);
  pruefe_text("getsummenformel H~C~OH mit Mmt", summe, "C23H23NO3S");
  free(summe);
  /* The result of getsummenformel_pep is compared and not freed. */
  pruefe_text("getsummenformel_pep Cys mit Mmt", getsummenformel_pep("Cys"), "C23H21NO2S");
  /* Trt and pflag 0 are restored, so the checks below see the defaults. */
  cys_schutzgruppe_waehlen(MGKERN_CYS_TRT);
  pruefe_zahl("cys_schutzgruppe nach Trt", cys_schutzgruppe(), MGKERN_CYS_TRT);
  pflag = 0;

  /* An unknown element gives mass 0, the message 'Unbekannt:Xy' and error flag 1. */
  pruefe_masse("calculate_mol_weight Xy", calculate_mol_weight("Xy", 0), 0.0);
  pruefe_text("Fehlerpuffer nach Xy", fehler, "Unbekannt:Xy");
  pruefe_zahl("get_errorflag nach Xy", get_errorflag(), 1);

  error_reset(fehler, warnung);
  pruefe_masse("calculate_mol_weight Ac", calculate_mol_weight("Ac", 0), 227.0278);
  pruefe_text("Warnpuffer nach Ac", warnung, "Hinweis: Ac = Actinium, Ace = Acetyl");
  pruefe_zahl("get_errorflag nach error_reset", get_errorflag(), 0);
  if (get_actinium_warnung() != 1) {
    printf("get_actinium_warnung: %d statt 1\n", get_actinium_warnung());
    ++fehlschlaege;
  }

  /* Mass spectrometry: m/z, element counts and the isotope pattern of CH2Cl2. */
  {
    int zahlen[114];
    struct mgkern_peak peaks[2];
    struct mgkern_musterdaten daten;
    error_reset(fehler, warnung);
    /* (1000 + 2 × 1.007276) / 2 = 501.007276. */
    pruefe_masse("mz_berechnen 2+", mz_berechnen(1000.0, 2), 501.007276);
    pruefe_zahl("elementzahlen CH2Cl2", elementzahlen("CH2Cl2", zahlen, 114), 0);
    pruefe_zahl("elementzahlen Cl", zahlen[17], 2);
    /* Returns 6, the total number of peaks, although there are only 2 slots. */
    pruefe_zahl("isotopenmuster CH2Cl2", isotopenmuster("CH2Cl2", 0.01, peaks, 2, &daten), 6);
    pruefe_masse("isotopenmuster erster Peak", peaks[0].masse, 83.953355);
    pruefe_masse("isotopenmuster monoisotopisch", daten.monoisotopisch, 83.953355);
    /* A count of -1 means no pattern; here only a warning explains why. */
    pruefe_zahl("isotopenmuster TcO4", isotopenmuster("TcO4", 0.01, NULL, 0, NULL), -1);
    pruefe_text("Warnpuffer nach TcO4", warnung, "kein Isotopenmuster fuer Tc");
  }

  /* A ProForma peptide: its sum formula and its modification, read from C. */
  {
    static struct mgkern_proforma peptid;
    struct mgkern_modifikation mods[2];
    error_reset(fehler, warnung);
    /* 10 is the length of "S[Phospho]". */
    pruefe_zahl("proforma_lesen", proforma_lesen("S[Phospho]", 10, &peptid, mods, 2), 0);
    pruefe_text("proforma_lesen Summenformel", peptid.summe, "C3H8NO6P");
    pruefe_text("proforma_lesen Modifikation", mods[0].name, "Phospho");
    /* Length 6 covers "{Hex}S". The labile modification is refused with -1 and an error message. */
    pruefe_zahl("proforma_lesen abgelehnt", proforma_lesen("{Hex}S", 6, &peptid, NULL, 0), -1);
    pruefe_text("Fehlerpuffer nach {", fehler, "ProForma: labile Modifikation { an Stelle 1 nicht unterstuetzt");
  }

  /* The parts of a text in notation, pointers into it, read to its NUL or up to a length. */
  {
    /* The N group 'Ac' starts at 0 with length 2, the chain 'AGC' at 3 with length 3, and the C
       group 'NH2' at 7 with length 3. */
    const char *text = "Ac~AGC~NH2";
    struct mgkern_notation teile;
    pruefe_zahl("notation_zerlegen Ac~AGC~NH2", notation_zerlegen(text, SIZE_MAX, &teile), 1);
    pruefe_zahl("n_gruppe", (int)(teile.n_gruppe - text), 0);
    pruefe_zahl("n_laenge", (int)teile.n_laenge, 2);
    pruefe_zahl("kette", (int)(teile.kette - text), 3);
    pruefe_zahl("ketten_laenge", (int)teile.ketten_laenge, 3);
    pruefe_zahl("c_gruppe", (int)(teile.c_gruppe - text), 7);
    pruefe_zahl("c_laenge", (int)teile.c_laenge, 3);
    /* A limit of 5 covers only "Ac~AG": the chain shrinks to 2 and there is no C group. */
    pruefe_zahl("notation_zerlegen bis AG", notation_zerlegen(text, 5, &teile), 1);
    pruefe_zahl("ketten_laenge bis AG", (int)teile.ketten_laenge, 2);
    pruefe_zahl("c_laenge bis AG", (int)teile.c_laenge, 0);
    /* Without '~' marks the text is not notation, and the result is 0. */
    pruefe_zahl("notation_zerlegen AGC", notation_zerlegen("AGC", SIZE_MAX, &teile), 0);
  }

  /* A peptide in one pass, from C: the values of the single calls. */
  {
    struct mgkern_peptidwerte werte;
    char normiert[32];
    /* Returns 1 and writes the normalized text, 14 characters here, into the 32-byte buffer. */
    pruefe_zahl("peptidwerte H~AGC~OH", peptidwerte("H~AGC~OH", normiert, sizeof normiert, &werte), 1);
    pruefe_text("peptidwerte normiert", normiert, "H-AlaGlyCys-OH");
    pruefe_text("peptidwerte summe", werte.summe, "C8H15N3O4S");
    pruefe_masse("peptidwerte mittel", werte.mittel, calculate_mol_weight("H~AGC~OH", 0));
    double mittel = werte.mittel;
    /* "AGC" has no end groups, so peptidwerte declines with 0. */
    pruefe_zahl("peptidwerte AGC", peptidwerte("AGC", NULL, 0, &werte), 0);
    /* Without the short ways peptidwerte declines, and the single calls still give the same mass. */
    pruefe_zahl("kurze_wege_schalten aus", kurze_wege_schalten(0), 1);
    pruefe_zahl("peptidwerte ohne kurze Wege", peptidwerte("H~AGC~OH", normiert, sizeof normiert, &werte), 0);
    /* The single call gives the same mass with the short ways off. */
    pruefe_masse("mittel ohne kurze Wege", calculate_mol_weight("H~AGC~OH", 0), mittel);
    pruefe_zahl("kurze_wege_schalten an", kurze_wege_schalten(1), 0);
  }

  /* The last reset passes NULL for both buffers before main's buffers go out of scope. */
  error_reset(NULL, NULL);
  /* The exit status is 0 only when every check passed. */
  return fehlschlaege == 0 ? 0 : 1;
}
