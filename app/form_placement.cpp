#include "app/form_placement.h"

#include <algorithm>

namespace {

struct Span {
  int start, length;
};

Span FitSpan(Span stored, Span available) {
  const int length = std::min(stored.length, available.length);
  const int start = std::clamp(stored.start, available.start, available.start + available.length - length);
  return {start, length};
}

}  // namespace

QRect FitIntoArea(const QRect& stored, const QRect& available) {
  if (available.isEmpty()) return stored;
  const Span x = FitSpan({stored.x(), stored.width()}, {available.x(), available.width()});
  const Span y = FitSpan({stored.y(), stored.height()}, {available.y(), available.height()});
  return {x.start, y.start, x.length, y.length};
}
