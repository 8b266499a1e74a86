// What the data modes note about a text before it is weighed: what was cut from its ends, and what it was probably
// meant to say.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "wiegen.h"

namespace zendrak {

// The warnings on one text, their buffers kept from one text to the next.
class Hinweise {
 public:
  void leeren() { anzahl_ = 0; }
  void warnen(std::string_view text);
  std::span<const Meldung> alle() const { return {liste_.data(), anzahl_}; }

 private:
  std::vector<Meldung> liste_;
  std::size_t anzahl_ = 0;
};

// A text with blanks, tabs and non-breaking blanks (Latin-1 A0, UTF-8 C2 A0) cut from both ends, and a UTF-8
// byte-order mark from its start where one may stand.
struct Zuschnitt {
  std::string_view text;
  bool bom = false;
  bool vorne = false;  // something cut at the start
  bool hinten = false;

  bool geaendert() const { return bom || vorne || hinten; }
};
Zuschnitt zuschneiden(std::string_view roh, bool bom_moeglich);

// The warnings on what was cut.
void zuschnitt_melden(const Zuschnitt &z, Hinweise &hinweise);

// How a text is read, for the warnings on it.
struct Lesart {
  bool acetyl = false, amid = false;  // the ends a text without its own gets
  bool als_formel = false;            // weighed as typed
  bool proforma = false;              // read as ProForma, where dashes are its own
};

// The warnings on a trimmed text: UTF-8 characters, and one-letter code written with dashes (with what to write
// instead; an end the text does not give gets Ace~ or ~NH2 as the Lesart says). A text weighed as a formula is not
// warned where its chain could be one of elements alone (H-CN, CO-NH2).
void text_pruefen(std::string_view text, const Lesart &lesart, Hinweise &hinweise);

// Whether the bytes are valid UTF-8 and hold a character beyond ASCII.
bool ist_utf8_jenseits_ascii(std::string_view text);

}  // namespace zendrak
