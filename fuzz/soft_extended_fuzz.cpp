// SoftExtended against the x87 hardware on raw 80-bit patterns: the first
// ten bytes are one operand, the next ten the other, each made canonical
// (integer bit set exactly where the exponent is not 0). Every operation
// must agree bit for bit and fault for fault.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/support/soft_against_hardware.h"

namespace {

using pairstat::ExtendedFields;

ExtendedFields CanonicalFields(const std::uint8_t* bytes) {
  ExtendedFields fields = pairstat::FieldsFromBytes(bytes);
  fields.significand &= ~ExtendedFields::kIntegerBit;
  if (fields.exponent != 0) fields.significand |= ExtendedFields::kIntegerBit;
  return fields;
}

void Expect(const pairstat::testing::Difference& difference) {
  if (!difference) return;
  std::fprintf(stderr, "%s\n", difference->c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pairstat::testing;
  if (size < 20) return 0;
  const ExtendedFields a = CanonicalFields(data), b = CanonicalFields(data + 10);
  for (Operation operation : {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide})
    Expect(CompareArithmetic(operation, a, b));
  Expect(CompareComparisons(a, b));
  Expect(CompareSquareRoot(a));
  Expect(CompareSignAndClass(a));
  Expect(CompareToDouble(a));
  ExtendedFields magnitude = a;
  magnitude.sign = false;
  if (magnitude.significand != 0 && magnitude.exponent != ExtendedFields::kMaxExponent)
    Expect(CompareEighteenDigits(magnitude));
  return 0;
}
