"""Puts the page together: its HTML with the style, the WebAssembly module's script and the page's script inline,
and a Content-Security-Policy that allows exactly these (by their SHA-256) and nothing from elsewhere.

Usage: zusammenbauen.py seite.html seite.css modul.js ziel.html skript.js...
(the page's scripts, joined in this order into one)
"""
import base64
import hashlib
import re
import sys


def quelle(pfad):
    with open(pfad, encoding="utf-8") as datei:
        return datei.read()


def hash_von(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii") + "'"


def main():
    seite, stil, modul, ziel = sys.argv[1:5]
    stil, modul = quelle(stil), quelle(modul)
    skript = "\n".join(quelle(pfad) for pfad in sys.argv[5:])
    # The module carries its WebAssembly as a data: URL and would first try to fetch it; without fetch in its
    # scope it decodes the bytes itself, and the page makes no request at all.
    modul = "(function (fetch) {\n" + modul + "\nwindow.zendrakModul = zendrakModul;\n})(undefined);\n"
    for name, text in (("modul", modul), ("skript", skript)):
        if "</script" in text.lower():
            sys.exit(f"{name} holds '</script', which would end its element early")
    if "</style" in stil.lower():
        sys.exit("the style holds '</style'")
    csp = "; ".join(
        [
            "default-src 'none'",
            f"script-src {hash_von(modul)} {hash_von(skript)} 'wasm-unsafe-eval'",
            f"style-src {hash_von(stil)}",
            "img-src 'none'",
            "form-action 'none'",
            "base-uri 'none'",
        ]
    )
    html = quelle(seite)
    werte = {"{{CSP}}": csp, "{{STIL}}": stil, "{{MODUL}}": modul, "{{SKRIPT}}": skript}
    for marke in werte:
        if html.count(marke) != 1:
            sys.exit(f"seite.html must hold {marke} once")
    # One pass, so that a mark inside an inserted text stays as it is.
    html = re.sub("|".join(re.escape(m) for m in werte), lambda treffer: werte[treffer.group(0)], html)
    with open(ziel, "w", encoding="utf-8") as datei:
        datei.write(html)


main()
