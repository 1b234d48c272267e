#pragma once

// Integer rounding for prices, paint targets and rewards. The divisions run in single precision
// on purpose: the stored targets and prices were tuned with that rounding.
class NumberExtensionMethods {
public:
    // The next multiple of 10 at or above i.
    [[nodiscard]] static int RoundToNextTen(int i);
    // i rounded to the nearest multiple of digits, an exact half going to the even multiple.
    // digits 0 gives i unchanged.
    [[nodiscard]] static int RoundDigits(int i, int digits);
    // The multiple of digits at or below i; digits 0 gives i unchanged.
    [[nodiscard]] static int FloorDigits(int i, int digits);
};
