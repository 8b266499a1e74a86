/* Formula kernel: molar masses, sum formulas and the diagnostics channel, callable from C and C++. */
#ifndef MGKERN_H
#define MGKERN_H

#include <stddef.h>

/* Marks what the library exports; with a shared library everything else stays hidden. */
#if defined(__GNUC__) || defined(__clang__)
#define MGKERN_API __attribute__((visibility("default")))
#else
#define MGKERN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The kernel keeps global state: pflag, the Cys choice, the diagnostics channel and the static buffers some
   readers answer in. It is not thread-safe; call it from one thread. Texts are NUL-terminated, and a text the
   kernel hands out in a static buffer is valid until the next call of the same function (summesortieren also
   overwrites getsymbolundzahl's). */

/* Size of the error and warning buffers that error_reset() expects. */
enum { MGKERN_MELDUNG_GROESSE = 80 };

/* Diagnostics channel. Every kernel function reports its faults here and returns a value anyway; it never resets
   the channel, the caller does before each evaluation. A report replaces the text before it, cut to the buffer. */
/* Clears both buffers (MGKERN_MELDUNG_GROESSE bytes each), the error count and the actinium count. The buffers
   must live until the next reset. NULL: errors are printed on standard output, warnings dropped. */
MGKERN_API void error_reset(char *errorbuffer, char *warningbuffer);
/* The same with the buffers' sizes; a size of 0 counts as no buffer. */
MGKERN_API void error_reset_n(char *errorbuffer, size_t errorsize, char *warningbuffer, size_t warningsize);
/* Puts the text in the error buffer and counts one error. */
MGKERN_API void fehler1(const char *text);
/* The same with a printf format that takes the one text argument; without a buffer it is printed with no line
   end. */
MGKERN_API void fehler1s(const char *format, const char *argument);
/* The text, a blank and the character. */
MGKERN_API void fehler0(const char *text, int character);
/* The two texts joined, at most 399 characters. */
MGKERN_API void fehler2(const char *text, const char *detail);
/* Puts the text in the warning buffer; warnings are not counted. */
MGKERN_API void warnung1(const char *text);
/* Counts symbols read as Ac (actinium), which may have been meant as Ace (acetyl); error_reset() clears it. */
MGKERN_API void set_actinium_warnung(void);
MGKERN_API int get_actinium_warnung(void);
/* The number of errors reported since error_reset(). */
MGKERN_API int get_errorflag(void);

/* Molar mass evaluator. Mode bit 0: isotopic masses; bit 1 (sterndach only): mass number as mass. */
/* The mass of a formula text, which is not changed. *end (unless end is NULL) receives where the scan stopped.
   Faults are reported; an unknown or invalid item ends the scan, and the mass read before it is returned. Once an
   error is counted since error_reset(), the scan also ends after the next bracket group. */
MGKERN_API double mol_weight(char *formula, char **end, int mode);
/* An isotope term at text: '^', a mass number or D or T, an element, a count. Returns the isotopes' mass with
   bit 1, else its difference from the natural element's; *end as with mol_weight(). */
MGKERN_API double sterndach(char *text, char **end, int mode);
/* Character classes of the evaluator: a separator ('-', '=', '_'); a letter, bracket, '^' or separator; a capital,
   '(', '[' or '^', with which a formula begins. */
MGKERN_API int ist_leer(int c);
MGKERN_API int isformelzeichen(int c);
MGKERN_API int isfirstformelzeichen(int c);

/* Residue tables: pflag 0 selects bare residue formulas, any other value protected ones. */
extern MGKERN_API int pflag;
/* The three-letter code of a letter 'A' to 'Z'; "" for any other value. A constant text. */
MGKERN_API const char *einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(int letter);
/* The letter of a three-letter code, compared exactly; 0 for none. */
MGKERN_API int dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(const char *code);
/* The formula of a three-letter code as pflag and the Cys choice select; "" for none. A constant text. */
MGKERN_API const char *getsummenformel_pep(const char *code);
/* Side-chain protecting group of Cys in the protected formulas: Trt (0, the start) or Mmt (1). */
enum { MGKERN_CYS_TRT = 0, MGKERN_CYS_MMT = 1 };
/* MGKERN_CYS_MMT chooses Mmt, any other value Trt; the choice holds until the next one. */
MGKERN_API void cys_schutzgruppe_waehlen(int gruppe);
/* The current choice, MGKERN_CYS_TRT or MGKERN_CYS_MMT. */
MGKERN_API int cys_schutzgruppe(void);

/* Normaliser, bracket test and one-shot mass. */
/* Copies at most maxin - 1 characters of source into destination (maxout bytes, always terminated if maxout is
   1 or more) without blanks, tabs and '\n'; a capital between '~' marks becomes its three-letter code, each
   '~' a '-'. Characters above 127 are reported and left out; what does not fit is cut off. */
MGKERN_API void formel_normieren(const char *source, char *destination, int maxin, int maxout);
/* '(' minus ')', or where those balance, '[' minus ']': 0 when the brackets balance. */
MGKERN_API int klammertest(const char *text);
/* Normalises the formula into a buffer of its own and weighs it with mol_weight(). Unbalanced brackets are
   reported and give 0; an Ac read since error_reset() adds a warning. */
MGKERN_API double calculate_mol_weight(const char *formula, int mode);

/* Sum formula builder: the result is a new text of 400 bytes, released by the caller with free(). */
/* Reads a symbol at *cursor (a capital and its small letters, at most seven characters kept, or PZ or MZ) and
   moves past it. Answers in a static 8-byte buffer; "" and no move if no symbol starts there. */
MGKERN_API char *getsymbol(const char **cursor);
/* Reads the decimal digits at *cursor and moves past them; 0 if none, INT_MAX for any larger number. */
MGKERN_API int getnumber(const char **cursor);
/* The symbol of an element number: 0 D, 1 H to 112 Cn, 113 T; "" for any other. A static text, not to be
   written. */
MGKERN_API char *getelementsymbol(int number);
/* The element number of a symbol, J read as I; -1 if it is none. */
MGKERN_API int elementnummer(const char *symbol);
/* The sum formula of the text, entries alphabetical, in a new 400-byte text the caller frees; NULL only without
   memory. *end (unless end is NULL): where the top level stopped, at the terminator, ')', ']' or ','. An invalid
   symbol or nesting deeper than 1000 gives the empty text, *end untouched. Reads pflag and the Cys choice; a
   bracket mismatch is reported only while no error is counted. */
MGKERN_API char *getsummenformel(const char *text, const char **end);

/* Peptide notation. */
/* A text in peptide notation taken apart: pointers into the text, each part with its length. */
struct mgkern_notation {
  const char *n_gruppe; /* before the first '~': "H", "Ac", "Ace" or another group */
  size_t n_laenge;
  const char *kette; /* after it, up to the second '~' or the text's end */
  size_t ketten_laenge;
  const char *c_gruppe; /* after the second '~', to the text's end; without one, empty at the text's end */
  size_t c_laenge;
};
/* The parts of a text in peptide notation, up to its first NUL or laenge characters: the N-terminal group before
   the first '~', the chain up to the next '~' (or the text's end) and the C-terminal group after that second '~'
   (empty without one), which runs to the text's end, any further '~' included. Returns 1 and fills *teile unless
   it is NULL; returns 0, and leaves *teile alone, for a text without '~' (or NULL). The parts are not checked:
   plain notation, which peptidwerte takes, is the N-terminal group "H" or "Ace", capitals, and "OH" or "NH2". */
MGKERN_API int notation_zerlegen(const char *text, size_t laenge, struct mgkern_notation *teile);

/* A peptide in plain notation weighed and counted in one pass. */
/* Size of a sum formula text, as getsummenformel hands it out. */
enum { MGKERN_FORMEL_GROESSE = 400 };
struct mgkern_peptidwerte {
  double mittel, iso;                   /* mol_weight of the normalised text, modes 0 and 1 */
  double mittel_sg, iso_sg;             /* mol_weight of summe_sg, modes 0 and 1 */
  char summe[MGKERN_FORMEL_GROESSE];    /* getsummenformel of the text with pflag 0 */
  char summe_sg[MGKERN_FORMEL_GROESSE]; /* the same with pflag 1 (the protected residues) */
};
/* For a text in plain peptide notation, "H~" or "Ace~", capitals, then "~OH" or "~NH2" and its end, at most 511
   characters: fills *werte with exactly what those calls give (the Cys choice as set; pflag is neither read nor
   changed), and normiert (unless NULL) with the text formel_normieren writes. Returns 1 then, when none of them
   would report anything. Returns 0 for any other text, for a residue without a formula or when the normalised
   text does not fit groesse bytes: the calls themselves then give the values and their diagnostics. Reports
   nothing; *werte and normiert are left incomplete on 0. */
MGKERN_API int peptidwerte(const char *notation, char *normiert, size_t groesse, struct mgkern_peptidwerte *werte);
/* Meant for tests: 0 makes the kernel take its general scans alone (mol_weight, calculate_mol_weight and
   getsummenformel skip their short ways for plain peptides, peptidwerte returns 0), any other value lets it take
   the short ways again, as it does from the start. The results are the same either way, which tests check by
   comparing the two. Returns the setting before the call. */
MGKERN_API int kurze_wege_schalten(int an);

/* Sum formula sorter. */
/* Cuts the entry at *cursor (one character and all up to the next capital) and moves past it. Answers in a
   static 40-byte buffer; a longer entry is cut to it. */
MGKERN_API char *getsymbolundzahl(char **cursor);
/* Inserts the entry's text at position; the buffer must hold the longer text. */
MGKERN_API void einfuegen(char *position, const char *entry);
/* Inserts one entry at its alphabetical place in an already sorted text, whose buffer must hold it. */
MGKERN_API void einsortieren(char *sorted, const char *entry);
/* Sorts the entries of a sum formula alphabetically by symbol, in place. A text with an entry longer than 39
   characters is left as it is. */
MGKERN_API void summesortieren(char *formula);

/* Mass spectrometry. */
#define MGKERN_PROTONENMASSE 1.007276466621 /* u, CODATA 2018 */
/* m/z of [M+zH]z+: (masse + ladung * proton mass) / ladung; 0 for a charge below 1. */
MGKERN_API double mz_berechnen(double masse, int ladung);
#define MGKERN_ELEKTRONENMASSE 0.000548579909 /* u, CODATA 2018 */
/* Adduct ions of electrospray: [M+Na]1+, [M+K]1+, [M+NH4]1+, [M+2Na]2+, [M+H+Na]2+, [M-H]1-, [M-2H]2-, in this
   order. A hydrogen gained or lost counts as a proton; any other cation as its atoms (the kernel's masses) less one
   electron per charge; m/z = mass / |charge|. */
struct mgkern_addukt {
  const char *name; /* such as "[M+Na]1+". A constant text */
  int ladung;       /* signed: -1 for [M-H]1- */
  double iso;       /* m/z from the monoisotopic mass and isotopic masses */
  double mittel;    /* m/z from the average mass and average masses */
};
/* Writes the first anzahl adducts of the molecule of masses iso and mittel (unless addukte is NULL) and returns
   how many there are. */
MGKERN_API size_t addukte(double iso, double mittel, struct mgkern_addukt *addukte, size_t anzahl);
/* Element counts of a text as getsummenformel counts them with pflag 0, into anzahlen[0..groesse-1] by element
   number (0 D, 1 H .. 112 Cn, 113 T; groesse at least 114 to get them all). Returns 0, or -1 when the builder
   reports an error (then all counts 0). Uses and leaves the diagnostics channel like getsummenformel. */
MGKERN_API int elementzahlen(const char *text, int *anzahlen, size_t groesse);
struct mgkern_peak {
  double masse;       /* u */
  double intensitaet; /* per cent of the highest peak */
};
struct mgkern_musterdaten {
  double monoisotopisch; /* u, each element's most abundant isotope */
  double haeufigste;     /* u, the highest peak's mass */
  double mittel;         /* u, the mean mass of the whole distribution */
};
/* Isotope pattern of a text from the NIST compositions: one peak per nominal mass (the abundance-weighted mean
   mass of its isotopologues, their summed probability scaled so the highest peak is 100), ascending by mass, down
   to schwelle per cent of the highest (0.01 is the usual; below 0 or NaN counts as 0, above 100 as 100). Writes
   at most anzahl peaks and *daten (if not NULL); returns how many peaks there are, 0 for a text without atoms
   (daten all 0), or -1 for no pattern: a builder error, or a warning in the diagnostics channel says why. */
MGKERN_API int isotopenmuster(const char *text, double schwelle, struct mgkern_peak *peaks, size_t anzahl,
                              struct mgkern_musterdaten *daten);
/* The same for the ion [M+zH]z+ (ladung z, 1 to 50; 0 the neutral molecule): the pattern of the composition with z
   hydrogens more (their isotopes counted), each mass less z electrons and divided by z, so the peaks are 1/z apart;
   *daten likewise. -1 for a charge outside 0 to 50 or where isotopenmuster has no pattern. */
MGKERN_API int isotopenmuster_ion(const char *text, int ladung, double schwelle, struct mgkern_peak *peaks,
                                  size_t anzahl, struct mgkern_musterdaten *daten);

/* Modified peptides in ProForma 2.0 (a subset: residues with Unimod names and accessions, formulas and mass
   shifts, terminal modifications, disulfide bridges, a positive charge state). */
struct mgkern_modifikation {
  int position;          /* 1 to n: at that residue; 0 the N-terminus, n + 1 the C-terminus */
  char rest;             /* the residue's one-letter code; 0 at a terminus */
  const char *name;      /* as the table spells it; NULL for a formula or a mass shift. A constant text */
  const char *accession; /* such as "UNIMOD:21" or "XLMOD:02009"; NULL for none. A constant text */
  char formel[128];      /* its composition in ProForma's formula syntax ("HO3P", "C-6[13C6]"); "" for a shift */
  int nur_masse;         /* 1: a mass shift, without a composition */
  double delta_mono;     /* u: the composition weighed with the kernel's masses, isotopes with NIST's */
  double delta_mittel;
};
struct mgkern_proforma {
  double mittel, iso;                /* the whole peptide: the notation's masses plus the deltas */
  double mittel_sg, iso_sg;          /* the same with side-chain protecting groups; modified residues unprotected */
  int mit_summe;                     /* 1: the sum formulas below; 0: a mass shift leaves none */
  char summe[MGKERN_FORMEL_GROESSE]; /* in the program's order, isotopes after the elements ("[13C6]") */
  char summe_sg[MGKERN_FORMEL_GROESSE];
  char musterformel[MGKERN_FORMEL_GROESSE]; /* the formula for isotopenmuster; "" with isotopes or a shift */
  char kette[MGKERN_FORMEL_GROESSE];        /* the residues' one-letter codes, X included */
  char notation[512];                       /* the unmodified peptide in peptide notation whose masses are the base */
  char kanonisch[1024];                     /* the text as read: residues upper case, names as the table spells them */
  char hinweise[1024];                      /* warnings, one per line without a final line end; "" for none */
  int ladung;                               /* the charge state after '/', 1 to 50; 0 for none */
  int vernetzt;                             /* 1: a cross-link (a disulfide bridge) */
  int acetyl;                               /* 1: the N-terminus is Acetyl alone, weighed as Ace */
  int amid;                                 /* 1: the C-terminus is Amidated alone, weighed as NH2 */
  size_t anzahl_modifikationen;
};
/* Reads a ProForma text (up to its first NUL or laenge characters) and weighs it: fills *peptid, and the first
   anzahl modifications into mods (unless NULL), in the order of the text; peptid->anzahl_modifikationen tells how
   many there are. Returns 0; or -1 for a text outside the subset or not valid, with the message ("ProForma:
   labile Modifikation { an Stelle 1 nicht unterstuetzt") reported as an error and *peptid cleared. Reads the
   Cys choice; pflag is neither read nor changed. */
MGKERN_API int proforma_lesen(const char *text, size_t laenge, struct mgkern_proforma *peptid,
                              struct mgkern_modifikation *mods, size_t anzahl);
/* The table of modifications the reader knows: Unimod's, then Disulfide and half cystine. */
struct mgkern_modifikationseintrag {
  const char *name;      /* as Unimod spells it */
  const char *accession; /* such as "UNIMOD:21"; "" for none */
  const char *formel;    /* its composition in ProForma's formula syntax */
  const char *stellen;   /* its sites: residue letters (with ^ or $: only at the N- or C-terminus), n and c */
  double mono, mittel;   /* Unimod's own deltas, u */
};
/* Writes the first anzahl entries (unless eintraege is NULL) and returns how many there are. Constant texts. */
MGKERN_API size_t modifikationstabelle(struct mgkern_modifikationseintrag *eintraege, size_t anzahl);
/* The isotope pattern of a ProForma peptide from its composition, as isotopenmuster gives it; a labelled atom
   (13C, 15N, 2H, 18O) is its one isotope. -1 for a text proforma_lesen refuses (its error reported) or one with a
   mass shift, which has no composition (a warning says so). */
MGKERN_API int proforma_isotopenmuster(const char *text, size_t laenge, double schwelle, struct mgkern_peak *peaks,
                                       size_t anzahl, struct mgkern_musterdaten *daten);
/* The same for the ion of charge ladung, as isotopenmuster_ion. */
MGKERN_API int proforma_isotopenmuster_ion(const char *text, size_t laenge, int ladung, double schwelle,
                                           struct mgkern_peak *peaks, size_t anzahl, struct mgkern_musterdaten *daten);

/* Peptide properties: ionisable groups, net charge, isoelectric point, extinction coefficient, hydropathy. */
enum { MGKERN_PKA_BJELLQVIST = 0, MGKERN_PKA_EMBOSS = 1, MGKERN_PKA_LEHNINGER = 2 };
struct mgkern_gruppe {
  const char *gruppe; /* "N-Terminus", "C-Terminus", a residue's letter or "K[Trimethyl]". A constant text */
  double pka;         /* NaN: a charge that no pH takes away (a quaternary amine) */
  int anzahl;
  int vorzeichen; /* +1 basic, -1 acidic */
};
/* The name of a pKa set ("bjellqvist", "emboss", "lehninger"); NULL for no set. */
MGKERN_API const char *pka_satzname(int satz);
/* The ionisable groups of a chain of one-letter codes (up to its first NUL or laenge characters) with the pKa set:
   the N-terminal amine when n_frei (its pKa by the first residue where the set has one), K, R, H, the C-terminal
   carboxyl when c_frei, D, E, C, Y. Writes the first anzahl groups (unless gruppen is NULL) and returns how many
   there are. */
MGKERN_API size_t ionisierbare_gruppen(const char *kette, size_t laenge, int n_frei, int c_frei, int satz,
                                       struct mgkern_gruppe *gruppen, size_t anzahl);
/* The net charge at the pH: the basic groups' n / (1 + 10^(pH - pKa)) less the acidic ones' n / (1 + 10^(pKa - pH));
   a group without pKa counts its full charge. */
MGKERN_API double nettoladung(const struct mgkern_gruppe *gruppen, size_t anzahl, double ph);
enum { MGKERN_PI_KEINE_GRUPPE = 1, MGKERN_PI_UEBER_14 = 2, MGKERN_PI_UNTER_0 = 3 };
/* The pH in [0, 14] where the net charge is zero (within 1e-9), into *pi; returns 0, or why there is none (no
   group, or the charge stays above zero up to pH 14, or below zero from pH 0), with *pi NaN. */
MGKERN_API int isoelektrischer_punkt(const struct mgkern_gruppe *gruppen, size_t anzahl, double *pi);
/* Pace et al. 1995 at 280 nm, l/(mol*cm): 5500 per W, 1490 per Y, 125 per cystine. */
MGKERN_API double extinktionskoeffizient(const char *kette, size_t laenge, long long cystine);
/* The mean Kyte-Doolittle hydropathy of the chain; NaN for an empty chain or one with a residue without a value. */
MGKERN_API double gravy(const char *kette, size_t laenge);
/* All of them for one peptide. */
enum { MGKERN_HOECHSTENS_GRUPPEN = 12 };
struct mgkern_eigenschaften {
  int modelliert; /* 0: a modification whose effect on the charge is not modelled (hinweise names it): no
                     groups, no charge, no isoelectric point */
  int pi_grund;   /* 0, or MGKERN_PI_* why there is no isoelectric point (0 too when not modelliert) */
  double pi;      /* NaN for none */
  double ladung;  /* at the pH; NaN when not modelliert */
  double extinktion_reduziert, extinktion_cystine; /* l/(mol*cm) at 280 nm; 0 without Trp and Tyr */
  long long cystine;                               /* the cystines counted in extinktion_cystine */
  double gravy;                                    /* NaN for none */
  int basische_gruppen; /* the groups that carry a counter-ion in a salt (basic ones, permanent charges
                           included); -1 when a modification not modelled sits on a basic group */
  size_t anzahl_gruppen;
  struct mgkern_gruppe gruppen[MGKERN_HOECHSTENS_GRUPPEN]; /* the first anzahl_gruppen; the rest left as they were */
  char hinweise[1024]; /* warnings, one per line without a final line end; "" for none */
};
/* The properties of a peptide at the pH (0 to 14) with the pKa set: its chain of one-letter codes (up to its first
   NUL or laenge characters), whether its ends are free (H- and -OH) and, for a ProForma peptide (proforma not 0),
   the modifications proforma_lesen gave (mods, anzahl_mods; NULL and 0 for none): a terminal one takes that end's
   charge away, one on a residue acts as its name says (Acetyl on K, C, Y, H, S or T, Carbamidomethyl on Cys, a
   disulfide and Deamidated on Arg remove the group, pyro-Glu at the N-terminus the amine, Trimethyl on Lys is a
   permanent +1, Oxidation and Dioxidation but on Cys, Tyr or His, Methyl and Dimethyl on Lys or Arg and the
   isotope labels "Label:..." change nothing); any other, a formula, a mass shift, a phosphate, sulfate, acid or
   methyl at a terminus, and ProForma's U and O make the charge not modelled. Cystines: those declared in ProForma,
   else half the Cys. The pI is a pH where the charge is within 1e-10 of zero and the curve crosses zero. Returns
   0; -1 for an unknown set, a pH outside 0 to 14 or eigenschaften NULL. */
MGKERN_API int peptideigenschaften(const char *kette, size_t laenge, int n_frei, int c_frei, int proforma,
                                   const struct mgkern_modifikation *mods, size_t anzahl_mods, int satz, double ph,
                                   struct mgkern_eigenschaften *eigenschaften);

/* MS/MS fragments. */
enum { MGKERN_VERLUST_KEINER = 0, MGKERN_VERLUST_H2O = 1, MGKERN_VERLUST_NH3 = 2, MGKERN_VERLUST_H3PO4 = 3 };
struct mgkern_fragmentrest {
  char rest;    /* its one-letter code */
  int phospho;  /* 1: a phosphorylated S or T, which loses H3PO4 */
  double masse; /* u, monoisotopic, its modifications included */
};
struct mgkern_fragmentpeptid {
  double n_masse; /* u: the N-terminal group (H, Ace, or H with a terminal modification's delta) */
  double c_masse; /* u: the C-terminal group (OH, NH2, or OH with a terminal modification's delta) */
  size_t anzahl;  /* residues */
  int vernetzt;   /* 1: a cross-link, which has no fragments here */
};
struct mgkern_fragmentserie {
  char ion;    /* 'a', 'b', 'c', 'x', 'y' or 'z' (the radical z, y less NH2) */
  int ladung;  /* 1 to the charges asked for */
  int verlust; /* MGKERN_VERLUST_* */
};
/* The name of a loss ("H2O", "NH3", "H3PO4"); NULL for none. A constant text. */
MGKERN_API const char *verlustname(int verlust);
/* The residues of a peptide for its fragments, from a text in peptide notation (its chain of capitals; the end
   groups weighed as the evaluator weighs them) or, with proforma, in ProForma (U and O by their residue formulas,
   each modification's delta on its residue or end group, an N-terminal Acetyl or C-terminal Amidated alone as Ace
   and NH2). Fills *peptid and the first anzahl residues (unless reste is NULL); returns 0, or -1 for a text it
   cannot take (a ProForma text's error reported). Monoisotopic masses with the kernel's masses. */
MGKERN_API int fragmentreste(const char *text, size_t laenge, int proforma, struct mgkern_fragmentpeptid *peptid,
                             struct mgkern_fragmentrest *reste, size_t anzahl);
/* The fragment series of a peptide of n residues: for each of the ion letters in ionen (taken in the order a, b,
   c, x, y, z), the charges 1 to ladungen, then with mit_verlusten for b and y the losses of H2O (fragments with S,
   T, E or D), NH3 (R, K, N or Q) and, where a residue is phosphorylated, H3PO4 (a phosphorylated S or T), each at
   the charges 1 to ladungen. With b_i = N-terminal group - H + the first i residues and y_j = the last j residues
   + C-terminal group + H: a = b - CO, c = b + NH3, x = y + CO - 2H, z = y - NH2; m/z = (neutral + k * proton) /
   k. Writes the first anzahl_serien series and, for series s, the m/z of the fragment of k + 1 residues into
   mz[s * (n - 1) + k] while it fits in anzahl_mz (NaN where the loss does not apply). Returns how many series
   there are: 0 for fewer than 2 residues, a cross-link, no ion letter, ladungen below 1 or reste NULL. A phosphate
   is one the reader named Phospho (or UNIMOD:21), not a mass shift or formula of the same mass. */
MGKERN_API size_t fragmente(const struct mgkern_fragmentpeptid *peptid, const struct mgkern_fragmentrest *reste,
                            const char *ionen, int ladungen, int mit_verlusten, struct mgkern_fragmentserie *serien,
                            size_t anzahl_serien, double *mz, size_t anzahl_mz);

#ifdef __cplusplus
}
#endif

#endif /* MGKERN_H */
