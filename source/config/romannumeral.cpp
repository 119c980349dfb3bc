/*
 * Builds the numeral by taking off the largest value that still fits: 44 gives XL, leaves 4 and
 * ends with IV.
 */
#include "source/config/romannumeral.h"

CString ToRomanNumeral(int number)
{
    CString text;
    while (number > 0) {
        if (number >= 50) {
            text += "L";
            number -= 50;
        } else if (number >= 40) {
            text += "XL";
            number -= 40;
        } else if (number >= 10) {
            text += "X";
            number -= 10;
        } else if (number == 9) {
            // Nothing is left after a 9 or a 4, so both return at once.
            return text + "IX";
        } else if (number >= 5) {
            text += "V";
            number -= 5;
        } else if (number == 4) {
            return text + "IV";
        } else {
            text += "I";
            number -= 1;
        }
    }
    return text;
}
