#pragma once

#include <clocale>
#include <locale.h>

namespace tavrion {

// The C library's number conversions follow the process locale, which the window program takes
// from the desktop (a German desktop writes 95,5). The program's files, packets and fields hold
// numbers with a '.' whatever the desktop, so its conversions run in the "C" locale.
locale_t ClassicLocale();

// Makes this thread's C library conversions use the "C" locale while it lives.
class ClassicLocaleScope {
  public:
    ClassicLocaleScope() : previous_(uselocale(ClassicLocale())) {}
    ~ClassicLocaleScope() { uselocale(previous_); }
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

  private:
    locale_t previous_;
};

} // namespace tavrion
