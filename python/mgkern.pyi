from typing import Any, Iterable, Optional, Union

__version__: str

Text = Union[str, bytes]

class FormulaError(ValueError): ...
class FormulaWarning(UserWarning): ...

def mass(text: Text, *, isotopic: bool = False) -> float: ...
def sum_formula(text: Text, *, protected: bool = False) -> str: ...
def normalize(text: Text) -> str: ...
def mz(mass: float, charge: int) -> float: ...
def isotope_pattern(text: Text, *, threshold: float = 0.01) -> dict[str, Any]: ...
def analyze(
    text: Text,
    *,
    formula: bool = False,
    amide: bool = False,
    acetyl: bool = False,
    scale: float = 0.1,
    loading: float = 0.6,
    mz: Optional[int] = None,
    isotope: bool = False,
) -> dict[str, Any]: ...
def report(
    peptides: Iterable[Text],
    *,
    scale: float = 0.1,
    loading: float = 0.6,
    reserve: float = 0.5,
    amide: bool = False,
    acetyl: bool = False,
    cys_mmt: bool = False,
    variable_concentration: bool = False,
    order: str = "alphabetical",
) -> dict[str, Any]: ...
