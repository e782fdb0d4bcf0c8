#include "analysis/soft_extended.h"

#include "analysis/eighteen_digits.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cstring>

namespace pairstat {

namespace {

static_assert(GMP_NUMB_BITS == 64 || GMP_NUMB_BITS == 32, "a significand must fill whole limbs");
constexpr int kLimbs = 64 / GMP_NUMB_BITS;
constexpr mpfr_prec_t kPrecision = 64;

// The FPU's answer to an invalid operation: the negative quiet NaN
// "real indefinite".
constexpr SoftExtended kDefaultNaN =
    SoftExtended::FromFields({true, ExtendedFields::kMaxExponent, ExtendedFields::kIntegerBit | ExtendedFields::kQuietBit});

// MPFR writes x = m·2^e with 0.5 <= m < 1: the largest extended number is
// just below 2^16384 and the smallest denormal is 2^-16445 = 0.5·2^-16444.
// The caller's range comes back afterwards, so other MPFR users are not
// disturbed.
class FormatExponentRange {
 public:
  FormatExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(-16444);
    mpfr_set_emax(16384);
  }
  ~FormatExponentRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  FormatExponentRange(const FormatExponentRange&) = delete;
  FormatExponentRange& operator=(const FormatExponentRange&) = delete;

 private:
  mpfr_exp_t emin_, emax_;
};

// An MPFR number of precision 64 whose significand lives here, so no
// operation allocates.
class Number {
 public:
  Number() { mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, kPrecision, limbs_); }

  // A number that is not NaN.
  explicit Number(const ExtendedFields& f) {
    const int sign = f.sign ? -1 : 1;
    if (f.exponent == ExtendedFields::kMaxExponent) {
      mpfr_custom_init_set(value_, sign * MPFR_INF_KIND, 0, kPrecision, limbs_);
    } else if (f.significand == 0) {
      mpfr_custom_init_set(value_, sign * MPFR_ZERO_KIND, 0, kPrecision, limbs_);
    } else {
      // significand·2^(scale - bias - 63), the top bit moved to the limbs' top.
      const int scale = std::max<int>(f.exponent, 1);
      const int shift = std::countl_zero(f.significand);
      SetLimbs(f.significand << shift);
      mpfr_custom_init_set(value_, sign * MPFR_REGULAR_KIND, scale - (ExtendedFields::kBias - 1) - shift, kPrecision,
                           limbs_);
    }
  }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;

  mpfr_ptr get() { return value_; }

  // The fields of a result already rounded to the format (denormals too).
  SoftExtended Value() const {
    if (mpfr_nan_p(value_)) return kDefaultNaN;
    const bool sign = mpfr_signbit(value_) != 0;
    if (mpfr_inf_p(value_))
      return SoftExtended::FromFields({sign, ExtendedFields::kMaxExponent, ExtendedFields::kIntegerBit});
    if (mpfr_zero_p(value_)) return SoftExtended::FromFields({sign, 0, 0});
    const int biased = static_cast<int>(mpfr_get_exp(value_)) + (ExtendedFields::kBias - 1);
    if (biased >= 1) return SoftExtended::FromFields({sign, static_cast<std::uint16_t>(biased), Limbs()});
    return SoftExtended::FromFields({sign, 0, Limbs() >> (1 - biased)});
  }

 private:
  void SetLimbs(std::uint64_t significand) {
    for (int i = 0; i < kLimbs; ++i) limbs_[i] = static_cast<mp_limb_t>(significand >> (i * GMP_NUMB_BITS));
  }
  std::uint64_t Limbs() const {
    std::uint64_t significand = 0;
    for (int i = 0; i < kLimbs; ++i) significand |= static_cast<std::uint64_t>(limbs_[i]) << (i * GMP_NUMB_BITS);
    return significand;
  }

  mp_limb_t limbs_[kLimbs] = {};
  mpfr_t value_;
};

bool IsSignalling(const ExtendedFields& f) { return (f.significand & (1ULL << 62)) == 0; }

