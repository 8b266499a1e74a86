// State and functions shared by the program flow, the peptide reader and the consumption report.
#pragma once

#include <array>
#include <cstdio>

namespace zendrak {

inline constexpr int zeilengroesse = 400;  // 399 characters of text and the terminator

// Run settings, set by options (and the scale prompt).
extern std::array<unsigned char, 91> argflag;
extern double ansatzgroesse;  // mmol
extern double harzbelad;      // mmol/g
extern double zusatzvolumen;  // ml
extern int amidflag;
extern int acetylflag;

// Line buffers and the batch file.
extern std::array<char, zeilengroesse> zeile;
extern std::array<char, 1200> zeile2;
extern std::array<char, zeilengroesse> peptidkette;
extern std::array<char, zeilengroesse> dateiname1;
extern std::FILE *fp1;
extern int anzahlpeptide;
extern std::array<char, 8> ersteaminos;

// The streams of the current run.
extern std::FILE *ein;
extern std::FILE *aus;
extern std::FILE *fehl;

void setflags(const char *text);
int getline(std::FILE *file, char *buffer, int size);
void erste_aminosaeure_ermitteln(const char *text);
char *naechstespeptid();
void mystrncpy(char *destination, const char *source, int count);

// Consumption report and its tables.
void chemikalienverbrauch(const char *kette, double ansatz);
double getv1(double ansatz);
void reagenzien_zuruecksetzen();
extern int aspflag;

// A double made a whole number: beyond the int range it stays at INT_MAX or INT_MIN, NaN gives 0.
int ganzzahl(double wert);

}  // namespace zendrak

// Runs the program once, from its initial state, on the given streams; returns the exit status.
int zendrak_run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err);
