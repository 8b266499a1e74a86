/* Formula kernel: molar masses, sum formulas and the diagnostics channel, callable from C and C++. */
#ifndef MGKERN_H
#define MGKERN_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the error and warning buffers that error_reset() expects. */
enum { MGKERN_MELDUNG_GROESSE = 80 };

/* Diagnostics channel. Texts that do not fit a buffer are cut to its size minus one. */
void error_reset(char *errorbuffer, char *warningbuffer);
void error_reset_n(char *errorbuffer, size_t errorsize, char *warningbuffer, size_t warningsize);
void fehler1(const char *text);
void fehler1s(const char *format, const char *argument);
void fehler0(const char *text, int character);
void fehler2(const char *text, const char *detail);
void warnung1(const char *text);
void set_actinium_warnung(void);
int get_actinium_warnung(void);

/* Molar mass evaluator. Mode bit 0: isotopic masses; bit 1 (sterndach only): mass number as mass. */
double mol_weight(char *formula, char **end, int mode);
double sterndach(char *text, char **end, int mode);
int ist_leer(int c);
int isformelzeichen(int c);
int isfirstformelzeichen(int c);

/* Residue tables: pflag 0 selects bare residue formulas, any other value protected ones. */
extern int pflag;
const char *einbuchstaben_auf_dreibuchstaben_abkuerzung_erweitern(int letter);
int dreibuchstaben_auf_einbuchstaben_abkuerzung_reduzieren(const char *code);
const char *getsummenformel_pep(const char *code);
/* Side-chain protecting group of Cys in the protected formulas: Trt (0, the start) or Mmt (1). */
enum { MGKERN_CYS_TRT = 0, MGKERN_CYS_MMT = 1 };
void cys_schutzgruppe_waehlen(int gruppe);
int cys_schutzgruppe(void);

/* Normaliser, bracket test and one-shot mass. */
void formel_normieren(const char *source, char *destination, int maxin, int maxout);
int klammertest(const char *text);
double calculate_mol_weight(const char *formula, int mode);

/* Sum formula builder: the result is a new text of 400 bytes, released by the caller with free(). */
char *getsymbol(const char **cursor);
int getnumber(const char **cursor);
char *getelementsymbol(int number);
int elementnummer(const char *symbol);
char *getsummenformel(const char *text, const char **end);

/* Sum formula sorter. */
char *getsymbolundzahl(char **cursor);
void einfuegen(char *position, const char *entry);
void einsortieren(char *sorted, const char *entry);
void summesortieren(char *formula);

#ifdef __cplusplus
}
#endif

#endif /* MGKERN_H */