// A NaN operand comes back quieted; of two, the one with the larger
// significand, and of two with the same significand the positive one.
// Other invalid patterns give the default NaN.
SoftExtended PropagatedNaN(SoftExtended a, SoftExtended b) {
  const auto isTrueNaN = [](SoftExtended v) {
    const ExtendedFields f = v.Fields();
    return f.exponent == ExtendedFields::kMaxExponent && f.integerBit() && f.fraction() != 0;
  };
  const bool aNaN = isTrueNaN(a), bNaN = isTrueNaN(b);
  if (!aNaN && !bNaN) return kDefaultNaN;
  ExtendedFields chosen = a.Fields();
  const ExtendedFields other = b.Fields();
  if (!aNaN || (bNaN && (other.significand > chosen.significand ||
                         (other.significand == chosen.significand && !other.sign))))
    chosen = other;
  if (IsSignalling(chosen)) chosen.significand |= 1ULL << 62;
  return SoftExtended::FromFields(chosen);
}

// One operation rounded once to the format, as the FPU rounds it.
template <typename Operation>
SoftExtended Rounded(Operation operation) {
  FormatExponentRange range;
  Number result;
  const int ternary = operation(result.get());
  mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
  return result.Value();
}

template <typename Operation>
SoftExtended Binary(SoftExtended a, SoftExtended b, Operation operation) {
  if (IsNaN(a) || IsNaN(b)) return PropagatedNaN(a, b);
  Number x(a.Fields()), y(b.Fields());
  return Rounded([&](mpfr_ptr result) { return operation(result, x.get(), y.get(), MPFR_RNDN); });
}

}  // namespace

SoftExtended operator+(SoftExtended a, SoftExtended b) { return Binary(a, b, mpfr_add); }
SoftExtended operator-(SoftExtended a, SoftExtended b) { return Binary(a, b, mpfr_sub); }
SoftExtended operator*(SoftExtended a, SoftExtended b) { return Binary(a, b, mpfr_mul); }
SoftExtended operator/(SoftExtended a, SoftExtended b) { return Binary(a, b, mpfr_div); }

SoftExtended SquareRoot(SoftExtended a) {
  if (IsNaN(a)) return PropagatedNaN(a, a);
  Number x(a.Fields());
  return Rounded([&](mpfr_ptr result) { return mpfr_sqrt(result, x.get(), MPFR_RNDN); });
}

SoftExtended SoftExtended::PowerOfTen(unsigned k) {
  return Rounded([&](mpfr_ptr result) { return mpfr_ui_pow_ui(result, 10, k, MPFR_RNDN); });
}

// A NaN keeps its sign and the top of its fraction, quieted, as the FPU
// stores it to a double.
double ToDouble(SoftExtended a) {
  const ExtendedFields f = a.Fields();
  if (IsNaN(a)) {
    const std::uint64_t bits = (std::uint64_t{f.sign} << DoubleBits::kSignShift) |
                               (DoubleBits::kExponentMask << DoubleBits::kExponentShift) | DoubleBits::kQuietBit |
                               ((f.significand >> DoubleBits::kToExtendedShift) & DoubleBits::kFractionMask);
    return std::bit_cast<double>(bits);
  }
  Number x(f);
  return mpfr_get_d(x.get(), MPFR_RNDN);
}

EighteenDigits RoundToEighteenDigits(SoftExtended magnitude) {
  if (const std::optional<EighteenDigits> rounded = RoundToEighteenDigitsInIntegers(magnitude.Fields())) return *rounded;
  Number x(magnitude.Fields());
  char text[18 + 2];
  mpfr_exp_t exponent = 0;
  mpfr_get_str(text, &exponent, 10, 18, x.get(), MPFR_RNDN);
  EighteenDigits rounded{};
  std::memcpy(rounded.digits.data(), text, 18);
  rounded.exponent = static_cast<int>(exponent) - 1;
  return rounded;
}

}  // namespace pairstat
