#pragma once

// The teacher's tools. `knip` and `lasso` are the selection tools.
enum class Stuk { wijs, pen, markeer, gum, knip, lasso };

inline bool isKeuze(Stuk s) {
    return s == Stuk::knip || s == Stuk::lasso;
}
