#pragma once

// Float texts as the game's formats want them, the same on every machine and
// in every locale: the value is expanded to 17 significant digits, correctly
// rounded, and that digit string is rounded half away from zero at the last
// digit shown. Exponents have at least three digits ("2e+006").
//
// Both work like snprintf: they write at most size - 1 characters and a NUL
// and return the length of the whole text.

// The printf conversion %.*g; a negative precision counts as 6, 0 as 1.
int FormatFloatGeneral(double value, int precision, char* out, int size);
// The printf conversion %.*f; negative decimals count as 6.
int FormatFloatFixed(double value, int decimals, char* out, int size);
