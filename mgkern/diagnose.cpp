// Diagnostics channel: error and warning texts go to the caller's buffers and are counted.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "tabellen.h"

namespace mgkern {
int errorflag = 0;
}

namespace {

int actinium_warnung = 0;
std::span<char> errorstring;
std::span<char> warningstring;
std::array<char, 400> scratch{};

// Copies what fits and always terminates: a formula tail can be far longer than the caller's buffer.
void kopiere_gekuerzt(std::span<char> ziel, std::string_view text) {
  if (ziel.empty()) return;
  const std::size_t n = std::min(text.size(), ziel.size() - 1);
  std::memmove(ziel.data(), text.data(), n);  // a caller may pass a text that lies in its own buffer
  ziel[n] = '\0';
}

// Joins two texts into scratch, cut to its size.
std::string_view verbinde(std::string_view a, std::string_view b) {
  const std::span<char> ziel(scratch);
  const std::size_t na = std::min(a.size(), ziel.size() - 1);
  a.copy(ziel.data(), na);
  const std::size_t nb = std::min(b.size(), ziel.size() - 1 - na);
  b.copy(ziel.data() + na, nb);
  ziel[na + nb] = '\0';
  return {ziel.data(), na + nb};
}

void zaehle_fehler() {
  if (mgkern::errorflag < 2147483647) ++mgkern::errorflag;
}

std::span<char> puffer(char *text, std::size_t groesse) {
  if (text == nullptr || groesse == 0) return {};
  return {text, groesse};
}

}  // namespace

extern "C" {

void error_reset_n(char *errorbuffer, std::size_t errorsize, char *warningbuffer, std::size_t warningsize) {
  mgkern::errorflag = 0;
  actinium_warnung = 0;
  errorstring = puffer(errorbuffer, errorsize);
  warningstring = puffer(warningbuffer, warningsize);
  if (!errorstring.empty()) errorstring[0] = '\0';
  if (!warningstring.empty()) warningstring[0] = '\0';
}

void error_reset(char *errorbuffer, char *warningbuffer) {
  error_reset_n(errorbuffer, MGKERN_MELDUNG_GROESSE, warningbuffer, MGKERN_MELDUNG_GROESSE);
}

void fehler1(const char *text) {
  const std::string_view t = text != nullptr ? text : "";
  if (!errorstring.empty()) {
    kopiere_gekuerzt(errorstring, t);
  } else {
    std::fwrite(t.data(), 1, t.size(), stdout);
    std::fputc('\n', stdout);
  }
  zaehle_fehler();
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The format comes from the caller, as with printf; the kernel passes only its own constant formats.
void fehler1s(const char *format, const char *argument) {
  if (format == nullptr) format = "";
  if (argument == nullptr) argument = "";
  if (!errorstring.empty()) {
    // Composed apart from the caller's buffer, in which the format or the argument may lie, then cut to it.
    const int noetig = std::snprintf(nullptr, 0, format, argument);
    const std::size_t groesse = noetig > 0 ? static_cast<std::size_t>(noetig) + 1 : 1;
    char *text = groesse <= scratch.size() ? scratch.data() : static_cast<char *>(std::malloc(groesse));
    std::size_t platz = groesse;
    if (text == nullptr) {  // no memory for the whole text: its first 399 characters
      text = scratch.data();
      platz = scratch.size();
    }
    if (std::snprintf(text, platz, format, argument) < 0) text[0] = '\0';
    kopiere_gekuerzt(errorstring, text);
    if (text != scratch.data()) std::free(text);
  } else {
    std::printf(format, argument);
  }
  zaehle_fehler();
}
#pragma GCC diagnostic pop

void fehler0(const char *text, int character) {
  // "%s %c": a NUL character ends the text after the blank, as it does in a printf result.
  const char zeichen[2] = {static_cast<char>(character), '\0'};
  std::array<char, 402> teil{};
  const std::string_view t = text != nullptr ? text : "";
  const std::size_t n = std::min(t.size(), teil.size() - 3);
  t.copy(teil.data(), n);
  teil[n] = ' ';
  teil[n + 1] = zeichen[0];
  fehler1(verbinde(teil.data(), "").data());
}

void fehler2(const char *text, const char *detail) {
  fehler1(verbinde(text != nullptr ? text : "", detail != nullptr ? detail : "").data());
}

void warnung1(const char *text) {
  if (!warningstring.empty()) kopiere_gekuerzt(warningstring, text != nullptr ? text : "");
}

void set_actinium_warnung(void) {
  if (actinium_warnung < 2147483647) ++actinium_warnung;
}

int get_actinium_warnung(void) { return actinium_warnung; }

int get_errorflag(void) { return mgkern::errorflag; }

}  // extern "C"
