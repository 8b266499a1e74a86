from typing import Any, Iterable, Literal, Optional, Union

__version__: str

_Text = Union[str, bytes]

class FormulaError(ValueError): ...
class FormulaWarning(UserWarning): ...

def mass(text: _Text, *, isotopic: bool = False) -> float: ...
def sum_formula(text: _Text, *, protected: bool = False) -> str: ...
def normalize(text: _Text) -> str: ...
def mz(mass: float, charge: int) -> float: ...
def isotope_pattern(text: _Text, *, threshold: float = 0.01, charge: int = 0) -> dict[str, Any]: ...
def analyze(
    text: _Text,
    *,
    formula: bool = False,
    amide: bool = False,
    acetyl: bool = False,
    scale: float = 0.1,
    loading: float = 0.6,
    mz: Optional[int] = None,
    isotope: bool = False,
    proforma: bool = False,
    properties: bool = False,
    ph: Optional[float] = None,
    pka: Optional[Literal["bjellqvist", "emboss", "lehninger"]] = None,
    salt: Optional[Literal["tfa", "acetate", "hcl"]] = None,
    fragments: Optional[str] = None,
    fragment_charge: int = 1,
    losses: bool = False,
    adducts: bool = False,
) -> dict[str, Any]: ...
def adducts(
    text: _Text, *, formula: bool = False, proforma: bool = False, amide: bool = False, acetyl: bool = False
) -> list[dict[str, Any]]: ...
def fragments(
    text: _Text,
    *,
    ions: str = "by",
    fragment_charge: int = 1,
    losses: bool = False,
    proforma: bool = False,
    amide: bool = False,
    acetyl: bool = False,
) -> list[dict[str, Any]]: ...
def charge(
    text: _Text,
    ph: float,
    *,
    pka: Literal["bjellqvist", "emboss", "lehninger"] = "bjellqvist",
    proforma: bool = False,
    amide: bool = False,
    acetyl: bool = False,
) -> Optional[float]: ...
def isoelectric_point(
    text: _Text,
    *,
    pka: Literal["bjellqvist", "emboss", "lehninger"] = "bjellqvist",
    proforma: bool = False,
    amide: bool = False,
    acetyl: bool = False,
) -> Optional[float]: ...
def report(
    peptides: Iterable[_Text],
    *,
    scale: float = 0.1,
    loading: float = 0.6,
    reserve: float = 0.5,
    amide: bool = False,
    acetyl: bool = False,
    cys_mmt: bool = False,
    variable_concentration: bool = False,
    order: Literal["alphabetical", "letter"] = "alphabetical",
    proforma: bool = False,
) -> dict[str, Any]: ...
def modifications() -> list[dict[str, Any]]: ...
